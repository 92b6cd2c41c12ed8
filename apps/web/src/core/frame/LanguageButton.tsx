import Button from '@mui/material/Button';
import { DeferredTooltip } from '../ui/DeferredTooltip';
import { useTranslation } from 'react-i18next';
import { changeLanguage, formatLanguage, useDisplaySettings } from '../i18n';
import { sessionStore } from '../session/sessionStore';
import { changePreferences } from '../../org/profileStore';

/** Shows the current language and switches to the other one; a signed-in user keeps the choice. */
export function LanguageButton() {
  const { t } = useTranslation();
  const language = useDisplaySettings((state) => formatLanguage(state.language));
  const next = language === 'es' ? 'en' : 'es';

  const switchLanguage = async () => {
    await changeLanguage(next);
    if (sessionStore.getState().status === 'authenticated') {
      await changePreferences({ language: next }).catch(() => undefined);
    }
  };

  return (
    <DeferredTooltip title={t('settings.general.language')}>
      <Button
        color="inherit"
        size="small"
        aria-label={`${t('settings.general.language')}: ${language.toUpperCase()}`}
        onClick={() => void switchLanguage()}
        sx={{ minWidth: 40, fontWeight: 700 }}
      >
        {language.toUpperCase()}
      </Button>
    </DeferredTooltip>
  );
}
