import { readFileSync } from 'node:fs';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { chunkGraph } from './scripts/chunk-graph-plugin.ts';
import { firstScreenTexts } from './scripts/first-screen-texts-plugin.ts';

const { version } = JSON.parse(readFileSync(new URL('./package.json', import.meta.url), 'utf8')) as { version: string };

/** Values compiled into the client; shared with the unit-test configuration. */
export const buildDefines = {
  __APP_VERSION__: JSON.stringify(version),
  __BUILD_TIME__: JSON.stringify(new Date().toISOString()),
};

const nodeModule = (names: string) => new RegExp(`[\\\\/]node_modules[\\\\/](${names})[\\\\/]`);

/**
 * Library chunks that change less often than the client itself, so a new release leaves them
 * cached. UI components, icons, date pickers and charts are deliberately not grouped: a group takes
 * the modules it depends on along, so each lands in the chunks of the screens that use it and the
 * sign-in screen does not download them.
 */
const vendorChunks = [
  { name: 'react', test: nodeModule('react|react-dom|scheduler'), priority: 30 },
  { name: 'ui-core', test: nodeModule('@mui[\\\\/]system|@mui[\\\\/]styled-engine|@mui[\\\\/]utils|@mui[\\\\/]private-theming|@emotion[\\\\/][^\\\\/]+|stylis|clsx|prop-types|react-is|@babel[\\\\/]runtime'), priority: 10 },
  { name: 'router', test: nodeModule('react-router|cookie|set-cookie-parser'), priority: 20 },
  { name: 'query', test: nodeModule('@tanstack[\\\\/]react-query|@tanstack[\\\\/]query-core'), priority: 20 },
];

// The e2e build calls the API on its own origin: the test service serves page and API on one port.
export default defineConfig(({ mode }) => ({
  plugins: [react(), firstScreenTexts(), chunkGraph(new URL(`./build-reports/${mode}-chunks.json`, import.meta.url).pathname)],
  base: '/',
  define: {
    ...buildDefines,
    ...(mode === 'e2e' ? { 'import.meta.env.VITE_API_BASE_URL': JSON.stringify('/api/v1') } : {}),
  },
  server: { port: 5273, strictPort: true },
  preview: { port: 5273, strictPort: true },
  build: {
    sourcemap: false,
    target: 'es2022',
    // The UI kit chunk (React, MUI, Emotion) is one cacheable library; its budget is checked by the bundle-size script.
    chunkSizeWarningLimit: 600,
    rolldownOptions: { output: { codeSplitting: { groups: vendorChunks } } },
  },
}));
