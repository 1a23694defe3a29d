#!/usr/bin/env node
// Assembles a servable folder: the page, the compiled game and the game's data, with a
// manifest telling the page which files each scene needs, where each file is served and how
// large it is (the page fetches a scene's files only when the scene is about to be shown).
//
// Every file but the entry page (index.html), the service worker (sw.js) and the install
// manifest carries a hash of its content in its name (loader.3f2a9c01b7.js), so that a server
// may let browsers keep it for a year; the entry page is small and never cached. Beside each
// text file lie its brotli (.br) and gzip (.gz) forms, for a server to send by the browser's
// Accept-Encoding (web/server.mjs does; docs/web-build.md has other servers').
//
// The data folder's links are not followed: the desktop build links the country flags in from
// their package, and the site carries the scaled copies that --flags names instead.
// With --compress CACHE_DIR the pictures are served as WebP (cwebp: lossless of the picture in
// 256 colours by pngquant, or lossy where that is clearly smaller) and the sounds as
// Ogg Opus (opusenc), both decoded by the browser itself; the results are kept in CACHE_DIR by
// the source's content, so an unchanged file is not done again. Without the encoders the
// files are served as they are.
//   node web/pack-site.mjs --code DIR --page DIR --assets DIR --out DIR [--flags DIR]
//                          [--compress CACHE_DIR] [--first splash]
//                          [--text-tables LINE_BREAK_HPP,LINE_BREAK_TABLE_INC,FONT_ADVANCES_INC]
//                          [--texts TEXTS_JSON]
import { execFile, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { iconPng } from './icons.mjs';
import { textTables } from './text-tables.mjs';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['code', 'page', 'assets', 'out']) {
  if (!args[need]) {
    console.error(`pack-site: --${need} DIR is needed`);
    process.exit(2);
  }
}

const PICTURE = /\.(png|jpe?g|webp|gif)$/i;
const SOUND = /\.(ogg|opus|mp3|wav|m4a|aac)$/i;
const TEXT = /\.(html|js|mjs|css|json|wasm|svg|webmanifest|txt|bin)$/i;
const CANVAS_W = 1080;
const CANVAS_H = 1920;

const hashOf = (data) => crypto.createHash('sha256').update(data).digest('hex').slice(0, 10);
// name.ext -> name.HASH.ext
const hashedName = (rel, data) => {
  const ext = path.extname(rel);
  return rel.slice(0, rel.length - ext.length) + '.' + hashOf(data) + ext;
};

fs.rmSync(args.out, { recursive: true, force: true });
fs.mkdirSync(args.out, { recursive: true });
const written = []; // every file of the site, relative, for the service worker and compression
function emit(rel, data) {
  const full = path.join(args.out, rel);
  fs.mkdirSync(path.dirname(full), { recursive: true });
  fs.writeFileSync(full, data);
  written.push(rel);
  return rel;
}
function emitHashed(rel, data) {
  return emit(hashedName(rel, data), data);
}

// --- the game's data ------------------------------------------------------------------------

const manifest = { version: 2, firstScene: args.first || 'splash', files: {}, scenes: {} };
const cacheDir = args.compress || null;
const tools = { cwebp: cacheDir && has('cwebp'), opusenc: cacheDir && has('opusenc'), pngquant: cacheDir && has('pngquant') };
if (cacheDir) {
  fs.mkdirSync(cacheDir, { recursive: true });
  for (const [tool, ok] of Object.entries(tools))
    if (!ok) console.error(`pack-site: ${tool} is missing; those files are served as they are`);
}

function has(tool) {
  try {
    execFileSync(tool, ['-version'], { stdio: 'ignore' });
    return true;
  } catch {
    try {
      execFileSync(tool, ['--version'], { stdio: 'ignore' });
      return true;
    } catch {
      return false;
    }
  }
}

function listFiles(dir, base = dir) {
  const out = [];
  if (!fs.existsSync(dir)) return out;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const full = path.join(dir, entry.name);
    if (entry.isSymbolicLink()) continue;
    if (entry.isDirectory()) out.push(...listFiles(full, base));
    else if (entry.isFile()) out.push(path.relative(base, full).split(path.sep).join('/'));
  }
  return out;
}

