// The shipped game in chromium on a phone-sized touch screen, served from build/web/site: a
// first start through the splash, the consent screen and the title into the room, a pick-up,
// a save, a reload and a continue. Every tap is a touch on the canvas where the player sees the
// button. Screenshots go to build/web/shots/game-*.png.
//   node --test tests/web/game.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, pagePoint, watchProblems } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
// The colours of the house's own advertisements, as the settings list them: a banner's face.
const advertColours = JSON.parse(fs.readFileSync(path.join(repo, 'assets/settings.json'), 'utf8'))
  .ads.house.adverts.map((a) => a.colour.map((v) => Math.round(v * 255)));
const isAdvertColour = (p) => advertColours.some((k) => k.every((v, i) => Math.abs(p[i] - v) < 4));
const site = process.env.RE_WEB_GAME_SITE || path.join(repo, 'build/web/site');
const shots = process.env.RE_WEB_SHOTS || path.join(repo, 'build/web/shots');

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'assets/scenes')) &&
    fs.readdirSync(path.join(site, 'assets/scenes')).some((f) => /^room1\.[0-9a-f]{10}\.json$/.test(f)),
    `no game data in ${site}: build it with scripts/web.sh --no-serve`);
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const dump = (page) => page.evaluate(() => window.roomescape.dump());
const object = (page, name) => page.evaluate((n) => window.roomescape.command({ do: 'object', name: n }), name);
const shot = (page, name) => page.screenshot({ path: path.join(shots, `game-${name}.png`) });

async function waitScene(page, scene, timeout = 20000) {
  await page.waitForFunction((s) => {
    const r = window.roomescape;
    return r && r.firstFrameMs !== null && r.dump().scene === s && !r.dump().waitingForScene;
  }, scene, { timeout });
}

// A fresh phone page past the consent screen, with the room loaded straight away.
async function openRoom(options = {}) {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US', ...options });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitScene(page, 'gdpr');
  await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'room1' }));
  await waitScene(page, 'room1', 60000);
  return { context, page, problems };
}

// Taps a named object where a finger reaches it (the point the headless runner's tap by name
// presses), once a finger there would reach it (shown, and nothing above it: no fade, no
// window, no advertisement).
async function tapObject(page, name) {
  // Still, too: a window that slides in is tapped where it comes to rest.
  await page.waitForFunction((n) => {
    const o = window.roomescape.command({ do: 'object', name: n });
    const ready = o.active === true && o.reachable === true && window.roomescape.dump().fading === false;
    const rect = JSON.stringify(o.rect);
    const still = window.lastRect === rect;
    window.lastRect = rect;
    return ready && still;
  }, name, { timeout: 10000, polling: 100 });
  const o = await object(page, name);
  const [x, y] = o.tapAt;
  assert.ok(x >= 0 && x < 1080 && y >= 0 && y < 1920, `${name} lies off the screen at ${o.rect}`);
  const p = pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  // The tap acts on the next frames.
  await page.waitForTimeout(120);
}

