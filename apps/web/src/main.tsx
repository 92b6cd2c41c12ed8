import '@fontsource-variable/inter';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './core/app/AppRoot';
import { Providers } from './core/app/Providers';
import { startHostServices } from './core/host/hostServices';
import { initI18n } from './core/i18n';
import { startSessionServices } from './core/session/session';
import { followDisplayRecords } from './org/displayLink';
import { followSession } from './org/sessionRecords';

const texts = initI18n();
startSessionServices();
followSession();
followDisplayRecords();
startHostServices();
await texts;

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Providers>
      <AppRoot />
    </Providers>
  </StrictMode>,
);
