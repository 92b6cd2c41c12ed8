/**
 * The desktop host injects this object into every page of its own content before the page's
 * scripts run; its presence is how the client knows it runs inside the host.
 */
export interface HostBridge {
  /** Sends a host command; resolves with its JSON answer or rejects with the host's error text. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** A channel the host posts a command's progress messages to; passed among the command's arguments. */
  Channel: new (onmessage: (message: unknown) => void) => object;
}

declare global {
  interface Window {
    __VORANDELL_HOST__?: HostBridge;
  }
}

export function isInsideHost(): boolean {
  return typeof window !== 'undefined' && window.__VORANDELL_HOST__ !== undefined;
}
