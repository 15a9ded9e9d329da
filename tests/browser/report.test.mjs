// Opens the HTML reports of a run of both programs in Chromium, as a user would: the page
// loads from disk without a console error or a request for anything outside the file; the
// table sorts (separation included), filters and finds showers by number, code and name; the
// maps follow the table's filter, switch frame and projection, zoom, pan and reset, label
// the showers that disagree most by their codes, colour by Vg or separation with a colour
// bar, keep their labels readable at 760 px, and download as SVG and PNG; a click highlights
// a shower without moving the page; the table's first columns stay while it scrolls
// sideways; the print layout and the dark colour scheme of both reports; the marks of flags
// that come only from the comparison across 0/360 and of values no orbit can have; the
// glossary. The parents report: the map draws every predicted radiant joined to its
// candidates' catalogued radiants and follows the table's filter and search (by
// designation, name and shower code), the highlight shows a row's candidates in place,
// sorting by MOID and separation, projection and frame, downloads, print and dark mode.
// Screenshots are saved for a person to look at.
//
// Environment: RADIANTS_REPORT and ELEMENTS_REPORT (the two HTML files of a run on the
// published list, the showers named by the list with --list), PARENTS_REPORT (the parents
// program's report of examples/parents/parents.txt and CometEls.txt against the list),
// SHOT_DIR (where the screenshots go), CHROMIUM (default /usr/bin/chromium).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const radiantsReport = process.env.RADIANTS_REPORT;
const elementsReport = process.env.ELEMENTS_REPORT;
const parentsReport = process.env.PARENTS_REPORT;
const shotDir = process.env.SHOT_DIR;
assert.ok(radiantsReport && elementsReport && parentsReport && shotDir,
  'RADIANTS_REPORT, ELEMENTS_REPORT, PARENTS_REPORT and SHOT_DIR must be set');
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
      const first = tr.children[i].childNodes[0];
      const t = first ? first.textContent.trim() : '';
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
async function markerClickStaysInPlace(page, figureSelector, line, named = /Highlighted: IAU \d+/) {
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
  assert.match(await note.textContent(), named);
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

// The smallest text a chart draws must stay readable (CSS px; the canvas is not scaled).
const SMALLEST_TEXT = 10;

// The shower's label on the map: its code, or its IAU number when it has none.
function labelOf(r, col) {
  return r[col.code] ? String(r[col.code]) : String(r[col.iau]);
}

// The rows of the data whose value in a column marks what no orbit can have (the mark bit
// of that column is set).
function impossibleRows(data, col, key) {
  const c = data.columns[col[key]];
  return data.rows.filter((r) => c.mark >= 0 && (r[data.columns.length + 1] >> c.mark) & 1);
}

// The glossary's terms.
async function glossaryTerms(page) {
  return page.locator('#glossary dt').allTextContents();
}

// Printing: no control shown, every chart as its image, and the table whole (the published
// list has fewer rows than a printout holds) with a note saying so.
// Returns the rows shown on screen before, which endPrint finds again after printing.
async function checkPrint(page, data, figureIds, noun = 'showers') {
  const onScreen = await page.locator('#table tbody tr').count();
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const printed = await page.evaluate((ids) => ({
    controls: [...document.querySelectorAll('.controls, .fig-tools, .pager')].filter((e) => getComputedStyle(e).display !== 'none').length,
    images: ids.map((id) => { const i = document.querySelector('#' + id + ' img.print-image'); return i ? getComputedStyle(i).display : 'none'; }),
    canvases: ids.map((id) => getComputedStyle(document.querySelector('#' + id + ' .canvas-box')).display),
    rows: document.querySelectorAll('#table tbody tr').length,
    note: document.getElementById('print-note').textContent,
  }), figureIds);
  assert.equal(printed.controls, 0);
  assert.deepEqual(printed.images, figureIds.map(() => 'block'));
  assert.deepEqual(printed.canvases, figureIds.map(() => 'none'));
  assert.equal(printed.rows, data.rows.length);
  assert.match(printed.note, new RegExp('All ' + data.rows.length + ' ' + noun));
  return onScreen;
}

async function endPrint(page, onScreen) {
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  await page.emulateMedia({ media: 'screen' });
  assert.equal(await page.locator('#table tbody tr').count(), onScreen, 'the table\'s page as before printing');
}

// The first columns (Line, IAU, AdNo, Code) stay in place while the table scrolls sideways,
// and scrolled to its end the last column is whole inside the table's box.
async function checkStickyColumns(page, sticky = 4) {
  const r = await page.evaluate((sticky) => {
    const wrap = document.querySelector('.table-wrap');
    const row = document.querySelector('#table tbody tr');
    const lefts = () => [...row.children].slice(0, sticky).map((td) => td.getBoundingClientRect().left);
    const x0 = lefts();
    wrap.scrollLeft = wrap.scrollWidth;
    const x1 = lefts();
    const last = row.lastElementChild.getBoundingClientRect();
    const box = wrap.getBoundingClientRect();
    const out = { scrollable: wrap.scrollWidth > wrap.clientWidth, moved: x1.map((x, k) => x - x0[k]),
      lastInside: last.right <= box.right + 1 && last.left >= x1[sticky - 1], wrapWidth: wrap.clientWidth };
    wrap.scrollLeft = 0;
    return out;
  }, sticky);
  assert.deepEqual(r.moved.map(Math.round), Array(sticky).fill(0), 'the first ' + sticky + ' columns stay in place');
  assert.ok(r.lastInside, 'the last column is reachable');
  return r;
}

// A chart's smallest text at this width, and that the canvas is drawn at its size on the page.
async function checkReadableText(page, selector) {
  const r = await page.evaluate((sel) => {
    const el = document.querySelector(sel);
    const c = el.querySelector('canvas.base');
    return { smallest: Number(el.dataset.smallestText), shown: c.getBoundingClientRect().width, drawn: el.reportFigure.width };
  }, selector);
  assert.ok(r.smallest >= SMALLEST_TEXT, selector + ': smallest text ' + r.smallest + ' px');
  assert.ok(Math.abs(r.shown - r.drawn) < 1, selector + ': canvas drawn at ' + r.drawn + ' px, shown at ' + r.shown);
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
  // apart than the larger of the RA and DEC tolerances; the 15 farthest apart are labelled
  // with their codes.
  assert.equal(Number(await map.getAttribute('data-drawn')), data.rows.length);
  const beyond = Number(await page.locator('#beyond-sep').textContent());
  assert.equal(Number(await map.getAttribute('data-strong')), beyond);
  const bySep = data.rows.filter((r) => r[col.sep] !== null).sort((a, b) => b[col.sep] - a[col.sep] || a[col.line] - b[col.line]);
  const labels = (await map.getAttribute('data-labels')).split(',');
  assert.deepEqual(labels, bySep.slice(0, 15).map((r) => labelOf(r, col)));
  assert.ok(labels.filter((l) => /^[A-Z]{3}$/.test(l)).length >= 12, 'labels are codes: ' + labels);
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
  assert.match(await tip.textContent(), new RegExp('IAU ' + bySep[0][col.iau] + ' ' + bySep[0][col.code] + '.*, AdNo ' + bySep[0][col.adno]));
  assert.match(await tip.textContent(), /catalogue.*predicted.*deviation/s);
  await page.mouse.move(0, 0);

  await page.setViewportSize({ width: 1600, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'radiants-1600.png') });
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-sun-hammer.png') });

  // Zoom with the wheel about the pointer, pan by dragging (a shower's marker moves with the
  // pointer), reset.
  const box = await page.locator('#fig-map canvas.overlay').boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  await page.mouse.move(cx, cy);
  await page.mouse.wheel(0, -600);
  await frames(page, 3);
  const zoom = Number(await map.getAttribute('data-zoom'));
  assert.ok(zoom > 1.5, 'zoomed in: ' + zoom);
  const pointAt = (line) => page.evaluate((l) => document.querySelector('#fig-map').reportFigure.screenPoint(l), line);
  const centreLine = await page.evaluate(([x, y]) => {
    const f = document.querySelector('#fig-map').reportFigure;
    const b = f.overlay.getBoundingClientRect();
    let best = null, bestD = Infinity;
    for (let i = 0; i < f.hits.length; i += 3) {
      const d = (b.left + f.hits[i] - x) ** 2 + (b.top + f.hits[i + 1] - y) ** 2;
      if (d < bestD) { bestD = d; best = f.hits[i + 2]; }
    }
    return best;
  }, [cx, cy]);
  const before = await pointAt(centreLine);
  await page.mouse.down();
  await page.mouse.move(cx + 80, cy + 40, { steps: 4 });
  await page.mouse.up();
  await frames(page, 3);
  const after = await pointAt(centreLine);
  assert.ok(Math.abs(after.x - before.x - 80) < 2 && Math.abs(after.y - before.y - 40) < 2,
    'pan moves the view with the pointer: ' + JSON.stringify([before, after]));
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

  // Colour by method: no colour bar. By Vg and by separation: a colour bar, drawn as a scale
  // from one end of the map's colours to the other.
  assert.equal(await map.getAttribute('data-colour-bar'), '');
  for (const by of ['vg', 'sep']) {
    await page.locator('#colour-by').selectOption(by);
    const bar = (await map.getAttribute('data-colour-bar')).split(',').map(Number);
    assert.equal(bar.length, 4, 'colour bar by ' + by);
    const ends = await page.evaluate((b) => {
      const f = document.querySelector('#fig-map').reportFigure;
      const ctx = f.base.getContext('2d');
      const px = (x) => [...ctx.getImageData(Math.round(x * f.ratio), Math.round((b[1] + b[3] / 2) * f.ratio), 1, 1).data].slice(0, 3);
      return [px(b[0] + 2), px(b[0] + b[2] / 2), px(b[0] + b[2] - 2)];
    }, bar);
    const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    assert.ok(dist(ends[0], ends[2]) > 150 && dist(ends[0], ends[1]) > 50, 'a colour scale by ' + by + ': ' + JSON.stringify(ends));
  }
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-eq-by-separation.png') });
  await page.locator('.switch button[data-frame="sun"]').click();
  await page.locator('#colour-by').selectOption('method');
  assert.equal(await map.getAttribute('data-colour-bar'), '');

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

  // Values no orbit can have carry their mark: the published list has a predicted Vg of
  // some 1,155 km/s (e = 868).
  const impossible = impossibleRows(data, col, 'vg_pred').concat(impossibleRows(data, col, 'e'));
  assert.ok(impossible.length > 0, 'the published list has values no orbit can have');
  await page.locator('#find').fill(String(impossible[0][col.iau]));
  const marked = page.locator('#table td.impossible');
  assert.ok(await marked.count() > 0, 'IAU ' + impossible[0][col.iau] + ': impossible value marked');
  assert.match(await marked.first().textContent(), /\u26a0/);
  await page.locator('#find').fill('');

  // The first columns stay in place while the table scrolls sideways, at 1600 and at 760 px;
  // the table takes the window's width. The map's labels keep a readable size at 760 px.
  await page.setViewportSize({ width: 1600, height: 900 });
  await frames(page, 3);
  const wide = await checkStickyColumns(page);
  assert.ok(wide.wrapWidth >= 1600 - 2 * 24 - 4, 'the table takes the window\'s width: ' + wide.wrapWidth);
  await page.setViewportSize({ width: 760, height: 900 });
  await frames(page, 3);
  assert.ok((await checkStickyColumns(page)).scrollable);
  await checkReadableText(page, '#fig-map');
  await page.screenshot({ path: path.join(shotDir, 'radiants-760.png') });
  await map.screenshot({ path: path.join(shotDir, 'radiants-map-760.png') });
  await page.setViewportSize({ width: 1280, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'radiants-1280.png') });

  // A click on a marker and on a row: highlight in place, no scroll jump.
  await markerClickStaysInPlace(page, '#fig-map', strongLine);

  // The glossary explains the method letters, the solutions, D, MOID and the markers.
  const terms = await glossaryTerms(page);
  for (const t of ['Q, B, W, A, H, P', 'Solution 1, 2', 'D', 'MOID 1, 2', 'Sep', 'Marks in the table', 'Markers on the maps']) {
    assert.ok(terms.includes(t), 'glossary: ' + t);
  }

  // Print: no controls, the map image with its legend, the whole table.
  const onScreen = await checkPrint(page, data, ['fig-map']);
  await page.pdf({ path: path.join(shotDir, 'radiants-print.pdf'), printBackground: true, preferCSSPageSize: true });
  await endPrint(page, onScreen);

  assert.deepEqual(problems, []);
  await close();
});

