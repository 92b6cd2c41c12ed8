import Chip from '@mui/material/Chip';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useFormatters } from '../../core/i18n/hooks';
import { AppIcon } from '../../core/ui/icons';
import { isEmptySchedule, type ScheduleValue } from './scheduleValue';
import { noticeSummary, renotifySummary, ruleSentence, ruleSummary } from './summaries';

/** The recurrence chip of rows, drawers and details: "2 weeks · Mon, Wed", the raw rule as its tooltip. */
export function RecurrenceChip({ rule }: { rule: string }) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  return (
    <Tooltip title={rule}>
      <Chip
        size="small"
        variant="outlined"
        icon={<AppIcon name="action.repeat" fontSize="small" />}
        label={ruleSummary(rule, t)}
        aria-label={ruleSentence(rule, t, formatters) ?? rule}
      />
    </Tooltip>
  );
}

/** The schedule of an item in an editor's main tab, in words. */
export function ScheduleSummary({ value, zone }: { value: ScheduleValue; zone: string }) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  if (isEmptySchedule(value)) {
    return (
      <Typography variant="caption" color="text.secondary">
        {t('schedule.dialog.none')}
      </Typography>
    );
  }
  return (
    <Stack direction="row" spacing={1} sx={{ flexWrap: 'wrap', rowGap: 1 }}>
      {value.recurrenceRule && <RecurrenceChip rule={value.recurrenceRule} />}
      <Chip size="small" label={`${t('schedule.dialog.leadSummary')}: ${noticeSummary(value, zone, t, formatters)}`} />
      {value.repeatMinutes !== null && (
        <Chip size="small" label={`${t('schedule.dialog.repeatSummary')}: ${renotifySummary(value.repeatMinutes, t)}`} />
      )}
    </Stack>
  );
}
