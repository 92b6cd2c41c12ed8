import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { changeLanguage } from '../../core/i18n/setup';
import { DatePickerLocalization } from '../../core/i18n/pickers';
import { AppThemeProvider } from '../../core/theme/AppThemeProvider';
import { RenotifyControl } from './RenotifyControl';
import { AdvancedScheduling, QuickRepeat } from './ScheduleSections';
import { EMPTY_SCHEDULE, type ScheduleValue } from './scheduleValue';

const DUE = '2025-03-12T09:00:00Z'; // a Wednesday

/** An editor holding the value, showing what the controls last reported. */
function Editor({ initial, due = DUE }: { initial: ScheduleValue; due?: string | null }) {
  const [value, setValue] = useState(initial);
  return (
    <AppThemeProvider>
      <DatePickerLocalization>
        <QuickRepeat value={value} dueAtUtc={due} zone="Europe/Madrid" onChange={setValue} onOpenAdvanced={() => undefined} />
        <AdvancedScheduling value={value} dueAtUtc={due} zone="Europe/Madrid" onChange={setValue} />
        <output aria-label="value">{JSON.stringify(value)}</output>
      </DatePickerLocalization>
    </AppThemeProvider>
  );
}

const value = () => JSON.parse(screen.getByLabelText('value').textContent!) as ScheduleValue;

async function choose(label: string, option: string) {
  await userEvent.click(screen.getByRole('combobox', { name: label }));
  await userEvent.click(within(screen.getByRole('listbox')).getByRole('option', { name: option }));
}

beforeEach(async () => {
  await changeLanguage('en');
});

// Menus and pickers render slowly in jsdom on a busy machine.
const SLOW = { timeout: 20_000 };

