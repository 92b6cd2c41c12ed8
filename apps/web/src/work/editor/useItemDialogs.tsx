import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ConfirmDialog } from '../../core/ui';
import type { Reminder, ReminderSaveBody, Task, TaskSaveBody } from '../records';
import { useReminderMutations, useTaskMutations } from '../useWorkLists';
import { ItemEditor } from './ItemEditor';
import { itemDraftOf, newItemDraft, type ItemDraft, type ItemKind, type NewItemOpener } from './itemDraft';

type Deleting = { kind: 'task'; item: Task } | { kind: 'reminder'; item: Reminder };

/**
 * The editor and the delete confirmation of screens that show tasks and reminders together; each
 * change goes through its kind's list mutations, so every cached list follows it.
 */
export function useItemDialogs() {
  const { t } = useTranslation();
  const tasks = useTaskMutations();
  const reminders = useReminderMutations();
  const [editor, setEditor] = useState<ItemDraft | null>(null);
  const [deleting, setDeleting] = useState<Deleting | null>(null);

  const save = (draft: ItemDraft, body: ReminderSaveBody | TaskSaveBody) => {
    const mutations = draft.kind === 'task' ? tasks : reminders;
    if (draft.id) return mutations.update.mutateAsync({ id: draft.id, body });
    return draft.kind === 'task' ? tasks.create.mutateAsync(body as TaskSaveBody) : reminders.create.mutateAsync(body as ReminderSaveBody);
  };
  const prefix = deleting?.kind === 'task' ? 'tasks' : 'reminders';
  const dialogs = (
    <>
      {editor && <ItemEditor initial={editor} onClose={() => setEditor(null)} onSave={(body) => save(editor, body)} />}
      <ConfirmDialog
        open={deleting !== null}
        title={t(`${prefix}.delete`)}
        message={`${t(`${prefix}.deleteConfirm`)} "${deleting?.item.title ?? ''}"?`}
        color="error"
        confirmLabel={t('common.delete')}
        onClose={() => setDeleting(null)}
        onConfirm={() => {
          if (deleting) (deleting.kind === 'task' ? tasks : reminders).remove.mutate(deleting.item.publicId);
          setDeleting(null);
        }}
      />
    </>
  );
  return {
    tasks,
    reminders,
    editTask: (task: Task) => setEditor(itemDraftOf('task', task)),
    editReminder: (reminder: Reminder) => setEditor(itemDraftOf('reminder', reminder)),
    create: (kind: ItemKind, opener: NewItemOpener) => setEditor(newItemDraft(kind, opener)),
    deleteTask: (item: Task) => setDeleting({ kind: 'task', item }),
    deleteReminder: (item: Reminder) => setDeleting({ kind: 'reminder', item }),
    dialogs,
  };
}
