import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import ListItemIcon from '@mui/material/ListItemIcon';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Paper from '@mui/material/Paper';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../../core/api/errors';
import { ConfirmDialog, EmptyState } from '../../core/ui';
import { AppIcon } from '../../core/ui/icons';
import { useMyReminders, useMyTasks } from '../../work/useWorkLists';

export interface CardRecord {
  publicId: string;
  name: string;
  description: string | null;
  color: string | null;
}

/** How many of the user's own reminders and tasks (their first, unfiltered pages) name a record. */
export function useOwnCounts(field: 'groupId' | 'teamId') {
  const reminders = useMyReminders();
  const tasks = useMyTasks();
  return (id: string) => ({
    reminders: reminders.items.filter((item) => item[field] === id).length,
    tasks: tasks.items.filter((item) => item[field] === id).length,
  });
}

export interface RecordCardsProps<R extends CardRecord> {
  prefix: 'groups' | 'teams';
  records: R[] | undefined;
  loading: boolean;
  error: unknown;
  onRetry(): void;
  minCardWidth: number;
  counts(id: string): { reminders: number; tasks: number };
  onNew(): void;
  onEdit(record: R): void;
  onOpen(record: R): void;
  remove(id: string): Promise<unknown>;
  /** Lines between the description and the counts (a team's members). */
  details?(record: R): ReactNode;
  /** The button beside the counts (open in reminders, manage members). */
  action(record: R): ReactNode;
}

