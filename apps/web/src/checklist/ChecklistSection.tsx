import { closestCenter, DndContext, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, verticalListSortingStrategy } from '@dnd-kit/sortable';
import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';
import LinearProgress from '@mui/material/LinearProgress';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isQuotaExceeded, serverMessageOr } from '../core/api/errors';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { useSession } from '../core/session/sessionStore';
import { ConfirmDialog } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { useProfile } from '../org/profileStore';
import { roleRules } from '../org/roleRules';
import { useTaskChecklist } from '../work/checklist';
import { CHECKLIST_MODES, checklistModeLabelKey, type ChecklistItem, type ChecklistItemChange, type ChecklistMode, type Task } from '../work/records';
import { AddItemField } from './AddItemField';
import { checklistPercentage, dropPosition, isDocumented, isLocked, mayActOn } from './checklistRules';
import { ChecklistRow, type ItemDialog } from './ChecklistRow';
import { DocumentationDialog } from './DocumentationDialog';
import { DocumentationPopover } from './DocumentationPopover';
import { AssigneesDialog, DependenciesDialog, ReminderDialog } from './ItemDialogs';

export interface ChecklistSectionProps {
  task: Task;
  /** Managers change the mode through the drawer, which shows it at once. */
  onModeChange?(mode: ChecklistMode): Promise<unknown>;
}

