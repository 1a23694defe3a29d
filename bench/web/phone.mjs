#!/usr/bin/env node
// The phone benchmark of the shipped game: serves a built site (build/web/site) and plays a
// start in chromium on a phone viewport under throttled connections (Chrome DevTools
// Protocol, Network.emulateNetworkConditions). For each profile, the median of several fresh
// starts (empty cache; the country already chosen, so the splash leads to the title):
//   firstFrame     navigation -> first frame drawn
//   titleTappable  navigation -> "New game" reachable by a finger (no fade, nothing above it)
//   toPlayable     the tap on "New game" -> the room takes a tap (its first window's close
//                  button reachable, no fade, no scene change waiting)
//   bytes/requests transferred from navigation to playable (and from the tap to playable)
// Unthrottled it also measures a still title and a still room: the renderer's and the GPU
// process's CPU over 5 s (SystemInfo.getProcessInfo) and the renderer's resident memory
// (/proc/PID/status), and the frames the page drew meanwhile.
// Writes JSON and prints a table.
// Then Lighthouse (bench/web/lighthouse.mjs, mobile preset) scores the page, where installed.
//   node bench/web/phone.mjs [SITE_DIR] [OUT_JSON] [--runs N] [--profiles fast3g,10mbit,none]
//                            [--lighthouse 0]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, pagePoint } from '../../tests/web/browser.mjs';
import { startServer } from '../../tests/web/static_server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const positional = [];
const opts = { runs: 5, profiles: 'fast3g,10mbit,none', lighthouse: '1' };
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a.startsWith('--')) opts[a.slice(2)] = process.argv[++i];
  else positional.push(a);
}
const site = path.resolve(positional[0] || path.join(repo, 'build/web/site'));
const outFile = path.resolve(positional[1] || path.join(repo, 'build/web/bench-phone.json'));
const RUNS = Number(opts.runs) || 5;

// Throughput in bytes per second; latency in ms (added to every request's round trip).
const PROFILES = {
  fast3g: { label: 'Fast 3G (1.6 Mbit/s, 150 ms)', down: 1.6e6 / 8, up: 750e3 / 8, latency: 150 },
  '10mbit': { label: '10 Mbit/s (40 ms)', down: 10e6 / 8, up: 5e6 / 8, latency: 40 },
  none: { label: 'unthrottled', down: -1, up: -1, latency: 0 },
};
// The targets, with F (the fades and overlay the scenes specify) added where relative.
const SLACK = { fast3g: 1.0, '10mbit': 0.3, none: 0.1 };
const TARGETS = { firstFrameFast3g: 1200, bytesToPlayable: 1024 * 1024, codeGzip: 200 * 1024, stillCpu: 0.05, rssMb: 150 };

const median = (xs) => {
  const s = xs.filter((x) => typeof x === 'number').sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : null;
};

// --- the game's own fades: F ---------------------------------------------------------------
// Between the tap on "New game" and the room taking input the game itself takes F: the title's
// change to the room fades out over 2 s and the room in over 2 s (the title's change to the
// room, game/frontend/moves_title.cpp: kFadeToRoom = 2, both halves), and the room's
// "Loading..." overlay shows for its nowload component's Del_time from the room's start,
// within the fade-in. So F = 2 + max(2, Del_time).
const FADE_TO_ROOM = 2;
function fadeBudget() {
  let overlay = 0;
  try {
    const rel = Object.entries(JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((f) => /^game\.[0-9a-f]{10}\.json$/.test(f))), 'utf8')).files)
      .find(([k]) => k === 'scenes/room1.json')[1].url;
    const visit = (v) => {
      if (Array.isArray(v)) v.forEach(visit);
      else if (v && typeof v === 'object') {
        if (v.type === 'nowload' && typeof v.Del_time === 'number') overlay = Math.max(overlay, v.Del_time);
        Object.values(v).forEach(visit);
      }
    };
    visit(JSON.parse(fs.readFileSync(path.join(site, rel), 'utf8')));
  } catch {
    // a site without the game's room: F stays the fades alone
  }
  return { fadeOutS: FADE_TO_ROOM, fadeInS: FADE_TO_ROOM, overlayS: overlay, F: FADE_TO_ROOM + Math.max(FADE_TO_ROOM, overlay) };
}

