/** Settings fixed when the client is built. */

declare global {
  interface Window {
    /** Set by the desktop host when it is told which server to use. */
    readonly __VORANDELL_API_URL__?: string;
  }
}

/** API base address; every request path is relative to it. The desktop host's setting wins over the build's. */
export const apiBaseUrl: string =
  (typeof window !== 'undefined' && window.__VORANDELL_API_URL__) || import.meta.env.VITE_API_BASE_URL || 'http://localhost:8787/api/v1';

/** Tenant sent when neither the session nor the device remembers one; none is configured by default. */
export const defaultTenantId: string | null = import.meta.env.VITE_DEFAULT_TENANT_ID || null;

export const buildInfo = {
  version: __APP_VERSION__,
  environment: 'desktop',
  builtAt: __BUILD_TIME__,
} as const;
