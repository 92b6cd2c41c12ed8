import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The e2e build calls the API on its own origin: the test service serves page and API on one port.
export default defineConfig(({ mode }) => ({
  plugins: [react()],
  base: '/',
  define: mode === 'e2e' ? { 'import.meta.env.VITE_API_BASE_URL': JSON.stringify('/api/v1') } : {},
  server: { port: 5273, strictPort: true },
  preview: { port: 5273, strictPort: true },
  build: { sourcemap: false, target: 'es2022' },
}));
