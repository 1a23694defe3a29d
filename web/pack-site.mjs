#!/usr/bin/env node
// Assembles a servable folder: the page, the compiled game and the game's data, with
// manifest.json telling the page which files each scene needs and how large they are (the
// page fetches a scene's files only when the scene is about to be shown).
// The data folder's links are not followed: the desktop build links the country flags in from
// their package, and the site carries the scaled copies that --flags names instead.
// With --quantize CACHE_DIR the site's PNG pictures are reduced to 256 colours by pngquant (a
// room view comes to about a quarter of its size, which a phone's connection feels); the results
// are kept in CACHE_DIR by the source's content, so an unchanged picture is not done again.
//   node web/pack-site.mjs --code DIR --page DIR --assets DIR --out DIR [--flags DIR]
//                          [--quantize CACHE_DIR] [--first splash]
import { execFile, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['code', 'page', 'assets', 'out']) {
  if (!args[need]) {
    console.error(`pack-site: --${need} DIR is needed`);
    process.exit(2);
  }
}

const PICTURE = /\.(png|jpe?g|webp|gif)$/i;
const SOUND = /\.(ogg|mp3|wav|m4a|aac)$/i;

fs.rmSync(args.out, { recursive: true, force: true });
fs.mkdirSync(args.out, { recursive: true });
for (const file of ['roomescape.js', 'roomescape.wasm']) fs.copyFileSync(path.join(args.code, file), path.join(args.out, file));
for (const file of ['index.html', 'loader.js', 'fetching.js', 'drawing.js', 'sound.js', 'style.css']) fs.copyFileSync(path.join(args.page, file), path.join(args.out, file));

const manifest = { version: 1, firstScene: args.first || 'splash', scenes: {} };
const assetsOut = path.join(args.out, 'assets');
if (fs.existsSync(args.assets)) {
  fs.cpSync(args.assets, assetsOut, {
    recursive: true,
    filter: (src) => !path.basename(src).startsWith('.') && !fs.lstatSync(src).isSymbolicLink(),
  });
  if (args.flags) {
    const flagsOut = path.join(assetsOut, 'pictures', 'flags');
    fs.mkdirSync(flagsOut, { recursive: true });
    let count = 0;
    for (const file of fs.readdirSync(args.flags)) {
      if (!/^[a-z]{2}\.png$/.test(file)) continue;
      fs.copyFileSync(path.join(args.flags, file), path.join(flagsOut, file));
      count += 1;
    }
    console.log(`pack-site: ${count} country flags from ${args.flags}`);
  } else if (fs.existsSync(path.join(args.assets, 'pictures', 'flags'))) {
    console.error('pack-site: no --flags folder: the site carries no country flags (scripts/web.sh scales them)');
  }
  if (args.quantize) await quantizeAll(assetsOut, args.quantize);
  const sizeOf = (rel) => {
    const full = path.join(assetsOut, rel);
    try {
      const st = fs.statSync(full);
      return st.isFile() ? st.size : -1;
    } catch {
      return -1;
    }
  };
  // Read by the game as it starts, fetched with the first scene.
  manifest.startFiles = ['settings.json'].filter((f) => sizeOf(f) >= 0).map((f) => ({ file: f, bytes: sizeOf(f) }));
  const scenesDir = path.join(args.assets, 'scenes');
  const sceneFiles = fs.existsSync(scenesDir) ? fs.readdirSync(scenesDir).filter((f) => f.endsWith('.json')).sort() : [];
  for (const file of sceneFiles) {
    const rel = `scenes/${file}`;
    const entry = { file: rel, bytes: sizeOf(rel), pictures: [], sounds: [] };
    let doc = null;
    try {
      doc = JSON.parse(fs.readFileSync(path.join(args.assets, rel), 'utf8'));
    } catch (e) {
      // The engine reports a broken scene when it is loaded; the page still serves it.
      console.error(`pack-site: ${rel} is not valid JSON (${e.message})`);
    }
    const seen = new Set();
    const visit = (v) => {
      if (typeof v === 'string') {
        if (seen.has(v) || v.includes('..') || v.startsWith('/')) return;
        const bytes = sizeOf(v);
        if (bytes < 0) return;
        seen.add(v);
        if (PICTURE.test(v)) entry.pictures.push({ path: v, bytes });
        else if (SOUND.test(v)) entry.sounds.push({ path: v, bytes });
      } else if (Array.isArray(v)) {
        v.forEach(visit);
      } else if (v && typeof v === 'object') {
        Object.values(v).forEach(visit);
      }
    };
    visit(doc);
    manifest.scenes[file.replace(/\.json$/, '')] = entry;
  }
} else {
  console.error(`pack-site: no game data at ${args.assets}; the page will say so`);
}
fs.writeFileSync(path.join(args.out, 'manifest.json'), JSON.stringify(manifest, null, 1) + '\n');
console.log(`pack-site: ${args.out} (${Object.keys(manifest.scenes).length} scenes)`);

function pngFiles(dir) {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...pngFiles(full));
    else if (entry.isFile() && /\.png$/i.test(entry.name)) out.push(full);
  }
  return out;
}

// Replaces every PNG below dir by its 256-colour form where pngquant makes it smaller at a
// quality that keeps the drawings as they are; the others stay as they were.
async function quantizeAll(dir, cacheDir) {
  try {
    execFileSync('pngquant', ['--version'], { stdio: 'ignore' });
  } catch {
    console.error('pack-site: pngquant is missing; the pictures are served as they are');
    return;
  }
  fs.mkdirSync(cacheDir, { recursive: true });
  const files = pngFiles(dir);
  let before = 0;
  let afterBytes = 0;
  let next = 0;
  const one = async (file) => {
    const data = fs.readFileSync(file);
    before += data.length;
    const key = crypto.createHash('sha256').update(data).digest('hex');
    const cached = path.join(cacheDir, key + '.png');
    const kept = path.join(cacheDir, key + '.kept');
    if (!fs.existsSync(cached) && !fs.existsSync(kept)) {
      const made = await new Promise((resolve) => {
        execFile('pngquant', ['--quality', '65-95', '--speed', '3', '--strip', '--skip-if-larger',
          '--force', '--output', cached + '.part', '--', file], (error) => resolve(!error));
      });
      if (made && fs.existsSync(cached + '.part')) fs.renameSync(cached + '.part', cached);
      else fs.writeFileSync(kept, '');
    }
    if (fs.existsSync(cached)) fs.copyFileSync(cached, file);
    afterBytes += fs.statSync(file).size;
  };
  const workers = Array.from({ length: Math.max(1, os.cpus().length) }, async () => {
    while (next < files.length) await one(files[next++]);
  });
  await Promise.all(workers);
  console.log(`pack-site: ${files.length} pictures, ${before} bytes as drawn, ${afterBytes} as served`);
}
