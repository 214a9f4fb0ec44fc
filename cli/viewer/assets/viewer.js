// viewer.js -- the web viewer's page: search box, hit list, entry pane,
// navigation and the dictionary list, over the server's JSON API.
// It also stands in for the desktop host behind the entries: entry HTML
// calls the host with window.external.notify('verb,argument') in onclick
// attributes, which the page's Content-Security-Policy never runs; one
// click handler reads those attributes as data and carries out the verb
// (jumpPage, mediaPlayer, moviePlayer, image).
'use strict';

const $ = (id) => document.getElementById(id);
const state = { dicts: [], methodNames: [], current: null, searchSeq: 0, timer: 0 };

async function api(path, params = {}, post = false) {
  const q = new URLSearchParams(params).toString();
  const res = await fetch(path + (q ? '?' + q : ''), post
    ? { method: 'POST', headers: { 'X-Quillex': '1' } } : {});
  let body = {};
  try { body = await res.json(); } catch (e) { body = { error: 'bad answer' }; }
  if (!res.ok && !body.error) body.error = 'HTTP ' + res.status;
  return body;
}

function setStatus(text) { $('status').textContent = text; }

// ---- dictionaries and methods ----

async function loadDicts() {
  const r = await api('/api/dicts');
  state.dicts = r.dicts || [];
  state.methodNames = r.methodNames || [];
  const sel = $('dict');
  const keep = sel.value;
  sel.replaceChildren(...state.dicts.map((d) => new Option(d.shortName || d.name, d.dict)));
  if (keep !== '' && keep < state.dicts.length) sel.value = keep;
  fillMethods();
  renderDictTable();
}

function fillMethods() {
  const all = $('all').checked;
  const d = state.dicts[Number($('dict').value)];
  const offered = new Set();
  for (const x of all ? state.dicts : (d ? [d] : [])) for (const m of x.methods) offered.add(m);
  const sel = $('method');
  const keep = sel.value;
  const opts = state.methodNames.map((name, i) => ({ name, i })).filter((m) => offered.has(m.name));
  sel.replaceChildren(...opts.map((m) => new Option(m.name, m.i)));
  if ([...sel.options].some((o) => o.value === keep)) sel.value = keep;
  $('menu').disabled = !(d && d.menu);
  $('graphicmenu').disabled = !(d && d.graphicMenu);
}

// ---- search and hits ----

function scheduleSearch() {
  clearTimeout(state.timer);
  state.timer = setTimeout(search, 120);
}

async function search() {
  const q = $('query').value;
  const seq = ++state.searchSeq;
  if (!q.trim()) { $('hits').replaceChildren(); setStatus(''); return; }
  if ($('method').value === '') { setStatus('this dictionary offers no search'); return; }
  setStatus('searching…');
  const r = await api('/api/search', { q, method: $('method').value, all: $('all').checked ? 1 : 0, dict: $('dict').value || 0, incremental: 1, accents: $('accents') && $('accents').checked ? 1 : 0 });
  if (seq !== state.searchSeq || r.stale) return;   // a newer keystroke won
  if (r.error) { setStatus(r.error); return; }
  setStatus(r.count === 1 ? '1 hit' : r.count + ' hits');
  $('hits').replaceChildren(...r.hits.map((h) => {
    const li = document.createElement('li');
    li.dataset.hit = h.hit;
    li.append(document.createTextNode(h.heading || '(no heading)'));
    const dn = document.createElement('span');
    dn.className = 'dict';
    dn.textContent = h.dictName;
    li.append(dn);
    li.addEventListener('click', () => showHit(h.hit, li));
    return li;
  }));
  if (r.hits.length) showHit(r.hits[0].hit, $('hits').firstChild);
  // Did you mean: each suggestion searches itself when clicked.
  if (!r.hits.length && r.suggestions && r.suggestions.length) {
    $('hits').replaceChildren(...r.suggestions.map((s) => {
      const li = document.createElement('li');
      li.className = 'suggestion';
      li.textContent = s;
      li.title = 'did you mean ' + s + '?';
      li.addEventListener('click', () => { $('query').value = s; search(); });
      return li;
    }));
    setStatus('no hits; did you mean:');
  }
}

async function showHit(n, li) {
  for (const x of $('hits').children) x.classList.toggle('selected', x === li);
  show(await api('/api/entry', { hit: n }), true);
}

// ---- entries ----

async function show(r, record) {
  if (r.error) { setStatus(r.error); return; }
  $('entry').innerHTML = r.html;
  $('entry').scrollTop = 0;
  if (r.page !== undefined) state.current = { dict: r.dict, page: r.page, offset: r.offset };
  if (record && state.current) {
    const h = await api('/api/history', state.current, true);
    updateHistoryButtons(h);
  }
}

async function showAddress(dict, page, offset, record = true) {
  show(await api('/api/entry', { dict, page, offset }), record);
}

function updateHistoryButtons(h) {
  $('back').disabled = !h.canGoBack;
  $('forward').disabled = !h.canGoForward;
}

async function walkHistory(dir) {
  const h = await api('/api/history', { dir });
  updateHistoryButtons(h);
  if (h.found) showAddress(h.dict, h.page, h.offset, false);
}

async function showPage(kind) {
  const d = Number($('dict').value);
  const r = await api('/api/' + kind, { dict: d });
  if (r.error) { setStatus(r.error); return; }
  $('entry').innerHTML = r.html;
}

