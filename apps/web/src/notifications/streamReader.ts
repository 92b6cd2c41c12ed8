import { FIRST_RETRY_MS, nextRetry } from './backoff';
import { EventDecoder, type StreamEvent } from './eventDecoder';

export interface StreamReaderDeps {
  url: string;
  /** Read at every connection, so a renewed token is used by the next one. */
  headers(): Record<string, string>;
  onEvent(event: StreamEvent): void;
  /** Each time a connection opens: what happened while none was open must be read again. */
  onOpen?(): void;
  fetch?: (input: string, init: RequestInit) => Promise<Response>;
  /** Resolves after `ms`, or early when the signal aborts. */
  wait?: (ms: number, signal: AbortSignal) => Promise<void>;
}

function abortableWait(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      signal.removeEventListener('abort', done);
      resolve();
    }
    signal.addEventListener('abort', done, { once: true });
  });
}

/** One connection, read until it ends; `onOpen` runs once the service has answered with a stream. */
async function readOnce(deps: StreamReaderDeps, signal: AbortSignal, onOpen: () => void): Promise<void> {
  const fetchImpl = deps.fetch ?? ((input, init) => fetch(input, init));
  const response = await fetchImpl(deps.url, {
    method: 'GET',
    credentials: 'include',
    headers: { ...deps.headers(), Accept: 'text/event-stream' },
    signal,
  });
  if (!response.ok || !response.body) return;
  onOpen();
  const decoder = new EventDecoder();
  const reader = response.body.getReader();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      for (const event of decoder.push(value)) deps.onEvent(event);
    }
  } finally {
    reader.cancel().catch(() => undefined);
  }
}

/**
 * Keeps the notification stream open until the signal aborts. It goes past the HTTP client on
 * purpose: a streaming body is needed, and a 401 here must not start a renewal (the client's own
 * calls do that). Every failure is silent and ends in a reconnection after the back-off wait.
 */
export async function keepStreamOpen(deps: StreamReaderDeps, signal: AbortSignal): Promise<void> {
  const wait = deps.wait ?? abortableWait;
  let delay = FIRST_RETRY_MS;
  while (!signal.aborted) {
    try {
      await readOnce(deps, signal, () => {
        delay = FIRST_RETRY_MS;
        deps.onOpen?.();
      });
    } catch {
      // A dropped connection, an oversized block or an abort: all end in the same wait below.
    }
    if (signal.aborted) return;
    await wait(delay, signal);
    delay = nextRetry(delay);
  }
}