/** An administration page of cards: spaces or teams, each opened with a click, changed from its menu. */
export function RecordCards<R extends CardRecord>({ prefix, records, loading, error, onRetry, minCardWidth, counts, onNew, onEdit, onOpen, remove, details, action }: RecordCardsProps<R>) {
  const { t } = useTranslation();
  const [menu, setMenu] = useState<{ anchor: HTMLElement; record: R } | null>(null);
  const [deleting, setDeleting] = useState<R | null>(null);
  const [busy, setBusy] = useState(false);
  const [deleteError, setDeleteError] = useState<string | null>(null);
  const list = records ?? [];
  const title = t(`${prefix}.title`);

  const confirmDelete = async () => {
    if (!deleting) return;
    setBusy(true);
    setDeleteError(null);
    try {
      await remove(deleting.publicId);
      setDeleting(null);
    } catch (caught) {
      setDeleteError(serverMessageOr(caught, t('common.error')));
    } finally {
      setBusy(false);
    }
  };

  let body: ReactNode = null;
  if (error) {
    body = (
      <Alert severity="error" action={<Button onClick={onRetry}>{t('common.retry')}</Button>}>
        {t('common.error')}
      </Alert>
    );
  } else if (!loading && list.length === 0) {
    body = <EmptyState icon={<AppIcon name={prefix === 'groups' ? 'nav.groups' : 'nav.teams'} sx={{ fontSize: 48 }} />} title={t(`${prefix}.empty`)} description={t(`${prefix}.emptyDescription`)} action={<Button variant="contained" onClick={onNew}>{t(`${prefix}.new`)}</Button>} />;
  } else if (!loading) {
    body = (
      <Box sx={{ display: 'grid', gridTemplateColumns: { xs: '1fr', sm: `repeat(auto-fill, minmax(${minCardWidth}px, 1fr))` }, gap: 2 }}>
        {list.map((record) => {
          const count = counts(record.publicId);
          return (
            <Paper
              key={record.publicId}
              variant="outlined"
              role="link"
              tabIndex={0}
              aria-label={record.name}
              onClick={() => onOpen(record)}
              onKeyDown={(event) => {
                if (event.target === event.currentTarget && event.key === 'Enter') onOpen(record);
              }}
              sx={{ p: 2, cursor: 'pointer', display: 'flex', flexDirection: 'column', gap: 1, '&:hover': { borderColor: 'primary.main' }, '&:focus-visible': { outline: 2, outlineColor: 'primary.main' } }}
            >
              <Stack direction="row" spacing={1} sx={{ alignItems: 'center', minWidth: 0 }}>
                <Box sx={{ width: 12, height: 12, borderRadius: 0.5, flexShrink: 0, bgcolor: record.color ?? 'primary.main' }} />
                <Typography variant="subtitle1" noWrap sx={{ flex: 1, fontWeight: 600 }}>
                  {record.name}
                </Typography>
                <IconButton
                  size="small"
                  aria-label={`${t('common.more')}: ${record.name}`}
                  aria-haspopup="menu"
                  onClick={(event) => {
                    event.stopPropagation();
                    setMenu({ anchor: event.currentTarget, record });
                  }}
                  onKeyDown={(event) => event.stopPropagation()}
                >
                  <AppIcon name="action.more" fontSize="small" />
                </IconButton>
              </Stack>
              {record.description && (
                <Typography variant="body2" color="text.secondary" sx={{ display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden' }}>
                  {record.description}
                </Typography>
              )}
              {details?.(record)}
              <Stack direction="row" spacing={2} sx={{ alignItems: 'center', mt: 'auto', color: 'text.secondary' }}>
                <Tooltip title={t('nav.reminders')}>
                  <Stack direction="row" spacing={0.5} sx={{ alignItems: 'center' }} aria-label={`${t('nav.reminders')}: ${count.reminders}`}>
                    <AppIcon name="notification.bell" fontSize="small" />
                    <Typography variant="body2">{count.reminders}</Typography>
                  </Stack>
                </Tooltip>
                <Tooltip title={t('nav.tasks')}>
                  <Stack direction="row" spacing={0.5} sx={{ alignItems: 'center' }} aria-label={`${t('nav.tasks')}: ${count.tasks}`}>
                    <AppIcon name="nav.tasks" fontSize="small" />
                    <Typography variant="body2">{count.tasks}</Typography>
                  </Stack>
                </Tooltip>
                <Box sx={{ flex: 1 }} />
                <Box onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
                  {action(record)}
                </Box>
              </Stack>
            </Paper>
          );
        })}
      </Box>
    );
  }

  return (
    <Stack spacing={2}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
        <Box sx={{ flex: 1 }}>
          <Typography variant="h5" component="h1">
            {title}
          </Typography>
          <Typography variant="body2" color="text.secondary">{`${list.length} ${title.toLowerCase()}`}</Typography>
        </Box>
        <Button variant="contained" startIcon={<AppIcon name="action.add" />} onClick={onNew}>
          {t(`${prefix}.new`)}
        </Button>
      </Stack>
      {body}
      <Menu anchorEl={menu?.anchor} open={Boolean(menu)} onClose={() => setMenu(null)}>
        <MenuItem
          onClick={() => {
            const record = menu!.record;
            setMenu(null);
            onEdit(record);
          }}
        >
          <ListItemIcon>
            <AppIcon name="action.edit" fontSize="small" />
          </ListItemIcon>
          {t('common.edit')}
        </MenuItem>
        <MenuItem
          sx={{ color: 'error.main' }}
          onClick={() => {
            setDeleting(menu!.record);
            setDeleteError(null);
            setMenu(null);
          }}
        >
          <ListItemIcon>
            <AppIcon name="action.delete" fontSize="small" color="error" />
          </ListItemIcon>
          {t('common.delete')}
        </MenuItem>
      </Menu>
      <ConfirmDialog
        open={deleting !== null}
        title={t(`${prefix}.deleteTitle`)}
        message={
          <>
            {t(`${prefix}.deleteMessage`, { name: deleting?.name ?? '' })}
            {deleteError && (
              <Alert severity="error" sx={{ mt: 2 }}>
                {deleteError}
              </Alert>
            )}
          </>
        }
        color="error"
        confirmLabel={t('common.delete')}
        busy={busy}
        onClose={() => !busy && setDeleting(null)}
        onConfirm={() => void confirmDelete()}
      />
    </Stack>
  );
}
