import Box from '@mui/material/Box';
import Dialog from '@mui/material/Dialog';
import IconButton from '@mui/material/IconButton';
import InputAdornment from '@mui/material/InputAdornment';
import InputBase from '@mui/material/InputBase';
import Typography from '@mui/material/Typography';
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useSpaces } from '../../../org/spaces/spaces';
import { useProfile } from '../../../org/profileStore';
import { roleRules } from '../../../org/roleRules';
import { useMyReminders, useMyTasks } from '../../../work/useWorkLists';
import { useDisplayTimeZone, useFormatters } from '../../i18n';
import { RADII } from '../../theme';
import { AppIcon } from '../../ui/icons';
import { filterPaletteRows, moveHighlight, opensSettings, paletteGroupLabelKey, paletteRows, PALETTE_GROUPS, type PaletteRow } from './paletteRows';

function usePaletteRows(): PaletteRow[] {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const profile = useProfile((state) => state.profile);
  const activeContext = useProfile((state) => state.preferences.activeContext);
  const spaces = useSpaces().data;
  const reminders = useMyReminders().items;
  const tasks = useMyTasks().items;
  return useMemo(
    () =>
      paletteRows({
        translate: t,
        supervisor: roleRules.administrationArea(profile),
        activeContext,
        spaces: spaces ?? [],
        reminders,
        tasks,
        formatDue: (instant) => formatters.dateTime(instant, zone, true),
      }),
    [t, profile, activeContext, spaces, reminders, tasks, formatters, zone],
  );
}

function PaletteContent({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const listId = useId();
  const rows = usePaletteRows();
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);
  const shown = useMemo(() => filterPaletteRows(rows, query), [rows, query]);
  const list = useRef<HTMLUListElement>(null);
  const optionId = (index: number) => `${listId}-option-${index}`;
  const current = Math.min(highlight, Math.max(0, shown.length - 1));

  useEffect(() => {
    list.current?.querySelector(`[id="${optionId(current)}"]`)?.scrollIntoView?.({ block: 'nearest' });
  });

  const changeQuery = (value: string) => {
    setQuery(value);
    setHighlight(0);
  };

  const open = (row: PaletteRow) => {
    onClose();
    navigate(row.to, opensSettings(row) ? { state: { from: `${location.pathname}${location.search}` } } : undefined);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight(moveHighlight(current, shown.length, event.key === 'ArrowDown' ? 1 : -1));
    } else if (event.key === 'Enter' && shown[current]) {
      event.preventDefault();
      open(shown[current]);
    }
  };

  let index = -1;
  return (
    <>
      <Box sx={{ px: 2, py: 1.5, borderBottom: 1, borderColor: 'divider' }}>
        <InputBase
          autoFocus
          fullWidth
          value={query}
          onChange={(event) => changeQuery(event.target.value)}
          onKeyDown={onKeyDown}
          placeholder={t('shell.search.placeholder')}
          inputProps={{
            role: 'combobox',
            'aria-label': t('shell.search.hint'),
            'aria-expanded': true,
            'aria-controls': listId,
            'aria-activedescendant': shown.length > 0 ? optionId(current) : undefined,
            'aria-autocomplete': 'list',
          }}
          startAdornment={
            <InputAdornment position="start">
              <AppIcon name="action.search" fontSize="small" />
            </InputAdornment>
          }
          endAdornment={
            query !== '' ? (
              <IconButton size="small" aria-label={t('common.clear')} onClick={() => changeQuery('')}>
                <AppIcon name="action.close" fontSize="small" />
              </IconButton>
            ) : null
          }
          sx={{ fontSize: { xs: '1.125rem', sm: '1rem' } }}
        />
      </Box>
      {shown.length === 0 ? (
        <Typography sx={{ p: 3, textAlign: 'center' }} color="text.secondary">
          {t('shell.search.empty')}
        </Typography>
      ) : (
        <Box component="ul" role="listbox" id={listId} ref={list} aria-label={t('shell.search.hint')} sx={{ m: 0, p: 1, overflowY: 'auto', listStyle: 'none' }}>
          {PALETTE_GROUPS.map((group) => {
            const groupRows = shown.filter((row) => row.group === group);
            if (groupRows.length === 0) return null;
            const headingId = `${listId}-${group}`;
            return (
              <Box component="li" role="presentation" key={group}>
                <Typography id={headingId} variant="overline" color="text.secondary" sx={{ display: 'block', px: 1.5, pt: 1 }}>
                  {t(paletteGroupLabelKey(group))}
                </Typography>
                <Box component="ul" role="group" aria-labelledby={headingId} sx={{ m: 0, p: 0, listStyle: 'none' }}>
                  {groupRows.map((row) => {
                    index += 1;
                    const position = index;
                    const selected = position === current;
                    return (
                      <Box
                        component="li"
                        role="option"
                        key={row.key}
                        id={optionId(position)}
                        aria-selected={selected}
                        onMouseMove={() => setHighlight(position)}
                        onClick={() => open(row)}
                        sx={{
                          display: 'flex',
                          alignItems: 'center',
                          gap: 1.5,
                          px: 1.5,
                          py: 1,
                          borderRadius: 1,
                          cursor: 'pointer',
                          bgcolor: selected ? 'action.selected' : undefined,
                        }}
                      >
                        <AppIcon name={row.icon} fontSize="small" color="action" />
                        <Box sx={{ minWidth: 0 }}>
                          <Typography noWrap sx={{ fontSize: { xs: '1rem', sm: '0.875rem' } }}>
                            {row.label}
                          </Typography>
                          {row.subtitle && (
                            <Typography variant="caption" color="text.secondary" noWrap component="div">
                              {row.subtitle}
                            </Typography>
                          )}
                        </Box>
                      </Box>
                    );
                  })}
                </Box>
              </Box>
            );
          })}
        </Box>
      )}
    </>
  );
}

/** Search across pages, actions, spaces and the user's own work; a new opening always starts afresh. */
export function CommandPalette({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Dialog
      open={open}
      onClose={onClose}
      fullWidth
      maxWidth="sm"
      slotProps={{
        paper: {
          'aria-label': t('shell.search.hint'),
          sx: (theme) => ({
            [theme.breakpoints.down('sm')]: {
              m: 0,
              width: '100%',
              maxWidth: '100%',
              maxHeight: '88vh',
              position: 'absolute',
              top: 0,
              borderRadius: `0 0 ${RADII.card}px ${RADII.card}px`,
            },
          }),
        },
      }}
    >
      {open && <PaletteContent onClose={onClose} />}
    </Dialog>
  );
}
