// viewer.js -- the web viewer's page: search box, hit list, entry pane,
// navigation, history, favourites and the dictionary list, over the
// server's JSON API.
// The hit list shows each headword once; opening one shows its page: the
// articles of every dictionary searched, one foldable group each. Links,
// menus and the next and previous entry show one entry alone.
// It also stands in for the desktop host behind the entries: entry HTML
// calls the host with window.external.notify('verb,argument') in onclick
// attributes, which the page's Content-Security-Policy never runs; one
// click handler reads those attributes as data and carries out the verb
// (jumpPage, mediaPlayer, moviePlayer, image). Links of the other formats
// (bword://, entry://, "#word", sounds and pictures beside a dictionary)
// are followed the same way.
// Every view is a state of the browser's history, so Back and Forward (and
// Alt+Left, Alt+Right) bring back the query, its hits and the entry.
'use strict';

const $ = (id) => document.getElementById(id);
const state = {
  dicts: [], methodNames: [], current: null, searchSeq: 0, timer: 0,
  hits: [], headwords: [], selected: -1, word: null, max: 1000,
  navIndex: 0, navMax: 0, typing: false, viewSeq: 0,
};
const kSoundExt = /\.(wav|mp3|ogg|oga|spx|m4a|aac|flac)$/i;

async function api(path, params = {}, post = false) {
  const q = new URLSearchParams(params).toString();
  let res;
  try {
    res = await fetch(path + (q ? '?' + q : ''), post ? { method: 'POST', headers: { 'X-Quillex': '1' } } : {});
  } catch (e) {
    return { error: 'the server does not answer' };
  }
  let body = {};
  try { body = await res.json(); } catch (e) { body = { error: 'bad answer' }; }
  if (!res.ok && !body.error) body.error = 'HTTP ' + res.status;
  return body;
}

function setStatus(text) { $('status').textContent = text; }
const number = (n) => Number(n).toLocaleString('en-US');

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

// The search the controls describe.
function searchParams() {
  return { q: $('query').value, method: $('method').value, all: $('all').checked ? 1 : 0, dict: $('dict').value || 0,
    accents: $('accents').checked ? 1 : 0 };
}

function setControls(s) {
  $('query').value = s.q;
  $('all').checked = Number(s.all) === 1;
  $('accents').checked = Number(s.accents) === 1;
  if (s.dict !== undefined && Number(s.dict) < state.dicts.length) $('dict').value = s.dict;
  fillMethods();
  if ([...$('method').options].some((o) => o.value === String(s.method))) $('method').value = String(s.method);
}

// ---- navigation states ----

function pushView(view, replace) {
  const s = { ...view, n: replace ? state.navIndex : state.navIndex + 1 };
  if (replace) {
    history.replaceState(s, '');
  } else {
    history.pushState(s, '');
    state.navIndex = s.n;
    state.navMax = s.n;
  }
  updateNavButtons();
}

function updateNavButtons() {
  $('back').disabled = state.navIndex <= 0;
  $('forward').disabled = state.navIndex >= state.navMax;
}

async function restore(s) {
  if (!s) return;
  state.navIndex = s.n || 0;
  updateNavButtons();
  if (s.q !== undefined) {
    setControls(s);
    await search({ open: false, max: s.max });
  }
  if (s.word !== undefined) await openWord(s.word, { push: false });
  else if (s.addr) await showAddress(s.addr.dict, s.addr.page, s.addr.offset, false);
  else if (s.page) await showPage(s.page, s.pageDict, false);
}

// ---- search and hits ----

function scheduleSearch() {
  clearTimeout(state.timer);
  state.timer = setTimeout(() => search({ open: true, typing: true }), 120);
}

