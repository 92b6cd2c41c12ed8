import { defineConfig } from '@playwright/test';

/**
 * Every test file gets its own local service on a free port (see e2e/fixtures.ts), serving
 * the e2e build and the API on one origin. Debian's Chromium is used; no browser is downloaded.
 */
export default defineConfig({
  testDir: './e2e',
  workers: 2,
  fullyParallel: false,
  forbidOnly: Boolean(process.env.CI),
  retries: 0,
  // Generous: these machines are shared, and a screen that takes a few seconds on a quiet one can
  // take several times that on a busy one; tests that open several windows took over 2 minutes on
  // busy runs that were otherwise sound. A hang still fails.
  timeout: 300_000,
  expect: { timeout: 30_000 },
  // The JSON report feeds the short failure summary that `make test` prints last (scripts/failure-summary.mjs).
  reporter: [['list'], ['json', { outputFile: 'test-results/report.json' }]],
  use: {
    browserName: 'chromium',
    locale: 'es-ES',
    timezoneId: 'UTC',
    viewport: { width: 1280, height: 800 },
    launchOptions: {
      executablePath: process.env.VORANDELL_CHROMIUM ?? '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
    trace: 'retain-on-failure',
  },
});
