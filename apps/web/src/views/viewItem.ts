import type { TagSummary } from '../work/records';

/** What every renderer receives: a task or reminder in one shape. */
export interface ViewItem<Raw = unknown> {
  id: string;
  title: string;
  /** Plain text of the description; null when it is empty. */
  subtitle: string | null;
  dueAt: string | null;
  status: string;
  priority: string;
  tags: TagSummary[];
  groupId: string | null;
  teamId: string | null;
  assigneeId: string | null;
  assigneeName: string | null;
  position: number;
  done: boolean;
  raw: Raw;
}

/** A theme colour role. */
export type LaneColor = 'primary' | 'secondary' | 'success' | 'warning' | 'error' | 'info';

export interface Lane<Raw = unknown> {
  key: string;
  label: string;
  color: LaneColor;
  icon?: string;
  items: ViewItem<Raw>[];
}
