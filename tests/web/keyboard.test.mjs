// The shipped game in chromium played by keys alone, as on the desktop: Tab and Shift-Tab, the
// arrows, Enter, Space and Escape reach the game's own focus path, its ring shows on the
// canvas, and the page's polite live region tells a screen reader what comes into sight, in
// the player's language. The page's own words follow that language too.
//   node --test tests/web/keyboard.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, pagePoint, watchProblems } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = process.env.RE_WEB_GAME_SITE || path.join(repo, 'build/web/site');
const shots = process.env.RE_WEB_SHOTS || path.join(repo, 'build/web/shots');
const texts = JSON.parse(fs.readFileSync(path.join(repo, 'assets/rooms/texts.json'), 'utf8')).texts;
const words = JSON.parse(fs.readFileSync(path.join(repo, 'assets/rooms/words.json'), 'utf8')).words;

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'assets/scenes')), `no game data in ${site}: build it with scripts/web.sh --no-serve`);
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

async function waitScene(page, scene, timeout = 30000) {
  await page.waitForFunction((s) => {
    const r = window.roomescape;
    return r && r.firstFrameMs !== null && r.dump().scene === s && !r.dump().waitingForScene;
  }, scene, { timeout });
}

// Tabs until the named control holds the focus (it must be in reach: shown, uncovered and
// still), and answers how many presses that took.
async function tabTo(page, name) {
  await settle(page, name);
  for (let i = 0; i < 60; i++) {
    if ((await dump(page)).focus === name) return i;
    await page.keyboard.press('Tab');
  }
  assert.fail(`the focus never came to ${name}: it stays on ${(await dump(page)).focus}`);
}

// Until the named control is in reach and at rest (a window that slides in, say).
async function settle(page, name) {
  await page.waitForFunction((n) => {
    const o = window.roomescape.command({ do: 'object', name: n });
    const rect = JSON.stringify(o.rect);
    const still = window.lastRect === rect;
    window.lastRect = rect;
    return o.reachable === true && window.roomescape.dump().fading === false && still;
  }, name, { timeout: 15000, polling: 100 });
  await page.waitForTimeout(100);
}

async function pressOn(page, name, key = 'Enter') {
  await tabTo(page, name);
  await page.keyboard.press(key);
  await page.waitForTimeout(150);
}

// The canvas's colour at a canvas point (1080 x 1920 units), as the player sees it.
async function colourAt(page, x, y) {
  const p = pagePoint(page, x, y);
  return page.evaluate(([px, py]) => {
    const c = document.getElementById('game');
    const k = c.width / c.getBoundingClientRect().width;
    return Array.from(c.getContext('2d').getImageData(Math.round(px * k), Math.round(py * k), 1, 1).data.slice(0, 3));
  }, [p.x, p.y]);
}

const spokenSince = (page, from) => page.evaluate((n) => window.roomescape.spoken.slice(n).join('\n'), from);
const spokenCount = (page) => page.evaluate(() => window.roomescape.spoken.length);

