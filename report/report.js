// Interaction of a report, built from the data in the page: the sortable, filterable, paged
// table; the charts (sky maps of the radiants, or of the predicted radiants of comets and
// asteroids joined to their candidate showers; scatter plots of the elements) drawn on
// canvases in the page's own colours, with zoom, pan, tooltips, the highlight of one row and
// downloads as SVG and PNG; the print layout. What a row is, how it is named, searched,
// filtered and drawn, the data say; nothing is fetched.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var cols = data.columns;
  var rows = data.rows;
  var FLAGS = cols.length;      // a row's out-of-tolerance bits
  var MARKS = cols.length + 1;  // a row's other marks (data.marks says what each bit means)
  var PAGE_SIZE = 200;          // rows per page: the table's layout cost grows with its cells
  var PRINT_ROWS = 3000;        // rows a printout holds at most
  var col = {};
  cols.forEach(function (c, i) { col[c.key] = i; });
  var byLine = new Map();
  rows.forEach(function (r) { byLine.set(r[col.line], r); });
  var marks = data.marks || [];
  var tipLayout = data.tip;
  var kind = data.kind;
  // What the program says of its rows; each member has the shower catalogues' meaning when
  // it is not given. How a row is named: parts [text before, key], those without a value left
  // out, then its line in the catalogue when line is set.
  var naming = data.naming || { parts: [['IAU ', 'iau'], [' ', 'code'], [' ', 'name'], [', AdNo ', 'adno']], line: true };
  // The search: digits are looked up in the number keys alone when there are such keys;
  // other text is a value of an exact key (any case), a part of a part key's value (any
  // case) or, with candidates, a candidate's code or a part of its name.
  var FIND = data.find || { number: ['iau'], exact: ['code'], part: ['name'] };
  var NOUN = data.noun || ['shower', 'showers'];
  // The rows the table's count names: marked with these mark bits, or with any flag; null:
  // no count.
  var COUNTED = data.counted === undefined ? { text: 'out of tolerance' } : data.counted;
  // Choices of the table's filter that select by mark bits (besides 'out' and 'strong').
  var FILTERS = data.filters || {};
  function keySet(list) { var o = {}; list.forEach(function (k) { o[k] = 1; }); return o; }
  var LONG = keySet(data.long || ['name', 'parent']);
  // Candidates of a row: known showers (links.showers, their columns links.columns) each row
  // is joined to on the map, as [shower, D, rank, separation], in the order of links.of.
  var links = data.links || null;
  var candOf = new Map();
  var LC = {};
  if (links) {
    links.columns.forEach(function (k, i) { LC[k] = i; });
    rows.forEach(function (r, i) { candOf.set(r, links.of[i] || []); });
    links.showers.forEach(function (s) {
      s.lowCode = s[LC.code] ? String(s[LC.code]).toLowerCase() : '';
      s.lowName = s[LC.name] ? String(s[LC.name]).toLowerCase() : '';
    });
  }
  function candidatesOf(r) { return candOf.get(r) || []; }
  function candidateName(s) {
    var t = 'IAU ' + s[LC.iau];
    if (s[LC.code]) t += ' ' + s[LC.code];
    if (s[LC.name]) t += ' ' + s[LC.name];
    return t;
  }

  function hasAnyValue(i) {
    for (var k = 0; k < rows.length; ++k) if (rows[k][i] !== null) return true;
    return false;
  }
  var IDENTITY = keySet(data.optional || ['code', 'name', 'status', 'parent']);
  // The table's columns: hidden ones and optional ones no row has a value in are left out.
  var shownCols = [];
  cols.forEach(function (c, i) {
    if (c.hidden) return;
    if (IDENTITY[c.key] && !hasAnyValue(i)) return;
    shownCols.push(i);
  });
  var STICKY = keySet(data.sticky || ['line', 'iau', 'adno', 'code']);

  var state = { sortCol: -1, sortDir: 1, show: 'all', find: '', page: 0, selected: null, printing: false };
  var view = rows.slice();
  var figures = [];

  function esc(s) {
    return String(s).replace(/[&<>"']/g, function (c) {
      return { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c];
    });
  }

  // A value as the table shows it: numbers with their column's decimals, a missing value empty.
  function show(v, c) {
    if (v === null || v === undefined) return '';
    if (typeof v === 'number') return c.dec >= 0 ? v.toFixed(c.dec) : String(v);
    return v;
  }

  function fixed(v, d) { return typeof v === 'number' ? v.toFixed(d) : String(v); }

  function numeric(v) {
    if (typeof v === 'number') return v;
    if (v === 'Infinity') return Infinity;
    if (v === '-Infinity') return -Infinity;
    return NaN;
  }

  // "IAU 4 GEM Geminids, AdNo 1", or "IAU 4, AdNo 1" without a name.
  function showerName(r) {
    var s = '';
    naming.parts.forEach(function (p) {
      var v = col[p[1]] !== undefined ? r[col[p[1]]] : null;
      if (v !== null && v !== undefined && v !== '') s += p[0] + v;
    });
    return s;
  }
  // The row's name with its line in the catalogue, where the rows have one.
  function lineNote(r) { return naming.line ? ' (line ' + esc(r[col.line]) + ')' : ''; }

  // ---- Which showers are strong on the sky map (radiants), and the table's filter ----

  var strongBy = 'sep';
  var strongSep = data.sky ? data.sky.strong_sep : 0;
  // Rows strong by their mark bits, where the program says so.
  var strongMarks = data.sky && data.sky.strong ? data.sky.strong.marks : 0;
  function isStrong(r) {
    if (strongMarks) return (r[MARKS] & strongMarks) !== 0;
    if (r[col.method] === '-') return false;
    if (strongBy === 'sep') return r[col.sep] !== null && r[col.sep] > strongSep;
    if (strongBy === 'ls') return (r[FLAGS] & 1) !== 0;
    if (strongBy === 'vg') return (r[FLAGS] & 8) !== 0;
    return r[FLAGS] !== 0;
  }

  // Search: a number is an IAU number; other text is a code (any case) or part of a name.
  function valueOf(r, key) {
    var v = col[key] !== undefined ? r[col[key]] : null;
    return v === null || v === undefined || v === '' ? null : String(v);
  }
  function matchesFind(r, wanted) {
    if (wanted === '') return true;
    if (FIND.number.length && /^\d+$/.test(wanted)) {
      return FIND.number.some(function (k) { return valueOf(r, k) === wanted; });
    }
    var w = wanted.toLowerCase();
    var k, v;
    for (k = 0; k < FIND.exact.length; ++k) if ((v = valueOf(r, FIND.exact[k])) !== null && v.toLowerCase() === w) return true;
    for (k = 0; k < FIND.part.length; ++k) if ((v = valueOf(r, FIND.part[k])) !== null && v.toLowerCase().indexOf(w) >= 0) return true;
    if (FIND.candidates && links) {
      var cl = candidatesOf(r);
      for (k = 0; k < cl.length; ++k) {
        var s = links.showers[cl[k][0]];
        if (s.lowCode === w || (s.lowName && s.lowName.indexOf(w) >= 0)) return true;
      }
    }
    return false;
  }

  // Order of two rows by the sort column: missing values last in either direction, then
  // values that are not numbers; ties keep catalogue order.
  function compare(a, b) {
    var c = state.sortCol;
    var x = a[c], y = b[c];
    var rank = function (v) { return v === null ? 2 : (typeof v === 'string' && cols[c].dec < 0) ? 0 : isNaN(numeric(v)) ? 1 : 0; };
    var rx = rank(x), ry = rank(y);
    if (rx !== ry) return rx - ry;
    var d = 0;
    if (rx === 0) {
      if (typeof x === 'string' || typeof y === 'string') {
        d = String(x).localeCompare(String(y));
      } else {
        var nx = numeric(x), ny = numeric(y);
        d = nx < ny ? -1 : nx > ny ? 1 : 0;
      }
      d *= state.sortDir;
    }
    return d !== 0 ? d : a[col.line] - b[col.line];
  }

  function applyView() {
    var wanted = state.find.trim();
    view = rows.filter(function (r) {
      if (state.show === 'out' && r[FLAGS] === 0) return false;
      if (state.show === 'strong' && !isStrong(r)) return false;
      var f = FILTERS[state.show];
      if (f && (r[MARKS] & f.marks) === 0) return false;
      return matchesFind(r, wanted);
    });
    if (state.sortCol >= 0) view.sort(compare);
    var pages = Math.max(1, Math.ceil(view.length / PAGE_SIZE));
    if (state.page >= pages) state.page = pages - 1;
    renderBody();
    redrawFigures();
  }

  // ---- The table ----

  var table = document.getElementById('table');
  var thead = table.tHead;
  var tbody = table.tBodies[0];
  var stickyStyle = document.createElement('style');
  document.head.appendChild(stickyStyle);

  function cellClass(c, i) {
    return STICKY[c.key] ? ' sticky s' + i : '';
  }

  function renderHead() {
    var html = '<tr>';
    shownCols.forEach(function (i) {
      var c = cols[i];
      var sort = i === state.sortCol ? (state.sortDir > 0 ? 'ascending' : 'descending') : 'none';
      var cls = cellClass(c, i) + (LONG[c.key] ? ' name' : '');
      html += '<th scope="col" tabindex="0" class="' + cls + '" data-col="' + i + '" aria-sort="' + sort +
        '" title="' + esc(c.title) + '">' + esc(c.label) + '</th>';
    });
    thead.innerHTML = html + '</tr>';
  }

  // One table cell: the value, its flag and mark, and beside a value listed only across
  // 0/360 the difference the short way round.
  function cellHtml(r, i) {
    var c = cols[i];
    var cls = (c.dec < 0 && typeof r[i] === 'string' ? 'text' : 'num') + cellClass(c, i);
    var title = '';
    if (LONG[c.key]) {
      cls += ' name' + (c.key === 'parent' ? ' parent' : '');
      if (r[i]) title = r[i];
    }
    var out = c.flag >= 0 && (r[FLAGS] >> c.flag) & 1;
    if (out) cls += ' out';
    var extra = '';
    if (c.mark >= 0 && (r[MARKS] >> c.mark) & 1) {
      var m = marks[c.mark];
      cls += ' ' + m.cls;
      title = m.text;
      if (m.cls === 'wrap' && c.beside && col[c.beside] !== undefined) {
        extra = ' <span class="wrapnote">\u21bb ' + esc(show(r[col[c.beside]], cols[col[c.beside]])) + '<\/span>';
      } else if (m.cls === 'impossible') {
        extra = ' <span class="impnote">\u26a0<\/span>';
      }
    }
    return '<td class="' + cls + '"' + (title ? ' title="' + esc(title) + '"' : '') + '>' + esc(show(r[i], c)) + extra +
      '</td>';
  }

  function rowHtml(r) {
    var line = r[col.line];
    var html = '<tr data-line="' + line + '"' + (line === state.selected ? ' class="sel"' : '') + '>';
    for (var k = 0; k < shownCols.length; ++k) html += cellHtml(r, shownCols[k]);
    return html + '</tr>';
  }

  // The left offsets of the columns that stay in place while the table scrolls sideways.
  function placeSticky() {
    var css = '';
    var left = 0;
    var ths = thead.querySelectorAll('th.sticky');
    ths.forEach(function (th) {
      css += '#table .s' + th.dataset.col + '{left:' + left + 'px}';
      left += th.getBoundingClientRect().width;
    });
    stickyStyle.textContent = css;
  }

  function renderBody() {
    var start = state.printing ? 0 : state.page * PAGE_SIZE;
    var end = Math.min(view.length, start + (state.printing ? PRINT_ROWS : PAGE_SIZE));
    var html = '';
    for (var k = start; k < end; ++k) html += rowHtml(view[k]);
    tbody.innerHTML = html;
    var pages = Math.max(1, Math.ceil(view.length / PAGE_SIZE));
    var outCount = 0;
    if (COUNTED && COUNTED.marks) view.forEach(function (r) { if ((r[MARKS] & COUNTED.marks) !== 0) ++outCount; });
    else if (COUNTED) view.forEach(function (r) { if (r[FLAGS] !== 0) ++outCount; });
    document.getElementById('shown').textContent = view.length === 0 ? 'no ' + NOUN[0] + ' shown' :
      NOUN[1] + ' ' + (start + 1) + '\u2013' + end + ' of ' + view.length + ' shown' +
      (COUNTED ? ' (' + outCount + ' ' + COUNTED.text + ')' : '');
    document.getElementById('page').textContent = 'page ' + (state.page + 1) + ' of ' + pages;
    document.getElementById('prev').disabled = state.page === 0;
    document.getElementById('next').disabled = state.page >= pages - 1;
    document.getElementById('print-note').textContent = end < view.length ?
      'This printout holds the first ' + end + ' of the ' + view.length + ' ' + NOUN[1] + ' of the table; the CSV file holds them all.' :
      'All ' + view.length + ' ' + NOUN[1] + ' of the table' + (view.length < rows.length ? ' (as filtered)' : '') + '.';
    placeSticky();
  }

  function sortBy(i) {
    if (state.sortCol === i) {
      state.sortDir = -state.sortDir;
    } else {
      state.sortCol = i;
      state.sortDir = 1;
    }
    state.page = 0;
    renderHead();
    applyView();
  }

  thead.addEventListener('click', function (e) {
    var th = e.target.closest('th');
    if (th) sortBy(Number(th.dataset.col));
  });
  thead.addEventListener('keydown', function (e) {
    var th = e.target.closest('th');
    if (th && (e.key === 'Enter' || e.key === ' ')) {
      e.preventDefault();
      sortBy(Number(th.dataset.col));
    }
  });
  document.getElementById('show').addEventListener('change', function (e) {
    state.show = e.target.value;
    state.page = 0;
    applyView();
  });
  document.getElementById('find').addEventListener('input', function (e) {
    state.find = e.target.value;
    state.page = 0;
    applyView();
  });
  document.getElementById('prev').addEventListener('click', function () {
    if (state.page > 0) { --state.page; renderBody(); }
  });
  document.getElementById('next').addEventListener('click', function () {
    ++state.page;
    applyView();
  });

  // ---- Highlight of one shower ----

  // The row of the highlighted shower on the table's current page, paged to if need be;
  // the page never scrolls unless asked to.
  function select(line) {
    state.selected = line;
    var r = byLine.get(line);
    var k = view.indexOf(r);
    if (k >= 0 && !state.printing && Math.floor(k / PAGE_SIZE) !== state.page) {
      state.page = Math.floor(k / PAGE_SIZE);
      renderBody();
    } else {
      tbody.querySelectorAll('tr.sel').forEach(function (tr) { tr.classList.remove('sel'); });
      var tr = tbody.querySelector('tr[data-line="' + line + '"]');
      if (tr) tr.classList.add('sel');
    }
    figures.forEach(function (f) { f.drawOverlay(); });
    document.querySelectorAll('.selected-note').forEach(function (note) {
      // One line whatever the name's length, so that the page below does not move.
      note.innerHTML = r ? '<span class="what" title="' + esc(showerName(r)) + '">Highlighted: <b>' + esc(showerName(r)) +
        '</b>' + lineNote(r) + (k >= 0 ? '' : ' <i>not in the table\'s filter</i>') + '<\/span>' +
        (k >= 0 ? '<button type="button" class="to-row">show in table</button>' : '') +
        '<button type="button" class="unselect">clear</button>' : '';
    });
  }

  document.addEventListener('click', function (e) {
    if (e.target.closest('.to-row')) {
      var tr = tbody.querySelector('tr[data-line="' + state.selected + '"]');
      if (tr) tr.scrollIntoView({ block: 'center' });
    } else if (e.target.closest('.unselect')) {
      state.selected = null;
      tbody.querySelectorAll('tr.sel').forEach(function (t) { t.classList.remove('sel'); });
      figures.forEach(function (f) { f.drawOverlay(); });
      document.querySelectorAll('.selected-note').forEach(function (n) { n.innerHTML = ''; });
    }
  });

  tbody.addEventListener('click', function (e) {
    var tr = e.target.closest('tr');
    if (tr) select(Number(tr.dataset.line));
  });

  // ---- Tooltip ----

  var tip = document.getElementById('tip');

  function tipHtml(r) {
    var html = '<b>' + esc(showerName(r)) + '</b>' + lineNote(r);
    tipLayout.lines.forEach(function (l) {
      var i = col[l[1]];
      var c = cols[i];
      var v = r[i];
      if (l[1] === 'method') {
        html += '<br>' + (v === '-' ? 'no method found a solution' : 'method ' + esc(v.charAt(0)) + ', solution ' + esc(v.slice(1)));
        return;
      }
      if (v === null) return;
      var marked = c.mark >= 0 && (r[MARKS] >> c.mark) & 1;
      html += '<br>' + esc(l[0]) + ' ' + esc(show(v, c)) + (marked ? ' <span class="impnote">\u26a0<\/span>' : '');
    });
    html += '<table><tr><th></th>';
    tipLayout.head.forEach(function (h) { html += '<th>' + esc(h) + '</th>'; });
    html += '</tr>';
    tipLayout.rows.forEach(function (tr) {
      html += '<tr><td>' + esc(tr[0]) + '</td>';
      tr[1].forEach(function (key) {
        var i = col[key];
        var c = cols[i];
        var out = c.flag >= 0 && (r[FLAGS] >> c.flag) & 1;
        var marked = c.mark >= 0 && (r[MARKS] >> c.mark) & 1;
        var extra = '';
        if (marked && marks[c.mark].cls === 'wrap') extra = ' \u21bb ' + show(r[col[c.beside]], cols[col[c.beside]]);
        if (marked && marks[c.mark].cls === 'impossible') extra = ' \u26a0';
        html += '<td' + (out ? ' class="out"' : '') + '>' + esc(show(r[i], c) + extra) + '</td>';
      });
      html += '</tr>';
    });
    html += '</table>';
    // The row's candidates, the first few of them.
    var cl = tipLayout.candidates ? candidatesOf(r) : [];
    if (cl.length) {
      html += '<table><tr><th>' + esc(cl.length === 1 ? '1 candidate' : cl.length + ' candidates') + '</th><th>LS</th><th>RA</th>' +
        '<th>DEC</th><th>Vg</th><th>D</th><th>rank</th><th>sep</th></tr>';
      cl.slice(0, tipLayout.candidates).forEach(function (cd) {
        var s = links.showers[cd[0]];
        html += '<tr><td>' + esc(candidateName(s)) + '</td>';
        [s[LC.ls], s[LC.ra], s[LC.dec], s[LC.vg]].forEach(function (v) { html += '<td>' + esc(fixed(v, 2)) + '</td>'; });
        html += '<td>' + esc(fixed(cd[1], 4)) + '</td><td>' + esc(cd[2]) + '</td><td>' + esc(fixed(cd[3], 2)) + '</td></tr>';
      });
      if (cl.length > tipLayout.candidates) html += '<tr><td colspan="8">and ' + (cl.length - tipLayout.candidates) + ' more</td></tr>';
      html += '</table>';
    }
    return html;
  }

  function placeTip(x0, y0) {
    var pad = 14;
    var w = tip.offsetWidth, h = tip.offsetHeight;
    var x = x0 + pad, y = y0 + pad;
    if (x + w > window.innerWidth - 4) x = x0 - pad - w;
    if (y + h > window.innerHeight - 4) y = y0 - pad - h;
    tip.style.left = Math.max(4, x) + 'px';
    tip.style.top = Math.max(4, y) + 'px';
  }

  function showTip(r, x, y) {
    tip.innerHTML = tipHtml(r);
    tip.hidden = false;
    placeTip(x, y);
  }

  // ---- Drawing: one set of routines for the canvas and for SVG ----

  var FONT = 'system-ui, "DejaVu Sans", "Liberation Sans", Arial, sans-serif';

  // The page's colours, read from its style sheet (light or dark).
  function palette() {
    var cs = getComputedStyle(document.documentElement);
    var get = function (name) { return cs.getPropertyValue(name).trim(); };
    var p = {
      bg: get('--bg'), fg: get('--fg'), muted: get('--muted'), grid: get('--grid'), gridAxis: get('--grid-axis'),
      frame: get('--frame'), out: get('--out'), sel: get('--sel'), ring: get('--ring'), ringFill: get('--ring-fill'),
      none: get('--none'), ecliptic: get('--ecliptic'), ok: get('--ok'), wrap: get('--wrap'), band: get('--band'),
      halo: get('--halo'), method: {}
    };
    var bg = /^#([0-9a-f]{6})$/i.exec(p.bg);
    p.dark = bg ? hexToRgb(p.bg).reduce(function (a, b) { return a + b; }, 0) < 3 * 128 : false;
    'QBWAHP'.split('').forEach(function (m) { p.method[m] = get('--m' + m); });
    return p;
  }

  var BATCH = 256;  // items per path: a path of thousands of parts is slower to fill than many small ones
  // ratio: device pixels per CSS pixel of the canvas.
  function CanvasPainter(ctx, ratio) { this.ctx = ctx; this.ratio = ratio || 1; }
  CanvasPainter.prototype = {
    style: function (st) {
      var c = this.ctx;
      c.lineWidth = st.width || 1;
      c.setLineDash(st.dash || []);
      c.lineJoin = 'round';
    },
    path: function (pts, st) {
      if (pts.length < 2) return;
      var c = this.ctx;
      c.beginPath();
      c.moveTo(pts[0][0], pts[0][1]);
      for (var k = 1; k < pts.length; ++k) c.lineTo(pts[k][0], pts[k][1]);
      if (st.close) c.closePath();
      this.paint(st);
    },
    circle: function (x, y, r, st) {
      var c = this.ctx;
      c.beginPath();
      c.arc(x, y, r, 0, 2 * Math.PI);
      this.paint(st);
    },
    paint: function (st) {
      var c = this.ctx;
      if (st.fill) {
        c.globalAlpha = st.fillAlpha === undefined ? 1 : st.fillAlpha;
        c.fillStyle = st.fill;
        c.fill();
      }
      if (st.stroke) {
        this.style(st);
        c.globalAlpha = st.strokeAlpha === undefined ? 1 : st.strokeAlpha;
        c.strokeStyle = st.stroke;
        c.stroke();
      }
      c.globalAlpha = 1;
    },
    rect: function (x, y, w, h, st) {
      this.path([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], Object.assign({ close: true }, st));
    },
    // Many markers of one style in few paths: the items are all marker shapes {shape, x, y,
    // s} or all stroked polylines {pts}. One fill and one stroke for many items is what keeps
    // tens of thousands of markers quick to draw.
    batch: function (items, st) {
      if (items.length && items[0].pts) {
        this.hairlines(items, st);
        return;
      }
      for (var from = 0; from < items.length; from += BATCH) this.chunk(items, from, Math.min(items.length, from + BATCH), st);
    },
    // The offsets across a stroke of this width (CSS px) of the hairlines, lines one device
    // pixel wide, that make it up when laid side by side: the browser draws hairlines some ten
    // to twenty times faster than a wider stroke of the same length, which is what the joins
    // and the outlines of tens of thousands of showers would otherwise cost, and they look
    // the same.
    hairlineOffsets: function (width) {
      var px = 1 / this.ratio;
      var n = Math.max(1, Math.ceil(width * this.ratio - 0.05));
      var step = n > 1 ? (width - px) / (n - 1) : 0;
      var out = [];
      for (var j = 0; j < n; ++j) out.push((j - (n - 1) / 2) * step);
      return out;
    },
    strokeHairlines: function (st) {
      var c = this.ctx;
      c.lineWidth = 1 / this.ratio;
      c.setLineDash(st.dash || []);
      c.lineJoin = 'round';
      c.globalAlpha = st.strokeAlpha === undefined ? 1 : st.strokeAlpha;
      c.strokeStyle = st.stroke;
    },
    // Stroked polylines, each hairline moved along the polyline's normal.
    hairlines: function (items, st) {
      var c = this.ctx;
      var offsets = this.hairlineOffsets(st.width || 1);
      this.strokeHairlines(st);
      var nx = [], ny = [];
      for (var from = 0; from < items.length; from += BATCH) {
        c.beginPath();
        for (var i = from; i < Math.min(items.length, from + BATCH); ++i) {
          var pts = items[i].pts, m = pts.length, k;
          if (offsets.length === 1) {
            c.moveTo(pts[0][0], pts[0][1]);
            for (k = 1; k < m; ++k) c.lineTo(pts[k][0], pts[k][1]);
            continue;
          }
          // The normal at each point: of its segment at the ends, halfway between those of
          // the two segments elsewhere.
          var lx = 0, ly = 0;
          for (k = 0; k < m; ++k) {
            var sx = 0, sy = 0;
            if (k + 1 < m) {
              var dx = pts[k + 1][0] - pts[k][0], dy = pts[k + 1][1] - pts[k][1];
              var len = Math.sqrt(dx * dx + dy * dy) || 1;
              sx = -dy / len;
              sy = dx / len;
            }
            var ax = k === 0 ? sx : k + 1 === m ? lx : lx + sx, ay = k === 0 ? sy : k + 1 === m ? ly : ly + sy;
            var alen = Math.sqrt(ax * ax + ay * ay) || 1;
            nx[k] = ax / alen;
            ny[k] = ay / alen;
            lx = sx;
            ly = sy;
          }
          for (var j = 0; j < offsets.length; ++j) {
            var o = offsets[j];
            c.moveTo(pts[0][0] + o * nx[0], pts[0][1] + o * ny[0]);
            for (k = 1; k < m; ++k) c.lineTo(pts[k][0] + o * nx[k], pts[k][1] + o * ny[k]);
          }
        }
        c.stroke();
      }
      c.globalAlpha = 1;
    },
    // Marker shapes: filled once, outlined by hairlines on grown and shrunk copies.
    chunk: function (items, from, to, st) {
      var c = this.ctx;
      var trace = function (grow) {
        c.beginPath();
        for (var i = from; i < to; ++i) {
          var it = items[i], s = it.s + grow;
          if (it.shape === 'disc') {
            c.moveTo(it.x + s, it.y);
            c.arc(it.x, it.y, s, 0, 2 * Math.PI);
          } else {
            var t = TEMPLATES[it.shape];
            c.moveTo(it.x + t[0] * s, it.y + t[1] * s);
            for (var j = 2; j < t.length; j += 2) c.lineTo(it.x + t[j] * s, it.y + t[j + 1] * s);
            c.closePath();
          }
        }
      };
      trace(0);
      if (st.fill) {
        c.globalAlpha = st.fillAlpha === undefined ? 1 : st.fillAlpha;
        c.fillStyle = st.fill;
        c.fill();
      }
      if (st.stroke) {
        var offsets = this.hairlineOffsets(st.width || 1);
        this.strokeHairlines(st);
        for (var j = 0; j < offsets.length; ++j) {
          if (offsets.length > 1) trace(offsets[j]);
          c.stroke();
        }
      }
      c.globalAlpha = 1;
    },
    gradient: function (x, y, w, h, stops) {
      var g = this.ctx.createLinearGradient(x, 0, x + w, 0);
      stops.forEach(function (s) { g.addColorStop(s[0], s[1]); });
      this.ctx.fillStyle = g;
      this.ctx.fillRect(x, y, w, h);
    },
    text: function (x, y, s, st) {
      var c = this.ctx;
      this.smallestText = Math.min(this.smallestText || Infinity, st.size || 12);
      c.save();
      c.font = (st.italic ? 'italic ' : '') + (st.bold ? '600 ' : '') + (st.size || 12) + 'px ' + FONT;
      c.textAlign = st.anchor === 'middle' ? 'center' : st.anchor === 'end' ? 'right' : 'left';
      c.textBaseline = 'alphabetic';
      c.translate(x, y);
      if (st.rotate) c.rotate(st.rotate * Math.PI / 180);
      if (st.halo) {
        c.lineWidth = 3;
        c.lineJoin = 'round';
        c.strokeStyle = st.halo;
        c.strokeText(s, 0, 0);
      }
      c.fillStyle = st.fill;
      c.fillText(s, 0, 0);
      c.restore();
    },
    clip: function (x, y, w, h) {
      this.ctx.save();
      this.ctx.beginPath();
      this.ctx.rect(x, y, w, h);
      this.ctx.clip();
    },
    unclip: function () { this.ctx.restore(); }
  };

  function num(v) { return (Math.round(v * 10) / 10).toString(); }

  function SvgPainter() { this.parts = []; this.clips = 0; }
  SvgPainter.prototype = {
    attrs: function (st) {
      var a = ' fill="' + (st.fill || 'none') + '"';
      if (st.fill && st.fillAlpha !== undefined && st.fillAlpha !== 1) a += ' fill-opacity="' + st.fillAlpha + '"';
      if (st.stroke) {
        a += ' stroke="' + st.stroke + '" stroke-width="' + (st.width || 1) + '" stroke-linejoin="round"';
        if (st.strokeAlpha !== undefined && st.strokeAlpha !== 1) a += ' stroke-opacity="' + st.strokeAlpha + '"';
        if (st.dash && st.dash.length) a += ' stroke-dasharray="' + st.dash.join(' ') + '"';
      }
      return a;
    },
    path: function (pts, st) {
      if (pts.length < 2) return;
      var d = pts.map(function (p) { return num(p[0]) + ',' + num(p[1]); }).join(' ');
      this.parts.push('<' + (st.close ? 'polygon' : 'polyline') + ' points="' + d + '"' + this.attrs(st) + '/>');
    },
    circle: function (x, y, r, st) {
      this.parts.push('<circle cx="' + num(x) + '" cy="' + num(y) + '" r="' + r + '"' + this.attrs(st) + '/>');
    },
    batch: function (items, st) {
      if (!items.length) return;
      var d = items.map(function (it) {
        if (it.pts) return 'M' + it.pts.map(function (q) { return num(q[0]) + ',' + num(q[1]); }).join('L') + (it.close ? 'Z' : '');
        if (it.shape === 'disc') {
          return 'M' + num(it.x - it.s) + ',' + num(it.y) + 'a' + it.s + ',' + it.s + ' 0 1,0 ' + 2 * it.s + ',0a' +
            it.s + ',' + it.s + ' 0 1,0 ' + -2 * it.s + ',0Z';
        }
        var t = TEMPLATES[it.shape], out = [];
        for (var j = 0; j < t.length; j += 2) out.push(num(it.x + t[j] * it.s) + ',' + num(it.y + t[j + 1] * it.s));
        return 'M' + out.join('L') + 'Z';
      }).join('');
      this.parts.push('<path d="' + d + '"' + this.attrs(st) + '/>');
    },
    rect: function (x, y, w, h, st) {
      this.parts.push('<rect x="' + num(x) + '" y="' + num(y) + '" width="' + num(w) + '" height="' + num(h) + '"' +
        this.attrs(st) + '/>');
    },
    gradient: function (x, y, w, h, stops) {
      var id = 'grad' + this.parts.length;
      this.parts.push('<linearGradient id="' + id + '">' + stops.map(function (s) {
        return '<stop offset="' + s[0] + '" stop-color="' + s[1] + '"/>';
      }).join('') + '</linearGradient>');
      this.parts.push('<rect x="' + num(x) + '" y="' + num(y) + '" width="' + num(w) + '" height="' + num(h) +
        '" fill="url(#' + id + ')"/>');
    },
    text: function (x, y, s, st) {
      var a = ' x="0" y="0" transform="translate(' + num(x) + ' ' + num(y) + ')' + (st.rotate ? ' rotate(' + st.rotate + ')' : '') +
        '" font-size="' + (st.size || 12) + '"' + (st.italic ? ' font-style="italic"' : '') + (st.bold ? ' font-weight="600"' : '') +
        ' text-anchor="' + (st.anchor || 'start') + '"';
      if (st.halo) {
        this.parts.push('<text' + a + ' fill="none" stroke="' + st.halo + '" stroke-width="3" stroke-linejoin="round">' + esc(s) + '</text>');
      }
      this.parts.push('<text' + a + ' fill="' + st.fill + '">' + esc(s) + '</text>');
    },
    clip: function (x, y, w, h) {
      var id = 'clip' + this.parts.length;
      this.parts.push('<clipPath id="' + id + '"><rect x="' + num(x) + '" y="' + num(y) + '" width="' + num(w) +
        '" height="' + num(h) + '"/></clipPath><g clip-path="url(#' + id + ')">');
    },
    unclip: function () { this.parts.push('</g>'); },
    svg: function (w, h, bg, title) {
      return '<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="' + w + '" height="' + h +
        '" viewBox="0 0 ' + w + ' ' + h + '" font-family="' + esc(FONT) + '"><title>' + esc(title) +
        '</title><rect width="100%" height="100%" fill="' + bg + '"/>' + this.parts.join('') + '<\/svg>\n';
    }
  };

  // The marker shape of each method, so that methods differ in shape as well as colour.
  var SHAPES = { Q: 'square', B: 'diamond', W: 'triangle', A: 'triangle-down', H: 'cross', P: 'disc' };
  function drawShape(p, shape, x, y, s, st) {
    p.batch([shapeItem(shape, x, y, s)], st);
  }
  // A marker shape as a batch item.
  // Outlines of the marker shapes for a size of 1, as (dx, dy) pairs.
  var CROSS_A = 1.2, CROSS_B = 0.42;
  var TEMPLATES = {
    square: [-0.9, -0.9, 0.9, -0.9, 0.9, 0.9, -0.9, 0.9],
    diamond: [0, -1.25, 1.25, 0, 0, 1.25, -1.25, 0],
    triangle: [0, -1.3, 1.235, 0.91, -1.235, 0.91],
    'triangle-down': [0, 1.3, 1.235, -0.91, -1.235, -0.91],
    cross: [-CROSS_B, -CROSS_A, CROSS_B, -CROSS_A, CROSS_B, -CROSS_B, CROSS_A, -CROSS_B, CROSS_A, CROSS_B, CROSS_B, CROSS_B,
      CROSS_B, CROSS_A, -CROSS_B, CROSS_A, -CROSS_B, CROSS_B, -CROSS_A, CROSS_B, -CROSS_A, -CROSS_B, -CROSS_B, -CROSS_B]
  };
  // A marker as a batch item: a disc or one of the outlines, centred on (x, y), of size s.
  function shapeItem(shape, x, y, s) { return { shape: shape, x: x, y: y, s: s }; }

  // Markers collected by style and drawn in batches, in the order of their rank.
  function Batches() { this.groups = new Map(); }
  Batches.prototype = {
    add: function (rank, key, st, item) {
      var g = this.groups.get(key);
      if (!g) this.groups.set(key, g = { rank: rank, st: st, items: [] });
      g.items.push(item);
    },
    draw: function (p) {
      [...this.groups.values()].sort(function (a, b) { return a.rank - b.rank; }).forEach(function (g) { p.batch(g.items, g.st); });
    }
  };

  // A sequential colour scale (viridis), t in [0, 1].
  var VIRIDIS = ['#440154', '#482878', '#3e4989', '#31688e', '#26828e', '#1f9e89', '#35b779', '#6ece58', '#b5de2b', '#fde725'];
  function hexToRgb(h) { return [parseInt(h.slice(1, 3), 16), parseInt(h.slice(3, 5), 16), parseInt(h.slice(5, 7), 16)]; }
  var VIRIDIS_RGB = VIRIDIS.map(hexToRgb);
  function viridis(t) {
    t = Math.max(0, Math.min(1, t));
    var x = t * (VIRIDIS_RGB.length - 1);
    var k = Math.min(VIRIDIS_RGB.length - 2, Math.floor(x));
    var f = x - k;
    var a = VIRIDIS_RGB[k], b = VIRIDIS_RGB[k + 1];
    return 'rgb(' + [0, 1, 2].map(function (j) { return Math.round(a[j] + (b[j] - a[j]) * f); }).join(',') + ')';
  }

  // Ticks at 1, 2 or 5 times a power of ten over [lo, hi].
  function niceTicks(lo, hi, count) {
    if (!(hi > lo)) { hi = lo + 1; }
    var raw = (hi - lo) / Math.max(1, count);
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var step = power;
    [1, 2, 5, 10].some(function (m) { step = m * power; return step >= raw; });
    var ticks = [];
    for (var t = Math.ceil(lo / step - 1e-9); t * step <= hi + step * 1e-9; ++t) ticks.push(t * step);
    var decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    return { ticks: ticks, step: step, decimals: decimals };
  }

  // ---- A chart on a canvas: size, zoom and pan, hit testing, downloads ----

  // Common machinery of every chart. design.layout(width) returns {height, plot: {x, y, w, h}};
  // design.draw(painter, fig, pal) draws everything but the highlight; design.drawHighlight
  // draws the highlighted shower; fig.hits are the markers drawn, for the pointer (x, y, line,
  // x, y, line, ...).
  function Figure(el, design, name) {
    var fig = this;
    this.el = el;
    this.design = design;
    this.name = name;
    this.k = 1;
    this.tx = 0;
    this.ty = 0;
    this.hits = [];
    el.innerHTML = '<div class="fig-tools"><button type="button" class="reset" title="show the whole chart">Reset zoom<\/button> ' +
      '<button type="button" class="dl-svg" title="download this chart as it is shown, as a standalone SVG image">SVG<\/button> ' +
      '<button type="button" class="dl-png" title="download this chart as it is shown, as a PNG image at twice the resolution">PNG<\/button> ' +
      '<span class="cursor-readout" aria-live="off"><\/span><\/div>' +
      '<div class="canvas-box"><canvas class="base"><\/canvas><canvas class="overlay" tabindex="0"><\/canvas><\/div>' +
      '<p class="selected-note"><\/p>';
    this.base = el.querySelector('canvas.base');
    this.overlay = el.querySelector('canvas.overlay');
    this.readout = el.querySelector('.cursor-readout');
    this.overlay.setAttribute('aria-label', design.label || name);
    el.reportFigure = this;
    el.querySelector('.reset').addEventListener('click', function () { fig.resetZoom(); });
    el.querySelector('.dl-svg').addEventListener('click', function () { fig.downloadSvg(); });
    el.querySelector('.dl-png').addEventListener('click', function () { fig.downloadPng(); });
    this.bindPointer();
  }

  Figure.prototype = {
    // Screen position of a point of the unzoomed chart.
    zx: function (x) { return x * this.k + this.tx; },
    zy: function (y) { return y * this.k + this.ty; },
    resize: function () {
      var w = Math.max(320, Math.floor(this.el.clientWidth));
      var lay = this.design.layout(w, this);
      this.width = w;
      this.height = lay.height;
      this.plot = lay.plot;
      var ratio = window.devicePixelRatio || 1;
      [this.base, this.overlay].forEach(function (c) {
        c.width = Math.round(w * ratio);
        c.height = Math.round(lay.height * ratio);
        c.style.height = lay.height + 'px';
      });
      this.el.querySelector('.canvas-box').style.height = lay.height + 'px';
      this.ratio = ratio;
    },
    draw: function () {
      if (!this.el.offsetParent && !state.printing) { this.stale = true; return; }
      this.stale = false;
      if (Math.floor(this.el.clientWidth) !== this.width) this.resize();
      var ctx = this.base.getContext('2d');
      ctx.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
      var pal = palette();
      ctx.fillStyle = pal.bg;
      ctx.fillRect(0, 0, this.width, this.height);
      this.hits = [];
      var painter = new CanvasPainter(ctx, this.ratio);
      this.design.draw(painter, this, pal, true);
      // What the chart shows, for tests: the smallest text (CSS px; the canvas is drawn at
      // its size on the page, never scaled) and where the colour bar lies (x, y, w, h).
      this.el.dataset.smallestText = painter.smallestText;
      this.el.dataset.colourBar = painter.colourBar ? painter.colourBar.join(',') : '';
      this.buildIndex();
      this.drawOverlay();
    },
    drawOverlay: function () {
      if (this.stale || !this.width) return;
      var ctx = this.overlay.getContext('2d');
      ctx.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
      ctx.clearRect(0, 0, this.width, this.height);
      if (state.selected !== null) this.design.drawHighlight(new CanvasPainter(ctx, this.ratio), this, palette(), state.selected);
    },
    // A grid of the markers drawn, 16 px cells, for the pointer.
    buildIndex: function () {
      var grid = new Map();
      var h = this.hits;
      for (var i = 0; i < h.length; i += 3) {
        var key = Math.floor(h[i] / 16) * 4096 + Math.floor(h[i + 1] / 16);
        var list = grid.get(key);
        if (!list) grid.set(key, list = []);
        list.push(i);
      }
      this.grid = grid;
    },
    // The shower whose marker lies nearest to (x, y), within 7 px.
    hitAt: function (x, y) {
      var best = null, bestD = 49;
      var gx = Math.floor(x / 16), gy = Math.floor(y / 16);
      for (var i = gx - 1; i <= gx + 1; ++i) {
        for (var j = gy - 1; j <= gy + 1; ++j) {
          var list = this.grid.get(i * 4096 + j);
          if (!list) continue;
          for (var n = 0; n < list.length; ++n) {
            var h = list[n], hx = this.hits[h], hy = this.hits[h + 1];
            var d = (hx - x) * (hx - x) + (hy - y) * (hy - y);
            if (d <= bestD) { bestD = d; best = this.hits[h + 2]; }
          }
        }
      }
      return best;
    },
    // Client coordinates of a shower's marker (for tests and the keyboard): its last hit.
    screenPoint: function (line) {
      var b = this.overlay.getBoundingClientRect();
      for (var i = this.hits.length - 3; i >= 0; i -= 3) {
        if (this.hits[i + 2] === line) return { x: b.left + this.hits[i], y: b.top + this.hits[i + 1] };
      }
      return null;
    },
    resetZoom: function () {
      this.k = 1; this.tx = 0; this.ty = 0;
      this.draw();
    },
    zoomAt: function (x, y, f) {
      var k = Math.max(1, Math.min(64, this.k * f));
      f = k / this.k;
      this.tx = x - (x - this.tx) * f;
      this.ty = y - (y - this.ty) * f;
      this.k = k;
      this.clampPan();
      this.schedule();
    },
    // The plot area never leaves its box entirely.
    clampPan: function () {
      var p = this.plot;
      if (this.k === 1) { this.tx = 0; this.ty = 0; return; }
      this.tx = Math.min(p.x - p.x * this.k, Math.max(p.x + p.w - (p.x + p.w) * this.k, this.tx));
      this.ty = Math.min(p.y - p.y * this.k, Math.max(p.y + p.h - (p.y + p.h) * this.k, this.ty));
    },
    schedule: function () {
      var fig = this;
      if (this.pending) return;
      this.pending = true;
      requestAnimationFrame(function () { fig.pending = false; fig.draw(); });
    },
    bindPointer: function () {
      var fig = this, c = this.overlay;
      var drag = null;
      var local = function (e) { var b = c.getBoundingClientRect(); return [e.clientX - b.left, e.clientY - b.top]; };
      c.addEventListener('wheel', function (e) {
        var p = local(e);
        if (!fig.inPlot(p)) return;
        e.preventDefault();
        fig.zoomAt(p[0], p[1], Math.exp(-e.deltaY * (e.deltaMode === 1 ? 0.05 : 0.0015)));
      }, { passive: false });
      c.addEventListener('pointerdown', function (e) {
        if (e.button !== 0) return;
        drag = { x: e.clientX, y: e.clientY, tx: fig.tx, ty: fig.ty, moved: false };
        c.setPointerCapture(e.pointerId);
      });
      c.addEventListener('pointermove', function (e) {
        var p = local(e);
        if (drag) {
          var dx = e.clientX - drag.x, dy = e.clientY - drag.y;
          if (Math.abs(dx) + Math.abs(dy) > 3) drag.moved = true;
          if (drag.moved && fig.k > 1) {
            fig.tx = drag.tx + dx;
            fig.ty = drag.ty + dy;
            fig.clampPan();
            fig.schedule();
            tip.hidden = true;
            return;
          }
        }
        if (fig.design.readout) fig.readout.textContent = fig.inPlot(p) ? fig.design.readout(fig, p[0], p[1]) : '';
        var line = fig.hitAt(p[0], p[1]);
        c.style.cursor = line !== null ? 'pointer' : fig.k > 1 ? 'grab' : 'default';
        if (line !== null) showTip(byLine.get(line), e.clientX, e.clientY); else tip.hidden = true;
      });
      c.addEventListener('pointerup', function (e) {
        var wasDrag = drag && drag.moved;
        drag = null;
        if (wasDrag) return;
        var p = local(e);
        var line = fig.hitAt(p[0], p[1]);
        if (line !== null) select(line);
      });
      c.addEventListener('pointerleave', function () { tip.hidden = true; fig.readout.textContent = ''; });
      c.addEventListener('dblclick', function () { fig.resetZoom(); });
      c.addEventListener('keydown', function (e) {
        var p = fig.plot;
        if (e.key === '+' || e.key === '=') fig.zoomAt(p.x + p.w / 2, p.y + p.h / 2, 1.5);
        else if (e.key === '-') fig.zoomAt(p.x + p.w / 2, p.y + p.h / 2, 1 / 1.5);
        else if (e.key === '0') fig.resetZoom();
      });
    },
    inPlot: function (p) {
      var q = this.plot;
      return p[0] >= q.x && p[0] <= q.x + q.w && p[1] >= q.y && p[1] <= q.y + q.h;
    },
    svgText: function () {
      var p = new SvgPainter();
      var pal = palette();
      var hits = this.hits;
      this.hits = [];
      this.design.draw(p, this, pal, false);
      this.hits = hits;
      if (state.selected !== null) this.design.drawHighlight(p, this, pal, state.selected);
      return p.svg(this.width, this.height, pal.bg, this.design.label || this.name);
    },
    downloadSvg: function () {
      download(new Blob([this.svgText()], { type: 'image/svg+xml' }), this.name + '.svg');
    },
    downloadPng: function () {
      var fig = this;
      this.renderTo(2).toBlob(function (b) { download(b, fig.name + '.png'); }, 'image/png');
    },
    // The printout shows the chart as an image of twice the screen's resolution in place of
    // the canvases.
    preparePrint: function () {
      if (!this.width) return;
      var img = this.el.querySelector('img.print-image');
      if (!img) {
        img = document.createElement('img');
        img.className = 'print-image';
        img.alt = this.design.label || this.name;
        this.el.querySelector('.canvas-box').after(img);
      }
      img.src = this.renderTo(2).toDataURL('image/png');
    },
    renderTo: function (scale) {
      var c = document.createElement('canvas');
      c.width = this.width * scale;
      c.height = this.height * scale;
      var ctx = c.getContext('2d');
      ctx.scale(scale, scale);
      var pal = palette();
      ctx.fillStyle = pal.bg;
      ctx.fillRect(0, 0, this.width, this.height);
      var p = new CanvasPainter(ctx, scale);
      var hits = this.hits;
      this.hits = [];
      this.design.draw(p, this, pal, false);
      this.hits = hits;
      if (state.selected !== null) this.design.drawHighlight(p, this, pal, state.selected);
      return c;
    }
  };

  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  }

  function redrawFigures() {
    figures.forEach(function (f) { f.draw(); });
  }

  // A legend drawn in the figure: items laid out in rows; each item draws its symbol in a
  // 14 px box and its text after it. Returns the height it takes at this width.
  var measureCtx = document.createElement('canvas').getContext('2d');
  function textWidth(s, size) {
    measureCtx.font = (size || 12) + 'px ' + FONT;
    return measureCtx.measureText(s).width;
  }
  function layoutLegend(items, x0, width) {
    var x = x0, y = 0, placed = [];
    items.forEach(function (it) {
      var w = (it.w || 18) + textWidth(it.text) + 16;
      if (x + w > x0 + width && x > x0) { x = x0; y += 20; }
      placed.push({ item: it, x: x, y: y });
      x += w;
    });
    return { placed: placed, height: y + 20 };
  }
  function drawLegend(p, lay, top, pal) {
    lay.placed.forEach(function (pl) {
      var y = top + pl.y + 10;
      pl.item.draw(p, pl.x, y);
      p.text(pl.x + (pl.item.w || 18), y + 4, pl.item.text, { fill: pal.fg, size: 12 });
    });
  }

  // ---- The sky maps of the radiants ----

  // The n showers of these whose radiants lie farthest apart, the farthest first (ties by
  // catalogue line), picked in one pass: sorting tens of thousands of showers on every
  // redraw for fifteen of them would cost more than the rest of the labelling.
  // The program may label by another key: design {key, order (1: the smallest first, -1: the
  // largest), marks (only rows with these mark bits), n}.
  function farthestApart(list, n, design) {
    var key = design ? col[design.key] : col.sep;
    var down = !design || design.order < 0;
    var need = design && design.marks ? design.marks : 0;
    var before = function (x, y) {
      return (down ? x[key] > y[key] : x[key] < y[key]) || (x[key] === y[key] && x[col.line] < y[col.line]);
    };
    var top = [];
    list.forEach(function (r) {
      if (r[key] === null || (need && (r[MARKS] & need) === 0) || (top.length === n && !before(r, top[n - 1]))) return;
      var k = top.length < n ? top.length : n - 1;
      while (k > 0 && before(r, top[k - 1])) { top[k] = top[k - 1]; --k; }
      top[k] = r;
    });
    return top;
  }

  function skyMapSpec(sky) {
    var RAD = Math.PI / 180;
    var SQ2 = Math.SQRT2;
    var opts = { frame: 'sun', projection: 'hammer', colour: sky.colour || 'method' };
    // Two ways to draw a row: a pair of radiants joined by a line (the catalogue's ring and
    // the predicted shape), or, where the program gives each row's point and the data its
    // candidates, the row's radiant joined to the catalogued radiants of its candidates.
    var linked = Boolean(sky.point && links);
    var scales = sky.scales;
    if (!scales) {
      var sepValues = rows.map(function (r) { return r[col.sep]; }).filter(function (v) { return typeof v === 'number'; }).sort(function (a, b) { return a - b; });
      var sepTop = Math.max(2 * sky.strong_sep, sepValues.length ? sepValues[Math.floor(0.95 * (sepValues.length - 1))] : 1, 1);
      scales = {
        vg: { key: 'vg', lo: 10, hi: 72, title: 'catalogue Vg (km/s)', dec: 0 },
        sep: { key: 'sep', lo: 0, hi: sepTop, title: 'separation (deg)', dec: 1 }
      };
    }
    var strongText = sky.strong ? sky.strong.text : 'strong';
    var faintText = sky.strong ? sky.strong.faint : 'faint';

    // Projections onto [-180, 180] x [-90, 90], longitude relative to the centre growing to the left.
    var PROJ = {
      plate: function (rel, lat) { return [-rel, lat]; },
      hammer: function (rel, lat) {
        var l = rel * RAD / 2, b = lat * RAD;
        var z = Math.sqrt(1 + Math.cos(b) * Math.cos(l));
        return [-(2 * SQ2 * Math.cos(b) * Math.sin(l) / z) * 180 / (2 * SQ2), (SQ2 * Math.sin(b) / z) * 90 / SQ2];
      }
    };
    var INVERSE = {
      plate: function (X, Y) { return Math.abs(X) <= 180 && Math.abs(Y) <= 90 ? [-X, Y] : null; },
      hammer: function (X, Y) {
        var x = -X / 180 * 2 * SQ2, y = Y / 90 * SQ2;
        if (x * x / 8 + y * y / 2 > 1) return null;
        var z = Math.sqrt(1 - x * x / 16 - y * y / 4);
        return [2 * Math.atan2(z * x, 2 * (2 * z * z - 1)) / RAD, Math.asin(z * y) / RAD];
      }
    };
    function centre() { return opts.frame === 'sun' ? 270 : 180; }
    function rel(lon) { return ((lon - centre() + 180) % 360 + 360) % 360 - 180; }
    function wrapSpan(d) { return ((d + 180) % 360 + 360) % 360 - 180; }
    function coords(r) {
      if (linked) {
        var k = sky.point[opts.frame];
        return [r[col[k[0]]], r[col[k[1]]]];
      }
      if (opts.frame === 'sun') return [r[col.lam], r[col.beta], r[col.lam_pred], r[col.beta_pred]];
      return [r[col.ra], r[col.dec], r[col.ra_pred], r[col.dec_pred]];
    }
    // A candidate shower's catalogued radiant in the frame shown.
    function showerCoords(s) {
      return opts.frame === 'sun' ? [s[LC.lam], s[LC.beta]] : [s[LC.ra], s[LC.dec]];
    }

    // Pixel of a relative longitude and latitude, before zoom.
    function pix(fig, relLon, lat) {
      var q = PROJ[opts.projection](relLon, lat);
      var p = fig.plot;
      return [p.x + (q[0] + 180) / 360 * p.w, p.y + (90 - q[1]) / 180 * p.h];
    }
    function spix(fig, relLon, lat) {
      var q = pix(fig, relLon, lat);
      return [fig.zx(q[0]), fig.zy(q[1])];
    }
    // The path between two directions the short way in longitude, cut at the map's edge,
    // as pieces of screen points (curved where the projection bends it).
    function pathPieces(fig, lon1, lat1, lon2, lat2, from, to) {
      var a1 = rel(lon1), span = wrapSpan(lon2 - lon1), a2 = a1 + span;
      // Most joins are short and cross no edge: one straight piece between the markers.
      if (from && a2 >= -180 && a2 <= 180 && (opts.projection === 'plate' || Math.max(Math.abs(span), Math.abs(lat2 - lat1)) <= 3)) {
        return [[from, to]];
      }
      var segs;
      if (a2 >= -180 && a2 <= 180) {
        segs = [[a1, lat1, a2, lat2]];
      } else {
        var edge = a2 > 180 ? 180 : -180;
        var f = (edge - a1) / span;
        var le = lat1 + f * (lat2 - lat1);
        segs = [[a1, lat1, edge, le], [-edge, le, a2 - 2 * edge, lat2]];
      }
      return segs.map(function (s) {
        var len = Math.max(Math.abs(s[2] - s[0]), Math.abs(s[3] - s[1]));
        var n = opts.projection === 'plate' ? 1 : Math.max(1, Math.ceil(len / 3));
        var pts = [];
        for (var k = 0; k <= n; ++k) pts.push(spix(fig, s[0] + (s[2] - s[0]) * k / n, s[1] + (s[3] - s[1]) * k / n));
        return pts;
      });
    }

    // The large values (the showers that disagree most) in the colour that stands out most
    // against the background: the dark end of the scale on a light page, the bright end on
    // a dark one.
    function scaled(t, pal) {
      t = Math.round(Math.max(0, Math.min(1, t)) * 32) / 32;  // 33 steps, so markers of one colour draw together
      return viridis(pal.dark ? t : 1 - t);
    }
    // A value on the scale chosen, from 0 at its low end to 1 at its high end, reversed
    // where the small values are those that stand out (a small MOID, a small D).
    function onScale(sc, v) {
      var t = (v - sc.lo) / (sc.hi - sc.lo);
      return sc.reverse ? 1 - t : t;
    }
    function colourOf(r, pal) {
      var sc = scales[opts.colour];
      if (sc) {
        var v = r[col[sc.key]];
        return typeof v === 'number' ? scaled(onScale(sc, v), pal) : pal.none;
      }
      return pal.method[String(r[col.method]).charAt(0)] || pal.none;
    }

    function legendItems(pal) {
      var items = [];
      var letters = sky.letters.split('');
      letters.forEach(function (m) {
        items.push({ text: m, draw: function (p, x, y) {
          drawShape(p, SHAPES[m], x + 6, y, 4.2, { fill: opts.colour === 'method' ? pal.method[m] : pal.muted, stroke: pal.fg, width: 0.8 });
        } });
      });
      if (linked && !strongText) {
        // No candidates to tell apart: every radiant drawn in full.
        items.push({ text: faintText, w: 30, draw: function (p, x, y) {
          drawShape(p, 'disc', x + 20, y, 4.2, { fill: pal.method.P, stroke: pal.fg, width: 1.2 });
        } });
      } else if (linked) {
        items.push({ text: 'candidate\'s catalogued radiant', w: 30, draw: function (p, x, y) {
          p.path([[x, y], [x + 14, y]], { stroke: pal.ring, width: 1, strokeAlpha: 0.6 });
          p.circle(x + 20, y, 3.4, { stroke: pal.ring, width: 1.1 });
        } });
      } else {
        items.push({ text: 'catalogue radiant', draw: function (p, x, y) { p.circle(x + 6, y, 4, { fill: pal.ringFill, stroke: pal.ring, width: 1.3 }); } });
      }
      if (strongText) items.push({ text: strongText, w: 30, draw: function (p, x, y) {
        p.path([[x, y], [x + 14, y]], { stroke: pal.fg, width: 1.8 });
        drawShape(p, 'disc', x + 20, y, 4.2, { fill: pal.method.P, stroke: pal.fg, width: 1.2 });
      } });
      if (strongText) items.push({ text: faintText, w: 30, draw: function (p, x, y) {
        p.path([[x, y], [x + 14, y]], { stroke: pal.method.P, width: 1, strokeAlpha: 0.45 });
        drawShape(p, 'disc', x + 20, y, 3.4, { fill: pal.method.P, fillAlpha: 0.45 });
      } });
      if (!linked) items.push({ text: 'no solution', draw: function (p, x, y) { p.circle(x + 6, y, 3.4, { stroke: pal.none, width: 1 }); } });
      var sc = scales[opts.colour];
      if (sc) {
        var top = sc.hi;
        var lo = sc.lo;
        var title = sc.title;
        items.push({ text: title, w: 186, draw: function (p, x, y) {
          var stops = [];
          for (var k = 0; k <= 10; ++k) stops.push([k / 10, scaled(sc.reverse ? 1 - k / 10 : k / 10, pal)]);
          p.gradient(x, y - 5, 150, 10, stops);
          p.colourBar = [x, y - 5, 150, 10];
          p.rect(x, y - 5, 150, 10, { stroke: pal.frame, width: 0.8 });
          var t = niceTicks(lo, top, 4);
          t.ticks.forEach(function (v) {
            if (v < lo || v > top + 1e-9) return;
            var tx = x + (v - lo) / (top - lo) * 150;
            p.path([[tx, y - 5], [tx, y - 8]], { stroke: pal.fg, width: 1 });
            p.text(tx, y - 10, v.toFixed(t.decimals), { fill: pal.muted, size: 10, anchor: 'middle' });
          });
          p.text(x + 154, y + 4, '\u2265' + top.toFixed(sc.dec), { fill: pal.muted, size: 10 });
        } });
      }
      return items;
    }

    // The pairs of radiants of the rows the table's filter selects: without a prediction,
    // faint, strong.
    function drawPairs(p, fig, pal) {
      var layers = [[], [], []];
      view.forEach(function (r) {
        var c = coords(r);
        if (typeof c[0] !== 'number' || typeof c[1] !== 'number') return;
        var predicted = typeof c[2] === 'number' && typeof c[3] === 'number';
        layers[!predicted ? 0 : isStrong(r) ? 2 : 1].push(r);
      });
      var drawn = 0, strong = layers[2].length;
      var batches = new Batches();
      layers.forEach(function (layer, li) {
        var faint = li === 1;
        var alpha = faint ? 0.45 : 1;
        // A faint ring is an outline alone: with tens of thousands of showers every fill counts.
        var ringStyle = faint ? { stroke: pal.ring, width: 0.9, strokeAlpha: alpha } : { fill: pal.ringFill, stroke: pal.fg, width: 1.3 };
        layer.forEach(function (r) {
          var c = coords(r);
          var a = spix(fig, rel(c[0]), c[1]);
          ++drawn;
          fig.hits.push(a[0], a[1], r[col.line]);
          if (li === 0) {
            batches.add(0, 'none', { stroke: pal.none, width: 1, strokeAlpha: 0.8 }, shapeItem('disc', a[0], a[1], 3));
            return;
          }
          var colour = colourOf(r, pal);
          var shape = SHAPES[String(r[col.method]).charAt(0)] || 'disc';
          var b2 = spix(fig, rel(c[2]), c[3]);
          var joinStyle = { stroke: colour, width: faint ? 1 : 1.7, strokeAlpha: alpha };
          // A join shorter than the markers it joins is hidden under them: not drawn.
          var dx = b2[0] - a[0], dy = b2[1] - a[1];
          if (dx * dx + dy * dy > 16) {
            pathPieces(fig, c[0], c[1], c[2], c[3], a, b2).forEach(function (piece) {
              batches.add(10 * li + 1, 'j' + li + colour, joinStyle, { pts: piece });
            });
          }
          batches.add(10 * li + 2, 'r' + li, ringStyle, shapeItem('disc', a[0], a[1], faint ? 2.6 : 3.2));
          batches.add(10 * li + 3, 's' + li + shape + colour, faint ? { fill: colour, fillAlpha: alpha } : { fill: colour, stroke: pal.fg, width: 1 },
            shapeItem(shape, b2[0], b2[1], faint ? 3 : 3.8));
          fig.hits.push(b2[0], b2[1], r[col.line]);
        });
      });
      batches.draw(p);
      // Labels: the shown showers whose radiants lie farthest apart.
      var labelled = farthestApart(layers[1].concat(layers[2]), 15, sky.label);
      var labels = [];
      labelled.forEach(function (r) {
        var c = coords(r);
        var q = spix(fig, rel(c[2]), c[3]);
        var text = (col.code !== undefined && r[col.code]) ? String(r[col.code]) : String(r[col.iau]);
        labels.push(text);
        p.text(q[0] + 6, q[1] - 6, text, { fill: pal.fg, size: 11, bold: true, halo: pal.bg });
      });
      return { drawn: drawn, strong: strong, labels: labels };
    }

    // The radiants of the rows the table's filter selects, faint without a candidate and
    // strong with one, each joined to the catalogued radiants of its candidates (faint rings,
    // each shower's drawn once).
    function drawLinked(p, fig, pal) {
      var layers = [[], []];
      view.forEach(function (r) {
        var c = coords(r);
        if (typeof c[0] !== 'number' || typeof c[1] !== 'number') return;
        layers[!strongText || isStrong(r) ? 1 : 0].push(r);
      });
      var out = { drawn: 0, strong: strongText ? layers[1].length : 0, links: 0, rings: 0, labels: [] };
      var batches = new Batches();
      var ringed = new Uint8Array(links.showers.length);
      var ringStyle = { stroke: pal.ring, width: 0.9, strokeAlpha: 0.7 };
      layers.forEach(function (layer, li) {
        var faint = li === 0;
        layer.forEach(function (r) {
          var c = coords(r);
          var a = spix(fig, rel(c[0]), c[1]);
          ++out.drawn;
          fig.hits.push(a[0], a[1], r[col.line]);
          var colour = colourOf(r, pal);
          var shape = SHAPES[String(r[col.method]).charAt(0)] || 'disc';
          var cl = candidatesOf(r);
          for (var k = 0; k < cl.length; ++k) {
            var s = links.showers[cl[k][0]];
            var sc = showerCoords(s);
            var b = spix(fig, rel(sc[0]), sc[1]);
            ++out.links;
            if (!ringed[cl[k][0]]) {
              ringed[cl[k][0]] = 1;
              ++out.rings;
              batches.add(2, 'ring', ringStyle, shapeItem('disc', b[0], b[1], 3));
            }
            // A join shorter than the markers it joins is hidden under them: not drawn.
            var dx = b[0] - a[0], dy = b[1] - a[1];
            if (dx * dx + dy * dy > 16) {
              pathPieces(fig, c[0], c[1], sc[0], sc[1], a, b).forEach(function (piece) {
                batches.add(1, 'j' + colour, { stroke: colour, width: 1, strokeAlpha: 0.35 }, { pts: piece });
              });
            }
          }
          batches.add(faint ? 3 : 4, 's' + li + shape + colour, faint ? { fill: colour, fillAlpha: 0.45 } : { fill: colour, stroke: pal.fg, width: 0.8 },
            shapeItem(shape, a[0], a[1], faint ? 3 : 3.8));
        });
      });
      batches.draw(p);
      var design = sky.label || {};
      farthestApart(layers[0].concat(layers[1]), design.n || 15, sky.label).forEach(function (r) {
        var c = coords(r);
        var q = spix(fig, rel(c[0]), c[1]);
        var text = (design.text || ['code']).map(function (k) { return valueOf(r, k); }).filter(function (v) { return v !== null; }).join(' ');
        out.labels.push(text);
        p.text(q[0] + 6, q[1] - 6, text, { fill: pal.fg, size: 11, bold: true, halo: pal.bg });
      });
      return out;
    }

    var design = {
      label: sky.label_text || 'Sky map of the catalogue and predicted radiants',
      opts: opts,
      layout: function (w) {
        var left = 52, right = 18, top = 30, bottom = 52;
        var pw = w - left - right;
        var maxH = Math.max(300, (window.innerHeight || 900) - 230);
        if (pw / 2 > maxH) pw = 2 * maxH;
        var legend = layoutLegend(legendItems(palette()), 10, w - 20);
        var x = left + Math.max(0, (w - left - right - pw) / 2);
        this.legend = legend;
        return { height: top + pw / 2 + bottom + legend.height + 6, plot: { x: x, y: top, w: pw, h: pw / 2 } };
      },
      readout: function (fig, sx, sy) {
        var X = ((sx - fig.tx) / fig.k - fig.plot.x) / fig.plot.w * 360 - 180;
        var Y = 90 - ((sy - fig.ty) / fig.k - fig.plot.y) / fig.plot.h * 180;
        var q = INVERSE[opts.projection](X, Y);
        if (!q) return '';
        var lon = ((q[0] + centre()) % 360 + 360) % 360;
        return (opts.frame === 'sun' ? '\u03bb \u2212 \u03bb\u2609 ' : 'RA ') + lon.toFixed(1) + '\u00b0, ' +
          (opts.frame === 'sun' ? '\u03b2 ' : 'DEC ') + q[1].toFixed(1) + '\u00b0';
      },
      draw: function (p, fig, pal, live) {
        var P = fig.plot;
        var sun = opts.frame === 'sun';
        this.legend = layoutLegend(legendItems(pal), 10, fig.width - 20);
        // Grid, outline and their labels.
        p.clip(P.x, P.y, P.w, P.h);
        if (opts.projection === 'hammer') {
          var outline = [];
          for (var b = -90; b <= 90; b += 2) outline.push(spix(fig, 180, b));
          for (b = 90; b >= -90; b -= 2) outline.push(spix(fig, -180, b));
          p.path(outline, { close: true, fill: pal.bg, stroke: pal.frame, width: 1 });
        }
        for (var m = -150; m <= 150; m += 30) {
          var pts = [];
          for (b = -90; b <= 90; b += 3) pts.push(spix(fig, m, b));
          p.path(pts, { stroke: m === 0 ? pal.gridAxis : pal.grid, width: 1 });
        }
        for (b = -60; b <= 60; b += 30) {
          pts = [];
          var stepL = opts.projection === 'plate' ? 360 : 5;
          for (var l = -180; l <= 180; l += stepL) pts.push(spix(fig, l, b));
          p.path(pts, { stroke: b === 0 ? pal.gridAxis : pal.grid, width: 1 });
        }
        if (!sun) {
          var ecl = sky.ecliptic;
          for (var k = 1; k < ecl.length; ++k) {
            pathPieces(fig, ecl[k - 1][0], ecl[k - 1][1], ecl[k][0], ecl[k][1]).forEach(function (piece) {
              p.path(piece, { stroke: pal.ecliptic, width: 1.2, dash: [6, 4] });
            });
          }
        } else {
          [270, 180, 0].forEach(function (lon) {
            var q = spix(fig, rel(lon), 0);
            p.path([[q[0] - 5, q[1]], [q[0] + 5, q[1]]], { stroke: pal.fg, width: 1.2 });
            p.path([[q[0], q[1] - 5], [q[0], q[1] + 5]], { stroke: pal.fg, width: 1.2 });
          });
        }
        var drawn = 0, strong = 0, linkCount = 0, ringCount = 0, labels = [];
        if (linked) {
          var done = drawLinked(p, fig, pal);
          drawn = done.drawn; strong = done.strong; linkCount = done.links; ringCount = done.rings; labels = done.labels;
        } else {
          var pairs = drawPairs(p, fig, pal);
          drawn = pairs.drawn; strong = pairs.strong; labels = pairs.labels;
        }
        p.unclip();
        if (opts.projection === 'plate') p.rect(P.x, P.y, P.w, P.h, { stroke: pal.frame, width: 1 });
        // Tick labels along the edges (plate) or along the equator and the outline (Hammer-Aitoff).
        var lonTitle = sun ? '\u03bb \u2212 \u03bb\u2609 (Sun-centred ecliptic longitude, deg)' : 'right ascension (deg)';
        var latTitle = sun ? '\u03b2 (ecliptic latitude, deg)' : 'declination (deg)';
        p.clip(P.x - 50, P.y - 4, P.w + 60, P.h + 36);
        var NAMED = sun ? { 270: 'apex', 180: 'antihelion', 0: 'helion' } : {};
        var zoomedHammer = opts.projection === 'hammer' && fig.k > 1;
        for (m = -180; m <= 180; m += 30) {
          var lon = ((centre() + m) % 360 + 360) % 360;
          var name = NAMED[lon];
          var q;
          if (opts.projection === 'plate') {
            q = spix(fig, m, -90);
            if (q[0] >= P.x - 1 && q[0] <= P.x + P.w + 1) {
              p.text(q[0], P.y + P.h + 15, lon.toFixed(0), { fill: pal.muted, size: 11, anchor: 'middle' });
              if (name) p.text(q[0], P.y + P.h + 27, name, { fill: pal.fg, size: 11, anchor: 'middle', italic: true });
            }
          } else if (m > -180 && m < 180 && !zoomedHammer) {
            q = spix(fig, m, 0);
            p.text(q[0], q[1] + 13, lon.toFixed(0), { fill: pal.muted, size: 11, anchor: 'middle', halo: pal.bg });
            if (name) p.text(q[0], q[1] + 25, name, { fill: pal.fg, size: 11, anchor: 'middle', italic: true, halo: pal.bg });
          }
        }
        for (b = -90; b <= 90; b += 30) {
          if (opts.projection === 'plate') {
            q = spix(fig, 180, b);
            if (q[1] >= P.y - 1 && q[1] <= P.y + P.h + 1) p.text(P.x - 6, q[1] + 4, b.toFixed(0), { fill: pal.muted, size: 11, anchor: 'end' });
          } else if (Math.abs(b) < 90 && !zoomedHammer) {
            q = spix(fig, 180, b);
            p.text(q[0] - 5, q[1] + 4, b.toFixed(0), { fill: pal.muted, size: 11, anchor: 'end', halo: pal.bg });
          }
        }
        p.unclip();
        // Zoomed into the Hammer-Aitoff map, the grid lines are labelled where they enter the
        // plot: parallels at its left side, meridians at its bottom.
        if (zoomedHammer) {
          p.clip(P.x, P.y, P.w, P.h);
          var inside = function (q) { return q[0] >= P.x && q[0] <= P.x + P.w && q[1] >= P.y && q[1] <= P.y + P.h; };
          for (b = -60; b <= 60; b += 30) {
            var first = null;
            for (l = 180; l >= -180; l -= 1) {
              q = spix(fig, l, b);
              if (inside(q) && (!first || q[0] < first[0])) first = q;
            }
            if (first) p.text(first[0] + 3, first[1] - 3, b.toFixed(0) + '\u00b0', { fill: pal.muted, size: 11, halo: pal.bg });
          }
          for (m = -150; m <= 150; m += 30) {
            var low = null;
            for (b = -90; b <= 90; b += 1) {
              q = spix(fig, m, b);
              if (inside(q) && (!low || q[1] > low[1])) low = q;
            }
            lon = ((centre() + m) % 360 + 360) % 360;
            if (low) p.text(low[0] + 3, low[1] - 4, lon.toFixed(0) + '\u00b0' + (NAMED[lon] ? ' ' + NAMED[lon] : ''), { fill: pal.muted, size: 11, halo: pal.bg });
          }
          p.unclip();
        }
        p.text(P.x + P.w / 2, P.y + P.h + (sun && opts.projection === 'plate' ? 44 : 34), lonTitle, { fill: pal.fg, size: 12, anchor: 'middle' });
        p.text(P.x - 36, P.y + P.h / 2, latTitle, { fill: pal.fg, size: 12, anchor: 'middle', rotate: -90 });
        p.text(P.x, P.y - 12, (sun ? 'Sun-centred ecliptic' : 'Equatorial') + ', ' +
          (opts.projection === 'hammer' ? 'Hammer-Aitoff (equal-area)' : 'equirectangular') + ' \u2014 ' + drawn +
          ' ' + NOUN[1] + (strongText ? ', ' + strong + ' ' + strongText : '') + (linked && strongText ? ', ' + ringCount + ' candidate showers' : ''),
          { fill: pal.muted, size: 12 });
        drawLegend(p, this.legend, P.y + P.h + 56, pal);
        if (live) {
          var el = fig.el;
          el.dataset.drawn = drawn;
          el.dataset.strong = strong;
          el.dataset.labels = labels.join(',');
          if (linked) {
            el.dataset.links = linkCount;
            el.dataset.rings = ringCount;
          }
          el.dataset.frame = opts.frame;
          el.dataset.projection = opts.projection;
          el.dataset.zoom = fig.k;
        }
      },
      drawHighlight: function (p, fig, pal, line) {
        var r = byLine.get(line);
        if (!r || view.indexOf(r) < 0) return;
        var c = coords(r);
        if (typeof c[0] !== 'number') return;
        var P = fig.plot;
        p.clip(P.x, P.y, P.w, P.h);
        var a = spix(fig, rel(c[0]), c[1]);
        if (linked) {
          // The row's candidates: their catalogued radiants joined to its radiant and named.
          var cl = candidatesOf(r);
          var named = [];
          cl.forEach(function (cd) {
            var s = links.showers[cd[0]];
            var sc = showerCoords(s);
            pathPieces(fig, c[0], c[1], sc[0], sc[1]).forEach(function (piece) { p.path(piece, { stroke: pal.sel, width: 2 }); });
          });
          // Each code once, moved up or down off the labels already placed (several solutions
          // of a shower, and the showers of a complex, lie close together).
          var placed = [], shown = {};
          cl.forEach(function (cd) {
            var s = links.showers[cd[0]];
            var sc = showerCoords(s);
            var b = spix(fig, rel(sc[0]), sc[1]);
            p.circle(b[0], b[1], 5, { fill: pal.ringFill, stroke: pal.sel, width: 2 });
            var text = s[LC.code] ? String(s[LC.code]) : String(s[LC.iau]);
            named.push(text);
            if (shown[text]) return;
            shown[text] = true;
            var w = textWidth(text, 11) + 4, x = b[0] + 7, y = b[1] + 4;
            var free = function (ty) {
              return placed.every(function (q) { return x + w < q[0] || q[0] + q[2] < x || ty < q[1] - 12 || ty - 12 > q[1]; });
            };
            for (var k = 1; k < 12 && !free(y); ++k) y = b[1] + 4 + (k % 2 ? 1 : -1) * Math.ceil(k / 2) * 13;
            placed.push([x, y, w]);
            p.text(x, y, text, { fill: pal.sel, size: 11, bold: true, halo: pal.bg });
          });
          drawShape(p, SHAPES[String(r[col.method]).charAt(0)] || 'disc', a[0], a[1], 6, { fill: colourOf(r, pal), stroke: pal.sel, width: 2.5 });
          p.unclip();
          if (fig.el) fig.el.dataset.highlighted = named.join(',');
          return;
        }
        if (typeof c[2] === 'number') {
          var b2 = spix(fig, rel(c[2]), c[3]);
          pathPieces(fig, c[0], c[1], c[2], c[3]).forEach(function (piece) { p.path(piece, { stroke: pal.sel, width: 3 }); });
          drawShape(p, SHAPES[String(r[col.method]).charAt(0)] || 'disc', b2[0], b2[1], 6, { fill: colourOf(r, pal), stroke: pal.sel, width: 2.5 });
        }
        p.circle(a[0], a[1], 6, { fill: pal.ringFill, stroke: pal.sel, width: 2.5 });
        p.unclip();
      }
    };
    return design;
  }

  // ---- The scatter plots of the elements ----

  function scatterSpec(plot) {
    var ix = col[plot.key], iy = col[plot.rec];
    var unit = plot.unit ? ' (' + plot.unit + ')' : '';
    // Angles over their whole range; q and e from zero to the largest value, leaving out
    // values beyond twice the 99th percentile (a catalogue e of several hundred), which are
    // drawn on the frame's edge.
    var lo, hi;
    if (plot.lo !== undefined) {
      lo = plot.lo; hi = plot.hi;
    } else {
      var v = [];
      rows.forEach(function (r) {
        [r[ix], r[iy]].forEach(function (x) { if (typeof x === 'number' && isFinite(x)) v.push(x); });
      });
      v.sort(function (a, b) { return a - b; });
      if (v.length === 0) { lo = 0; hi = 1; } else {
        var limit = 2 * Math.abs(v[Math.floor(v.length * 99 / 100)]);
        var within = v.filter(function (x) { return x <= limit; });
        var top = within.length ? within[within.length - 1] : v[v.length - 1];
        var t = niceTicks(Math.min(0, v[0]), top, 6);
        lo = Math.min(0, v[0]) < 0 ? t.ticks[0] : 0;
        hi = t.ticks[t.ticks.length - 1] < top ? t.ticks[t.ticks.length - 1] + t.step : t.ticks[t.ticks.length - 1];
      }
    }
    function px(fig, x) { var P = fig.plot; return fig.zx(P.x + (x - lo) / (hi - lo) * P.w); }
    function py(fig, y) { var P = fig.plot; return fig.zy(P.y + P.h - (y - lo) / (hi - lo) * P.h); }
    function unzoomX(fig, sx) { var P = fig.plot; return lo + (((sx - fig.tx) / fig.k) - P.x) / P.w * (hi - lo); }
    function unzoomY(fig, sy) { var P = fig.plot; return lo + (P.y + P.h - (sy - fig.ty) / fig.k) / P.h * (hi - lo); }
    function classOf(r) {
      var out = (r[FLAGS] >> plot.flag) & 1;
      if (!out) return 'ok';
      return plot.wrap >= 0 && (r[MARKS] >> plot.wrap) & 1 ? 'wrap' : 'out';
    }
    return {
      label: plot.label + ': catalogue against computed',
      layout: function (w) {
        var size = Math.min(w - 80, 520);
        this.legend = layoutLegend(this.legendItems(palette()), 10, w - 20);
        return { height: 30 + size + 48 + this.legend.height, plot: { x: 64, y: 30, w: size, h: size } };
      },
      legendItems: function (pal) {
        return [
          { text: 'within tolerance', draw: function (p, x, y) { p.circle(x + 6, y, 3.2, { fill: pal.ok, fillAlpha: 0.6 }); } },
          { text: 'out of tolerance', draw: function (p, x, y) { p.circle(x + 6, y, 3.2, { fill: pal.out }); } },
          { text: 'only across 0/360', draw: function (p, x, y) { p.circle(x + 6, y, 3.2, { fill: pal.wrap, stroke: pal.fg, width: 0.8 }); } },
          { text: 'beyond the frame', draw: function (p, x, y) { p.circle(x + 6, y, 3.2, { fill: pal.bg, stroke: pal.out, width: 1.5 }); } }
        ];
      },
      readout: function (fig, sx, sy) {
        return 'catalogue ' + unzoomX(fig, sx).toFixed(plot.dec > 3 ? 4 : 2) + ', computed ' + unzoomY(fig, sy).toFixed(plot.dec > 3 ? 4 : 2);
      },
      draw: function (p, fig, pal, live) {
        var P = fig.plot;
        this.legend = layoutLegend(this.legendItems(pal), 10, fig.width - 20);
        var x0 = unzoomX(fig, P.x), x1 = unzoomX(fig, P.x + P.w);
        var y0 = unzoomY(fig, P.y + P.h), y1 = unzoomY(fig, P.y);
        var tx = fig.k === 1 && plot.step ? { ticks: niceTicks(lo, hi, (hi - lo) / plot.step).ticks, decimals: 0 } : niceTicks(x0, x1, 6);
        var ty = fig.k === 1 && plot.step ? tx : niceTicks(y0, y1, 6);
        p.clip(P.x, P.y, P.w, P.h);
        tx.ticks.forEach(function (t) { p.path([[px(fig, t), P.y], [px(fig, t), P.y + P.h]], { stroke: pal.grid, width: 1 }); });
        ty.ticks.forEach(function (t) { p.path([[P.x, py(fig, t)], [P.x + P.w, py(fig, t)]], { stroke: pal.grid, width: 1 }); });
        if (plot.tol > 0) {
          p.path([[px(fig, lo), py(fig, lo - plot.tol)], [px(fig, hi), py(fig, hi - plot.tol)], [px(fig, hi), py(fig, hi + plot.tol)],
            [px(fig, lo), py(fig, lo + plot.tol)]], { close: true, fill: pal.band, fillAlpha: 0.18 });
        }
        p.path([[px(fig, lo), py(fig, lo)], [px(fig, hi), py(fig, hi)]], { stroke: pal.fg, width: 1 });
        var drawn = 0, beyond = 0;
        var batches = new Batches();
        var RANK = { ok: 0, wrap: 1, out: 2 };
        view.forEach(function (r) {
          var x = r[ix], y = r[iy];
          if (typeof x !== 'number' || typeof y !== 'number' || !isFinite(x) || !isFinite(y)) return;
          var cls = classOf(r);
          var cx = Math.min(hi, Math.max(lo, x)), cy = Math.min(hi, Math.max(lo, y));
          var inside = cx === x && cy === y;
          var sx = px(fig, cx), sy = py(fig, cy);
          ++drawn;
          var colour = cls === 'ok' ? pal.ok : cls === 'wrap' ? pal.wrap : pal.out;
          if (!inside) {
            ++beyond;
            batches.add(10 + RANK[cls], 'off' + cls, { fill: pal.bg, stroke: colour, width: 1.5 }, shapeItem('disc', sx, sy, 3));
          } else if (cls === 'ok') {
            batches.add(0, 'ok', { fill: colour, fillAlpha: 0.5 }, shapeItem('disc', sx, sy, 2.6));
          } else {
            batches.add(RANK[cls], cls, { fill: colour, stroke: cls === 'wrap' ? pal.fg : undefined, width: 0.8 }, shapeItem('disc', sx, sy, 3));
          }
          fig.hits.push(sx, sy, r[col.line]);
        });
        batches.draw(p);
        p.unclip();
        p.rect(P.x, P.y, P.w, P.h, { stroke: pal.frame, width: 1 });
        tx.ticks.forEach(function (t) {
          var x = px(fig, t);
          if (x >= P.x - 1 && x <= P.x + P.w + 1) p.text(x, P.y + P.h + 15, t.toFixed(tx.decimals), { fill: pal.muted, size: 11, anchor: 'middle' });
        });
        ty.ticks.forEach(function (t) {
          var y = py(fig, t);
          if (y >= P.y - 1 && y <= P.y + P.h + 1) p.text(P.x - 5, y + 4, t.toFixed(ty.decimals), { fill: pal.muted, size: 11, anchor: 'end' });
        });
        p.text(P.x + P.w / 2, P.y + P.h + 34, 'catalogue ' + plot.label + unit, { fill: pal.fg, size: 12, anchor: 'middle' });
        p.text(P.x - 46, P.y + P.h / 2, 'computed ' + plot.label + unit, { fill: pal.fg, size: 12, anchor: 'middle', rotate: -90 });
        p.text(P.x, P.y - 10, plot.label + (beyond ? ' \u2014 ' + beyond + (beyond === 1 ? ' shower' : ' showers') + ' beyond the frame, drawn on its edge' : ''),
          { fill: pal.muted, size: 12 });
        drawLegend(p, this.legend, P.y + P.h + 46, pal);
        if (live) {
          fig.el.dataset.drawn = drawn;
          fig.el.dataset.zoom = fig.k;
        }
      },
      drawHighlight: function (p, fig, pal, line) {
        var r = byLine.get(line);
        if (!r || view.indexOf(r) < 0) return;
        var x = r[ix], y = r[iy];
        if (typeof x !== 'number' || typeof y !== 'number' || !isFinite(x) || !isFinite(y)) return;
        var P = fig.plot;
        p.clip(P.x, P.y, P.w, P.h);
        p.circle(px(fig, Math.min(hi, Math.max(lo, x))), py(fig, Math.min(hi, Math.max(lo, y))), 6, { stroke: pal.sel, width: 2.5 });
        p.unclip();
      }
    };
  }

  // ---- The figures of this report and their controls ----

  var mapSpec = null;
  document.querySelectorAll('figure[data-figure]').forEach(function (el) {
    if (el.dataset.figure === 'map') {
      mapSpec = skyMapSpec(data.sky);
      figures.push(new Figure(el, mapSpec, kind + '-map'));
    } else {
      var plot = data.plots[Number(el.dataset.plot)];
      figures.push(new Figure(el, scatterSpec(plot), 'elements-' + plot.key));
    }
  });

  if (mapSpec) {
    var framing = document.querySelectorAll('.switch button[data-frame]');
    framing.forEach(function (b) {
      b.addEventListener('click', function () {
        framing.forEach(function (o) { o.setAttribute('aria-pressed', o === b ? 'true' : 'false'); });
        mapSpec.opts.frame = b.dataset.frame;
        figures[0].name = kind + '-map-' + b.dataset.frame;
        figures[0].resetZoom();
      });
    });
    figures[0].name = kind + '-map-sun';
    document.getElementById('projection').addEventListener('change', function (e) {
      mapSpec.opts.projection = e.target.value;
      figures[0].resetZoom();
    });
    document.getElementById('colour-by').addEventListener('change', function (e) {
      mapSpec.opts.colour = e.target.value;
      figures[0].width = 0;  // the legend changes the height
      figures[0].draw();
    });
    var sepInput = document.getElementById('strong-sep');
    var strongSelect = document.getElementById('strong-by');
    var strongChanged = function () {
      if (!strongSelect || !sepInput) return;
      strongBy = strongSelect.value;
      var v = Number(sepInput.value);
      if (sepInput.value !== '' && isFinite(v) && v >= 0) strongSep = v;
      sepInput.closest('label').hidden = strongBy !== 'sep';
      if (state.show === 'strong') applyView(); else redrawFigures();
    };
    if (strongSelect) strongSelect.addEventListener('change', strongChanged);
    if (sepInput) sepInput.addEventListener('input', strongChanged);
  }

  // The histograms drawn in the page (SVG) get the same downloads.
  document.querySelectorAll('figure.svg-figure').forEach(function (fig) {
    var svg = fig.querySelector('svg');
    var tools = document.createElement('div');
    tools.className = 'fig-tools';
    tools.innerHTML = '<button type="button" class="dl-svg">SVG<\/button> <button type="button" class="dl-png">PNG<\/button>';
    fig.insertBefore(tools, svg);
    tools.querySelector('.dl-svg').addEventListener('click', function () {
      download(new Blob([standaloneSvg(svg)], { type: 'image/svg+xml' }), (kind + '-' + svg.id) + '.svg');
    });
    tools.querySelector('.dl-png').addEventListener('click', function () { svgToPng(svg, kind + '-' + svg.id + '.png'); });
  });

  // An SVG of the page as a file of its own: the page's styles written into each element.
  var STYLE_PROPS = ['fill', 'fill-opacity', 'stroke', 'stroke-width', 'stroke-dasharray', 'stroke-opacity', 'opacity',
    'font-size', 'font-style', 'font-weight'];
  function standaloneSvg(svg) {
    var copy = svg.cloneNode(true);
    var src = svg.querySelectorAll('*'), dst = copy.querySelectorAll('*');
    for (var i = 0; i < src.length; ++i) {
      var cs = getComputedStyle(src[i]);
      var style = STYLE_PROPS.map(function (p) { return p + ':' + cs.getPropertyValue(p); }).join(';');
      dst[i].setAttribute('style', style);
      dst[i].removeAttribute('class');
    }
    var vb = svg.viewBox.baseVal;
    copy.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
    copy.setAttribute('width', vb.width);
    copy.setAttribute('height', vb.height);
    copy.removeAttribute('class');
    copy.setAttribute('style', 'font-family:' + FONT);
    var bg = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
    bg.setAttribute('width', '100%');
    bg.setAttribute('height', '100%');
    bg.setAttribute('fill', palette().bg);
    copy.insertBefore(bg, copy.firstChild);
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(copy) + '\n';
  }
  function svgToPng(svg, name) {
    var img = new Image();
    var vb = svg.viewBox.baseVal;
    img.onload = function () {
      var c = document.createElement('canvas');
      c.width = vb.width * 2;
      c.height = vb.height * 2;
      var ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0, c.width, c.height);
      c.toBlob(function (b) { download(b, name); }, 'image/png');
    };
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(standaloneSvg(svg));
  }

  // ---- Size, colour scheme and print ----

  var lastWidth = window.innerWidth;
  var resizePending = false;
  window.addEventListener('resize', function () {
    if (resizePending) return;
    resizePending = true;
    requestAnimationFrame(function () {
      resizePending = false;
      if (window.innerWidth !== lastWidth) { lastWidth = window.innerWidth; figures.forEach(function (f) { f.width = 0; }); }
      redrawFigures();
      placeSticky();
    });
  });
  if (window.matchMedia) {
    window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', redrawFigures);
  }
  // A printout holds the whole table as filtered (up to PRINT_ROWS rows) and no controls.
  window.addEventListener('beforeprint', function () {
    state.printing = true;
    document.documentElement.classList.add('printing');
    renderBody();
    redrawFigures();
    figures.forEach(function (f) { f.preparePrint(); });
  });
  window.addEventListener('afterprint', function () {
    state.printing = false;
    document.documentElement.classList.remove('printing');
    renderBody();
    redrawFigures();
  });

  renderHead();
  applyView();
  document.documentElement.dataset.ready = 'true';
})();
