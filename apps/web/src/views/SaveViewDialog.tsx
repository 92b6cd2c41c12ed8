import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import FormControlLabel from '@mui/material/FormControlLabel';
import Stack from '@mui/material/Stack';
import Switch from '@mui/material/Switch';
import TextField from '@mui/material/TextField';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DialogShell } from '../core/ui';

export interface SaveViewDialogProps {
  /** Renaming keeps the default flag as it is. */
  mode: 'save' | 'rename';
  initialName?: string;
  initialDefault?: boolean;
  onSubmit(values: { name: string; isDefault: boolean }): Promise<unknown>;
  onClose(): void;
}

/** Saves the shown view under a name (optionally as the default), or renames a saved one. */
export function SaveViewDialog({ mode, initialName = '', initialDefault = false, onSubmit, onClose }: SaveViewDialogProps) {
  const { t } = useTranslation();
  const [name, setName] = useState(initialName);
  const [isDefault, setDefault] = useState(initialDefault);
  const [busy, setBusy] = useState(false);

  const submit = async () => {
    if (!name.trim() || busy) return;
    setBusy(true);
    try {
      await onSubmit({ name: name.trim(), isDefault });
      onClose();
    } catch {
      // The dialog stays open with what was typed.
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogShell
      open
      onClose={onClose}
      busy={busy}
      title={t(mode === 'save' ? 'views.save' : 'views.rename')}
      onSubmit={() => void submit()}
      maxWidth="xs"
      fullWidth
      footer={
        <>
          <Button onClick={onClose} disabled={busy}>
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" disabled={!name.trim() || busy} startIcon={busy ? <CircularProgress size={14} /> : undefined}>
            {t('common.save')}
          </Button>
        </>
      }
    >
      <Stack spacing={2} sx={{ pt: 1 }}>
        <TextField
          autoFocus
          required
          label={t('views.name')}
          placeholder={t('views.namePlaceholder')}
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
        <FormControlLabel
          control={<Switch checked={isDefault} disabled={mode === 'rename'} onChange={(_event, on) => setDefault(on)} />}
          label={t('views.isDefault')}
        />
      </Stack>
    </DialogShell>
  );
}