test('a first start plays from the splash into the room, saves, and continues after a reload', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);

  await waitScene(page, 'splash');
  const early = await page.evaluate(() => window.roomescape.requested);
  assert.ok(!early.some((u) => u.includes('room1') || u.includes('/views/')),
    `the room's files came before they were needed: ${early.filter((u) => u.includes('room'))}`);
  await shot(page, 'splash');

  // A first start asks for the country.
  await waitScene(page, 'gdpr');
  await page.waitForTimeout(300);
  await shot(page, 'consent');
  await tapObject(page, 'CountryList');
  await page.waitForSelector('#choices', { state: 'visible' });
  const japan = page.locator('#choices-list button', { hasText: /^\s*Japan$/ });
  await japan.scrollIntoViewIfNeeded();
  await page.waitForFunction(() => [...document.querySelectorAll('#choices-list img')]
    .some((img) => img.complete && img.naturalWidth > 0));
  await shot(page, 'countries');
  await japan.tap();
  assert.match((await object(page, 'CountryName')).text, /Japan, JP/);
  const flag = await object(page, 'FlagImage');
  assert.equal(flag.picture, 'pictures/flags/jp.png');
  await page.waitForTimeout(300);
  await shot(page, 'consent-japan');
  await tapObject(page, 'SelectButton');

  await waitScene(page, 'title');
  await page.waitForTimeout(500);
  await shot(page, 'title');
  await tapObject(page, 'NewGameButton');

  await waitScene(page, 'room1');
  await tapObject(page, 'StoryCloseButton');
  await tapObject(page, 'HowtoCloseButton');
  await page.waitForTimeout(800);
  await shot(page, 'room');
  // The banners lie at the screen's edges, over the letterbox's bars, not on the game: their
  // far corners show the colour of one of the house's advertisements.
  await page.waitForFunction((colours) => {
    const c = document.getElementById('game');
    const g = c.getContext('2d');
    const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
    const banner = (p) => colours.some((k) => k.every((v, i) => Math.abs(p[i] - v) < 4));
    return banner(at(c.width - 3, 2)) && banner(at(c.width - 3, c.height - 3));
  }, advertColours, { timeout: 5000 });
  const before = (await dump(page)).flags;

  // The first thing to pick up: the view's spot, then what lies in it.
  await tapObject(page, 'View001Spot2');
  await tapObject(page, 'View004Spot1');
  await page.waitForTimeout(300);
  await shot(page, 'picked-up');
  const picked = (await dump(page)).flags;
  assert.ok(picked.length > before.length, `the pick-up set no flag: ${before} -> ${picked}`);
  await tapObject(page, 'CloseUp_ITEM10_1Close');
  await page.waitForFunction(() => window.roomescape.command({ do: 'object', name: 'Icon10_1' }).active);
  await page.waitForTimeout(300);
  await shot(page, 'inventory');

  await tapObject(page, 'MenuButton');
  await shot(page, 'menu');
  await tapObject(page, 'MenuSave');
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('roomescape.store')));
  for (const f of picked) assert.equal(stored[`flag${String(f).padStart(3, '0')}`], 1, `flag ${f} not saved`);
  await shot(page, 'saved');

  // Next time: the splash, straight to the title (the country is known), continue.
  await page.reload();
  await waitScene(page, 'title');
  await tapObject(page, 'ContinueButton');
  await waitScene(page, 'room1');
  await page.waitForTimeout(800);
  const again = await dump(page);
  for (const f of picked) assert.ok(again.flags.includes(f), `flag ${f} lost: ${again.flags}`);
  assert.equal((await object(page, 'Icon10_1')).active, true, 'the picked item is in the inventory');
  await shot(page, 'continued');

  assert.deepEqual(again.errors, []);
  assert.deepEqual(problems, []);
  await context.close();
});

// The way to the first ending that the room's search found (tests/walkthroughs), played by touch:
// every tap where the player would see the button, and the game's own time between them.
// The resume offer is for a game the browser ended in the background, not for a page the player
// reloaded or closed while playing.
// The consent question is not answered in these pages: the title is reached past it.
async function toTitle(page) {
  await waitScene(page, 'gdpr');
  await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'title' }));
  await waitScene(page, 'title');
}

