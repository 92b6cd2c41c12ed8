import type { TFunction } from 'i18next';
import type { Formatters } from '../../core/i18n/hooks';
import { parseRule, type RecurrenceParts } from './rule';
import { noticePreset, renotifyPreset, type ScheduleValue } from './scheduleValue';

/** The recurrence chip: "2 weeks · Mon, Wed"; a rule that does not parse shows as written. */
export function ruleSummary(rule: string, t: TFunction): string {
  const parts = parseRule(rule);
  if (!parts) return rule;
  const unit = t(`schedule.recurrence.units.${parts.preset}`);
  const every = parts.interval > 1 ? `${parts.interval} ${unit}` : unit;
  if (parts.preset !== 'weekly' || parts.weekdays.length === 0) return every;
  return `${every} · ${parts.weekdays.map((day) => t(`schedule.weekdays.${day}`)).join(', ')}`;
}

/**
 * The whole rule as a sentence ("Cada 2 semanas: lunes y miércoles, 5 veces"), for every rule the
 * parser accepts; null for one it does not.
 */
export function ruleSentence(rule: string, t: TFunction, formatters: Pick<Formatters, 'settings' | 'date'>): string | null {
  const parts = parseRule(rule);
  return parts ? partsSentence(parts, t, formatters) : null;
}

export function partsSentence(parts: RecurrenceParts, t: TFunction, formatters: Pick<Formatters, 'settings' | 'date'>): string {
  let sentence = t(`schedule.sentence.${parts.preset}`, { count: parts.interval });
  if (parts.preset === 'weekly' && parts.weekdays.length > 0) {
    const list = new Intl.ListFormat(formatters.settings.language, { type: 'conjunction' });
    const days = list.format(parts.weekdays.map((day) => t(`schedule.sentence.weekdays.${day}`)));
    sentence = t('schedule.sentence.onDays', { rule: sentence, days });
  }
  if (parts.endMode === 'until' && parts.until) {
    return t('schedule.sentence.until', { rule: sentence, date: formatters.date(`${parts.until}T12:00:00Z`, 'UTC') });
  }
  if (parts.endMode === 'count' && parts.count) return t('schedule.sentence.times', { rule: sentence, count: parts.count });
  return sentence;
}

/** "15 min before", "At time", the custom instant in the item's zone, or "45 min before". */
export function noticeSummary(value: ScheduleValue, zone: string, t: TFunction, formatters: Pick<Formatters, 'dateTime'>): string {
  if (value.notifyOverride) return value.notifyAtUtc ? formatters.dateTime(value.notifyAtUtc, zone, true) : t('schedule.lead.custom');
  if (value.leadMinutes === null) return t('schedule.lead.atDue');
  const preset = noticePreset(value.leadMinutes);
  return preset ? t(preset.key) : `${value.leadMinutes} ${t('schedule.lead.minutesShort')}`;
}

/** "Every 5 min", "Every hour", or "Every 7 min". */
export function renotifySummary(minutes: number, t: TFunction): string {
  const preset = renotifyPreset(minutes);
  return preset ? t(preset.key) : t('schedule.repeat.summary', { count: minutes });
}
