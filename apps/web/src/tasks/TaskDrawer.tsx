import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Divider from '@mui/material/Divider';
import Drawer from '@mui/material/Drawer';
import IconButton from '@mui/material/IconButton';
import ListItemIcon from '@mui/material/ListItemIcon';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { AssignmentsPanel } from '../assignments/AssignmentsPanel';
import { ChecklistSection } from '../checklist/ChecklistSection';
import { NotesPanel } from '../notes/NotesPanel';
import { serverMessageOr } from '../core/api/errors';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { TOOLBAR_HEIGHT } from '../core/theme';
import { AppIcon } from '../core/ui/icons';
import { AssigneeDisplay } from '../org/members/AssigneeDisplay';
import { SpaceChip } from '../org/spaces/SpaceFields';
import { TeamChip } from '../org/teams/TeamFields';
import { TagChip } from '../views/TagChip';
import { PRIORITIES, PRIORITY_COLORS, TASK_STATUSES, TASK_STATUS_COLORS, taskPriorityLabelKey, taskStatusLabelKey, type ChecklistMode, type Priority, type Task, type TaskStatus } from '../work/records';
import { isBlankRichText, RichTextEditor, RichTextView } from '../work/richText';
import { RecurrenceChip } from '../work/schedule';
import { InboxAddress } from './InboxAddress';
import { InlineTitle } from './InlineTitle';
import type { TaskSection } from './TaskRow';

/** Room kept above a section scrolled to, so the drawer's head does not cover it. */
const SECTION_CLEARANCE_PX = 120;

export interface TaskDrawerProps {
  task: Task;
  section: TaskSection;
  onClose(): void;
  onToggle(): void;
  onChange(body: { title: string } | { status: TaskStatus } | { priority: Priority } | { description: string | null } | { checklistMode: ChecklistMode }): Promise<unknown>;
  onEdit(): void;
  onDelete(): void;
}

function ChipMenu<Value extends string>({ label, value, values, text, color, disabled, onPick }: {
  label: string; value: Value; values: readonly Value[]; text(value: Value): string; color(value: Value): 'info' | 'warning' | 'success' | 'error' | 'secondary'; disabled: boolean; onPick(value: Value): void;
}) {
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  return (
    <>
      <Chip
        size="small"
        color={color(value)}
        label={text(value)}
        aria-label={`${label}: ${text(value)}`}
        aria-haspopup="menu"
        disabled={disabled}
        onClick={(event) => setAnchor(event.currentTarget)}
      />
      <Menu anchorEl={anchor} open={Boolean(anchor)} onClose={() => setAnchor(null)}>
        {values.map((candidate) => (
          <MenuItem
            key={candidate}
            selected={candidate === value}
            onClick={() => {
              setAnchor(null);
              if (candidate !== value) onPick(candidate);
            }}
          >
            {text(candidate)}
          </MenuItem>
        ))}
      </Menu>
    </>
  );
}

function Section({ id, title, children }: { id: TaskSection; title: string; children: ReactNode }) {
  return (
    <Box component="section" data-section={id} aria-label={title} sx={{ scrollMarginTop: `${SECTION_CLEARANCE_PX}px` }}>
      <Typography variant="subtitle2" gutterBottom>
        {title}
      </Typography>
      {children}
    </Box>
  );
}

/** The description, read or edited: Save only once it changed, Ctrl+Enter saves, Escape leaves. */
function Description({ task, onSave }: { task: Task; onSave(description: string | null): Promise<unknown> }) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const original = task.description ?? '';
  const save = async () => {
    if (draft === null || draft === original || saving) return;
    setSaving(true);
    setError(null);
    try {
      await onSave(isBlankRichText(draft) ? null : draft);
      setDraft(null);
    } catch (failure) {
      setError(serverMessageOr(failure, t('common.error')));
    } finally {
      setSaving(false);
    }
  };
  if (draft === null) {
    return (
      <Stack spacing={1} sx={{ alignItems: 'flex-start' }}>
        {task.description && !isBlankRichText(task.description) ? (
          <RichTextView value={task.description} />
        ) : (
          <Typography variant="body2" color="text.secondary">
            {t('tasks.detailEmpty')}
          </Typography>
        )}
        {!task.assigneeOnly && (
          <Button size="small" startIcon={<AppIcon name="action.edit" fontSize="small" />} onClick={() => setDraft(original)}>
            {t('tasks.editDescription')}
          </Button>
        )}
      </Stack>
    );
  }
  return (
    <Stack
      spacing={1}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
          event.preventDefault();
          void save();
        } else if (event.key === 'Escape') {
          event.stopPropagation();
          setDraft(null);
        }
      }}
    >
      {error && <Alert severity="error">{error}</Alert>}
      <RichTextEditor value={draft} placeholder={t('tasks.description')} onChange={setDraft} minRows={6} />
      <Stack direction="row" spacing={1}>
        <Button size="small" variant="contained" disabled={draft === original || saving} onClick={() => void save()}>
          {t('common.save')}
        </Button>
        <Button size="small" onClick={() => setDraft(null)}>
          {t('common.cancel')}
        </Button>
      </Stack>
    </Stack>
  );
}