test('a reload in the room offers nothing; a page ended in the background offers to resume', async () => {
  const { context, page, problems } = await openRoom();
  await page.evaluate(() => window.roomescape.command({ do: 'setFlag', index: 84, value: true }));
  await page.reload();
  await toTitle(page);
  await page.waitForTimeout(300);
  assert.equal((await object(page, 'SaveOfferWindow')).active, false, 'no offer after a reload');
  assert.notEqual(await page.evaluate(() => (JSON.parse(localStorage.getItem('roomescape.store')) || {}).resume), 1);

  await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'room1' }));
  await waitScene(page, 'room1', 60000);
  await page.evaluate(() => window.roomescape.command({ do: 'setFlag', index: 84, value: true }));
  // Another app comes to the front; the browser then ends the hidden page.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await page.evaluate(() => (JSON.parse(localStorage.getItem('roomescape.store')) || {}).resume), 1);
  await page.reload();
  await toTitle(page);
  await page.waitForFunction(() => window.roomescape.command({ do: 'object', name: 'SaveOfferWindow' }).active);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a second tab of the game says, in the player\'s language, that the game is open elsewhere', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'ja-JP' });
  const first = await context.newPage();
  await first.goto(server.url);
  await waitScene(first, 'gdpr');
  assert.equal((await object(first, 'StoreNoticeWindow')).active, false);
  const second = await context.newPage();
  await second.goto(server.url);
  await waitScene(second, 'gdpr');
  await second.waitForFunction(() => window.roomescape.command({ do: 'object', name: 'StoreNoticeWindow' }).active);
  assert.match((await object(second, 'StoreNoticeText')).text, /^ゲームが別のウィンドウで開かれています。/);
  await shot(second, 'second-tab');
  await context.close();
});

test('the walkthrough to the first ending plays by touch in the browser', async () => {
  const lines = fs.readFileSync(path.join(repo, 'tests/walkthroughs/ending1.jsonl'), 'utf8')
    .split('\n').filter((l) => l.trim() !== '').map((l) => JSON.parse(l));
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitScene(page, 'splash');
  let taps = 0;
  for (const line of lines) {
    if (line.do === 'tap') {
      await tapObject(page, line.object);
      taps += 1;
    } else if (line.do === 'choose') {
      // The country list: opened by a tap, the country tapped in the list.
      await tapObject(page, 'CountryList');
      await page.waitForSelector('#choices', { state: 'visible' });
      await page.locator(`#choices-list li:nth-child(${line.index + 1}) button`).tap();
    } else if (line.do === 'wait' && line.seconds >= 4) {
      // The long waits are for a scene change or a timed event; a tap waits for what it needs.
      await page.waitForTimeout(line.seconds * 1000);
    }
  }
  await waitScene(page, 'ending1', 30000);
  await page.waitForTimeout(1500);
  await shot(page, 'ending1');
  const d = await dump(page);
  assert.ok(taps > 30, `only ${taps} taps`);
  assert.deepEqual(d.errors, []);
  assert.deepEqual(problems, []);
  await context.close();
});

// A picture that shows in one language only is never fetched for a player of another; nor
// are a scene's texts in the other languages (the scene comes in its form for the player's).
test('the title\'s name and texts are fetched in the player\'s language only, and those are what it shows', async () => {
  const list = JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((f) => /^game\.[0-9a-f]{10}\.json$/.test(f))), 'utf8'));
  const forms = list.scenes.title.forLanguage;
  assert.deepEqual(Object.keys(forms).sort(), ['en', 'ja', 'ko', 'zh']);
  // [browser language, the name picture the title shows, its first button's words]; zh-CN
  // has no name of its own.
  const cases = [['en-US', 'en', 'New game'], ['ja-JP', 'ja', 'はじめから'], ['ko-KR', 'ko', '새 게임'],
    ['zh-TW', 'zh', '新遊戲'], ['zh-CN', 'en', 'New game']];
  for (const [locale, code, words] of cases) {
    const context = await browser.newContext({ ...PHONE, locale });
    const page = await context.newPage();
    const problems = watchProblems(page);
    await page.goto(server.url);
    // The consent screen fetches the title ahead; then the title itself.
    await waitScene(page, 'gdpr');
    await page.waitForFunction(() => window.roomescape.requested.some((u) => /scenes\/title[.-]/.test(u)));
    await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'title' }));
    await waitScene(page, 'title');
    assert.equal((await object(page, 'TitleName')).picture, `pictures/title_name_${code}.png`, locale);
    await page.waitForFunction((c) => window.roomescape.pictures().decoded.includes(`pictures/title_name_${c}.png`), code);
    const names = (await page.evaluate(() => window.roomescape.requested))
      .map((u) => /title_name_([a-z]+)\./.exec(u)).filter(Boolean).map((m) => m[1]);
    assert.deepEqual(names, [code], `${locale}: ${names}`);
    assert.equal((await object(page, 'NewGameButtonText')).text, words, locale);
    const titles = (await page.evaluate(() => window.roomescape.requested)).map((u) => String(u).replace(/^.*?(?=assets\/)/, ''))
      .filter((u) => /scenes\/title[.-]/.test(u));
    assert.deepEqual(titles, [forms[code].url], locale);
    assert.deepEqual((await dump(page)).errors, [], locale);
    assert.deepEqual(problems, [], locale);
    await context.close();
  }
});

