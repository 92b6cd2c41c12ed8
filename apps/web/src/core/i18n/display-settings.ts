import { create } from 'zustand';
import { configureDateLibrary, type WeekStart } from './date-library';
import {
  toDateFormat,
  toTimeFormat,
  type DateFormat,
  type FormatSettings,
  type TimeFormat,
} from './formats';
import { formatLanguage, startLanguage } from './language';
import { displayTimeZone, NO_ZONES, type ZoneInputs } from './zones';

/**
 * What every date, time and number on screen depends on. The profile and
 * tenant loaders feed it; screens subscribe so that all visible dates re-render
 * when a preference changes. Signing out resets the zones and the week start
 * through the same setters; the date and time formats keep their last values.
 */
export interface DisplaySettings {
  /** The resolved interface language (may be one without a table, shown in English). */
  language: string;
  dateFormat: DateFormat;
  timeFormat: TimeFormat;
  weekStart: WeekStart;
  zones: ZoneInputs;
}

interface DisplaySettingsActions {
  /** Replaces only the given formats; unknown values read as `auto`. */
  setFormats(formats: { dateFormat?: unknown; timeFormat?: unknown }): void;
  /** Replaces only the given zone inputs; empty text counts as unset. */
  setZones(zones: Partial<ZoneInputs>): void;
  setWeekStart(weekStart: number): void;
  /** Called by the language change; use `changeLanguage` rather than this. */
  setLanguage(language: string): void;
}

export type DisplaySettingsStore = DisplaySettings & DisplaySettingsActions;

export const DEFAULT_WEEK_START: WeekStart = 1;

export const useDisplaySettings = create<DisplaySettingsStore>()((set, get) => ({
  language: startLanguage(),
  dateFormat: 'auto',
  timeFormat: 'auto',
  weekStart: DEFAULT_WEEK_START,
  zones: NO_ZONES,
  setFormats: (formats) =>
    set({
      ...(formats.dateFormat !== undefined && { dateFormat: toDateFormat(formats.dateFormat) }),
      ...(formats.timeFormat !== undefined && { timeFormat: toTimeFormat(formats.timeFormat) }),
    }),
  setZones: (zones) => set({ zones: { ...get().zones, ...zones } }),
  setWeekStart: (weekStart) => {
    const next: WeekStart = weekStart === 0 ? 0 : 1;
    configureDateLibrary(formatLanguage(get().language), next);
    set({ weekStart: next });
  },
  setLanguage: (language) => {
    configureDateLibrary(formatLanguage(language), get().weekStart);
    set({ language });
  },
}));

export function formatSettingsOf(settings: DisplaySettings): FormatSettings {
  return {
    language: formatLanguage(settings.language),
    dateFormat: settings.dateFormat,
    timeFormat: settings.timeFormat,
  };
}

export function currentFormatSettings(): FormatSettings {
  return formatSettingsOf(useDisplaySettings.getState());
}

export function currentDisplayTimeZone(): string {
  return displayTimeZone(useDisplaySettings.getState().zones);
}
