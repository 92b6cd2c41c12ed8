import type { Session } from './types';

/** Messages the windows of one client exchange about the shared session. */
export type AuthMessage = { type: 'session'; session: Session } | { type: 'logout' };

const CHANNEL_NAME = 'vorandell.auth';

let channel: BroadcastChannel | null | undefined;

function authChannel(): BroadcastChannel | null {
  if (channel === undefined) {
    channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_NAME) : null;
  }
  return channel;
}

export function postAuthMessage(message: AuthMessage): void {
  authChannel()?.postMessage(message);
}

export function listenAuthMessages(onMessage: (message: AuthMessage) => void): () => void {
  const current = authChannel();
  if (!current) return () => undefined;
  const handler = (event: MessageEvent<unknown>) => {
    const message = event.data as Partial<AuthMessage> | null;
    if (message?.type === 'logout') onMessage({ type: 'logout' });
    else if (message?.type === 'session' && message.session?.accessToken) {
      onMessage({ type: 'session', session: message.session });
    }
  };
  current.addEventListener('message', handler);
  return () => current.removeEventListener('message', handler);
}
