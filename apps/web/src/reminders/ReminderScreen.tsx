import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Stack from '@mui/material/Stack';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSearchParams } from 'react-router';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { ConfirmDialog, EmptyState, KpiStrip, type KpiCard } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { useSpaces } from '../org/spaces/spaces';
import { useTeams } from '../org/teams/teams';
import type { ReorderEvent } from '../views/dropResolution';
import { dueForDateLane } from '../views/dateLaneDrop';
import { DATE_LANES, groupItems, type DateLane } from '../views/grouping';
import { LoadMore, Pager, PAGER_SIZE, usePagerPage } from '../views/Paging';
import { ContextChips } from '../views/ContextChips';
import { ItemViews } from '../views/ItemViews';
import type { TableColumn } from '../views/TableView';
import { sharedWorkColumns } from '../views/workColumns';
import { TagManagerDialog } from '../views/TagManagerDialog';
import { TagPicker } from '../views/TagPicker';
import { toViewItem } from '../views/toViewItem';
import { useViewState } from '../views/useViewState';
import { ViewBar } from '../views/ViewBar';
import { ViewControls } from '../views/ViewControls';
import type { ViewItem } from '../views/viewItem';
import { useWorkingContext } from '../views/workingContext';
import { itemPosition, PRIORITIES, PRIORITY_SORT_ORDER, reminderPriorityLabelKey, type Reminder } from '../work/records';
import { useMinuteTick } from '../work/schedule';
import { ListStatus } from '../work/ListStatus';
import { WorkScreenHeader } from '../work/WorkScreenHeader';
import { useMyReminders, useReminder } from '../work/useWorkLists';
import { ReminderDetail, type DetailTab } from './ReminderDetail';
import { itemDraftOf, newItemDraft, type ItemDraft } from '../work/editor/itemDraft';
import { ItemEditor } from '../work/editor/ItemEditor';
import { ReminderRow, type ReminderRowActions } from './ReminderRow';
import { filterReminders, reminderKpis, REMINDER_FILTERS, type ReminderFilter } from './reminderRules';

const KPI_LOOK = {
  total: { color: 'primary', icon: 'nav.reminders' },
  overdue: { color: 'error', icon: 'lane.overdue' },
  today: { color: 'warning', icon: 'lane.today' },
  upcoming: { color: 'info', icon: 'lane.week' },
  done: { color: 'success', icon: 'lane.done' },
} as const;

/** The table's columns: undated reminders sort first by due, priorities from urgent down. */
function useReminderColumns(zone: string): TableColumn<Reminder>[] {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const shared = sharedWorkColumns<Reminder>(t, formatters, zone, 'reminders');
  return [
    shared.title,
    shared.due,
    { field: 'priority', label: t('table.priority'), sortable: true, hideable: true, sortValue: (item) => PRIORITY_SORT_ORDER.indexOf(item.raw.priority), render: (item) => t(reminderPriorityLabelKey(item.raw.priority)) },
    shared.assignee,
    shared.team,
    { field: 'status', label: t('reminders.status'), hideable: true, render: (item) => <Chip size="small" color={item.done ? 'success' : 'default'} label={t(`reminders.statuses.${item.status}`)} /> },
    shared.tags,
  ];
}

