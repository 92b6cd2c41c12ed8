import Divider from '@mui/material/Divider';
import Stack from '@mui/material/Stack';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { SectionHeading } from '../SectionHeading';
import { ChannelSettings } from './ChannelSettings';
import { QuietHoursSettings } from './QuietHoursSettings';
import { SoundSettings } from './SoundSettings';

/** How and when the user is told: channels, sounds and quiet hours. */
export function NotificationsSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  return (
    <Stack spacing={2}>
      <SectionHeading title={t('settings.notifications.title')} description={t('settings.notifications.description')} />
      <Divider />
      <Stack spacing={3} divider={<Divider flexItem />} sx={{ maxWidth: 420 }}>
        <ChannelSettings notify={notify} />
        <SoundSettings notify={notify} />
        <QuietHoursSettings notify={notify} />
      </Stack>
    </Stack>
  );
}