test('radiants report: showers found by number, code and name', async () => {
  const { page, problems, close } = await open(radiantsReport);
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  const heads = await page.locator('#table thead th').allTextContents();
  for (const h of ['Code', 'Name', 'Status', 'Parent']) assert.ok(heads.includes(h), h);
  // Every shower of the published list is named by it.
  assert.ok(data.rows.every((r) => typeof r[col.code] === 'string' && typeof r[col.name] === 'string'));

  // A number finds an IAU number; other text a code in any case or a part of a name in any
  // case; the map follows the search.
  const found = (q) => /^\d+$/.test(q) ? data.rows.filter((r) => String(r[col.iau]) === q) :
    data.rows.filter((r) => r[col.code].toLowerCase() === q.toLowerCase() || r[col.name].toLowerCase().includes(q.toLowerCase()));
  const gem = data.rows.filter((r) => r[col.code] === 'GEM');
  assert.ok(gem.length > 0 && gem.every((r) => r[col.iau] === 4 && r[col.name] === 'Geminids'));
  for (const query of ['GEM', 'gem', 'geminid', 'GEMINIDS', 'Perseids', '4']) {
    const expected = found(query);
    assert.ok(expected.length > 0, query);
    if (query.toLowerCase().startsWith('gem')) assert.ok(gem.every((r) => expected.includes(r)), query + ' finds every GEM');
    await page.locator('#find').fill(query);
    assert.equal(await shownCount(page), expected.length, query);
    assert.equal(Number(await page.locator('#fig-map').getAttribute('data-drawn')), expected.length, 'map follows the search: ' + query);
    assert.deepEqual(await columnValues(page, 'IAU'), expected.slice(0, 200).map((r) => r[col.iau]), query);
  }
  // A part of a name finds the showers of other codes whose names hold it.
  assert.ok(found('geminid').some((r) => r[col.code] !== 'GEM'), 'geminid: ' + found('geminid').map((r) => r[col.name]));

  // The highlight and the tooltip name the shower by its code and name.
  await page.locator('#find').fill('GEM');
  const row = page.locator('#table tbody tr').first();
  await row.click();
  assert.match(await page.locator('#fig-map .selected-note').textContent(), /IAU 4 GEM Geminids, AdNo \d+/);
  const line = Number(await row.getAttribute('data-line'));
  await page.locator('#fig-map').scrollIntoViewIfNeeded();
  const spot = await page.evaluate((line) => document.querySelector('#fig-map').reportFigure.screenPoint(line), line);
  await page.mouse.move(spot.x, spot.y);
  await page.locator('#tip').waitFor({ state: 'visible' });
  assert.match(await page.locator('#tip').textContent(), /IAU 4 GEM Geminids, AdNo/);
  await page.locator('#fig-map').screenshot({ path: path.join(shotDir, 'radiants-map-gem.png') });
  await page.locator('#find').fill('');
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
  await page.setViewportSize({ width: 760, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'radiants-dark-760.png') });
  assert.deepEqual(problems, []);
  await close();
});