test('keys alone play from the consent screen to the first pick-up, and the live region speaks Japanese', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'ja-JP' });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitScene(page, 'gdpr');

  // The ring shows round the focused control: the canvas just above it changes.
  const list = await object(page, 'CountryList');
  const [lx, ly, lw] = list.rect;
  const bare = await colourAt(page, lx + lw / 2, ly - 10);
  await tabTo(page, 'CountryList');
  await page.waitForTimeout(200);
  const ringed = await colourAt(page, lx + lw / 2, ly - 10);
  assert.ok(ringed.some((v, i) => Math.abs(v - bare[i]) > 60), `no ring above the list: ${bare} -> ${ringed}`);
  await page.screenshot({ path: path.join(shots, 'keys-focus.png') });
  // Shift-Tab and the arrows walk the same ring.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal((await dump(page)).focus, 'CountryList');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  assert.equal((await dump(page)).focus, 'CountryList');

  // Space opens the list on the player's own region (marked, the choice still Andorra);
  // letters jump through it; Escape closes it unchanged, Enter chooses.
  await page.keyboard.press('Space');
  await page.waitForSelector('#choices', { state: 'visible' });
  // A row's country name: its own text, without the mark beside it.
  const row = () => page.evaluate(() => [...document.activeElement.childNodes].filter((n) => n.nodeType === 3)
    .map((n) => n.textContent).join('').trim());
  assert.equal(await row(), 'Japan', 'the list does not start on the player\'s region');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#choices-list .own')]
    .map((b) => [b.firstChild.nextSibling.textContent.trim(), b.querySelector('.own-tag').textContent])), [['Japan', texts['page.ownRegion'].ja]]);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#choices', { state: 'hidden' });
  assert.equal((await object(page, 'CountryList')).value, 0);
  await page.keyboard.press('Enter');
  await page.waitForSelector('#choices', { state: 'visible' });
  // [key, the row it comes to]
  const steps = [['j', 'Jersey'], ['j', 'Jamaica'], ['ArrowDown', 'Jordan'], ['j', 'Japan'], ['End', 'Zimbabwe'], ['j', 'Jersey'],
    ['Home', 'Andorra'], ['ArrowUp', 'Zimbabwe']];
  for (const [key, name] of steps) {
    await page.keyboard.press(key);
    assert.equal(await row(), name, `after ${key}`);
  }
  for (const key of ['j', 'j', 'j', 'j']) await page.keyboard.press(key);
  assert.equal(await row(), 'Japan');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#choices', { state: 'hidden' });
  assert.match((await object(page, 'CountryName')).text, /Japan, JP/);

  await pressOn(page, 'SelectButton');
  await waitScene(page, 'title');
  await pressOn(page, 'NewGameButton');
  await waitScene(page, 'room1', 60000);

  // The story is told in Japanese, and not the caption of the view it covers.
  const caption = words['Changing room: the door to the bath hall'].ja;
  await page.waitForFunction((t) => window.roomescape.spoken.join('\n').includes(t), texts['story.title'].ja, { timeout: 15000 });
  assert.ok(!(await spokenSince(page, 0)).includes(caption), 'the caption under the story was told');
  await settle(page, 'StoryCloseButton');
  let from = await spokenCount(page);
  await tabTo(page, 'StoryCloseButton');
  await page.waitForFunction((n) => window.roomescape.spoken.length > n, from);
  assert.equal(await spokenSince(page, from), texts['common.close'].ja, 'the focused button is not named');
  from = await spokenCount(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(([n, t]) => window.roomescape.spoken.slice(n).join('\n').includes(t),
    [from, texts['howto.title'].ja], { timeout: 10000 });
  from = await spokenCount(page);
  await pressOn(page, 'HowtoCloseButton');
  await page.waitForFunction(([n, t]) => window.roomescape.spoken.slice(n).join('\n').includes(t), [from, caption], { timeout: 10000 });
  const region = await page.evaluate(() => {
    const el = document.getElementById('spoken');
    return { live: el.getAttribute('aria-live'), text: el.textContent };
  });
  assert.equal(region.live, 'polite');
  assert.ok(region.text.length > 0, 'the live region is empty');

  // The first pick-up, by keys: the spot, the thing in it, the close-up's close button.
  const before = (await dump(page)).flags;
  await pressOn(page, 'View001Spot2');
  await pressOn(page, 'View004Spot1');
  await page.waitForTimeout(300);
  const picked = (await dump(page)).flags;
  assert.ok(picked.length > before.length, `the pick-up set no flag: ${before} -> ${picked}`);
  await pressOn(page, 'CloseUp_ITEM10_1Close', 'Space');
  await page.waitForFunction(() => window.roomescape.command({ do: 'object', name: 'Icon10_1' }).active);
  await page.screenshot({ path: path.join(shots, 'keys-picked-up.png') });

  // The menu's volume by keys: Right and Left move the slider, Escape closes the window.
  await pressOn(page, 'MenuButton');
  await pressOn(page, 'MenuVolume');
  await tabTo(page, 'VolumeSlider');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.ok(Math.abs((await object(page, 'VolumeSlider')).value - 0.8) < 1e-4);
  // The level is told in the frame after a key. On a busy machine the two keys and the next
  // may all fall before one frame, and then the level that frame sees (90 % again) is not new;
  // so the page has told 80 % before the next key.
  await page.waitForFunction(() => window.roomescape.spoken.some((line) => /(^|\n)80 %$/.test(line)), null, { timeout: 15000 });
  // What is told from here on only (the page keeps the last 100 lines, so a count would slip).
  await page.evaluate(() => { window.roomescape.spoken.length = 0; });
  await page.keyboard.press('ArrowRight');
  assert.ok(Math.abs((await object(page, 'VolumeSlider')).value - 0.9) < 1e-4);
  assert.equal((await dump(page)).focus, 'VolumeSlider');
  // The level is told as it moves, in the frame after the key: after whatever else came into
  // sight in that frame, and perhaps before a text that comes into sight a frame later.
  await page.waitForFunction(
    () => window.roomescape.spoken.some((line) => /(^|\n)90 %$/.test(line)), null, { timeout: 15000 })
    .catch(() => {});
  assert.match(await spokenSince(page, 0), /(^|\n)90 %(\n|$)/);

  assert.deepEqual((await dump(page)).errors, []);
  assert.deepEqual(problems, []);
  await context.close();
});

