import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { authApi, type MfaSetup } from '../../core/api/authApi';
import { serverMessageOr } from '../../core/api/errors';
import { DialogShell } from '../../core/ui';
import { securityRefusal } from './refusalText';

interface MfaDialogProps {
  /** `enable` starts a new set-up at every opening; `disable` asks for a code only. */
  mode: 'enable' | 'disable' | null;
  onClose(): void;
  onDone(mode: 'enable' | 'disable'): void;
}

/** Switches two-step verification on (with the QR code and the secret) or off, confirmed by a code. */
export function MfaDialog({ mode, onClose, onDone }: MfaDialogProps) {
  const { t } = useTranslation();
  const [setup, setSetup] = useState<MfaSetup | null>(null);
  const [loading, setLoading] = useState(false);
  const [code, setCode] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);

  useEffect(() => {
    setCode('');
    setError(null);
    setSetup(null);
    if (mode !== 'enable') return;
    let current = true;
    setLoading(true);
    authApi
      .startMfaSetup()
      .then((answer) => current && setSetup(answer))
      .catch((caught: unknown) => current && setError(serverMessageOr(caught, t('common.error'))))
      .finally(() => current && setLoading(false));
    return () => {
      current = false;
    };
  }, [mode, t]);

  const ready = mode === 'disable' || (setup !== null && !loading);
  const submit = async () => {
    const typed = code.trim();
    if (!mode || !ready || sending || typed === '') return;
    setSending(true);
    setError(null);
    try {
      await (mode === 'enable' ? authApi.enableMfa(typed) : authApi.disableMfa(typed));
      onDone(mode);
    } catch (caught) {
      const refusal = securityRefusal(caught, 'settings.security.mfa.invalidCode');
      setError('key' in refusal ? t(refusal.key) : refusal.text);
    } finally {
      setSending(false);
    }
  };

  const enabling = mode === 'enable';
  return (
    <DialogShell
      open={mode !== null}
      onClose={onClose}
      title={t(enabling ? 'settings.security.mfa.setupTitle' : 'settings.security.mfa.disableTitle')}
      maxWidth="xs"
      busy={sending}
      onSubmit={() => void submit()}
      footer={
        <>
          <Button onClick={onClose} disabled={sending}>
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="contained" color={enabling ? 'primary' : 'error'} disabled={!ready || sending || code.trim() === ''}>
            {t(enabling ? 'settings.security.mfa.enable' : 'settings.security.mfa.disable')}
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
        <Typography variant="body2">{t(enabling ? 'settings.security.mfa.setupHelp' : 'settings.security.mfa.disableHelp')}</Typography>
        {enabling && loading && <CircularProgress size={24} aria-label={t('common.loading')} />}
        {enabling && setup && (
          <Stack spacing={1} sx={{ alignItems: 'center' }}>
            <img src={setup.qrDataUrl} width={180} height={180} alt={t('settings.security.mfa.qrAlt')} />
            <Box sx={{ textAlign: 'center' }}>
              <Typography variant="caption" color="text.secondary">
                {t('settings.security.mfa.secret')}
              </Typography>
              <Typography data-testid="mfa-secret" sx={{ fontFamily: 'monospace', wordBreak: 'break-all' }}>
                {setup.secret}
              </Typography>
            </Box>
          </Stack>
        )}
        <TextField
          label={t('settings.security.mfa.code')}
          value={code}
          autoFocus
          autoComplete="one-time-code"
          onChange={(event) => setCode(event.target.value.replace(/\D/g, '').slice(0, 6))}
          slotProps={{ htmlInput: { inputMode: 'numeric', maxLength: 6 } }}
        />
      </Stack>
    </DialogShell>
  );
}
