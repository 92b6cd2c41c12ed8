import type { Reminder, Task } from '../work/records';
import { toPlainText } from '../work/richText/plainText';
import type { ViewItem } from './viewItem';

/** A task or reminder in the shape every renderer takes. */
export function toViewItem<Raw extends Task | Reminder>(record: Raw): ViewItem<Raw> {
  const subtitle = record.description ? toPlainText(record.description) : '';
  return {
    id: record.publicId,
    title: record.title,
    subtitle: subtitle === '' ? null : subtitle,
    dueAt: record.dueAtUtc,
    status: record.status,
    priority: record.priority,
    tags: record.tags,
    groupId: record.groupId,
    teamId: record.teamId,
    assigneeId: record.assignee?.publicId ?? null,
    assigneeName: record.assignee?.name ?? null,
    position: record.position ?? 0,
    done: record.status === 'done' || record.status === 'completed',
    raw: record,
  };
}
