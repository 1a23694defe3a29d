#!/usr/bin/env node
// The phone benchmark of the shipped game: serves a built site (build/web/site) and plays a
// start in chromium on a phone viewport under throttled connections (Chrome DevTools
// Protocol, Network.emulateNetworkConditions), also with a four times slower processor. For each profile, the median of several fresh
// starts (empty cache; the country already chosen, so the splash leads to the title):
//   firstFrame     navigation -> first frame drawn
//   titleTappable  navigation -> "New game" reachable by a finger (no fade, nothing above it)
//   toPlayable     the tap on "New game" -> the room takes a tap (its first window's close
//                  button reachable, no fade, no scene change waiting)
//   bytes/requests transferred from navigation to playable (and from the tap to playable)
// Unthrottled it also measures a still title and a still room: the renderer's and the GPU
// process's CPU over 5 s (SystemInfo.getProcessInfo) and the renderer's resident memory
// (/proc/PID/status: all of it, and its own share without chromium's program files), and the
// frames the page drew meanwhile; then the room's memory again once it has been still for
// 40 s, with chromium's own "private memory footprint" of the renderer (a memory-infra dump).
// The yardsticks, in the same browser: an empty page, and a page with only a canvas of the
// game's size and a running sound context.
// Writes JSON and prints a table.
// Then Lighthouse (bench/web/lighthouse.mjs, mobile preset) scores the page, where installed.
// With --against DIR a second site (an earlier build) is measured in the same runs, each of
// its starts right after the same start of the first, and its table printed beside.
//   node bench/web/phone.mjs [SITE_DIR] [OUT_JSON] [--runs N]
//                            [--profiles fast3g,slow4x,10mbit,none]
//                            [--lighthouse 0] [--dpr 3] [--against SITE_DIR]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, pagePoint } from '../../tests/web/browser.mjs';
import { startServer } from '../../web/server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const positional = [];
const opts = { runs: 5, profiles: 'fast3g,slow4x,10mbit,none', lighthouse: '1', dpr: '2' };
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a.startsWith('--')) opts[a.slice(2)] = process.argv[++i];
  else positional.push(a);
}
const site = path.resolve(positional[0] || path.join(repo, 'build/web/site'));
const outFile = path.resolve(positional[1] || path.join(repo, 'build/web/bench-phone.json'));
const RUNS = Number(opts.runs) || 5;
// The phone's device pixels per CSS pixel (--dpr 3: a phone with a denser screen).
const DEVICE = { ...PHONE, deviceScaleFactor: Number(opts.dpr) || PHONE.deviceScaleFactor };
// How long the room is left still before its memory is read again.
const SETTLED_MS = 40000;

