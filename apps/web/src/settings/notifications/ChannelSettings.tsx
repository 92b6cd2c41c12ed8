import Button from '@mui/material/Button';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { currentNotifier, type AlertPermission } from '../../notifications/desktop/notifier';
import { sendTestPush, subscribeToPush, unsubscribeFromPush } from '../../notifications/push/pushSubscription';
import { pushFailureText } from './pushReasons';
import { SettingsGroup } from './SettingsGroup';
import { SettingSwitch } from './SettingSwitch';
import { usePreferenceControl } from '../usePreferenceControl';

const HOURS = Array.from({ length: 24 }, (_, hour) => hour);
const PERMISSION_LABELS: Record<AlertPermission, string> = {
  granted: 'settings.notifications.desktopPermissionGranted',
  denied: 'settings.notifications.desktopPermissionDenied',
  unsupported: 'settings.notifications.desktopPermissionUnsupported',
  default: 'settings.notifications.desktopPermissionPrompt',
};

/** Where notices reach the user: in the app, on the desktop, by push and by e-mail. */
export function ChannelSettings({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const { preferences, set } = usePreferenceControl(notify);
  const [permission, setPermission] = useState<AlertPermission>('default');
  const [pushBusy, setPushBusy] = useState(false);
  const [testingPush, setTestingPush] = useState(false);
  const notifier = currentNotifier();

  useEffect(() => {
    let current = true;
    void notifier.permission().then((value) => current && setPermission(value));
    return () => {
      current = false;
    };
  }, [notifier]);

  // The switch keeps what the browser answered, not the click: a refused prompt leaves it off.
  const askDesktop = async () => {
    const answer = await notifier.requestPermission();
    setPermission(answer);
    set('desktopNotifications', answer === 'granted');
  };
  const switchPush = async (on: boolean) => {
    setPushBusy(true);
    try {
      if (on) {
        const outcome = await subscribeToPush();
        if (!outcome.ok) {
          const text = pushFailureText(outcome.reason);
          notify('error', text ? t(text) : t('common.error'));
        }
        set('webPushNotifications', outcome.ok);
      } else {
        await unsubscribeFromPush();
        set('webPushNotifications', false);
      }
    } catch {
      notify('error', t('common.error'));
    } finally {
      setPushBusy(false);
    }
  };
  const testPush = async () => {
    setTestingPush(true);
    const result = await sendTestPush(t('settings.notifications.webPushTestTitle'), t('settings.notifications.webPushTestBody'));
    setTestingPush(false);
    if (result === 'sent') notify('success', t('settings.notifications.webPushTestSent'));
    else if (result === 'not-delivered') notify('warning', t('settings.notifications.webPushTestFailed'));
    else notify('error', t('common.error'));
  };
  const testDesktop = () =>
    void notifier
      .show({
        title: t('settings.notifications.testTitle'),
        body: t('settings.notifications.testBody'),
        tag: 'settings-test',
        requireInteraction: false,
        onClick: () => undefined,
      })
      .catch(() => notify('error', t('common.error')));

  const emailOn = preferences.emailNotifications !== false;
  const pushOn = preferences.webPushNotifications === true;
  return (
    <SettingsGroup title={t('settings.notifications.channels')} spacing={0.5}>
      <SettingSwitch
        label={t('settings.notifications.inApp')}
        checked={preferences.inAppNotifications !== false}
        onChange={(on) => set('inAppNotifications', on)}
      />
      <SettingSwitch
        label={t('settings.notifications.desktop')}
        checked={preferences.desktopNotifications !== false && permission === 'granted'}
        disabled={permission === 'unsupported'}
        onChange={(on) => (on ? void askDesktop() : set('desktopNotifications', false))}
      />
      <SettingSwitch label={t('settings.notifications.webPush')} checked={pushOn} disabled={pushBusy} onChange={(on) => void switchPush(on)} />
      <SettingSwitch label={t('settings.notifications.email')} checked={emailOn} onChange={(on) => set('emailNotifications', on)} />
      <SettingSwitch
        label={t('settings.notifications.digest')}
        checked={preferences.digestEnabled === true}
        disabled={!emailOn}
        hint={t('settings.notifications.digestHint')}
        onChange={(on) => set('digestEnabled', on)}
      />
      {emailOn && preferences.digestEnabled && (
        <TextField
          select
          size="small"
          label={t('settings.notifications.digestHour')}
          value={preferences.digestHour ?? 7}
          onChange={(event) => set('digestHour', Number(event.target.value))}
          sx={{ maxWidth: 200, ml: 6 }}
        >
          {HOURS.map((hour) => (
            <MenuItem key={hour} value={hour}>
              {t('settings.notifications.digestHourOption', { hour: String(hour).padStart(2, '0') })}
            </MenuItem>
          ))}
        </TextField>
      )}
      <SettingSwitch
        label={t('settings.notifications.mobile')}
        checked={preferences.mobileNotifications !== false}
        onChange={(on) => set('mobileNotifications', on)}
      />
      {pushOn && (
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
          <Button size="small" variant="outlined" disabled={testingPush} onClick={() => void testPush()}>
            {t('settings.notifications.webPushTest')}
          </Button>
          <Typography variant="caption" color="text.secondary">
            {t('settings.notifications.webPushTestHint')}
          </Typography>
        </Stack>
      )}
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', pt: 1 }}>
        <Typography variant="body2">
          {t('settings.notifications.desktopPermission')}
          {': '}
          {permission === 'default' ? '' : t(PERMISSION_LABELS[permission])}
        </Typography>
        {permission === 'default' && (
          <Button size="small" onClick={() => void askDesktop()}>
            {t(PERMISSION_LABELS.default)}
          </Button>
        )}
        {permission === 'granted' && (
          <Button size="small" onClick={testDesktop}>
            {t('settings.notifications.test')}
          </Button>
        )}
      </Stack>
      {permission === 'denied' && (
        <Typography variant="caption" color="warning.main" role="status">
          {t('settings.notifications.desktopPermissionBlocked')}
        </Typography>
      )}
    </SettingsGroup>
  );
}
