import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Stack from '@mui/material/Stack';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSearchParams } from 'react-router';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { useSession } from '../core/session/sessionStore';
import { ConfirmDialog, EmptyState, KpiStrip, type KpiCard } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { useSpaces } from '../org/spaces/spaces';
import { useTeams } from '../org/teams/teams';
import { dueForDateLane } from '../views/dateLaneDrop';
import type { ReorderEvent } from '../views/dropResolution';
import { DATE_LANES, groupItems, type DateLane } from '../views/grouping';
import { ContextChips } from '../views/ContextChips';
import { ItemViews } from '../views/ItemViews';
import { LoadMore, Pager, PAGER_SIZE, usePagerPage } from '../views/Paging';
import type { TableColumn } from '../views/TableView';
import { sharedWorkColumns } from '../views/workColumns';
import { TagManagerDialog } from '../views/TagManagerDialog';
import { toViewItem } from '../views/toViewItem';
import { useViewState } from '../views/useViewState';
import { ViewBar } from '../views/ViewBar';
import { ViewControls } from '../views/ViewControls';
import type { ViewItem } from '../views/viewItem';
import { useWorkingContext } from '../views/workingContext';
import { itemDraftOf, newItemDraft, type ItemDraft } from '../work/editor/itemDraft';
import { ItemEditor } from '../work/editor/ItemEditor';
import { itemPosition, PRIORITIES, PRIORITY_SORT_ORDER, TASK_STATUSES, TASK_STATUS_COLORS, taskPriorityLabelKey, taskStatusLabelKey, type Task, type TaskStatus } from '../work/records';
import { useMinuteTick } from '../work/schedule';
import { useMyTasks, useTask } from '../work/useWorkLists';
import { ListStatus } from '../work/ListStatus';
import { WorkScreenHeader } from '../work/WorkScreenHeader';
import { TaskDrawer } from './TaskDrawer';
import { TaskRow, type TaskRowActions, type TaskSection } from './TaskRow';
import { filterTasks, highlightedKpi, KPI_STATUS, taskKpis, type TaskKpiKey, type TaskStatusFilter } from './taskRules';

const BOARD_ORDER = ['todo', 'in_progress', 'done', 'archived', 'cancelled'] as const;
/** An undated task dropped on a date lane is due at this local time. */
const UNDATED_DROP_TIME = '09:00';

const KPI_LOOK = {
  total: { color: 'primary', icon: 'nav.tasks' },
  todo: { color: 'info', icon: 'lane.later' },
  inProgress: { color: 'warning', icon: 'action.play' },
  done: { color: 'success', icon: 'lane.done' },
  myDay: { color: 'error', icon: 'lane.today' },
} as const;

/** The table's columns: titles sort without case, undated tasks first by due, priorities from urgent down. */
function useTaskColumns(zone: string): TableColumn<Task>[] {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const shared = sharedWorkColumns<Task>(t, formatters, zone, 'tasks');
  return [
    shared.title,
    shared.due,
    {
      field: 'status',
      label: t('tasks.status'),
      hideable: true,
      render: (item) => <Chip size="small" color={TASK_STATUS_COLORS[item.raw.status]} label={t(taskStatusLabelKey(item.raw.status))} />,
    },
    { field: 'priority', label: t('table.priority'), sortable: true, hideable: true, sortValue: (item) => PRIORITY_SORT_ORDER.indexOf(item.raw.priority), render: (item) => t(taskPriorityLabelKey(item.raw.priority)) },
    shared.assignee,
    shared.team,
    shared.tags,
  ];
}