// As the title fades out the game names the room it changes to: the page hands over the
// room's file, which the game reads during the fade, and decodes the room's first view, so the
// change at the fade's end waits for neither (and the room takes taps that much sooner).
test('New game: the room is read and its first view decoded while the title fades out', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitScene(page, 'gdpr');
  await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'title' }));
  await waitScene(page, 'title');
  // The title itself drawn whole (its own start may hold for its pictures).
  await page.waitForFunction(() => window.roomescape.pictures().decoded.includes('pictures/title.png') &&
    window.roomescape.command({ do: 'object', name: 'NewGameButton' }).reachable === true);
  await page.waitForTimeout(300);
  await page.evaluate(() => { window.roomescape.waited.scenes = {}; window.roomescape.waited.viewFrames = 0; });
  await tapObject(page, 'NewGameButton');
  await waitScene(page, 'room1');
  await page.waitForFunction(() => window.roomescape.dump().fading === false);
  const waited = await page.evaluate(() => window.roomescape.waited);
  assert.deepEqual(waited, { scenes: {}, viewFrames: 0 }, 'the change to the room was held for its files');
  assert.deepEqual((await dump(page)).errors, []);
  assert.deepEqual(problems, []);
  await context.close();
});

// The first views on the way to the room come as lighter copies where the canvas shows them no
// larger (a phone), and the full pictures take their places once the room plays; a screen that
// shows the game larger fetches the full pictures from the start.
test('a first visit shows the first views from lighter copies until the room plays, then the full pictures', async () => {
  const list = JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((f) => /^game\.[0-9a-f]{10}\.json$/.test(f))), 'utf8'));
  const withCopy = Object.entries(list.files).filter(([, f]) => f.small);
  assert.ok(withCopy.length > 0, 'the site has no lighter copies');
  const copies = new Set(withCopy.map(([, f]) => f.small.url));
  const roomFirst = list.scenes.room1.pictures.filter((p) => p.first && list.files[p.path].small).map((p) => p.path);
  assert.ok(roomFirst.length > 0, 'the room\'s first view has no lighter copy');
  const asked = (page) => page.evaluate(() => window.roomescape.requested.map((u) => String(u).replace(/^.*?(?=assets\/)/, '')));
  for (const [name, options, copied] of [
    ['phone', {}, true],
    ['desktop', { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false }, true],
    ['large screen', { viewport: { width: 1080, height: 1920 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false }, false],
  ]) {
    const context = await browser.newContext({ ...PHONE, locale: 'en-US', ...options });
    try {
      const page = await context.newPage();
      const problems = watchProblems(page);
      await page.goto(server.url);
      await waitScene(page, 'gdpr', 60000);
      const early = (await asked(page)).filter((u) => copies.has(u));
      if (!copied) {
        assert.deepEqual(early, [], `${name}: lighter copies fetched for a screen that shows more`);
        assert.deepEqual((await page.evaluate(() => window.roomescape.pictures())).small, []);
      } else {
        assert.ok(early.length > 0, `${name}: no lighter copy fetched for the first views`);
      }
      await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'room1' }));
      await waitScene(page, 'room1', 60000);
      // Once the room plays no copy is left, and its first view is drawn from the full files.
      await page.waitForFunction(() => window.roomescape.pictures().small.length === 0, null, { timeout: 30000 });
      const urls = await asked(page);
      for (const p of roomFirst) assert.ok(urls.includes(list.files[p].url), `${name}: ${p} was not fetched whole`);
      await page.waitForFunction((ps) => ps.every((p) => window.roomescape.pictures().decoded.includes(p)), roomFirst, { timeout: 20000 });
      await shot(page, `full-pictures-${name.replace(' ', '-')}`);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  }
});

