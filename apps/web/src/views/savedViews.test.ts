import { describe, expect, it } from 'vitest';
import { defaultConfig, isDirty, restoredView, viewConfig, type SavedView } from './savedViews';
import { isNewTagName } from './tags';

const view = (publicId: string, isDefault = false): SavedView => ({
  publicId, scope: 'tasks', name: publicId, isDefault, config: viewConfig({ type: 'board', groupBy: 'priority' }),
});

describe('saved views', () => {
  it.each<[string, string | null, object]>([
    ['tasks', null, { type: 'list', groupBy: 'status' }],
    ['reminders', 'board', { type: 'board', groupBy: 'date' }],
    ['reminders', 'calendar', { type: 'list', groupBy: 'date' }],
  ])('the current view of %s with view=%s', (scope, fromAddress, expected) => {
    expect(defaultConfig(scope as 'tasks' | 'reminders', fromAddress)).toMatchObject(expected);
  });

  it('is dirty only when the configuration really differs, whatever order the service sent its keys in', () => {
    const saved = viewConfig({ type: 'board', groupBy: 'tag' });
    const reordered = JSON.parse('{"columns":[],"filters":{},"groupBy":"tag","sort":{"direction":"asc","field":"dueAtUtc"},"type":"board"}');
    expect(isDirty(reordered, saved)).toBe(false);
    expect(isDirty(saved, viewConfig({ type: 'list', groupBy: 'tag' }))).toBe(true);
    // Type A → B → A comes back clean.
    expect(isDirty(saved, viewConfig({ ...viewConfig({ type: 'list', groupBy: 'tag' }), type: 'board' }))).toBe(false);
    expect(isDirty(null, saved)).toBe(false);
  });

  it.each<[string, string | undefined, string | null]>([
    ['the remembered view', 'b', 'b'],
    ['the default when nothing is remembered', undefined, 'c'],
    ['the default when the remembered view is gone', 'gone', 'c'],
    ['"Current view" when that was the last choice', '', null],
  ])('restores %s', (_case, remembered, expected) => {
    expect(restoredView([view('a'), view('b'), view('c', true)], remembered)?.publicId ?? null).toBe(expected);
  });
});

describe('tag names', () => {
  const tags = [{ publicId: '1', name: 'Urgente', color: null }];
  it.each<[string, boolean]>([
    ['urgente', false],
    ['  URGENTE ', false],
    ['Urgentes', true],
    ['   ', false],
  ])('"%s" is new: %s', (name, isNew) => {
    expect(isNewTagName(name, tags)).toBe(isNew);
  });
});
