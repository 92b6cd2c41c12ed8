import GoogleIcon from '@mui/icons-material/Google';
import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import InputAdornment from '@mui/material/InputAdornment';
import Link from '@mui/material/Link';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Link as RouterLink, useNavigate } from 'react-router';
import { authApi } from '../core/api/authApi';
import { errorCode } from '../core/api/errors';
import { apiBaseUrl } from '../core/config';
import { isInsideHost } from '../core/host/detect';
import { signIn } from '../core/session/session';
import { readRememberedTenant } from '../core/session/rememberedTenant';
import { ShellIcon } from '../core/ui/shell-icons';
import { AccessField } from './AccessField';
import { AccessLayout } from './AccessLayout';

/** Google sign-in leaves the client for the API, which returns to /auth/social/callback. */
export function googleSignInAddress(rememberedTenant: string | null): string {
  const tenant = rememberedTenant ? `?tenant=${encodeURIComponent(rememberedTenant)}` : '';
  return `${apiBaseUrl}/auth/social/google${tenant}`;
}

export function LoginScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const insideHost = isInsideHost();
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [passwordVisible, setPasswordVisible] = useState(false);
  // Translation keys, so a language switch also changes a message already shown.
  const [error, setError] = useState('');
  const [info, setInfo] = useState('');
  const [resendOffered, setResendOffered] = useState(false);
  const [busy, setBusy] = useState(false);

  const clearMessages = () => {
    setError('');
    setInfo('');
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    clearMessages();
    setResendOffered(false);
    setBusy(true);
    try {
      const result = await signIn(email.trim(), password);
      navigate(result === 'mfa-required' ? '/mfa' : '/dashboard', { replace: true });
    } catch (failure) {
      if (errorCode(failure) === 'EMAIL_NOT_VERIFIED') {
        setResendOffered(true);
        setError('auth.verifyEmailLoginBlocked');
      } else {
        setError('auth.invalidCredentials');
      }
    } finally {
      setBusy(false);
    }
  };

  const resendVerification = async () => {
    clearMessages();
    try {
      await authApi.requestVerificationEmail(email.trim());
      setInfo('auth.verifyEmailSent');
      setResendOffered(false);
    } catch {
      setError('auth.magicLinkError');
    }
  };

  const sendMagicLink = async () => {
    clearMessages();
    try {
      await authApi.requestMagicLink(email.trim());
      setInfo('auth.magicLinkSent');
    } catch {
      setError('auth.magicLinkError');
    }
  };

  return (
    <AccessLayout title={t('auth.loginTitle')} subtitle={t('auth.loginSubtitle')}>
      <Stack spacing={2}>
        {error && <Alert severity="error">{t(error)}</Alert>}
        {info && <Alert severity="info">{t(info)}</Alert>}
        {resendOffered && (
          <Link component="button" type="button" onClick={() => void resendVerification()} sx={{ alignSelf: 'flex-start' }}>
            {t('auth.verifyEmailResend')}
          </Link>
        )}
        {!insideHost && (
          <>
            <Button
              variant="outlined"
              fullWidth
              startIcon={<GoogleIcon />}
              href={googleSignInAddress(readRememberedTenant())}
            >
              {t('auth.continueWithGoogle')}
            </Button>
            <Divider>{t('auth.or')}</Divider>
          </>
        )}
        <Box component="form" onSubmit={(event) => void submit(event)} noValidate={false}>
          <Stack spacing={2}>
            <AccessField label={t('auth.email')} type="email" autoComplete="email" required value={email} onChange={setEmail} />
            <AccessField
              label={t('auth.password')}
              type={passwordVisible ? 'text' : 'password'}
              autoComplete="current-password"
              required
              value={password}
              onChange={setPassword}
              endAdornment={
                <InputAdornment position="end">
                  <IconButton
                    edge="end"
                    aria-label={t(passwordVisible ? 'auth.hidePassword' : 'auth.showPassword')}
                    onClick={() => setPasswordVisible((visible) => !visible)}
                  >
                    <ShellIcon name={passwordVisible ? 'auth.hidePassword' : 'auth.showPassword'} />
                  </IconButton>
                </InputAdornment>
              }
            />
            {!insideHost && (
              <Link
                component="button"
                type="button"
                disabled={email.trim() === ''}
                onClick={() => void sendMagicLink()}
                sx={{ alignSelf: 'flex-end', '&:disabled': { color: 'text.disabled', cursor: 'default' } }}
              >
                {t('auth.forgot')}
              </Link>
            )}
            <Button type="submit" variant="contained" size="large" fullWidth disabled={busy}>
              {t(busy ? 'auth.signingIn' : 'auth.login')}
            </Button>
          </Stack>
        </Box>
        <Typography variant="body2" sx={{ textAlign: 'center' }}>
          {t('auth.noAccount')}{' '}
          <Link component={RouterLink} to="/signup">
            {t('auth.createOrganization')}
          </Link>
        </Typography>
      </Stack>
    </AccessLayout>
  );
}