// Sources by logical path (as the scenes name them).
const sources = new Map();
for (const rel of listFiles(args.assets)) sources.set(rel, path.join(args.assets, rel));
if (args.flags) {
  let count = 0;
  for (const file of fs.readdirSync(args.flags)) {
    if (!/^[a-z]{2}\.png$/.test(file)) continue;
    sources.set(`pictures/flags/${file}`, path.join(args.flags, file));
    count += 1;
  }
  console.log(`pack-site: ${count} country flags from ${args.flags}`);
} else if (fs.existsSync(path.join(args.assets, 'pictures', 'flags'))) {
  console.error('pack-site: no --flags folder: the site carries no country flags (scripts/web.sh scales them)');
}
if (!fs.existsSync(args.assets)) console.error(`pack-site: no game data at ${args.assets}; the page will say so`);
// The pictures the first scene names, and the first views before the first room (below).
const lightPictures = new Set();
const firstScenePictures = new Set();
try {
  const text = fs.readFileSync(sources.get(`scenes/${args.first || 'splash'}.json`), 'utf8');
  for (const m of text.matchAll(/"([^"]+\.png)"/g)) firstScenePictures.add(m[1]);
} catch {
  // no such scene: the page says so
}

// One encoding at a time for each cached file, however many sources share its content.
const encodings = new Map();

function run(tool, argv) {
  return new Promise((resolve) => execFile(tool, argv, { maxBuffer: 1 << 24 }, (error) => resolve(!error)));
}

// Encodes one picture into the cache (or marks it .keep where no WebP is smaller); the cached
// file appears whole, by rename, or not at all.
async function encodePicture(file, data, cached, light) {
  if (fs.existsSync(cached) || fs.existsSync(cached + '.keep')) return;
  // The drawings in 256 colours (pngquant, at a quality that keeps them as they are), then
  // WebP lossless of that: flat colours and sharp edges stay exact. Lossy WebP of the
  // original only where it is clearly smaller still.
  const quantized = cached + '.q.png';
  const lossless = cached + '.ll';
  const lossy = cached + '.ly';
  const okQuant = tools.pngquant && await run('pngquant', ['--quality', '65-95', '--speed', '3', '--strip',
    '--skip-if-larger', '--force', '--output', quantized, '--', file]) && fs.existsSync(quantized);
  const okLossless = await run('cwebp', ['-quiet', '-lossless', '-z', '9', '-o', lossless, '--', okQuant ? quantized : file]);
  const okLossy = await run('cwebp', ['-quiet', '-q', light ? '60' : '80', '-alpha_q', '90', '-m', '6', '-sharp_yuv', '-o', lossy, '--', file]);
  const size = (f, ok) => {
    const bytes = ok && fs.existsSync(f) ? fs.statSync(f).size : 0;
    return bytes > 0 ? bytes : Infinity;
  };
  const l = size(lossless, okLossless);
  const y = size(lossy, okLossy);
  const pick = l <= y * 1.1 ? lossless : lossy;
  if (Math.min(l, y) >= data.length) fs.writeFileSync(cached + '.keep', '');
  else {
    fs.copyFileSync(pick, cached + '.part');
    fs.renameSync(cached + '.part', cached);
  }
  for (const f of [quantized, lossless, lossy]) fs.rmSync(f, { force: true });
}

// The served form of one file: [extension, bytes], from the cache where it was made before.
async function served(rel, file) {
  const data = fs.readFileSync(file);
  const ext = path.extname(rel).toLowerCase();
  if (ext === '.json') {
    // Compact: the same document without the spaces.
    try {
      return ['.json', Buffer.from(JSON.stringify(JSON.parse(data.toString('utf8'))))];
    } catch {
      return ['.json', data]; // the engine reports it when it loads it
    }
  }
  // The first scene's pictures are what the first frame waits for: lighter where lossy.
  const light = firstScenePictures.has(rel) || lightPictures.has(rel);
  const key = crypto.createHash('sha256').update(data).digest('hex') + (light ? '-q60' : '');
  if (ext === '.png' && tools.cwebp) {
    const cached = path.join(cacheDir, key + '.webp');
    // Pictures of the same content share one encoding: a second worker waits for the first
    // instead of writing the same temporary files under it.
    if (!encodings.has(cached)) encodings.set(cached, encodePicture(file, data, cached, light));
    await encodings.get(cached);
    if (fs.existsSync(cached)) return ['.webp', fs.readFileSync(cached)];
    return [ext, data];
  }
  if (ext === '.wav' && tools.opusenc) {
    const cached = path.join(cacheDir, key + '.opus');
    if (!encodings.has(cached)) {
      encodings.set(cached, (async () => {
        if (fs.existsSync(cached)) return;
        // Speech-free effects and short music: 32 kbit/s mono Opus is plenty for a phone.
        const ok = await run('opusenc', ['--quiet', '--bitrate', '32', '--downmix-mono', '--comp', '10', file, cached + '.part']);
        if (ok) fs.renameSync(cached + '.part', cached);
      })());
    }
    await encodings.get(cached);
    if (fs.existsSync(cached)) return ['.opus', fs.readFileSync(cached)];
  }
  return [ext, data];
}

