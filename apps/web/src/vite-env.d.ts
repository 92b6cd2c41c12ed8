/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_BASE_URL?: string;
  readonly VITE_DEFAULT_TENANT_ID?: string;
}

declare const __APP_VERSION__: string;
declare const __BUILD_TIME__: string;

/** The first-screen part of a translation table (see scripts/first-screen-texts-plugin.ts). */
declare module '*.json?first-screen' {
  const table: import('./core/i18n/translator').TranslationTable;
  export default table;
}
