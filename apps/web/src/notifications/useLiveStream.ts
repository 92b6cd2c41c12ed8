import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { authHeaders } from '../core/api/http';
import { apiBaseUrl } from '../core/config';
import { STREAM_OPENED, takeStreamEvent } from './notificationList';
import { browserElectionParts, joinStreamElection } from './streamElection';
import { keepStreamOpen } from './streamReader';

/**
 * Joins the profile's one notification stream while there is a token and in-app notifications are
 * on; a new token or a change of that preference starts over. Answers whether this window holds it.
 */
export function useLiveStream(accessToken: string | null, enabled: boolean): boolean {
  const client = useQueryClient();
  const [leading, setLeading] = useState(false);

  useEffect(() => {
    if (!accessToken || !enabled) return;
    const stop = new AbortController();
    joinStreamElection(
      {
        ...browserElectionParts(),
        openStream: (signal, publish) =>
          keepStreamOpen(
            { url: `${apiBaseUrl}/notifications/stream`, headers: () => authHeaders({}), onEvent: publish, onOpen: () => publish(STREAM_OPENED) },
            signal,
          ),
        onEvent: (event) => takeStreamEvent(client, event),
        onLeading: setLeading,
      },
      stop.signal,
    );
    return () => stop.abort();
  }, [client, accessToken, enabled]);

  return leading;
}
