import { describe, expect, it } from 'vitest';
import { HttpError } from '../core/api/transport';
import type { UploadRef } from '../attachments/uploadPipeline';
import { saveDocumentation, type DocumentationSteps } from './documentationSave';

const refusal = (status: number) => new HttpError('refused', { status, data: {} } as never);
const file = (name: string) => new File(['x'], name, { type: 'image/png' });
const ref = (name: string): UploadRef => ({ key: `k-${name}`, filename: name, contentType: 'image/png', sizeBytes: 1 });

/** A fake item on the server: stored files, and failures to answer once per step name. */
function server(stored: string[]) {
  const calls: string[] = [];
  const failOnce = new Map<string, Error>();
  const step = async <T>(name: string, work: () => T): Promise<T> => {
    calls.push(name);
    const failure = failOnce.get(name);
    if (failure) {
      failOnce.delete(name);
      throw failure;
    }
    return work();
  };
  const steps: DocumentationSteps = {
    remove: (id) =>
      step(`remove ${id}`, () => {
        if (!stored.includes(id)) throw refusal(404);
        stored.splice(stored.indexOf(id), 1);
      }),
    upload: (files) => step('upload', () => files.map((one) => ref(one.name))),
    register: (refs) => step('register', () => void stored.push(...refs.map((one) => one.filename))),
    saveComment: (comment) => step(`comment ${comment}`, () => undefined),
  };
  return { steps, calls, failOnce, stored };
}

/** The dialog's state between tries: what is still marked and whether files still wait. */
function dialogState(marked: string[], files: File[]) {
  const state = { marked: [...marked], files: [...files] };
  const progress = {
    removed: (id: string) => (state.marked = state.marked.filter((one) => one !== id)),
    registered: () => (state.files = []),
  };
  return { state, progress };
}

describe('saveDocumentation', () => {
  it('removes, uploads and registers, then stores the comment', async () => {
    const fake = server(['a', 'b']);
    const { state, progress } = dialogState(['a'], [file('new.png')]);
    await saveDocumentation(fake.steps, { ...state, comment: '<p>ok</p>' }, progress);
    expect(fake.calls).toEqual(['remove a', 'upload', 'register', 'comment <p>ok</p>']);
    expect(fake.stored).toEqual(['b', 'new.png']);
  });

  it.each([
    ['the second removal', 'remove b', ['remove b', 'upload', 'register', 'comment null']],
    ['the registration', 'register', ['upload', 'register', 'comment null']],
    ['the comment', 'comment null', ['comment null']],
  ])('after a failure of %s a retry does only what is left, and succeeds', async (_name, failing, retried) => {
    const fake = server(['a', 'b', 'c']);
    fake.failOnce.set(failing, refusal(500));
    const { state, progress } = dialogState(['a', 'b'], [file('new.png')]);
    await expect(saveDocumentation(fake.steps, { ...state, comment: null }, progress)).rejects.toBeInstanceOf(HttpError);
    const before = fake.calls.length;
    await saveDocumentation(fake.steps, { ...state, comment: null }, progress);
    expect(fake.calls.slice(before)).toEqual(retried);
    expect(fake.stored).toEqual(['c', 'new.png']);
  });

  it('a file already gone counts as removed; other refusals stop the save', async () => {
    const fake = server(['b']);
    const { state, progress } = dialogState(['gone', 'b'], []);
    await saveDocumentation(fake.steps, { ...state, comment: null }, progress);
    expect(state.marked).toEqual([]);

    const refused = server(['b']);
    refused.failOnce.set('remove b', refusal(403));
    const second = dialogState(['b'], [file('x.png')]);
    await expect(saveDocumentation(refused.steps, { ...second.state, comment: null }, second.progress)).rejects.toThrow();
    expect(refused.calls).toEqual(['remove b']);
    expect(second.state).toEqual({ marked: ['b'], files: [expect.any(File)] });
  });
});
