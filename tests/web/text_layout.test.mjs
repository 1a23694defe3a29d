// The browser build sets every text of every language in the same lines as the desktop: the
// desktop's lines come from the native test over every scene (RE_TEXT_LAYOUTS, written by
// scripts/test-web.sh), the browser's from the engine compiled to WebAssembly in the page.
// Each line must also fit its box in the browser's own font, as the canvas measures it.
//   node --test tests/web/text_layout.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, launch } from './browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = process.env.RE_WEB_GAME_SITE || path.join(repo, 'build/web/site');
const report = process.env.RE_TEXT_LAYOUTS || path.join(repo, 'build/web/text-layouts.jsonl');

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(report), `no desktop layouts in ${report}`);
  server = await startServer(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const FACES = {
  Japanese: '"Noto Sans CJK JP"', Korean: '"Noto Sans CJK KR"',
  ChineseTraditional: '"Noto Sans CJK TC"', English: '"Noto Sans CJK JP"',
};

test('every text of every language has the same lines in the browser as on the desktop', async () => {
  const desktop = fs.readFileSync(report, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  const languages = [...new Set(desktop.map((d) => d.language))];
  assert.deepEqual(languages.sort(), ['ChineseTraditional', 'English', 'Japanese', 'Korean']);
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 3, locale: 'en-US' });
  const page = await context.newPage();
  await page.goto(server.url);
  // The text tables come with the first scene that sets text (the consent screen), not the splash.
  await page.waitForFunction(() => {
    const r = window.roomescape;
    const d = r && r.firstFrameMs !== null ? r.dump() : null;
    return d && d.scene !== 'splash' && !d.waitingForScene;
  }, null, { timeout: 20000 });
  let compared = 0;
  let widest = 0;
  for (const language of languages) {
    const mine = desktop.filter((d) => d.language === language);
    const got = await page.evaluate(([lang, items]) => window.roomescape.command({ do: 'layout', language: lang, items }),
      [language, mine.map(({ text, width, height, fontSize, bold }) => ({ text, width, height, fontSize, bold }))]);
    assert.equal(got.error, undefined);
    assert.equal(got.layouts.length, mine.length);
    // The canvas's own widths of each line, in the face the page picks for the language.
    const widths = await page.evaluate(([face, items]) => {
      const ctx = document.createElement('canvas').getContext('2d');
      if ('fontKerning' in ctx) ctx.fontKerning = 'none';
      return items.map((it) => it.lines.map((line) => {
        ctx.font = (it.bold ? 'bold ' : '') + it.fontSize + 'px ' + face + ', sans-serif';
        return ctx.measureText(line).width;
      }));
    }, [FACES[language], mine.map((d, i) => ({ lines: got.layouts[i].lines, fontSize: got.layouts[i].fontSize, bold: d.bold }))]);
    mine.forEach((d, i) => {
      const where = `${language} ${d.scene}/${d.object}`;
      assert.deepEqual(got.layouts[i], d.layout, where);
      widths[i].forEach((w) => {
        widest = Math.max(widest, w / d.width);
        // Half a percent for the browser's rounding of advances to its own units.
        assert.ok(w <= d.width * 1.005 + 1, `${where}: "${d.layout.lines}" is ${w} wide in ${d.width}`);
      });
      compared++;
    });
  }
  assert.ok(compared > 100, `only ${compared} texts compared`);
  console.log(`${compared} texts compared; widest line ${(widest * 100).toFixed(1)} % of its box`);
  await context.close();
});
