import { QueryClientProvider } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { BrowserRouter } from 'react-router';
import { ErrorBoundary } from '../errors/ErrorBoundary';
import { appQueryClient } from '../query/queryClient';
import { AppThemeProvider } from '../theme';
import { DialogStackProvider } from '../ui';

/** Application-wide providers, outermost first; everything inside can use each of them. */
export function Providers({ children }: { children: ReactNode }) {
  return (
    <BrowserRouter>
      <AppThemeProvider>
        <QueryClientProvider client={appQueryClient}>
          <DialogStackProvider>
            <ErrorBoundary>{children}</ErrorBoundary>
          </DialogStackProvider>
        </QueryClientProvider>
      </AppThemeProvider>
    </BrowserRouter>
  );
}