// Runs the search of the controls and lists its headwords; opens the first
// one when opts.open.
async function search(opts = {}) {
  const p = searchParams();
  const seq = ++state.searchSeq;
  state.max = opts.max || 1000;
  $('more').replaceChildren();
  $('suggestions').replaceChildren();
  if (!p.q.trim()) { $('hits').replaceChildren(); state.headwords = []; setStatus(''); return; }
  if (p.method === '') { setStatus('this dictionary offers no search'); return; }
  setStatus('searching…');
  const r = await api('/api/search', { ...p, max: state.max, incremental: opts.typing ? 1 : 0 });
  if (seq !== state.searchSeq || r.stale) return;   // a newer keystroke won
  if (r.error) { setStatus(r.error); return; }
  state.hits = r.hits;
  state.headwords = r.headwords || [];
  state.query = p;
  renderHits(r);
  if (!r.count) {
    // Nothing found: the old entry would only mislead.
    $('entry').replaceChildren();
    state.word = null;
    updateStar();
    showSuggestions(r.suggestions);
    return;
  }
  if (opts.open && state.headwords.length) {
    await openWord(state.headwords[0].heading, { push: true, replace: opts.typing && state.typing, typing: opts.typing });
  }
}

function renderHits(r) {
  const n = r.count;
  const words = state.headwords;
  let text = n === 1 ? '1 hit' : number(n) + ' hits';
  // A dictionary's limit cut the search: there are more than the count.
  if (r.listed < n || r.truncated) text = number(r.listed) + ' of ' + number(n) + (r.truncated ? '+' : '') + ' shown';
  if (words.length && words.length !== r.listed) text += ', ' + number(words.length) + (words.length === 1 ? ' word' : ' words');
  setStatus(text);
  if (r.listed < n || r.truncated) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = 'show more';
    b.addEventListener('click', () => search({ open: false, max: Math.min(state.max + 1000, 100000) }));
    $('more').replaceChildren(b);
  }
  $('hits').replaceChildren(...words.map((w, i) => {
    const li = document.createElement('li');
    li.id = 'hw-' + i;
    li.setAttribute('role', 'option');
    li.setAttribute('aria-selected', 'false');
    li.append(document.createTextNode(w.heading || '(no heading)'));
    const dn = document.createElement('span');
    dn.className = 'dict';
    const first = state.hits[w.hit];
    dn.textContent = w.dicts > 1 ? w.dicts + ' dictionaries' : (first ? first.dictName : '');
    if (w.hits > w.dicts) dn.textContent += ' · ' + w.hits + ' entries';
    li.append(dn);
    li.addEventListener('click', () => { selectHeadword(i, false); openWord(w.heading, { record: true }); });
    return li;
  }));
  state.selected = -1;
  $('hits').removeAttribute('aria-activedescendant');
}

function selectHeadword(i, focus) {
  const items = $('hits').children;
  if (!items.length) return;
  i = Math.max(0, Math.min(items.length - 1, i));
  for (const x of items) x.setAttribute('aria-selected', 'false');
  items[i].setAttribute('aria-selected', 'true');
  items[i].scrollIntoView({ block: 'nearest' });
  $('hits').setAttribute('aria-activedescendant', items[i].id);
  state.selected = i;
  if (focus) $('hits').focus();
}

function showSuggestions(list) {
  if (!Array.isArray(list) || !list.length) return;
  const box = $('suggestions');
  const label = document.createElement('p');
  label.textContent = 'Did you mean:';
  box.replaceChildren(label, ...list.slice(0, 12).map((s) => {
    const word = typeof s === 'string' ? s : (s.word || s.heading || '');
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = word;
    b.addEventListener('click', () => { $('query').value = word; search({ open: true }).then(recordSearch); });
    return b;
  }));
}

function recordSearch() {
  const p = state.query || searchParams();
  if (p.q && p.q.trim() && p.method !== '') api('/api/recent', p, true);
}

// ---- the page of a word ----

// Entry HTML as nodes, with pictures and sounds that name files beside the
// dictionary (relative URLs) pointed at the server's copy of its folder.
function entryNodes(html, dict) {
  const t = document.createElement('template');
  t.innerHTML = html;
  const relative = (u) => u && !/^[a-z][\w+.-]*:/i.test(u) && !u.startsWith('/') && !u.startsWith('#') && !u.startsWith('$');
  const beside = (u) => '/dictfiles/' + dict + '/' + u.split(/[\\/]/).map(encodeURIComponent).join('/');
  for (const el of t.content.querySelectorAll('[src]')) {
    const u = el.getAttribute('src');
    if (relative(u)) el.setAttribute('src', beside(u));
  }
  // Pictures without a text: an external character (a glyph of the book's
  // font, named by its code) reads as nothing, any other as "picture".
  for (const img of t.content.querySelectorAll('img:not([alt])')) {
    const name = (img.getAttribute('src') || '').split('/').pop();
    img.setAttribute('alt', /^[hzHZ][0-9A-Fa-f]{4}\b/.test(name) ? '' : 'picture');
  }
  for (const a of t.content.querySelectorAll('a[href]')) {
    const u = a.getAttribute('href');
    if (relative(u) && kSoundExt.test(u)) a.setAttribute('href', beside(u));
  }
  return t.content;
}

