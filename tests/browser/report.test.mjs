// Opens the HTML reports of a run of both programs in Chromium, as a user would: the page
// loads from disk without a console error or a request for anything outside the file; the
// table sorts (separation included), filters and finds showers by number, code and name; the
// maps follow the table's filter, switch frame and projection, zoom and reset, label the
// showers that disagree most, and download as SVG and PNG; a click highlights a shower
// without moving the page; the print layout and the dark colour scheme; the marks of flags
// that come only from the comparison across 0/360. Screenshots are saved for a person to
// look at.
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

let browser;
let profile;
let scratch;

const LAUNCH_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

before(async () => {
  // A new empty profile; the machine's network is closed, and nothing must try it.
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'met-chromium-'));
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'met-report-'));
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: LAUNCH_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  for (const d of [profile, scratch]) if (d) fs.rmSync(d, { recursive: true, force: true });
});

// Opens a report in a fresh context and collects every console error, page error and
// request for anything but the file itself.
async function open(file, { width = 1280, height = 900, colorScheme = 'light' } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, colorScheme, acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  const url = pathToFileURL(path.resolve(file)).href;
  page.on('request', (r) => { if (r.url() !== url && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) problems.push('request: ' + r.url()); });
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return { page, problems, close: () => context.close() };
}

async function frames(page, n = 2) {
  for (let k = 0; k < n; ++k) await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
}