// --- one start -----------------------------------------------------------------------------

async function settleStore(browser, server) {
  // A first start, the country chosen by the game's own command path (as the consent screen's
  // list does), to learn the stored text the measured starts begin with.
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.roomescape && window.roomescape.started && window.roomescape.dump().scene === 'gdpr', null, { timeout: 60000 });
  await tapWhenReachable(page, 'CountryList');
  await page.waitForSelector('#choices', { state: 'visible' });
  await page.locator('#choices-list li:nth-child(1) button').tap();
  await tapWhenReachable(page, 'SelectButton');
  await page.waitForFunction(() => window.roomescape.dump().scene === 'title', null, { timeout: 60000 });
  const stored = await page.evaluate(() => localStorage.getItem('roomescape.store'));
  await context.close();
  return stored;
}

async function tapWhenReachable(page, name, timeout = 60000) {
  await page.waitForFunction((n) => {
    const r = window.roomescape;
    if (!r || !r.started) return false;
    const o = r.command({ do: 'object', name: n });
    return o.active === true && o.reachable === true && r.dump().fading === false && !r.dump().waitingForScene;
  }, name, { timeout, polling: 50 });
  const o = await page.evaluate((n) => window.roomescape.command({ do: 'object', name: n }), name);
  const [x, y, w, h] = o.rect;
  const p = pagePoint(page, x + w / 2, y + h / 2);
  await page.touchscreen.tap(p.x, p.y);
}

// Watches the page every animation frame for the moments the benchmark times.
function monitor() {
  performance.setResourceTimingBufferSize(5000);
  window.__bench = { titleTappable: null, tap: null, playable: null, frames: 0 };
  window.addEventListener('pointerup', () => { if (window.__bench.tap === null && window.__bench.titleTappable !== null) window.__bench.tap = performance.now(); }, true);
  const reach = (r, n) => {
    const o = r.command({ do: 'object', name: n });
    return o.active === true && o.reachable === true;
  };
  const step = () => {
    const b = window.__bench;
    const r = window.roomescape;
    if (r && r.started && b.playable === null) {
      const d = r.dump();
      const still = d.fading === false && !d.waitingForScene;
      if (b.titleTappable === null && d.scene === 'title' && still && reach(r, 'NewGameButton')) b.titleTappable = performance.now();
      if (b.tap !== null && d.scene === 'room1' && still && reach(r, 'StoryCloseButton')) b.playable = performance.now();
    }
    if (b.playable === null && !b.paused) requestAnimationFrame(step);
  };
  window.__benchResume = () => { window.__bench.paused = false; requestAnimationFrame(step); };
  requestAnimationFrame(step);
}

async function processes(cdp) {
  const info = await cdp.send('SystemInfo.getProcessInfo');
  return info.processInfo;
}
function rssMb(pid, fields = ['VmRSS']) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    let kb = 0;
    for (const f of fields) {
      const m = new RegExp(f + ':\\s+(\\d+) kB').exec(text);
      if (!m) return null;
      kb += Number(m[1]);
    }
    return kb / 1024;
  } catch {
    return null;
  }
}
// Resident memory of the page's own: anonymous and shared-memory pages, without the pages of
// chromium's own program files that every renderer maps.
const privateMb = (pid) => rssMb(pid, ['RssAnon', 'RssShmem']);