async function openWord(word, opts = {}) {
  const p = state.query || searchParams();
  const seq = ++state.viewSeq;
  const r = await api('/api/word', { ...p, max: state.max, word });
  if (seq !== state.viewSeq) return;   // another view was asked for meanwhile
  if (r.error) { setStatus(r.error); return; }
  const i = state.headwords.findIndex((w) => w.heading === word);
  if (i >= 0) selectHeadword(i, false);
  const page = document.createElement('div');
  page.className = 'word-page';
  for (const g of r.groups) {
    const section = document.createElement('section');
    section.className = 'dict-group';
    section.dataset.dict = g.dict;
    const details = document.createElement('details');
    details.open = true;
    const summary = document.createElement('summary');
    const name = document.createElement('span');
    name.className = 'dict-name';
    name.textContent = g.dictName;
    summary.append(name);
    // A dictionary's spelling of the word when it is not the page's title
    // ("Apple" on the page of "apple").
    if (g.heading && g.heading !== r.heading) summary.append(' \u2014 ' + g.heading);
    if (g.entries.length > 1) summary.append(' (' + g.entries.length + ')');
    details.append(summary);
    g.entries.forEach((e, k) => {
      if (k) { const hr = document.createElement('hr'); hr.className = 'entry-sep'; details.append(hr); }
      const div = document.createElement('div');
      div.className = 'article';
      div.dataset.dict = g.dict;
      div.dataset.page = e.page;
      div.dataset.offset = e.offset;
      div.append(entryNodes(e.html, g.dict));
      details.append(div);
    });
    section.append(details);
    page.append(section);
  }
  $('entry').replaceChildren(page);
  $('entry').scrollTop = 0;
  state.word = word;
  const first = r.groups[0];
  state.current = first ? { dict: first.dict, page: first.entries[0].page, offset: first.entries[0].offset } : null;
  updateStar();
  state.typing = !!opts.typing;
  if (opts.push !== false) pushView({ ...p, max: state.max, word }, !!opts.replace);
  if (opts.record) recordSearch();
}

// ---- single entries ----

function showSingle(r, dict) {
  if (r.error) { setStatus(r.error); return false; }
  $('entry').replaceChildren(entryNodes(r.html, dict));
  $('entry').scrollTop = 0;
  if (r.page !== undefined) state.current = { dict: r.dict, page: r.page, offset: r.offset };
  state.word = null;
  state.typing = false;
  updateStar();
  return true;
}

async function showAddress(dict, page, offset, push = true) {
  const seq = ++state.viewSeq;
  const r = await api('/api/entry', { dict, page, offset });
  if (seq !== state.viewSeq) return;
  if (showSingle(r, dict) && push) pushView({ ...(state.query || searchParams()), max: state.max, addr: { dict, page, offset } });
}

async function neighbour(path) {
  const r = await api(path);
  if (r.error) { setStatus(r.error); return; }
  if (showSingle(r, r.dict)) pushView({ ...(state.query || searchParams()), max: state.max, addr: state.current });
}

async function showPage(kind, dict = Number($('dict').value), push = true) {
  const r = await api('/api/' + kind, { dict });
  if (r.error) { setStatus(r.error); return; }
  showSingle(r, dict);
  if (push) pushView({ ...(state.query || searchParams()), max: state.max, page: kind, pageDict: dict });
}

// Looks a word up as a link asks: the search of the controls with the
// word as query; opens the headword that is the word, else the first.
async function lookUp(word) {
  $('query').value = word;
  clearTimeout(state.timer);
  await search({ open: false });
  if (!state.headwords.length) return;
  const lower = word.toLowerCase();
  const w = state.headwords.find((h) => h.heading === word) || state.headwords.find((h) => h.heading.toLowerCase() === lower) ||
    state.headwords[0];
  await openWord(w.heading, { record: true });
}

