import type { ListAnswer } from '../work/listQuery';
import type { Reminder, Task, TagSummary, WorkItemBase } from '../work/records';
import { dayBounds, reportDate } from './reportDates';
import type { ReportContext } from './reportContext';
import type { KpiCardsData, ReportSection, TableColumn } from './sections';
import { pageHeader } from './pageHeader';

/** Tags without a name (their resource not loaded yet) would print as ", "; they are left out. */
export function tagNames(tags: readonly TagSummary[] | null | undefined): string {
  const names = (tags ?? []).map((tag) => tag.name?.trim() ?? '').filter((name) => name !== '');
  return names.length > 0 ? names.join(', ') : '—';
}

function itemColumns(t: ReportContext['t']): TableColumn[] {
  return [
    { key: 'title', label: t('reports.pdf.title') },
    { key: 'dueDate', label: t('reports.pdf.dueDate') },
    { key: 'priority', label: t('reports.pdf.priority') },
    { key: 'status', label: t('reports.pdf.status') },
    { key: 'tags', label: t('reports.pdf.tags') },
  ];
}

/** Labels from a table, each looked up once; a status the client does not know prints raw. */
function labels(t: ReportContext['t'], prefix: string): (value: string) => string {
  const known = new Map<string, string>();
  return (value) => {
    let text = known.get(value);
    if (text === undefined) {
      const key = `${prefix}.${value}`;
      const found = t(key);
      text = found === key || found === '' ? value : found;
      known.set(value, text);
    }
    return text;
  };
}

/** Rows are built in slices with a pause between, so a list of thousands never holds the screen. */
const SLICE = 500;
const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

async function itemRows<Item extends WorkItemBase & { status: string }>(items: readonly Item[], context: ReportContext, statusPrefix: string) {
  const { t, zone, language } = context;
  const priority = labels(t, 'tasks.priorities');
  const status = labels(t, statusPrefix);
  const rows: Record<string, string>[] = [];
  for (let at = 0; at < items.length; at += SLICE) {
    if (at > 0) await pause();
    for (const item of items.slice(at, at + SLICE)) {
      rows.push({
        title: item.title,
        dueDate: reportDate(item.dueAtUtc, zone, language, 'short'),
        priority: priority(item.priority),
        status: status(item.status),
        tags: tagNames(item.tags),
      });
    }
  }
  return rows;
}

/**
 * The list's own total when the server counted more than were read (the list grew while it was
 * being read page by page): the Total card then tells, and a note says how many rows are printed.
 */
function totals(list: ListAnswer<unknown>): { total: number; note?: string } {
  const read = list.items.length;
  return list.totalItems > read ? { total: list.totalItems, note: `${read} / ${list.totalItems}` } : { total: read };
}

export function reminderKpis(list: ListAnswer<Reminder>, context: ReportContext): KpiCardsData {
  const { t } = context;
  const { start, end } = dayBounds(context.now, context.zone);
  let pending = 0;
  let completed = 0;
  let overdue = 0;
  let today = 0;
  for (const reminder of list.items) {
    if (reminder.status === 'completed') {
      completed += 1;
      continue;
    }
    // Cancelled reminders are still not done; an undated one is only pending.
    pending += 1;
    const due = reminder.dueAtUtc ? Date.parse(reminder.dueAtUtc) : Number.NaN;
    if (Number.isNaN(due)) continue;
    if (due < start) overdue += 1;
    else if (due < end) today += 1;
  }
  const { total, note } = totals(list);
  return {
    cards: [
      { title: t('reports.pdf.total'), value: total },
      { title: t('reports.pdf.pending'), value: pending },
      { title: t('reports.pdf.completed'), value: completed },
      { title: t('reports.pdf.overdue'), value: overdue },
      { title: t('reports.pdf.today'), value: today },
    ],
    ...(note ? { note } : {}),
  };
}

export function taskKpis(list: ListAnswer<Task>, context: ReportContext): KpiCardsData {
  const { t } = context;
  const count = (status: string) => list.items.filter((task) => task.status === status).length;
  const { total, note } = totals(list);
  return {
    cards: [
      { title: t('reports.pdf.total'), value: total },
      { title: t('reports.pdf.todo'), value: count('todo') },
      { title: t('reports.pdf.inProgress'), value: count('in_progress') },
      { title: t('reports.pdf.completed'), value: count('done') },
      { title: t('reports.pdf.cancelled'), value: count('cancelled') },
    ],
    ...(note ? { note } : {}),
  };
}

export async function reminderReport(list: ListAnswer<Reminder>, context: ReportContext): Promise<ReportSection[]> {
  return [
    pageHeader(context.t('reports.types.reminders'), context),
    { type: 'kpiCards', data: reminderKpis(list, context) },
    { type: 'summaryTable', data: { title: context.t('reports.pdf.reminders'), columns: itemColumns(context.t), rows: await itemRows(list.items, context, 'reminders.statuses') } },
  ];
}

export async function taskReport(list: ListAnswer<Task>, context: ReportContext): Promise<ReportSection[]> {
  return [
    pageHeader(context.t('reports.types.tasks'), context),
    { type: 'kpiCards', data: taskKpis(list, context) },
    { type: 'summaryTable', data: { title: context.t('reports.pdf.tasks'), columns: itemColumns(context.t), rows: await itemRows(list.items, context, 'tasks.statuses') } },
  ];
}
