import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';
import Paper from '@mui/material/Paper';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { authApi } from '../core/api/authApi';
import { setSession } from '../core/session/sessionStore';
import { BrandLogo } from '../core/theme';

/** Completes sign-in from the e-mailed link; a link works once, so it is sent once per arrival. */
export function MagicLinkScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const token = useSearchParams()[0].get('token');
  const [error, setError] = useState(token ? '' : 'auth.magicLinkMissing');
  const sentFor = useRef<string | null>(null);

  useEffect(() => {
    if (!token || sentFor.current === token) return;
    sentFor.current = token;
    authApi.verifyMagicLink(token).then(
      (session) => {
        setSession(session);
        navigate('/dashboard', { replace: true });
      },
      () => setError('auth.magicLinkInvalid'),
    );
  }, [token, navigate]);

  return (
    <Box component="main" sx={{ minHeight: '100vh', display: 'grid', placeItems: 'center', p: 2 }}>
      <Paper variant="outlined" sx={{ width: '100%', maxWidth: 380, p: 4, textAlign: 'center' }}>
        <Stack spacing={3} sx={{ alignItems: 'center' }}>
          <BrandLogo height={32} />
          {error ? (
            <Alert severity="error" sx={{ width: '100%' }}>
              {t(error)}
            </Alert>
          ) : (
            <Stack direction="row" spacing={1.5} sx={{ alignItems: 'center' }}>
              <CircularProgress size={20} />
              <Typography>{t('auth.signingIn')}</Typography>
            </Stack>
          )}
        </Stack>
      </Paper>
    </Box>
  );
}
