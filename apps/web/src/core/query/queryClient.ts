import { QueryClient } from '@tanstack/react-query';
import { dropWithSession } from '../session/sessionCaches';

/** Cache defaults every server query inherits unless its screen says otherwise. */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: 60_000,
        gcTime: 600_000,
        retry: 1,
        refetchOnWindowFocus: false,
      },
      mutations: { retry: false },
    },
  });
}

/** The one cache of the running client; emptied whenever the signed-in user changes. */
export const appQueryClient = dropWithSession(createQueryClient());