// CPU of the renderer(s) and the GPU process over `ms`, as a share of one core; the frames
// the page drew meanwhile (window.roomescape.framesDrawn where the page counts them).
async function stillCost(page, browserCdp, ms = 5000) {
  // The benchmark's own watching stops meanwhile.
  await page.evaluate(() => { window.__bench.paused = true; });
  await page.waitForTimeout(300);
  const before = await processes(browserCdp);
  const drawnBefore = await page.evaluate(() => (window.roomescape.framesDrawn ?? null));
  await page.waitForTimeout(ms);
  const after = await processes(browserCdp);
  const drawnAfter = await page.evaluate(() => (window.roomescape.framesDrawn ?? null));
  const cpu = (type) => {
    let total = 0;
    for (const p of after.filter((q) => q.type === type)) {
      const b = before.find((q) => q.id === p.id);
      total += p.cpuTime - (b ? b.cpuTime : 0);
    }
    return total / (ms / 1000);
  };
  const renderers = after.filter((p) => p.type === 'renderer');
  const rss = renderers.map((p) => rssMb(p.id)).filter((x) => x !== null);
  const own = renderers.map((p) => privateMb(p.id)).filter((x) => x !== null);
  return {
    rendererPrivateMb: own.length ? Math.max(...own) : null,
    rendererCpu: cpu('renderer'),
    gpuCpu: cpu('GPU'),
    rendererRssMb: rss.length ? Math.max(...rss) : null,
    framesDrawn: drawnBefore === null || drawnAfter === null ? null : drawnAfter - drawnBefore,
    decoded: await page.evaluate(() => { window.__benchResume(); return window.roomescape.pictures(); }),
  };
}

async function oneStart(browser, server, profile, stored, still) {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  await context.addInitScript((text) => {
    if (text && !localStorage.getItem('roomescape.store')) localStorage.setItem('roomescape.store', text);
  }, stored);
  await context.addInitScript(monitor);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  if (profile.down > 0) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: profile.latency, downloadThroughput: profile.down, uploadThroughput: profile.up,
    });
  }
  const traffic = [];
  const starts = new Map();
  cdp.on('Network.requestWillBeSent', (e) => starts.set(e.requestId, { url: e.request.url, t: Date.now() }));
  cdp.on('Network.loadingFinished', (e) => {
    const s = starts.get(e.requestId);
    traffic.push({ url: s ? s.url : '?', bytes: e.encodedDataLength, t: Date.now() });
  });
  const t0 = Date.now();
  await page.goto(server.url);
  await page.waitForFunction(() => window.__bench && window.__bench.titleTappable !== null, null, { timeout: 120000, polling: 16 });
  const o = await page.evaluate(() => window.roomescape.command({ do: 'object', name: 'NewGameButton' }));
  const [x, y, w, h] = o.rect;
  const p = pagePoint(page, x + w / 2, y + h / 2);
  let stillTitle = null;
  if (still) {
    // The title's still screen, before the tap (what it costs while the player looks).
    await page.waitForTimeout(1500);
    stillTitle = await stillCost(page, await browser.newBrowserCDPSession());
  }
  const tapWall = Date.now();
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForFunction(() => window.__bench.playable !== null, null, { timeout: 180000, polling: 16 });
  const playWall = Date.now();
  const b = await page.evaluate(() => {
    // What the page's own resource timing counts (bytes over the wire, headers included).
    const until = window.__bench.playable;
    const entries = performance.getEntriesByType('resource').filter((e) => e.responseEnd <= until);
    const nav = performance.getEntriesByType('navigation')[0];
    const after = entries.filter((e) => e.startTime >= window.__bench.tap);
    return {
      ...window.__bench, firstFrame: window.roomescape.firstFrameMs,
      rtBytes: entries.reduce((a, e) => a + e.transferSize, 0) + (nav ? nav.transferSize : 0),
      rtRequests: entries.length + 1,
      rtBytesAfterTap: after.reduce((a, e) => a + e.transferSize, 0),
      rtRequestsAfterTap: after.length,
    };
  });
  const toPlayable = traffic.filter((r) => r.t <= playWall);
  const afterTap = toPlayable.filter((r) => r.t >= tapWall);
  const result = {
    firstFrameMs: b.firstFrame,
    titleTappableMs: b.titleTappable,
    toPlayableMs: b.playable - b.tap,
    bytesToPlayable: toPlayable.reduce((a, r) => a + r.bytes, 0),
    requestsToPlayable: toPlayable.length,
    bytesTapToPlayable: afterTap.reduce((a, r) => a + r.bytes, 0),
    requestsTapToPlayable: afterTap.length,
    resourceTimingBytes: b.rtBytes,
    resourceTimingRequests: b.rtRequests,
    resourceTimingBytesTapToPlayable: b.rtBytesAfterTap,
    resourceTimingRequestsTapToPlayable: b.rtRequestsAfterTap,
    bytesBeforeTap: toPlayable.filter((r) => r.t < tapWall).reduce((a, r) => a + r.bytes, 0),
    wallMs: playWall - t0,
  };
  if (still) {
    result.stillTitle = stillTitle;
    // The room's still screen: its opening windows closed, the view at rest.
    await tapWhenReachable(page, 'StoryCloseButton');
    await tapWhenReachable(page, 'HowtoCloseButton');
    await page.waitForTimeout(2000);
    result.stillRoom = await stillCost(page, await browser.newBrowserCDPSession());
  }
  await context.close();
  return result;
}

