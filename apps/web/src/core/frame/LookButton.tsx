import { ColorModeButton } from '../theme';
import { sessionStore } from '../session/sessionStore';
import { changePreferences } from '../../org/profileStore';

/** The colour-mode button; a signed-in user's choice is also saved with the preferences. */
export function LookButton() {
  const save = (themeMode: 'light' | 'dark') => {
    if (sessionStore.getState().status === 'authenticated') void changePreferences({ themeMode }).catch(() => undefined);
  };
  return <ColorModeButton onToggle={save} />;
}
