import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Switch from '@mui/material/Switch';
import FormControlLabel from '@mui/material/FormControlLabel';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import Typography from '@mui/material/Typography';
import { DatePicker } from '@mui/x-date-pickers/DatePicker';
import dayjs from 'dayjs';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useFormatters } from '../../core/i18n/hooks';
import { buildRule, defaultParts, dueDate, FREQUENCIES, parseRule, WEEKDAYS, withDueWeekday, type EndMode, type Frequency, type RecurrenceParts, type Weekday } from './rule';
import { atLeastOne } from './scheduleValue';
import { partsSentence } from './summaries';

export interface AdvancedRecurrenceProps {
  rule: string | null;
  dueAtUtc: string | null;
  zone: string;
  onChange(rule: string | null): void;
}

interface ControlState {
  on: boolean;
  mode: 'presets' | 'text';
  parts: RecurrenceParts;
  text: string;
}

function stateFor(rule: string | null, dueAtUtc: string | null, zone: string): ControlState {
  const parsed = rule ? parseRule(rule) : null;
  return {
    on: Boolean(rule),
    mode: rule && !parsed ? 'text' : 'presets',
    parts: parsed ?? defaultParts('weekly', dueAtUtc, zone),
    text: rule ?? '',
  };
}

/**
 * The repetition of an item, as presets or as rule text. Only a change of the rule from outside
 * (another control, another item loaded) resynchronises it; its own emissions never do, so an end
 * mode chosen before its date, or the text mode with a valid text, stay as the user left them.
 */
