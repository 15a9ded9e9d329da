// Interaction of a report: the sortable, filterable, paged table built from the data in
// the page, the tooltip of the chart markers, the highlight of one shower on the charts
// and the switch between the two sky maps. Nothing is fetched.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var cols = data.columns;
  var rows = data.rows;
  var MASK = cols.length;  // the last value of a row: its out-of-tolerance bits
  var PAGE_SIZE = 200;  // rows per page: the table's layout cost grows with its cells
  var col = {};
  cols.forEach(function (c, i) { col[c.key] = i; });
  var byLine = new Map();
  rows.forEach(function (r) { byLine.set(r[col.line], r); });

  var state = { sortCol: -1, sortDir: 1, onlyOut: false, iau: '', page: 0, selected: null };
  var view = rows.slice();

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

  function numeric(v) {
    if (typeof v === 'number') return v;
    if (v === 'Infinity') return Infinity;
    if (v === '-Infinity') return -Infinity;
    return NaN;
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
    var wanted = state.iau.trim();
    view = rows.filter(function (r) {
      if (state.onlyOut && r[MASK] === 0) return false;
      if (wanted !== '' && String(r[col.iau]) !== wanted) return false;
      return true;
    });
    if (state.sortCol >= 0) view.sort(compare);
    var pages = Math.max(1, Math.ceil(view.length / PAGE_SIZE));
    if (state.page >= pages) state.page = pages - 1;
    renderBody();
  }

  var table = document.getElementById('table');
  var thead = table.tHead;
  var tbody = table.tBodies[0];

  function renderHead() {
    var html = '<tr>';
    cols.forEach(function (c, i) {
      var sort = i === state.sortCol ? (state.sortDir > 0 ? 'ascending' : 'descending') : 'none';
      html += '<th scope="col" tabindex="0" data-col="' + i + '" aria-sort="' + sort + '" title="' + esc(c.title) +
        '">' + esc(c.label) + '</th>';
    });
    thead.innerHTML = html + '</tr>';
  }

  function renderBody() {
    var start = state.page * PAGE_SIZE;
    var end = Math.min(view.length, start + PAGE_SIZE);
    var html = '';
    for (var k = start; k < end; ++k) {
      var r = view[k];
      var line = r[col.line];
      html += '<tr data-line="' + line + '"' + (line === state.selected ? ' class="sel"' : '') + '>';
      for (var i = 0; i < cols.length; ++i) {
        var c = cols[i];
        var cls = c.dec < 0 && typeof r[i] === 'string' ? 'text' : 'num';
        if (c.flag >= 0 && (r[MASK] >> c.flag) & 1) cls += ' out';
        html += '<td class="' + cls + '">' + esc(show(r[i], c)) + '</td>';
      }
      html += '</tr>';
    }
    tbody.innerHTML = html;
    var pages = Math.max(1, Math.ceil(view.length / PAGE_SIZE));
    var outCount = 0;
    view.forEach(function (r) { if (r[MASK] !== 0) ++outCount; });
    document.getElementById('shown').textContent = view.length === 0 ? 'no shower shown' :
      'showers ' + (start + 1) + '\u2013' + end + ' of ' + view.length + ' shown (' + outCount + ' out of tolerance)';
    document.getElementById('page').textContent = 'page ' + (state.page + 1) + ' of ' + pages;
    document.getElementById('prev').disabled = state.page === 0;
    document.getElementById('next').disabled = state.page >= pages - 1;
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
  document.getElementById('only-out').addEventListener('change', function (e) {
    state.onlyOut = e.target.checked;
    state.page = 0;
    applyView();
  });
  document.getElementById('find-iau').addEventListener('input', function (e) {
    state.iau = e.target.value;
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

  // Highlight of one shower: its markers on every chart and its row in the table.
  var lit = [];
  function select(line, fromTable) {
    lit.forEach(function (el) { el.classList.remove('hl'); });
    lit = [];
    state.selected = line;
    document.querySelectorAll('svg [data-line="' + line + '"]').forEach(function (el) {
      el.classList.add('hl');
      lit.push(el);
      var group = el.parentNode;
      if (group && group.classList && group.classList.contains('s')) {
        group.classList.add('hl');
        lit.push(group);
        group.parentNode.appendChild(group);  // drawn last, so on top
      } else {
        el.parentNode.appendChild(el);
      }
    });
    tbody.querySelectorAll('tr.sel').forEach(function (tr) { tr.classList.remove('sel'); });
    var r = byLine.get(line);
    var note = document.getElementById('selected');
    if (note && r) {
      note.innerHTML = 'Highlighted: <b>IAU ' + esc(r[col.iau]) + ', AdNo ' + esc(r[col.adno]) + '</b> (line ' +
        esc(line) + ')';
    }
    if (fromTable) {
      var tr = tbody.querySelector('tr[data-line="' + line + '"]');
      if (tr) tr.classList.add('sel');
      var chart = lit.length ? lit[0].closest('svg') : null;
      if (chart && chart.getBoundingClientRect().bottom < 0) chart.scrollIntoView({ block: 'start' });
    } else {
      var k = view.indexOf(r);
      if (k >= 0) {
        state.page = Math.floor(k / PAGE_SIZE);
        renderBody();
        var row = tbody.querySelector('tr[data-line="' + line + '"]');
        if (row) row.scrollIntoView({ block: 'nearest' });
      }
    }
  }

  tbody.addEventListener('click', function (e) {
    var tr = e.target.closest('tr');
    if (tr) select(Number(tr.dataset.line), true);
  });

  // Tooltip of a marker.
  var tip = document.getElementById('tip');
  var tipLayout = data.kind === 'radiants' ? {
    head: ['LS', 'RA', 'DEC', 'Vg'],
    rows: [['catalogue', ['ls', 'ra', 'dec', 'vg']], ['predicted', ['ls_pred', 'ra_pred', 'dec_pred', 'vg_pred']],
      ['deviation', ['dls', 'dra', 'ddec', 'dvg']]]
  } : {
    head: ['q', 'e', '\u03c9', '\u03a9', 'i'],
    rows: [['catalogue', ['q', 'e', 'peri', 'node', 'incl']],
      ['computed', ['q_rec', 'e_rec', 'peri_rec', 'node_rec', 'incl_rec']],
      ['difference', ['dq', 'de', 'dperi', 'dnode', 'dincl']]]
  };

  function tipHtml(r) {
    var html = '<b>IAU ' + esc(r[col.iau]) + ', AdNo ' + esc(r[col.adno]) + '</b> (line ' + esc(r[col.line]) + ')';
    if (data.kind === 'radiants') {
      var m = r[col.method];
      html += '<br>' + (m === '-' ? 'no method found a solution' : 'method ' + esc(m.charAt(0)) + ', solution ' +
        esc(m.slice(1)));
    }
    html += '<table><tr><th></th>';
    tipLayout.head.forEach(function (h) { html += '<th>' + esc(h) + '</th>'; });
    html += '</tr>';
    tipLayout.rows.forEach(function (tr) {
      html += '<tr><td>' + esc(tr[0]) + '</td>';
      tr[1].forEach(function (key) {
        var i = col[key];
        var c = cols[i];
        var out = c.flag >= 0 && (r[MASK] >> c.flag) & 1;
        html += '<td' + (out ? ' class="out"' : '') + '>' + esc(show(r[i], c)) + '</td>';
      });
      html += '</tr>';
    });
    return html + '</table>';
  }

  function placeTip(e) {
    var pad = 14;
    var w = tip.offsetWidth, h = tip.offsetHeight;
    var x = e.clientX + pad, y = e.clientY + pad;
    if (x + w > window.innerWidth - 4) x = e.clientX - pad - w;
    if (y + h > window.innerHeight - 4) y = e.clientY - pad - h;
    tip.style.left = Math.max(4, x) + 'px';
    tip.style.top = Math.max(4, y) + 'px';
  }

  document.addEventListener('mouseover', function (e) {
    var el = e.target.closest ? e.target.closest('svg [data-line]') : null;
    if (!el) return;
    var r = byLine.get(Number(el.dataset.line));
    if (!r) return;
    tip.innerHTML = tipHtml(r);
    tip.hidden = false;
    placeTip(e);
  });
  document.addEventListener('mousemove', function (e) {
    if (!tip.hidden) placeTip(e);
  });
  document.addEventListener('mouseout', function (e) {
    var el = e.target.closest ? e.target.closest('svg [data-line]') : null;
    if (el) tip.hidden = true;
  });
  document.addEventListener('click', function (e) {
    var el = e.target.closest ? e.target.closest('svg [data-line]') : null;
    if (el) select(Number(el.dataset.line), false);
  });

  // The switch between the sky maps.
  document.querySelectorAll('.switch button').forEach(function (b) {
    b.addEventListener('click', function () {
      document.querySelectorAll('.switch button').forEach(function (o) {
        var on = o === b;
        o.setAttribute('aria-pressed', on ? 'true' : 'false');
        document.getElementById('wrap-' + o.dataset.map).hidden = !on;
      });
    });
  });

  renderHead();
  applyView();
  document.documentElement.dataset.ready = 'true';
})();
