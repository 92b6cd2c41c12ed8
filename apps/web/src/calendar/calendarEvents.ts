import { itemPosition, type Reminder, type Task } from '../work/records';
import { localDate, type LocalDate } from '../work/calendarDays';

export type EventSource = 'reminder' | 'task';
export type SourceFilter = 'all' | EventSource;

export type CalendarEvent = {
  id: string;
  title: string;
  startUtc: string;
  /** The local day it falls on in the display zone. */
  day: LocalDate;
  done: boolean;
  priority: string;
  position: number;
} & ({ source: 'task'; item: Task } | { source: 'reminder'; item: Reminder });

/** Dated items as events on their local day, in order of their instants. Undated work never shows. */
export function buildEvents(tasks: readonly Task[], reminders: readonly Reminder[], zone: string, source: SourceFilter): CalendarEvent[] {
  const events: CalendarEvent[] = [];
  const common = (item: Task | Reminder, done: boolean) => ({
    id: item.publicId,
    title: item.title,
    startUtc: item.dueAtUtc!,
    day: localDate(item.dueAtUtc!, zone),
    done,
    priority: item.priority,
    position: itemPosition(item),
  });
  if (source !== 'reminder') for (const task of tasks) if (task.dueAtUtc) events.push({ ...common(task, task.status === 'done'), source: 'task', item: task });
  if (source !== 'task') for (const reminder of reminders) if (reminder.dueAtUtc) events.push({ ...common(reminder, reminder.status === 'completed'), source: 'reminder', item: reminder });
  // Parsed, not as text: the service leaves out zero milliseconds.
  return events.sort((a, b) => Date.parse(a.startUtc) - Date.parse(b.startUtc));
}

export function eventsByDay<E extends { day: LocalDate }>(events: readonly E[]): Map<LocalDate, E[]> {
  const days = new Map<LocalDate, E[]>();
  for (const event of events) {
    const list = days.get(event.day);
    if (list) list.push(event);
    else days.set(event.day, [event]);
  }
  return days;
}
