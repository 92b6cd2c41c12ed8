import Autocomplete from '@mui/material/Autocomplete';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { DateTimePicker } from '@mui/x-date-pickers/DateTimePicker';
import dayjs from 'dayjs';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePickerLocalization } from '../core/i18n/pickers';
import { MembersPicker } from '../org/members/MemberPicker';
import type { ChecklistItem, ChecklistItemChange } from '../work/records';
import { NoticeControl, RenotifyControl } from '../work/schedule';
import { dependencyCandidates } from './checklistRules';
import { ItemFieldDialog } from './ItemFieldDialog';

interface ItemDialogProps {
  item: ChecklistItem;
  onSave(change: ChecklistItemChange): Promise<unknown>;
  onClose(): void;
}

export function AssigneesDialog({ item, teamId, onSave, onClose }: ItemDialogProps & { teamId: string | null }) {
  const { t } = useTranslation();
  const [ids, setIds] = useState(item.assignees.map((member) => member.publicId));
  return (
    <ItemFieldDialog title={t('tasks.subtaskAssignees')} onSave={() => onSave({ assigneeIds: ids })} onClose={onClose}>
      <MembersPicker label={t('tasks.subtaskAssignees')} value={ids} onChange={setIds} teamId={teamId} />
    </ItemFieldDialog>
  );
}

/** Offers only the items that do not already wait for this one, so no choice can close a cycle. */
export function DependenciesDialog({ item, items, onSave, onClose }: ItemDialogProps & { items: readonly ChecklistItem[] }) {
  const { t } = useTranslation();
  const options = dependencyCandidates(item.publicId, items);
  const [chosen, setChosen] = useState(options.filter((option) => item.dependsOn.includes(option.publicId)));
  return (
    <ItemFieldDialog title={t('tasks.dependencies')} onSave={() => onSave({ dependsOn: chosen.map((option) => option.publicId) })} onClose={onClose}>
      <Autocomplete
        multiple
        options={options}
        value={chosen}
        onChange={(_event, value) => setChosen(value)}
        getOptionLabel={(option) => option.title}
        isOptionEqualToValue={(option, value) => option.publicId === value.publicId}
        renderInput={(params) => <TextField {...params} label={t('tasks.dependsOn')} />}
      />
    </ItemFieldDialog>
  );
}

/** Picked and shown in the display zone, so the instant saved is the one seen. */
export function ReminderDialog({ item, zone, onSave, onClose }: ItemDialogProps & { zone: string }) {
  const { t } = useTranslation();
  const [due, setDue] = useState<string | null>(item.dueAtUtc);
  const [lead, setLead] = useState<number | null>(item.notifyLeadMinutes);
  const [repeat, setRepeat] = useState<number | null>(item.notifyRepeatMinutes);
  return (
    <ItemFieldDialog
      title={t('tasks.subtaskSchedule.title')}
      onSave={() => onSave({ dueAtUtc: due, notifyLeadMinutes: due ? lead : null, notifyRepeatMinutes: due ? repeat : null })}
      onClose={onClose}
    >
      <Typography variant="body2" color="text.secondary">
        {t('tasks.subtaskSchedule.hint')}
      </Typography>
      <DatePickerLocalization>
        <DateTimePicker
          label={t('tasks.subtaskSchedule.due')}
          timezone={zone}
          value={due ? dayjs(due) : null}
          onChange={(moment) => setDue(moment?.isValid() ? moment.utc().toISOString() : null)}
          slotProps={{ field: { clearable: true } }}
        />
        {due ? (
          <>
            <NoticeControl
              value={{ leadMinutes: lead, notifyOverride: false, notifyAtUtc: null }}
              dueAtUtc={due}
              zone={zone}
              repeats={false}
              allowCustom={false}
              onChange={(value) => setLead(value.leadMinutes)}
            />
            <RenotifyControl minutes={repeat} onChange={setRepeat} />
          </>
        ) : (
          <Typography variant="body2" color="text.secondary">
            {t('tasks.subtaskSchedule.noDue')}
          </Typography>
        )}
      </DatePickerLocalization>
    </ItemFieldDialog>
  );
}
