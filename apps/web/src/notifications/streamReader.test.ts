import { describe, expect, it } from 'vitest';
import type { StreamEvent } from './eventDecoder';
import { keepStreamOpen } from './streamReader';

type Answer = 'refused' | 'network' | { chunks: string[] };

/** A scripted service: each connection takes the next answer; the last one aborts the reader. */
function script(answers: Answer[]) {
  const controller = new AbortController();
  const waits: number[] = [];
  const requests: RequestInit[] = [];
  const events: StreamEvent[] = [];
  let opened = 0;
  let next = 0;
  const fetch = async (_url: string, init: RequestInit) => {
    requests.push(init);
    const answer = answers[next++]!;
    if (next >= answers.length) queueMicrotask(() => controller.abort());
    if (answer === 'network') throw new TypeError('Failed to fetch');
    if (answer === 'refused') return new Response('{}', { status: 401 });
    const body = new ReadableStream<Uint8Array>({
      start(stream) {
        for (const chunk of answer.chunks) stream.enqueue(new TextEncoder().encode(chunk));
        stream.close();
      },
    });
    return new Response(body, { status: 200, headers: { 'Content-Type': 'text/event-stream' } });
  };
  const run = keepStreamOpen(
    {
      url: 'https://api.test/api/v1/notifications/stream',
      headers: () => ({ Authorization: `Bearer t${requests.length}`, 'x-tenant-id': 'org-1' }),
      onEvent: (event) => events.push(event),
      onOpen: () => (opened += 1),
      fetch,
      wait: async (ms) => void waits.push(ms),
    },
    controller.signal,
  );
  return { run, waits, requests, events, opened: () => opened };
}

const open = (...chunks: string[]): Answer => ({ chunks });

describe('keepStreamOpen', () => {
  it('doubles its wait up to 30 s while connections fail, and starts again at 2 s after a good one', async () => {
    const { run, waits, opened } = script(['refused', 'network', 'refused', 'refused', 'network', 'refused', open(': connected\n\n'), 'refused', open(), 'refused']);
    await run;
    expect(waits).toEqual([2000, 4000, 8000, 16000, 30000, 30000, 2000, 4000, 2000]);
    // Only the connections the service answered with a stream count as opened.
    expect(opened()).toBe(2);
  });

  it('sends the session headers read at each connection and asks for an event stream', async () => {
    const { run, requests } = script(['refused', 'refused']);
    await run;
    expect(requests.map((init) => init.headers)).toEqual([
      { Authorization: 'Bearer t0', 'x-tenant-id': 'org-1', Accept: 'text/event-stream' },
      { Authorization: 'Bearer t1', 'x-tenant-id': 'org-1', Accept: 'text/event-stream' },
    ]);
    expect(requests[0]).toMatchObject({ method: 'GET', credentials: 'include' });
  });

  it('hands over the events of every connection', async () => {
    const { run, events } = script([open(': connected\n\nevent: notific', 'ation\ndata: {"publicId":"a"}\n\n'), open('data: {"publicId":"b"}\r\n\r\n')]);
    await run;
    expect(events).toEqual([
      { name: 'notification', data: '{"publicId":"a"}' },
      { name: 'notification', data: '{"publicId":"b"}' },
    ]);
  });

  it('drops a connection whose block outgrows the buffer and still counts it as answered', async () => {
    const { run, waits } = script(['refused', open('data: ', 'x'.repeat(1024 * 1024 + 1)), 'refused']);
    await run;
    expect(waits).toEqual([2000, 2000]);
  });
});
