import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { taskStatusLabelKey } from './records';
import { useMyTasks } from './useWorkLists';

/**
 * Only in the end-to-end build: the user's tasks with the list operations, so the browser suite
 * can drive the shared cache and its optimistic changes before the task screens exist.
 */
export function WorkListProbe() {
  const { t } = useTranslation();
  const { items, complete, reopen, remove } = useMyTasks();
  return (
    <Box component="ul" aria-label={t('nav.tasks')} sx={{ listStyle: 'none', p: 0 }}>
      {items.map((task) => (
        <Box component="li" key={task.publicId} aria-label={task.title} sx={{ display: 'flex', gap: 1, alignItems: 'center', py: 0.5 }}>
          <Typography sx={{ flex: 1 }}>{task.title}</Typography>
          <Typography data-testid="status">{t(taskStatusLabelKey(task.status))}</Typography>
          <Button onClick={() => complete.mutate(task.publicId)}>{t('common.complete')}</Button>
          <Button onClick={() => reopen.mutate(task.publicId)}>{t('common.reopen')}</Button>
          <Button onClick={() => remove.mutate(task.publicId)}>{t('common.delete')}</Button>
        </Box>
      ))}
    </Box>
  );
}
