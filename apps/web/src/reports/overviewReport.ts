import type { DashboardScope } from '../dashboard/dashboardStats';
import { reportDate } from './reportDates';
import type { ReportContext } from './reportContext';
import { pageHeader } from './pageHeader';
import type { Cell, ReportSection, TableColumn } from './sections';

export interface Figures {
  assigned: number;
  completed: number;
  pending: number;
  overdue: number;
  complianceRate: number;
}

export interface Breakdown {
  summary: Figures & { punctualityRate: number; punctualitySample: number; spaces: number; members: number; unassigned: number };
  spaces: (Figures & { name: string | null; members: { name: string | null }[]; unassigned: number })[];
  members: (Figures & { name: string | null; spaces: { name: string | null }[]; punctualityRate: number; punctualitySample: number; status: string })[];
  upcoming: { dueAtUtc: string | null; type: string; title: string; assigneeName: string | null; spaceName: string | null }[];
}

type Loose = Record<string, unknown>;
const isRecord = (value: unknown): value is Loose => typeof value === 'object' && value !== null && !Array.isArray(value);
const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const maybeText = (value: unknown) => (typeof value === 'string' ? value : null);
const records = (value: unknown): Loose[] => (Array.isArray(value) ? value.filter(isRecord) : []);
const names = (value: unknown) => records(value).map((entry) => ({ name: maybeText(entry.name) }));
const figures = (entry: Loose): Figures => ({
  assigned: count(entry.assigned),
  completed: count(entry.completed),
  pending: count(entry.pending),
  overdue: count(entry.overdue),
  complianceRate: count(entry.complianceRate),
});

/** The `breakdown` member of a statistics answer, or null when the answer has none. */
export function parseBreakdown(raw: unknown): Breakdown | null {
  const breakdown = isRecord(raw) ? raw.breakdown : undefined;
  if (!isRecord(breakdown) || !isRecord(breakdown.summary)) return null;
  const summary = breakdown.summary;
  return {
    summary: {
      ...figures(summary),
      punctualityRate: count(summary.punctualityRate),
      punctualitySample: count(summary.punctualitySample),
      spaces: count(summary.spaces),
      members: count(summary.members),
      unassigned: count(summary.unassigned),
    },
    spaces: records(breakdown.spaces).map((space) => ({ ...figures(space), name: maybeText(space.name), members: names(space.members), unassigned: count(space.unassigned) })),
    members: records(breakdown.members).map((member) => ({
      ...figures(member),
      name: maybeText(member.name),
      spaces: names(member.spaces),
      punctualityRate: count(member.punctualityRate),
      punctualitySample: count(member.punctualitySample),
      status: maybeText(member.status) ?? 'no_assignments',
    })),
    upcoming: records(breakdown.upcoming).map((entry) => ({
      dueAtUtc: maybeText(entry.dueAtUtc),
      type: maybeText(entry.type) ?? 'task',
      title: maybeText(entry.title) ?? '',
      assigneeName: maybeText(entry.assigneeName),
      spaceName: maybeText(entry.spaceName),
    })),
  };
}

const SHOWN_NAMES = 4;

/** Up to four names, then " +N" for the rest; `none` when there is no name at all. */
export function nameList(list: readonly (string | null)[], none: string): string {
  const present = list.filter((name): name is string => typeof name === 'string' && name.trim() !== '');
  if (present.length === 0) return none;
  const shown = present.slice(0, SHOWN_NAMES).join(', ');
  return present.length > SHOWN_NAMES ? `${shown} +${present.length - SHOWN_NAMES}` : shown;
}

/** A rate means something only with something behind it: the count decides, not the rate. */
export const rate = (value: number, basis: number): string => (basis > 0 ? `${value}%` : '—');

/** An empty table still says so: one row reading "No data", "—" in the other cells. */
export function rowsOrNoData(columns: readonly TableColumn[], rows: Record<string, Cell>[], noData: string): Record<string, Cell>[] {
  if (rows.length > 0) return rows;
  return [Object.fromEntries(columns.map((column, index) => [column.key, index === 0 ? noData : '—']))];
}

