import Button from '@mui/material/Button';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { DialogShell } from '../core/ui';
import { formatBytes } from './fileRules';
import type { QuotaDetails } from './uploadPipeline';

export interface QuotaDialogProps {
  open: boolean;
  details: QuotaDetails | null;
  onClose(): void;
}

/** The organisation's storage is full: what it uses, what was needed, and where to make room. */
export function QuotaDialog({ open, details, onClose }: QuotaDialogProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const go = (address: string) => () => {
    onClose();
    navigate(address);
  };
  return (
    <DialogShell
      open={open}
      onClose={onClose}
      title={t('storage.quota.title')}
      maxWidth="xs"
      footer={
        <>
          <Button variant="text" onClick={go('/settings?section=storage')} sx={{ mr: 'auto' }}>
            {t('storage.quota.freeSpace')}
          </Button>
          <Button onClick={onClose}>{t('common.cancel')}</Button>
          <Button variant="outlined" onClick={go('/settings?section=subscription')}>
            {t('storage.quota.changePlan')}
          </Button>
          <Button variant="contained" onClick={go('/settings?section=storage&add=1')}>
            {t('storage.quota.addStorage')}
          </Button>
        </>
      }
    >
      <Typography variant="body2">{t('storage.quota.description')}</Typography>
      {details && (
        <Typography variant="body2" color="text.secondary" sx={{ mt: 1 }}>
          {t('storage.quota.details', { used: formatBytes(details.usedBytes), limit: formatBytes(details.limitBytes), required: formatBytes(details.requiredBytes) })}
        </Typography>
      )}
    </DialogShell>
  );
}
