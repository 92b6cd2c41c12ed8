import { act, cleanup, render, screen } from '@testing-library/react';
import dayjs from 'dayjs';
import { DateCalendar } from '@mui/x-date-pickers/DateCalendar';
import { DatePicker } from '@mui/x-date-pickers/DatePicker';
import { DateTimePicker } from '@mui/x-date-pickers/DateTimePicker';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useDisplaySettings } from './display-settings';
import { AppThemeProvider } from '../theme/AppThemeProvider';
import { DatePickerLocalization } from './pickers';
import { changeLanguage } from './setup';

const INSTANT = dayjs.utc('2025-03-07T15:05:00Z');

beforeEach(async () => {
  useDisplaySettings.getState().setWeekStart(1);
  useDisplaySettings.getState().setFormats({ dateFormat: 'auto', timeFormat: 'auto' });
  await changeLanguage('es');
});
afterEach(cleanup);

/** The text a picker field shows (its hidden input carries the formatted value). */
function fieldText(): string {
  return (document.querySelector('input') as HTMLInputElement).value.replace(/[\u2066-\u2069]/g, '');
}

describe('date pickers', () => {
  it.each([
    ['es', 'auto', 'auto', '7 mar 2025 3:05 PM'],
    ['es', 'auto', '24h', '7 mar 2025 15:05'],
    ['en', 'auto', 'auto', 'Mar 7, 2025 3:05 PM'],
    ['en', 'DD/MM/YYYY', '12h', '07/03/2025 3:05 PM'],
    ['en', 'YYYY-MM-DD', '24h', '2025-03-07 15:05'],
  ])('%s with %s / %s show the date-time as %s', async (language, dateFormat, timeFormat, expected) => {
    await changeLanguage(language);
    useDisplaySettings.getState().setFormats({ dateFormat, timeFormat });
    render(
      <AppThemeProvider>
        <DatePickerLocalization>
          <DateTimePicker value={INSTANT} timezone="UTC" />
        </DatePickerLocalization>
      </AppThemeProvider>,
    );
    expect(fieldText()).toBe(expected);
  });

  it('shows dates with the long date pattern', () => {
    render(
      <AppThemeProvider>
        <DatePickerLocalization>
          <DatePicker value={INSTANT} timezone="UTC" />
        </DatePickerLocalization>
      </AppThemeProvider>,
    );
    expect(fieldText()).toBe('7 mar 2025');
  });

  it('redraws open calendars when the week start changes', () => {
    render(
      <AppThemeProvider>
        <DatePickerLocalization>
          <DateCalendar value={INSTANT} timezone="UTC" />
        </DatePickerLocalization>
      </AppThemeProvider>,
    );
    const firstHeader = () => screen.getAllByRole('columnheader')[0]!.getAttribute('aria-label');
    expect(firstHeader()).toBe('lunes');
    act(() => useDisplaySettings.getState().setWeekStart(0));
    expect(firstHeader()).toBe('domingo');
  });
});
