import { useEffect } from 'react';
import { InstallPrompt } from '../pwa/InstallPrompt';
import { AppRoutes } from '../routes/AppRoutes';
import { restoreSession } from '../session/session';
import { useSession } from '../session/sessionStore';
import { FullWindowSpinner } from './FullWindowSpinner';

let restoreStarted = false;

export function AppRoot() {
  const status = useSession((state) => state.status);

  useEffect(() => {
    if (restoreStarted) return;
    restoreStarted = true;
    void restoreSession();
  }, []);

  return (
    <>
      {status === 'idle' || status === 'loading' ? <FullWindowSpinner size={32} /> : <AppRoutes />}
      <InstallPrompt />
    </>
  );
}