// Throughput in bytes per second; latency in ms (added to every request's round trip).
const PROFILES = {
  fast3g: { label: 'Fast 3G (1.6 Mbit/s, 150 ms)', down: 1.6e6 / 8, up: 750e3 / 8, latency: 150 },
  // A low-end Android: the same link, and the page's processor four times slower
  // (Emulation.setCPUThrottlingRate).
  slow4x: { label: 'Fast 3G, 4x CPU slowdown', down: 1.6e6 / 8, up: 750e3 / 8, latency: 150, cpu: 4 },
  '10mbit': { label: '10 Mbit/s (40 ms)', down: 10e6 / 8, up: 5e6 / 8, latency: 40 },
  none: { label: 'unthrottled', down: -1, up: -1, latency: 0 },
};
// The targets, with F (the fades and overlay the scenes specify) added where relative.
const SLACK = { fast3g: 1.0, slow4x: 0.5, '10mbit': 0.3, none: 0.1 };
const TARGETS = { firstFrameFast3g: 1200, bytesToPlayable: 300 * 1024, codeGzip: 200 * 1024, stillCpu: 0.05, rssMb: 150 };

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
function fadeBudget(site) {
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
  const context = await browser.newContext({ ...DEVICE, locale: 'en-US' });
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
// The renderers of pages: chromium's own interface (its top-chrome WebUI renderer) is no page.
const pageRenderers = (info) => info.filter((p) => {
  if (p.type !== 'renderer') return false;
  try {
    return !fs.readFileSync(`/proc/${p.id}/cmdline`, 'utf8').includes('--top-chrome-webui');
  } catch {
    return false;
  }
});
// The page's renderer: the largest of them (any other is a spare the browser keeps ready).
function pageRenderer(info) {
  let best = null;
  for (const p of pageRenderers(info)) {
    const mb = rssMb(p.id);
    if (mb !== null && (!best || mb > best.mb)) best = { id: p.id, mb };
  }
  return best ? best.id : null;
}
// Chromium's own figure for a process (what its task manager shows as the memory footprint),
// from a memory-infra dump: bytes, or null.
async function footprintMb(browser, pid) {
  const cdp = await browser.newBrowserCDPSession();
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', {
    traceConfig: { includedCategories: ['disabled-by-default-memory-infra'], memoryDumpConfig: { triggers: [] } },
    transferMode: 'ReportEvents',
  });
  await cdp.send('Tracing.requestMemoryDump', { deterministic: false, levelOfDetail: 'light' }).catch(() => null);
  await cdp.send('Tracing.end');
  await done;
  await cdp.detach();
  for (const e of events) {
    const totals = e.ph === 'v' && e.pid === pid && e.args && e.args.dumps && e.args.dumps.process_totals;
    if (totals && totals.private_footprint_bytes) return parseInt(totals.private_footprint_bytes, 16) / 1048576;
  }
  return null;
}
// A page's renderer: resident, own share, chromium's footprint.
async function rendererMemory(browser) {
  const pid = pageRenderer(await processes(await browser.newBrowserCDPSession()));
  if (pid === null) return { rssMb: null, privateMb: null, footprintMb: null };
  const rssNow = rssMb(pid);
  const own = privateMb(pid);
  return { rssMb: rssNow, privateMb: own, footprintMb: await footprintMb(browser, pid) };
}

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
  const pid = pageRenderer(after);
  return {
    rendererPrivateMb: pid === null ? null : privateMb(pid),
    rendererCpu: cpu('renderer'),
    gpuCpu: cpu('GPU'),
    rendererRssMb: pid === null ? null : rssMb(pid),
    framesDrawn: drawnBefore === null || drawnAfter === null ? null : drawnAfter - drawnBefore,
    decoded: await page.evaluate(() => { window.__benchResume(); return window.roomescape.pictures(); }),
  };
}