// --- sizes ---------------------------------------------------------------------------------

function walk(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}
function codeSizes() {
  let raw = 0;
  let gzip = 0;
  for (const f of walk(site)) {
    const rel = path.relative(site, f);
    if (rel.startsWith('assets') || !/\.(js|mjs|wasm)$/.test(rel) || /^sw\b/.test(rel)) continue;
    const data = fs.readFileSync(f);
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
  }
  let sounds = 0;
  for (const f of walk(path.join(site, 'assets/sounds'))) if (!/\.(br|gz)$/.test(f)) sounds += fs.statSync(f).size;
  return { codeRaw: raw, codeGzip: gzip, soundsBytes: sounds };
}

// --- run -----------------------------------------------------------------------------------

const server = await startServer(site);
const browser = await launch();
const figures = { site, date: new Date().toISOString(), runs: RUNS, sizes: codeSizes(), fades: fadeBudget(), profiles: {} };
try {
  const stored = await settleStore(browser, server);
  for (const name of String(opts.profiles).split(',')) {
    const profile = PROFILES[name];
    if (!profile) throw new Error('no profile ' + name);
    const runs = [];
    for (let i = 0; i < RUNS; ++i) {
      const r = await oneStart(browser, server, profile, stored, name === 'none');
      runs.push(r);
      console.error(`${name} run ${i + 1}: ${JSON.stringify({ ...r, stillTitle: undefined, stillRoom: undefined })}`);
    }
    const med = {};
    for (const key of Object.keys(runs[0])) if (typeof runs[0][key] === 'number') med[key] = median(runs.map((r) => r[key]));
    for (const s of ['stillTitle', 'stillRoom']) {
      if (!runs[0][s]) continue;
      med[s] = {};
      for (const key of ['rendererCpu', 'gpuCpu', 'rendererRssMb', 'rendererPrivateMb', 'framesDrawn']) med[s][key] = median(runs.map((r) => r[s][key]));
      med[s].decodedPictures = runs[runs.length - 1][s].decoded.decoded.length;
      med[s].decodedPixels = runs[runs.length - 1][s].decoded.decodedPixels;
    }
    figures.profiles[name] = { label: profile.label, median: med, runs };
  }
} finally {
  await browser.close();
  await server.close();
}

