import { useMemo } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { formatSettingsOf, useDisplaySettings } from './display-settings';
import {
  dateTimePattern,
  datePattern,
  formatDate,
  formatDateTime,
  formatInZone,
  formatNumber,
  formatTime,
  pickerPatterns,
  timePattern,
  type FormatSettings,
  type InstantInput,
  type PickerPatterns,
} from './formats';
import { displayTimeZone, zoneLabel } from './zones';

export function useFormatSettings(): FormatSettings {
  return useDisplaySettings(useShallow(formatSettingsOf));
}

export function useDisplayTimeZone(): string {
  return useDisplaySettings((state) => displayTimeZone(state.zones));
}

/** The formatting operations bound to the current display settings; stable until they change. */
export interface Formatters {
  settings: FormatSettings;
  dateTime(instant: InstantInput, zone?: string | null, short?: boolean): string;
  date(instant: InstantInput, zone?: string | null, short?: boolean): string;
  time(instant: InstantInput, zone?: string | null, withSeconds?: boolean): string;
  inZone(instant: InstantInput, zone: string | null | undefined, pattern?: string): string;
  number(value: number, options?: Intl.NumberFormatOptions): string;
  datePattern(short?: boolean): string;
  timePattern(withSeconds?: boolean): string;
  dateTimePattern(short?: boolean): string;
  /** "Mexico City · GMT-6" in the current language. */
  zoneLabel(zone: string): string;
}

export function formattersFor(settings: FormatSettings): Formatters {
  return {
    settings,
    dateTime: (instant, zone, short) => formatDateTime(settings, instant, zone, short),
    date: (instant, zone, short) => formatDate(settings, instant, zone, short),
    time: (instant, zone, withSeconds) => formatTime(settings, instant, zone, withSeconds),
    inZone: (instant, zone, pattern) => formatInZone(instant, zone, pattern, settings.language),
    number: (value, options) => formatNumber(settings.language, value, options),
    datePattern: (short) => datePattern(settings, short),
    timePattern: (withSeconds) => timePattern(settings, withSeconds),
    dateTimePattern: (short) => dateTimePattern(settings, short),
    zoneLabel: (zone) => zoneLabel(zone, settings.language),
  };
}

export function useFormatters(): Formatters {
  const settings = useFormatSettings();
  return useMemo(() => formattersFor(settings), [settings]);
}

export function usePickerPatterns(): PickerPatterns {
  const settings = useFormatSettings();
  return useMemo(() => pickerPatterns(settings), [settings]);
}
