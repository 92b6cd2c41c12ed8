/**
 * Languages and display formats.
 *
 * Start-up: await `initI18n()` before the first render (it applies the start
 * language, stored under `language`, to the date library and the document,
 * and loads that language's table; each table is a chunk of its own).
 * `i18n` is the configured i18next instance; it is already registered with
 * react-i18next, so `useTranslation()` works without a provider.
 *
 * Language: `changeLanguage(lang)` switches and remembers the language.
 * Preferences: once the profile is loaded (and whenever its preferences
 * change) call `applyDisplayPreferences(preferences)` with the preferences
 * record; it applies `language`, `dateFormat` and `timeFormat`.
 *
 * Display settings store (`useDisplaySettings`), setters for the loaders:
 * - `setZones({ profileOverride, profile })` from the profile (`timezoneOverride`, `timezone`);
 *   `setZones({ tenant })` from `/tenant` (`timezone`);
 *   `setZones({ sessionUser, sessionTenant })` from the session user's `timezone` and the session's `tenantTimezone`;
 *   at sign-out set them back to null.
 * - `setWeekStart(weekStartsOn)` once the tenant settings are loaded (1 again at sign-out).
 * - `setFormats({ dateFormat, timeFormat })` (also done by `applyDisplayPreferences`).
 *
 * Formatting: `useFormatters()` in components (bound to the current settings,
 * re-rendering on change), `useDisplayTimeZone()`, `usePickerPatterns()`;
 * outside React the pure operations take a `FormatSettings` (see
 * `currentFormatSettings()` and `currentDisplayTimeZone()`).
 * `DatePickerLocalization` (from `./pickers`, not re-exported here) gives the
 * date pickers their adapter, locale, patterns and clock; it is not in the
 * entry's providers, so the pickers' library loads only with the screens that
 * show a picker (wrap them in it).
 */
export { i18n, initI18n, ensureTables, allTexts, changeLanguage, applyDisplayPreferences, type DisplayPreferences } from './setup';
export { createTranslator, flattenTable, type TranslationTable, type TranslationTables } from './translator';
export { LANGUAGE_STORAGE_KEY, formatLanguage, initialLanguage, type FormatLanguage } from './language';
export { configureDateLibrary, type WeekStart } from './date-library';
export {
  useDisplaySettings,
  currentFormatSettings,
  currentDisplayTimeZone,
  formatSettingsOf,
  DEFAULT_WEEK_START,
  type DisplaySettings,
  type DisplaySettingsStore,
} from './display-settings';
export {
  DATE_FORMATS,
  TIME_FORMATS,
  toDateFormat,
  toTimeFormat,
  uses24HourClock,
  timePattern,
  datePattern,
  dateTimePattern,
  inZone,
  formatInZone,
  formatDateTime,
  formatDate,
  formatTime,
  wallClockText,
  defaultDueMoment,
  formatNumber,
  pickerPatterns,
  type DateFormat,
  type TimeFormat,
  type FormatSettings,
  type InstantInput,
  type PickerPatterns,
} from './formats';
export {
  displayTimeZone,
  systemZone,
  zoneChoices,
  zoneName,
  zoneOffsetLabel,
  zoneLabel,
  NO_ZONES,
  type ZoneInputs,
} from './zones';
export {
  useFormatSettings,
  useFormatters,
  useDisplayTimeZone,
  usePickerPatterns,
  formattersFor,
  type Formatters,
} from './hooks';