const entries = [...sources.entries()].sort(([a], [b]) => (a < b ? -1 : 1));
let next = 0;
let before = 0;
let after = 0;
await Promise.all(Array.from({ length: Math.max(1, Math.min(8, os.cpus().length)) }, async () => {
  while (next < entries.length) {
    const [rel, file] = entries[next++];
    const [ext, data] = await served(rel, file);
    before += fs.statSync(file).size;
    after += data.length;
    const stem = rel.slice(0, rel.length - path.extname(rel).length);
    const url = emitHashed('assets/' + stem + ext, data);
    manifest.files[rel] = { url, bytes: data.length };
  }
}));
console.log(`pack-site: ${entries.length} data files, ${before} bytes as made, ${after} as served`);

// --- scenes: which files each needs, the first view's pictures first -----------------------

const sizeOf = (rel) => (manifest.files[rel] ? manifest.files[rel].bytes : -1);
// Read by the game as it starts, fetched with the first scene.
manifest.startFiles = ['settings.json'].filter((f) => sizeOf(f) >= 0).map((f) => ({ file: f, bytes: sizeOf(f) }));
// The text layout's character tables, which the browser's code does not carry: fetched behind
// the first scene, and waited for by every scene that sets text (and every scene after the
// first, whose layers may).
manifest.textFiles = [];
if (args['text-tables']) {
  const [lineBreakHeader, lineBreakTable, fontAdvances] = args['text-tables'].split(',');
  const data = textTables({ lineBreakHeader, lineBreakTable, fontAdvances });
  manifest.files['text/tables.bin'] = { url: emitHashed('assets/text/tables.bin', data), bytes: data.length };
  manifest.textFiles.push({ file: 'text/tables.bin', bytes: data.length });
}
const TEXT_COMPONENTS = new Set(['Text', 'Dropdown']);
// Components that swap an object's picture for one in the player's language (the engine's
// language names), as the game's PictureLocalizer does as its scene starts: only the
// picture of the player's language is ever shown, so the page fetches only that one.
const LOCALIZED_PICTURES = {
  PictureLocalizer: { JapanesePicture: 'Japanese', koreanPicture: 'Korean', ChinesePicture: 'ChineseTraditional' },
};

// Where an object lies on the canvas as the scene starts (centre-relative positions, y down,
// a uniform scale per object), and whether it and all its parents are shown.
function place(o, parent) {
  const p = Array.isArray(o.position) ? o.position : [0, 0];
  const s = Array.isArray(o.size) ? o.size : [0, 0];
  const cx = parent.cx + (Number(p[0]) || 0) * parent.scale;
  const cy = parent.cy + (Number(p[1]) || 0) * parent.scale;
  const scale = parent.scale * (typeof o.scale === 'number' ? o.scale : 1);
  const w = (Number(s[0]) || 0) * scale;
  const h = (Number(s[1]) || 0) * scale;
  return { cx, cy, scale, w, h, shown: parent.shown && o.active !== false };
}

// The game reads the system's language once, as it starts, and of a text kept in its four
// languages shows only that one version (the English one where it has none): a scene that
// holds such texts is also served in one form for each language, with the other languages'
// versions left out (the same scene to the game in that language), and the page fetches the
// form of the player's language once the game has said which it is. The codes are the game's
// (ja, ko, zh; en for every other language); null where the scene holds no such texts.
const LANGUAGE_CODES = ['en', 'ja', 'ko', 'zh'];
// Components whose other languages' versions are not read: field -> its language's code.
const LANGUAGE_FIELDS = {
  TextLocalizer: { JapaneseText: 'ja', JapaneseFontSize: 'ja', koreanText: 'ko', koreanFontSize: 'ko', ChineseText: 'zh', ChineseFontSize: 'zh' },
  // The English version stays: it is what shows where a language's own is empty.
  HintWords: { ja: 'ja', ko: 'ko', zh: 'zh' },
  TapAnswer: { ja: 'ja', ko: 'ko', zh: 'zh' },
};
function languageForms(doc) {
  if (!doc || typeof doc !== 'object') return null;
  let found = false;
  const strip = (v, code) => {
    if (Array.isArray(v)) return v.map((x) => strip(x, code));
    if (!v || typeof v !== 'object') return v;
    const fields = typeof v.type === 'string' && Object.prototype.hasOwnProperty.call(LANGUAGE_FIELDS, v.type) ? LANGUAGE_FIELDS[v.type] : null;
    const out = {};
    for (const [k, x] of Object.entries(v)) {
      if (fields && Object.prototype.hasOwnProperty.call(fields, k)) {
        found = true;
        if (fields[k] !== code) continue;
      }
      out[k] = strip(x, code);
    }
    return out;
  };
  const forms = {};
  for (const code of LANGUAGE_CODES) forms[code] = strip(doc, code);
  return found ? forms : null;
}

