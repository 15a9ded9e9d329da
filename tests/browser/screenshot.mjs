// Saves a picture of the Sun-centred sky map of a radiants report, at the width of a
// README page, from headless Chromium.
//
// Usage: node tests/browser/screenshot.mjs REPORT.html OUT.png [WIDTH]   (WIDTH in px, default 760)
// playwright-core comes from tests/browser/node_modules (npm ci there first).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [report, out, width = '760'] = process.argv.slice(2);
if (!report || !out) {
  console.error('Usage: node tests/browser/screenshot.mjs REPORT.html OUT.png [WIDTH]');
  process.exit(2);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'met-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  viewport: { width: Number(width), height: 900 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.resolve(report)).href);
  await page.waitForSelector('html[data-ready="true"]');
  await page.locator('#wrap-map-sun').screenshot({ path: out });
  console.log('Wrote ' + out);
} finally {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