/** The task workspace: counts, filter chips, saved views and the item views, the task drawer and the editor. */
export function TaskScreen() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const zone = useDisplayTimeZone();
  const now = useMinuteTick();
  const me = useSession((state) => state.user?.publicId ?? null);
  const [params, setParams] = useSearchParams();
  const openId = params.get('taskId');
  const context = useWorkingContext({ skipRestore: openId !== null });
  const assigneeId = params.get('assigneeId');
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState<TaskStatusFilter>('all');
  const [myDay, setMyDay] = useState(false);
  const [page, setPage] = useState(0);
  const list = useMyTasks({ search, groupId: context.groupId, teamId: context.teamId, assigneeId });
  const view = useViewState('tasks', context.view);
  const spaces = useSpaces();
  const teams = useTeams();
  const [section, setSection] = useState<TaskSection>('description');
  const [editor, setEditor] = useState<ItemDraft | null>(null);
  const [deleting, setDeleting] = useState<Task | null>(null);
  const [managingTags, setManagingTags] = useState(false);

  useEffect(() => setPage(0), [search, status, myDay, context.groupId, context.teamId, assigneeId]);

  const changeParams = (edit: (next: URLSearchParams) => void) => {
    const next = new URLSearchParams(params);
    edit(next);
    setParams(next, { replace: true });
  };
  const openNew = (dueAtUtc?: string | null, preset?: TaskStatus) =>
    setEditor(newItemDraft('task', { zone, dueAtUtc, groupId: context.groupId, teamId: context.teamId, status: preset }));

  useEffect(() => {
    if (!params.has('new')) return;
    openNew();
    changeParams((next) => next.delete('new'));
  }, [params]);

  // The drawer shows the task the address names: from the list, else fetched alone, else the
  // copy last shown (a task that left the list stays open until closed).
  const inList = openId !== null ? list.items.find((item) => item.publicId === openId) : undefined;
  const single = useTask(openId !== null && !list.isLoading && !inList ? openId : null);
  const lastShown = useRef<Task | null>(null);
  const drawerTask = inList ?? single.data ?? (lastShown.current?.publicId === openId ? lastShown.current : null);
  if (drawerTask) lastShown.current = drawerTask;
  const openTask = (task: Task, at: TaskSection = 'description') => {
    setSection(at);
    changeParams((next) => next.set('taskId', task.publicId));
  };
  const closeDrawer = () => changeParams((next) => next.delete('taskId'));

  const kpis = useMemo(() => taskKpis(list.items, zone, now), [list.items, zone, now]);
  const shown = useMemo(() => filterTasks(list.items, status, myDay, zone, now), [list.items, status, myDay, zone, now]);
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
    statusOrder: BOARD_ORDER,
    keepEmptyOrderedStatuses: view.config.type === 'board',
    statusLabels: Object.fromEntries(TASK_STATUSES.map((value) => [value, t(taskStatusLabelKey(value))])),
    statusColors: TASK_STATUS_COLORS,
    priorityLabels: Object.fromEntries(PRIORITIES.map((priority) => [priority, t(taskPriorityLabelKey(priority))])),
    groupNames: Object.fromEntries((spaces.data ?? []).map((space) => [space.publicId, space.name])),
    teamNames: Object.fromEntries((teams.data ?? []).map((team) => [team.publicId, team.name])),
    assigneeNames: Object.fromEntries(list.items.flatMap((task) => (task.assignee ? [[task.assignee.publicId, task.assignee.name]] : []))),
  }), [viewItems, view.config.groupBy, view.config.type, zone, now, t, spaces.data, teams.data, list.items]);

  const toggle = (task: Task) => (task.status === 'done' ? list.reopen.mutate(task.publicId) : list.complete.mutate(task.publicId));
  const actions: TaskRowActions = {
    onOpen: openTask,
    onToggle: toggle,
    onStart: (task) => list.update.mutate({ id: task.publicId, body: { status: 'in_progress' } }),
    onEdit: (task) => setEditor(itemDraftOf('task', task)),
    onDelete: setDeleting,
  };
  const isStatus = (key: string): key is TaskStatus => (TASK_STATUSES as readonly string[]).includes(key);
  const groupBy = view.config.groupBy;
  const onReorder = (event: ReorderEvent) => {
    for (const write of event.writes) {
      const moved = write.id === event.itemId;
      const task = list.items.find((item) => item.publicId === write.id);
      const toStatus = moved && groupBy === 'status' && isStatus(event.toLaneKey) ? event.toLaneKey : undefined;
      const dueAtUtc = moved && groupBy === 'date' ? dueForDateLane(task?.dueAtUtc ?? null, event.toLaneKey, zone, Date.now(), UNDATED_DROP_TIME) : undefined;
      list.reorder.mutate({ id: write.id, body: { position: write.position, ...(toStatus ? { status: toStatus } : {}), ...(dueAtUtc ? { dueAtUtc } : {}) } });
    }
  };
  const canMoveTo = (itemId: string, from: string, to: string) => {
    if (from === to) return true;
    if (list.items.find((item) => item.publicId === itemId)?.assigneeOnly) return false;
    if (groupBy === 'status') return isStatus(to);
    return groupBy === 'date' && ['today', 'tomorrow', 'week', 'later'].includes(to);
  };
  const renderItem = (item: ViewItem<Task>) => <TaskRow task={item.raw} zone={zone} now={now} actions={actions} showAssignee={false} />;
  const tableColumns = useTaskColumns(zone);

  const highlighted = highlightedKpi(status, myDay);
  const cards: KpiCard[] = (['total', 'todo', 'inProgress', 'done', 'myDay'] as const).map((key) => ({
    key,
    label: t(`tasks.kpis.${key}`),
    value: key === 'total' ? Math.max(kpis.total, list.totalItems) : kpis[key],
    ...KPI_LOOK[key],
  }));
  const chooseKpi = (key: string) => {
    if (key === 'myDay') {
      setMyDay(true);
      setStatus('all');
    } else {
      setMyDay(false);
      setStatus(KPI_STATUS[key as Exclude<TaskKpiKey, 'myDay'>]);
    }
  };
  const assignedToMe = me !== null && assigneeId === me;
  const chips = [
    me && { key: 'assigned', label: t('myWork.assignedToMe'), selected: assignedToMe && status !== 'archived' && status !== 'cancelled', onClick: () => {
      changeParams((next) => (assignedToMe ? next.delete('assigneeId') : next.set('assigneeId', me)));
      if (!assignedToMe) {
        setMyDay(false);
        setStatus('all');
      }
    } },
    ...(['archived', 'cancelled'] as const).map((value) => ({ key: value, label: t(taskStatusLabelKey(value)), selected: status === value, onClick: () => {
      changeParams((next) => next.delete('assigneeId'));
      setMyDay(false);
      setStatus(value);
    } })),
  ].filter((chip): chip is { key: string; label: string; selected: boolean; onClick: () => void } => Boolean(chip));

  const filtered = search !== '' || status !== 'all' || myDay || context.groupId || context.teamId || assigneeId;
  // A day picked on the calendar view: the item keeps its place in the list.
  const reschedule = (itemId: string, dueAtUtc: string) => {
    const item = list.items.find((candidate) => candidate.publicId === itemId);
    if (!item || item.assigneeOnly) return;
    list.reorder.mutate({ id: itemId, body: { position: itemPosition(item), dueAtUtc } });
  };

  let content;
  if (list.error || list.isLoading) {
    content = <ListStatus error={list.error} loading={list.isLoading} onRetry={() => void list.refresh()} />;
  } else if (shown.length === 0 && (!filtered || myDay)) {
    content = (
      <EmptyState
        icon={<AppIcon name="nav.tasks" sx={{ fontSize: 48 }} />}
        title={t(myDay ? 'tasks.myDayEmpty' : 'tasks.empty')}
        description={myDay ? undefined : t('tasks.emptyDescription')}
        action={<Button variant="contained" onClick={() => openNew()}>{t('tasks.new')}</Button>}
      />
    );
  } else {
    content = (
      <ItemViews
        type={view.config.type}
        lanes={lanes}
        renderItem={renderItem}
        onReorder={onReorder}
        canMoveTo={canMoveTo}
        items={viewItems}
        zone={zone}
        now={now}
        columns={tableColumns}
        onOpen={(item) => openTask(item.raw)}
        onToggleDone={(item) => toggle(item.raw)}
        onEdit={(item) => actions.onEdit(item.raw)}
        onDelete={(item) => actions.onDelete(item.raw)}
        onCreate={(dueAtUtc) => openNew(dueAtUtc)}
        onReschedule={reschedule}
      />
    );
  }

  return (
    <Stack spacing={2} sx={{ mr: drawerTask && !narrow ? { md: '560px', lg: '620px' } : 0 }}>
      <WorkScreenHeader
        title={t('tasks.title')}
        subtitle={`${Math.max(kpis.total, list.totalItems)} ${t('tasks.kpis.total').toLowerCase()} · ${kpis.todo} ${t('tasks.kpis.todo').toLowerCase()} · ${kpis.done} ${t('tasks.kpis.done').toLowerCase()}`}
        search={search}
        searchPlaceholder={t('tasks.searchPlaceholder')}
        onSearch={setSearch}
        onManageTags={() => setManagingTags(true)}
        onRefresh={() => void list.refresh()}
        refreshing={list.isFetching}
        newLabel={t('tasks.new')}
        onNew={() => openNew()}
      />
      <KpiStrip cards={cards} totalKey="total" selectedKey={highlighted} onSelect={chooseKpi} label={t('tasks.title')} />
      <ContextChips context={context} />
      {view.loadError && <Alert severity="warning">{t('views.loadError')}</Alert>}
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <ViewControls types={['list', 'board', 'calendar', 'table', 'timeline']} type={view.config.type} groupBy={view.config.groupBy} onType={view.setType} onGroupBy={view.setGroupBy} />
        <ViewBar state={view} />
        {chips.map((chip) => (
          <Chip key={chip.key} label={chip.label} color={chip.selected ? 'primary' : 'default'} variant={chip.selected ? 'filled' : 'outlined'} onClick={chip.onClick} aria-pressed={chip.selected} />
        ))}
      </Stack>
      {narrow && shown.length > PAGER_SIZE && <Pager page={page} totalItems={status === 'all' && !myDay ? list.totalItems : shown.length} onPage={setPage} />}
      {content}
      {!narrow && !list.isLoading && !list.error && <LoadMore loaded={list.items.length} list={list} />}

      {drawerTask && !editor && (
        <TaskDrawer
          task={drawerTask}
          section={section}
          onClose={closeDrawer}
          onToggle={() => toggle(drawerTask)}
          onChange={(body) => list.update.mutateAsync({ id: drawerTask.publicId, body })}
          onEdit={() => setEditor(itemDraftOf('task', drawerTask))}
          onDelete={() => setDeleting(drawerTask)}
        />
      )}
      {editor && (
        <ItemEditor
          initial={editor}
          onClose={() => setEditor(null)}
          onSave={(body) => (editor.id ? list.update.mutateAsync({ id: editor.id, body }) : list.create.mutateAsync(body as Parameters<typeof list.create.mutateAsync>[0]))}
        />
      )}
      <ConfirmDialog
        open={deleting !== null}
        title={t('tasks.delete')}
        message={`${t('tasks.deleteConfirm')} "${deleting?.title ?? ''}"?`}
        color="error"
        confirmLabel={t('common.delete')}
        onClose={() => setDeleting(null)}
        onConfirm={() => {
          if (deleting) {
            list.remove.mutate(deleting.publicId);
            if (deleting.publicId === openId) closeDrawer();
          }
          setDeleting(null);
        }}
      />
      <TagManagerDialog open={managingTags} onClose={() => setManagingTags(false)} />
    </Stack>
  );
}
