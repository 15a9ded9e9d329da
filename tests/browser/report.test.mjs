// Opens the HTML reports of a run of both programs in Chromium, as a user would: the page
// loads from disk without a console error or a request for anything outside the file, every
// shower with a prediction has its pair of markers on both sky maps, the table sorts by a
// click and filters, a row highlights its shower on the charts, and screenshots of the maps
// and plots are saved for a person to look at.
//
// Environment: RADIANTS_REPORT and ELEMENTS_REPORT (the two HTML files), SHOT_DIR (where the
// screenshots go), CHROMIUM (default /usr/bin/chromium).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const radiantsReport = process.env.RADIANTS_REPORT;
const elementsReport = process.env.ELEMENTS_REPORT;
const shotDir = process.env.SHOT_DIR;
assert.ok(radiantsReport && elementsReport && shotDir, 'RADIANTS_REPORT, ELEMENTS_REPORT and SHOT_DIR must be set');
fs.mkdirSync(shotDir, { recursive: true });

let context;
let profile;

before(async () => {
  // A new empty profile; the machine's network is closed, and nothing must try it.
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'met-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 900 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  if (context) await context.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// Opens a report and collects every console error, page error and request for anything but
// the file itself.
async function open(file) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  const url = pathToFileURL(path.resolve(file)).href;
  page.on('request', (r) => { if (r.url() !== url) problems.push('request: ' + r.url()); });
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return { page, problems };
}

// The values of one table column on the current page, as numbers (an empty cell is null).
async function columnValues(page, label) {
  return page.evaluate((label) => {
    const ths = [...document.querySelectorAll('#table thead th')];
    const i = ths.findIndex((th) => th.textContent === label);
    return [...document.querySelectorAll('#table tbody tr')].map((tr) => {
      const t = tr.children[i].textContent;
      return t === '' ? null : Number(t);
    });
  }, label);
}

function assertOrdered(values, direction) {
  const present = values.filter((v) => v !== null);
  const firstMissing = values.indexOf(null);
  if (firstMissing >= 0) assert.ok(values.slice(firstMissing).every((v) => v === null), 'empty cells come last');
  for (let k = 1; k < present.length; ++k) {
    assert.ok(direction * (present[k] - present[k - 1]) >= 0, `row ${k}: ${present[k - 1]} then ${present[k]}`);
  }
}

async function sortAndFilter(page, label) {
  const header = page.locator('#table thead th', { hasText: new RegExp('^' + label + '$') });
  await header.click();
  assert.equal(await header.getAttribute('aria-sort'), 'ascending');
  assertOrdered(await columnValues(page, label), 1);
  await header.click();
  assert.equal(await header.getAttribute('aria-sort'), 'descending');
  assertOrdered(await columnValues(page, label), -1);

  // Only the showers out of tolerance: every row shown has a marked value, and as many rows
  // are shown as the counts say.
  const outAny = Number(await page.locator('#out-any').textContent());
  await page.locator('#only-out').check();
  const shown = await page.locator('#shown').textContent();
  assert.match(shown, new RegExp(' of ' + outAny + ' shown'));
  const unmarked = await page.evaluate(() =>
    [...document.querySelectorAll('#table tbody tr')].filter((tr) => !tr.querySelector('td.out')).length);
  assert.equal(unmarked, 0);
  assertOrdered(await columnValues(page, label), -1);
  await page.locator('#only-out').uncheck();
}

// Clicking a table row highlights that shower's markers and nothing else.
async function rowHighlights(page) {
  const row = page.locator('#table tbody tr').nth(3);
  const line = await row.getAttribute('data-line');
  await row.click();
  const lit = await page.evaluate(() => [...document.querySelectorAll('svg circle.hl')].map((c) => c.dataset.line));
  assert.ok(lit.length > 0, 'markers highlighted');
  assert.ok(lit.every((l) => l === line), 'only the markers of line ' + line);
  assert.equal(await row.getAttribute('class'), 'sel');
}

test('radiants report', async () => {
  const { page, problems } = await open(radiantsReport);
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  assert.ok(data.rows.length > 0);

  // One pair of markers per shower with a prediction on each map; a ring alone without one.
  const mismatches = await page.evaluate(() => {
    const data = JSON.parse(document.getElementById('report-data').textContent);
    const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
    const bad = [];
    for (const id of ['map-sun', 'map-eq']) {
      const count = (cls) => {
        const n = new Map();
        for (const c of document.querySelectorAll('#' + id + ' circle.' + cls)) {
          n.set(c.dataset.line, (n.get(c.dataset.line) || 0) + 1);
        }
        return n;
      };
      const cat = count('cat');
      const pred = count('pred');
      for (const r of data.rows) {
        const line = String(r[col.line]);
        const predicted = r[col.method] !== '-';
        const marker = document.querySelector('#' + id + ' circle.cat[data-line="' + line + '"]');
        if (cat.get(line) !== 1) bad.push(id + ' line ' + line + ': ' + cat.get(line) + ' catalogue markers');
        if ((pred.get(line) || 0) !== (predicted ? 1 : 0)) bad.push(id + ' line ' + line + ': predicted marker');
        if (marker && (marker.dataset.iau !== String(r[col.iau]) || marker.dataset.adno !== String(r[col.adno]))) {
          bad.push(id + ' line ' + line + ': data-iau/data-adno');
        }
      }
    }
    return bad;
  });
  assert.deepEqual(mismatches.slice(0, 10), []);

  // Hovering a predicted marker (one that no other marker covers) names the shower and shows
  // both radiants.
  const spot = await page.evaluate(() => {
    for (const c of document.querySelectorAll('#map-sun g.out circle.pred')) {
      const b = c.getBoundingClientRect();
      const x = b.left + b.width / 2, y = b.top + b.height / 2;
      if (y > 0 && y < window.innerHeight && document.elementFromPoint(x, y) === c) {
        return { x, y, iau: c.dataset.iau, adno: c.dataset.adno };
      }
    }
    return null;
  });
  assert.ok(spot, 'an uncovered marker in view');
  await page.mouse.move(spot.x, spot.y);
  const tip = page.locator('#tip');
  await tip.waitFor({ state: 'visible' });
  const { iau, adno } = spot;
  const tipText = await tip.textContent();
  assert.match(tipText, new RegExp('IAU ' + iau + ', AdNo ' + adno));
  assert.match(tipText, /catalogue.*predicted.*deviation/s);

  await page.screenshot({ path: path.join(shotDir, 'radiants-page.png'), fullPage: false });
  await page.mouse.move(0, 0);
  await page.locator('#wrap-map-sun').screenshot({ path: path.join(shotDir, 'radiants-map-sun.png') });
  await page.locator('.switch button[data-map="map-eq"]').click();
  assert.ok(await page.locator('#map-eq').isVisible());
  assert.ok(!(await page.locator('#map-sun').isVisible()));
  await page.locator('#wrap-map-eq').screenshot({ path: path.join(shotDir, 'radiants-map-eq.png') });
  await page.locator('#deviations').screenshot({ path: path.join(shotDir, 'radiants-histograms.png') });

  await sortAndFilter(page, '\u0394RA');
  await rowHighlights(page);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'radiants-table.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

test('elements report', async () => {
  const { page, problems } = await open(elementsReport);
  // Every shower whose two values of an element are numbers has one marker on that plot.
  const mismatches = await page.evaluate(() => {
    const data = JSON.parse(document.getElementById('report-data').textContent);
    const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
    const bad = [];
    for (const key of ['q', 'e', 'peri', 'node', 'incl']) {
      const n = new Map();
      for (const c of document.querySelectorAll('#scatter-' + key + ' circle[data-line]')) {
        n.set(c.dataset.line, (n.get(c.dataset.line) || 0) + 1);
      }
      for (const r of data.rows) {
        const finite = typeof r[col[key]] === 'number' && typeof r[col[key + '_rec']] === 'number';
        if ((n.get(String(r[col.line])) || 0) !== (finite ? 1 : 0)) bad.push(key + ' line ' + r[col.line]);
      }
    }
    return bad;
  });
  assert.deepEqual(mismatches.slice(0, 10), []);
  await page.locator('#plots').screenshot({ path: path.join(shotDir, 'elements-plots.png') });
  await sortAndFilter(page, '\u0394q');
  await rowHighlights(page);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'elements-table.png') });
  assert.deepEqual(problems, []);
  await page.close();
});
