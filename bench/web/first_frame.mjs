#!/usr/bin/env node
// Measures the browser build: its size (code, page, data; raw and gzip) and the time from
// navigation to the first drawn frame in headless chromium from a local server, median of
// several fresh loads. Prints a table and writes the figures as JSON.
//   node bench/web/first_frame.mjs [SITE_DIR] [OUT_JSON]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { PHONE, launch } from '../../tests/web/browser.mjs';
import { startServer } from '../../web/server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(repo, 'build/web/site-fixture'));
const outFile = process.argv[3] || path.join(repo, 'build/web/bench.json');
const LOADS = 7;
const CODE_BUDGET_GZIP = 250 * 1024;
const FIRST_SCENE_BUDGET_GZIP = 1024 * 1024;
const FIRST_FRAME_BUDGET_MS = 500;

function sizes(files) {
  let raw = 0;
  let gzip = 0;
  for (const f of files) {
    const data = fs.readFileSync(path.join(site, f));
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { files: files.length, raw, gzip };
}
function walk(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

// The site's list of files (game.HASH.json) and the hashed names of the code and the page.
const top = fs.readdirSync(site);
const named = (re) => top.filter((f) => re.test(f));
const manifest = JSON.parse(fs.readFileSync(path.join(site, named(/^game\.[0-9a-f]{10}\.json$/)[0]), 'utf8'));
const url = (logical) => (manifest.files[logical] ? manifest.files[logical].url : `assets/${logical}`);
const first = manifest.scenes[manifest.firstScene || 'splash'];
const sceneFiles = (scene) => [scene.file, ...scene.pictures.map((p) => p.path)].map(url);
const startFiles = (manifest.startFiles || []).map((f) => url(f.file));
const firstSceneFiles = first ? [...sceneFiles(first), ...startFiles] : [];
const figures = {
  site,
  wasm: sizes(named(/^roomescape\.[0-9a-f]{10}\.wasm$/)),
  js: sizes(named(/\.js$/).filter((f) => f !== 'sw.js')),
  page: sizes(['index.html', 'app.webmanifest', ...named(/\.css$/), ...named(/^game\.[0-9a-f]{10}\.json$/)]),
  firstSceneData: sizes(firstSceneFiles),
  allData: sizes(walk(path.join(site, 'assets')).filter((f) => !/\.(br|gz)$/.test(f)).map((f) => path.relative(site, f))),
};
// What each scene fetches before it shows (its file and pictures; sounds come when played).
figures.scenes = Object.fromEntries(Object.entries(manifest.scenes).map(([name, scene]) => [name, sizes(sceneFiles(scene))]));
figures.code = { raw: figures.wasm.raw + figures.js.raw, gzip: figures.wasm.gzip + figures.js.gzip };

const server = await startServer(site);
const browser = await launch();
const times = [];
try {
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(server.url);
    const ms = await page.waitForFunction(() => window.roomescape && window.roomescape.firstFrameMs,
      null, { timeout: 15000 }).then((h) => h.jsonValue());
    times.push(ms);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
times.sort((a, b) => a - b);
figures.firstFrameMs = { median: times[Math.floor(times.length / 2)], min: times[0], max: times[times.length - 1], loads: times.length };
figures.budgets = {
  codeGzip: { limit: CODE_BUDGET_GZIP, ok: figures.code.gzip <= CODE_BUDGET_GZIP },
  firstSceneGzip: { limit: FIRST_SCENE_BUDGET_GZIP, ok: figures.firstSceneData.gzip <= FIRST_SCENE_BUDGET_GZIP },
  firstFrameMs: { limit: FIRST_FRAME_BUDGET_MS, ok: figures.firstFrameMs.median <= FIRST_FRAME_BUDGET_MS },
};

const kb = (n) => (n / 1024).toFixed(1).padStart(8) + ' KB';
console.log(`browser build at ${site}`);
for (const name of ['wasm', 'js', 'code', 'page', 'firstSceneData', 'allData'])
  console.log(`  ${name.padEnd(15)} raw ${kb(figures[name].raw)}   gzip ${kb(figures[name].gzip)}`);
for (const [name, f] of Object.entries(figures.scenes))
  console.log(`  scene ${name.padEnd(9)} raw ${kb(f.raw)}   gzip ${kb(f.gzip)}   (${f.files} files)`);
console.log(`  first frame     median ${figures.firstFrameMs.median.toFixed(0)} ms (min ${figures.firstFrameMs.min.toFixed(0)}, max ${figures.firstFrameMs.max.toFixed(0)}, ${LOADS} loads)`);
const met = (b) => (b.ok ? 'met' : 'MISSED');
console.log(`  budgets         code gzip <= 250 KB: ${met(figures.budgets.codeGzip)}; first scene gzip <= 1 MB: ${met(figures.budgets.firstSceneGzip)}; first frame <= 500 ms: ${met(figures.budgets.firstFrameMs)}`);
fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, JSON.stringify(figures, null, 2) + '\n');
