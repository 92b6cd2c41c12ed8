#!/usr/bin/env node
// Reports the gzip size of what the entry page loads before anything is shown (the entry
// script, its style sheet and the preloaded chunks) and fails when it exceeds the budget.
// Usage: node scripts/bundle-size.mjs [dist folder] (after npm run build).
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const BUDGET_KB = Number(process.env.VORANDELL_BUNDLE_BUDGET_KB ?? 450);
const dist = resolve(process.argv[2] ?? new URL('../dist', import.meta.url).pathname);
const html = readFileSync(join(dist, 'index.html'), 'utf8');

const loaded = [
  ...[...html.matchAll(/<script[^>]*type="module"[^>]*src="([^"]+)"/g)].map((m) => ['entry', m[1]]),
  ...[...html.matchAll(/<link[^>]*rel="modulepreload"[^>]*href="([^"]+)"/g)].map((m) => ['preload', m[1]]),
  ...[...html.matchAll(/<link[^>]*rel="stylesheet"[^>]*href="([^"]+)"/g)].map((m) => ['style', m[1]]),
];
if (!loaded.some(([kind]) => kind === 'entry')) {
  console.error(`bundle-size: no entry script in ${join(dist, 'index.html')}`);
  process.exit(2);
}

const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8);
let total = 0;
console.log(`${'kind'.padEnd(8)} ${'raw kB'.padStart(8)} ${'gzip kB'.padStart(8)}  file`);
for (const [kind, address] of loaded) {
  const bytes = readFileSync(join(dist, address.replace(/^\//, '')));
  const gzip = gzipSync(bytes, { level: 9 }).length;
  total += gzip;
  console.log(`${kind.padEnd(8)} ${kb(bytes.length)} ${kb(gzip)}  ${address}`);
}
console.log(`total gzip ${kb(total).trim()} kB, budget ${BUDGET_KB} kB`);
if (total > BUDGET_KB * 1024) {
  console.error('bundle-size: over budget');
  process.exit(1);
}
