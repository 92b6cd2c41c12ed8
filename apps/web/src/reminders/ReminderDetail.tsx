import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Tab from '@mui/material/Tab';
import Tabs from '@mui/material/Tabs';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { NotesPanel } from '../notes/NotesPanel';
import { inZone } from '../core/i18n/formats';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { DialogShell } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { AssigneeDisplay } from '../org/members/AssigneeDisplay';
import { SpaceChip } from '../org/spaces/SpaceFields';
import { TeamChip } from '../org/teams/TeamFields';
import { TagChip } from '../views/TagChip';
import { reminderPriorityLabelKey, type Reminder } from '../work/records';
import { RichTextView, isBlankRichText } from '../work/richText';
import { isEmptySchedule, scheduleOf, ScheduleSummary } from '../work/schedule';
import { instantOf } from '../work/editor/itemDraft';
import { customSnoozeStart, snoozedDue, SNOOZE_PRESETS } from './reminderRules';

export type DetailTab = 'detail' | 'notes';

export interface ReminderDetailProps {
  reminder: Reminder;
  tab: DetailTab;
  /** Any complete, reopen or update of a reminder is on its way: the actions wait. */
  busy: boolean;
  onTab(tab: DetailTab): void;
  onClose(): void;
  onEdit(): void;
  onComplete(): void;
  onReopen(): void;
  onSnooze(dueAtUtc: string): Promise<unknown>;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <Stack direction="row" spacing={2} sx={{ alignItems: 'center', minHeight: 32 }}>
      <Typography variant="body2" color="text.secondary" sx={{ width: 140, flexShrink: 0 }}>
        {label}
      </Typography>
      <Box sx={{ minWidth: 0 }}>{children}</Box>
    </Stack>
  );
}