// The values of one table column on the current page, as numbers (an empty cell is null).
async function columnValues(page, label) {
  return page.evaluate((label) => {
    const ths = [...document.querySelectorAll('#table thead th')];
    const i = ths.findIndex((th) => th.textContent === label);
    return [...document.querySelectorAll('#table tbody tr')].map((tr) => {
      const t = tr.children[i].childNodes[0].textContent.trim();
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

async function shownCount(page) {
  const shown = await page.locator('#shown').textContent();
  const m = shown.match(/ of (\d+) shown/);
  return m ? Number(m[1]) : 0;
}

async function sortAndFilter(page, label) {
  const header = page.locator('#table thead th', { hasText: new RegExp('^' + label + '$') });
  await header.click();
  assert.equal(await header.getAttribute('aria-sort'), 'ascending');
  assertOrdered(await columnValues(page, label), 1);
  await header.click();
  assert.equal(await header.getAttribute('aria-sort'), 'descending');
  assertOrdered(await columnValues(page, label), -1);

  // Only the showers out of tolerance: every row shown has a marked value, as many rows are
  // shown as the counts say, and every chart draws exactly those showers.
  const outAny = Number(await page.locator('#out-any').textContent());
  await page.locator('#show').selectOption('out');
  assert.equal(await shownCount(page), outAny);
  const unmarked = await page.evaluate(() =>
    [...document.querySelectorAll('#table tbody tr')].filter((tr) => !tr.querySelector('td.out')).length);
  assert.equal(unmarked, 0);
  assertOrdered(await columnValues(page, label), -1);
  const drawn = await page.evaluate(() => [...document.querySelectorAll('figure[data-figure]')].map((f) => Number(f.dataset.drawn)));
  assert.ok(drawn.length > 0 && drawn.every((n) => n <= outAny && n > 0), 'charts follow the filter: ' + drawn);
  await page.locator('#show').selectOption('all');
}

// A click on a shower's marker highlights it in place: the page does not move, its row is
// marked on the table's page, and the table scrolls to it only when asked.
async function markerClickStaysInPlace(page, figureSelector, line) {
  await page.locator(figureSelector).scrollIntoViewIfNeeded();
  const point = await page.evaluate(([sel, line]) => document.querySelector(sel).reportFigure.screenPoint(line), [figureSelector, line]);
  assert.ok(point, 'marker of line ' + line + ' drawn');
  const before = await page.evaluate(() => window.scrollY);
  await page.mouse.click(point.x, point.y);
  await frames(page);
  assert.equal(await page.evaluate(() => window.scrollY), before, 'no scroll jump on a marker click');
  const selRow = page.locator('#table tbody tr.sel');
  assert.equal(await selRow.getAttribute('data-line'), String(line));
  const note = page.locator(figureSelector + ' .selected-note');
  assert.match(await note.textContent(), /Highlighted: IAU \d+/);
  await note.locator('.to-row').click();
  await frames(page);
  const inView = await selRow.evaluate((tr) => {
    const b = tr.getBoundingClientRect();
    const w = document.querySelector('.table-wrap').getBoundingClientRect();
    return b.top >= w.top && b.bottom <= w.bottom && b.top >= 0 && b.bottom <= window.innerHeight;
  });
  assert.ok(inView, 'the row is shown when asked');
  // A click on a row in view highlights in place too.
  const y = await page.evaluate(() => window.scrollY);
  const next = page.locator('#table tbody tr.sel + tr');
  const nextLine = await next.getAttribute('data-line');
  await next.click();
  assert.equal(await page.locator('#table tbody tr.sel').getAttribute('data-line'), nextLine);
  assert.equal(await page.evaluate(() => window.scrollY), y, 'no scroll jump on a row click');
}

// The names of a few showers put into a report's data, as a run with the published list
// given writes them.
function withNames(file) {
  const html = fs.readFileSync(file, 'utf8');
  const open = '<script type="application/json" id="report-data">';
  const a = html.indexOf(open) + open.length;
  const b = html.indexOf('</script>', a);
  const data = JSON.parse(html.slice(a, b));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  const names = { 4: ['GEM', 'Geminids', '1', '(3200) Phaethon'], 7: ['PER', 'Perseids', '1', '109P/Swift-Tuttle'],
    13: ['LEO', 'Leonids', '1', '55P/Tempel-Tuttle'] };
  let named = 0;
  for (const r of data.rows) {
    const n = names[r[col.iau]];
    if (!n) continue;
    [r[col.code], r[col.name], r[col.status], r[col.parent]] = n;
    ++named;
  }
  const json = JSON.stringify(data).replace(/</g, '\\u003c');
  const out = path.join(scratch, 'named-' + path.basename(file));
  fs.writeFileSync(out, html.slice(0, a) + json + html.slice(b));
  return { file: out, named };
}

async function downloadText(page, button) {
  const [dl] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const p = path.join(scratch, dl.suggestedFilename());
  await dl.saveAs(p);
  return { name: dl.suggestedFilename(), bytes: fs.readFileSync(p) };
}

test('radiants report', async () => {
  const { page, problems, close } = await open(radiantsReport);
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  assert.ok(data.rows.length > 0);
  const map = page.locator('#fig-map');

  // Every shower is drawn; the strong ones by default are those whose radiants lie farther
  // apart than the larger of the RA and DEC tolerances; the 15 farthest apart are labelled.
  assert.equal(Number(await map.getAttribute('data-drawn')), data.rows.length);
  const beyond = Number(await page.locator('#beyond-sep').textContent());
  assert.equal(Number(await map.getAttribute('data-strong')), beyond);
  const bySep = data.rows.filter((r) => r[col.sep] !== null).sort((a, b) => b[col.sep] - a[col.sep] || a[col.line] - b[col.line]);
  const labels = (await map.getAttribute('data-labels')).split(',');
  assert.equal(labels.length, 15);
  assert.deepEqual(labels, bySep.slice(0, 15).map((r) => String(r[col.iau])));
  assert.equal(await map.getAttribute('data-projection'), 'hammer');

  // Strong by another choice: Vg out of tolerance.
  await page.locator('#strong-by').selectOption('vg');
  const vgOut = data.rows.filter((r) => r[col.method] !== '-' && (r[data.columns.length] & 8)).length;
  assert.equal(Number(await map.getAttribute('data-strong')), vgOut);
  await page.locator('#strong-by').selectOption('sep');

  // Hovering a predicted marker names the shower and shows both radiants.
  const strongLine = bySep[0][col.line];
  await map.scrollIntoViewIfNeeded();
  const spot = await page.evaluate((line) => document.querySelector('#fig-map').reportFigure.screenPoint(line), strongLine);
  await page.mouse.move(spot.x, spot.y);
  const tip = page.locator('#tip');
  await tip.waitFor({ state: 'visible' });
  assert.match(await tip.textContent(), new RegExp('IAU ' + bySep[0][col.iau] + ', AdNo ' + bySep[0][col.adno]));
  assert.match(await tip.textContent(), /catalogue.*predicted.*deviation/s);
  await page.mouse.move(0, 0);

  await page.setViewportSize({ width: 1600, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'radiants-1600.png') });
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-sun-hammer.png') });

  // Zoom with the wheel about the pointer, pan by dragging, reset.
  const box = await page.locator('#fig-map canvas.overlay').boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  await page.mouse.move(cx, cy);
  await page.mouse.wheel(0, -600);
  await frames(page, 3);
  const zoom = Number(await map.getAttribute('data-zoom'));
  assert.ok(zoom > 1.5, 'zoomed in: ' + zoom);
  await page.mouse.down();
  await page.mouse.move(cx + 80, cy + 40, { steps: 4 });
  await page.mouse.up();
  await frames(page, 3);
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-zoomed.png') });
  await page.locator('#fig-map .reset').click();
  assert.equal(Number(await map.getAttribute('data-zoom')), 1);

  // Projection and frame.
  await page.locator('#projection').selectOption('plate');
  assert.equal(await map.getAttribute('data-projection'), 'plate');
  await page.locator('.switch button[data-frame="eq"]').click();
  assert.equal(await map.getAttribute('data-frame'), 'eq');
  assert.equal(Number(await map.getAttribute('data-drawn')), data.rows.length);
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-eq-plate.png') });
  await page.locator('#projection').selectOption('hammer');
  await page.locator('#colour-by').selectOption('sep');
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-eq-by-separation.png') });
  await page.locator('.switch button[data-frame="sun"]').click();
  await page.locator('#colour-by').selectOption('method');

  // Downloads: the map as a standalone SVG that parses as SVG, and as PNG; a histogram too.
  const svg = await downloadText(page, page.locator('#fig-map .dl-svg'));
  assert.match(svg.name, /\.svg$/);
  const parsed = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    // Markers of one style are drawn as the parts of one path: count the parts.
    const parts = [...doc.querySelectorAll('path')].reduce((n, p) => n + (p.getAttribute('d').match(/M/g) || []).length, 0);
    return { error: doc.querySelector('parsererror') !== null, root: doc.documentElement.localName,
      ns: doc.documentElement.namespaceURI, marks: parts };
  }, svg.bytes.toString('utf8'));
  assert.deepEqual([parsed.error, parsed.root, parsed.ns], [false, 'svg', 'http://www.w3.org/2000/svg']);
  assert.ok(parsed.marks > data.rows.length, 'markers in the SVG: ' + parsed.marks);
  const png = await downloadText(page, page.locator('#fig-map .dl-png'));
  assert.deepEqual([...png.bytes.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
  const hist = await downloadText(page, page.locator('#deviations figure').first().locator('.dl-svg'));
  const histOk = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    return doc.querySelector('parsererror') === null && doc.querySelectorAll('rect').length > 5 && !text.includes('class=');
  }, hist.bytes.toString('utf8'));
  assert.ok(histOk, 'histogram SVG parses and carries its styles');

  // Sorting by separation, then the filter: the map follows it.
  await sortAndFilter(page, 'Sep');
  await sortAndFilter(page, '\u0394RA');
  await page.locator('#show').selectOption('strong');
  assert.equal(await shownCount(page), beyond);
  assert.equal(Number(await map.getAttribute('data-drawn')), beyond);
  await page.locator('#show').selectOption('all');

  // The first columns stay in place while the table scrolls sideways.
  await page.setViewportSize({ width: 760, height: 900 });
  await frames(page, 3);
  const stuck = await page.evaluate(() => {
    const wrap = document.querySelector('.table-wrap');
    const cell = () => document.querySelector('#table tbody tr td:nth-child(2)').getBoundingClientRect().left;
    const x0 = cell();
    wrap.scrollLeft = 400;
    const x1 = cell();
    wrap.scrollLeft = 0;
    return { scrollable: wrap.scrollWidth > wrap.clientWidth, moved: x1 - x0 };
  });
  assert.ok(stuck.scrollable);
  assert.equal(Math.round(stuck.moved), 0, 'the IAU column stays in place');
  // Labels keep their size at 760 px.
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-760.png') });
  await page.setViewportSize({ width: 1280, height: 900 });
  await frames(page, 3);

  // A click on a marker and on a row: highlight in place, no scroll jump.
  await markerClickStaysInPlace(page, '#fig-map', strongLine);

  // Print: no controls, the map image with its legend, the whole table.
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const printed = await page.evaluate(() => ({
    controls: [...document.querySelectorAll('.controls, .fig-tools, .pager')].filter((e) => getComputedStyle(e).display !== 'none').length,
    image: (() => { const i = document.querySelector('#fig-map img.print-image'); return i ? getComputedStyle(i).display : 'none'; })(),
    canvas: getComputedStyle(document.querySelector('#fig-map .canvas-box')).display,
    rows: document.querySelectorAll('#table tbody tr').length,
    note: document.getElementById('print-note').textContent,
  }));
  assert.equal(printed.controls, 0);
  assert.equal(printed.image, 'block');
  assert.equal(printed.canvas, 'none');
  assert.equal(printed.rows, data.rows.length);
  assert.match(printed.note, new RegExp('All ' + data.rows.length + ' showers'));
  await page.pdf({ path: path.join(shotDir, 'radiants-print.pdf'), printBackground: true, preferCSSPageSize: true });
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  await page.emulateMedia({ media: 'screen' });
  assert.equal(await page.locator('#table tbody tr').count(), Math.min(200, data.rows.length));

  assert.deepEqual(problems, []);
  await close();
});

test('radiants report: showers found by number, code and name', async () => {
  const named = withNames(radiantsReport);
  assert.ok(named.named > 2);
  const { page, problems, close } = await open(named.file);
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  const count = (iau) => data.rows.filter((r) => r[col.iau] === iau).length;
  const heads = await page.locator('#table thead th').allTextContents();
  assert.ok(heads.includes('Code') && heads.includes('Name') && heads.includes('Parent'));
  for (const [query, iau] of [['gem', 4], ['GEM', 4], ['Perse', 7], ['leonids', 13], ['4', 4]]) {
    await page.locator('#find').fill(query);
    assert.equal(await shownCount(page), count(iau), query);
    assert.equal(Number(await page.locator('#fig-map').getAttribute('data-drawn')), count(iau), 'map follows the search: ' + query);
    const iaus = await columnValues(page, 'IAU');
    assert.ok(iaus.every((v) => v === iau), query);
  }
  await page.locator('#find').fill('Geminids');
  const row = page.locator('#table tbody tr').first();
  await row.click();
  assert.match(await page.locator('#fig-map .selected-note').textContent(), /IAU 4 GEM Geminids, AdNo \d+/);
  const line = Number(await row.getAttribute('data-line'));
  await page.locator('#fig-map').scrollIntoViewIfNeeded();
  const spot = await page.evaluate((line) => document.querySelector('#fig-map').reportFigure.screenPoint(line), line);
  await page.mouse.move(spot.x, spot.y);
  await page.locator('#tip').waitFor({ state: 'visible' });
  assert.match(await page.locator('#tip').textContent(), /IAU 4 GEM Geminids, AdNo/);
  await page.locator('#find').fill('');
  await page.locator('#fig-map').screenshot({ path: path.join(shotDir, 'radiants-map-named.png') });
  const labels = await page.locator('#fig-map').getAttribute('data-labels');
  assert.equal(labels.split(',').length, 15);
  assert.deepEqual(problems, []);
  await close();
});

test('radiants report in dark mode', async () => {
  const { page, problems, close } = await open(radiantsReport, { colorScheme: 'dark', width: 1280 });
  const colours = await page.evaluate(() => {
    const canvas = document.querySelector('#fig-map canvas.base');
    const px = canvas.getContext('2d').getImageData(2, 2, 1, 1).data;
    return { body: getComputedStyle(document.body).backgroundColor, canvas: [px[0], px[1], px[2]] };
  });
  const dark = (rgb) => rgb.every((v) => v < 60);
  assert.ok(dark(colours.body.match(/\d+/g).map(Number)), 'page background ' + colours.body);
  assert.ok(dark(colours.canvas), 'map background ' + colours.canvas);
  await page.screenshot({ path: path.join(shotDir, 'radiants-dark.png') });
  assert.deepEqual(problems, []);
  await close();
});

test('elements report', async () => {
  const { page, problems, close } = await open(elementsReport);
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  // Every shower whose two values of an element are numbers is drawn on that plot.
  for (const key of ['q', 'e', 'peri', 'node', 'incl']) {
    const finite = data.rows.filter((r) => typeof r[col[key]] === 'number' && typeof r[col[key + '_rec']] === 'number').length;
    assert.equal(Number(await page.locator('#fig-' + key).getAttribute('data-drawn')), finite, key);
  }
  await page.setViewportSize({ width: 1600, height: 900 });
  await frames(page, 3);
  await page.locator('#plots').screenshot({ path: path.join(shotDir, 'elements-plots-1600.png') });
  await page.setViewportSize({ width: 1280, height: 900 });
  await frames(page, 3);

  // The node of IAU 128: listed only because 359.7 and 1.572 were compared as plain
  // numbers; the table marks it and shows the difference the short way round beside it.
  await page.locator('#find').fill('128');
  const cell = page.locator('#table tbody tr').first().locator('td.wrap');
  assert.equal(await cell.count(), 1);
  assert.match(await cell.textContent(), /^-358\.128 \u21bb 1\.872$/);
  assert.match(await cell.getAttribute('class'), /\bout\b/);
  assert.equal(Number(await page.locator('#fig-node').getAttribute('data-drawn')), 1);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'elements-iau128.png') });
  // Values no orbit can have carry their mark (Vg above 72 km/s, e above 10).
  const odd = data.rows.find((r) => r[data.columns.length + 1] & 0b11100);
  if (odd) {
    await page.locator('#find').fill(String(odd[col.iau]));
    assert.ok(await page.locator('#table td.impossible').count() > 0, 'IAU ' + odd[col.iau] + ': impossible value marked');
  }
  await page.locator('#find').fill('');

  await sortAndFilter(page, '\u0394q');
  const line = data.rows.find((r) => r[col.iau] === 128)[col.line];
  await markerClickStaysInPlace(page, '#fig-node', line);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'elements-table.png') });
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  await page.pdf({ path: path.join(shotDir, 'elements-print.pdf'), printBackground: true, preferCSSPageSize: true });
  assert.deepEqual(problems, []);
  await close();
});
