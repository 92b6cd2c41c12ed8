import { useTranslation } from 'react-i18next';
import type { SettingsSectionProps } from '../core/settings/sections';
import { settlePreference, useProfile } from '../org/profileStore';
import type { Preferences } from '../org/records';

/** The preferences as shown, and a setter per field that settles on the server and reports a failure. */
export function usePreferenceControl(notify: SettingsSectionProps['notify']) {
  const { t } = useTranslation();
  const preferences = useProfile((state) => state.preferences);
  const set = <K extends keyof Preferences>(key: K, value: Preferences[K]) =>
    settlePreference(key, value, () => notify('error', t('common.error')));
  return { preferences, set };
}
