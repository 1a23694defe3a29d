// The table of pointer cases (tests/fixtures/pointer_cases.json) played in chromium with touch
// on the table's wide screen, every point through the page's letterbox; the headless runner and
// the desktop window play the same table.
//   node --test tests/web/pointer.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, pagePoint } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = process.env.RE_WEB_SITE || path.join(repo, 'build/web/site-fixture');
const table = JSON.parse(fs.readFileSync(path.join(repo, 'tests/fixtures/pointer_cases.json'), 'utf8'));

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build at ${site}`);
  server = await startServer(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const dump = (page) => page.evaluate(() => window.roomescape.dump());
const command = (page, line) => page.evaluate((l) => window.roomescape.command(l), line);

async function nextFrames(page, n) {
  const start = (await dump(page)).frame;
  await page.waitForFunction((f) => window.roomescape.dump().frame >= f, start + n);
}

// A touch page at the size of the table's screen, once it shows its first frame.
async function openAtTableSize() {
  const { width, height } = table.screen;
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.roomescape && window.roomescape.firstFrameMs !== null,
    null, { timeout: 15000 });
  return { context, page };
}

test('the browser reaches what a finger would, case by case', async () => {
  const { context, page } = await openAtTableSize();
  const cdp = await context.newCDPSession(page);
  // The page shows a drop-down's options in a list element of its own (tests/web/browser.test.mjs
  // taps it); the cases on the engine's drawn list are not the browser's.
  for (const c of table.cases.filter((x) => !x.list)) {
    await command(page, { do: 'loadScene', scene: 'pointer' });
    await page.waitForFunction(() => {
      const d = window.roomescape.dump();
      return d.scene === 'pointer' && !d.waitingForScene;
    }, null, { timeout: 10000 });
    await nextFrames(page, 2);
    // The touches down now, by finger; each event lists them all, as a touch screen does.
    const down = new Map();
    const points = () => [...down.entries()].map(([id, p]) => ({ ...p, id }));
    for (const [what, x, y, finger = 0] of c.steps) {
      const p = pagePoint(page, x, y);
      if (what === 'press') {
        down.set(finger, p);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
      } else if (what === 'move') {
        down.set(finger, p);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points() });
      } else {
        down.set(finger, p);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points() });
        down.delete(finger);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: points() });
      }
      await nextFrames(page, 1);
    }
    await nextFrames(page, 2);
    const strip = (await command(page, { do: 'object', name: 'PanelRooms' })).position[0];
    assert.equal(strip, c.strip, c.name);
    if ('slider' in c) {
      const value = (await command(page, { do: 'object', name: 'Slider' })).value;
      // Page pixels are coarser than the canvas: within a pixel's worth.
      assert.ok(Math.abs(value - c.slider) < 0.01, `${c.name}: slider ${value}, not ${c.slider}`);
    }
  }
  assert.deepEqual((await dump(page)).errors, []);
  await context.close();
});

test('the page\'s object command answers where a finger reaches each object, and why not, as the runner does', async () => {
  const { context, page } = await openAtTableSize();
  for (const c of table.named) {
    await command(page, { do: 'loadScene', scene: 'pointer' });
    await page.waitForFunction(() => {
      const d = window.roomescape.dump();
      return d.scene === 'pointer' && !d.waitingForScene;
    }, null, { timeout: 10000 });
    await nextFrames(page, 2);
    const o = await command(page, { do: 'object', name: c.object });
    if ('why' in c) {
      assert.equal(o.reachable, false, c.object);
      assert.equal(o.why, c.why);
      continue;
    }
    assert.equal(o.reachable, true, `${c.object}: ${o.why}`);
    assert.ok(Math.abs(o.tapAt[0] - c.tapAt[0]) < 0.01 && Math.abs(o.tapAt[1] - c.tapAt[1]) < 0.01,
      `${c.object} is pressed at ${o.tapAt}, not ${c.tapAt}`);
    // A finger there reaches it.
    const p = pagePoint(page, o.tapAt[0], o.tapAt[1]);
    await page.touchscreen.tap(p.x, p.y);
    await nextFrames(page, 3);
    assert.equal((await command(page, { do: 'object', name: 'PanelRooms' })).position[0], c.strip, c.object);
  }
  assert.deepEqual((await dump(page)).errors, []);
  await context.close();
});
