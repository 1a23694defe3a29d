#!/usr/bin/env node
// Assembles a servable folder: the page, the compiled game and the game's data, with
// manifest.json telling the page which files each scene needs and how large they are (the
// page fetches a scene's files only when the scene is about to be shown).
//   node web/pack-site.mjs --code DIR --page DIR --assets DIR --out DIR [--first splash]
import fs from 'node:fs';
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
  fs.cpSync(args.assets, assetsOut, { recursive: true, filter: (src) => !path.basename(src).startsWith('.') });
  const sizeOf = (rel) => {
    const full = path.join(args.assets, rel);
    try {
      const st = fs.statSync(full);
      return st.isFile() ? st.size : -1;
    } catch {
      return -1;
    }
  };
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
