import Divider from '@mui/material/Divider';
import Stack from '@mui/material/Stack';
import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../core/settings/sections';
import { SectionHeading } from './SectionHeading';
import { BusinessSettings } from './BusinessSettings';
import { PersonalFormats } from './PersonalFormats';

/** The user's language, formats and zone; the organisation's business week closes the section. */
export function GeneralSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  return (
    <Stack spacing={2}>
      <SectionHeading title={t('settings.general.title')} description={t('settings.general.description')} />
      <Divider />
      <PersonalFormats notify={notify} />
      <Divider />
      <BusinessSettings onError={() => notify('error', t('common.error'))} />
    </Stack>
  );
}
