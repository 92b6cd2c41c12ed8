import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import Stack from '@mui/material/Stack';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../core/api/errors';
import { DialogShell } from '../core/ui';

export interface ItemFieldDialogProps {
  title: string;
  children: ReactNode;
  /** Sends the change; the dialog closes when it succeeds and stays open with the error otherwise. */
  onSave(): Promise<unknown>;
  onClose(): void;
}

/** The frame shared by the dialogs that change one field group of a checklist item. */
export function ItemFieldDialog({ title, children, onSave, onClose }: ItemFieldDialogProps) {
  const { t } = useTranslation();
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      await onSave();
      onClose();
    } catch (caught) {
      setError(serverMessageOr(caught, t('common.error')));
    } finally {
      setSaving(false);
    }
  };
  return (
    <DialogShell
      open
      onClose={onClose}
      busy={saving}
      title={title}
      footer={
        <>
          <Button onClick={onClose} disabled={saving}>
            {t('common.cancel')}
          </Button>
          <Button variant="contained" onClick={() => void save()} disabled={saving}>
            {t('common.save')}
          </Button>
        </>
      }
    >
      <Stack spacing={2} sx={{ pt: 1 }}>
        {error && <Alert severity="error">{error}</Alert>}
        {children}
      </Stack>
    </DialogShell>
  );
}