// The room forecasts what the next tap may show; the page decodes that ahead within its
// budget, so a step to the next view draws it whole from its first frame.
test('the views the room forecasts are decoded before the tap that shows them', async () => {
  const { context, page, problems } = await openRoom();
  await tapObject(page, 'StoryCloseButton');
  await tapObject(page, 'HowtoCloseButton');
  // The first view's middle leads to view 11, the forecast's likeliest.
  const next = (await object(page, 'View011')).picture;
  assert.ok(next, 'view 11 has a picture');
  await page.waitForFunction((p) => window.roomescape.pictures().soon.includes(p), next);
  // Decoded ahead, and the budget still holds.
  await page.waitForFunction((p) => window.roomescape.pictures().decoded.includes(p), next, { timeout: 20000 });
  const before = await page.evaluate(() => window.roomescape.pictures());
  assert.ok(before.decodedPixels <= before.budget, `${before.decodedPixels} > ${before.budget}`);
  await tapObject(page, 'View001Spot1');
  await page.waitForFunction(() => window.roomescape.command({ do: 'object', name: 'View011' }).rect[0] === 0);
  await page.waitForTimeout(300);
  const after = await page.evaluate(() => window.roomescape.pictures());
  assert.equal(after.framesMissing, before.framesMissing, 'a frame of the next view lacked a picture');
  assert.ok(after.decoded.includes(next));
  assert.deepEqual((await dump(page)).errors, []);
  assert.deepEqual(problems, []);
  await context.close();
});

// A picture is decoded at the size the canvas shows it (never above its file's), so a phone
// that shows the game smaller keeps fewer pixels; the canvas holds no more than two pixels per
// CSS pixel, so a denser screen keeps no more than a phone of two.
test('room views are decoded at the size the canvas shows them, within four screens of pixels', async () => {
  // [device pixels per CSS pixel, canvas pixels per game unit (390 x 844 CSS pixels)]
  for (const [dpr, scale] of [[2, 780 / 1080], [3, 780 / 1080]]) {
    const { context, page, problems } = await openRoom({ deviceScaleFactor: dpr });
    const across = Math.min(dpr, 2) * 390;
    assert.deepEqual(await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]),
      [across, Math.min(dpr, 2) * 844], `dpr ${dpr}: the canvas's pixels`);
    const view = (await object(page, 'View001')).picture;
    await page.waitForFunction((p) => window.roomescape.pictures().decoded.includes(p), view);
    const stats = await page.evaluate(() => window.roomescape.pictures());
    // The view is 1080 game units wide and its file 1080 pixels.
    const [w, h] = stats.sizes[view];
    assert.ok(w >= Math.floor(1080 * scale) && w <= Math.ceil(1080 * Math.min(1, scale * 17 / 16)), `dpr ${dpr}: ${w} x ${h}`);
    assert.equal(h, w, `dpr ${dpr}: the view keeps its shape`);
    assert.equal(stats.budget, Math.round(4 * 1080 * 1920 * Math.min(1, scale) ** 2), `dpr ${dpr}`);
    assert.ok(stats.decodedPixels <= stats.budget, `dpr ${dpr}: ${stats.decodedPixels} > ${stats.budget}`);
    assert.deepEqual(problems, [], `dpr ${dpr}`);
    await context.close();
  }
});

