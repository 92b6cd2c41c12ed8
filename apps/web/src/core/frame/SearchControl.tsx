import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import IconButton from '@mui/material/IconButton';
import Tooltip from '@mui/material/Tooltip';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../ui/icons';

/** The key combination is written the same in every language. */
const SHORTCUT = 'Ctrl K';

/** Opens the command palette: an icon on small screens, a pill naming the shortcut from the small breakpoint on. */
export function SearchControl({ compact, onOpen }: { compact: boolean; onOpen: () => void }) {
  const { t } = useTranslation();
  const hint = t('shell.search.hint');
  if (compact) {
    return (
      <Tooltip title={hint}>
        <IconButton aria-label={hint} onClick={onOpen}>
          <AppIcon name="action.search" fontSize="small" />
        </IconButton>
      </Tooltip>
    );
  }
  return (
    <ButtonBase
      onClick={onOpen}
      aria-keyshortcuts="Control+K"
      sx={{ display: 'flex', alignItems: 'center', gap: 1, pl: 1.5, pr: 0.75, height: 32, minWidth: 220, border: 1, borderColor: 'divider', borderRadius: 999, color: 'text.secondary' }}
    >
      <AppIcon name="action.search" fontSize="small" />
      <Box component="span" sx={{ flex: 1, textAlign: 'left', fontSize: 13 }}>
        {hint}
      </Box>
      <Box component="kbd" sx={{ fontFamily: 'inherit', fontSize: 11, fontWeight: 600, px: 0.75, py: 0.25, borderRadius: 1, bgcolor: 'action.hover', border: 1, borderColor: 'divider' }}>
        {SHORTCUT}
      </Box>
    </ButtonBase>
  );
}
