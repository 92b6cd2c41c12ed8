import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Divider from '@mui/material/Divider';
import Stack from '@mui/material/Stack';
import Switch from '@mui/material/Switch';
import Typography from '@mui/material/Typography';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { sessionStore } from '../../core/session/sessionStore';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { loadProfile, useProfile } from '../../org/profileStore';
import { SectionHeading } from '../SectionHeading';
import { MfaDialog } from './MfaDialog';
import { PasswordDialog } from './PasswordDialog';

/** The password and two-step verification. */
export function SecuritySection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const mfaEnabled = useProfile((state) => state.profile?.mfaEnabled ?? false);
  const [passwordOpen, setPasswordOpen] = useState(false);
  const [mfaMode, setMfaMode] = useState<'enable' | 'disable' | null>(null);

  const mfaDone = (mode: 'enable' | 'disable') => {
    setMfaMode(null);
    const user = sessionStore.getState().user;
    if (user) sessionStore.setState({ user: { ...user, mfaEnabled: mode === 'enable' } });
    void loadProfile();
    notify('success', t(mode === 'enable' ? 'settings.security.mfa.enabledToast' : 'settings.security.mfa.disabledToast'));
  };

  return (
    <Stack spacing={2}>
      <SectionHeading title={t('settings.security.title')} description={t('settings.security.description')} />
      <Divider />
      <Stack direction="row" spacing={2} sx={{ alignItems: 'center', justifyContent: 'space-between', maxWidth: 720 }}>
        <div>
          <Typography variant="subtitle1" component="h3">
            {t('settings.security.password.title')}
          </Typography>
          <Typography variant="body2" color="text.secondary">
            {t('settings.security.password.description')}
          </Typography>
        </div>
        <Button variant="outlined" onClick={() => setPasswordOpen(true)}>
          {t('settings.security.password.action')}
        </Button>
      </Stack>
      <Divider />
      <Stack direction="row" spacing={2} sx={{ alignItems: 'center', justifyContent: 'space-between', maxWidth: 720 }}>
        <div>
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
            <Typography id="mfa-title" variant="subtitle1" component="h3">
              {t('settings.security.mfa.title')}
            </Typography>
            <Chip
              size="small"
              color={mfaEnabled ? 'success' : 'default'}
              label={t(mfaEnabled ? 'settings.account.enabled' : 'settings.account.disabled')}
            />
          </Stack>
          <Typography variant="body2" color="text.secondary">
            {t('settings.security.mfa.description')}
          </Typography>
        </div>
        {/* The switch follows the profile: it moves only once the service has changed it. */}
        <Switch
          checked={mfaEnabled}
          slotProps={{ input: { 'aria-labelledby': 'mfa-title' } }}
          onChange={() => setMfaMode(mfaEnabled ? 'disable' : 'enable')}
        />
      </Stack>
      <PasswordDialog open={passwordOpen} onClose={() => setPasswordOpen(false)} onChanged={() => notify('success', t('settings.security.changePassword.saved'))} />
      <MfaDialog mode={mfaMode} onClose={() => setMfaMode(null)} onDone={mfaDone} />
    </Stack>
  );
}
