import IconButton from '@mui/material/IconButton';
import Tooltip from '@mui/material/Tooltip';
import { useTranslation } from 'react-i18next';
import { AppIcon } from './icons';

/** Fetches a screen's data again; disabled while a fetch is already on its way. */
export function RefreshButton({ onClick, disabled = false }: { onClick(): void; disabled?: boolean }) {
  const { t } = useTranslation();
  return (
    <Tooltip title={t('common.refresh')}>
      <span>
        <IconButton aria-label={t('common.refresh')} onClick={onClick} disabled={disabled}>
          <AppIcon name="action.refresh" />
        </IconButton>
      </span>
    </Tooltip>
  );
}