/** Everything about one task beside the list: its head, description, sections and actions. */
export function TaskDrawer({ task, section, onClose, onToggle, onChange, onEdit, onDelete }: TaskDrawerProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const modal = useMediaQuery(theme.breakpoints.down('md'));
  const wide = useMediaQuery(theme.breakpoints.up('lg'));
  const body = useRef<HTMLDivElement>(null);
  const [menu, setMenu] = useState<HTMLElement | null>(null);
  const done = task.status === 'done';
  const locked = task.assigneeOnly;

  // The section asked for is scrolled to once the drawer has drawn it.
  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      body.current?.querySelector(`[data-section="${section}"]`)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
    });
    return () => cancelAnimationFrame(frame);
  }, [section, task.publicId]);

  const act = (action: () => void) => () => {
    setMenu(null);
    action();
  };
  return (
    <Drawer
      anchor="right"
      open
      onClose={onClose}
      variant={modal ? 'temporary' : 'persistent'}
      slotProps={{
        paper: {
          component: 'aside',
          'aria-label': task.title,
          sx: modal ? { width: '100%' } : { width: wide ? 620 : 560, top: TOOLBAR_HEIGHT, height: `calc(100% - ${TOOLBAR_HEIGHT}px)` },
        } as object,
      }}
    >
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', p: 2, borderBottom: 1, borderColor: 'divider' }}>
        <InlineTitle value={task.title} disabled={locked} onSave={(title) => void onChange({ title }).catch(() => undefined)} />
        <Tooltip title={t(done ? 'tasks.reopen' : 'tasks.complete')}>
          <IconButton aria-label={t(done ? 'tasks.reopen' : 'tasks.complete')} onClick={onToggle} color={done ? 'success' : 'default'}>
            <AppIcon name={done ? 'action.reopen' : 'action.complete'} />
          </IconButton>
        </Tooltip>
        {!locked && (
          <IconButton aria-label={t('common.more')} aria-haspopup="menu" onClick={(event) => setMenu(event.currentTarget)}>
            <AppIcon name="action.more" />
          </IconButton>
        )}
        <IconButton aria-label={t('common.close')} onClick={onClose}>
          <AppIcon name="rich.clear" />
        </IconButton>
        <Menu anchorEl={menu} open={Boolean(menu)} onClose={() => setMenu(null)}>
          <MenuItem onClick={act(() => void onChange({ status: task.status === 'archived' ? 'todo' : 'archived' }).catch(() => undefined))}>
            <ListItemIcon>
              <AppIcon name="action.archive" fontSize="small" />
            </ListItemIcon>
            {t(task.status === 'archived' ? 'tasks.unarchive' : 'tasks.archive')}
          </MenuItem>
          <MenuItem onClick={act(onEdit)}>
            <ListItemIcon>
              <AppIcon name="action.edit" fontSize="small" />
            </ListItemIcon>
            {t('common.edit')}
          </MenuItem>
          <MenuItem onClick={act(onDelete)} sx={{ color: 'error.main' }}>
            <ListItemIcon>
              <AppIcon name="action.delete" fontSize="small" color="error" />
            </ListItemIcon>
            {t('common.delete')}
          </MenuItem>
        </Menu>
      </Stack>
      <Stack direction="row" spacing={1} sx={{ px: 2, pt: 1.5 }}>
        <ChipMenu
          label={t('tasks.status')}
          value={task.status}
          values={TASK_STATUSES}
          text={(status) => t(taskStatusLabelKey(status))}
          color={(status) => TASK_STATUS_COLORS[status]}
          disabled={locked}
          onPick={(status) => void onChange({ status }).catch(() => undefined)}
        />
        <ChipMenu
          label={t('tasks.priority')}
          value={task.priority}
          values={PRIORITIES}
          text={(priority) => t(taskPriorityLabelKey(priority))}
          color={(priority) => PRIORITY_COLORS[priority]}
          disabled={locked}
          onPick={(priority) => void onChange({ priority }).catch(() => undefined)}
        />
      </Stack>
      <Stack ref={body} spacing={3} sx={{ p: 2, overflowY: 'auto', flex: 1 }} divider={<Divider flexItem />}>
        <Section id="description" title={t('tasks.sections.description')}>
          <Description task={task} onSave={(description) => onChange({ description })} />
          <Stack spacing={0.75} sx={{ mt: 2 }}>
            <Typography variant="body2">{task.dueAtUtc ? formatters.dateTime(task.dueAtUtc, zone) : t('tasks.noDue')}</Typography>
            {task.recurrenceRule && (
              <Box>
                <RecurrenceChip rule={task.recurrenceRule} />
              </Box>
            )}
            <Stack direction="row" spacing={1} sx={{ flexWrap: 'wrap', rowGap: 0.5, alignItems: 'center' }}>
              {task.groupId && <SpaceChip groupId={task.groupId} />}
              {task.teamId && <TeamChip teamId={task.teamId} />}
              {task.assignee && <AssigneeDisplay member={task.assignee} />}
              {task.tags.map((tag) => (
                <TagChip key={tag.publicId} tag={tag} />
              ))}
            </Stack>
            <Typography variant="caption" color="text.secondary">
              {formatters.dateTime(task.createdAt, zone)}
            </Typography>
          </Stack>
        </Section>
        <Section id="checklist" title={t('tasks.sections.checklist')}>
          <ChecklistSection key={task.publicId} task={task} onModeChange={(checklistMode) => onChange({ checklistMode })} />
        </Section>
        <Section id="attachments" title={t('tasks.sections.attachments')}>
          <Typography variant="body2" color="text.secondary" sx={{ mb: 1 }}>
            {t('tasks.attachmentsHint')}
          </Typography>
          <NotesPanel ownerKind="task" ownerId={task.publicId} />
        </Section>
        <Section id="email" title={t('tasks.sections.email')}>
          <InboxAddress address={task.inboxAddress} />
        </Section>
        <Section id="assignment" title={t('tasks.sections.assignment')}>
          <AssignmentsPanel key={task.publicId} task={task} />
        </Section>
      </Stack>
    </Drawer>
  );
}
