import type { WorkItemBase, WorkItemSaveBody } from '../records';

/** What an open editor keeps of an item's schedule. */
export interface ScheduleValue {
  recurrenceRule: string | null;
  /** Notice this many minutes before the due instant; null = at the due time. */
  leadMinutes: number | null;
  /** On: notice at `notifyAtUtc` instead of a lead time. */
  notifyOverride: boolean;
  notifyAtUtc: string | null;
  /** Re-notify period in minutes; null = never. */
  repeatMinutes: number | null;
}

export const EMPTY_SCHEDULE: ScheduleValue = {
  recurrenceRule: null,
  leadMinutes: null,
  notifyOverride: false,
  notifyAtUtc: null,
  repeatMinutes: null,
};

export function isEmptySchedule(value: ScheduleValue): boolean {
  return !value.recurrenceRule && value.leadMinutes === null && !value.notifyOverride && value.repeatMinutes === null;
}

/**
 * The schedule of a stored item. The custom notice instant is loaded too: an editor that started
 * without it would wipe it on any save, even of the title alone.
 */
export function scheduleOf(
  item: Pick<WorkItemBase, 'recurrenceRule' | 'notifyLeadMinutes' | 'notifyOverride' | 'notifyAtUtc' | 'notifyRepeatMinutes'>,
): ScheduleValue {
  return {
    recurrenceRule: item.recurrenceRule,
    leadMinutes: item.notifyLeadMinutes,
    notifyOverride: item.notifyOverride,
    notifyAtUtc: item.notifyAtUtc ?? null,
    repeatMinutes: item.notifyRepeatMinutes,
  };
}

/** Notice presets: minutes before the due instant, with their label keys. */
export const NOTICE_PRESETS = [
  { minutes: 5, key: 'schedule.lead.m5' },
  { minutes: 15, key: 'schedule.lead.m15' },
  { minutes: 30, key: 'schedule.lead.m30' },
  { minutes: 60, key: 'schedule.lead.h1' },
  { minutes: 120, key: 'schedule.lead.h2' },
  { minutes: 1440, key: 'schedule.lead.d1' },
] as const;

/** Re-notify presets: the period in minutes, with their label keys. */
export const RENOTIFY_PRESETS = [
  { minutes: 5, key: 'schedule.repeat.m5' },
  { minutes: 10, key: 'schedule.repeat.m10' },
  { minutes: 15, key: 'schedule.repeat.m15' },
  { minutes: 30, key: 'schedule.repeat.m30' },
  { minutes: 60, key: 'schedule.repeat.h1' },
] as const;

export const noticePreset = (minutes: number | null) => NOTICE_PRESETS.find((preset) => preset.minutes === minutes);
export const renotifyPreset = (minutes: number | null) => RENOTIFY_PRESETS.find((preset) => preset.minutes === minutes);

/** Number fields never hold less than 1: an empty or non-numeric entry becomes 1; larger numbers stay as typed. */
export function atLeastOne(entry: string | number): number {
  const value = typeof entry === 'number' ? entry : Number.parseInt(entry, 10);
  return Number.isFinite(value) && value >= 1 ? Math.trunc(value) : 1;
}

export type ScheduleSaveFields = Pick<
  WorkItemSaveBody,
  'recurrenceRule' | 'notifyLeadMinutes' | 'notifyOverride' | 'notifyAtUtc' | 'notifyRepeatMinutes'
>;

/**
 * The schedule part of an editor's save body. Without a due date nothing repeats or re-notifies
 * (a task keeps its lead time as edited, a reminder does not); a repeating item has no custom
 * notice.
 */
export function scheduleSaveFields(value: ScheduleValue, dueAtUtc: string | null, kind: 'task' | 'reminder'): ScheduleSaveFields {
  const rule = dueAtUtc ? value.recurrenceRule?.trim() || null : null;
  const override = value.notifyOverride && !rule && (kind === 'task' || dueAtUtc !== null);
  return {
    recurrenceRule: rule,
    notifyLeadMinutes: kind === 'reminder' && !dueAtUtc ? null : value.leadMinutes,
    notifyOverride: override,
    notifyAtUtc: override ? value.notifyAtUtc : null,
    notifyRepeatMinutes: dueAtUtc ? value.repeatMinutes : null,
  };
}