/** One reminder: its description and schedule, snooze, complete or reopen, and its notes. */
export function ReminderDetail({ reminder, tab, busy, onTab, onClose, onEdit, onComplete, onReopen, onSnooze }: ReminderDetailProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const [menu, setMenu] = useState<HTMLElement | null>(null);
  const [custom, setCustom] = useState<string | null>(null);
  const completed = reminder.status === 'completed';
  const schedule = scheduleOf(reminder);

  const snooze = async (dueAtUtc: string) => {
    setMenu(null);
    await onSnooze(dueAtUtc);
    setCustom(null);
    onClose();
  };
  const openCustom = () => {
    setMenu(null);
    setCustom(inZone(customSnoozeStart(reminder.dueAtUtc, Date.now()), zone)!.format('YYYY-MM-DDTHH:mm'));
  };
  const customInstant = custom ? instantOf(custom, zone) : null;

  return (
    <DialogShell
      open
      onClose={onClose}
      maxWidth="sm"
      fullWidth
      title={
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
          <Box component="span" sx={{ fontWeight: 700 }}>
            {reminder.title}
          </Box>
          <Chip size="small" color={completed ? 'success' : 'default'} label={t(`reminders.statuses.${reminder.status}`)} />
        </Stack>
      }
      subHeader={
        <Tabs value={tab} onChange={(_event, next: DetailTab) => onTab(next)}>
          <Tab value="detail" label={t('reminders.detail')} />
          <Tab value="notes" label={t('reminders.notes')} />
        </Tabs>
      }
      footer={
        <>
          <Button onClick={onClose}>{t('common.close')}</Button>
          {tab === 'detail' && (
            <Button onClick={onEdit} startIcon={<AppIcon name="action.edit" fontSize="small" />}>
              {t('common.edit')}
            </Button>
          )}
          {completed ? (
            <Button variant="contained" onClick={onReopen} disabled={busy}>
              {t('reminders.reopen')}
            </Button>
          ) : (
            <>
              <Button onClick={(event) => setMenu(event.currentTarget)} disabled={busy} endIcon={<AppIcon name="action.expand" fontSize="small" />} aria-haspopup="menu">
                {t('reminders.postpone')}
              </Button>
              <Button variant="contained" onClick={onComplete} disabled={busy}>
                {t('reminders.complete')}
              </Button>
            </>
          )}
        </>
      }
    >
      {tab === 'detail' ? (
        <Stack spacing={1.5} sx={{ pt: 1 }}>
          {reminder.description && !isBlankRichText(reminder.description) ? (
            <RichTextView value={reminder.description} />
          ) : (
            <Typography variant="body2" color="text.secondary">
              {t('reminders.detailEmpty')}
            </Typography>
          )}
          <Field label={t('reminders.priority')}>{t(reminderPriorityLabelKey(reminder.priority))}</Field>
          <Field label={t('reminders.dueAt')}>{reminder.dueAtUtc ? formatters.dateTime(reminder.dueAtUtc, zone) : t('reminders.noDue')}</Field>
          {!isEmptySchedule(schedule) && (
            <Field label={t('schedule.dialog.title')}>
              <Stack spacing={0.5}>
                <ScheduleSummary value={schedule} zone={reminder.timezone} />
                {reminder.nextOccurrenceUtc && (
                  <Typography variant="caption" color="text.secondary">
                    {`${t('schedule.recurrence.next')}: ${formatters.dateTime(reminder.nextOccurrenceUtc, zone)}`}
                  </Typography>
                )}
              </Stack>
            </Field>
          )}
          {reminder.groupId && (
            <Field label={t('groups.field')}>
              <SpaceChip groupId={reminder.groupId} />
            </Field>
          )}
          {reminder.teamId && (
            <Field label={t('reminders.team')}>
              <TeamChip teamId={reminder.teamId} />
            </Field>
          )}
          {reminder.assignee && (
            <Field label={t('reminders.assignee')}>
              <AssigneeDisplay member={reminder.assignee} />
            </Field>
          )}
          {reminder.tags.length > 0 && (
            <Field label={t('reminders.tags')}>
              <Stack direction="row" spacing={0.5} sx={{ flexWrap: 'wrap', rowGap: 0.5 }}>
                {reminder.tags.map((tag) => (
                  <TagChip key={tag.publicId} tag={tag} />
                ))}
              </Stack>
            </Field>
          )}
        </Stack>
      ) : (
        <Box sx={{ pt: 2 }}>
          <NotesPanel ownerKind="reminder" ownerId={reminder.publicId} />
        </Box>
      )}
      <Menu anchorEl={menu} open={Boolean(menu)} onClose={() => setMenu(null)}>
        {SNOOZE_PRESETS.map((minutes) => (
          <MenuItem key={minutes} onClick={() => void snooze(snoozedDue(reminder.dueAtUtc, minutes, Date.now()))}>
            {minutes === 60 ? t('reminders.postponeHour') : minutes === 1440 ? t('reminders.postponeDay') : t('reminders.postponeMinutes', { count: minutes })}
          </MenuItem>
        ))}
        <MenuItem onClick={openCustom}>{t('reminders.postponeCustom')}</MenuItem>
      </Menu>
      {custom !== null && (
        <DialogShell
          open
          onClose={() => setCustom(null)}
          maxWidth="xs"
          fullWidth
          title={t('reminders.postponeTitle')}
          onSubmit={() => customInstant && void snooze(customInstant)}
          footer={
            <>
              <Button onClick={() => setCustom(null)}>{t('common.cancel')}</Button>
              <Button type="submit" variant="contained" disabled={!customInstant || busy}>
                {t('common.save')}
              </Button>
            </>
          }
        >
          <Stack spacing={2} sx={{ pt: 1 }}>
            <Typography variant="body2">{t('reminders.postponeHint')}</Typography>
            <TextField
              label={t('reminders.dueAt')}
              type="datetime-local"
              value={custom}
              onChange={(event) => setCustom(event.target.value)}
              slotProps={{ inputLabel: { shrink: true } }}
            />
          </Stack>
        </DialogShell>
      )}
    </DialogShell>
  );
}