for (const rel of [...sources.keys()].filter((r) => /^scenes\/[^/]+\.json$/.test(r)).sort()) {
  const entry = { file: rel, bytes: sizeOf(rel), pictures: [], sounds: [] };
  let doc = null;
  try {
    doc = JSON.parse(fs.readFileSync(sources.get(rel), 'utf8'));
  } catch (e) {
    // The engine reports a broken scene when it is loaded; the page still serves it.
    console.error(`pack-site: ${rel} is not valid JSON (${e.message})`);
  }
  const seen = new Map(); // picture -> {distance, first}
  // Pictures shown in some languages only: picture -> {languages} or {otherThan}; a picture
  // also named where no language decides is shown for every language.
  const byLanguage = new Map();
  const forAll = new Set();
  const sounds = new Set();
  const strings = (v, out) => {
    if (typeof v === 'string') out.push(v);
    else if (Array.isArray(v)) v.forEach((x) => strings(x, out));
    else if (v && typeof v === 'object') Object.values(v).forEach((x) => strings(x, out));
  };
  const note = (v, at, swapped = false) => {
    if (v.includes('..') || v.startsWith('/') || sizeOf(v) < 0) return;
    if (SOUND.test(v)) {
      sounds.add(v);
      return;
    }
    if (!PICTURE.test(v)) return;
    // On the screen at the start: the first view. Otherwise how far from it, nearest first.
    const onScreen = !swapped && at && at.shown && at.cx + at.w / 2 > 0 && at.cx - at.w / 2 < CANVAS_W &&
      at.cy + at.h / 2 > 0 && at.cy - at.h / 2 < CANVAS_H;
    const distance = at ? Math.hypot(at.cx - CANVAS_W / 2, at.cy - CANVAS_H / 2) + (at.shown ? 0 : CANVAS_W) : 1e9;
    const was = seen.get(v);
    if (!was || (onScreen && !was.first) || (!was.first && distance < was.distance))
      seen.set(v, { distance, first: onScreen || (was && was.first) });
  };
  const visit = (objects, parent) => {
    if (!Array.isArray(objects)) return;
    for (const o of objects) {
      if (!o || typeof o !== 'object') continue;
      const at = place(o, parent);
      const components = Array.isArray(o.components) ? o.components : [];
      const localized = new Set();
      for (const c of components) {
        const fields = c && LOCALIZED_PICTURES[c.type];
        if (!fields) continue;
        const named = [];
        for (const [field, language] of Object.entries(fields)) {
          if (typeof c[field] !== 'string' || c[field] === '') continue;
          byLanguage.set(c[field], { languages: [...(byLanguage.get(c[field])?.languages || []), language] });
          localized.add(c[field]);
          named.push(language);
        }
        const image = components.find((x) => x && x.type === 'Image' && typeof x.picture === 'string');
        if (image && named.length && !localized.has(image.picture)) {
          byLanguage.set(image.picture, { otherThan: named });
          localized.add(image.picture);
        }
      }
      // The object's own picture (its Image's, or the one its language shows) is where the
      // object is; pictures that its other components swap in later (a lock's digits, an
      // item's close-up) count as near it, never as on the screen at the start.
      const shows = new Set(localized);
      for (const c of components) if (c && c.type === 'Image' && typeof c.picture === 'string') shows.add(c.picture);
      for (const c of components) {
        const texts = [];
        strings(c, texts);
        for (const t of texts) {
          note(t, at, !(c && c.type === 'Image') && !shows.has(t));
          if (!localized.has(t)) forAll.add(t);
        }
      }
      visit(o.children, at);
    }
  };
  if (doc && Array.isArray(doc.objects)) visit(doc.objects, { cx: CANVAS_W / 2, cy: CANVAS_H / 2, scale: 1, shown: true });
  else if (doc) {
    const texts = [];
    strings(doc, texts);
    for (const t of texts) note(t, null);
  }
  entry.pictures = [...seen.entries()]
    .sort(([, a], [, b]) => (a.first !== b.first ? (a.first ? -1 : 1) : a.distance - b.distance))
    .map(([p, s]) => ({
      path: p, bytes: sizeOf(p), ...(s.first ? { first: true } : {}),
      ...(byLanguage.has(p) && !forAll.has(p) ? byLanguage.get(p) : {}),
    }));
  entry.sounds = [...sounds].map((p) => ({ path: p, bytes: sizeOf(p) }));
  const types = [];
  const collect = (v) => {
    if (Array.isArray(v)) v.forEach(collect);
    else if (v && typeof v === 'object') {
      if (typeof v.type === 'string') types.push(v.type);
      Object.values(v).forEach(collect);
    }
  };
  collect(doc);
  entry.text = doc === null || types.some((t) => TEXT_COMPONENTS.has(t));
  const forms = languageForms(doc);
  if (forms) {
    entry.forLanguage = {};
    const stem = 'assets/' + rel.replace(/\.json$/, '');
    for (const [code, form] of Object.entries(forms)) {
      const data = Buffer.from(JSON.stringify(form));
      entry.forLanguage[code] = { url: emitHashed(`${stem}-${code}.json`, data), bytes: data.length };
    }
  }
  manifest.scenes[rel.replace(/^scenes\//, '').replace(/\.json$/, '')] = entry;
}

// The first views on the way from the first scene to the first room that takes the player's
// taps (`offlineFrom`) are what a first visit waits for before playing: served lighter too,
// where lossy (the rest of each scene keeps the usual quality).
{
  let next = {};
  try {
    next = JSON.parse(fs.readFileSync(path.join(args.page, 'next-scenes.json'), 'utf8'));
  } catch {
    // reported below
  }
  const until = new Set(Array.isArray(next.offlineFrom) ? next.offlineFrom : []);
  const queue = [manifest.firstScene];
  const seen = new Set(queue);
  const lighter = new Set();
  while (queue.length) {
    const name = queue.shift();
    const scene = manifest.scenes[name];
    if (!scene) continue;
    for (const p of scene.pictures) if (p.first && !firstScenePictures.has(p.path)) lighter.add(p.path);
    if (until.has(name)) continue;
    for (const n of Array.isArray(next[name]) ? next[name] : []) {
      if (typeof n === 'string' && !seen.has(n)) {
        seen.add(n);
        queue.push(n);
      }
    }
  }
  for (const rel of [...lighter].sort()) {
    lightPictures.add(rel);
    const [ext, data] = await served(rel, sources.get(rel));
    const old = manifest.files[rel];
    const stem = rel.slice(0, rel.length - path.extname(rel).length);
    const url = hashedName('assets/' + stem + ext, data);
    if (url === old.url) continue;
    fs.rmSync(path.join(args.out, old.url));
    written.splice(written.indexOf(old.url), 1);
    manifest.files[rel] = { url: emit(url, data), bytes: data.length };
    for (const scene of Object.values(manifest.scenes))
      for (const p of scene.pictures) if (p.path === rel) p.bytes = data.length;
  }
}

// The same first views once more at the size a phone's canvas shows them (it holds at most two
// of its pixels per CSS pixel, so a phone 390 pixels across shows the game 780 pixels wide, and
// its pictures are decoded at the next sixteenth up, 0.75): a first visit on such a screen
// fetches these (files[...].small) until its first room plays, then the full pictures. Only
// where the picture is served lossy (a flat drawing served exact stays as it is) and the
// smaller file saves a good part of it. The worker keeps only the full pictures.
const SMALL_SCALE = 0.75;
const smallFiles = new Set();
if (tools.cwebp) {
  await Promise.all([...lightPictures].sort().map(async (rel) => {
    const file = sources.get(rel);
    const full = manifest.files[rel];
    if (!file || !full || !full.url.endsWith('.webp')) return;
    const served = fs.readFileSync(path.join(args.out, full.url));
    if (served.includes('VP8L')) return;
    const png = fs.readFileSync(file);
    if (png.length < 24 || png[0] !== 0x89) return;
    const w = png.readUInt32BE(16);
    const h = png.readUInt32BE(20);
    const sw = Math.round(w * SMALL_SCALE);
    const sh = Math.round(h * SMALL_SCALE);
    if (sw < 64 || sh < 64) return;
    const cached = path.join(cacheDir, crypto.createHash('sha256').update(png).digest('hex') + '-q60-s75.webp');
    if (!fs.existsSync(cached) && !fs.existsSync(cached + '.none')) {
      const ok = await run('cwebp', ['-quiet', '-q', '60', '-alpha_q', '90', '-m', '6', '-sharp_yuv',
        '-resize', String(sw), String(sh), '-o', cached + '.part', '--', file]);
      if (ok && fs.existsSync(cached + '.part')) fs.renameSync(cached + '.part', cached);
      else fs.writeFileSync(cached + '.none', '');
    }
    if (!fs.existsSync(cached)) return;
    const data = fs.readFileSync(cached);
    if (data.length > served.length * 0.85) return;
    const stem = rel.slice(0, rel.length - path.extname(rel).length);
    const url = emitHashed('assets/' + stem + '-small.webp', data);
    smallFiles.add(url);
    full.small = { url, bytes: data.length, scale: SMALL_SCALE };
  }));
}

// The scenes likely to follow each one (web/next-scenes.json), as far as the site has them.
try {
  const next = JSON.parse(fs.readFileSync(path.join(args.page, 'next-scenes.json'), 'utf8'));
  manifest.next = {};
  manifest.offlineFrom = (Array.isArray(next.offlineFrom) ? next.offlineFrom : []).filter((n) => manifest.scenes[n]);
  manifest.offlineNote = (Array.isArray(next.offlineNote) ? next.offlineNote : []).filter((n) => manifest.scenes[n]);
  for (const [scene, list] of Object.entries(next)) {
    if (!manifest.scenes[scene] || !Array.isArray(list)) continue;
    const known = list.filter((n) => typeof n === 'string' && manifest.scenes[n]);
    if (known.length) manifest.next[scene] = known;
  }
} catch (e) {
  console.error(`pack-site: web/next-scenes.json: ${e.message}; no scene is fetched ahead`);
}

// --- the page and the code -----------------------------------------------------------------

const manifestUrl = emitHashed('game.json', Buffer.from(JSON.stringify(manifest) + '\n'));
const code = {};
for (const file of ['roomescape.wasm', 'roomescape.js']) code[file] = emitHashed(file, fs.readFileSync(path.join(args.code, file)));

// The page's modules, each with the hashed names of what it imports; loader.js last.
const modules = {};
const pageText = (file) => fs.readFileSync(path.join(args.page, file), 'utf8');
function withNames(text) {
  let out = text.replace(/from '\.\/([a-z_-]+\.js)'/g, (m, name) => {
    if (!modules[name]) throw new Error(`pack-site: ${name} is imported before it is packed`);
    return `from './${modules[name]}'`;
  });
  out = out.replace(/'roomescape\.(wasm|js)'/g, (m, ext) => `'${code['roomescape.' + ext]}'`);
  out = out.replace(/'game\.json'/g, `'${manifestUrl}'`);
  return out;
}
// Served without their comments and indentation: whole comment lines and leading spaces only
// (the page's modules hold no text that spans lines), so the code itself is as written.
const lean = (text) => text.split('\n').map((l) => l.trim()).filter((l) => l !== '' && !l.startsWith('//')).join('\n') + '\n';
for (const file of ['fetching.js', 'drawing.js', 'sound.js', 'loader.js'])
  modules[file] = emitHashed(file, Buffer.from(lean(withNames(pageText(file)))));
// The style sheet lies in the entry page, allowed by its hash in the page's policy: the first
// frame waits for no sheet of its own.
const styleSource = fs.readFileSync(path.join(args.page, 'style.css'), 'utf8');
// Comment lines are dropped whole: a comment that ran on to a second line would leave its end
// behind and spoil the rule after it.
styleSource.split('\n').forEach((l, i) => {
  if (l.includes('*/') && !l.trim().startsWith('/*')) throw new Error(`pack-site: style.css:${i + 1}: a comment spans lines`);
});
const styleText = styleSource
  .split('\n').map((l) => l.trim()).filter((l) => l !== '' && !l.startsWith('/*')).join('\n');
const styleHash = crypto.createHash('sha256').update(styleText).digest('base64');

// The installed game's icons: a door on the game's night blue, drawn here as PNG; the
// maskable one keeps the door inside the middle 80 % that every launcher's mask leaves.
const icons = [];
for (const [size, purpose] of [[192, 'any'], [512, 'any'], [192, 'maskable'], [512, 'maskable']]) {
  const data = iconPng(size, purpose === 'maskable');
  icons.push({ src: emitHashed(`icons/icon-${purpose}-${size}.png`, data), sizes: `${size}x${size}`, type: 'image/png', purpose });
}
// What the install prompt shows of the game: its title and the room's first view, the pictures
// as the site already serves them (so nothing more is fetched or kept for them).
function pictureSize(data) {
  if (data.length >= 24 && data.toString('latin1', 1, 4) === 'PNG') return [data.readUInt32BE(16), data.readUInt32BE(20)];
  if (data.length >= 30 && data.toString('latin1', 0, 4) === 'RIFF' && data.toString('latin1', 8, 12) === 'WEBP') {
    const chunk = data.toString('latin1', 12, 16);
    if (chunk === 'VP8X') return [1 + data.readUIntLE(24, 3), 1 + data.readUIntLE(27, 3)];
    if (chunk === 'VP8L') {
      const bits = data.readUInt32LE(21);
      return [1 + (bits & 0x3fff), 1 + ((bits >>> 14) & 0x3fff)];
    }
    if (chunk === 'VP8 ') return [data.readUInt16LE(26) & 0x3fff, data.readUInt16LE(28) & 0x3fff];
  }
  return null;
}
const screenshots = [];
for (const [rel, label] of [['pictures/title.png', 'The title'], ['pictures/views/view001.png', 'The room']]) {
  const file = manifest.files[rel];
  if (!file) continue;
  const size = pictureSize(fs.readFileSync(path.join(args.out, file.url)));
  if (!size) continue;
  const type = file.url.endsWith('.webp') ? 'image/webp' : 'image/png';
  screenshots.push({ src: file.url, sizes: `${size[0]}x${size[1]}`, type, form_factor: 'narrow', label });
}
const install = {
  // Stays the same however the start address changes, so an installed game is known again.
  id: 'roomescape',
  name: 'Room Escape',
  short_name: 'Room Escape',
  description: 'A touch escape-room game: find the clues, open the locks, get out.',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  background_color: '#000000',
  theme_color: '#132033',
  icons,
  ...(screenshots.length ? { screenshots } : {}),
};
emit('app.webmanifest', Buffer.from(JSON.stringify(install, null, 1) + '\n'));

// What the first frame waits for besides the code, asked for by the entry page itself rather
// than after the list of files has come: the first scene's file, its first view's pictures and
// the settings.
const firstScene = manifest.scenes[manifest.firstScene];
const firstFiles = firstScene ? [firstScene.file, ...firstScene.pictures.filter((p) => p.first).map((p) => p.path),
  ...manifest.startFiles.map((f) => f.file), ...(firstScene.text ? manifest.textFiles.map((f) => f.file) : [])] : [];
// The small ones travel inside the entry page itself (as data, base64): a phone's connection
// brings them while it would otherwise wait for the answers to the page's own requests, so
// the first frame waits for one round trip fewer of bytes. Up to INLINE_BYTES in all, in that
// order; the rest are asked for as the page arrives.
const INLINE_BYTES = 48 * 1024;
const inlined = {};
let inlineTotal = 0;
for (const f of firstFiles) {
  const file = manifest.files[f];
  if (!file || inlined[file.url] || inlineTotal + file.bytes > INLINE_BYTES) continue;
  inlined[file.url] = fs.readFileSync(path.join(args.out, file.url)).toString('base64');
  inlineTotal += file.bytes;
}
const preloads = firstFiles.filter((f) => manifest.files[f] && !inlined[manifest.files[f].url])
  .map((f) => `  <link rel="preload" href="${manifest.files[f].url}" as="fetch" crossorigin>`).join('\n');
function firstPart() {
  const files = {};
  for (const f of firstFiles) if (manifest.files[f]) files[f] = manifest.files[f];
  const part = {
    version: manifest.version, firstScene: manifest.firstScene, files,
    scenes: firstScene ? { [manifest.firstScene]: firstScene } : {},
    startFiles: manifest.startFiles, textFiles: manifest.textFiles,
  };
  return JSON.stringify(part).replace(/</g, '\\u003c');
}
// The page's own words in the game's four languages, from the game's text table (its "page."
// entries): the page shows the player's before the game's code has started.
function pageWords() {
  const file = args.texts || path.join(args.page, '..', 'assets', 'rooms', 'texts.json');
  const texts = JSON.parse(fs.readFileSync(file, 'utf8')).texts || {};
  const words = {};
  for (const [key, versions] of Object.entries(texts)) {
    if (!key.startsWith('page.')) continue;
    for (const code of ['en', 'ja', 'ko', 'zh']) {
      if (typeof versions[code] !== 'string' || versions[code] === '') throw new Error(`pack-site: ${file}: ${key} has no "${code}" text`);
      (words[code] ||= {})[key.slice(5)] = versions[code];
    }
  }
  for (const need of ['title', 'description', 'canvas', 'turn', 'loading', 'waiting', 'thanks', 'failed', 'stopped'])
    if (!words.en || !words.en[need]) throw new Error(`pack-site: ${file}: no page.${need}`);
  return JSON.stringify(words).replace(/</g, '\\u003c');
}
let html = pageText('index.html');
if (!html.includes('<link rel="stylesheet" href="style.css">')) throw new Error('pack-site: index.html names no style.css');
html = html.replace('<link rel="stylesheet" href="style.css">', () => `<style>${styleText}</style>`)
  .replace("style-src 'self'", `style-src 'self' 'sha256-${styleHash}'`)
  .replace('  <!--FIRST-SCENE-->', () => preloads)
  // The first scene's part of the list of files, as data (no script runs from it).
  .replace(/ *<link rel="preload" href="game\.json"[^>]*>\n/, '')
  .replace('</body>', () => `  <script type="application/json" id="page-words">${pageWords()}</script>\n` +
    `  <script type="application/json" id="first-scene">${firstPart()}</script>\n` +
    `  <script type="application/json" id="first-files">${JSON.stringify(inlined)}</script>\n</body>`)
  .replace(/(href|src)="\.?\/?([a-z_-]+\.js)"/g, (m, attr, name) => (modules[name] ? `${attr}="${modules[name]}"` : m))
  .replace(/href="icon-192\.png"/g, `href="${icons[0].src}"`)
  .replace(/href="roomescape\.(wasm|js)"/g, (m, ext) => `href="${code['roomescape.' + ext]}"`)
  .replace(/href="game\.json"/g, `href="${manifestUrl}"`);
emit('index.html', Buffer.from(html));

// The service worker: the files it keeps for playing with no network, named in its text, so
// that a new build is a new worker (and the old files go with the old cache).
// Kept in this order, so that a network lost while it keeps leaves the most of the game: the
// page's code, the text tables and settings, then scene by scene from the first along the
// scenes that may follow (each scene's file, its pictures as it lists them, its sounds), then
// the rest.
// A scene served in one form per language is fetched whole only as the first scene (before
// the game has said the player's language): of the others only the forms are kept.
const keep = (() => {
  const whole = new Set(Object.entries(manifest.scenes)
    .filter(([name, scene]) => scene.forLanguage && name !== manifest.firstScene).map(([, scene]) => manifest.files[scene.file]?.url));
  const all = written.filter((f) => f !== 'index.html' && !whole.has(f) && !smallFiles.has(f));
  const left = new Set(all);
  const order = [];
  const take = (url) => {
    if (url && left.delete(url)) order.push(url);
  };
  for (const f of all) if (!f.startsWith('assets/')) take(f);
  for (const f of [...manifest.startFiles, ...manifest.textFiles]) take(manifest.files[f.file]?.url);
  const queue = [manifest.firstScene];
  const seen = new Set(queue);
  while (queue.length) {
    const name = queue.shift();
    const scene = manifest.scenes[name];
    if (!scene) continue;
    take(manifest.files[scene.file]?.url);
    for (const form of Object.values(scene.forLanguage || {})) take(form.url);
    for (const p of scene.pictures || []) take(manifest.files[p.path]?.url);
    for (const c of scene.sounds || []) take(manifest.files[c.path]?.url);
    for (const n of (manifest.next && manifest.next[name]) || []) {
      if (!seen.has(n)) {
        seen.add(n);
        queue.push(n);
      }
    }
  }
  for (const f of all) take(f);
  return order;
})();
const sw = pageText('sw.js')
  .replace('/*BUILD*/\'dev\'', JSON.stringify(hashOf(Buffer.from(keep.join('\n')))))
  .replace('/*FILES*/[]', JSON.stringify(keep))
  .replace('/*BYTES*/[]', JSON.stringify(keep.map((f) => fs.statSync(path.join(args.out, f)).size)));
emit('sw.js', Buffer.from(sw));

// Precompressed forms beside every text file, where they save something.
let raw = 0;
let br = 0;
for (const rel of [...written]) {
  if (!TEXT.test(rel)) continue;
  const data = fs.readFileSync(path.join(args.out, rel));
  raw += data.length;
  const b = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } });
  const g = zlib.gzipSync(data, { level: 9 });
  if (b.length < data.length) fs.writeFileSync(path.join(args.out, rel + '.br'), b);
  if (g.length < data.length) fs.writeFileSync(path.join(args.out, rel + '.gz'), g);
  br += Math.min(b.length, data.length);
}
console.log(`pack-site: text files ${raw} bytes, ${br} as brotli`);
console.log(`pack-site: ${args.out} (${Object.keys(manifest.scenes).length} scenes)`);
