/**
 * Schedules of tasks and reminders: the value an editor keeps, the rule text of the product's
 * subset, its summaries, the relative due label with its minute tick, and the controls the
 * editors place (wrap pickers' screens in `DatePickerLocalization`).
 */
export * from './rule';
export * from './scheduleValue';
export * from './summaries';
export { dueLabel, type DueLabel } from './dueLabel';
export { useMinuteTick } from './minuteTick';
export { AdvancedRecurrence, type AdvancedRecurrenceProps } from './AdvancedRecurrence';
export { NoticeControl, type NoticeControlProps } from './NoticeControl';
export { RenotifyControl, type RenotifyControlProps } from './RenotifyControl';
export { RecurrenceChip, ScheduleSummary } from './ScheduleSummary';
export { AdvancedScheduling, QuickRepeat, type ScheduleEditorProps } from './ScheduleSections';
