import { isInsideHost } from '../detect';

function host() {
  if (!isInsideHost()) throw new Error('host bridge used outside the host');
  return window.__VORANDELL_HOST__!;
}

export function invoke<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  try {
    return host().invoke(command, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}

export function channel(onMessage: (message: unknown) => void): object {
  return new (host().Channel)(onMessage);
}
