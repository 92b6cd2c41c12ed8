import { useMemo, type ReactNode } from 'react';
import { ThemeProvider, type Theme } from '@mui/material/styles';
import { LocalizationProvider } from '@mui/x-date-pickers/LocalizationProvider';
import { AdapterDayjs } from '@mui/x-date-pickers/AdapterDayjs';
import { enUS, esES } from '@mui/x-date-pickers/locales';
import type {} from '@mui/x-date-pickers/themeAugmentation';
import { useDisplaySettings } from './display-settings';
import { PICKER_HOUR_12, pickerPatterns } from './formats';
import { useFormatSettings } from './hooks';

const pickerTexts = {
  es: esES.components.MuiLocalizationProvider.defaultProps.localeText,
  en: enUS.components.MuiLocalizationProvider.defaultProps.localeText,
};

/**
 * Picker fields follow the display patterns exactly (without respecting
 * leading zeros they would pad "D" and "h" to two digits) and share the small
 * size of every other control.
 */
function withPickerDefaults(ampm: boolean) {
  const exact = { shouldRespectLeadingZeros: true, size: 'small' as const };
  return (outer: Theme): Theme => ({
    ...outer,
    components: {
      ...outer.components,
      MuiDateField: { defaultProps: exact },
      MuiDateTimeField: { defaultProps: exact },
      MuiTimeField: { defaultProps: exact },
      MuiDateTimePicker: { defaultProps: { ampm } },
      MuiTimePicker: { defaultProps: { ampm } },
    },
  });
}

/**
 * Gives every date picker below it the date library in the interface language,
 * the user's date pattern and the picker clock.
 */
export function DatePickerLocalization({ children }: { children: ReactNode }) {
  const settings = useFormatSettings();
  const weekStart = useDisplaySettings((state) => state.weekStart);
  const { date, ampm } = pickerPatterns(settings);
  // The week start is read from the date library's locale; a new formats
  // object is what makes the provider build a new adapter when it changes.
  const dateFormats = useMemo(
    () => ({ keyboardDate: date, hours12h: PICKER_HOUR_12 }),
    [date, weekStart],
  );
  const pickerTheme = useMemo(() => withPickerDefaults(ampm), [ampm]);
  return (
    <LocalizationProvider
      dateAdapter={AdapterDayjs}
      adapterLocale={settings.language}
      dateFormats={dateFormats}
      localeText={pickerTexts[settings.language]}
    >
      <ThemeProvider theme={pickerTheme}>{children}</ThemeProvider>
    </LocalizationProvider>
  );
}