test('elements report', async () => {
  const { page, problems, close } = await open(elementsReport);
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  const plots = ['q', 'e', 'peri', 'node', 'incl'];
  // Every shower whose two values of an element are numbers is drawn on that plot.
  for (const key of plots) {
    const finite = data.rows.filter((r) => typeof r[col[key]] === 'number' && typeof r[col[key + '_rec']] === 'number').length;
    assert.equal(Number(await page.locator('#fig-' + key).getAttribute('data-drawn')), finite, key);
  }
  await page.setViewportSize({ width: 1600, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'elements-1600.png') });
  await page.locator('#plots').screenshot({ path: path.join(shotDir, 'elements-plots-1600.png') });
  // At 1600 px the table takes the window's width and its first columns stay in place while
  // it scrolls sideways to its last column.
  const wide = await checkStickyColumns(page);
  assert.ok(wide.wrapWidth >= 1600 - 2 * 24 - 4, 'the table takes the window\'s width: ' + wide.wrapWidth);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'elements-table-1600.png') });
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
  // Values no orbit can have carry their mark (the published list has an e of 868).
  const odd = impossibleRows(data, col, 'e').concat(impossibleRows(data, col, 'vg'), impossibleRows(data, col, 'e_rec'));
  assert.ok(odd.length > 0, 'the published list has values no orbit can have');
  await page.locator('#find').fill(String(odd[0][col.iau]));
  const marked = page.locator('#table td.impossible');
  assert.ok(await marked.count() > 0, 'IAU ' + odd[0][col.iau] + ': impossible value marked');
  assert.match(await marked.first().textContent(), /\u26a0/);
  await page.locator('#find').fill('');

  await sortAndFilter(page, '\u0394q');
  const line = data.rows.find((r) => r[col.iau] === 128)[col.line];
  await markerClickStaysInPlace(page, '#fig-node', line);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'elements-table.png') });
  await page.screenshot({ path: path.join(shotDir, 'elements-1280.png') });

  // At 760 px: the plots' text keeps its size, the first columns stay in place.
  await page.setViewportSize({ width: 760, height: 900 });
  await frames(page, 3);
  for (const key of plots) await checkReadableText(page, '#fig-' + key);
  assert.ok((await checkStickyColumns(page)).scrollable);
  await page.screenshot({ path: path.join(shotDir, 'elements-760.png') });
  await page.setViewportSize({ width: 1280, height: 900 });
  await frames(page, 3);

  const terms = await glossaryTerms(page);
  for (const t of ['q, e, \u03c9, \u03a9, i', 'Marks in the table', 'Plots']) assert.ok(terms.includes(t), 'glossary: ' + t);

  // Print: no controls, every plot as its image, the whole table.
  const onScreen = await checkPrint(page, data, plots.map((k) => 'fig-' + k));
  await page.pdf({ path: path.join(shotDir, 'elements-print.pdf'), printBackground: true, preferCSSPageSize: true });
  await endPrint(page, onScreen);
  assert.deepEqual(problems, []);
  await close();
});

