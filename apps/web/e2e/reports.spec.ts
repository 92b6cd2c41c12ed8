import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import type { Page, TestInfo } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test } from './fixtures';

const UNICODE_TITLE = '✅ Revisión → Łódź';
const BATCH = 105;
const batchTitle = (index: number) => `Informe de lote ${String(index).padStart(3, '0')}`;

/** Generates the selected report and reads the previewed PDF's text with pdftotext. */
async function generatedPdfText(page: Page, testInfo: TestInfo, fileName: string): Promise<string> {
  await page.getByRole('button', { name: 'Generar PDF' }).click();
  const dialog = page.getByRole('dialog');
  const viewer = dialog.locator(`iframe[title="${fileName}"]`);
  await expect(viewer).toBeAttached({ timeout: 60_000 });
  const address = await viewer.getAttribute('src');
  expect(address).toMatch(/^blob:/);
  const bytes = await page.evaluate(async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())), address!);
  const path = testInfo.outputPath(fileName);
  writeFileSync(path, Buffer.from(bytes));
  return execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
}

test("a task report holds the organisation, every page's total and Unicode titles intact", async ({ page, api, demoPassword }, testInfo) => {
  const session = await api.signIn(demoUsers.member);
  for (const title of [UNICODE_TITLE, ...Array.from({ length: BATCH }, (_, index) => batchTitle(index + 1))]) {
    const created = await api.call('POST', '/tasks', { session, body: { title, timezone: 'Europe/Madrid' } });
    expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  }
  const total = (await api.call('GET', '/tasks/mine?limit=1', { session })).body.meta!.totalItems!;
  expect(total).toBeGreaterThan(100);
  const organisation = (await api.call<{ name: string }>('GET', '/tenant', { session })).body.data!.name;

  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/reports');
  await expect(page.getByRole('heading', { name: 'Reportes', level: 1 })).toBeVisible();
  await page.getByRole('button', { name: 'Tareas', exact: true }).click();
  await expect(page.getByText('Listado de tareas por estado, prioridad y etiquetas.')).toBeVisible();
  const text = await generatedPdfText(page, testInfo, 'tasks-report.pdf');

  expect(text).toContain(`Organización: ${organisation}`);
  expect(text).toContain(UNICODE_TITLE);
  // The KPI values sit on the line above their labels, Total first: the count of every page.
  const lines = text.split('\n');
  const labels = lines.findIndex((line) => /^\s*TOTAL\s+POR HACER/.test(line));
  expect(labels).toBeGreaterThan(0);
  expect(lines[labels - 1]!.trim().split(/\s+/)[0]).toBe(String(total));
  for (let index = 1; index <= BATCH; index += 1) expect(text).toContain(batchTitle(index));
  const pages = text.split('\f').filter((part) => part.trim() !== '');
  expect(pages.length).toBeGreaterThan(1);
  expect(pages.at(-1)!.replace(/\s+/g, '')).toContain(`${pages.length}/${pages.length}`);
});

test('the overview report of the widest scope renders its breakdown', async ({ page, demoPassword }, testInfo) => {
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto('/reports');
  await expect(page.getByRole('button', { name: 'Resumen', exact: true })).toHaveAttribute('aria-pressed', 'true');
  // An owner may see the whole organisation, so that is where the overview opens.
  await expect(page.getByRole('combobox', { name: 'Alcance' })).toHaveText('Toda la organización');
  const text = await generatedPdfText(page, testInfo, 'overview-global-report.pdf');
  expect(text).toContain('RESUMEN EJECUTIVO');
  expect(text).toContain('Alcance: Toda la organización');
  expect(text).toMatch(/CUMPLIMIENTO POR ESPACIO[\s\S]*CUMPLIMIENTO POR USUARIO[\s\S]*PRÓXIMOS VENCIMIENTOS/);
  expect(text).toContain('Operaciones');
  expect(text).toContain('Powered by VORANDELL');

  await page.getByRole('button', { name: 'Cerrar' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
});
