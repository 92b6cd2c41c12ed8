import Box from '@mui/material/Box';
import Checkbox from '@mui/material/Checkbox';
import Chip from '@mui/material/Chip';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import LinearProgress from '@mui/material/LinearProgress';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { memo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useFormatters } from '../core/i18n/hooks';
import { AppIcon } from '../core/ui/icons';
import { PRIORITIES, PRIORITY_COLORS, taskPriorityLabelKey, type Priority } from '../work/records';
import { isTaskEntry, stateChip, type InboxEntry } from './inboxApi';
import type { InboxAction } from './useInbox';

const priorityOf = (value: string | null | undefined): Priority => (PRIORITIES as readonly string[]).includes(value ?? '') ? (value as Priority) : 'medium';

export interface InboxRowProps {
  entry: InboxEntry;
  zone: string;
  /** An action is on its way: check boxes wait for it. */
  busy: boolean;
  onOpen(entry: InboxEntry): void;
  onAct(entry: InboxEntry, action: InboxAction | 'tomorrow'): void;
}

/** One inbox entry: a check box for a task (a bell for a reminder), its state and where it belongs; the rest in its menu. */
export const InboxRow = memo(function InboxRow({ entry, zone, busy, onOpen, onAct }: InboxRowProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const [menu, setMenu] = useState<HTMLElement | null>(null);
  const task = isTaskEntry(entry);
  const priority = priorityOf(entry.priority);
  const chip = stateChip(entry.state);
  const place = [entry.groupName, entry.teamName].filter(Boolean).join(' · ');
  // The menu closes before the action starts, so focus and the busy state never meet an open menu.
  const choose = (action: InboxAction | 'tomorrow' | 'open') => () => {
    setMenu(null);
    if (action === 'open') onOpen(entry);
    else onAct(entry, action);
  };
  return (
    <Stack
      direction="row"
      spacing={1}
      role="button"
      tabIndex={0}
      aria-label={entry.title}
      data-testid="inbox-row"
      onClick={() => onOpen(entry)}
      onKeyDown={(event) => {
        if (event.target !== event.currentTarget) return;
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onOpen(entry);
        }
      }}
      sx={{ alignItems: 'center', px: 1, py: 1, minWidth: 0, cursor: 'pointer', borderLeft: 3, borderLeftColor: `${PRIORITY_COLORS[priority]}.main`, '&:hover': { bgcolor: 'action.hover' }, '&:focus-visible': { outline: 2, outlineColor: 'primary.main', outlineOffset: -2 } }}
    >
      {task ? (
        <Checkbox
          size="small"
          checked={false}
          disabled={busy}
          onClick={(event) => event.stopPropagation()}
          onKeyDown={(event) => event.stopPropagation()}
          onChange={() => onAct(entry, { kind: 'complete' })}
          slotProps={{ input: { 'aria-label': `${t('inbox.actions.complete')}: ${entry.title}` } }}
        />
      ) : (
        <Box sx={{ width: 38, display: 'flex', justifyContent: 'center', color: 'info.main' }}>
          <AppIcon name="notification.bell" fontSize="small" />
        </Box>
      )}
      <Box sx={{ flex: 1, minWidth: 0 }}>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center', minWidth: 0 }}>
          <AppIcon name="priority.flag" fontSize="small" color={PRIORITY_COLORS[priority]} titleAccess={t(taskPriorityLabelKey(priority))} />
          <Typography variant="body2" noWrap sx={{ fontWeight: 600, minWidth: 0 }}>
            {entry.title}
          </Typography>
          <Chip size="small" color={chip.color} variant="outlined" label={t(chip.labelKey)} sx={{ flexShrink: 0 }} />
        </Stack>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 0.25, mt: 0.25 }}>
          <Typography variant="caption" color="text.secondary" data-testid="due">
            {entry.dueAtUtc ? formatters.dateTime(entry.dueAtUtc, zone, true) : t('inbox.noDue')}
          </Typography>
          {place && (
            <Typography variant="caption" color="text.secondary" noWrap>
              {place}
            </Typography>
          )}
          {entry.voiceNoteCount > 0 && (
            <Stack direction="row" spacing={0.25} sx={{ alignItems: 'center', color: 'text.secondary' }}>
              <AppIcon name="action.audio" sx={{ fontSize: 14 }} />
              <Typography variant="caption">{entry.voiceNoteCount}</Typography>
            </Stack>
          )}
          {entry.attachmentCount > 0 && (
            <Stack direction="row" spacing={0.25} sx={{ alignItems: 'center', color: 'text.secondary' }}>
              <AppIcon name="action.attach" sx={{ fontSize: 14 }} />
              <Typography variant="caption">{entry.attachmentCount}</Typography>
            </Stack>
          )}
          {task && entry.progress !== null && entry.progress > 0 && (
            <Stack direction="row" spacing={0.5} sx={{ alignItems: 'center' }}>
              <LinearProgress variant="determinate" value={entry.progress} sx={{ width: 48, height: 4, borderRadius: 2 }} aria-hidden />
              <Typography variant="caption" color="text.secondary">{`${entry.progress}%`}</Typography>
            </Stack>
          )}
        </Stack>
      </Box>
      <IconButton
        size="small"
        aria-label={t('inbox.actions.open')}
        aria-haspopup="menu"
        onClick={(event) => {
          event.stopPropagation();
          setMenu(event.currentTarget);
        }}
        onKeyDown={(event) => event.stopPropagation()}
      >
        <AppIcon name="action.more" fontSize="small" />
      </IconButton>
      <Menu anchorEl={menu} open={Boolean(menu)} onClose={() => setMenu(null)} onClick={(event) => event.stopPropagation()}>
        <MenuItem onClick={choose('open')}>{t('inbox.actions.open')}</MenuItem>
        {task && <MenuItem onClick={choose({ kind: 'complete' })}>{t('inbox.actions.complete')}</MenuItem>}
        <Divider />
        <MenuItem onClick={choose({ kind: 'snooze', minutes: 60 })}>{t('inbox.actions.snooze1h')}</MenuItem>
        <MenuItem onClick={choose('tomorrow')}>{t('inbox.actions.snoozeTomorrow')}</MenuItem>
        <Divider />
        <MenuItem onClick={choose({ kind: 'acknowledge' })}>{t('inbox.actions.acknowledge')}</MenuItem>
      </Menu>
    </Stack>
  );
});
