import type { jsPDF } from 'jspdf';
import regularUrl from '../fonts/report-sans-regular.ttf?url';
import boldUrl from '../fonts/report-sans-bold.ttf?url';

/** The family every report text is set in: Inter with monochrome symbols (see scripts/report-fonts.py). */
export const FAMILY = 'ReportSans';

export interface FontFiles {
  regular: string;
  bold: string;
}

/** The bytes as the "binary string" jsPDF's file store expects. */
function binaryString(bytes: Uint8Array): string {
  const parts: string[] = [];
  const step = 0x8000;
  for (let at = 0; at < bytes.length; at += step) parts.push(String.fromCharCode(...bytes.subarray(at, at + step)));
  return parts.join('');
}

async function fontFile(url: string): Promise<string> {
  const answer = await fetch(url);
  if (!answer.ok) throw new Error(`Report font could not be loaded (${answer.status})`);
  return binaryString(new Uint8Array(await answer.arrayBuffer()));
}

let loading: Promise<FontFiles> | null = null;

/** The two faces, read once per worker; a failed read is tried again at the next report. */
export function loadFontFiles(): Promise<FontFiles> {
  if (!loading) {
    loading = Promise.all([fontFile(regularUrl), fontFile(boldUrl)]).then(([regular, bold]) => ({ regular, bold }));
    loading.catch(() => (loading = null));
  }
  return loading;
}

interface EmbeddedFont {
  metadata?: { cmap?: { unicode?: { codeMap?: Record<number, number> } } };
}

/** Registers both faces with the document; answers which characters they can draw. */
export function embedFonts(doc: jsPDF, files: FontFiles): (codePoint: number) => boolean {
  doc.addFileToVFS('report-sans-regular.ttf', files.regular);
  doc.addFileToVFS('report-sans-bold.ttf', files.bold);
  doc.addFont('report-sans-regular.ttf', FAMILY, 'normal');
  doc.addFont('report-sans-bold.ttf', FAMILY, 'bold');
  doc.setFont(FAMILY, 'normal');
  const font = (doc as unknown as { internal: { getFont(name: string, style: string): EmbeddedFont } }).internal.getFont(FAMILY, 'normal');
  const codeMap = font.metadata?.cmap?.unicode?.codeMap ?? {};
  // Both faces are cut from the same ranges, so the normal face's map answers for the bold one.
  return (codePoint) => (codeMap[codePoint] ?? 0) > 0;
}
