import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { WorkerReply, WorkerRequest } from './pdf/pdf.worker';
import { createPdfRenderer, SupersededError, type WorkerPort } from './pdfRenderer';
import type { RenderRequest } from './sections';

/** A worker that records what it was sent and replies when the test says so. */
class FakeWorker implements WorkerPort {
  sent: WorkerRequest[] = [];
  terminated = false;
  private listeners = new Map<string, ((event: never) => void)[]>();
  postMessage(message: WorkerRequest) {
    this.sent.push(message);
  }
  terminate() {
    this.terminated = true;
  }
  addEventListener(type: string, listener: (event: never) => void) {
    this.listeners.set(type, [...(this.listeners.get(type) ?? []), listener]);
  }
  reply(data: WorkerReply) {
    for (const listener of this.listeners.get('message') ?? []) listener({ data } as never);
  }
  crash(message: string) {
    for (const listener of this.listeners.get('error') ?? []) listener({ message } as never);
  }
}

const request = { sections: [], orientation: 'portrait' } as unknown as RenderRequest;
const pdf = (text = '%PDF') => new Blob([text], { type: 'application/pdf' });

describe('PDF renderer', () => {
  let workers: FakeWorker[];
  const make = () => {
    const worker = new FakeWorker();
    workers.push(worker);
    return worker;
  };
  beforeEach(() => {
    workers = [];
  });
  afterEach(() => vi.useRealTimers());

  it('reuses one worker and answers each request by its id', async () => {
    const renderer = createPdfRenderer(make);
    const first = renderer.render(request);
    workers[0]!.reply({ id: workers[0]!.sent[0]!.id, blob: pdf('one') });
    await expect(first.then((blob) => blob.text())).resolves.toBe('one');
    const second = renderer.render(request);
    expect(workers).toHaveLength(1);
    expect(workers[0]!.sent[1]!.id).not.toBe(workers[0]!.sent[0]!.id);
    workers[0]!.reply({ id: workers[0]!.sent[1]!.id, error: 'No room' });
    await expect(second).rejects.toThrow('No room');
  });

  it('ignores a late reply to a superseded or cancelled request', async () => {
    const renderer = createPdfRenderer(make);
    const old = renderer.render(request);
    const current = renderer.render(request);
    await expect(old).rejects.toBeInstanceOf(SupersededError);
    const [oldId, currentId] = workers[0]!.sent.map((sent) => sent.id);
    workers[0]!.reply({ id: oldId!, blob: pdf('stale') });
    workers[0]!.reply({ id: currentId!, blob: pdf('fresh') });
    await expect(current.then((blob) => blob.text())).resolves.toBe('fresh');

    const closed = renderer.render(request);
    renderer.cancel();
    await expect(closed).rejects.toBeInstanceOf(SupersededError);
    // Its reply, arriving after the dialog closed, reaches nobody and breaks nothing.
    workers[0]!.reply({ id: workers[0]!.sent[2]!.id, blob: pdf('late') });
  });

  it('replaces a crashed worker at the next request', async () => {
    const renderer = createPdfRenderer(make);
    const pending = renderer.render(request);
    workers[0]!.crash('Failed to load module');
    await expect(pending).rejects.toThrow('Failed to load module');
    expect(workers[0]!.terminated).toBe(true);
    const next = renderer.render(request);
    expect(workers).toHaveLength(2);
    workers[1]!.reply({ id: workers[1]!.sent[0]!.id, blob: pdf() });
    await expect(next).resolves.toBeInstanceOf(Blob);
  });

  it('fails a request without an answer in time and starts afresh', async () => {
    vi.useFakeTimers();
    const renderer = createPdfRenderer(make, 1000);
    const pending = renderer.render(request);
    const failed = expect(pending).rejects.toThrow('too long');
    vi.advanceTimersByTime(1000);
    await failed;
    expect(workers[0]!.terminated).toBe(true);
    void renderer.render(request).catch(() => undefined);
    expect(workers).toHaveLength(2);
  });

  it('reads a reply without a file, or with an empty one, as an empty PDF', async () => {
    const renderer = createPdfRenderer(make);
    const first = renderer.render(request);
    workers[0]!.reply({ id: workers[0]!.sent[0]!.id });
    await expect(first).rejects.toThrow('Empty PDF');
    const second = renderer.render(request);
    workers[0]!.reply({ id: workers[0]!.sent[1]!.id, blob: new Blob([]) });
    await expect(second).rejects.toThrow('Empty PDF');
  });

  it('ends the worker when disposed', () => {
    const renderer = createPdfRenderer(make);
    void renderer.render(request).catch(() => undefined);
    renderer.dispose();
    expect(workers[0]!.terminated).toBe(true);
  });
});
