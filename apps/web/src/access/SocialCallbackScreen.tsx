import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { authApi } from '../core/api/authApi';
import { setSession } from '../core/session/sessionStore';

/** The provider's token is single-use: completion runs at most once per page load. */
let completionStarted = false;

export function SocialCallbackScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const token = new URLSearchParams(window.location.hash.replace(/^#/, '')).get('token');
  const [error, setError] = useState(token ? '' : 'auth.socialMissing');

  useEffect(() => {
    if (!token || completionStarted) return;
    completionStarted = true;
    authApi.completeSocialSignIn(token).then(
      (session) => {
        setSession(session);
        navigate('/dashboard', { replace: true });
      },
      () => setError('auth.socialError'),
    );
  }, [token, navigate]);

  return (
    <Box component="main" sx={{ minHeight: '100vh', display: 'grid', placeItems: 'center', p: 2 }}>
      {error ? (
        <Alert severity="error">{t(error)}</Alert>
      ) : (
        <Stack spacing={2} sx={{ alignItems: 'center' }}>
          <CircularProgress />
          <Typography>{t('auth.socialCompleting')}</Typography>
        </Stack>
      )}
    </Box>
  );
}
