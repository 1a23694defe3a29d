// The browser build played in chromium on a phone-sized touch screen: the fixture scenes of
// tests/fixtures/web, served from build/web/site-fixture. Screenshots go to build/web/shots.
//   node --test tests/web/browser.test.mjs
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

// The second scene's picture comes slowly, so the wait for it can be seen.
const SLOW_PICTURE = '/assets/pictures/second_bg.';

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build at ${site}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer(site, { delays: { [SLOW_PICTURE]: 1200 } });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openGame(options = {}, init) {
  const context = await browser.newContext({ ...PHONE, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(server.url);
  await waitRunning(page);
  return { context, page, problems };
}

async function waitRunning(page) {
  await page.waitForFunction(() => window.roomescape && window.roomescape.firstFrameMs !== null,
    null, { timeout: 15000 });
}

const dump = (page) => page.evaluate(() => window.roomescape.dump());
const command = (page, line) => page.evaluate((l) => window.roomescape.command(l), line);
const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('roomescape.store') || 'null'));

// The fixture's objects, by their centres on the canvas.
const AT = {
  arrowLeft: [540 - 380, 960 + 400],
  arrowRight: [540 + 380, 960 + 400],
  save: [540, 960 + 400],
  choice: [540 + 280, 960 + 600],
  sound: [540 - 280, 960 + 600],
  volumeLeft: [540 - 400, 960 + 780],
};
async function tap(page, where) {
  const p = pagePoint(page, ...where);
  await page.touchscreen.tap(p.x, p.y);
}
async function stripX(page) {
  return (await command(page, { do: 'object', name: 'PanelRooms' })).position[0];
}