export function overviewReport(breakdown: Breakdown, scope: DashboardScope, context: ReportContext): ReportSection[] {
  const { t } = context;
  const s = breakdown.summary;
  const number = (key: string, label: string): TableColumn => ({ key, label: t(label), type: 'number' });
  const counts = [
    number('assigned', 'reports.pdf.assigned'),
    number('completed', 'reports.pdf.completed'),
    number('pending', 'reports.pdf.pending'),
    number('overdue', 'reports.pdf.overdue'),
  ];
  const compliance: TableColumn = { key: 'compliance', label: t('reports.pdf.compliance'), align: 'right' };
  const countCells = (entry: Figures) => ({
    assigned: entry.assigned,
    completed: entry.completed,
    pending: entry.pending,
    overdue: entry.overdue,
    compliance: rate(entry.complianceRate, entry.assigned),
  });
  const noSpace = t('reports.pdf.noSpace');
  const noData = t('reports.pdf.noData');

  const spaceColumns: TableColumn[] = [
    { key: 'space', label: t('reports.pdf.space') },
    { key: 'users', label: t('reports.pdf.assignedUsers') },
    ...counts,
    compliance,
    number('unassigned', 'reports.pdf.unassigned'),
  ];
  const spaceRows = breakdown.spaces.map((space) => ({
    space: space.name?.trim() ? space.name : noSpace,
    users: nameList(space.members.map((member) => member.name), t('reports.pdf.noAssignee')),
    ...countCells(space),
    unassigned: space.unassigned,
  }));

  const memberColumns: TableColumn[] = [
    { key: 'member', label: t('reports.pdf.member') },
    { key: 'spaces', label: t('reports.pdf.userSpaces') },
    ...counts,
    compliance,
    { key: 'punctuality', label: t('reports.pdf.punctuality'), align: 'right' },
    { key: 'status', label: t('reports.pdf.status') },
  ];
  const memberRows = breakdown.members.map((member) => ({
    member: member.name ?? '—',
    // An unnamed space reads as "No space" too: the items of that member have none.
    spaces: nameList(member.spaces.map((space) => (space.name?.trim() ? space.name : noSpace)), noSpace),
    ...countCells(member),
    punctuality: rate(member.punctualityRate, member.punctualitySample),
    status: t(`reports.pdf.complianceStatuses.${member.status}`),
  }));

  const upcomingColumns: TableColumn[] = [
    { key: 'dueDate', label: t('reports.pdf.dueDate') },
    { key: 'type', label: t('reports.pdf.type') },
    { key: 'title', label: t('reports.pdf.title') },
    { key: 'responsible', label: t('reports.pdf.responsible') },
    { key: 'space', label: t('reports.pdf.space') },
  ];
  const upcomingRows = breakdown.upcoming.map((entry) => ({
    dueDate: reportDate(entry.dueAtUtc, context.zone, context.language, 'short'),
    type: entry.type === 'reminder' ? t('reports.pdf.reminder') : t('reports.pdf.task'),
    title: entry.title,
    responsible: entry.assigneeName || t('reports.pdf.noAssignee'),
    space: entry.spaceName || noSpace,
  }));

  const table = (title: string, columns: TableColumn[], rows: Record<string, Cell>[]): ReportSection => ({
    type: 'summaryTable',
    data: { title: t(title), columns, rows: rowsOrNoData(columns, rows, noData) },
  });
  return [
    pageHeader(t('reports.pdf.executiveSummary'), context, t(`dashboard.scope.${scope}`)),
    {
      type: 'kpiCards',
      data: {
        cards: [
          { title: t('reports.pdf.assigned'), value: s.assigned },
          { title: t('reports.pdf.completed'), value: s.completed },
          { title: t('reports.pdf.pending'), value: s.pending },
          { title: t('reports.pdf.overdue'), value: s.overdue },
          { title: t('reports.pdf.compliance'), value: rate(s.complianceRate, s.assigned) },
          { title: t('reports.pdf.punctuality'), value: rate(s.punctualityRate, s.punctualitySample) },
        ],
        note: [
          `${t('reports.pdf.spaces')}: ${s.spaces}`,
          `${t('reports.pdf.members')}: ${s.members}`,
          `${t('reports.pdf.unassigned')}: ${s.unassigned}`,
          t('reports.pdf.punctualityWindow'),
        ].join('  ·  '),
      },
    },
    table('reports.pdf.spaceCompliance', spaceColumns, spaceRows),
    table('reports.pdf.userCompliance', memberColumns, memberRows),
    table('reports.pdf.upcoming', upcomingColumns, upcomingRows),
  ];
}
