// The page's painter keeps what stays the same from frame to frame in a layer and copies it
// from there: in chromium, two painters are given the same frames, one drawing every call
// every frame, and their canvases must hold the same pixels after each.
//   node --test tests/web/drawing_layer.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');

let browser;
let server;
let site;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'drawing-layer-'));
  for (const f of ['drawing.js', 'fetching.js']) fs.copyFileSync(path.join(repo, 'web', f), path.join(site, f));
  const pictures = path.join(repo, 'tests/fixtures/web/pictures/room');
  for (const f of ['v001.png', 'v002.png', 'v003.png']) fs.copyFileSync(path.join(pictures, f), path.join(site, f));
  fs.writeFileSync(path.join(site, 'index.html'),
    '<!doctype html><html><body><canvas id="a" width="390" height="844"></canvas>' +
    '<canvas id="b" width="390" height="844"></canvas></body></html>');
  server = await startServer(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(site, { recursive: true, force: true });
});

test('frames drawn from the layer hold the pixels of drawing every call', async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url);
  const result = await page.evaluate(async () => {
    const fetching = await import('/fetching.js');
    const { createPainter } = await import('/drawing.js');
    fetching.setFiles({
      'room/v001.png': { url: '/v001.png', bytes: 1 },
      'room/v002.png': { url: '/v002.png', bytes: 1 },
      'room/v003.png': { url: '/v003.png', bytes: 1 },
    });
    const canvases = [document.getElementById('a'), document.getElementById('b')];
    const layered = createPainter(canvases[0], () => {}, () => {}, () => {}, { layerRestMs: 1000 });
    const direct = createPainter(canvases[1], () => {}, () => {}, () => {}, { layered: false });
    for (const p of [layered, direct])
      for (const v of ['room/v001.png', 'room/v002.png', 'room/v003.png']) await p.preparePicture(v, true);

    // A room's frame: the view, a thing on it, the top bar and its words, the inventory with
    // an item, a hint, a close-up over everything, the fade in screen pixels.
    const room = { view: 'room/v001.png', thingX: 300, turn: 0, fade: 0.8, hint: 'Tap the drawer', closeUp: false, fading: true };
    const scale = 390 / 1080;
    const top = (844 - 1920 * scale) / 2;
    function frame(p) {
      p.frameBegin(scale, 0, top);
      p.drawPicture(false, room.view, 0, 240, 1080, 1080, 0, 1, 1, 1, 1, false);
      p.drawPicture(false, 'room/v002.png', room.thingX, 400, 240, 240, room.turn, 1, 1, 1, 0.6, true);
      p.drawRect(false, 0, 0, 1080, 240, 0.2, 0.1, 0.05, 1);
      p.drawText(false, 'Study', 0, 40, 1080, 160, 0, 1, 1, 0.8, 1, 60, 1, true);
      p.drawRect(false, 0, 1560, 1080, 360, 0.1, 0.1, 0.1, 0.85);
      p.drawPicture(false, 'room/v003.png', 40, 1600, 180, 180, 0, 0.5, 0.5, 0.5, 1, false);
      p.drawText(false, room.hint, 0, 1380, 1080, 120, 0, 1, 1, 1, 1, 48, 0, false);
      if (room.closeUp) p.drawPicture(false, 'room/v003.png', 0, 0, 1080, 1920, 0, 1, 1, 1, 1, false);
      if (room.fading) p.drawRect(true, 0, 0, 390, 844, 0, 0, 0, room.fade);
      p.frameEnd();
    }
    const pixels = (c) => c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const steps = [
      ['the room fades in', (n) => { room.fade = 0.8 - 0.1 * n; }, 6],
      ['a thing slides over the view', (n) => { room.thingX = 300 + 7.5 * n; }, 4],
      ['it settles', () => {}, 4],
      ['it turns', (n) => { room.turn = 5 * n; }, 3],
      ['the fade is gone', () => { room.fading = false; room.turn = 0; }, 3],
      ['a word changes', () => { room.hint = 'The drawer is locked'; }, 3],
      ['another view', () => { room.view = 'room/v002.png'; }, 3],
      ['a close-up covers the canvas and fades in', (n) => { room.closeUp = room.fading = true; room.fade = 0.5 - 0.1 * n; }, 4],
      ['the close-up goes', () => { room.closeUp = room.fading = false; }, 3],
    ];
    const differing = [];
    for (const [name, change, frames] of steps) {
      for (let n = 0; n < frames; n++) {
        change(n);
        frame(layered);
        frame(direct);
        const a = pixels(canvases[0]);
        const b = pixels(canvases[1]);
        let diff = 0;
        for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) diff++;
        if (diff) differing.push(`${name}, frame ${n}: ${diff} bytes`);
      }
    }
    const stats = layered.pictureStats().layer;
    // A still screen lets the layer go; the next frames make it again, with the same pixels.
    const keptWhileDrawing = stats.kept;
    for (let i = 0; i < 50 && layered.pictureStats().layer.kept; i++) await new Promise((r) => setTimeout(r, 100));
    const rested = !layered.pictureStats().layer.kept;
    for (let n = 0; n < 3; n++) {
      frame(layered);
      frame(direct);
      const a = pixels(canvases[0]);
      const b = pixels(canvases[1]);
      if (a.some((v, i) => v !== b[i])) differing.push(`after the rest, frame ${n}`);
    }
    return { differing, layered: stats, keptWhileDrawing, rested, again: layered.pictureStats().layer, direct: direct.pictureStats().layer };
  });
  assert.deepEqual(errors, []);
  assert.deepEqual(result.differing, []);
  // Most frames came from the layer; the other painter never made one.
  assert.ok(result.layered.framesFrom >= 20, JSON.stringify(result.layered));
  assert.ok(result.layered.composed <= 12, JSON.stringify(result.layered));
  assert.equal(result.direct.framesFrom, 0);
  assert.equal(result.layered.items, 7);
  assert.ok(result.keptWhileDrawing);
  assert.ok(result.rested, 'a still screen keeps the layer');
  assert.ok(result.again.kept && result.again.framesFrom > result.layered.framesFrom, JSON.stringify(result.again));
  await page.close();
});
