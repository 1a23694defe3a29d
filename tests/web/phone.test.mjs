// The browser build as a phone meets it: served compressed and cached, installable, playing
// with no network, holding still without drawing, waiting visibly for a lost network, and
// asking to be turned upright. The fixture scenes (build/web/site-fixture) in chromium.
//   node --test tests/web/phone.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, pagePoint } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = process.env.RE_WEB_SITE || path.join(repo, 'build/web/site-fixture');
const shots = process.env.RE_WEB_SHOTS || path.join(repo, 'build/web/shots');

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build at ${site}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Page errors, console errors and refused content (the page's Content-Security-Policy).
function watch(page) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  return problems;
}
async function open(options = {}) {
  const context = await browser.newContext({ ...PHONE, ...options });
  const page = await context.newPage();
  const problems = watch(page);
  await page.goto(server.url);
  await running(page);
  return { context, page, problems };
}
const running = (page) => page.waitForFunction(() => window.roomescape && window.roomescape.firstFrameMs !== null,
  null, { timeout: 15000 });
const dump = (page) => page.evaluate(() => window.roomescape.dump());
const command = (page, line) => page.evaluate((l) => window.roomescape.command(l), line);
async function tap(page, x, y) {
  const p = pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}
const ARROW_RIGHT = [540 + 380, 960 + 400];
const SAVE = [540, 960 + 400];
const SOUND = [540 - 280, 960 + 600];

describe('served', () => {
  test('text comes compressed by what the browser accepts; hashed files are kept a year, the entry page never', async () => {
    const html = await fetch(server.url, { headers: { 'accept-encoding': 'br, gzip' } });
    assert.equal(html.headers.get('content-encoding'), 'br');
    assert.equal(html.headers.get('cache-control'), 'no-cache');
    const text = await html.text();
    // Asked for again unchanged, it comes without its body.
    const again = await fetch(server.url, { headers: { 'accept-encoding': 'br, gzip', 'if-none-match': html.headers.get('etag') } });
    assert.equal(again.status, 304);
    const wasm = /href="(roomescape\.[0-9a-f]{10}\.wasm)"/.exec(text);
    assert.ok(wasm, 'the entry page names the hashed code');
    const asked = async (encoding) => {
      const r = await fetch(server.url + wasm[1], { headers: { 'accept-encoding': encoding } });
      return { encoding: r.headers.get('content-encoding'), cache: r.headers.get('cache-control'), bytes: (await r.arrayBuffer()).byteLength };
    };
    const br = await asked('gzip;q=0.5, br');
    const gz = await asked('gzip');
    const none = await asked('identity');
    assert.equal(br.encoding, 'br');
    assert.equal(gz.encoding, 'gzip');
    assert.equal(none.encoding, null);
    assert.match(br.cache, /max-age=31536000, immutable/);
    // fetch() undoes the encoding: the same file each time.
    assert.equal(br.bytes, none.bytes);
    assert.equal(gz.bytes, none.bytes);
    // No inline script: the page's policy forbids it, and the page needs none. Its one inline
    // block is data (the first scene's files), which no browser runs; the inline style sheet is
    // allowed by its hash alone.
    assert.doesNotMatch(text, /<script(?![^>]*\bsrc=)(?![^>]*type="application\/json")[^>]*>/);
    const data = /<script type="application\/json" id="first-scene">([^<]*)<\/script>/.exec(text);
    assert.ok(data && JSON.parse(data[1]).firstScene, 'the entry page carries the first scene\'s files as data');
    // The first scene's own small files travel inside the page, and are not asked for again.
    const first = JSON.parse(data[1]);
    const carried = JSON.parse(/<script type="application\/json" id="first-files">([^<]*)<\/script>/.exec(text)[1]);
    const sceneUrl = first.files[first.scenes[first.firstScene].file].url;
    const served = Buffer.from(await (await fetch(server.url + sceneUrl)).arrayBuffer());
    assert.ok(carried[sceneUrl] && Buffer.from(carried[sceneUrl], 'base64').equals(served), 'the first scene\'s file is not in the page');
    assert.ok(!text.includes(`href="${sceneUrl}"`), 'a carried file is also preloaded');
    assert.match(text, /script-src 'self' 'wasm-unsafe-eval';/);
    assert.match(text, /style-src 'self' 'sha256-[A-Za-z0-9+/=]+';/);
    assert.doesNotMatch(text, /unsafe-inline/);
    assert.doesNotMatch(text, /maximum-scale|user-scalable/);
  });
});