// Turned on its side or on a tablet the portrait game is letterboxed: the banners lie in the
// bars and the canvas's free strips, or are not drawn, and never over a control; a press where
// the player sees no game (a bar, a banner) reaches nothing.
test('landscape and tablets: no banner over the game, and nothing hidden takes a tap', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitScene(page, 'gdpr');
  await tapObject(page, 'CountryList');
  await page.waitForSelector('#choices', { state: 'visible' });
  await page.locator('#choices-list li:nth-child(1) button').tap();
  await tapObject(page, 'SelectButton');
  await waitScene(page, 'title');
  await tapObject(page, 'NewGameButton');
  await waitScene(page, 'room1');
  await tapObject(page, 'StoryCloseButton');
  await tapObject(page, 'HowtoCloseButton');
  await page.waitForFunction(() => window.roomescape.dump().ads.banners.filter((b) => b.visible).length === 2);

  const controls = ['MenuButton', 'HintButton', 'MovieButton', 'LookButton',
    ...Array.from({ length: 10 }, (_, i) => `Slot${i + 1}`)];
  const screens = [
    ['phone upright', { width: 390, height: 844 }, ['top', 'bottom']],
    ['phone on its side', { width: 844, height: 390 }, ['bottom']],
    ['tablet on its side', { width: 1180, height: 820 }, ['bottom']],
    ['tablet upright', { width: 820, height: 1180 }, ['top', 'bottom']],
  ];
  for (const [name, viewport, drawn] of screens) {
    await page.setViewportSize(viewport);
    await page.waitForTimeout(400);
    const seen = await page.evaluate((names) => {
      const r = window.roomescape;
      const c = document.getElementById('game');
      const scale = Math.min(c.width / 1080, c.height / 1920);
      const fit = { scale, x: (c.width - 1080 * scale) / 2, y: (c.height - 1920 * scale) / 2 };
      const visible = r.dump().ads.banners.filter((b) => b.visible && b.rect);
      const banners = visible.map((b) => b.rect);
      const g = c.getContext('2d');
      const colour = (x, y) => Array.from(g.getImageData(Math.floor(x), Math.floor(y), 1, 1).data.slice(0, 3));
      const controls = names.map((n) => {
        const [x, y, w, h] = r.command({ do: 'object', name: n }).rect;
        return { name: n, rect: [fit.x + x * scale, fit.y + y * scale, w * scale, h * scale] };
      });
      // Every 12th of the screen across and down, and the middle of each banner.
      const presses = [];
      for (let i = 0; i <= 24; i++)
        for (let j = 0; j <= 24; j++) presses.push([c.width * i / 24, c.height * j / 24]);
      for (const [x, y, w, h] of banners) presses.push([x + w / 2, y + h / 2]);
      const inside = ([x, y], [rx, ry, rw, rh]) => x >= rx && x < rx + rw && y >= ry && y < ry + rh;
      const canvasRect = [fit.x, fit.y, 1080 * scale, 1920 * scale];
      const hidden = presses.filter((p) => !inside(p, canvasRect) || banners.some((b) => inside(p, b)))
        .map((p) => ({ p, at: r.command({ do: 'at', x: (p[0] - fit.x) / scale, y: (p[1] - fit.y) / scale }) }))
        .filter((h) => h.at.takes || h.at.object !== null);
      return {
        banners, controls, hidden, positions: visible.map((b) => b.position).sort().reverse(),
        bannerColours: banners.map(([x, y, w, h]) => colour(x + w / 2, y + 2)),
        topMiddle: colour(c.width / 2, 1),
      };
    }, controls);
    const overlap = ([ax, ay, aw, ah], [bx, by, bw, bh]) => ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
    assert.deepEqual(seen.positions, drawn, `${name}: banners drawn ${JSON.stringify(seen.banners)}`);
    for (const ctl of seen.controls)
      for (const b of seen.banners)
        assert.ok(!overlap(ctl.rect, b), `${name}: a banner ${b} covers ${ctl.name} at ${ctl.rect}`);
    assert.deepEqual(seen.hidden, [], `${name}: presses where no game shows reach something`);
    const isBanner = isAdvertColour;
    for (const p of seen.bannerColours) assert.ok(isBanner(p), `${name}: the banner is not drawn where it says: ${p}`);
    if (!drawn.includes('top')) assert.ok(!isBanner(seen.topMiddle), `${name}: a top banner is drawn over the game`);
    await shot(page, `screen-${name.replaceAll(' ', '-')}`);
  }

  // On its side the game still plays by touch: the menu opens where its button shows.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  await tapObject(page, 'MenuButton');
  await page.waitForFunction(() => window.roomescape.command({ do: 'object', name: 'MenuSave' }).reachable);
  assert.deepEqual((await dump(page)).errors, []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the title tells how far the game is kept for offline play on a slow link, and when it is, in the player\'s language', async () => {
  // Every file of the game held back a little, as on a slow phone connection.
  const slow = await startServer(site, { delays: { '/assets/': 25 } });
  const context = await browser.newContext({ ...PHONE, locale: 'ja-JP' });
  try {
    const page = await context.newPage();
    const problems = watchProblems(page);
    await page.goto(slow.url);
    await waitScene(page, 'gdpr', 60000);
    await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'room1' }));
    await waitScene(page, 'room1', 60000);
    // The room is playable and still: the worker starts keeping; back on the title the player
    // sees how far it is.
    await page.waitForFunction(() => window.roomescape.offlineNote().total > 0, null, { timeout: 30000 });
    assert.equal((await page.evaluate(() => window.roomescape.offlineNote())).text, null, 'the note shows in the room');
    await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'title' }));
    await waitScene(page, 'title', 30000);
    const seen = [];
    for (let i = 0; i < 600; i++) {
      const note = await page.evaluate(() => window.roomescape.offlineNote());
      if (note.text && seen[seen.length - 1] !== note.text) seen.push(note.text);
      if (note.total > 0 && note.done >= note.total) break;
      await page.waitForTimeout(100);
    }
    await shot(page, 'offline-kept');
    const percents = seen.map((t) => /^オフラインで遊べるよう保存中：(\d+) %$/.exec(t)).filter(Boolean).map((m) => Number(m[1]));
    assert.ok(percents.length >= 1 && percents.every((p) => p < 100), `no progress shown: ${JSON.stringify(seen)}`);
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), 'the progress went back');
    assert.equal(seen[seen.length - 1], 'オフラインでも遊べます');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    // A later start knows it at once; the room shows no note.
    await page.reload();
    await waitScene(page, 'gdpr', 30000);
    await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'title' }));
    await waitScene(page, 'title', 30000);
    await page.waitForFunction(() => window.roomescape.offlineNote().text === 'オフラインでも遊べます', null, { timeout: 5000 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await slow.close();
  }
});

