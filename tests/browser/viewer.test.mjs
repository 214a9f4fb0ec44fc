// viewer.test.mjs -- the web viewer in a real browser: Playwright drives
// the system's Chromium, headless, against `quillex serve` over a copy of
// the sample glossary (its DSL source indexed first), which holds the same
// words in every format. Searches, opens the one page of a word, follows
// every kind of link (book references, StarDict bword://, MDict entry://,
// DSL [ref] and <<...>>), plays sounds and shows pictures of books, MDict
// resource files and DSL folders, goes the whole way by keyboard, keeps
// the history across a restart of the server, stars favourites, switches
// to dark mode, shows suggestions, and has axe-core check the main views.
// Writes a screenshot in each colour scheme.
//   node viewer.test.mjs QUILLEX SAMPLES_FOLDER SCREENSHOT.png
// Exit status 0 passed, 1 failed, 77 skipped (no Chromium or Playwright).
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { createRequire } from 'node:module';
import assert from 'node:assert/strict';

const [tool, samples, screenshot] = process.argv.slice(2);
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => existsSync(p));
let playwright;
try {
  playwright = await import('playwright-core');
} catch (e) {
  console.log('SKIP: playwright-core is not installed (tools/setup.sh installs it)');
  process.exit(77);
}
if (!chromiumPath) {
  console.log('SKIP: no Chromium at /usr/bin/chromium (Debian package chromium)');
  process.exit(77);
}
let axeSource = null;
try {
  axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
} catch (e) {
  console.log('note: axe-core is not installed (tools/setup.sh installs it); its checks fail');
}

const work = mkdtempSync(join(tmpdir(), 'qx-viewer-'));
const dicts = join(work, 'glossary');
const data = join(work, 'data');
cpSync(samples, dicts, { recursive: true });
const indexed = spawnSync(tool, ['dsl', 'index', join(dicts, 'dsl', 'glossary.dsl')], { encoding: 'utf8' });
if (indexed.status !== 0) throw new Error('dsl index failed: ' + indexed.stderr);

let server = null;
async function startServer() {
  server = spawn(tool, ['serve', '--port', '0', '--dicts', dicts, '--data', data], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not say where it listens: ' + out)), 20000);
    server.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+)\//.exec(out);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code + ': ' + out)));
  });
}
async function stopServer() {
  if (!server) return;
  const ended = new Promise((resolve) => server.once('exit', resolve));
  server.kill();
  await ended;
  server = null;
}

let base = await startServer();
const browser = await playwright.chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
const failures = [];
async function step(name, fn) {
  try {
    await fn();
    console.log('ok   ' + name);
  } catch (e) {
    failures.push(name);
    console.log('FAIL ' + name + ': ' + (e && e.message ? e.message : e));
  }
}