describe('installable and offline', () => {
  test('the page is installable: a manifest with PNG icons and a service worker that controls it', async () => {
    const { context, page, problems } = await open();
    const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const manifest = await (await fetch(href)).json();
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.start_url);
    for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['192x192', 'maskable'], ['512x512', 'maskable']]) {
      const icon = manifest.icons.find((i) => i.sizes === size && i.purpose === purpose);
      assert.ok(icon, `no ${purpose} icon of ${size}`);
      const data = Buffer.from(await (await fetch(new URL(icon.src, href))).arrayBuffer());
      assert.equal(data.subarray(1, 4).toString('latin1'), 'PNG');
      assert.equal(data.readUInt32BE(16), Number(size.split('x')[0]));
    }
    // The fixture's first scene change, after which the game's files are kept.
    await command(page, { do: 'loadScene', scene: 'gallery' });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a second start with no network plays and continues the saved game', async () => {
    const { context, page, problems } = await open();
    await command(page, { do: 'setFlag', index: 7, value: true });
    await tap(page, ...SAVE);
    await command(page, { do: 'loadScene', scene: 'second' });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });

    await context.setOffline(true);
    await page.reload();
    await running(page);
    assert.equal((await dump(page)).network, false);
    await command(page, { do: 'loadFlags' });
    assert.deepEqual((await dump(page)).flags, [7]);
    // Every scene is there too.
    await command(page, { do: 'loadScene', scene: 'gallery' });
    await page.waitForFunction(() => window.roomescape.dump().scene === 'gallery' && !window.roomescape.dump().waitingForScene, null, { timeout: 10000 });
    await page.screenshot({ path: path.join(shots, 'offline-start.png') });
    // And sound: the first scene's effect, tapped, is played from the kept file (a failed
    // fetch or decode would be logged) and ends.
    await command(page, { do: 'loadScene', scene: 'splash' });
    await page.waitForFunction(() => window.roomescape.dump().scene === 'splash' && !window.roomescape.dump().waitingForScene && !window.roomescape.dump().fading, null, { timeout: 10000 });
    await tap(page, ...SOUND);
    await page.waitForFunction(() => window.roomescape.audio().context === 'running' &&
      window.roomescape.requested.some((u) => u.startsWith('assets/sounds/tap.')), null, { timeout: 10000 });
    await page.waitForFunction(() => window.roomescape.audio().voices.length === 0, null, { timeout: 10000 });
    assert.ok(!(await page.evaluate(() => window.roomescape.logs)).some((l) => /sound/.test(l)), 'a sound failed offline');
    assert.deepEqual((await dump(page)).errors, []);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the worker keeps every one of the game\'s files, fetching a few at a time', async () => {
    // Each file is held back a little, so that fetches asked for together overlap.
    const slow = await startServer(site, { delays: { '/': 150 } });
    const context = await browser.newContext({ ...PHONE });
    const page = await context.newPage();
    const problems = watch(page);
    try {
      await page.goto(slow.url);
      await running(page);
      await command(page, { do: 'loadScene', scene: 'gallery' });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const files = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]);
      const kept = await page.evaluate(async () => {
        const name = (await caches.keys()).find((n) => n.startsWith('roomescape-'));
        return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1));
      });
      assert.deepEqual(files.filter((f) => !kept.includes(f)), [], 'files the worker did not keep');
      assert.ok(kept.includes(''), 'the entry page is kept');
      // What the worker asked the server for (the page's earlier fetches come from the
      // browser's cache): never more than three at once.
      const asked = slow.spans.filter((a) => a.referer.endsWith('/sw.js'));
      assert.ok(asked.length >= 6, `the worker asked for only ${asked.length} files`);
      const edges = asked.flatMap((a) => [[a.start, 1], [a.end ?? Infinity, -1]]).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
      let now = 0;
      let most = 0;
      for (const [, d] of edges) most = Math.max(most, (now += d));
      assert.ok(most <= 3, `the worker fetched ${most} files at once`);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
      await slow.close();
    }
  });

  test('offline during a scene change: the bar and the network notice show, and it goes on when the network is back', async () => {
    const { context, page, problems } = await open({ serviceWorkers: 'block' });
    await context.setOffline(true);
    await command(page, { do: 'loadScene', scene: 'second' });
    await page.waitForSelector('#loading', { state: 'visible', timeout: 3000 });
    await page.waitForFunction(() => /network/.test(document.getElementById('loading-text').textContent));
    assert.equal((await dump(page)).network, false);
    assert.equal((await dump(page)).waitingForScene, true);
    await page.screenshot({ path: path.join(shots, 'offline-scene-change.png') });
    // It keeps trying, quietly.
    await page.waitForTimeout(2500);
    assert.equal((await dump(page)).scene, 'splash');
    await context.setOffline(false);
    await page.waitForFunction(() => window.roomescape.dump().scene === 'second', null, { timeout: 10000 });
    await page.waitForFunction(() => document.getElementById('loading').hidden);
    const d = await dump(page);
    assert.equal(d.network, true);
    assert.deepEqual(d.errors, []);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('frugal', () => {
  test('a still screen draws no frames; a tap draws again', async () => {
    const { context, page } = await open({ serviceWorkers: 'block' });
    await page.waitForTimeout(1500);
    const drawn = () => page.evaluate(() => window.roomescape.framesDrawn);
    const before = await drawn();
    await page.waitForTimeout(1500);
    assert.equal(await drawn(), before, 'frames were drawn on a still screen');
    // Time still runs for the game meanwhile (slower frames, not none).
    const t0 = (await dump(page)).time;
    await page.waitForTimeout(500);
    assert.ok((await dump(page)).time > t0 + 0.3);
    await tap(page, ...ARROW_RIGHT);
    await page.waitForFunction((n) => window.roomescape.framesDrawn > n, before, { timeout: 2000 });
    await context.close();
  });
});

describe('storage', () => {
  test('the page asks for persistent storage, and a refused save is never taken for one', async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    await context.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await running(page);
    await page.waitForFunction(() => window.roomescape.storage.persisted !== null);
    await command(page, { do: 'setFlag', index: 4, value: true });
    await tap(page, ...SAVE);
    const d = await dump(page);
    assert.match(d.errors.join('\n'), /commit of \d+ keys failed: .*QuotaExceededError/);
    assert.match(await page.evaluate(() => window.roomescape.storage.lastError), /QuotaExceededError/);
    assert.equal(await page.evaluate(() => localStorage.getItem('roomescape.store')), null);
    await context.close();
  });
});

describe('orientation', () => {
  for (const [name, viewport, prompt] of [
    ['a phone turned sideways', { width: 844, height: 390 }, true],
    ['a tablet sideways', { width: 1024, height: 768 }, false],
    ['a phone upright', { width: 390, height: 844 }, false],
  ]) {
    test(`${name}: the game is letterboxed${prompt ? ' and the page asks to turn the phone' : ''}`, async () => {
      const { context, page } = await open({ viewport, serviceWorkers: 'block' });
      assert.equal(await page.isVisible('#turn'), prompt);
      // Beside the letterboxed game a tap reaches nothing; on it, the game takes it.
      if (viewport.width > viewport.height) {
        await page.touchscreen.tap(8, viewport.height / 2);
        assert.equal((await command(page, { do: 'object', name: 'PanelRooms' })).position[0], 0);
      }
      await tap(page, ...ARROW_RIGHT);
      assert.equal((await command(page, { do: 'object', name: 'PanelRooms' })).position[0], -2500);
      if (prompt) await page.screenshot({ path: path.join(shots, 'turn-the-phone.png') });
      await context.close();
    });
  }
});
