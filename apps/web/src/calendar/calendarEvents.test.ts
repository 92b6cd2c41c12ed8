import { describe, expect, it } from 'vitest';
import '../core/i18n/date-library';
import type { Reminder, Task } from '../work/records';
import { buildEvents, eventsByDay } from './calendarEvents';

const task = (publicId: string, dueAtUtc: string | null, status = 'todo') => ({ publicId, title: publicId, dueAtUtc, status, priority: 'medium', position: 0 }) as unknown as Task;
const reminder = (publicId: string, dueAtUtc: string | null, status = 'pending') => ({ publicId, title: publicId, dueAtUtc, status, priority: 'low', position: 0 }) as unknown as Reminder;

const tasks = [task('t-late', '2026-12-16T10:00:00.500Z'), task('t-undated', null), task('t-done', '2026-12-16T10:00:00Z', 'done')];
const reminders = [reminder('r-night', '2026-12-16T23:30:00Z'), reminder('r-completed', '2026-12-15T08:00:00Z', 'completed')];

describe('calendar events', () => {
  it('places dated items on their local day, by instant, leaving undated ones out', () => {
    const events = buildEvents(tasks, reminders, 'Africa/Johannesburg', 'all');
    expect(events.map((event) => [event.id, event.day, event.done])).toEqual([
      ['r-completed', '2026-12-15', true],
      ['t-done', '2026-12-16', true],
      ['t-late', '2026-12-16', false],
      // 23:30 UTC is 01:30 the next day two hours east.
      ['r-night', '2026-12-17', false],
    ]);
  });

  it('shows only the chosen source', () => {
    expect(buildEvents(tasks, reminders, 'UTC', 'task').map((event) => event.id)).toEqual(['t-done', 't-late']);
    expect(eventsByDay(buildEvents(tasks, reminders, 'UTC', 'reminder')).get('2026-12-16')?.map((event) => event.id)).toEqual(['r-night']);
  });
});
