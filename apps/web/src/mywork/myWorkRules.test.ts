import { describe, expect, it } from 'vitest';
import '../core/i18n/date-library';
import type { ReminderStatus, TaskStatus } from '../work/records';
import { buildMyWork, type DueFilter, type KindFilter } from './myWorkRules';

// 10:00 in Madrid on 15 December; the local day ends at 22:59:59.999Z.
const now = Date.parse('2026-12-15T09:00:00Z');
const zone = 'Europe/Madrid';

const task = (title: string, dueAtUtc: string | null, status: TaskStatus = 'todo') => ({ title, dueAtUtc, status });
const reminder = (title: string, dueAtUtc: string | null, status: ReminderStatus) => ({ title, dueAtUtc, status });
const tasks = [
  task('undated', null),
  task('end of today', '2026-12-15T22:59:59.999Z'),
  task('first thing tomorrow', '2026-12-15T23:00:00.000Z'),
  task('a millisecond ago', '2026-12-15T08:59:59.999Z'),
  task('right now', '2026-12-15T09:00:00Z'),
  task('archived is open', '2026-12-10T09:00:00Z', 'archived'),
  task('done', '2026-12-15T12:00:00Z', 'done'),
  task('cancelled', '2026-12-15T12:00:00Z', 'cancelled'),
];
const reminders = [
  reminder('reminder later', '2026-12-20T09:00:00Z', 'pending'),
  reminder('reminder completed', '2026-12-14T09:00:00Z', 'completed'),
];

const titles = (items: { title: string }[]) => items.map((item) => item.title);
const build = (kind: KindFilter, due: DueFilter) => buildMyWork(tasks, reminders, { kind, due, zone, now });

describe('my work', () => {
  it.each([
    ['overdue', ['archived is open', 'a millisecond ago']],
    ['today', ['right now', 'end of today']],
    ['upcoming', ['first thing tomorrow']],
    // Undated work only shows under the total, after everything dated.
    ['all', ['archived is open', 'a millisecond ago', 'right now', 'end of today', 'first thing tomorrow', 'undated']],
  ] as const)('the %s window', (due, expected) => {
    expect(titles(build('tasks', due).tasks)).toEqual(expected);
  });

  it('counts open items of the admitted kinds, whatever the due filter', () => {
    expect(build('all', 'today').kpis).toEqual({ total: 7, overdue: 2, today: 2, upcoming: 2 });
    expect(build('reminders', 'overdue').kpis).toEqual({ total: 1, overdue: 0, today: 0, upcoming: 1 });
    expect(build('tasks', 'all').kpis).toEqual({ total: 6, overdue: 2, today: 2, upcoming: 1 });
  });

  it.each([
    // [kind, due, tasks section, reminders section, visible]
    ['all', 'today', true, false, 2],
    ['reminders', 'all', false, true, 1],
    // A section the filter names stays, empty, to say so.
    ['reminders', 'today', false, true, 0],
    ['tasks', 'upcoming', true, false, 1],
    ['all', 'upcoming', true, true, 2],
  ] as const)('with %s and %s the sections follow the rule', (kind, due, showTasks, showReminders, visible) => {
    const result = build(kind, due);
    expect([result.showTasks, result.showReminders, result.visibleCount]).toEqual([showTasks, showReminders, visible]);
  });

  it('sorts by the instant, not by its text', () => {
    const result = buildMyWork([task('b', '2026-12-16T10:00:00.500Z'), task('a', '2026-12-16T10:00:00Z')], [], { kind: 'all', due: 'all', zone, now });
    expect(titles(result.tasks)).toEqual(['a', 'b']);
  });
});
