import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import Paper from '@mui/material/Paper';
import Snackbar, { type SnackbarCloseReason } from '@mui/material/Snackbar';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { ShellIcon } from '../ui/shell-icons';

export type Offer = 'none' | 'install' | 'apple-hint';

interface InstallOfferProps {
  offer: Exclude<Offer, 'none'>;
  onInstall(): void;
  onDismiss(): void;
}

export default function InstallOffer({ offer, onInstall, onDismiss }: InstallOfferProps) {
  const { t } = useTranslation();
  // A click elsewhere on the page is not an answer to the offer.
  const closed = (_event: unknown, reason: SnackbarCloseReason) => {
    if (reason !== 'clickaway') onDismiss();
  };
  return (
    <Snackbar open onClose={closed} anchorOrigin={{ vertical: 'bottom', horizontal: 'center' }}>
      <Paper elevation={6} sx={{ px: 2, py: 1 }}>
        <Stack direction="row" spacing={1.5} sx={{ alignItems: 'center' }}>
          <ShellIcon name="action.install" color="primary" />
          <Typography variant="body2">{t(offer === 'apple-hint' ? 'pwa.iosHint' : 'pwa.installMessage')}</Typography>
          {offer === 'install' && (
            <Button size="small" variant="contained" onClick={onInstall}>
              {t('pwa.install')}
            </Button>
          )}
          <IconButton size="small" aria-label={t('pwa.dismiss')} onClick={onDismiss}>
            <ShellIcon name="action.close" fontSize="small" />
          </IconButton>
        </Stack>
      </Paper>
    </Snackbar>
  );
}
