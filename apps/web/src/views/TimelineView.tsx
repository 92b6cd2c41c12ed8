import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import dayjs from 'dayjs';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '../core/ui';
import { timelineColumns } from './timeline';
import type { ViewItem } from './viewItem';

const PRIORITY_COLOR: Record<string, string> = { low: 'secondary.main', medium: 'info.main', high: 'warning.main', urgent: 'error.main' };

const capitalised = (text: string) => text.replace(/(^|\s)(\p{L})/gu, (_match, space: string, letter: string) => space + letter.toUpperCase());

export interface TimelineViewProps<Raw> {
  items: ViewItem<Raw>[];
  zone: string;
  now: number;
  onOpen(item: ViewItem<Raw>): void;
  /** Creates an item due at the given instant (09:00 of the clicked day). */
  onCreate?(dueAtUtc: string): void;
}

/** Items in columns by local day, undated last; a day's head creates an item at 09:00 of that day. */
export function TimelineView<Raw>({ items, zone, now, onOpen, onCreate }: TimelineViewProps<Raw>) {
  const { t } = useTranslation();
  if (items.length === 0) return <EmptyState title={t('common.emptyItems')} />;
  const today = dayjs(now).tz(zone).format('YYYY-MM-DD');
  return (
    <Stack direction="row" spacing={1.5} sx={{ overflowX: 'auto', alignItems: 'flex-start', pb: 1 }}>
      {timelineColumns(items, zone).map((column) => (
        <Box component="section" key={column.date ?? 'none'} sx={{ width: { xs: 232, sm: 240 }, flexShrink: 0 }} aria-label={column.date ?? t('lanes.none')}>
          <ButtonBase
            disabled={!column.date || !onCreate}
            onClick={() => column.date && onCreate?.(dayjs.tz(`${column.date}T09:00:00`, zone).utc().toISOString())}
            sx={{ width: '100%', justifyContent: 'flex-start', p: 1, borderRadius: 1, bgcolor: column.date === today ? 'action.selected' : 'action.hover' }}
          >
            <Typography variant="subtitle2" component="h3">
              {column.date ? capitalised(dayjs.tz(`${column.date}T12:00:00`, zone).format('ddd D MMM')) : t('lanes.none')}
            </Typography>
          </ButtonBase>
          <Stack spacing={1} sx={{ mt: 1 }}>
            {column.items.map((item) => (
              <ButtonBase
                key={item.id}
                onClick={() => onOpen(item)}
                sx={{ display: 'block', textAlign: 'left', p: 1, borderRadius: 1, border: 1, borderColor: 'divider', borderLeft: 3, borderLeftColor: PRIORITY_COLOR[item.priority] ?? 'primary.main' }}
              >
                <Typography variant="body2" noWrap>
                  {item.title}
                </Typography>
                {item.dueAt && (
                  <Typography variant="caption" color="text.secondary">
                    {dayjs(item.dueAt).tz(zone).format('HH:mm')}
                  </Typography>
                )}
              </ButtonBase>
            ))}
          </Stack>
        </Box>
      ))}
    </Stack>
  );
}