describe('loading', () => {
  test('the first scene comes with its own files only, and the page tells the platform', async () => {
    const { context, page, problems } = await openGame({ locale: 'ja-JP' });
    const requested = await page.evaluate(() => window.roomescape.requested);
    // Each file under a name that carries its content's hash.
    assert.ok(requested.some((u) => /^assets\/scenes\/splash\.[0-9a-f]{10}\.json$/.test(u)), `${requested}`);
    // The first scene's file came inside the entry page: the network was not asked for it.
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
    assert.ok(!fetched.some((u) => /\/assets\/scenes\/splash\./.test(u)), `${fetched}`);
    assert.ok(fetched.some((u) => /\/roomescape\.[0-9a-f]{10}\.wasm$/.test(u)), `${fetched}`);
    assert.ok(requested.some((u) => /^assets\/pictures\/room\/v001\.[0-9a-f]{10}\.png$/.test(u)), `${requested}`);
    assert.ok(!requested.some((u) => u.includes('second')), `fetched too early: ${requested}`);
    const d = await dump(page);
    assert.equal(d.scene, 'splash');
    assert.equal(d.language, 'Japanese');
    assert.equal(d.platform, 'WebGLPlayer');
    assert.equal(d.network, true);
    assert.deepEqual(d.errors, []);
    assert.equal(await page.isHidden('#loading'), true);
    await page.screenshot({ path: path.join(shots, 'splash.png') });
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a scene change waits for the scene\'s files behind the loading bar', async () => {
    const { context, page } = await openGame();
    await command(page, { do: 'loadScene', scene: 'second' });
    await page.waitForFunction(() => window.roomescape.dump().waitingForScene === true);
    const frame = (await dump(page)).frame;
    // The bar shows once the wait is one the player would notice.
    await page.waitForSelector('#loading', { state: 'visible', timeout: 1000 });
    await page.screenshot({ path: path.join(shots, 'waiting-for-scene.png') });
    // The game holds still meanwhile.
    await page.waitForTimeout(200);
    assert.equal((await dump(page)).frame, frame);
    await page.waitForFunction(() => window.roomescape.dump().scene === 'second', null, { timeout: 10000 });
    await page.waitForFunction(() => document.getElementById('loading').hidden);
    const d = await dump(page);
    assert.equal(d.waitingForScene, false);
    assert.deepEqual(d.errors, []);
    await page.screenshot({ path: path.join(shots, 'second.png') });
    await context.close();
  });

  test('only the pictures in sight stay decoded when they would not all fit', async () => {
    const { context, page } = await openGame();
    await command(page, { do: 'loadScene', scene: 'gallery' });
    await page.waitForFunction(() => window.roomescape.dump().scene === 'gallery', null, { timeout: 10000 });
    // Views 1 and 2 are in sight (2 a sliver at the edge); 3 is not and is freed.
    await page.waitForFunction(() => !window.roomescape.pictures().decoded.includes('pictures/big3.png'));
    // Still over the budget with the two in sight: the old scene's pictures go too.
    await page.waitForFunction(() => !window.roomescape.pictures().decoded.includes('pictures/splash_bg.png'));
    const big = async () => (await page.evaluate(() => window.roomescape.pictures())).decoded
      .filter((p) => p.includes('big'));
    assert.deepEqual(await big(), ['pictures/big1.png', 'pictures/big2.png']);

    await tap(page, [540, 960 + 600]);
    assert.equal(await command(page, { do: 'object', name: 'Strip' }).then((o) => o.position[0]), -5000);
    // View 3 comes back from its file, and view 1, out of sight now, makes room for it.
    await page.waitForFunction(() => {
      const d = window.roomescape.pictures().decoded;
      return d.includes('pictures/big3.png') && !d.includes('pictures/big1.png');
    });
    await page.waitForTimeout(100);
    assert.deepEqual(await big(), ['pictures/big2.png', 'pictures/big3.png']);
    await page.screenshot({ path: path.join(shots, 'gallery-view3.png') });
    assert.deepEqual((await dump(page)).errors, []);
    await context.close();
  });

  test('an unknown scene is refused by the engine and the game goes on', async () => {
    const { context, page } = await openGame();
    await command(page, { do: 'loadScene', scene: 'nowhere' });
    await page.waitForFunction(() => window.roomescape.dump().errors.length > 0);
    const d = await dump(page);
    assert.equal(d.scene, 'splash');
    assert.equal(d.waitingForScene, false);
    assert.match(d.errors.join('\n'), /nowhere/);
    await context.close();
  });

  for (const [locale, language] of [['zh-TW', 'ChineseTraditional'], ['zh-CN', 'ChineseSimplified'],
    ['ko-KR', 'Korean'], ['ru-RU', 'Russian'], ['en-GB', 'English']]) {
    test(`navigator.language ${locale} reads as ${language}`, async () => {
      const { context, page } = await openGame({ locale });
      assert.equal((await dump(page)).language, language);
      await context.close();
    });
  }
});

describe('play', () => {
  test('taps move the room strip; a save survives a reload', async () => {
    const { context, page, problems } = await openGame();
    assert.equal(await stripX(page), 0);
    await tap(page, AT.arrowRight);
    assert.equal(await stripX(page), -2500);
    await page.waitForTimeout(100);
    await page.screenshot({ path: path.join(shots, 'view2.png') });
    await tap(page, AT.arrowLeft);
    assert.equal(await stripX(page), 0);

    assert.deepEqual(await command(page, { do: 'setFlag', index: 125, value: true }), { ok: true });
    assert.deepEqual((await dump(page)).flags, [125]);
    await tap(page, AT.save);
    const saved = await stored(page);
    assert.equal(saved.flag125, 1);
    assert.equal(saved.flag124, 0);
    // The 256 flags, their checksum and the count of saves.
    assert.equal(Object.keys(saved).length, 258);
    assert.ok('flagsum' in saved);
    assert.equal(saved.generation, 1);

    await page.reload();
    await waitRunning(page);
    const d = await dump(page);
    assert.deepEqual(d.flags, [], 'a fresh start has no flags until the game loads them');
    assert.equal(d.store.flag125, 1);
    await command(page, { do: 'loadFlags' });
    assert.deepEqual((await dump(page)).flags, [125]);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the letterbox maps taps on a wide screen too', async () => {
    const { context, page } = await openGame({ viewport: { width: 900, height: 500 } });
    await tap(page, AT.arrowRight);
    assert.equal(await stripX(page), -2500);
    // Beside the game, in the bar, a tap reaches nothing.
    await page.touchscreen.tap(20, 250);
    await tap(page, [AT.arrowLeft[0] - 200, AT.arrowLeft[1]]);
    assert.equal(await stripX(page), -2500);
    await page.screenshot({ path: path.join(shots, 'landscape.png') });
    await context.close();
  });

  test('a drop-down offers its options and a slider follows the finger', async () => {
    const { context, page } = await openGame();
    await command(page, { do: 'options', name: 'Choice', options: ['日本', 'Deutschland', 'France'] });
    await tap(page, AT.choice);
    await page.waitForSelector('#choices', { state: 'visible' });
    await page.screenshot({ path: path.join(shots, 'choices.png') });
    await page.locator('#choices-list button', { hasText: 'Deutschland' }).tap();
    assert.equal(await page.isHidden('#choices'), true);
    const choice = await command(page, { do: 'object', name: 'Choice' });
    assert.equal(choice.value, 1);
    assert.equal((await command(page, { do: 'object', name: 'ChoiceLabel' })).text, 'Deutschland');

    // A drag from the slider's left end to three quarters of its width.
    const cdp = await context.newCDPSession(page);
    const from = pagePoint(page, ...AT.volumeLeft);
    const to = pagePoint(page, AT.volumeLeft[0] + 600, AT.volumeLeft[1]);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y }] });
    await touch('touchStart', from);
    assert.ok((await command(page, { do: 'object', name: 'Volume' })).value < 0.05);
    await touch('touchMove', { x: (from.x + to.x) / 2, y: from.y });
    await touch('touchMove', to);
    await touch('touchEnd', to);
    const value = (await command(page, { do: 'object', name: 'Volume' })).value;
    assert.ok(Math.abs(value - 0.75) < 0.02, `slider at ${value}`);
    // The drag was no tap: the strip behind did not move.
    assert.equal(await stripX(page), 0);
    await context.close();
  });

  test('a hidden page pauses the game and going offline is noticed', async () => {
    const { context, page } = await openGame();
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    assert.equal((await dump(page)).paused, true);
    await setHidden(false);
    assert.equal((await dump(page)).paused, false);

    await context.setOffline(true);
    await page.waitForFunction(() => window.roomescape.dump().network === false);
    await context.setOffline(false);
    await page.waitForFunction(() => window.roomescape.dump().network === true);
    await context.close();
  });

  test('Escape is the back key; elsewhere than Android the page keeps its history', async () => {
    const { context, page } = await openGame();
    await page.keyboard.press('Escape');
    assert.equal((await dump(page)).backPresses, 1);
    assert.equal(await page.evaluate(() => history.state), null);
    await context.close();
  });

  test('on Android the back gesture stays in the game', async () => {
    const ua = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/156.0.0.0 Mobile Safari/537.36';
    const { context, page } = await openGame({ userAgent: ua });
    assert.equal((await dump(page)).platform, 'Android');
    // The trap is laid on the first touch (on nothing that acts).
    await tap(page, [540, 960 + 880]);
    const url = page.url();
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await page.waitForTimeout(200);
    assert.equal(page.url(), url);
    await page.waitForFunction(() => window.roomescape.dump().backPresses === 1);
    // The trap is laid again for the next one.
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await page.waitForFunction(() => window.roomescape.dump().backPresses === 2);
    assert.equal(page.url(), url);
    assert.equal((await dump(page)).scene, 'splash');
    await context.close();
  });
});

