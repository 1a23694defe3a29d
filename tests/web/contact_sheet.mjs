// The contact sheet of every window, the consent screen, the title, the store's notices, game
// over and both endings in the four languages the game speaks, the desktop build (the headless
// runner's screenshots, drawn as the window draws them) beside the browser build (chromium on a
// 390 x 844 phone at 3x and on the smallest phone the game supports, 360 x 640 at 2x).
//   node tests/web/contact_sheet.mjs [OUT.jpg]     (default docs/screens/contact-sheet.jpg)
// With RE_SHEET_ONLY=1 it lays out the screenshots already in build/shots again.
// Needs the native build (build/default) and the browser site (build/web/site).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, pagePoint } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const out = path.resolve(process.argv[2] || path.join(repo, 'docs/screens/contact-sheet.jpg'));
const shots = path.join(repo, 'build/shots');
const game = path.join(repo, 'build/default/app/roomescape');
const assets = path.join(repo, 'build/default/assets');
const site = path.join(repo, 'build/web/site');
fs.mkdirSync(shots, { recursive: true });

const LANGUAGES = [
  { name: 'English', locale: 'en-US' },
  { name: 'Japanese', locale: 'ja-JP' },
  { name: 'Korean', locale: 'ko-KR' },
  { name: 'ChineseTraditional', locale: 'zh-TW' },
];
// What each screen is, and how the desktop's runner and the browser's taps reach it.
const SCREENS = [
  { id: 'consent', scene: 'gdpr' },
  { id: 'title', scene: 'title' },
  // The store's notices need a store that cannot be made or read: the desktop's runner only.
  { id: 'not-kept', scene: 'title', store: 'blocked', browser: false },
  { id: 'set-aside', scene: 'title', store: 'unreadable', browser: false },
  { id: 'story', scene: 'room1' },
  { id: 'howto', scene: 'room1', ops: ['MovesWindow.CloseStory'], taps: ['StoryCloseButton'] },
  { id: 'menu', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'MovesWindow.MenuOpen'],
    taps: ['StoryCloseButton', 'HowtoCloseButton', 'MenuButton'] },
  { id: 'links', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'MovesWindow.MenuOpen', 'MovesWindow.SNSOpen', 'MovesWindow.MenuClose'],
    taps: ['StoryCloseButton', 'HowtoCloseButton', 'MenuButton', 'MenuLinks', 'MenuCloseButton'] },
  { id: 'volume', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'MovesWindow.MenuOpen', 'BgmManager.OpenBgmWindow'],
    taps: ['StoryCloseButton', 'HowtoCloseButton', 'MenuButton', 'MenuVolume'] },
  { id: 'credits', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'MovesWindow.MenuOpen', 'MovesWindow.SNSOpen', 'MovesWindow.CreditsOpen'],
    taps: ['StoryCloseButton', 'HowtoCloseButton', 'MenuButton', 'MenuLinks', 'LinkCredits'] },
  { id: 'hints', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'MovesWindow.HintOpen'],
    taps: ['StoryCloseButton', 'HowtoCloseButton', 'HintButton'] },
  { id: 'back-to-title', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'MovesWindow.MenuOpen', 'TitleDaiarogu.TitleBotton'],
    taps: ['StoryCloseButton', 'HowtoCloseButton', 'MenuButton', 'MenuTitleButton'] },
  // Only an Android phone's back key asks to leave: the desktop plays one, the browser has none.
  { id: 'quit', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay'], back: true,
    platform: 'Android', browser: false },
  { id: 'offline', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay'], offline: true,
    taps: ['StoryCloseButton', 'HowtoCloseButton'] },
  { id: 'room', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay'],
    taps: ['StoryCloseButton', 'HowtoCloseButton'] },
  // Game over comes only from a wrong move deep in the room: the desktop's runner calls it.
  { id: 'game-over', scene: 'room1', ops: ['MovesWindow.CloseStory', 'MovesWindow.CloseHowtoplay', 'XobAmime1.GameOver'],
    browser: false },
  { id: 'ending', scene: 'ending1', wait: 7 },
  { id: 'ending-2', scene: 'ending2', wait: 7 },
];
// The phones the browser build is photographed on.
const PHONES = [
  { id: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { id: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
];

const sheetOnly = process.env.RE_SHEET_ONLY === '1';
// RE_SHEET_ROWS=links,quit takes those rows again and keeps the others' screenshots.
const only = process.env.RE_SHEET_ROWS ? process.env.RE_SHEET_ROWS.split(',') : null;
const keep = (screen) => sheetOnly || (only && !only.includes(screen.id));

function desktop(language, screen) {
  const file = path.join(shots, `desktop-${language.name}-${screen.id}.png`);
  if (keep(screen)) return file;
  const lines = [{ do: 'wait', seconds: screen.wait || 3 }];
  for (const op of screen.ops || []) lines.push({ do: 'call', op }, { do: 'wait', seconds: 1 });
  if (screen.back) lines.push({ do: 'key', key: 'back' }, { do: 'wait', seconds: 1 });
  if (screen.offline) lines.push({ do: 'set', network: false }, { do: 'wait', seconds: 3 });
  lines.push({ do: 'screenshot', file });
  const script = path.join(shots, 'script.jsonl');
  fs.writeFileSync(script, lines.map((l) => JSON.stringify(l)).join('\n') + '\n');
  const store = [];
  if (screen.store) {
    const dir = fs.mkdtempSync(path.join(shots, 'store-'));
    if (screen.store === 'blocked') {
      fs.writeFileSync(path.join(dir, 'data'), 'a file where the folder should be');
      store.push('--store', path.join(dir, 'data', 'save.sqlite3'));
    } else {
      fs.writeFileSync(path.join(dir, 'save.sqlite3'), 'this was a save once');
      store.push('--store', path.join(dir, 'save.sqlite3'));
    }
  }
  execFileSync(game, ['--headless', '--script', script, '--scene', screen.scene, '--language', language.name,
    '--assets', assets, ...store, ...(screen.platform ? ['--platform', screen.platform] : [])], { stdio: 'ignore' });
  return file;
}

async function tapObject(page, name) {
  await page.waitForFunction((n) => {
    const o = window.roomescape.command({ do: 'object', name: n });
    const ready = o.active === true && o.reachable === true && window.roomescape.dump().fading === false;
    const rect = JSON.stringify(o.rect);
    const still = window.lastRect === rect;
    window.lastRect = rect;
    return ready && still;
  }, name, { timeout: 10000, polling: 100 });
  const o = await page.evaluate((n) => window.roomescape.command({ do: 'object', name: n }), name);
  const [x, y] = o.tapAt;
  const p = pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(150);
}

async function browserShot(browser, server, language, screen, phone) {
  if (screen.browser === false) return null;
  const file = path.join(shots, `browser-${phone.id}-${language.name}-${screen.id}.png`);
  if (keep(screen)) return file;
  const context = await browser.newContext({ ...PHONE, ...phone, locale: language.locale });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.roomescape && window.roomescape.firstFrameMs !== null, null, { timeout: 20000 });
  await page.evaluate((s) => window.roomescape.command({ do: 'loadScene', scene: s }), screen.scene);
  await page.waitForFunction((s) => window.roomescape.dump().scene === s && !window.roomescape.dump().waitingForScene,
    screen.scene, { timeout: 20000 });
  await page.waitForTimeout((screen.wait || 3) * 1000);
  for (const name of screen.taps || []) await tapObject(page, name);
  if (screen.back) await page.keyboard.press('Escape');
  if (screen.offline) {
    await context.setOffline(true);
    await page.waitForTimeout(2000);
  }
  await page.waitForTimeout(1200);
  await page.screenshot({ path: file });
  await context.close();
  return file;
}

const server = await startServer(site);
const browser = await launch();
const rows = [];
try {
  for (const screen of SCREENS) {
    const cells = [];
    for (const language of LANGUAGES) {
      cells.push({ label: `${language.name} desktop`, file: desktop(language, screen) });
      for (const phone of PHONES)
        cells.push({ label: `${language.name} ${phone.id}`, file: await browserShot(browser, server, language, screen, phone) });
    }
    rows.push({ screen: screen.id, cells });
    console.log(`contact sheet: ${screen.id}`);
  }
  // The sheet is a page of its own, photographed by the same browser.
  const width = 140;
  const img = (f) => `data:image/png;base64,${fs.readFileSync(f).toString('base64')}`;
  const html = `<!doctype html><meta charset="utf-8"><style>
    body { margin: 8px; background: #222; color: #eee; font: 12px sans-serif; }
    table { border-collapse: collapse; } td { padding: 3px; text-align: center; vertical-align: top; }
    img { width: ${width}px; display: block; } th { font-weight: normal; padding: 3px; }
  </style><table><tr><th></th>${LANGUAGES.map((l) => `<th colspan="${1 + PHONES.length}">${l.name}<br>desktop | ${PHONES.map((p) => p.id).join(' | ')}</th>`).join('')}</tr>
  ${rows.map((r) => `<tr><th>${r.screen}</th>${r.cells.map((c) => `<td>${c.file ? `<img src="${img(c.file)}">` : '<div style="width:140px">desktop only</div>'}</td>`).join('')}</tr>`).join('\n')}
  </table>`;
  const columns = LANGUAGES.length * (1 + PHONES.length);
  const context = await browser.newContext({ viewport: { width: 90 + columns * (width + 6), height: 600 } });
  const page = await context.newPage();
  await page.setContent(html);
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  fs.mkdirSync(path.dirname(out), { recursive: true });
  await page.screenshot({ path: out, type: 'jpeg', quality: 50, fullPage: true });
  // Each row as a picture of its own too, for looking at them one by one.
  const rowsShown = await page.locator('tr').all();
  for (let i = 1; i < rowsShown.length; i++)
    await rowsShown[i].screenshot({ path: path.join(shots, `row-${rows[i - 1].screen}.png`) });
  console.log(`contact sheet: ${out} (${fs.statSync(out).size} bytes)`);
} finally {
  await browser.close();
  await server.close();
}