async function oneStart(browser, server, profile, stored, still) {
  const context = await browser.newContext({ ...DEVICE, locale: 'en-US' });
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
  if (profile.cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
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
    // What came before the room was playable, to see where its bytes went.
    filesToPlayable: toPlayable.map((r) => ({ path: r.url.replace(/^https?:\/\/[^/]+/, ''), bytes: r.bytes, afterTap: r.t >= tapWall })),
    wallMs: playWall - t0,
  };
  if (still) {
    result.stillTitle = stillTitle;
    // The room's still screen: its opening windows closed, the view at rest.
    await tapWhenReachable(page, 'StoryCloseButton');
    await tapWhenReachable(page, 'HowtoCloseButton');
    const stillSince = Date.now();
    await page.waitForTimeout(2000);
    result.stillRoom = await stillCost(page, await browser.newBrowserCDPSession());
    // The same room once it has been still for a while (the browser's own tidying after a
    // change, and the service worker's keeping of the files, over).
    await page.waitForTimeout(Math.max(0, SETTLED_MS - (Date.now() - stillSince)));
    result.settledRoom = await rendererMemory(browser);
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
function codeSizes(site) {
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

// The measured sites: this one, and the one it is measured against.
const sites = [site, ...(opts.against ? [path.resolve(opts.against)] : [])].map((dir) => ({
  figures: { site: dir, sizes: codeSizes(dir), fades: fadeBudget(dir), profiles: {} }, server: null, stored: null,
}));
const browser = await launch();
const yardsticks = { blank: [], canvasAndSound: [] };
const figures = { date: new Date().toISOString(), runs: RUNS, dpr: DEVICE.deviceScaleFactor, ...sites[0].figures };
sites[0].figures = figures;
if (sites[1]) figures.against = sites[1].figures;
let server = null;
try {
  for (const s of sites) {
    s.server = await startServer(s.figures.site);
    s.stored = await settleStore(browser, s.server);
  }
  server = sites[0].server;
  for (const name of String(opts.profiles).split(',')) {
    const profile = PROFILES[name];
    if (!profile) throw new Error('no profile ' + name);
    const runs = sites.map(() => []);
    for (let i = 0; i < RUNS; ++i) {
      for (const [k, s] of sites.entries()) {
        const r = await oneStart(browser, s.server, profile, s.stored, name === 'none');
        runs[k].push(r);
        console.error(`${k ? 'against: ' : ''}${name} run ${i + 1}: ${JSON.stringify({ ...r, stillTitle: undefined, stillRoom: undefined, filesToPlayable: undefined })}`);
      }
      if (name === 'none') {
        // The yardsticks between the game's starts, in the same minutes of the machine's load.
        yardsticks.blank.push(await yardstick('blank'));
        yardsticks.canvasAndSound.push(await yardstick('canvas'));
      }
    }
    for (const [k, s] of sites.entries()) s.figures.profiles[name] = { label: profile.label, median: medians(runs[k]), runs: runs[k] };
  }
  figures.yardsticks = {};
  for (const [k, list] of Object.entries(yardsticks)) {
    if (!list.length) continue;
    figures.yardsticks[k] = { runs: list };
    for (const key of ['rssMb', 'privateMb', 'footprintMb']) figures.yardsticks[k][key] = median(list.map((m) => m[key]));
  }
} finally {
  await browser.close();
  for (const s of sites) if (s.server) await s.server.close();
}

function medians(runs) {
  const med = {};
  for (const key of Object.keys(runs[0])) if (typeof runs[0][key] === 'number') med[key] = median(runs.map((r) => r[key]));
  for (const s of ['stillTitle', 'stillRoom']) {
    if (!runs[0][s]) continue;
    med[s] = {};
    for (const key of ['rendererCpu', 'gpuCpu', 'rendererRssMb', 'rendererPrivateMb', 'framesDrawn']) med[s][key] = median(runs.map((r) => r[s][key]));
    med[s].decodedPictures = runs[runs.length - 1][s].decoded.decoded.length;
    med[s].decodedPixels = runs[runs.length - 1][s].decoded.decodedPixels;
  }
  if (runs[0].settledRoom) {
    med.settledRoom = {};
    for (const key of ['rssMb', 'privateMb', 'footprintMb']) med.settledRoom[key] = median(runs.map((r) => r.settledRoom[key]));
  }
  return med;
}

// The yardsticks for memory, each in a fresh browser as the game's starts are: an empty page,
// and a page with only a canvas of the game's size (the phone's screen in its pixels), drawn
// for 60 frames and then still, and a sound context running, touched once as the player would.
async function yardstick(kind) {
  const b2 = await launch();
  try {
    const context = await b2.newContext(DEVICE);
    const page = await context.newPage();
    if (kind === 'blank') {
      await page.goto('about:blank');
    } else {
      await page.goto(server.url + 'no-such-page');
      await page.setContent('<meta name="viewport" content="width=device-width, initial-scale=1">' +
        '<body style="margin:0"><canvas id="c" style="display:block;width:100vw;height:100vh;touch-action:none"></canvas>');
      // Drawn for a second at the display's frames (as the game draws a fade), then still.
      await page.evaluate(() => new Promise((resolve) => {
        const c = document.getElementById('c');
        c.width = innerWidth * devicePixelRatio;
        c.height = innerHeight * devicePixelRatio;
        const g = c.getContext('2d', { alpha: false });
        c.addEventListener('pointerup', () => { window.ac = window.ac || new AudioContext(); });
        let n = 0;
        const frame = () => {
          g.fillStyle = `rgb(${n * 4}, 40, 60)`;
          g.fillRect(0, 0, c.width, c.height);
          if (++n < 60) requestAnimationFrame(frame);
          else resolve();
        };
        frame();
      }));
      await page.touchscreen.tap(20, 20);
      await page.waitForFunction(() => window.ac && window.ac.state === 'running', null, { timeout: 10000 });
    }
    await page.waitForTimeout(3000);
    return await rendererMemory(b2);
  } finally {
    await b2.close();
  }
}

if (opts.lighthouse !== '0') {
  const { runLighthouse } = await import('./lighthouse.mjs');
  for (const x of sites) x.figures.lighthouse = await runLighthouse(x.figures.site);
}

fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, JSON.stringify(figures, null, 2) + '\n');

const s = (ms) => (ms === null || ms === undefined ? '-' : (ms / 1000).toFixed(2) + ' s');
const kb = (n) => (n === null || n === undefined ? '-' : (n / 1024).toFixed(0) + ' KB');
const pct = (x) => (x === null || x === undefined ? '-' : (x * 100).toFixed(1) + ' %');
const mb = (x) => (x === null || x === undefined ? '-' : x.toFixed(0) + ' MB');
// Every table has a row for each measured site, the one measured against (an earlier build)
// below this one's.
const all = sites.map((x, k) => ({ fig: x.figures, tag: sites.length > 1 ? (k ? ' (against)' : ' (this)') : '' }));
console.log(`phone benchmark of ${site}${figures.against ? ' against ' + figures.against.site : ''}, median of ${RUNS}, ${DEVICE.deviceScaleFactor} device pixels per CSS pixel`);
const F = figures.fades.F;
console.log(`F (the fades and overlay between the tap and the room taking input) = ${F.toFixed(1)} s: fade-out ${figures.fades.fadeOutS} s + max(fade-in ${figures.fades.fadeInS} s, overlay ${figures.fades.overlayS} s)`);
console.log(`| profile | first frame | title tappable | New game -> playable (target) | bytes to playable, first visit (tap -> playable; target <= ${kb(TARGETS.bytesToPlayable)}) | requests (tap -> playable) |`);
console.log('|---|---|---|---|---|---|');
for (const name of Object.keys(figures.profiles)) {
  for (const { fig, tag } of all) {
    const p = fig.profiles[name];
    const m = p.median;
    console.log(`| ${p.label}${tag} | ${s(m.firstFrameMs)} | ${s(m.titleTappableMs)} | ${s(m.toPlayableMs)} (<= ${(fig.fades.F + SLACK[name]).toFixed(1)} s) | ${kb(m.bytesToPlayable)} (${kb(m.bytesTapToPlayable)}) | ${m.requestsToPlayable} (${m.requestsTapToPlayable}) |`);
  }
}
if (figures.profiles.none?.median?.stillTitle) {
  console.log('| still screen (unthrottled) | renderer CPU | GPU process CPU | renderer RSS (own: anon + shmem) | frames drawn in 5 s | decoded pictures |');
  console.log('|---|---|---|---|---|---|');
  for (const k of ['stillTitle', 'stillRoom']) {
    for (const { fig, tag } of all) {
      const x = fig.profiles.none.median[k];
      console.log(`| ${k === 'stillTitle' ? 'title' : 'room'}${tag} | ${pct(x.rendererCpu)} | ${pct(x.gpuCpu)} | ${x.rendererRssMb === null ? '-' : x.rendererRssMb.toFixed(0) + ' MB'} (${x.rendererPrivateMb === null || x.rendererPrivateMb === undefined ? '-' : x.rendererPrivateMb.toFixed(0) + ' MB'}) | ${x.framesDrawn ?? '-'} | ${x.decodedPictures} (${(x.decodedPixels / 1e6).toFixed(1)} Mpx) |`);
    }
  }
}
if (figures.profiles.none?.median?.settledRoom || Object.keys(figures.yardsticks || {}).length) {
  console.log(`| page's renderer (target <= ${TARGETS.rssMb} MB) | resident | own: anon + shmem | chromium's private footprint |`);
  console.log('|---|---|---|---|');
  for (const { fig, tag } of all) {
    const u = fig.profiles.none?.median;
    if (u?.stillRoom) console.log(`| room, still 7 s${tag} | ${mb(u.stillRoom.rendererRssMb)} | ${mb(u.stillRoom.rendererPrivateMb)} | - |`);
    if (u?.settledRoom) console.log(`| room, still ${SETTLED_MS / 1000} s${tag} | ${mb(u.settledRoom.rssMb)} | ${mb(u.settledRoom.privateMb)} | ${mb(u.settledRoom.footprintMb)} |`);
  }
  const names = { blank: 'empty page (yardstick)', canvasAndSound: 'a canvas and a sound context only (yardstick)' };
  for (const [k, y] of Object.entries(figures.yardsticks || {})) console.log(`| ${names[k]} | ${mb(y.rssMb)} | ${mb(y.privateMb)} | ${mb(y.footprintMb)} |`);
}
for (const { fig, tag } of all) {
  console.log(`code${tag} (wasm + js) ${kb(fig.sizes.codeRaw)} raw, ${kb(fig.sizes.codeGzip)} gzip (target <= ${kb(TARGETS.codeGzip)}); sounds ${kb(fig.sizes.soundsBytes)} (target <= 400 KB)`);
  if (fig.lighthouse) console.log(`lighthouse${tag} (mobile): ` + Object.entries(fig.lighthouse.scores || {}).map(([k, v]) => `${k} ${v}`).join(', '));
}
console.log(`written to ${outFile}`);
