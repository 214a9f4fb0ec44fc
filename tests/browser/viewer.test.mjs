// viewer.test.mjs -- the web viewer in a real browser: Playwright drives
// the system's Chromium, headless, against `quillex serve` over the sample
// dictionaries. Searches, opens a hit, follows a link, goes back, plays a
// sound, shows gaiji, searches all dictionaries, and checks that script in
// an entry never runs. Writes a screenshot of the viewer with an entry open.
//   node viewer.test.mjs QUILLEX SAMPLES_FOLDER SCREENSHOT.png
// Exit status 0 passed, 1 failed, 77 skipped (no Chromium or Playwright).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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

const data = mkdtempSync(join(tmpdir(), 'qx-viewer-'));
const server = spawn(tool, ['serve', '--port', '0', '--dicts', samples, '--data', data], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  let out = '';
  const timer = setTimeout(() => reject(new Error('the server did not say where it listens: ' + out)), 20000);
  server.stdout.on('data', (d) => {
    out += d;
    const m = /(http:\/\/127\.0\.0\.1:\d+)\//.exec(out);
    if (m) { clearTimeout(timer); resolve(m[1]); }
  });
  server.on('exit', (code) => reject(new Error('the server ended with ' + code + ': ' + out)));
});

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

try {
  const page = await browser.newPage();
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.exposeFunction('__qxScriptRan', (what) => pageErrors.push('entry script ran: ' + what));
  await page.goto(base + '/');
  await page.waitForFunction(() => document.querySelectorAll('#dict option').length > 0);

  await step('incremental search lists hits', async () => {
    await page.check('#all');
    await page.fill('#query', 'gaiji');
    await page.waitForSelector('#hits li');
    assert.ok((await page.locator('#hits li').count()) > 0);
  });

  await step('a hit opens its entry', async () => {
    await page.click('#hits li >> nth=0');
    await page.waitForFunction(() => document.getElementById('entry').textContent.trim().length > 0);
  });

  await step('a link opens the linked entry, and back returns', async () => {
    const link = page.locator('#entry a[onclick*="jumpPage"]').first();
    if ((await link.count()) === 0) throw new Error('no link in the entry');
    const before = await page.locator('#entry').innerHTML();
    await link.click();
    await page.waitForFunction((b) => document.getElementById('entry').innerHTML !== b, before);
    await page.click('#back');
    await page.waitForFunction((b) => document.getElementById('entry').innerHTML === b, before);
  });

  await step('all dictionaries: hits come from more than one dictionary', async () => {
    await page.fill('#query', '');
    await page.fill('#query', 'a');
    await page.waitForSelector('#hits li');
    await page.waitForTimeout(300);
    const names = new Set(await page.locator('#hits li .dict').allTextContents());
    assert.ok(names.size > 1, 'dictionaries: ' + [...names].join(', '));
  });

  // Opens the first hit of an exact search for word in the EPWING glossary.
  async function openEntry(word) {
    await page.uncheck('#all');
    await page.selectOption('#dict', { label: 'Quillex glossary' });
    await page.selectOption('#method', { label: 'exact' });
    await page.fill('#query', word);
    await page.waitForFunction((w) => [...document.querySelectorAll('#hits li')].some((li) => li.textContent.startsWith(w)), word);
    await page.click('#hits li >> nth=0');
    await page.waitForFunction((w) => document.querySelector('#entry .head, #entry span.head') &&
      document.getElementById('entry').textContent.includes(w), word);
  }

  await step('a mapped gaiji shows as text, an unmapped one as an image that loads', async () => {
    await openEntry('gaiji');
    assert.ok((await page.locator('#entry').textContent()).includes('café'), 'no café');
    const img = page.locator('#entry img[src*="hA122"]');
    assert.equal(await img.count(), 1, 'no gaiji image');
    await page.waitForFunction(() => { const i = document.querySelector('#entry img[src*="hA122"]'); return i && i.complete && i.naturalWidth > 0; });
  });

  await step('a sound link plays the sound through the audio element', async () => {
    await openEntry('sound');
    await page.click('#entry a[onclick*="mediaPlayer"]');
    await page.waitForFunction(() => document.getElementById('player').src.includes('/files/'));
    const src = await page.evaluate(() => document.getElementById('player').src);
    const res = await page.request.get(src);
    assert.equal(res.status(), 200);
    assert.equal((await res.body()).subarray(0, 4).toString(), 'RIFF');
  });

  await step('a picture shows and opens in the viewer', async () => {
    await openEntry('picture');
    await page.waitForFunction(() => { const i = document.querySelector('#entry img[src*=".png"]'); return i && i.complete && i.naturalWidth === 48; });
    await page.click('#entry a[onclick*="image"]');
    await page.waitForSelector('#viewer:not([hidden]) img');
    await page.click('#viewer-close');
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

  await step('screenshot of the viewer with an entry open', async () => {
    await openEntry('gaiji');
    await page.waitForTimeout(300);
    await page.screenshot({ path: screenshot, fullPage: true });
  });
} finally {
  await browser.close();
  server.kill();
  rmSync(data, { recursive: true, force: true });
}

console.log(failures.length ? failures.length + ' failed: ' + failures.join('; ') : 'all steps passed');
process.exit(failures.length ? 1 : 0);