test('elements report in dark mode', async () => {
  const { page, problems, close } = await open(elementsReport, { colorScheme: 'dark', width: 1280 });
  const colours = await page.evaluate(() => {
    const canvas = document.querySelector('#fig-q canvas.base');
    const px = canvas.getContext('2d').getImageData(2, 2, 1, 1).data;
    return { body: getComputedStyle(document.body).backgroundColor, canvas: [px[0], px[1], px[2]],
      cell: getComputedStyle(document.querySelector('#table tbody td:nth-child(8)')).backgroundColor };
  });
  const dark = (rgb) => rgb.every((v) => v < 60);
  assert.ok(dark(colours.body.match(/\d+/g).map(Number)), 'page background ' + colours.body);
  assert.ok(dark(colours.canvas), 'plot background ' + colours.canvas);
  assert.ok(dark(colours.cell.match(/\d+/g).map(Number)), 'table cell ' + colours.cell);
  await page.screenshot({ path: path.join(shotDir, 'elements-dark.png') });
  assert.deepEqual(problems, []);
  await close();
});

// The parents report's data: the columns by key, the candidates of each row and the
// candidate showers.
async function parentsData(page) {
  const data = await page.evaluate(() => JSON.parse(document.getElementById('report-data').textContent));
  const col = Object.fromEntries(data.columns.map((c, i) => [c.key, i]));
  const lc = Object.fromEntries(data.links.columns.map((k, i) => [k, i]));
  const cands = new Map(data.rows.map((r, i) => [r, data.links.of[i]]));
  const marksOf = (r) => r[data.columns.length + 1];
  const predicted = (r) => typeof r[col.lam_pred] === 'number';
  return { data, col, lc, cands, marksOf, predicted };
}