describe('sound and pages', () => {
  test('sound waits for the first tap, then a tapped effect plays and ends', async () => {
    const { context, page, problems } = await openGame();
    assert.equal((await page.evaluate(() => window.roomescape.audio())).gestured, false);
    await tap(page, AT.sound);
    await page.waitForFunction(() => window.roomescape.audio().context === 'running');
    assert.equal((await page.evaluate(() => window.roomescape.audio())).gestured, true);
    // At the rate the game's sounds are made at: a clip decoded at a device's 48 kHz would
    // take more than twice the memory.
    assert.equal((await page.evaluate(() => window.roomescape.audio())).sampleRate, 22050);
    const requested = await page.evaluate(() => window.roomescape.requested);
    assert.ok(requested.some((u) => u.startsWith('assets/sounds/tap.')), `${requested}`);
    // The effect is 0.1 s long: it is heard, then its voice is gone.
    await page.waitForFunction(() => window.roomescape.audio().voices.length === 0);
    const d = await dump(page);
    assert.deepEqual(d.errors, []);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('links open in a new tab, and only web addresses', async () => {
    const { context, page } = await openGame();
    // Nothing leaves the machine: the link's page is answered here.
    await context.route('https://roomescape.invalid/**', (route) =>
      route.fulfill({ body: '<p>policy</p>', contentType: 'text/html' }));
    const opened = context.waitForEvent('page');
    assert.deepEqual(await command(page, { do: 'openUrl', url: 'https://roomescape.invalid/policy' }),
      { opened: true });
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(tab.url(), 'https://roomescape.invalid/policy');
    assert.equal(await tab.evaluate(() => window.opener), null);

    assert.deepEqual(await command(page, { do: 'openUrl', url: 'javascript:alert(1)' }), { opened: false });
    assert.equal(context.pages().length, 2);
    await context.close();
  });
});

describe('storage', () => {
  test('a full storage fails the save, says why, and keeps the previous save', async () => {
    const { context, page } = await openGame();
    await command(page, { do: 'setFlag', index: 3, value: true });
    await tap(page, AT.save);
    assert.equal((await stored(page)).flag003, 1);

    await page.evaluate(() => {
      window.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await command(page, { do: 'setFlag', index: 3, value: false });
    await command(page, { do: 'setFlag', index: 9, value: true });
    await tap(page, AT.save);
    const d = await dump(page);
    assert.match(d.errors.join('\n'), /store: commit of \d+ keys failed: .*QuotaExceededError/);
    await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
    const saved = await stored(page);
    assert.equal(saved.flag003, 1);
    assert.equal(saved.flag009, 0);
    await context.close();
  });

  test('an unreadable stored text is set aside and the game starts afresh', async () => {
    const { context, page } = await openGame({}, () => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('roomescape.store', '{"flag001": 1, broken');
      }
    });
    const d = await dump(page);
    assert.match(d.errors.join('\n'), /not JSON.*set aside/);
    assert.equal(d.store.flag001, 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('roomescape.store.unreadable')),
      '{"flag001": 1, broken');
    await context.close();
  });

  test('two tabs on one save: the second reads it, keeps nothing, and the first saves on', async () => {
    const { context, page: first } = await openGame();
    await command(first, { do: 'setFlag', index: 9, value: true });
    await tap(first, AT.save);
    const second = await context.newPage();
    await second.goto(server.url);
    await waitRunning(second);
    assert.match((await dump(second)).errors.join('\n'), /the game is open in another tab/);
    assert.equal((await dump(second)).store.flag009, 1, 'the save is there to be read');
    // The second tab's play differs from the first's; its save must not undo the first's.
    await command(second, { do: 'setFlag', index: 3, value: true });
    await tap(second, AT.save);
    assert.match((await dump(second)).errors.join('\n'), /commit of \d+ keys failed/);
    let saved = await stored(first);
    assert.equal(saved.flag009, 1);
    assert.equal(saved.flag003, 0);
    await command(first, { do: 'setFlag', index: 4, value: true });
    await tap(first, AT.save);
    assert.equal((await stored(first)).flag004, 1);
    // The first tab closed, the next one to open owns the save.
    await first.close();
    await second.close();
    const third = await context.newPage();
    await third.goto(server.url);
    await waitRunning(third);
    assert.deepEqual((await dump(third)).errors, []);
    await command(third, { do: 'loadFlags' });
    await command(third, { do: 'setFlag', index: 5, value: true });
    await tap(third, AT.save);
    saved = await stored(third);
    assert.equal(saved.flag005, 1);
    assert.equal(saved.flag009, 1);
    await context.close();
  });

  test('without the tabs\' lock, a save over a newer one from another tab is refused', async () => {
    const { context, page: first } = await openGame({}, () => {
      Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
    });
    const second = await context.newPage();
    await second.goto(server.url);
    await waitRunning(second);
    await command(first, { do: 'setFlag', index: 9, value: true });
    await tap(first, AT.save);
    assert.equal((await stored(first)).flag009, 1);
    // The second tab read the store before that save: it plays on from older flags.
    await command(second, { do: 'setFlag', index: 3, value: true });
    await tap(second, AT.save);
    assert.match((await dump(second)).errors.join('\n'), /another copy of the game saved to the store/);
    const saved = await stored(first);
    assert.equal(saved.flag009, 1);
    assert.equal(saved.flag003, 0);
    await command(first, { do: 'setFlag', index: 4, value: true });
    await tap(first, AT.save);
    assert.equal((await stored(first)).flag004, 1, 'the first tab saves on');
    await context.close();
  });

  test('a page whose storage is refused still plays', async () => {
    const { context, page, problems } = await openGame({}, () => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('denied', 'SecurityError'); },
      });
    });
    const d = await dump(page);
    assert.match(d.errors.join('\n'), /storage cannot be used \(SecurityError\)/);
    await tap(page, AT.arrowRight);
    assert.equal(await stripX(page), -2500);
    await tap(page, AT.save);
    assert.match((await dump(page)).errors.join('\n'), /commit of \d+ keys failed/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
