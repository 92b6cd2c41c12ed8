import { describe, expect, it } from 'vitest';
import en from '../../../i18n/en.json';
import { isEntrySelected } from '../navigation';
import { readSidebarCollapsed } from '../sidebarState';
import { filterPaletteRows, moveHighlight, newItemTarget, paletteRows, type PaletteSources } from './paletteRows';

const translate = (key: string) => key.split('.').reduce<unknown>((node, part) => (node as Record<string, unknown>)[part], en) as string;

const sources = (overrides: Partial<PaletteSources> = {}): PaletteSources => ({
  translate,
  supervisor: false,
  activeContext: null,
  spaces: [{ publicId: 'g1', name: 'Sales' }],
  reminders: [{ publicId: 'r1', title: 'Call the bank', dueAtUtc: '2026-12-20T09:00:00Z' }],
  tasks: Array.from({ length: 8 }, (_, i) => ({ publicId: `t${i}`, title: `Task ${i}`, dueAtUtc: null })),
  formatDue: (instant) => `due ${instant.slice(0, 10)}`,
  ...overrides,
});

const labels = (rows: { label: string }[]) => rows.map((row) => row.label);

describe('palette rows', () => {
  it('lists only pages, actions and spaces before anything is typed', () => {
    const shown = filterPaletteRows(paletteRows(sources()), '   ');
    expect(labels(shown)).toEqual([
      'Dashboard', 'My work', 'Inbox', 'Reminders', 'Tasks', 'Calendar', 'Spaces', 'Reports', 'Settings', 'New task', 'New reminder', 'Sales',
    ]);
  });

  it('offers the teams and users pages only to supervisors', () => {
    const pages = paletteRows(sources({ supervisor: true })).filter((row) => row.group === 'pages');
    expect(pages.map((row) => row.to)).toEqual([
      '/dashboard', '/my', '/inbox', '/reminders', '/tasks', '/calendar', '/admin/spaces', '/admin/teams', '/admin/users', '/reports', '/settings',
    ]);
  });

  it.each([
    ['inb matches the inbox page and nothing else', 'inb', ['Inbox']],
    ['case does not matter', 'SALES', ['Sales']],
    ['the subtitle counts too', 'due 2026-12-20', ['Call the bank']],
    ['nothing matches', 'zzz', []],
  ])('%s', (_name, query, expected) => {
    expect(labels(filterPaletteRows(paletteRows(sources()), query))).toEqual(expected);
  });

  it('keeps at most six matches per group, in list order', () => {
    const inGroup = (query: string, group: string) =>
      labels(filterPaletteRows(paletteRows(sources({ supervisor: true })), query).filter((row) => row.group === group));
    expect(inGroup('a', 'tasks')).toEqual(['Task 0', 'Task 1', 'Task 2', 'Task 3', 'Task 4', 'Task 5']);
    expect(inGroup('a', 'actions')).toEqual(['New task']);
    expect(inGroup('a', 'reminders')).toEqual(['Call the bank']);
    expect(inGroup('e', 'pages')).toEqual(['Reminders', 'Calendar', 'Spaces', 'Teams', 'Users', 'Reports']);
  });

  it('points items at their screens', () => {
    const rows = paletteRows(sources());
    expect(rows.find((row) => row.label === 'Call the bank')).toMatchObject({ to: '/reminders?reminderId=r1', subtitle: 'due 2026-12-20' });
    expect(rows.find((row) => row.label === 'Task 3')).toMatchObject({ to: '/tasks?taskId=t3', subtitle: undefined });
    expect(rows.find((row) => row.label === 'Sales')!.to).toBe('/tasks?groupId=g1');
  });

  it.each([
    [null, '/tasks?new=1'],
    [{ groupId: 'g1', teamId: null, view: 'v9' }, '/tasks?groupId=g1&view=v9&new=1'],
    [{ groupId: 'g1', teamId: 't2', view: null }, '/tasks?groupId=g1&teamId=t2&new=1'],
  ])('a new task keeps the working context %j', (context, target) => {
    expect(newItemTarget('/tasks', context)).toBe(target);
  });
});

describe('highlight movement', () => {
  it.each([
    [0, 3, 1, 1],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [0, 0, 1, 0],
  ] as const)('from %i of %i by %i lands on %i', (from, count, step, to) => {
    expect(moveHighlight(from, count, step)).toBe(to);
  });
});

describe('navigation selection', () => {
  it.each([
    ['/tasks', true],
    ['/tasks/x', true],
    ['/tasksx', false],
    ['/task', false],
    ['/my/tasks', false],
  ])('the tasks entry on %s: %s', (path, selected) => {
    expect(isEntrySelected(path, '/tasks')).toBe(selected);
  });
});

describe('remembered side navigation', () => {
  it.each([
    ['true', true],
    ['false', false],
    ['TRUE', false],
    [null, false],
  ])('%j reads as collapsed %s', (stored, collapsed) => {
    expect(readSidebarCollapsed({ getItem: () => stored })).toBe(collapsed);
  });

  it('unreadable storage leaves it open', () => {
    expect(readSidebarCollapsed({ getItem: () => { throw new Error('denied'); } })).toBe(false);
  });
});
