import ListItemIcon from '@mui/material/ListItemIcon';
import ListSubheader from '@mui/material/ListSubheader';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import { useTranslation } from 'react-i18next';
import { AppIcon, type IconName } from '../core/ui/icons';

const TARGETS: { key: string; days: number; icon: IconName }[] = [
  { key: 'calendar.today', days: 0, icon: 'lane.today' },
  { key: 'calendar.tomorrow', days: 1, icon: 'lane.tomorrow' },
  { key: 'calendar.nextWeek', days: 7, icon: 'lane.week' },
  // Thirty days, not a calendar month: "in a month" from the 31st must not skip to the 3rd.
  { key: 'calendar.nextMonth', days: 30, icon: 'lane.later' },
];

export interface MoveToMenuProps {
  anchor: HTMLElement | null;
  onClose(): void;
  /** Offered when the item can be opened from here. */
  onOpen?(): void;
  /** Today plus this many days, at the item's own time. */
  onMove(days: number): void;
}

/** Where to move an item, relative to today; the non-mouse way to reschedule. */
export function MoveToMenu({ anchor, onClose, onOpen, onMove }: MoveToMenuProps) {
  const { t } = useTranslation();
  const choose = (action: () => void) => () => {
    onClose();
    action();
  };
  return (
    <Menu anchorEl={anchor} open={Boolean(anchor)} onClose={onClose}>
      <ListSubheader sx={{ lineHeight: '32px' }}>{t('calendar.moveTo')}</ListSubheader>
      {onOpen && <MenuItem onClick={choose(onOpen)}>{t('calendar.open')}</MenuItem>}
      {TARGETS.map((target) => (
        <MenuItem key={target.key} onClick={choose(() => onMove(target.days))}>
          <ListItemIcon>
            <AppIcon name={target.icon} fontSize="small" />
          </ListItemIcon>
          {t(target.key)}
        </MenuItem>
      ))}
    </Menu>
  );
}
