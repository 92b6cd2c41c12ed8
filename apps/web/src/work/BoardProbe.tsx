import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { BoardView } from '../views/BoardView';
import { groupItems } from '../views/grouping';
import { toViewItem } from '../views/toViewItem';
import { TASK_STATUSES, taskStatusLabelKey, type TaskStatus } from './records';
import { useMyTasks } from './useWorkLists';

const BOARD_ORDER = ['todo', 'in_progress', 'done', 'archived'] as const;

/**
 * Only in the end-to-end build: the user's tasks on a board by status, so the browser suite can
 * drive drag and drop against the service before the task screen exists.
 */
export function BoardProbe() {
  const { t } = useTranslation();
  const zone = useDisplayTimeZone();
  const { items, reorder } = useMyTasks();
  const lanes = groupItems(items.map(toViewItem), {
    groupBy: 'status',
    zone,
    now: Date.now(),
    dateLabels: { overdue: '', today: '', tomorrow: '', week: '', later: '', none: '', done: '' },
    noneLabel: t('common.none'),
    statusOrder: BOARD_ORDER,
    keepEmptyOrderedStatuses: true,
    statusLabels: Object.fromEntries(TASK_STATUSES.map((status) => [status, t(taskStatusLabelKey(status))])),
  });
  const isStatus = (key: string): key is TaskStatus => (TASK_STATUSES as readonly string[]).includes(key);
  return (
    <BoardView
      lanes={lanes}
      canMoveTo={(_id, _from, to) => isStatus(to)}
      onReorder={(event) => {
        for (const write of event.writes) {
          const moved = write.id === event.itemId;
          const status = moved && isStatus(event.toLaneKey) ? event.toLaneKey : undefined;
          reorder.mutate({ id: write.id, body: { position: write.position, ...(status ? { status } : {}) } });
        }
      }}
      renderItem={(item) => <Typography variant="body2">{item.title}</Typography>}
    />
  );
}