/** A task's checklist: progress, mode, the items in order and everything done to them. */
export function ChecklistSection({ task, onModeChange }: ChecklistSectionProps) {
  const { t } = useTranslation();
  const zone = useDisplayTimeZone();
  const userId = useSession((state) => state.user?.publicId ?? null);
  const administrator = useProfile((state) => roleRules.completedSubtaskReopener(state.profile));
  const checklist = useTaskChecklist(task.publicId);
  const [error, setError] = useState<string | null>(null);
  const [order, setOrder] = useState<string[] | null>(null);
  const [open, setOpen] = useState<{ dialog: ItemDialog; itemId: string; anchor: HTMLElement } | null>(null);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const manager = !task.assigneeOnly;
  const loaded = checklist.query.data ?? [];
  const byId = new Map(loaded.map((item) => [item.publicId, item]));
  const shown: ChecklistItem[] = order ? order.flatMap((id) => byId.get(id) ?? []) : loaded;
  const percentage = checklistPercentage(shown, task.progress);
  const openItem = open ? byId.get(open.itemId) : undefined;

  /** Runs one operation; its failure goes to the alert, which every new operation clears. */
  const run = async (operation: () => Promise<unknown>) => {
    setError(null);
    try {
      await operation();
      return true;
    } catch (caught) {
      // A storage refusal outside the documentation dialog has nothing to offer: no files wait.
      setError(isQuotaExceeded(caught) ? t('common.error') : serverMessageOr(caught, t('common.error')));
      return false;
    }
  };
  const update = (item: ChecklistItem, change: ChecklistItemChange) => checklist.update.mutateAsync({ taskId: task.publicId, itemId: item.publicId, change });
  const remove = (item: ChecklistItem) => run(() => checklist.remove.mutateAsync({ taskId: task.publicId, itemId: item.publicId }));

  const reorder = (event: DragEndEvent) => {
    const drop = dropPosition(shown, String(event.active.id), event.over ? String(event.over.id) : null);
    if (!drop) return;
    setOrder(drop.order);
    void run(() => checklist.reorder.mutateAsync({ taskId: task.publicId, itemId: String(event.active.id), position: drop.position })).then(() => setOrder(null));
  };

  const openDialog = (item: ChecklistItem, dialog: ItemDialog, anchor: HTMLElement) => {
    if (dialog === 'delete' && !isDocumented(item)) void remove(item);
    else setOpen({ dialog, itemId: item.publicId, anchor });
  };
  const close = () => setOpen(null);

  return (
    <Stack spacing={1}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
        <AppIcon name="action.checklist" fontSize="small" color="action" />
        <Typography variant="body2" sx={{ fontWeight: 600 }}>
          {t('tasks.checklist')}
        </Typography>
        <Typography variant="body2" color="text.secondary" data-testid="checklist-percentage">{`${percentage}%`}</Typography>
        <Box sx={{ flex: 1 }} />
        {manager && onModeChange && (
          <TextField
            select
            size="small"
            label={t('tasks.checklistMode')}
            value={task.checklistMode}
            onChange={(event) => void run(() => onModeChange(event.target.value as ChecklistMode))}
            sx={{ minWidth: 140 }}
          >
            {CHECKLIST_MODES.map((mode) => (
              <MenuItem key={mode} value={mode}>
                {t(checklistModeLabelKey(mode))}
              </MenuItem>
            ))}
          </TextField>
        )}
      </Stack>
      <LinearProgress variant="determinate" value={Math.min(percentage, 100)} color={percentage >= 100 ? 'success' : 'primary'} sx={{ height: 6, borderRadius: 3 }} />
      {error && (
        <Alert severity="error" onClose={() => setError(null)}>
          {error}
        </Alert>
      )}
      {manager && <AddItemField onAdd={(title) => run(() => checklist.add.mutateAsync({ taskId: task.publicId, title }))} />}
      {checklist.query.isLoading ? (
        <CircularProgress size={20} />
      ) : shown.length === 0 ? (
        <Typography variant="body2" color="text.secondary">
          {t('tasks.noChecklist')}
        </Typography>
      ) : (
        <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={reorder}>
          <SortableContext items={shown.map((item) => item.publicId)} strategy={verticalListSortingStrategy}>
            <Box role="list" aria-label={t('tasks.checklist')}>
              {shown.map((item) => (
                <Box role="listitem" key={item.publicId}>
                  <ChecklistRow
                    item={item}
                    dependencyTitles={item.dependsOn.flatMap((id) => byId.get(id)?.title ?? [])}
                    manager={manager}
                    showDependencies={task.checklistMode === 'custom'}
                    locked={isLocked(item, shown, task.checklistMode)}
                    mayAct={mayActOn(item, task, userId)}
                    reopenBarred={item.done && !administrator}
                    onToggle={() => void run(() => update(item, { done: !item.done }))}
                    onRename={(title) => void run(() => update(item, { title }))}
                    onOpen={(dialog, anchor) => openDialog(item, dialog, anchor)}
                  />
                </Box>
              ))}
            </Box>
          </SortableContext>
        </DndContext>
      )}
      {openItem && open?.dialog === 'notes' && (
        <DocumentationPopover taskId={task.publicId} item={openItem} anchor={open.anchor} onClose={close} onDocument={() => setOpen({ ...open, dialog: 'document' })} />
      )}
      {openItem && open?.dialog === 'document' && <DocumentationDialog taskId={task.publicId} item={openItem} onClose={close} />}
      {openItem && open?.dialog === 'assignees' && <AssigneesDialog item={openItem} teamId={task.teamId} onSave={(change) => update(openItem, change)} onClose={close} />}
      {openItem && open?.dialog === 'dependencies' && <DependenciesDialog item={openItem} items={shown} onSave={(change) => update(openItem, change)} onClose={close} />}
      {openItem && open?.dialog === 'reminder' && <ReminderDialog item={openItem} zone={zone} onSave={(change) => update(openItem, change)} onClose={close} />}
      <ConfirmDialog
        open={Boolean(openItem && open?.dialog === 'delete')}
        title={t('tasks.deleteSubtask')}
        message={t('tasks.deleteSubtaskDocumented', { title: openItem?.title ?? '' })}
        color="error"
        confirmLabel={t('common.delete')}
        onClose={close}
        onConfirm={async () => {
          if (openItem && (await remove(openItem))) close();
        }}
      />
    </Stack>
  );
}