describe('schedule controls', SLOW, () => {
  it('quick weekly builds the due weekday; the advanced section then shows it and a custom notice goes', async () => {
    render(<Editor initial={{ ...EMPTY_SCHEDULE, notifyOverride: true, notifyAtUtc: '2025-03-12T08:00:00Z' }} />);
    await choose('Repeat', 'Weekly');
    expect(value()).toMatchObject({ recurrenceRule: 'FREQ=WEEKLY;BYDAY=WE', notifyOverride: true });
    // The advanced control resynchronised from outside: its switch is on, Wednesday chosen.
    expect(screen.getByRole('switch', { name: 'Repeats' })).toBeChecked();
    expect(screen.getByRole('button', { name: 'Wed' })).toHaveAttribute('aria-pressed', 'true');
    await userEvent.click(screen.getByRole('button', { name: 'Fri' }));
    expect(value()).toMatchObject({ recurrenceRule: 'FREQ=WEEKLY;BYDAY=WE,FR', notifyOverride: false, notifyAtUtc: null });
    expect(screen.getByText('Every week on Wednesday and Friday')).toBeInTheDocument();
  });

  it('keeps an end mode chosen before its date, and refuses to drop the last day', async () => {
    render(<Editor initial={{ ...EMPTY_SCHEDULE, recurrenceRule: 'FREQ=WEEKLY;BYDAY=WE' }} />);
    await choose('Ends', 'On');
    expect(value().recurrenceRule).toBe('FREQ=WEEKLY;BYDAY=WE');
    expect(screen.getByRole('combobox', { name: 'Ends' })).toHaveTextContent('On');
    await userEvent.click(screen.getByRole('button', { name: 'Wed' }));
    expect(screen.getByRole('button', { name: 'Wed' })).toHaveAttribute('aria-pressed', 'true');
    await choose('Ends', 'After');
    expect(value().recurrenceRule).toBe('FREQ=WEEKLY;BYDAY=WE;COUNT=1');
  });

  it('stays in rule-text mode while typing a valid rule; "Use presets" takes its parts', async () => {
    render(<Editor initial={EMPTY_SCHEDULE} />);
    await userEvent.click(screen.getByRole('switch', { name: 'Repeats' }));
    await userEvent.click(screen.getByRole('button', { name: 'Advanced' }));
    const field = screen.getByRole('textbox', { name: 'RRULE string' });
    expect(field).toHaveValue('FREQ=WEEKLY;BYDAY=WE');
    await userEvent.clear(field);
    await userEvent.paste('rrule:freq=weekly;byday=mo,');
    await userEvent.type(field, 'we');
    expect(screen.getByRole('textbox', { name: 'RRULE string' })).toHaveValue('rrule:freq=weekly;byday=mo,we');
    expect(value().recurrenceRule).toBe('rrule:freq=weekly;byday=mo,we');
    await userEvent.paste(';bymonth=1');
    expect(screen.getByText('Invalid recurrence rule')).toBeInTheDocument();
    await userEvent.clear(field);
    await userEvent.paste('FREQ=WEEKLY;BYDAY=MO,WE');
    await userEvent.click(screen.getByRole('button', { name: 'Use presets' }));
    expect(screen.getByRole('button', { name: 'Mon' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Wed' })).toHaveAttribute('aria-pressed', 'true');
    expect(value().recurrenceRule).toBe('FREQ=WEEKLY;BYDAY=MO,WE');
  });

  it('opens a rule that does not parse in rule-text mode', () => {
    render(<Editor initial={{ ...EMPTY_SCHEDULE, recurrenceRule: 'FREQ=HOURLY' }} />);
    expect(screen.getByRole('textbox', { name: 'RRULE string' })).toHaveValue('FREQ=HOURLY');
    expect(screen.getByText('Invalid recurrence rule')).toBeInTheDocument();
  });

  it('offers a stored lead that is no preset, and no custom notice while repeating', async () => {
    render(<Editor initial={{ ...EMPTY_SCHEDULE, recurrenceRule: 'FREQ=DAILY', leadMinutes: 45 }} />);
    expect(screen.getByRole('combobox', { name: 'Notice' })).toHaveTextContent('45 min before');
    await userEvent.click(screen.getByRole('combobox', { name: 'Notice' }));
    expect(within(screen.getByRole('listbox')).queryByRole('option', { name: 'Custom' })).toBeNull();
    await userEvent.keyboard('{Escape}');
  });

  it('without a due date: no quick repeat, the switch cannot be turned on, custom notice disabled', async () => {
    render(<Editor initial={EMPTY_SCHEDULE} due={null} />);
    expect(screen.queryByRole('combobox', { name: 'Repeat' })).toBeNull();
    expect(screen.getByRole('switch', { name: 'Repeats' })).toBeDisabled();
    expect(screen.getByText('Add a date to repeat')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('combobox', { name: 'Notice' }));
    expect(within(screen.getByRole('listbox')).getByRole('option', { name: 'Custom' })).toHaveAttribute('aria-disabled', 'true');
    await userEvent.keyboard('{Escape}');
  });
});

describe('re-notify', SLOW, () => {
  function Harness({ initial }: { initial: number | null }) {
    const [minutes, setMinutes] = useState(initial);
    return (
      <AppThemeProvider>
        <RenotifyControl minutes={minutes} onChange={setMinutes} />
        <output aria-label="value">{String(minutes)}</output>
      </AppThemeProvider>
    );
  }

  it('starts custom at 5 after a preset and stays custom on a preset number', async () => {
    render(<Harness initial={10} />);
    await choose('Keep reminding until done', 'Custom');
    expect(screen.getByLabelText('value')).toHaveTextContent('5');
    const field = screen.getByRole('spinbutton', { name: 'Every (minutes)' });
    await userEvent.clear(field);
    await userEvent.type(field, '15');
    expect(screen.getByLabelText('value')).toHaveTextContent('15');
    expect(screen.getByRole('combobox', { name: 'Keep reminding until done' })).toHaveTextContent('Custom');
  });

  it('opens a stored period that is no preset in custom, and turns an empty entry into 1', async () => {
    render(<Harness initial={7} />);
    expect(screen.getByRole('spinbutton', { name: 'Every (minutes)' })).toHaveValue(7);
    await userEvent.clear(screen.getByRole('spinbutton', { name: 'Every (minutes)' }));
    expect(screen.getByLabelText('value')).toHaveTextContent('1');
  });
});