test('the worker keeps the code first, then each scene\'s files in the order the scenes may follow', () => {
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(sw)[1]);
  const bytes = JSON.parse(/const BYTES = (\[[^\]]*\]);/.exec(sw)[1]);
  assert.equal(bytes.length, files.length);
  files.forEach((f, i) => assert.equal(bytes[i], fs.statSync(path.join(site, f)).size, f));
  const list = JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((f) => /^game\.[0-9a-f]{10}\.json$/.test(f))), 'utf8'));
  const at = (rel) => files.indexOf(list.files[rel].url);
  // A scene after the first is kept in its forms for each language, not whole.
  const sceneAt = (s) => (s === list.scenes[list.firstScene] || !s.forLanguage ? at(s.file)
    : Math.min(...Object.values(s.forLanguage).map((f) => files.indexOf(f.url))));
  for (const s of Object.values(list.scenes)) assert.ok(sceneAt(s) >= 0, `${s.file} is kept`);
  const wasm = files.findIndex((f) => /^roomescape\.[0-9a-f]{10}\.wasm$/.test(f));
  assert.ok(wasm >= 0 && files.slice(0, wasm).every((f) => !f.startsWith('assets/')), 'the code comes first');
  // Every file of a scene (those it shares with an earlier one came with that) before the
  // next scene's own file.
  const last = (scene) => {
    const s = list.scenes[scene];
    return Math.max(sceneAt(s), ...[...s.pictures.map((p) => p.path), ...s.sounds.map((c) => c.path)].map(at));
  };
  const order = ['splash', 'gdpr', 'title', 'room1', 'ending1'];
  for (let i = 1; i < order.length; i++) {
    assert.ok(last(order[i - 1]) < sceneAt(list.scenes[order[i]]), `${order[i - 1]} is kept after ${order[i]}`);
  }
});