// ---- favourites and the history list ----

async function updateStar() {
  const b = $('star');
  b.disabled = !state.word;
  b.setAttribute('aria-pressed', 'false');
  b.textContent = '☆';
  if (!state.word) return;
  const word = state.word;
  const r = await api('/api/favourites', { word });
  if (word !== state.word) return;
  b.setAttribute('aria-pressed', r.favourite ? 'true' : 'false');
  b.textContent = r.favourite ? '★' : '☆';
  if (r.setAside) setStatus('favourites.json could not be read; it was kept as ' + r.setAside);
}

async function toggleStar() {
  if (!state.word) return;
  const on = $('star').getAttribute('aria-pressed') === 'true';
  const r = on ? await api('/api/favourites/remove', { word: state.word }, true)
    : await api('/api/favourites/add', { word: state.word, ...(state.query || searchParams()) }, true);
  if (r.error) setStatus(r.error);
  updateStar();
}

const describe = (item) => {
  const m = state.methodNames[item.method] || '';
  return m + ', ' + (item.all ? 'all dictionaries' : item.dictName);
};

async function openList(kind) {
  const fav = kind === 'favourites';
  const r = await api(fav ? '/api/favourites' : '/api/recent');
  $('list-title').textContent = fav ? 'Favourites' : 'History';
  $('list-export').hidden = !fav;
  $('list-clear').hidden = fav;
  $('list-message').textContent = r.error || (r.setAside ? (fav ? 'favourites.json' : 'history.json') +
    ' could not be read; it was kept as ' + r.setAside : '') || ((r.items || []).length ? '' : 'Nothing here yet.');
  $('list-items').replaceChildren(...(r.items || []).map((item) => {
    const li = document.createElement('li');
    const open = document.createElement('button');
    open.type = 'button';
    open.className = 'open';
    open.textContent = fav ? item.word : item.query;
    const what = document.createElement('span');
    what.className = 'what';
    what.textContent = (fav ? item.query + ' — ' : '') + describe(item);
    open.append(' ', what);
    open.addEventListener('click', async () => {
      $('list-dialog').close();
      const dict = state.dicts.findIndex((d) => d.name === item.dictName);
      setControls({ q: item.query, method: item.method, all: item.all ? 1 : 0, dict: dict >= 0 ? dict : item.dict });
      await search({ open: !fav });
      if (fav) await openWord(item.word);
    });
    li.append(open);
    if (fav) {
      const rm = document.createElement('button');
      rm.type = 'button';
      rm.textContent = 'Remove';
      rm.setAttribute('aria-label', 'Remove ' + item.word);
      rm.addEventListener('click', async () => { await api('/api/favourites/remove', { word: item.word }, true); openList(kind); updateStar(); });
      li.append(rm);
    }
    return li;
  }));
  if (!$('list-dialog').open) $('list-dialog').showModal();
}

// ---- the host's side of entry callbacks ----

// A URL of an entry's file as the server serves it.
function localUrl(url) {
  if (url.startsWith('/files/') || url.startsWith('/dictfiles/')) return url;
  const k = url.indexOf('/files/');
  return k >= 0 ? url.slice(k) : '';
}

function openViewer(node) {
  $('viewer-body').replaceChildren(node);
  $('viewer').hidden = false;
  $('viewer-close').focus();
}

function play(url) {
  const p = $('player');
  p.src = url;
  p.play().catch(() => {});
}

const verbs = {
  jumpPage(arg) {
    const m = /^([0-9A-Fa-f]{1,8}):([0-9A-Fa-f]{1,4}):(\d+)$/.exec(arg);
    if (m) showAddress(Number(m[3]), parseInt(m[1], 16), parseInt(m[2], 16));
  },
  mediaPlayer(arg) {
    const url = localUrl(arg);
    if (url) play(url);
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
    img.alt = 'picture';
    openViewer(img);
  },
};

