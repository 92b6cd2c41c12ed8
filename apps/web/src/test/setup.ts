import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { ensureTables } from '../core/i18n/setup';

// Tests switch languages freely, so both tables are there from the start.
await Promise.all(['es', 'en'].map((language) => ensureTables(language)));

// Waiting for something to appear is not a timing test: a busy machine may take seconds.
configure({ asyncUtilTimeout: 5_000 });

// Vitest runs without globals, so Testing Library cannot register its own clean-up.
afterEach(cleanup);
