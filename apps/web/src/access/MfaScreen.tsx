import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { verifySecondFactor } from '../core/session/session';
import { AccessLayout } from './AccessLayout';

/** Keeps only digits, at most six, whatever was typed or pasted. */
export function codeDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, 6);
}

export function MfaScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [code, setCode] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError('');
    setBusy(true);
    try {
      await verifySecondFactor(code);
      navigate('/dashboard', { replace: true });
    } catch {
      setError('auth.mfaInvalid');
    } finally {
      setBusy(false);
    }
  };

  return (
    <AccessLayout title={t('auth.mfaTitle')}>
      <Typography color="text.secondary" sx={{ mt: 0.5, mb: 3 }}>
        {t('auth.mfaHelp')}
      </Typography>
      <Box component="form" onSubmit={(event) => void submit(event)}>
        <Stack spacing={2}>
          {error && <Alert severity="error">{t(error)}</Alert>}
          <TextField
            label={t('auth.mfaCode')}
            required
            autoFocus
            fullWidth
            value={code}
            onChange={(event) => setCode(codeDigits(event.target.value))}
            slotProps={{
              htmlInput: {
                inputMode: 'numeric',
                autoComplete: 'one-time-code',
                style: { textAlign: 'center', fontSize: 28, letterSpacing: '0.5em' },
              },
            }}
          />
          <Button type="submit" variant="contained" size="large" fullWidth disabled={busy}>
            {t('auth.verify')}
          </Button>
        </Stack>
      </Box>
    </AccessLayout>
  );
}
