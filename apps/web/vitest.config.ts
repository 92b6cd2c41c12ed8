import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { firstScreenTexts } from './scripts/first-screen-texts-plugin.ts';
import { buildDefines } from './vite.config.ts';

export default defineConfig({
  plugins: [react(), firstScreenTexts()],
  define: buildDefines,
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
  },
});
