#!/usr/bin/env node
// Renders the brand images and site icons in public/ from scripts/brand/mark.svg with Debian's
// Chromium. Run after changing the mark: node scripts/brand-images.mjs
import { chromium } from '@playwright/test';
import { readFileSync, writeFileSync } from 'node:fs';

const root = new URL('..', import.meta.url).pathname;
const mark = readFileSync(`${root}scripts/brand/mark.svg`, 'utf8');
const markData = `data:image/svg+xml;base64,${Buffer.from(mark).toString('base64')}`;

/** The mark followed by the product word, its last four letters in the accent colour. */
const logoColorSvg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1320 300" width="1320" height="300">
  <image href="${markData}" x="0" y="18" width="235" height="266"/>
  <text x="270" y="196" textLength="1030" lengthAdjust="spacingAndGlyphs" font-family="Inter, 'DejaVu Sans', sans-serif" font-weight="800" font-size="150" fill="#0b1f33">VORAN<tspan fill="#0b6bcb">DELL</tspan></text>
</svg>
`;
writeFileSync(`${root}public/brand/logo-color.svg`, logoColorSvg);

const square = (size, padding) => `<body style="margin:0;width:${size}px;height:${size}px;display:grid;place-items:center;background:transparent">
  <img src="${markData}" style="height:${size - 2 * padding}px">
</body>`;

const images = [
  ['public/brand/mark.png', 520, 589, `<body style="margin:0"><img src="${markData}" width="520" height="589"></body>`],
  ['public/brand/logo-color.png', 1320, 300, `<body style="margin:0">${logoColorSvg}</body>`],
  ['public/brand/logo-trimmed.png', 1320, 300, `<body style="margin:0">${logoColorSvg}</body>`],
  ['public/brand/logo-152X152.png', 152, 152, square(152, 12)],
  ['public/brand/logo-192X192.png', 192, 192, square(192, 14)],
  ['public/brand/logo-250x250.png', 250, 250, square(250, 18)],
  ['public/brand/logo-512X512.png', 512, 512, square(512, 36)],
  ['public/favicon-32.png', 32, 32, square(32, 1)],
  ['public/favicon-48.png', 48, 48, square(48, 2)],
  ['public/favicon.png', 256, 256, square(256, 10)],
  ['public/apple-touch-icon.png', 180, 180, square(180, 14)],
];

const browser = await chromium.launch({ executablePath: process.env.VORANDELL_CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
for (const [file, width, height, html] of images) {
  const page = await browser.newPage({ viewport: { width, height } });
  await page.setContent(html);
  await page.evaluate(() => Promise.all([...document.images].map((image) => image.decode())));
  await page.screenshot({ path: `${root}${file}`, omitBackground: true });
  await page.close();
  console.log(file);
}
await browser.close();
