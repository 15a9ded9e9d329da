// Time headless Chromium takes to open HTML reports from disk: from the start of the
// navigation until the page's script has built the table and drawn the charts
// (html[data-ready]) and the page has painted them, the median of several fresh loads; and
// the time a highlight takes, from a click on a table row until the charts show it painted.
// Not a test: it prints figures.
//
// Usage: node bench/report_load.mjs [--runs N] REPORT.html ...
// playwright-core is taken from tests/browser/node_modules (npm ci there first).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL, fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'browser', 'package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
let runs = 5;
if (args[0] === '--runs') {
  runs = Number(args[1]);
  args.splice(0, 2);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'met-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  viewport: { width: 1280, height: 900 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  for (const file of args) {
    const url = pathToFileURL(path.resolve(file)).href;
    const times = [];
    const highlights = [];
    for (let k = 0; k < runs; ++k) {
      const page = await context.newPage();
      const t0 = Date.now();
      await page.goto(url, { waitUntil: 'load', timeout: 0 });  // large reports take long
      await page.waitForSelector('html[data-ready="true"]', { timeout: 0 });
      // One more frame: the table and the map are painted.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      times.push(Date.now() - t0);
      // A click on the third row of the table, timed inside the page until two frames later
      // (the highlight drawn and painted).
      highlights.push(await page.evaluate(() => new Promise((resolve) => {
        const row = document.querySelectorAll('#table tbody tr')[2];
        const t = performance.now();
        row.click();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - t)));
      })));
      await page.close();
    }
    times.sort((a, b) => a - b);
    highlights.sort((a, b) => a - b);
    const mb = fs.statSync(file).size / 1e6;
    console.log(`${file}: ${mb.toFixed(2)} MB, opened in ${(times[Math.floor(times.length / 2)] / 1000).toFixed(2)} s ` +
      `(median of ${runs}; fastest ${(times[0] / 1000).toFixed(2)} s, slowest ${(times[times.length - 1] / 1000).toFixed(2)} s); ` +
      `highlight ${highlights[Math.floor(highlights.length / 2)].toFixed(0)} ms (median; slowest ${highlights[highlights.length - 1].toFixed(0)} ms)`);
  }
} finally {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
