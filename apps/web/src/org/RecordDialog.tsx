import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { serverMessageOr } from '../core/api/errors';
import { ColorSwatchPicker, DialogShell } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { SWATCH_COLORS } from '../core/theme/palette';

export interface RecordFields {
  name: string;
  description: string | null;
  color: string;
}

export interface RecordDialogProps {
  open: boolean;
  /** The record being edited, or null for a new one. */
  record: { name: string; description: string | null; color: string | null } | null;
  /** Texts under `groups` or `teams`. */
  prefix: 'groups' | 'teams';
  saveErrorKey: string;
  /** Fields particular to the kind, between the description and the colour. */
  extra?: ReactNode;
  onSave(fields: RecordFields): Promise<unknown>;
  onClose(): void;
}

const DESCRIPTION_MAX = 500;

/** Creates or edits a space or a team: name, description and colour, refilled at every opening. */
export function RecordDialog({ open, record, prefix, saveErrorKey, extra, onSave, onClose }: RecordDialogProps) {
  const { t } = useTranslation();
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [color, setColor] = useState<string>(SWATCH_COLORS[0]!);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!open) return;
    setName(record?.name ?? '');
    setDescription(record?.description ?? '');
    setColor(record?.color ?? SWATCH_COLORS[0]!);
    setError(null);
  }, [open, record]);

  const canSave = name.trim() !== '' && !saving;
  const save = async () => {
    if (!canSave) return;
    setSaving(true);
    setError(null);
    try {
      await onSave({ name: name.trim(), description: description.trim() || null, color });
      onClose();
    } catch (caught) {
      setError(serverMessageOr(caught, t(saveErrorKey)));
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell
      open={open}
      onClose={onClose}
      title={t(record ? `${prefix}.edit` : `${prefix}.create`)}
      maxWidth="sm"
      fullWidth
      busy={saving}
      onSubmit={() => void save()}
      footer={
        <>
          <Button onClick={onClose} disabled={saving}>
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" disabled={!canSave} startIcon={saving ? <CircularProgress size={14} /> : <AppIcon name={record ? 'action.save' : 'action.add'} />}>
            {t(record ? 'common.save' : 'common.create')}
          </Button>
        </>
      }
    >
      <Stack spacing={2} sx={{ pt: 1 }}>
        {error && <Alert severity="error">{error}</Alert>}
        <TextField label={t(`${prefix}.name`)} value={name} onChange={(event) => setName(event.target.value)} required autoFocus disabled={saving} />
        <TextField
          label={t(`${prefix}.description`)}
          placeholder={t(`${prefix}.descriptionPlaceholder`)}
          value={description}
          onChange={(event) => setDescription(event.target.value)}
          multiline
          minRows={2}
          maxRows={4}
          disabled={saving}
          slotProps={{ htmlInput: { maxLength: DESCRIPTION_MAX } }}
        />
        {extra}
        <ColorSwatchPicker value={color} onChange={setColor} label={t(`${prefix}.color`)} disabled={saving} />
      </Stack>
    </DialogShell>
  );
}
