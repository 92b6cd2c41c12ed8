import '@fontsource-variable/inter';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './core/app/AppRoot';
import { Providers } from './core/app/Providers';
import { startHostServices } from './core/host/hostServices';
import { initI18n } from './core/i18n';
import { appQueryClient } from './core/query/queryClient';
import { startSessionServices } from './core/session/session';
import { followDisplayRecords } from './org/displayLink';
import { followSession } from './org/sessionRecords';

initI18n();
startSessionServices();
followSession(appQueryClient);
followDisplayRecords();
startHostServices();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Providers>
      <AppRoot />
    </Providers>
  </StrictMode>,
);
