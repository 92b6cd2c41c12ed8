import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import AvatarGroup from '@mui/material/AvatarGroup';
import Box from '@mui/material/Box';
import Checkbox from '@mui/material/Checkbox';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { AppIcon, type IconName } from '../core/ui/icons';
import { MemberAvatar } from '../org/members/MemberAvatar';
import type { ChecklistItem } from '../work/records';
import { isDocumented } from './checklistRules';
import { ItemTitle } from './ItemTitle';

export type ItemDialog = 'document' | 'notes' | 'assignees' | 'reminder' | 'dependencies' | 'delete';

export interface ChecklistRowProps {
  item: ChecklistItem;
  /** The titles of the items this one depends on that still exist. */
  dependencyTitles: string[];
  manager: boolean;
  showDependencies: boolean;
  locked: boolean;
  mayAct: boolean;
  reopenBarred: boolean;
  onToggle(): void;
  onRename(title: string): void;
  onOpen(dialog: ItemDialog, anchor: HTMLElement): void;
}

function Action({ label, icon, active = false, disabled = false, onClick }: { label: string; icon: IconName; active?: boolean; disabled?: boolean; onClick(anchor: HTMLElement): void }) {
  return (
    <Tooltip title={label}>
      <span>
        <IconButton size="small" aria-label={label} color={active ? 'primary' : 'default'} disabled={disabled} onClick={(event) => onClick(event.currentTarget)}>
          <AppIcon name={icon} fontSize="small" />
        </IconButton>
      </span>
    </Tooltip>
  );
}

/** One checklist item: its box, title and marks, and the actions open to the user. */
export function ChecklistRow({ item, dependencyTitles, manager, showDependencies, locked, mayAct, reopenBarred, onToggle, onRename, onOpen }: ChecklistRowProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const sortable = useSortable({ id: item.publicId, disabled: !manager });
  const documented = isDocumented(item);
  const boxTip = reopenBarred ? t('tasks.uncheckLocked') : locked && !item.done ? t('tasks.itemLocked') : '';
  return (
    <Stack
      ref={sortable.setNodeRef}
      direction="row"
      spacing={0.5}
      data-checklist-item={item.publicId}
      sx={{ alignItems: 'flex-start', py: 0.25, transform: CSS.Transform.toString(sortable.transform), transition: sortable.transition, opacity: sortable.isDragging ? 0.5 : 1 }}
    >
      {manager && (
        <IconButton
          size="small"
          aria-label={t('views.dnd.handle', { title: item.title })}
          {...sortable.attributes}
          {...sortable.listeners}
          ref={sortable.setActivatorNodeRef}
          sx={{ cursor: 'grab', touchAction: 'none' }}
        >
          <AppIcon name="action.drag" fontSize="small" />
        </IconButton>
      )}
      <Tooltip title={boxTip}>
        <span>
          <Checkbox
            size="small"
            checked={item.done}
            disabled={locked || !mayAct || reopenBarred}
            onChange={onToggle}
            slotProps={{ input: { 'aria-label': item.title } }}
          />
        </span>
      </Tooltip>
      <Box sx={{ flex: 1, minWidth: 0, pt: 0.75 }}>
        <Stack direction="row" spacing={0.75} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 0.5 }}>
          <Box sx={{ minWidth: 0, flexShrink: 1 }}>
            <ItemTitle value={item.title} done={item.done} editable={manager} onSave={onRename} />
          </Box>
          {locked && !item.done && (
            <Tooltip title={t('tasks.itemLocked')}>
              <Box component="span" sx={{ display: 'inline-flex' }} aria-label={t('tasks.itemLocked')}>
                <AppIcon name="action.milestone" fontSize="small" color="action" />
              </Box>
            </Tooltip>
          )}
          {item.assignees.length > 0 && (
            <AvatarGroup max={4} sx={{ '& .MuiAvatar-root': { width: 20, height: 20, fontSize: 10 } }}>
              {item.assignees.map((member) => (
                <Tooltip key={member.publicId} title={member.name}>
                  <span>
                    <MemberAvatar member={member} size={20} />
                  </span>
                </Tooltip>
              ))}
            </AvatarGroup>
          )}
          {item.done && item.doneAt && (
            <Typography variant="caption" color="text.secondary">
              {[item.doneBy?.name, formatters.dateTime(item.doneAt, zone, true)].filter(Boolean).join(' · ')}
            </Typography>
          )}
          {item.dueAtUtc && (
            <Tooltip title={t('tasks.subtaskSchedule.title')}>
              <Stack direction="row" spacing={0.25} sx={{ alignItems: 'center' }}>
                <AppIcon name="notification.bell" fontSize="inherit" color="action" />
                <Typography variant="caption" color="text.secondary">
                  {formatters.dateTime(item.dueAtUtc, zone, true)}
                </Typography>
              </Stack>
            </Tooltip>
          )}
        </Stack>
        {dependencyTitles.length > 0 && (
          <Typography variant="caption" color="text.secondary" component="div">
            {`${t('tasks.dependsOn')}: ${dependencyTitles.join(', ')}`}
          </Typography>
        )}
      </Box>
      <Action
        label={t(documented ? 'tasks.viewNotes' : 'tasks.documentItem')}
        icon={item.comment ? 'action.note' : item.attachments.length > 0 ? 'action.attach' : 'action.note'}
        active={documented}
        disabled={!mayAct}
        onClick={(anchor) => onOpen(documented ? 'notes' : 'document', anchor)}
      />
      {manager && (
        <>
          {!item.done && <Action label={t('tasks.subtaskAssignees')} icon="action.assign" active={item.assignees.length > 0} onClick={(anchor) => onOpen('assignees', anchor)} />}
          <Action label={t('tasks.subtaskSchedule.title')} icon="notification.bell" active={Boolean(item.dueAtUtc)} onClick={(anchor) => onOpen('reminder', anchor)} />
          {showDependencies && <Action label={t('tasks.dependencies')} icon="action.checklist" active={item.dependsOn.length > 0} onClick={(anchor) => onOpen('dependencies', anchor)} />}
          <Action label={t('tasks.deleteSubtask')} icon="action.delete" onClick={(anchor) => onOpen('delete', anchor)} />
        </>
      )}
    </Stack>
  );
}