// ---- the host's side of entry callbacks ----

// A URL of an entry's file as the server serves it.
function localUrl(url) {
  if (url.startsWith('/files/')) return url;
  const k = url.indexOf('/files/');
  return k >= 0 ? url.slice(k) : '';
}

function openViewer(node) {
  $('viewer-body').replaceChildren(node);
  $('viewer').hidden = false;
}

const verbs = {
  jumpPage(arg) {
    const m = /^([0-9A-Fa-f]{1,8}):([0-9A-Fa-f]{1,4}):(\d+)$/.exec(arg);
    if (m) showAddress(Number(m[3]), parseInt(m[1], 16), parseInt(m[2], 16));
  },
  mediaPlayer(arg) {
    const url = localUrl(arg);
    if (!url) return;
    const p = $('player');
    p.src = url;
    p.play().catch(() => {});
  },
  moviePlayer(arg) {
    const url = localUrl(arg);
    if (!url) { setStatus('the movie is not among the viewer\'s files'); return; }
    const v = document.createElement('video');
    v.src = url;
    v.controls = true;
    v.autoplay = true;
    openViewer(v);
  },
  image(arg) {
    const url = localUrl(arg);
    if (!url) return;
    const img = document.createElement('img');
    img.src = url;
    openViewer(img);
  },
};

function notify(message) {
  const k = message.indexOf(',');
  const verb = k < 0 ? message : message.slice(0, k);
  const arg = k < 0 ? '' : message.slice(k + 1);
  if (Object.prototype.hasOwnProperty.call(verbs, verb)) verbs[verb](arg);
}

function onEntryClick(e) {
  const el = e.target.closest('a, area');
  if (!el || !$('entry').contains(el)) return;
  const call = /window\.external\.notify\(\s*'([^']*)'\s*\)/.exec(el.getAttribute('onclick') || '');
  const href = el.getAttribute('href') || '';
  e.preventDefault();
  if (call) { notify(call[1]); return; }
  if (href.startsWith('#') && href.length > 1) {
    // A reference to another headword of the same dictionary.
    $('query').value = decodeURIComponent(href.slice(1));
    search();
  } else if (/^https?:\/\//i.test(href)) {
    window.open(href, '_blank', 'noopener');
  }
}

// ---- dictionary list ----

function renderDictTable() {
  const body = $('dicts-table').tBodies[0];
  body.replaceChildren(...state.dicts.map((d) => {
    const tr = document.createElement('tr');
    const cell = (text, cls) => { const td = document.createElement('td'); td.textContent = text; if (cls) td.className = cls; return td; };
    const shortName = document.createElement('input');
    shortName.value = d.shortName;
    shortName.size = 12;
    shortName.addEventListener('change', () => edit('/api/dicts/rename', { dict: d.dict, name: shortName.value }));
    const tdShort = document.createElement('td');
    tdShort.append(shortName);
    const tools = document.createElement('td');
    const button = (label, title, fn) => { const b = document.createElement('button'); b.textContent = label; b.title = title; b.addEventListener('click', fn); tools.append(b); };
    if (d.dict > 0) button('↑', 'Move up', () => edit('/api/dicts/move', { from: d.dict, to: d.dict - 1 }));
    if (d.dict < state.dicts.length - 1) button('↓', 'Move down', () => edit('/api/dicts/move', { from: d.dict, to: d.dict + 1 }));
    button('Remove', 'Remove from the group', () => edit('/api/dicts/remove', { dict: d.dict }));
    tr.append(cell(String(d.dict)), cell(d.name), tdShort, cell(d.path, 'file'), tools);
    return tr;
  }));
}

async function edit(path, params) {
  const r = await api(path, params, true);
  $('dicts-message').textContent = r.error || '';
  await loadDicts();
}

// ---- wiring ----

function init() {
  $('query').addEventListener('input', scheduleSearch);
  $('query').addEventListener('keydown', (e) => { if (e.key === 'Enter') { clearTimeout(state.timer); search(); } });
  $('method').addEventListener('change', search);
  $('all').addEventListener('change', () => { fillMethods(); search(); });
  $('accents').addEventListener('change', () => search());
  $('dict').addEventListener('change', () => { fillMethods(); search(); });
  $('back').addEventListener('click', () => walkHistory(-1));
  $('forward').addEventListener('click', () => walkHistory(1));
  $('next').addEventListener('click', async () => show(await api('/api/next'), true));
  $('prev').addEventListener('click', async () => show(await api('/api/prev'), true));
  for (const kind of ['menu', 'graphicmenu', 'copyright']) $(kind).addEventListener('click', () => showPage(kind));
  $('manage').addEventListener('click', () => $('dicts-dialog').showModal());
  $('dicts-close').addEventListener('click', () => $('dicts-dialog').close());
  $('add-form').addEventListener('submit', (e) => {
    e.preventDefault();
    edit('/api/dicts/add', { path: $('add-path').value }).then(() => { $('add-path').value = ''; });
  });
  $('viewer-close').addEventListener('click', () => { $('viewer').hidden = true; $('viewer-body').replaceChildren(); });
  $('entry').addEventListener('click', onEntryClick);
  loadDicts();
}

document.addEventListener('DOMContentLoaded', init);
