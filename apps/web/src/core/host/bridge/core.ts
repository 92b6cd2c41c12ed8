import { isInsideHost } from '../detect';

export function invoke<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  if (!isInsideHost()) return Promise.reject(new Error(`host command outside the host: ${command}`));
  return window.__VORANDELL_HOST__!.invoke(command, args) as Promise<T>;
}