// The yardstick for memory: what the same browser's renderer holds for an empty page.
{
  const b2 = await launch();
  const context = await b2.newContext(PHONE);
  const page = await context.newPage();
  await page.goto('about:blank');
  await page.waitForTimeout(1000);
  const info = await processes(await b2.newBrowserCDPSession());
  const rss = info.filter((p) => p.type === 'renderer').map((p) => rssMb(p.id)).filter((x) => x !== null);
  // Every renderer of that browser (the empty page's and any spare one the browser keeps).
  figures.blankPageRenderersRssMb = rss.map((x) => Math.round(x));
  figures.blankPageRenderersPrivateMb = info.filter((p) => p.type === 'renderer').map((p) => privateMb(p.id)).filter((x) => x !== null).map((x) => Math.round(x));
  await b2.close();
}

if (opts.lighthouse !== '0') {
  const { runLighthouse } = await import('./lighthouse.mjs');
  figures.lighthouse = await runLighthouse(site);
}

fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, JSON.stringify(figures, null, 2) + '\n');

const s = (ms) => (ms === null || ms === undefined ? '-' : (ms / 1000).toFixed(2) + ' s');
const kb = (n) => (n === null || n === undefined ? '-' : (n / 1024).toFixed(0) + ' KB');
const pct = (x) => (x === null || x === undefined ? '-' : (x * 100).toFixed(1) + ' %');
console.log(`phone benchmark of ${site}, median of ${RUNS}`);
const F = figures.fades.F;
console.log(`F (the fades and overlay between the tap and the room taking input) = ${F.toFixed(1)} s: fade-out ${figures.fades.fadeOutS} s + max(fade-in ${figures.fades.fadeInS} s, overlay ${figures.fades.overlayS} s)`);
console.log('| profile | first frame | title tappable | New game -> playable (target) | bytes to playable (tap -> playable) | requests (tap -> playable) |');
console.log('|---|---|---|---|---|---|');
for (const [name, p] of Object.entries(figures.profiles)) {
  const m = p.median;
  console.log(`| ${p.label} | ${s(m.firstFrameMs)} | ${s(m.titleTappableMs)} | ${s(m.toPlayableMs)} (<= ${(F + SLACK[name]).toFixed(1)} s) | ${kb(m.bytesToPlayable)} (${kb(m.bytesTapToPlayable)}) | ${m.requestsToPlayable} (${m.requestsTapToPlayable}) |`);
}
const u = figures.profiles.none?.median;
if (u?.stillTitle) {
  console.log('| still screen (unthrottled) | renderer CPU | GPU process CPU | renderer RSS (own: anon + shmem) | frames drawn in 5 s | decoded pictures |');
  console.log('|---|---|---|---|---|---|');
  for (const k of ['stillTitle', 'stillRoom']) {
    const x = u[k];
    console.log(`| ${k === 'stillTitle' ? 'title' : 'room'} | ${pct(x.rendererCpu)} | ${pct(x.gpuCpu)} | ${x.rendererRssMb === null ? '-' : x.rendererRssMb.toFixed(0) + ' MB'} (${x.rendererPrivateMb === null || x.rendererPrivateMb === undefined ? '-' : x.rendererPrivateMb.toFixed(0) + ' MB'}) | ${x.framesDrawn ?? '-'} | ${x.decodedPictures} (${(x.decodedPixels / 1e6).toFixed(1)} Mpx) |`);
  }
}
console.log(`renderers of the same browser with an empty page (yardstick): ${figures.blankPageRenderersRssMb.join(', ')} MB resident (own: ${figures.blankPageRenderersPrivateMb.join(', ')} MB)`);
console.log(`code (wasm + js) ${kb(figures.sizes.codeRaw)} raw, ${kb(figures.sizes.codeGzip)} gzip (target <= ${kb(TARGETS.codeGzip)}); sounds ${kb(figures.sizes.soundsBytes)} (target <= 400 KB)`);
if (figures.lighthouse) console.log('lighthouse (mobile): ' + Object.entries(figures.lighthouse.scores || {}).map(([k, v]) => `${k} ${v}`).join(', '));
console.log(`written to ${outFile}`);