test('before the room is playable a first visit fetches no music, no sound ahead and no advert banner\'s picture, and a player who has answered never the consent screen', async () => {
  // The consent question answered once, in a page of its own.
  const first = await browser.newContext({ ...PHONE, locale: 'en-US' });
  let stored;
  try {
    const page = await first.newPage();
    await page.goto(server.url);
    await waitScene(page, 'gdpr', 60000);
    await tapObject(page, 'CountryList');
    await page.waitForSelector('#choices', { state: 'visible' });
    await page.locator('#choices-list li:nth-child(1) button').tap();
    await tapObject(page, 'SelectButton');
    await waitScene(page, 'title');
    stored = await page.evaluate(() => localStorage.getItem('roomescape.store'));
  } finally {
    await first.close();
  }
  // The same player on a fresh browser cache: the splash, the title, New game, the room.
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  try {
    await context.addInitScript((text) => {
      if (!localStorage.getItem('roomescape.store')) localStorage.setItem('roomescape.store', text);
    }, stored);
    const page = await context.newPage();
    const problems = watchProblems(page);
    await page.goto(server.url);
    await waitScene(page, 'title', 60000);
    await tapObject(page, 'NewGameButton');
    await waitScene(page, 'room1', 60000);
    const list = JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((f) => /^game\.[0-9a-f]{10}\.json$/.test(f))), 'utf8'));
    const consent = [list.scenes.gdpr.file, ...list.scenes.gdpr.pictures.map((p) => p.path)]
      .map((rel) => list.files[rel].url)
      // What the scenes the player does reach use as well (the room's windows share the
      // consent screen's frame) may come at any moment.
      .filter((url) => !['title', 'room1'].some((s) => list.scenes[s].pictures.some((p) => list.files[p.path].url === url)));
    const music = Object.values(list.scenes).flatMap((s) => s.sounds.map((c) => c.path)).filter((p) => /bgm_/.test(p))
      .map((rel) => list.files[rel].url);
    const asked = (await page.evaluate(() => window.roomescape.requested)).map((u) => String(u).replace(/^.*?(?=assets\/)/, ''));
    assert.deepEqual(asked.filter((u) => consent.includes(u)), [], 'the consent screen was fetched');
    assert.deepEqual(asked.filter((u) => music.includes(u)), [], 'music was fetched before the room');
    const banners = Object.keys(list.files).filter((rel) => /^pictures\/ads\/.*_banner\./.test(rel)).map((rel) => list.files[rel].url);
    assert.ok(banners.length > 0, 'the site has no advert banners');
    assert.deepEqual(asked.filter((u) => banners.includes(u)), [], 'an advert banner\'s picture was fetched before the room');
    // Once the room plays, the banner it shows gets its picture.
    await page.waitForFunction(() => window.roomescape.pictures().decoded.some((p) => /^pictures\/ads\/.*_banner\./.test(p)),
      null, { timeout: 20000 });
    // Once the room is playable, its music comes.
    const roomMusic = list.files[list.scenes.room1.sounds.find((c) => /bgm_/.test(c.path)).path].url;
    await page.waitForFunction((u) => window.roomescape.requested.some((r) => String(r).endsWith(u)), roomMusic, { timeout: 20000 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
