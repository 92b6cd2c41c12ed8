import { describe, expect, it } from 'vitest';
import { recordedFile, recordingClock, recordingExtension } from './voiceRecording';

describe('voice recordings', () => {
  it.each([
    ['audio/webm;codecs=opus', 'webm'],
    ['audio/mp4', 'm4a'],
    ['Audio/Ogg', 'ogg'],
    ['audio/x-wav', 'wav'],
    ['video/webm', null],
  ])('%s is saved as .%s', (type, extension) => {
    expect(recordingExtension(type)).toBe(extension);
  });

  it('names the file for its end and keeps the type the recorder produced', () => {
    const file = recordedFile([new Blob(['a']), new Blob([]), new Blob(['b'])], 'audio/mp4', 1797386318312)!;
    expect([file.name, file.type, file.size]).toEqual(['voice-note-1797386318312.m4a', 'audio/mp4', 2]);
  });

  it.each([
    ['no sound at all', [], 'audio/webm'],
    ['only empty chunks', [new Blob([])], 'audio/webm'],
    ['a type storage does not take', [new Blob(['a'])], 'audio/flac'],
  ])('makes no file from %s', (_case, chunks, type) => {
    expect(recordedFile(chunks, type, 1)).toBeNull();
  });

  it.each([
    [7_400, '00:07 / 05:00'],
    [299_999, '04:59 / 05:00'],
    [301_000, '05:00 / 05:00'],
  ])('%i ms reads %s', (elapsed, text) => {
    expect(recordingClock(elapsed)).toBe(text);
  });
});
