import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { EmptyState, KpiStrip, type KpiCard } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { RefreshButton } from '../core/ui/RefreshButton';
import { entryAddress, type InboxBucket, type InboxCounts, type InboxEntry } from './inboxApi';
import { InboxRow } from './InboxRow';
import { minutesUntilTomorrowMorning } from './snooze';
import { useInbox, useInboxAction, type InboxAction } from './useInbox';

const ROW_ESTIMATE = 78;
const OVERSCAN = 8;
/** The next page is asked for when the last drawn row is this close to the end of what is loaded. */
const PREFETCH_ROWS = 3;

const CARDS: { key: keyof InboxCounts; bucket: InboxBucket; color: KpiCard['color']; icon: KpiCard['icon'] }[] = [
  { key: 'total', bucket: 'all', color: 'primary', icon: 'nav.inbox' },
  { key: 'overdue', bucket: 'overdue', color: 'error', icon: 'lane.overdue' },
  { key: 'today', bucket: 'today', color: 'warning', icon: 'lane.today' },
  { key: 'week', bucket: 'week', color: 'info', icon: 'lane.week' },
  { key: 'noDate', bucket: 'no_date', color: 'secondary', icon: 'lane.later' },
];

/** Everything that concerns the user across spaces and teams, by bucket, with one-click actions. */
export function InboxScreen() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const navigate = useNavigate();
  const zone = useDisplayTimeZone();
  const [bucket, setBucket] = useState<InboxBucket>('today');
  const { entries, counts, loadMore, query } = useInbox(bucket);
  const action = useInboxAction();
  const busy = action.isPending;
  const scroller = useRef<HTMLDivElement | null>(null);

  const virtualizer = useVirtualizer({
    count: entries.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_ESTIMATE,
    overscan: OVERSCAN,
    getItemKey: (index) => {
      const entry = entries[index];
      return entry ? `${entry.entityType}:${entry.entityPublicId}` : index;
    },
  });
  const rows = virtualizer.getVirtualItems();
  const lastDrawn = rows.length > 0 ? rows[rows.length - 1]!.index : -1;
  useEffect(() => {
    if (lastDrawn >= entries.length - PREFETCH_ROWS && entries.length > 0) loadMore();
  }, [lastDrawn, entries.length, loadMore]);
  // A new bucket starts at its top. (Newer browsers return a promise from scrollTo: it must not
  // become the effect's cleanup.)
  useEffect(() => {
    scroller.current?.scrollTo({ top: 0 });
  }, [bucket]);

  const onOpen = useCallback((entry: InboxEntry) => navigate(entryAddress(entry)), [navigate]);
  const { mutate } = action;
  const onAct = useCallback(
    (entry: InboxEntry, chosen: InboxAction | 'tomorrow') =>
      mutate({ entry, action: chosen === 'tomorrow' ? { kind: 'snooze', minutes: minutesUntilTomorrowMorning(Date.now(), zone) } : chosen }),
    [mutate, zone],
  );

  const cards: KpiCard[] = CARDS.map(({ key, color, icon }) => ({ key, label: t(`inbox.kpis.${key}`), value: counts[key], color, icon }));
  const selected = CARDS.find((card) => card.bucket === bucket)!.key;

  let content;
  if (query.isPending) {
    content = (
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', p: 2 }} role="status">
        <CircularProgress size={20} />
        <Typography color="text.secondary">{t('inbox.loading')}</Typography>
      </Stack>
    );
  } else if (query.isError && entries.length === 0) {
    content = (
      <Alert severity="error" action={<Button onClick={() => void query.refetch()}>{t('common.retry')}</Button>}>
        {query.error.message || t('common.error')}
      </Alert>
    );
  } else if (entries.length === 0) {
    content = <EmptyState icon={<AppIcon name="state.empty" sx={{ fontSize: 48 }} />} title={t('inbox.empty')} description={t('inbox.emptyDescription')} />;
  } else {
    content = (
      <Box sx={{ height: virtualizer.getTotalSize(), position: 'relative', opacity: busy ? 0.6 : 1 }} role="list" aria-busy={busy} aria-label={t('inbox.title')}>
        {rows.map((row) => {
          const entry = entries[row.index];
          return entry && (
          <Box
            key={row.key}
            role="listitem"
            data-index={row.index}
            ref={virtualizer.measureElement}
            sx={{ position: 'absolute', top: 0, left: 0, right: 0, transform: `translateY(${row.start}px)`, borderBottom: 1, borderColor: 'divider' }}
          >
            <InboxRow entry={entry} zone={zone} busy={busy} onOpen={onOpen} onAct={onAct} />
          </Box>
          );
        })}
      </Box>
    );
  }

  return (
    <Stack spacing={2} sx={{ height: 'calc(100vh - 96px)', minHeight: 0 }}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
        <Box sx={{ flex: 1, minWidth: 0 }}>
          <Typography variant="h5" component="h1">
            {t('inbox.title')}
          </Typography>
          {!narrow && (
            <Typography variant="body2" color="text.secondary">
              {t('inbox.subtitle')}
            </Typography>
          )}
        </Box>
        <RefreshButton onClick={() => void query.refetch()} disabled={query.isFetching} />
      </Stack>
      <KpiStrip
        cards={cards}
        totalKey="total"
        selectedKey={selected}
        onSelect={(key) => setBucket(CARDS.find((card) => card.key === key)?.bucket ?? 'all')}
        label={t('inbox.title')}
      />
      <Box ref={scroller} sx={{ flex: 1, minHeight: 0, overflowY: 'auto' }} data-testid="inbox-list">
        {content}
      </Box>
    </Stack>
  );
}
