#!/usr/bin/env node
// Reports the gzip size of what the first screen (sign-in) downloads before anything is shown —
// the entry script, its style sheet, the chunks the page preloads and the Spanish first-screen
// texts that start-up fetches before painting — and fails when it exceeds the budget. Then reports each lazily loaded screen: its own chunk and what it adds beyond the
// first screen. Usage: node scripts/bundle-size.mjs [dist folder] (after npm run build).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const BUDGET_KB = Number(process.env.VORANDELL_BUNDLE_BUDGET_KB ?? 200);
const here = new URL('..', import.meta.url).pathname;
const dist = resolve(process.argv[2] ?? join(here, 'dist'));
const graphFile = join(here, 'build-reports', 'production-chunks.json');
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

const gzipOf = new Map();
const gzip = (file) => {
  if (!gzipOf.has(file)) gzipOf.set(file, gzipSync(readFileSync(join(dist, file)), { level: 9 }).length);
  return gzipOf.get(file);
};
const kb = (bytes) => (bytes / 1024).toFixed(1);
const pad = (text, width) => String(text).padStart(width);

function summaryRow(figure, value, goal, holds) {
  if (!process.env.VORANDELL_BENCH_SUMMARY) return;
  execFileSync(join(here, '..', '..', 'scripts', 'bench-row'), [figure, value, goal, holds]);
}

const graph = existsSync(graphFile) ? JSON.parse(readFileSync(graphFile, 'utf8')) : null;
const startTexts = graph?.find((chunk) => /i18n\/es\.json\?first-screen$/.test(chunk.source ?? ''));
if (startTexts) loaded.push(['texts', `/${startTexts.file}`]);

let firstScreen = 0;
const initial = new Set();
console.log(`${'kind'.padEnd(8)} ${pad('raw kB', 8)} ${pad('gzip kB', 8)}  file`);
for (const [kind, address] of loaded) {
  const file = address.replace(/^\//, '');
  initial.add(file);
  firstScreen += gzip(file);
  console.log(`${kind.padEnd(8)} ${pad(kb(readFileSync(join(dist, file)).length), 8)} ${pad(kb(gzip(file)), 8)}  ${address}`);
}
const within = firstScreen <= BUDGET_KB * 1024;
console.log(`sign-in route: total gzip ${kb(firstScreen)} kB, budget ${BUDGET_KB} kB`);
summaryRow('web: sign-in route (gzip, with preloads)', `${kb(firstScreen)} kB`, `<= ${BUDGET_KB} kB`, within ? 'yes' : 'no');

if (graph) {
  const chunks = new Map(graph.map((chunk) => [chunk.file, chunk]));
  const closure = (file, into = new Set()) => {
    if (into.has(file)) return into;
    into.add(file);
    for (const next of chunks.get(file)?.imports ?? []) closure(next, into);
    return into;
  };
  const screens = [...chunks.values()].filter((chunk) => chunk.isDynamicEntry && chunk.source?.startsWith('src/') && !initial.has(chunk.file));
  console.log(`\nlazily loaded modules: own chunk, and everything they add to the sign-in route (gzip kB)`);
  console.log(`${pad('own', 8)} ${pad('adds', 8)}  source`);
  const rows = screens.map((chunk) => {
    const adds = [...closure(chunk.file)].filter((file) => !initial.has(file)).reduce((sum, file) => sum + gzip(file), 0);
    return { source: chunk.source, own: gzip(chunk.file), adds };
  });
  for (const row of rows.sort((a, b) => b.adds - a.adds)) console.log(`${pad(kb(row.own), 8)} ${pad(kb(row.adds), 8)}  ${row.source}`);
} else {
  console.log(`(no chunk graph at ${graphFile}: build with vite to list the screens)`);
}
if (!within) {
  console.error('bundle-size: over budget');
  process.exit(1);
}
