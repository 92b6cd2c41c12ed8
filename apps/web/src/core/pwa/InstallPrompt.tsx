import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import Paper from '@mui/material/Paper';
import Snackbar, { type SnackbarCloseReason } from '@mui/material/Snackbar';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isInsideHost } from '../host/detect';
import { AppIcon } from '../ui';
import {
  isAppleMobileSafari,
  rememberDismissal,
  runsInstalled,
  wasDismissed,
  type BeforeInstallPromptEvent,
} from './installPrompt';

type Offer = 'none' | 'install' | 'apple-hint';

/** Offers installing the client as an application in browsers that support it; never inside the host. */
export function InstallPrompt() {
  const { t } = useTranslation();
  const [offer, setOffer] = useState<Offer>('none');
  const deferred = useRef<BeforeInstallPromptEvent | null>(null);

  useEffect(() => {
    if (isInsideHost() || runsInstalled() || wasDismissed()) return;
    if (isAppleMobileSafari(navigator.userAgent)) setOffer('apple-hint');
    const onOffer = (event: Event) => {
      event.preventDefault();
      deferred.current = event as BeforeInstallPromptEvent;
      setOffer('install');
    };
    const onInstalled = () => {
      deferred.current = null;
      setOffer('none');
    };
    window.addEventListener('beforeinstallprompt', onOffer);
    window.addEventListener('appinstalled', onInstalled);
    return () => {
      window.removeEventListener('beforeinstallprompt', onOffer);
      window.removeEventListener('appinstalled', onInstalled);
    };
  }, []);

  const install = async () => {
    const event = deferred.current;
    deferred.current = null;
    if (!event) return;
    await event.prompt();
    const { outcome } = await event.userChoice;
    if (outcome === 'accepted') setOffer('none');
  };

  const dismiss = (_event?: unknown, reason?: SnackbarCloseReason) => {
    if (reason === 'clickaway') return;
    rememberDismissal();
    setOffer('none');
  };

  return (
    <Snackbar open={offer !== 'none'} onClose={dismiss} anchorOrigin={{ vertical: 'bottom', horizontal: 'center' }}>
      <Paper elevation={6} sx={{ px: 2, py: 1 }}>
        <Stack direction="row" spacing={1.5} sx={{ alignItems: 'center' }}>
          <AppIcon name="action.install" color="primary" />
          <Typography variant="body2">{t(offer === 'apple-hint' ? 'pwa.iosHint' : 'pwa.installMessage')}</Typography>
          {offer === 'install' && (
            <Button size="small" variant="contained" onClick={() => void install()}>
              {t('pwa.install')}
            </Button>
          )}
          <IconButton size="small" aria-label={t('pwa.dismiss')} onClick={() => dismiss()}>
            <AppIcon name="action.close" fontSize="small" />
          </IconButton>
        </Stack>
      </Paper>
    </Snackbar>
  );
}
