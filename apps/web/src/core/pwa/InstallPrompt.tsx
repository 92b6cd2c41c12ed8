import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { isInsideHost } from '../host/detect';
import {
  isAppleMobileSafari,
  rememberDismissal,
  runsInstalled,
  wasDismissed,
  type BeforeInstallPromptEvent,
} from './installPrompt';
import type { Offer } from './InstallOffer';

// The offer's view is fetched only when there is something to offer; listening starts at once.
const InstallOffer = lazy(() => import('./InstallOffer'));

/** Offers installing the client as an application in browsers that support it; never inside the host. */
export function InstallPrompt() {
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

  const dismiss = () => {
    rememberDismissal();
    setOffer('none');
  };

  if (offer === 'none') return null;
  return (
    <Suspense fallback={null}>
      <InstallOffer offer={offer} onInstall={() => void install()} onDismiss={dismiss} />
    </Suspense>
  );
}