function notify(message) {
  const k = message.indexOf(',');
  const verb = k < 0 ? message : message.slice(0, k);
  const arg = k < 0 ? '' : message.slice(k + 1);
  if (Object.prototype.hasOwnProperty.call(verbs, verb)) verbs[verb](arg);
}

function decoded(s) {
  try { return decodeURIComponent(s); } catch (e) { return s; }
}

function onEntryClick(e) {
  const el = e.target.closest('a, area');
  if (!el || !$('entry').contains(el)) return;
  const call = /window\.external\.notify\(\s*'([^']*)'\s*\)/.exec(el.getAttribute('onclick') || '');
  const href = el.getAttribute('href') || '';
  e.preventDefault();
  if (call) { notify(call[1]); return; }
  const word = /^(?:bword|entry):\/\/(.+)$/i.exec(href);
  if (word) {
    // StarDict and MDict links to another headword; "#" ends the word.
    lookUp(decoded(word[1]).replace(/#.*$/, '').trim());
  } else if (href.startsWith('#') && href.length > 1) {
    // A reference to another headword (DSL and the user dictionaries).
    lookUp(decoded(href.slice(1)));
  } else if (/^sound:\/\//i.test(href)) {
    setStatus('the sound is not in the dictionary\'s resources');
  } else if (localUrl(href) && kSoundExt.test(href)) {
    play(localUrl(href));
  } else if (localUrl(href)) {
    verbs.image(href);
  } else if (/^https?:\/\//i.test(href)) {
    window.open(href, '_blank', 'noopener');
  }
}

// ---- looks ----

const themes = ['auto', 'dark', 'light'];
function applyTheme(t) {
  if (t === 'auto') delete document.documentElement.dataset.theme;
  else document.documentElement.dataset.theme = t;
  $('theme').setAttribute('aria-label', 'Colour theme: ' + (t === 'auto' ? 'as the system' : t));
  $('theme').title = 'Colour theme: ' + (t === 'auto' ? 'as the system' : t);
}
function store(key, value) { try { localStorage.setItem(key, value); } catch (e) { /* private window */ } }
function stored(key) { try { return localStorage.getItem(key); } catch (e) { return null; } }

function zoom(step) {
  let z = Number(stored('qx-zoom')) || 1;
  z = step === 0 ? 1 : Math.min(3, Math.max(0.5, Math.round((z + step * 0.1) * 10) / 10));
  store('qx-zoom', String(z));
  document.documentElement.style.setProperty('--zoom', String(z));
}

// ---- keyboard ----

const isField = (el) => el && (el.tagName === 'INPUT' || el.tagName === 'SELECT' || el.tagName === 'TEXTAREA');

function onKey(e) {
  const t = document.activeElement;
  const open = document.querySelector('dialog[open]');
  if (e.key === 'Escape') {
    if (!$('viewer').hidden) { $('viewer-close').click(); e.preventDefault(); return; }
    if (open) return;   // the dialog closes itself
    $('query').focus();
    $('query').select();
    e.preventDefault();
    return;
  }
  if (open) return;
  if (e.altKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight')) {
    e.preventDefault();
    if (e.key === 'ArrowLeft') history.back(); else history.forward();
    return;
  }
  if ((e.ctrlKey || e.metaKey) && !e.altKey && ['+', '=', '-', '0'].includes(e.key)) {
    e.preventDefault();
    zoom(e.key === '-' ? -1 : e.key === '0' ? 0 : 1);
    return;
  }
  if ((e.key === 'PageDown' || e.key === 'PageUp') && t !== $('entry')) {
    e.preventDefault();
    const ent = $('entry');
    ent.scrollBy(0, (e.key === 'PageDown' ? 1 : -1) * ent.clientHeight * 0.9);
    return;
  }
  if (t === $('query') || t === $('hits')) {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (!$('hits').children.length) return;
      e.preventDefault();
      if (t === $('hits') && e.key === 'ArrowUp' && state.selected <= 0) { $('query').focus(); return; }
      // From the search box to the list, at the headword shown (or the first).
      const from = Math.max(state.selected, 0);
      selectHeadword(t === $('query') ? from : state.selected + (e.key === 'ArrowDown' ? 1 : -1), true);
      return;
    }
    if (e.key === 'Enter') {
      e.preventDefault();
      if (t === $('hits') && state.selected >= 0) {
        openWord(state.headwords[state.selected].heading, { record: true });
        $('entry').focus();
      } else if (t === $('query')) {
        clearTimeout(state.timer);
        search({ open: true }).then(recordSearch);
      }
      return;
    }
    if (t === $('hits') && (e.key === 'Home' || e.key === 'End')) {
      e.preventDefault();
      selectHeadword(e.key === 'Home' ? 0 : $('hits').children.length - 1, true);
      return;
    }
  }
  if (isField(t) || e.ctrlKey || e.metaKey || e.altKey) return;
  if (e.key === '/') {
    e.preventDefault();
    $('query').focus();
    $('query').select();
    return;
  }
  // Typing anywhere goes to the search box.
  if (e.key.length === 1 && e.key !== ' ') {
    e.preventDefault();
    const q = $('query');
    q.focus();
    q.value += e.key;
    q.dispatchEvent(new Event('input'));
  } else if (e.key === 'Backspace' && t !== $('query')) {
    e.preventDefault();
    const q = $('query');
    q.focus();
    q.value = q.value.slice(0, -1);
    q.dispatchEvent(new Event('input'));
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
    shortName.setAttribute('aria-label', 'Short name of ' + d.name);
    shortName.addEventListener('change', () => edit('/api/dicts/rename', { dict: d.dict, name: shortName.value }));
    const tdShort = document.createElement('td');
    tdShort.append(shortName);
    const tools = document.createElement('td');
    const button = (label, title, fn) => { const b = document.createElement('button'); b.type = 'button'; b.textContent = label; b.title = title; b.setAttribute('aria-label', title + ': ' + d.name); b.addEventListener('click', fn); tools.append(b); };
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

async function init() {
  applyTheme(stored('qx-theme') || 'auto');
  document.documentElement.style.setProperty('--zoom', String(Number(stored('qx-zoom')) || 1));
  $('search-form').addEventListener('submit', (e) => e.preventDefault());
  $('query').addEventListener('input', scheduleSearch);
  $('method').addEventListener('change', () => search({ open: true }));
  $('all').addEventListener('change', () => { fillMethods(); search({ open: true }); });
  $('accents').addEventListener('change', () => search({ open: true }));
  $('dict').addEventListener('change', () => { fillMethods(); search({ open: true }); });
  $('back').addEventListener('click', () => history.back());
  $('forward').addEventListener('click', () => history.forward());
  $('next').addEventListener('click', () => neighbour('/api/next'));
  $('prev').addEventListener('click', () => neighbour('/api/prev'));
  $('star').addEventListener('click', toggleStar);
  for (const kind of ['menu', 'graphicmenu', 'copyright']) $(kind).addEventListener('click', () => showPage(kind));
  $('recent').addEventListener('click', () => openList('recent'));
  $('favourites').addEventListener('click', () => openList('favourites'));
  $('list-close').addEventListener('click', () => $('list-dialog').close());
  $('list-clear').addEventListener('click', async () => { await api('/api/recent/clear', {}, true); openList('recent'); });
  $('manage').addEventListener('click', () => $('dicts-dialog').showModal());
  $('dicts-close').addEventListener('click', () => $('dicts-dialog').close());
  $('add-form').addEventListener('submit', (e) => {
    e.preventDefault();
    edit('/api/dicts/add', { path: $('add-path').value }).then(() => { $('add-path').value = ''; });
  });
  $('viewer-close').addEventListener('click', () => { $('viewer').hidden = true; $('viewer-body').replaceChildren(); $('entry').focus(); });
  $('entry').addEventListener('click', onEntryClick);
  $('zoom-in').addEventListener('click', () => zoom(1));
  $('zoom-out').addEventListener('click', () => zoom(-1));
  $('theme').addEventListener('click', () => {
    const t = themes[(themes.indexOf(stored('qx-theme') || 'auto') + 1) % themes.length];
    store('qx-theme', t);
    applyTheme(t);
  });
  document.addEventListener('keydown', onKey);
  window.addEventListener('popstate', (e) => restore(e.state));
  await loadDicts();
  history.replaceState({ n: 0 }, '');
  updateNavButtons();
}

document.addEventListener('DOMContentLoaded', init);
