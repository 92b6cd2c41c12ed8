import { describe, expect, it } from 'vitest';
import { batchProblem, displayKind, extensionOf, formatBytes, formatMegabytes, MAX_FILE_BYTES, PICKER_TYPES, ACCEPTED_TYPES, voiceNoteInstant } from './fileRules';

const file = (name: string, type: string, size = 1000) => ({ name, type, size });

describe('file rules', () => {
  it('accepts 24 types, 17 of them from the picker', () => {
    expect([ACCEPTED_TYPES.length, PICKER_TYPES.length]).toEqual([24, 17]);
  });

  it.each([
    ['archive.tar.gz', 'gz'],
    ['.bashrc', ''],
    ['README', ''],
    ['C:\\Users\\ana\\SETUP.EXE', 'exe'],
    ['dir.v2/notes', ''],
    ['photo.JPEG', 'jpeg'],
  ])('the extension of %s is "%s"', (name, extension) => {
    expect(extensionOf(name)).toBe(extension);
  });

  it.each([
    ['Image/PNG; charset=x', 'image'],
    ['audio/webm;codecs=opus', 'audio'],
    [' application/pdf ', 'pdf'],
    ['application/pdf+x', 'document'],
    ['', 'document'],
  ])('%s displays as %s', (type, kind) => {
    expect(displayKind(type)).toBe(kind);
  });

  it.each([
    ['a blocked file is named even after an accepted one', [file('a.pdf', 'application/pdf'), file('SETUP.EXE', 'application/octet-stream')], 'notes.errors.blocked', 'SETUP.EXE'],
    ['blocked beats a type refusal that comes first', [file('x', ''), file('run.sh', 'text/plain')], 'notes.errors.blocked', 'run.sh'],
    ['no extension and no type is a type refusal', [file('README', '')], 'notes.errors.type', 'README'],
    ['audio from disk is a type refusal', [file('song.mp3', 'audio/mpeg')], 'notes.errors.type', 'song.mp3'],
    ['a 30 MB PDF is too large', [file('big.pdf', 'application/pdf', 30 * 1_048_576)], 'notes.errors.size', 'big.pdf'],
  ])('%s', (_case, batch, key, name) => {
    const problem = batchProblem(batch);
    expect(problem?.key).toBe(key);
    expect(problem?.params.name).toBe(name);
  });

  it('accepts a gzip archive, a PDF of exactly 25 MiB and a 30 MB photo (shrunk later)', () => {
    expect(batchProblem([file('archive.tar.gz', 'application/gzip'), file('limit.pdf', 'application/pdf', MAX_FILE_BYTES), file('photo.jpg', 'image/jpeg', 30 * 1_048_576)])).toBeNull();
    expect(batchProblem([file('big.pdf', 'application/pdf', MAX_FILE_BYTES + 1)])?.params).toEqual({ name: 'big.pdf', mb: 25 });
  });

  it.each([
    ['voice-note-1797386318312.webm', 1797386318312],
    ['VOICE-NOTE-1797386318.M4A', 1797386318],
    ['voice-note-123456789.webm', null],
    ['voice-note-1797386318312.webm.exe', null],
    ['my voice-note-1797386318312.ogg', null],
  ])('%s is a voice note of %s', (name, instant) => {
    expect(voiceNoteInstant(name)).toBe(instant);
  });

  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1536, '1.5 KB'],
    [1_048_576, '1.0 MB'],
    [1_288_490_189, '1.20 GB'],
  ])('%i bytes read %s', (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });

  it.each([
    [-1, '∞'],
    [5120, '5 GB'],
    [1536, '1.5 GB'],
    [500, '500 MB'],
    [0, '0 MB'],
  ])('%i MB read %s', (megabytes, text) => {
    expect(formatMegabytes(megabytes)).toBe(text);
  });
});
