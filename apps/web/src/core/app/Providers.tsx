import type { ReactNode } from 'react';
import { BrowserRouter } from 'react-router';
import { ErrorBoundary } from '../errors/ErrorBoundary';
import { AppThemeProvider } from '../theme';
import { DialogStackProvider } from '../ui/dialog-stack';

/**
 * Application-wide providers, outermost first; everything inside can use each of them. The query
 * cache is not among them: it comes with the signed-in frame (`QueryScope`), so the sign-in screen
 * does not download the query library.
 */
export function Providers({ children }: { children: ReactNode }) {
  return (
    <BrowserRouter>
      <AppThemeProvider>
        <DialogStackProvider>
          <ErrorBoundary>{children}</ErrorBoundary>
        </DialogStackProvider>
      </AppThemeProvider>
    </BrowserRouter>
  );
}