export function AdvancedRecurrence({ rule, dueAtUtc, zone, onChange }: AdvancedRecurrenceProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const [state, setState] = useState(() => stateFor(rule, dueAtUtc, zone));
  const emitted = useRef<string | null>(rule);

  useEffect(() => {
    if (rule === emitted.current) return;
    emitted.current = rule;
    setState(stateFor(rule, dueAtUtc, zone));
    // Only the rule decides: the due date alone moving does not reset the controls.
  }, [rule]);

  const emit = (next: string | null) => {
    emitted.current = next;
    onChange(next);
  };
  const changeParts = (changes: Partial<RecurrenceParts>) => {
    const parts = withDueWeekday({ ...state.parts, ...changes }, dueAtUtc, zone);
    setState({ ...state, parts });
    emit(buildRule(parts));
  };
  const switchTo = (on: boolean) => {
    setState({ ...state, on });
    const ruleWhenOn = state.mode === 'text' ? state.text.trim() || null : buildRule(withDueWeekday(state.parts, dueAtUtc, zone));
    emit(on ? ruleWhenOn : null);
  };
  const toText = () => {
    const text = state.on ? buildRule(state.parts) : '';
    setState({ ...state, on: true, mode: 'text', text });
    emit(text.trim() || null);
  };
  const typeText = (text: string) => {
    setState({ ...state, text });
    emit(text.trim() || null);
  };
  const toPresets = () => {
    const parts = withDueWeekday(parseRule(state.text) ?? state.parts, dueAtUtc, zone);
    setState({ ...state, mode: 'presets', parts });
    emit(buildRule(parts));
  };

  const due = dueDate(dueAtUtc, zone);
  const toggleDay = (day: Weekday) => {
    const chosen = state.parts.weekdays;
    if (chosen.includes(day)) {
      if (chosen.length > 1) changeParts({ weekdays: chosen.filter((d) => d !== day) });
    } else {
      changeParts({ weekdays: [...chosen, day] });
    }
  };
  const changeEnd = (endMode: EndMode) =>
    changeParts({ endMode, count: endMode === 'count' && !state.parts.count ? 1 : state.parts.count });

  const invalidText = state.mode === 'text' && state.text.trim() !== '' && !parseRule(state.text);
  return (
    <Stack spacing={1.5}>
      <Box>
        <FormControlLabel
          control={<Switch checked={state.on} disabled={!due && !state.on} onChange={(_e, on) => switchTo(on)} />}
          label={t('schedule.recurrence.repeats')}
        />
        {!due && (
          <Typography variant="caption" color="text.secondary" component="p">
            {t('schedule.recurrence.needDue')}
          </Typography>
        )}
      </Box>
      {state.on && state.mode === 'presets' && (
        <Stack spacing={1.5}>
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
            <TextField
              select
              label={t('schedule.recurrence.label')}
              value={state.parts.preset}
              onChange={(event) => changeParts({ preset: event.target.value as Frequency })}
              sx={{ minWidth: 150 }}
            >
              {FREQUENCIES.map((frequency) => (
                <MenuItem key={frequency} value={frequency}>
                  {t(`schedule.recurrence.presets.${frequency}`)}
                </MenuItem>
              ))}
            </TextField>
            <TextField
              type="number"
              label={t('schedule.recurrence.interval')}
              value={state.parts.interval}
              onChange={(event) => changeParts({ interval: atLeastOne(event.target.value) })}
              slotProps={{ htmlInput: { min: 1, max: 365, step: 1 } }}
              sx={{ width: 96 }}
            />
            <Typography variant="body2">{t(`schedule.recurrence.units.${state.parts.preset}`)}</Typography>
          </Stack>
          {state.parts.preset === 'weekly' && (
            <Box>
              <Typography variant="caption" color="text.secondary" id="recurrence-days">
                {t('schedule.recurrence.onDays')}
              </Typography>
              <Stack direction="row" spacing={0.5} role="group" aria-labelledby="recurrence-days" sx={{ flexWrap: 'wrap' }}>
                {WEEKDAYS.map((day) => (
                  <ToggleButton
                    key={day}
                    value={day}
                    size="small"
                    selected={state.parts.weekdays.includes(day)}
                    onChange={() => toggleDay(day)}
                    sx={{ minWidth: 44 }}
                  >
                    {t(`schedule.weekdays.${day}`)}
                  </ToggleButton>
                ))}
              </Stack>
            </Box>
          )}
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
            <TextField
              select
              label={t('schedule.recurrence.ends')}
              value={state.parts.endMode}
              onChange={(event) => changeEnd(event.target.value as EndMode)}
              sx={{ minWidth: 130 }}
            >
              <MenuItem value="never">{t('schedule.recurrence.endsNever')}</MenuItem>
              <MenuItem value="until">{t('schedule.recurrence.endsUntil')}</MenuItem>
              <MenuItem value="count">{t('schedule.recurrence.endsCount')}</MenuItem>
            </TextField>
            {state.parts.endMode === 'until' && (
              <DatePicker
                label={t('schedule.recurrence.endsUntil')}
                value={state.parts.until ? dayjs(state.parts.until) : null}
                minDate={due ? dayjs(due) : undefined}
                onChange={(value) => changeParts({ until: value?.isValid() ? value.format('YYYY-MM-DD') : null })}
                sx={{ width: 180 }}
              />
            )}
            {state.parts.endMode === 'count' && (
              <>
                <TextField
                  type="number"
                  label={t('schedule.recurrence.endsCount')}
                  value={state.parts.count ?? 1}
                  onChange={(event) => changeParts({ count: atLeastOne(event.target.value) })}
                  slotProps={{ htmlInput: { min: 1, max: 999, step: 1 } }}
                  sx={{ width: 110 }}
                />
                <Typography variant="body2">{t('schedule.recurrence.occurrences')}</Typography>
              </>
            )}
          </Stack>
          <Typography variant="caption" color="text.secondary" aria-live="polite">
            {partsSentence(state.parts, t, formatters)}
          </Typography>
          <Box>
            <Button size="small" onClick={toText}>
              {t('schedule.recurrence.advanced')}
            </Button>
          </Box>
        </Stack>
      )}
      {state.on && state.mode === 'text' && (
        <Stack spacing={1} sx={{ alignItems: 'flex-start' }}>
          <TextField
            fullWidth
            label={t('schedule.recurrence.ruleLabel')}
            placeholder={t('schedule.recurrence.rulePlaceholder')}
            value={state.text}
            onChange={(event) => typeText(event.target.value)}
            error={invalidText}
            helperText={invalidText ? t('schedule.recurrence.invalid') : ' '}
          />
          <Button size="small" onClick={toPresets}>
            {t('schedule.recurrence.presetsMode')}
          </Button>
        </Stack>
      )}
    </Stack>
  );
}
