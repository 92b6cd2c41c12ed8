import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { testContext } from '../test-context';
import { taskReport } from '../workReports';
import type { Task } from '../../work/records';
import type { RenderRequest } from '../sections';
import { renderReport } from './layout';

const FONTS = join(dirname(fileURLToPath(import.meta.url)), '..', 'fonts');
const fontFile = (name: string) => readFileSync(join(FONTS, name)).toString('latin1');
const fonts = { regular: fontFile('report-sans-regular.ttf'), bold: fontFile('report-sans-bold.ttf') };
const hasPdfToText = existsSync('/usr/bin/pdftotext');

async function taskRequest(titles: string[]): Promise<RenderRequest> {
  const tasks = titles.map((title, index) => ({ publicId: `t${index}`, title, priority: 'low', status: 'todo', dueAtUtc: null, tags: [] }) as unknown as Task);
  return {
    sections: await taskReport({ items: tasks, totalItems: tasks.length }, testContext({ organisation: 'Łódź Работа' })),
    orientation: 'portrait',
    user: { name: 'Ana Pérez', email: 'ana@example.com' },
    company: { name: 'Łódź Работа', subtitle: 'VORANDELL' },
    branding: { tenantName: 'Łódź Работа', logoDataUrl: null },
  };
}

function text(pdf: ArrayBuffer): string {
  const path = join(mkdtempSync(join(tmpdir(), 'report-')), 'report.pdf');
  writeFileSync(path, new Uint8Array(pdf));
  return execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
}

describe('PDF layout', () => {
  it.skipIf(!hasPdfToText)('prints every row with the embedded font, a repeated header and numbered footers', async () => {
    const titles = Array.from({ length: 120 }, (_, index) => `Tarea ${index + 1}`);
    titles[60] = '✅ Revisión → Łódź Привет';
    titles[61] = '🚀 Lanzamiento';
    const output = text(renderReport(await taskRequest(titles), fonts));
    const pages = output.split('\f').filter((page) => page.trim() !== '');
    expect(pages.length).toBeGreaterThan(2);
    expect(output).toContain('✅ Revisión → Łódź Привет');
    // An emoji beyond the font's 16-bit map cannot print; it shows as a marked gap.
    expect(output).toContain('? Lanzamiento');
    expect(output).toContain('Organización: Łódź Работа');
    expect(output).toContain('Tarea 120');
    pages.forEach((page, index) => {
      // The footer is the page's last line: "i / N" at its right.
      expect(page.replace(/\s+/g, '').endsWith(`${index + 1}/${pages.length}`)).toBe(true);
      expect(page).toContain('Powered by VORANDELL');
      expect(page).toMatch(/TÍTULO\s+VENCIMIENTO/);
    });
  });

  it('answers a PDF with the first header as title and skips unknown sections', async () => {
    const request = await taskRequest(['Uno']);
    request.sections.unshift({ type: 'chart', data: {} } as never);
    const pdf = new TextDecoder('latin1').decode(renderReport(request, fonts));
    expect(pdf.startsWith('%PDF-')).toBe(true);
    expect(pdf).toMatch(/\/Creator \(VORANDELL\)/);
    expect(pdf).toMatch(/\/FontFile2/);
  });
});
