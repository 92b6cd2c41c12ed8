/// <reference lib="webworker" />
import type { RenderRequest } from '../sections';
import { loadFontFiles } from './fonts';
import { renderReport } from './layout';

/** One message in, one reply out, each tagged with the request's id. */
export interface WorkerRequest {
  id: number;
  request: RenderRequest;
}
export interface WorkerReply {
  id: number;
  blob?: Blob;
  error?: string;
}

const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.addEventListener('message', (event: MessageEvent<WorkerRequest>) => {
  const { id, request } = event.data;
  const reply = (answer: Omit<WorkerReply, 'id'>) => scope.postMessage({ id, ...answer } satisfies WorkerReply);
  loadFontFiles()
    .then((fonts) => reply({ blob: new Blob([renderReport(request, fonts)], { type: 'application/pdf' }) }))
    .catch((failure: unknown) => reply({ error: failure instanceof Error ? failure.message : String(failure) }));
});