// A Korean phone: the list opens with Korea in sight and marked; a fast swipe moves it as
// far as the finger went and no further, and chooses nothing.
test('the country list opens at the player\'s region, and a swipe stops where the finger lifts', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'ko-KR' });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitScene(page, 'gdpr');
  await settle(page, 'CountryList');
  const list = await object(page, 'CountryList');
  const at = pagePoint(page, list.tapAt[0], list.tapAt[1]);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForSelector('#choices', { state: 'visible' });
  const seen = await page.evaluate(() => {
    const box = document.getElementById('choices-list').getBoundingClientRect();
    const own = [...document.querySelectorAll('#choices-list .own')];
    const r = own.length === 1 ? own[0].getBoundingClientRect() : null;
    return { own: own.map((b) => b.firstChild.nextSibling.textContent.trim()), inSight: !!r && r.top >= box.top && r.bottom <= box.bottom };
  });
  assert.deepEqual(seen, { own: ['Korea'], inSight: true });

  const cdp = await context.newCDPSession(page);
  const box = await page.evaluate(() => { const r = document.getElementById('choices-list').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  const x = box[0] + box[2] / 2;
  const y0 = box[1] + box[3] * 0.8;
  const top = () => page.evaluate(() => document.getElementById('choices-list').scrollTop);
  const before = await top();
  const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  // 240 CSS pixels in 40 ms: a fling.
  await touch('touchStart', y0);
  for (let i = 1; i <= 8; i++) {
    await touch('touchMove', y0 - 30 * i);
    await page.waitForTimeout(5);
  }
  await touch('touchEnd');
  const lifted = await top();
  await page.waitForTimeout(600);
  const later = await top();
  assert.ok(Math.abs(lifted - before - 240) < 12, `the list went ${lifted - before} px for a 240 px swipe`);
  assert.equal(later, lifted, 'the list went on after the finger lifted');
  assert.ok(await page.isVisible('#choices'), 'the swipe closed the list');
  assert.equal((await object(page, 'CountryList')).value, 0, 'the swipe chose a country');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the page speaks the player\'s language: its title, description, canvas name and notes', async () => {
  // [browser language, the game's language code]
  const cases = [['en-US', 'en'], ['ja-JP', 'ja'], ['ko-KR', 'ko'], ['zh-TW', 'zh'], ['zh-Hant-HK', 'zh'], ['zh-CN', 'en'], ['fr-FR', 'en']];
  for (const [locale, code] of cases) {
    const context = await browser.newContext({ ...PHONE, locale });
    const page = await context.newPage();
    const problems = watchProblems(page);
    await page.goto(server.url);
    // Before the game's code has started the page already speaks the player's language.
    const early = await page.evaluate(() => ({ title: document.title, loading: document.getElementById('loading-text').textContent, lang: document.documentElement.lang }));
    assert.equal(early.title, texts['page.title'][code], locale);
    assert.equal(early.loading, texts['page.loading'][code], locale);
    assert.equal(early.lang, { ja: 'ja', ko: 'ko', zh: 'zh-Hant' }[code] || 'en', locale);
    await waitScene(page, 'gdpr');
    const seen = await page.evaluate(() => ({
      title: document.title,
      description: document.querySelector('meta[name="description"]').content,
      canvas: document.getElementById('game').getAttribute('aria-label'),
      turn: document.querySelector('#turn p').textContent,
      thanks: document.querySelector('#ended p').textContent,
    }));
    assert.deepEqual(seen, {
      title: texts['page.title'][code], description: texts['page.description'][code], canvas: texts['page.canvas'][code],
      turn: texts['page.turn'][code], thanks: texts['page.thanks'][code],
    }, locale);

    // On its side the phone shows the note to turn it, in a bar beside the game, not over it.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    const note = await page.evaluate(() => {
      const r = document.querySelector('#turn p').getBoundingClientRect();
      return { shown: !document.getElementById('turn').hidden, rect: [r.left, r.top, r.width, r.height] };
    });
    assert.ok(note.shown, `${locale}: no note on its side`);
    const game = pagePoint(page, 0, 0);
    assert.ok(note.rect[0] >= 0 && note.rect[0] + note.rect[2] <= game.x && note.rect[2] > 0,
      `${locale}: the note ${note.rect} lies over the game, which begins at ${game.x}`);
    assert.ok(Math.abs(note.rect[1] + note.rect[3] / 2 - 195) < 20, `${locale}: the note ${note.rect} is not beside the game's middle`);
    if (code === 'ja') await page.screenshot({ path: path.join(shots, 'keys-turn-ja.png') });
    assert.deepEqual(problems, [], locale);
    await context.close();
  }
});
