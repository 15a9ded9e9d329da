// Saves a picture of an HTML report from headless Chromium: the whole window, one element,
// or the whole page; on a light or dark system; on screen or as printed.
//
// Usage: node tests/browser/screenshot.mjs REPORT.html OUT.png [--width PX] [--height PX]
//          [--selector CSS] [--full] [--dark] [--print] [--eval JS]
//   --width      window width in px (default 760, the width of a README page)
//   --selector   picture of the first element that matches (default: #fig-map when there is one)
//   --full       the whole page instead of an element
//   --dark       the system prefers a dark colour scheme
//   --print      the page as printed (print media; the page's own print preparation runs)
//   --eval       JavaScript run in the page before the picture (for example a click)
// OUT.pdf instead of OUT.png prints the page to PDF as the browser prints it (with --print).
// playwright-core comes from tests/browser/node_modules (npm ci there first).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const positional = [];
const opt = { width: '760', height: '900' };
for (let k = 0; k < args.length; ++k) {
  const a = args[k];
  if (a === '--full' || a === '--dark' || a === '--print') opt[a.slice(2)] = true;
  else if (a.startsWith('--')) opt[a.slice(2)] = args[++k];
  else positional.push(a);
}
const [report, out] = positional;
if (!report || !out) {
  console.error('Usage: node tests/browser/screenshot.mjs REPORT.html OUT.png [--width PX] [--height PX] ' +
    '[--selector CSS] [--full] [--dark] [--print] [--eval JS]');
  process.exit(2);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'met-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  viewport: { width: Number(opt.width), height: Number(opt.height) },
  colorScheme: opt.dark ? 'dark' : 'light',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.resolve(report)).href);
  await page.waitForSelector('html[data-ready="true"]');
  if (opt.eval) await page.evaluate(opt.eval);
  if (opt.print) {
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  }
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const selector = opt.selector || (opt.full ? null : (await page.$('#fig-map')) ? '#fig-map' : null);
  if (out.endsWith('.pdf')) {
    // As the browser prints it: A4 landscape, the page's print style sheet.
    await page.pdf({ path: out, printBackground: true, preferCSSPageSize: true });
  } else if (selector && !opt.full) {
    await page.locator(selector).first().screenshot({ path: out });
  } else {
    await page.screenshot({ path: out, fullPage: Boolean(opt.full) });
  }
  console.log('Wrote ' + out);
} finally {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