test('parents report', async () => {
  const { page, problems, close } = await open(parentsReport);
  const { data, col, lc, cands, marksOf, predicted } = await parentsData(page);
  assert.ok(data.rows.length > 100, 'rows: ' + data.rows.length);
  const map = page.locator('#fig-map');
  assert.equal(await map.getAttribute('data-projection'), 'hammer');
  assert.equal(await map.getAttribute('data-frame'), 'sun');

  // Every predicted radiant is drawn, those with a candidate strong; every row's candidates
  // are joined to it, each candidate shower's catalogued radiant drawn once.
  const drawnRows = (rows) => rows.filter(predicted);
  const linksOf = (rows) => drawnRows(rows).reduce((n, r) => n + cands.get(r).length, 0);
  const ringsOf = (rows) => new Set(drawnRows(rows).flatMap((r) => cands.get(r).map((c) => c[0]))).size;
  const checkMap = async (rows, what) => {
    assert.equal(Number(await map.getAttribute('data-drawn')), drawnRows(rows).length, what + ': markers');
    assert.equal(Number(await map.getAttribute('data-links')), linksOf(rows), what + ': joins');
    assert.equal(Number(await map.getAttribute('data-rings')), ringsOf(rows), what + ': candidate radiants');
  };
  await checkMap(data.rows, 'all rows');
  assert.ok(linksOf(data.rows) > 200, 'joins: ' + linksOf(data.rows));
  assert.equal(Number(await map.getAttribute('data-strong')), drawnRows(data.rows).filter((r) => marksOf(r) & 1).length);
  // Labels: the rows whose best candidate ranks first, smallest D first, by designation and code.
  const labelled = data.rows.filter((r) => (marksOf(r) & 4) && predicted(r))
    .sort((a, b) => a[col.d] - b[col.d] || a[col.line] - b[col.line]).slice(0, 15)
    .map((r) => r[col.body] + ' ' + r[col.code]);
  assert.deepEqual((await map.getAttribute('data-labels')).split(','), labelled);
  for (const pair of ['1P ETA', '109P PER', 'C/1861 G1 (Thatcher) LYR', '55P LEO']) assert.ok(labelled.includes(pair), pair);

  // The table's counts and filters; the map follows the filter.
  assert.equal(await shownCount(page), data.rows.length);
  for (const [value, id, bit] of [['cand', '#rows-cand', 1], ['first', '#rows-first', 4]]) {
    await page.locator('#show').selectOption(value);
    const expected = data.rows.filter((r) => marksOf(r) & bit);
    assert.equal(await shownCount(page), Number(await page.locator(id).textContent()), value);
    assert.equal(await shownCount(page), expected.length, value);
    await checkMap(expected, value);
  }
  await page.locator('#show').selectOption('all');

  // Sorting by MOID and by separation, both ways; rows without a value last.
  for (const label of ['MOID', 'Sep', 'D_SH']) {
    const header = page.locator('#table thead th', { hasText: new RegExp('^' + label + '$') });
    await header.click();
    assert.equal(await header.getAttribute('aria-sort'), 'ascending');
    assertOrdered(await columnValues(page, label), 1);
    await header.click();
    assertOrdered(await columnValues(page, label), -1);
  }
  await page.locator('#table thead th', { hasText: /^Designation$/ }).click();

  // Hovering Halley's node 1 names it and lists its candidates with the eta Aquariids first.
  const halley1 = data.rows.find((r) => r[col.body] === '1P' && r[col.node] === 1);
  assert.equal(halley1[col.code], 'ETA');
  await map.scrollIntoViewIfNeeded();
  const spot = await page.evaluate((line) => document.querySelector('#fig-map').reportFigure.screenPoint(line), halley1[col.line]);
  await page.mouse.move(spot.x, spot.y);
  const tip = page.locator('#tip');
  await tip.waitFor({ state: 'visible' });
  const tipText = await tip.textContent();
  assert.match(tipText, /1P Halley, node 1/);
  assert.match(tipText, new RegExp(cands.get(halley1).length + ' candidates' + 'LSRADECVgDranksepIAU 31 ETA eta Aquariids'));
  await page.mouse.move(0, 0);

  // A click on its marker highlights it in place and shows its candidates' radiants.
  await page.locator('#find').fill('');
  await markerClickStaysInPlace(page, '#fig-map', halley1[col.line], /Highlighted: 1P Halley, node 1/);
  // markerClickStaysInPlace ends on the next row; Halley's node 1 again, from its row.
  await page.locator('#table tbody tr[data-line="' + halley1[col.line] + '"]').click();
  await frames(page);
  const highlighted = (await map.getAttribute('data-highlighted')).split(',');
  assert.deepEqual(highlighted, cands.get(halley1).map((c) => data.links.showers[c[0]][lc.code]));
  await map.screenshot({ path: path.join(shotDir, 'parents-map-halley.png') });

  // Projection and frame: the equatorial map, equirectangular, draws the same rows and joins.
  await page.locator('#projection').selectOption('plate');
  assert.equal(await map.getAttribute('data-projection'), 'plate');
  await page.locator('.switch button[data-frame="eq"]').click();
  assert.equal(await map.getAttribute('data-frame'), 'eq');
  await checkMap(data.rows, 'equatorial');
  await map.screenshot({ path: path.join(shotDir, 'parents-map-eq-plate.png') });
  await page.locator('#projection').selectOption('hammer');
  await page.locator('.switch button[data-frame="sun"]').click();

  // Colour by MOID (the default), Vg or D with a colour bar; by method without.
  assert.equal((await map.getAttribute('data-colour-bar')).split(',').length, 4);
  for (const by of ['vg', 'd']) {
    await page.locator('#colour-by').selectOption(by);
    assert.equal((await map.getAttribute('data-colour-bar')).split(',').length, 4, by);
  }
  await page.locator('#colour-by').selectOption('method');
  assert.equal(await map.getAttribute('data-colour-bar'), '');
  await page.locator('#colour-by').selectOption('moid');

  // The map downloads as an SVG that parses, with a mark for every marker, ring and join.
  const svg = await downloadText(page, page.locator('#fig-map .dl-svg'));
  assert.match(svg.name, /^parents-map-sun\.svg$/);
  const parsed = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    const parts = [...doc.querySelectorAll('path')].reduce((n, p) => n + (p.getAttribute('d').match(/M/g) || []).length, 0);
    return { error: doc.querySelector('parsererror') !== null, root: doc.documentElement.localName, marks: parts };
  }, svg.bytes.toString('utf8'));
  assert.deepEqual([parsed.error, parsed.root], [false, 'svg']);
  assert.ok(parsed.marks > drawnRows(data.rows).length + ringsOf(data.rows), 'marks in the SVG: ' + parsed.marks);
  const png = await downloadText(page, page.locator('#fig-map .dl-png'));
  assert.deepEqual([...png.bytes.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);

  // The glossary explains the nodes, MOID, the methods, D, the criteria, rank and separation.
  const terms = await glossaryTerms(page);
  for (const t of ['Node 1, 2', 'MOID', 'Q, B, W, A, H, P', 'D', 'D_SH, D\', D_H', 'Candidates, rank', 'Sep', 'Markers on the map']) {
    assert.ok(terms.includes(t), 'glossary: ' + t);
  }

  // Widths: the designation and node stay while the table scrolls sideways; the map's text
  // stays readable at 760 px.
  await page.setViewportSize({ width: 1600, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'parents-1600.png') });
  await map.screenshot({ path: path.join(shotDir, 'parents-map-1600.png') });
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'parents-table-1600.png') });
  await page.setViewportSize({ width: 760, height: 900 });
  await frames(page, 3);
  assert.ok((await checkStickyColumns(page, 2)).scrollable);
  await checkReadableText(page, '#fig-map');
  await page.screenshot({ path: path.join(shotDir, 'parents-760.png') });
  await map.screenshot({ path: path.join(shotDir, 'parents-map-760.png') });
  await page.setViewportSize({ width: 1280, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'parents-1280.png') });
  await map.screenshot({ path: path.join(shotDir, 'parents-map-1280.png') });

  // Print: no controls, the map as its image, the whole table.
  const onScreen = await checkPrint(page, data, ['fig-map'], 'rows');
  await page.pdf({ path: path.join(shotDir, 'parents-print.pdf'), printBackground: true, preferCSSPageSize: true });
  await endPrint(page, onScreen);
  assert.deepEqual(problems, []);
  await close();
});