/** The reminders of the signed-in user: counts, filters, saved views, a detail with snooze, and the editor. */
export function ReminderScreen() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const zone = useDisplayTimeZone();
  const now = useMinuteTick();
  const [params, setParams] = useSearchParams();
  const linkedId = params.get('reminderId');
  const context = useWorkingContext({ skipRestore: linkedId !== null });
  const assigneeId = params.get('assigneeId');
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<ReminderFilter>('all');
  const [tagIds, setTagIds] = useState<string[]>([]);
  const [page, setPage] = useState(0);
  const list = useMyReminders({ search, groupId: context.groupId, teamId: context.teamId, assigneeId, tagIds });
  const view = useViewState('reminders', context.view);
  const spaces = useSpaces();
  const teams = useTeams();
  const [detail, setDetail] = useState<{ id: string; tab: DetailTab } | null>(null);
  const [editor, setEditor] = useState<ItemDraft | null>(null);
  const [deleting, setDeleting] = useState<Reminder | null>(null);
  const [managingTags, setManagingTags] = useState(false);

  // The page goes back to the first whenever what is listed changes.
  useEffect(() => setPage(0), [search, filter, context.groupId, context.teamId, assigneeId, tagIds]);

  const openNew = (dueAtUtc?: string | null) => setEditor(newItemDraft('reminder', { zone, dueAtUtc, groupId: context.groupId, teamId: context.teamId }));

  // `?new` opens the editor once and leaves the address.
  useEffect(() => {
    if (!params.has('new')) return;
    openNew();
    const next = new URLSearchParams(params);
    next.delete('new');
    setParams(next, { replace: true });
  }, [params]);

  // A link to one reminder waits for the list, falls back to fetching it alone, then opens it
  // and leaves the address.
  const linkedInList = linkedId !== null && list.items.some((item) => item.publicId === linkedId);
  const linked = useReminder(linkedId !== null && !list.isLoading && !linkedInList ? linkedId : null);
  useEffect(() => {
    if (linkedId === null || list.isLoading) return;
    if (!linkedInList && !linked.data && !linked.isError) return;
    if (linkedInList || linked.data) setDetail({ id: linkedId, tab: params.get('tab') === 'notes' ? 'notes' : 'detail' });
    const next = new URLSearchParams(params);
    next.delete('reminderId');
    next.delete('tab');
    setParams(next, { replace: true });
  }, [linkedId, list.isLoading, linkedInList, linked.data, linked.isError]);

  const kpis = useMemo(() => reminderKpis(list.items, zone, now), [list.items, zone, now]);
  const shown = useMemo(() => filterReminders(list.items, filter, zone, now), [list.items, filter, zone, now]);
  const pageItems = usePagerPage(shown, page, list);
  const visible = narrow ? pageItems : shown;
  const viewItems = useMemo(() => visible.map(toViewItem), [visible]);
  // Grouping thousands of items is the heaviest step of a render; it reruns only when its inputs change.
  const lanes = useMemo(() => groupItems(viewItems, {
    groupBy: view.config.groupBy,
    zone,
    now,
    dateLabels: Object.fromEntries(DATE_LANES.map((lane) => [lane, t(`lanes.${lane}`)])) as Record<DateLane, string>,
    noneLabel: t('common.none'),
    statusLabels: Object.fromEntries(['pending', 'completed', 'cancelled'].map((status) => [status, t(`reminders.statuses.${status}`)])),
    priorityLabels: Object.fromEntries(PRIORITIES.map((priority) => [priority, t(reminderPriorityLabelKey(priority))])),
    groupNames: Object.fromEntries((spaces.data ?? []).map((space) => [space.publicId, space.name])),
    teamNames: Object.fromEntries((teams.data ?? []).map((team) => [team.publicId, team.name])),
  }), [viewItems, view.config.groupBy, zone, now, t, spaces.data, teams.data]);

  const detailReminder = detail ? (list.items.find((item) => item.publicId === detail.id) ?? (linked.data?.publicId === detail.id ? linked.data : null)) : null;
  const busy = list.complete.isPending || list.reopen.isPending || list.update.isPending;
  const actions: ReminderRowActions = {
    onOpen: (reminder, tab = 'detail') => setDetail({ id: reminder.publicId, tab }),
    onToggle: (reminder) => (reminder.status === 'completed' ? list.reopen.mutate(reminder.publicId) : list.complete.mutate(reminder.publicId)),
    onEdit: (reminder) => setEditor(itemDraftOf('reminder', reminder)),
    onDelete: setDeleting,
  };
  const byDate = view.config.groupBy === 'date';
  const onReorder = (event: ReorderEvent) => {
    for (const write of event.writes) {
      const moved = write.id === event.itemId;
      const reminder = list.items.find((item) => item.publicId === write.id);
      const dueAtUtc = moved && byDate ? dueForDateLane(reminder?.dueAtUtc ?? null, event.toLaneKey, zone, Date.now()) : undefined;
      list.reorder.mutate({ id: write.id, body: { position: write.position, ...(dueAtUtc ? { dueAtUtc } : {}) } });
    }
  };
  const canMoveTo = (itemId: string, from: string, to: string) => {
    if (from === to) return true;
    if (!byDate || !['today', 'tomorrow', 'week', 'later'].includes(to)) return false;
    return Boolean(list.items.find((item) => item.publicId === itemId)?.dueAtUtc);
  };
  const renderItem = (item: ViewItem<Reminder>) => <ReminderRow reminder={item.raw} zone={zone} now={now} actions={actions} showAssignee={false} />;
  const laneProps = { lanes, renderItem, onReorder, canMoveTo };
  const tableColumns = useReminderColumns(zone);

  const cards: KpiCard[] = (['total', ...REMINDER_FILTERS.filter((key) => key !== 'all')] as const).map((key) => ({
    key,
    label: t(`reminders.kpis.${key}`),
    value: kpis[key],
    ...KPI_LOOK[key],
  }));

  const nothingYet = !list.isLoading && !list.error && list.totalItems === 0 && !search && tagIds.length === 0 && !context.groupId && !context.teamId && !assigneeId;
  // A day picked on the calendar view: the item keeps its place in the list.
  const reschedule = (itemId: string, dueAtUtc: string) => {
    const item = list.items.find((candidate) => candidate.publicId === itemId);
    if (!item) return;
    list.reorder.mutate({ id: itemId, body: { position: itemPosition(item), dueAtUtc } });
  };

  let content;
  if (list.error || list.isLoading) {
    content = <ListStatus error={list.error} loading={list.isLoading} onRetry={() => void list.refresh()} />;
  } else if (nothingYet) {
    content = (
      <EmptyState
        icon={<AppIcon name="notification.bell" sx={{ fontSize: 48 }} />}
        title={t('reminders.empty')}
        description={t('reminders.emptyDescription')}
        action={<Button variant="contained" onClick={() => openNew()}>{t('reminders.new')}</Button>}
      />
    );
  } else {
    content = (
      <ItemViews
        type={view.config.type}
        {...laneProps}
        items={viewItems}
        zone={zone}
        now={now}
        columns={tableColumns}
        onOpen={(item) => actions.onOpen(item.raw)}
        onToggleDone={(item) => actions.onToggle(item.raw)}
        onEdit={(item) => actions.onEdit(item.raw)}
        onDelete={(item) => actions.onDelete(item.raw)}
        onCreate={openNew}
        onReschedule={reschedule}
      />
    );
  }

  return (
    <Stack spacing={2}>
      <WorkScreenHeader
        title={t('reminders.title')}
        subtitle={`${list.totalItems} ${t('reminders.kpis.total').toLowerCase()} · ${kpis.overdue} ${t('lanes.overdue').toLowerCase()} · ${kpis.done} ${t('lanes.done').toLowerCase()}`}
        search={search}
        searchPlaceholder={t('reminders.searchPlaceholder')}
        onSearch={setSearch}
        onManageTags={() => setManagingTags(true)}
        onRefresh={() => void list.refresh()}
        refreshing={list.isFetching}
        newLabel={t('reminders.new')}
        onNew={() => openNew()}
      />

      <KpiStrip cards={cards} totalKey="total" selectedKey={filter === 'all' ? 'total' : filter} onSelect={(key) => setFilter(key === 'total' ? 'all' : (key as ReminderFilter))} label={t('reminders.title')} />

      <ContextChips context={context} />
      {view.loadError && <Alert severity="warning">{t('views.loadError')}</Alert>}

      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <ViewControls types={['list', 'board', 'calendar', 'table', 'timeline']} type={view.config.type} groupBy={view.config.groupBy} onType={view.setType} onGroupBy={view.setGroupBy} />
        <ViewBar state={view} />
        <Box sx={{ minWidth: 220, flex: { xs: 1, sm: 'none' } }}>
          <TagPicker value={tagIds} onChange={setTagIds} />
        </Box>
      </Stack>

      {narrow && shown.length > PAGER_SIZE && <Pager page={page} totalItems={filter === 'all' ? list.totalItems : shown.length} onPage={setPage} />}
      {content}
      {!narrow && !list.isLoading && !list.error && <LoadMore loaded={list.items.length} list={list} />}

      {detail && detailReminder && !editor && (
        <ReminderDetail
          reminder={detailReminder}
          tab={detail.tab}
          busy={busy}
          onTab={(tab) => setDetail({ ...detail, tab })}
          onClose={() => setDetail(null)}
          onEdit={() => {
            setDetail(null);
            setEditor(itemDraftOf('reminder', detailReminder));
          }}
          onComplete={() => list.complete.mutate(detailReminder.publicId)}
          onReopen={() => list.reopen.mutate(detailReminder.publicId)}
          onSnooze={(dueAtUtc) => list.update.mutateAsync({ id: detailReminder.publicId, body: { dueAtUtc } })}
        />
      )}
      {editor && (
        <ItemEditor
          initial={editor}
          onClose={() => setEditor(null)}
          onSave={(body) => (editor.id ? list.update.mutateAsync({ id: editor.id, body }) : list.create.mutateAsync(body))}
        />
      )}
      <ConfirmDialog
        open={deleting !== null}
        title={t('reminders.delete')}
        message={`${t('reminders.deleteConfirm')} "${deleting?.title ?? ''}"?`}
        color="error"
        confirmLabel={t('common.delete')}
        onClose={() => setDeleting(null)}
        onConfirm={() => {
          if (deleting) list.remove.mutate(deleting.publicId);
          setDeleting(null);
        }}
      />
      <TagManagerDialog open={managingTags} onClose={() => setManagingTags(false)} />
    </Stack>
  );
}
