import type { RenderRequest } from './sections';
import type { WorkerReply, WorkerRequest } from './pdf/pdf.worker';

/** The part of a Worker the renderer uses; tests hand in a fake. */
export interface WorkerPort {
  postMessage(message: WorkerRequest): void;
  terminate(): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<WorkerReply>) => void): void;
  addEventListener(type: 'error' | 'messageerror', listener: (event: Event) => void): void;
}

/** A newer request, a closed dialog or a left screen made this answer worthless. */
export class SupersededError extends Error {
  constructor() {
    super('Superseded');
    this.name = 'SupersededError';
  }
}

export const RENDER_TIMEOUT_MS = 120_000;

export interface PdfRenderer {
  /** Renders in the worker; a newer call or `cancel` rejects the pending one with SupersededError. */
  render(request: RenderRequest): Promise<Blob>;
  /** Forgets the pending request: its reply, when it comes, is ignored. */
  cancel(): void;
  /** Ends the worker for good (the screen is left). */
  dispose(): void;
}

interface Pending {
  id: number;
  resolve(blob: Blob): void;
  reject(reason: Error): void;
  timer: ReturnType<typeof setTimeout>;
}

/**
 * One worker for a visit of the screen, made at the first report and reused. A worker that fails
 * to load or dies is dropped, so the next report makes a new one instead of waiting forever on a
 * dead one; a request that gets no answer in time ends its worker the same way.
 */
export function createPdfRenderer(makeWorker: () => WorkerPort, timeoutMs = RENDER_TIMEOUT_MS): PdfRenderer {
  let worker: WorkerPort | null = null;
  let pending: Pending | null = null;
  let lastId = 0;

  const settle = (id: number): Pending | null => {
    if (!pending || pending.id !== id) return null;
    const done = pending;
    pending = null;
    clearTimeout(done.timer);
    return done;
  };

  const drop = (failed: WorkerPort, message: string) => {
    if (worker !== failed) return;
    worker = null;
    failed.terminate();
    if (pending) settle(pending.id)?.reject(new Error(message));
  };

  const start = (): WorkerPort => {
    const made = makeWorker();
    made.addEventListener('message', (event) => {
      const reply = event.data;
      const done = settle(reply?.id);
      if (!done) return;
      if (reply.error) done.reject(new Error(reply.error));
      else if (reply.blob && reply.blob.size > 0) done.resolve(reply.blob);
      else done.reject(new Error('Empty PDF'));
    });
    made.addEventListener('error', (event) => drop(made, (event as ErrorEvent).message || 'The PDF worker stopped'));
    made.addEventListener('messageerror', () => drop(made, 'The PDF worker sent an unreadable reply'));
    return made;
  };

  const cancel = () => {
    if (pending) settle(pending.id)?.reject(new SupersededError());
  };

  return {
    render(request) {
      cancel();
      worker ??= start();
      const target = worker;
      const id = ++lastId;
      return new Promise<Blob>((resolve, reject) => {
        const timer = setTimeout(() => drop(target, 'The PDF took too long to render'), timeoutMs);
        pending = { id, resolve, reject, timer };
        target.postMessage({ id, request });
      });
    },
    cancel,
    dispose() {
      cancel();
      worker?.terminate();
      worker = null;
    },
  };
}

export const makePdfWorker = (): WorkerPort => new Worker(new URL('./pdf/pdf.worker.ts', import.meta.url), { type: 'module', name: 'pdf' });
