import Alert from '@mui/material/Alert';
import Button from '@mui/material/Button';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { http, unwrap } from '../../core/api/http';
import { DialogShell } from '../../core/ui';
import { securityRefusal } from './refusalText';

export const PASSWORD_MIN_LENGTH = 8;

interface PasswordDialogProps {
  open: boolean;
  onClose(): void;
  onChanged(): void;
}

const empty = { current: '', next: '', confirm: '' };

/** Changes the user's password; the service checks the current one and the rule. */
export function PasswordDialog({ open, onClose, onChanged }: PasswordDialogProps) {
  const { t } = useTranslation();
  const [fields, setFields] = useState(empty);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  // A second Enter while the first is on its way would be judged a wrong password and count
  // towards the limit of attempts.
  const sending = useRef(false);

  const close = () => {
    setFields(empty);
    setError(null);
    onClose();
  };
  const save = async () => {
    if (sending.current) return;
    if (fields.next.length < PASSWORD_MIN_LENGTH) return setError(t('settings.security.changePassword.tooShort', { min: PASSWORD_MIN_LENGTH }));
    if (fields.next !== fields.confirm) return setError(t('settings.security.changePassword.mismatch'));
    sending.current = true;
    setSaving(true);
    setError(null);
    try {
      await unwrap(http.post('/me/password', { currentPassword: fields.current, newPassword: fields.next }));
      close();
      onChanged();
    } catch (caught) {
      const refusal = securityRefusal(caught, 'common.error');
      setError('key' in refusal ? t(refusal.key, { min: PASSWORD_MIN_LENGTH }) : refusal.text);
    } finally {
      sending.current = false;
      setSaving(false);
    }
  };
  const field = (name: keyof typeof empty, label: string, extra: { autoFocus?: boolean; helperText?: string; autoComplete: string }) => (
    <TextField
      type="password"
      label={label}
      value={fields[name]}
      onChange={(event) => setFields((before) => ({ ...before, [name]: event.target.value }))}
      fullWidth
      {...extra}
    />
  );

  return (
    <DialogShell
      open={open}
      onClose={close}
      title={t('settings.security.changePassword.title')}
      maxWidth="xs"
      busy={saving}
      onSubmit={() => void save()}
      footer={
        <>
          <Button onClick={close} disabled={saving}>
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" disabled={saving}>
            {t('common.save')}
          </Button>
        </>
      }
    >
      <Stack spacing={2} sx={{ pt: 1 }}>
        {error && (
          <Alert severity="error" role="alert">
            {error}
          </Alert>
        )}
        {field('current', t('settings.security.changePassword.current'), { autoFocus: true, autoComplete: 'current-password' })}
        {field('next', t('settings.security.changePassword.new'), {
          autoComplete: 'new-password',
          helperText: t('settings.security.changePassword.rule', { min: PASSWORD_MIN_LENGTH }),
        })}
        {field('confirm', t('settings.security.changePassword.confirm'), { autoComplete: 'new-password' })}
      </Stack>
    </DialogShell>
  );
}
