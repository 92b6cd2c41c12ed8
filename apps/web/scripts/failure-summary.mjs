// Prints each failed browser test with the head of its error, read from Playwright's JSON report.
// The list reporter prints errors among long attachment listings; when only the end of a run's
// output is kept (CI logs), this summary is what still says why a test failed.
import { readFileSync } from 'node:fs';

const HEAD_LINES = 12;
const reportPath = process.argv[2] ?? 'test-results/report.json';

let report;
try {
  report = JSON.parse(readFileSync(reportPath, 'utf8'));
} catch (error) {
  console.log(`(no browser test report at ${reportPath}: ${error.message})`);
  process.exit(0);
}

const plain = (text) => text.replace(/\u001b\[[0-9;]*m/g, '');

function* specsOf(suite) {
  for (const entry of suite.specs ?? []) yield entry;
  for (const inner of suite.suites ?? []) yield* specsOf(inner);
}

const failed = [];
for (const suite of report.suites ?? []) {
  for (const entry of specsOf(suite)) {
    for (const test of entry.tests ?? []) {
      const last = test.results?.at(-1);
      if (!last || last.status === test.expectedStatus || last.status === 'skipped') continue;
      const error = last.errors?.[0] ?? last.error;
      const message = plain(error?.message ?? last.status).split('\n').slice(0, HEAD_LINES).join('\n');
      const where = error?.location ? ` (at ${error.location.file.split('/e2e/').at(-1)}:${error.location.line})` : '';
      failed.push(`✘ ${entry.file}:${entry.line} › ${entry.title} [${last.status}]${where}\n${message.replace(/^/gm, '    ')}`);
    }
  }
}
if (failed.length > 0) console.log(`== failed browser tests (${failed.length})\n${failed.join('\n')}`);