test('parents report: rows found by designation, name and shower code', async () => {
  const { page, problems, close } = await open(parentsReport);
  const { data, col, lc, cands, predicted } = await parentsData(page);
  const showers = data.links.showers;
  // A part of the designation or the name, in any case, or a candidate's code in any case
  // or a part of its name.
  const low = (v) => String(v === null || v === undefined ? '' : v).toLowerCase();
  const finds = (q) => (r) => low(r[col.body]).includes(q.toLowerCase()) || low(r[col.name]).includes(q.toLowerCase()) ||
    cands.get(r).some((c) => low(showers[c[0]][lc.code]) === q.toLowerCase() || low(showers[c[0]][lc.name]).includes(q.toLowerCase()));
  const rowOf = (body, node) => data.rows.find((r) => r[col.body] === body && r[col.node] === node);
  const cases = [
    // [query, rows it must find]
    ['Halley', [rowOf('1P', 1), rowOf('1P', 2)]],
    ['halley', [rowOf('1P', 1), rowOf('1P', 2)]],
    ['109P', [rowOf('109P', 1), rowOf('109P', 2)]],
    ['thatcher', [rowOf('C/1861 G1 (Thatcher)', 1), rowOf('C/1861 G1 (Thatcher)', 2)]],
    ['LYR', [rowOf('C/1861 G1 (Thatcher)', 2)]],
    ['eta', [rowOf('1P', 1)]],
    ['Perseids', [rowOf('109P', 1)]],
  ];
  for (const [query, must] of cases) {
    const expected = data.rows.filter(finds(query));
    assert.ok(must.every((r) => r && expected.includes(r)), query + ': ' + must.map((r) => r && r[col.body]));
    await page.locator('#find').fill(query);
    assert.equal(await shownCount(page), expected.length, query);
    assert.equal(Number(await page.locator('#fig-map').getAttribute('data-drawn')), expected.filter(predicted).length,
      'the map follows the search: ' + query);
    const shown = await page.locator('#table tbody tr').evaluateAll((trs) => trs.map((tr) => Number(tr.dataset.line)));
    assert.deepEqual(shown, expected.slice(0, 200).map((r) => r[col.line]), query);
  }
  // The LYR rows: Thatcher's node before perihelion among them, its best candidate ranked first.
  await page.locator('#find').fill('LYR');
  const thatcher = data.rows.find((r) => r[col.body] === 'C/1861 G1 (Thatcher)' && r[col.node] === 2);
  assert.deepEqual([thatcher[col.code], thatcher[col.rank]], ['LYR', 1]);
  assert.equal(await page.locator('#table tbody tr[data-line="' + thatcher[col.line] + '"]').count(), 1);
  await page.locator('#showers').screenshot({ path: path.join(shotDir, 'parents-find-lyr.png') });
  await page.locator('#find').fill('');
  assert.deepEqual(problems, []);
  await close();
});

test('parents report in dark mode', async () => {
  const { page, problems, close } = await open(parentsReport, { colorScheme: 'dark', width: 1280 });
  const colours = await page.evaluate(() => {
    const canvas = document.querySelector('#fig-map canvas.base');
    const px = canvas.getContext('2d').getImageData(2, 2, 1, 1).data;
    return { body: getComputedStyle(document.body).backgroundColor, canvas: [px[0], px[1], px[2]],
      cell: getComputedStyle(document.querySelector('#table tbody td:nth-child(5)')).backgroundColor };
  });
  const dark = (rgb) => rgb.every((v) => v < 60);
  assert.ok(dark(colours.body.match(/\d+/g).map(Number)), 'page background ' + colours.body);
  assert.ok(dark(colours.canvas), 'map background ' + colours.canvas);
  assert.ok(dark(colours.cell.match(/\d+/g).map(Number)), 'table cell ' + colours.cell);
  await page.screenshot({ path: path.join(shotDir, 'parents-dark.png') });
  await page.locator('#fig-map').screenshot({ path: path.join(shotDir, 'parents-map-dark.png') });
  await page.setViewportSize({ width: 760, height: 900 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(shotDir, 'parents-dark-760.png') });
  assert.deepEqual(problems, []);
  await close();
});