const shotPath = (mode) => screenshot.replace(/\.png$/, '') + (mode ? '-' + mode : '') + '.png';

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  // A machine busy with a whole test run can be slow to open every
  // dictionary the first time.
  page.setDefaultTimeout(60000);
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.exposeFunction('__qxScriptRan', (what) => pageErrors.push('entry script ran: ' + what));
  await page.goto(base + '/');
  await page.waitForFunction(() => document.querySelectorAll('#dict option').length > 0);
  const dictList = (await (await page.request.get(base + '/api/dicts')).json()).dicts;
  const dictOf = (fn) => { const d = dictList.find(fn); if (!d) throw new Error('no such dictionary in the samples'); return d; };
  const kinds = {
    book: dictOf((d) => d.type === 1),
    stardict: dictOf((d) => d.type === 6),
    mdict: dictOf((d) => d.type === 7),
    dsl: dictOf((d) => d.type === 5 && d.name.includes('DSL')),
    pdic: dictOf((d) => d.type === 4),
  };
  const entryText = () => page.locator('#entry').textContent();

  // Opens word's page from an exact search of one dictionary (or all).
  async function openWord(word, dict) {
    if (dict) {
      await page.uncheck('#all');
      await page.selectOption('#dict', String(dict.dict));
    } else {
      await page.check('#all');
    }
    await page.selectOption('#method', { label: 'exact' });
    await page.fill('#query', word);
    await page.waitForFunction((w) => [...document.querySelectorAll('#hits li')].some((li) => li.firstChild.textContent === w), word);
    await page.locator('#hits li', { hasText: word }).first().click();
    await page.waitForFunction((w) => document.querySelector('#entry .dict-group') &&
      document.getElementById('entry').textContent.includes(w), word);
    await page.waitForLoadState('networkidle');
  }
  // Waits until the page of word is shown (a link was followed).
  async function waitForWord(word) {
    await page.waitForFunction((w) => document.getElementById('query').value === w &&
      document.querySelector('#entry .dict-group') && document.getElementById('entry').textContent.includes(w), word);
  }

  await step('every dictionary is searched until the box is cleared', async () => {
    assert.equal(await page.isChecked('#all'), true);
  });

  await step('incremental search lists each headword once', async () => {
    await page.check('#all');
    await page.fill('#query', 'gaiji');
    await page.waitForSelector('#hits li');
    await page.waitForTimeout(300);
    const heads = await page.$$eval('#hits li', (lis) => lis.map((li) => li.firstChild.textContent));
    assert.ok(heads.length > 0);
    assert.equal(new Set(heads).size, heads.length, 'a headword twice: ' + heads.join(', '));
    const dictsOfGaiji = await page.locator('#hits li', { hasText: 'gaiji' }).first().locator('.dict').textContent();
    assert.match(dictsOfGaiji, /\d+ dictionaries/);
  });

  await step('a hit opens its entry', async () => {
    await page.click('#hits li >> nth=0');
    await page.waitForFunction(() => document.getElementById('entry').textContent.trim().length > 0);
  });

  await step('the page of a word holds an article of every format, each group foldable', async () => {
    await openWord('sound');
    const names = await page.$$eval('#entry .dict-group summary .dict-name', (s) => s.map((x) => x.textContent));
    for (const k of Object.values(kinds)) assert.ok(names.includes(k.name), 'no group of ' + k.name + ' in ' + names.join(', '));
    assert.equal(names.length, dictList.length, 'one group per dictionary');
    const first = page.locator('#entry .dict-group details').first();
    await first.locator('summary').click();
    assert.equal(await first.evaluate((d) => d.open), false, 'the group did not fold');
    assert.equal(await first.locator('.article').isVisible(), false);
    await first.locator('summary').click();
    assert.equal(await first.evaluate((d) => d.open), true);
  });

  await step('a book reference opens the linked entry, and back returns', async () => {
    await openWord('address', kinds.book);
    const link = page.locator('#entry a[onclick*="jumpPage"]').first();
    if ((await link.count()) === 0) throw new Error('no link in the entry');
    const before = await page.locator('#entry').innerHTML();
    await link.click();
    await page.waitForFunction((b) => document.getElementById('entry').innerHTML !== b, before);
    await page.click('#back');
    await page.waitForFunction((b) => document.getElementById('entry').innerHTML === b, before);
    assert.equal(await page.inputValue('#query'), 'address');
  });

  for (const [kind, selector] of [['stardict', 'a[href^="bword://"]'], ['mdict', 'a[href^="entry://"]'], ['dsl', 'a[href^="#"]']]) {
    await step(`a ${kind} link to another headword opens its page`, async () => {
      await openWord('address', kinds[kind]);
      const link = page.locator('#entry ' + selector).first();
      assert.equal(await link.count(), 1, 'no link');
      assert.equal((await link.textContent()).trim(), 'page');
      await link.click();
      await waitForWord('page');
      assert.ok((await page.locator('#hits li').count()) >= 1);
    });
  }

  await step('a DSL <<...>> reference at level 6 keeps its indent and its ~ shows the headword', async () => {
    await openWord('link', kinds.dsl);
    const deep = page.locator('#entry .i7');
    assert.equal(await deep.count(), 1, 'no level-6 line');
    assert.ok((await deep.textContent()).includes('a link of its own'), await deep.textContent());
    const ems = await page.evaluate(() => {
      const el = document.querySelector('#entry .i7');
      return parseFloat(getComputedStyle(el).marginLeft) / parseFloat(getComputedStyle(el).fontSize);
    });
    assert.ok(Math.abs(ems - 6) < 0.1, `indent of ${ems} em`);
    await deep.locator('a').click();
    await waitForWord('entry');
  });

  for (const kind of ['mdict', 'dsl']) {
    await step(`a ${kind} picture from its ${kind === 'mdict' ? 'resource file' : 'folder'} shows`, async () => {
      await openWord('picture', kinds[kind]);
      await page.waitForFunction(() => { const i = document.querySelector('#entry img[src*="glossary.png"]'); return i && i.complete && i.naturalWidth === 48; });
    });
    await step(`a ${kind} sound plays in the page`, async () => {
      await openWord('sound', kinds[kind]);
      await page.click('#entry a[href*="sound.wav"]');
      await page.waitForFunction(() => document.getElementById('player').src.includes('sound.wav'));
      const src = await page.evaluate(() => document.getElementById('player').src);
      const res = await page.request.get(src);
      assert.equal(res.status(), 200);
      assert.equal((await res.body()).subarray(0, 4).toString(), 'RIFF');
    });
  }

  await step('a mapped gaiji shows as text, an unmapped one as an image that loads', async () => {
    await openWord('gaiji', kinds.book);
    assert.ok((await entryText()).includes('café'), 'no café');
    const img = page.locator('#entry img[src*="hA122"]');
    assert.equal(await img.count(), 1, 'no gaiji image');
    await page.waitForFunction(() => { const i = document.querySelector('#entry img[src*="hA122"]'); return i && i.complete && i.naturalWidth > 0; });
  });

  await step('a book sound plays through the audio element', async () => {
    await openWord('sound', kinds.book);
    await page.click('#entry a[onclick*="mediaPlayer"]');
    await page.waitForFunction(() => document.getElementById('player').src.includes('/files/'));
    const src = await page.evaluate(() => document.getElementById('player').src);
    const res = await page.request.get(src);
    assert.equal(res.status(), 200);
    assert.equal((await res.body()).subarray(0, 4).toString(), 'RIFF');
  });

  await step('a book picture shows and opens in the viewer', async () => {
    await openWord('picture', kinds.book);
    await page.waitForFunction(() => { const i = document.querySelector('#entry img[src*=".png"]'); return i && i.complete && i.naturalWidth === 48; });
    await page.click('#entry a[onclick*="image"]');
    await page.waitForSelector('#viewer:not([hidden]) img');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#viewer[hidden]', { state: 'attached' });
  });

  await step('a search that finds nothing clears the entry', async () => {
    await openWord('sound');
    await page.fill('#query', 'xyzzyq');
    await page.waitForFunction(() => document.getElementById('status').textContent === '0 hits');
    assert.equal((await entryText()).trim(), '');
  });

  await step('suggestions under an empty result search when clicked', async () => {
    await page.route('**/api/search?*', async (route) => {
      if (!route.request().url().includes('q=wordz')) return route.continue();
      await route.fulfill({ contentType: 'application/json', body: JSON.stringify({ query: 'wordz', count: 0, listed: 0, hits: [], headwords: [], suggestions: ['gaiji', 'group'] }) });
    });
    await page.fill('#query', 'wordz');
    await page.waitForSelector('#suggestions button');
    assert.deepEqual(await page.$$eval('#suggestions button', (b) => b.map((x) => x.textContent)), ['gaiji', 'group']);
    await page.click('#suggestions button >> text=gaiji');
    await waitForWord('gaiji');
    await page.unroute('**/api/search?*');
  });

  await step('a list cut short says how much is shown, and shows more', async () => {
    // The viewer lists 1000 hits, then 1000 more: here 3, then 100.
    await page.route('**/api/search?*', (route) => {
      const url = route.request().url();
      route.continue({ url: url.replace('max=1000', 'max=3').replace('max=2000', 'max=100') });
    });
    await page.check('#all');
    await page.selectOption('#method', { label: 'forward' });
    await page.fill('#query', 'h');
    await page.waitForFunction(() => / of \d+\+? shown$/.test(document.getElementById('status').textContent));
    assert.match(await page.textContent('#status'), /^3 of \d+\+? shown$/);
    const before = await page.locator('#hits li').count();
    await page.click('#more button');
    await page.waitForFunction((b) => document.querySelectorAll('#hits li').length > b, before);
    await page.unroute('**/api/search?*');
  });

  await step('the whole way by keyboard: type, arrows, Enter, Escape, /, typing anywhere, Alt+Left', async () => {
    await page.check('#all');
    await page.selectOption('#method', { label: 'forward' });
    await page.locator('#query').focus();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('hi');
    await page.waitForFunction(() => [...document.querySelectorAll('#hits li')].length >= 3);
    await page.waitForTimeout(300);
    const heads = await page.$$eval('#hits li', (lis) => lis.map((li) => li.firstChild.textContent));
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'hits');
    assert.equal(await page.getAttribute('#hits li >> nth=0', 'aria-selected'), 'true');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.getAttribute('#hits li >> nth=1', 'aria-selected'), 'true');
    // The focused list shows its focus.
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.notEqual(outline, 'none', 'no visible focus');
    await page.keyboard.press('Enter');
    await page.waitForFunction((w) => document.getElementById('entry').textContent.includes(w), heads[1]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'entry');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'query');
    await page.locator('#entry').focus();
    await page.keyboard.press('/');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'query');
    await page.locator('#entry').focus();
    await page.keyboard.press('Control+A');   // in the entry: selects its text, no search
    await page.fill('#query', '');
    await page.locator('#entry').focus();
    await page.keyboard.type('sou');
    assert.equal(await page.inputValue('#query'), 'sou');
    await page.waitForFunction(() => document.getElementById('entry').textContent.includes('sound'));
    await page.keyboard.press('Escape');
    await page.keyboard.press('Alt+ArrowLeft');
    await page.waitForFunction((w) => document.getElementById('query').value === 'hi' &&
      document.getElementById('entry').textContent.includes(w), heads[1]);
    await page.keyboard.press('Alt+ArrowRight');
    await page.waitForFunction(() => document.getElementById('query').value === 'sou');
  });

  await step('PageDown scrolls the entry from the search box', async () => {
    await page.setViewportSize({ width: 1024, height: 300 });
    await openWord('sound');
    await page.locator('#query').focus();
    const before = await page.evaluate(() => document.getElementById('entry').scrollTop);
    await page.keyboard.press('PageDown');
    await page.waitForFunction((b) => document.getElementById('entry').scrollTop > b, before);
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  await step('favourites: star a word, list it, export it, remove it', async () => {
    await openWord('gaiji');
    await page.click('#star');
    await page.waitForFunction(() => document.getElementById('star').getAttribute('aria-pressed') === 'true');
    await page.click('#favourites');
    await page.waitForSelector('#list-dialog[open] #list-items li');
    assert.ok((await page.locator('#list-items li').first().textContent()).startsWith('gaiji'));
    const tsv = await (await page.request.get(base + (await page.getAttribute('#list-export', 'href')))).text();
    assert.match(tsv, /^word\tquery\tmethod\tdictionary\ttime\ngaiji\tgaiji\texact\tall\t\d+\n$/);
    await page.click('#list-items li button:has-text("Remove")');
    await page.waitForFunction(() => document.getElementById('list-message').textContent === 'Nothing here yet.');
    await page.click('#list-close');
    await page.waitForFunction(() => document.getElementById('star').getAttribute('aria-pressed') === 'false');
  });

  await step('the history of searches outlives a restart of the server', async () => {
    await page.check('#all');
    await page.selectOption('#method', { label: 'exact' });
    await page.fill('#query', 'catalog');
    await page.locator('#query').press('Enter');
    await waitForWord('catalog');
    await page.waitForTimeout(300);
    await stopServer();
    base = await startServer();
    await page.goto(base + '/');
    await page.waitForFunction(() => document.querySelectorAll('#dict option').length > 0);
    await page.click('#recent');
    await page.waitForSelector('#list-dialog[open] #list-items li');
    const first = await page.locator('#list-items li').first().textContent();
    assert.ok(first.startsWith('catalog'), first);
    await page.locator('#list-items li .open').first().click();
    await waitForWord('catalog');
  });

  await step('zoom with Ctrl and + is kept across a reload', async () => {
    await openWord('sound');
    const size = () => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('entry')).fontSize));
    const before = await size();
    await page.keyboard.press('Control+Equal');
    await page.waitForFunction((b) => parseFloat(getComputedStyle(document.getElementById('entry')).fontSize) > b, before);
    const zoomed = await size();
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#dict option').length > 0);
    assert.equal(await size(), zoomed);
    await page.keyboard.press('Control+0');
    assert.equal(await size(), before);
  });

  await step('the toolbar fits one row at 1024 px; a phone-width window stacks the panes', async () => {
    await page.setViewportSize({ width: 1024, height: 700 });
    const height = await page.evaluate(() => document.getElementById('bar').getBoundingClientRect().height);
    assert.ok(height < 50, 'the toolbar wraps: ' + height + ' px high');
    const fits = await page.evaluate(() => document.getElementById('bar').scrollWidth <= document.getElementById('bar').clientWidth);
    assert.ok(fits, 'the toolbar is wider than the window');
    await page.setViewportSize({ width: 400, height: 700 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('main')).flexDirection), 'column');
    assert.ok(await page.evaluate(() => document.body.scrollWidth <= 400 + 1), 'wider than the window');
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  await step('dark mode follows the system and the switch; a screenshot in each mode', async () => {
    const bg = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.emulateMedia({ colorScheme: 'light' });
    await openWord('gaiji');
    await page.waitForTimeout(200);
    assert.equal(await bg(), 'rgb(255, 255, 255)');
    await page.screenshot({ path: shotPath('') });
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.equal(await bg(), 'rgb(22, 24, 28)');
    await page.screenshot({ path: shotPath('dark') });
    // The switch: as the system, then dark, then light.
    await page.click('#theme');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark');
    await page.click('#theme');
    assert.equal(await bg(), 'rgb(255, 255, 255)', 'light chosen against a dark system');
    await page.click('#theme');
    assert.equal(await bg(), 'rgb(22, 24, 28)');
    await page.emulateMedia({ colorScheme: 'light' });
  });

  await step('axe-core finds no serious fault in the main views, light and dark', async () => {
    if (!axeSource) throw new Error('axe-core is not installed');
    // A context of its own that may add axe's script to the viewer's page.
    const ctx = await browser.newContext({ bypassCSP: true, viewport: { width: 1280, height: 800 } });
    const p = await ctx.newPage();
    await p.goto(base + '/');
    await p.waitForFunction(() => document.querySelectorAll('#dict option').length > 0);
    await p.addScriptTag({ path: axeSource });
    const check = async (what) => {
      const r = await p.evaluate(async () => {
        const res = await window.axe.run(document, { resultTypes: ['violations'] });
        return res.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
          .map((v) => v.id + ' (' + v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ') + ')');
      });
      assert.deepEqual(r, [], what + ': ' + r.join('; '));
    };
    await check('the empty viewer');
    await p.check('#all');
    await p.fill('#query', 'sound');
    await p.waitForSelector('#entry .dict-group');
    await check('the page of a word');
    await p.emulateMedia({ colorScheme: 'dark' });
    await check('the page of a word, dark');
    await p.emulateMedia({ colorScheme: 'light' });
    await p.click('#recent');
    await p.waitForSelector('#list-dialog[open]');
    await check('the history list');
    await p.click('#list-close');
    await p.click('#manage');
    await p.waitForSelector('#dicts-dialog[open]');
    await check('the dictionary list');
    await ctx.close();
  });

  await step('script in an entry never runs', async () => {
    // An entry is shown as the engine gives it; whatever it holds, the
    // page's policy lets only the viewer's own script run.
    await page.evaluate(() => {
      document.getElementById('entry').innerHTML =
        '<img src="/nothing.png" onerror="__qxScriptRan(\'onerror\')"><a href="javascript:__qxScriptRan(\'href\')">x</a>' +
        '<svg onload="__qxScriptRan(\'svg\')"></svg>';
    });
    await page.click('#entry a');
    await page.waitForTimeout(500);
    assert.deepEqual(pageErrors.filter((e) => e.startsWith('entry script ran')), []);
  });

  await step('no script error on the page', async () => {
    assert.deepEqual(pageErrors, []);
  });
} finally {
  await browser.close();
  await stopServer();
  rmSync(work, { recursive: true, force: true });
}

console.log(failures.length ? failures.length + ' failed: ' + failures.join('; ') : 'all steps passed');
process.exit(failures.length ? 1 : 0);
