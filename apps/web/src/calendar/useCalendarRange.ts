import { useMyReminders, useMyTasks, useRemainingPages } from '../work/useWorkLists';
import { rangeOfDays, type LocalDate } from '../work/calendarDays';

/**
 * The user's tasks and reminders due on the days shown, every page of them: a busy month must not
 * look emptier than it is because a list stopped at its first page.
 */
export function useCalendarRange(first: LocalDate, last: LocalDate, zone: string) {
  const range = rangeOfDays(first, last, zone);
  const tasks = useMyTasks(range);
  const reminders = useMyReminders(range);
  useRemainingPages(tasks);
  useRemainingPages(reminders);
  return { tasks, reminders };
}
