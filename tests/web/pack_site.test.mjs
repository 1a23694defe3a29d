// The site's packer: pictures and sounds that share their content (the notebook's pages, a
// sound used twice) are encoded once, and every one of them is served whole.
//   node --test tests/web/pack_site.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

// A folder for a site's sources: stand-ins for the code, and the test scenes or none.
function siteSources(withFixtureScenes) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pack-site-'));
  const code = path.join(work, 'code');
  const assets = path.join(work, 'assets');
  fs.mkdirSync(code);
  fs.writeFileSync(path.join(code, 'roomescape.wasm'), 'wasm');
  fs.writeFileSync(path.join(code, 'roomescape.js'), '// glue');
  if (withFixtureScenes) fs.cpSync(path.join(fixtures, 'scenes'), path.join(assets, 'scenes'), { recursive: true });
  else fs.mkdirSync(path.join(assets, 'scenes'), { recursive: true });
  return { work, code, assets };
}

// An RGB PNG of smooth noise, w x h.
function noisePng(w, h) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const rows = Buffer.alloc((w * 3 + 1) * h);
  let seed = 12345;
  const random = () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 16) & 0xff;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const at = y * (w * 3 + 1) + 1 + x * 3;
      for (let c = 0; c < 3; c++) rows[at + c] = Math.min(255, ((x + y * (c + 1)) & 0xff) / 2 + random() / 4);
    }
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const fixtures = path.join(repo, 'tests/fixtures/web');

test('copies of one picture or sound packed at once are each served whole', () => {
  const { work, code, assets } = siteSources(true);
  try {
    // A picture the size of the canvas, so that its encoding takes a while.
    const picture = path.join(work, 'page.png');
    execFileSync('cwebp', ['-quiet', '-resize', '1080', '1920', '-o', picture + '.webp', '--',
      path.join(fixtures, 'pictures/big1.png')]);
    execFileSync('dwebp', ['-quiet', picture + '.webp', '-o', picture]);
    const pages = [];
    for (let i = 1; i <= 24; ++i) {
      const rel = `pictures/pages/page${i}.png`;
      fs.mkdirSync(path.dirname(path.join(assets, rel)), { recursive: true });
      fs.copyFileSync(picture, path.join(assets, rel));
      pages.push(rel);
      const sound = `sounds/copies/tap${i}.wav`;
      fs.mkdirSync(path.dirname(path.join(assets, sound)), { recursive: true });
      fs.copyFileSync(path.join(fixtures, 'sounds/tap.wav'), path.join(assets, sound));
      pages.push(sound);
    }
    const out = path.join(work, 'site');
    execFileSync(process.execPath, [path.join(repo, 'web/pack-site.mjs'), '--code', code,
      '--page', path.join(repo, 'web'), '--assets', assets, '--out', out,
      '--compress', path.join(work, 'cache')], { stdio: 'pipe' });
    const list = fs.readdirSync(out).find((f) => /^game\.[0-9a-f]+\.json$/.test(f));
    assert.ok(list, 'the site has its file list');
    const manifest = JSON.parse(fs.readFileSync(path.join(out, list), 'utf8'));
    const urls = [];
    for (const rel of pages) {
      const entry = manifest.files[rel];
      assert.ok(entry, `${rel} is in the file list`);
      const served = fs.readFileSync(path.join(out, entry.url));
      assert.ok(served.length > 0 && served.length === entry.bytes, `${rel} is served whole`);
      urls.push(entry.url);
    }
    assert.ok(urls.some((u) => u.endsWith('.webp')), 'the pictures are served as WebP');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('the install manifest has its id and shows the title and the room at their true sizes', () => {
  const { work, code, assets } = siteSources(true);
  try {
    const sizes = { 'pictures/title.png': [1080, 1920], 'pictures/views/view001.png': [640, 360] };
    for (const [rel, [w, h]] of Object.entries(sizes)) {
      const file = path.join(assets, rel);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      execFileSync('cwebp', ['-quiet', '-resize', String(w), String(h), '-o', file + '.webp', '--',
        path.join(fixtures, 'pictures/big2.png')]);
      execFileSync('dwebp', ['-quiet', file + '.webp', '-o', file]);
      fs.rmSync(file + '.webp');
    }
    const out = path.join(work, 'site');
    execFileSync(process.execPath, [path.join(repo, 'web/pack-site.mjs'), '--code', code,
      '--page', path.join(repo, 'web'), '--assets', assets, '--out', out,
      '--compress', path.join(work, 'cache')], { stdio: 'pipe' });
    const install = JSON.parse(fs.readFileSync(path.join(out, 'app.webmanifest'), 'utf8'));
    assert.equal(install.id, 'roomescape');
    assert.equal(install.screenshots.length, 2);
    for (const [shot, [w, h]] of install.screenshots.map((s, i) => [s, Object.values(sizes)[i]])) {
      assert.equal(shot.sizes, `${w}x${h}`, shot.src);
      assert.equal(shot.form_factor, 'narrow');
      assert.ok(fs.existsSync(path.join(out, shot.src)), `${shot.src} is served`);
      // Its size as a decoder reads it.
      const png = path.join(work, 'shot.png');
      execFileSync('dwebp', ['-quiet', path.join(out, shot.src), '-o', png]);
      const data = fs.readFileSync(png);
      assert.deepEqual([data.readUInt32BE(16), data.readUInt32BE(20)], [w, h], shot.src);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('a scene\'s first view is the pictures its objects show, not those their other components swap in later', () => {
  const { work, code, assets } = siteSources(false);
  try {
    fs.mkdirSync(path.join(assets, 'pictures'), { recursive: true });
    for (const name of ['shown', 'digit0', 'digit1', 'far']) fs.copyFileSync(path.join(fixtures, 'pictures/big1.png'), path.join(assets, `pictures/${name}.png`));
    const scene = {
      objects: [
        { name: 'Lock', position: [0, 0], size: [1080, 1920], components: [
          { type: 'Image', picture: 'pictures/shown.png' },
          { type: 'Dials', faces: ['pictures/digit0.png', 'pictures/digit1.png'] },
        ] },
        { name: 'Away', position: [5000, 0], size: [100, 100], components: [{ type: 'Image', picture: 'pictures/far.png' }] },
      ],
    };
    fs.writeFileSync(path.join(assets, 'scenes/splash.json'), JSON.stringify(scene));
    const out = path.join(work, 'site');
    execFileSync(process.execPath, [path.join(repo, 'web/pack-site.mjs'), '--code', code,
      '--page', path.join(repo, 'web'), '--assets', assets, '--out', out], { stdio: 'pipe' });
    const list = JSON.parse(fs.readFileSync(path.join(out, fs.readdirSync(out).find((f) => /^game\.[0-9a-f]+\.json$/.test(f))), 'utf8'));
    const pictures = list.scenes.splash.pictures;
    assert.deepEqual(pictures.filter((p) => p.first).map((p) => p.path), ['pictures/shown.png']);
    // The swapped-in ones are near it, before what lies off the screen.
    assert.deepEqual(pictures.map((p) => p.path).slice(1, 3).sort(), ['pictures/digit0.png', 'pictures/digit1.png']);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// A scene's texts in the game's four languages: beside the whole file, one form for each
// language holds only that language's versions (and the English one, which shows where a
// language has none); everything else, and a scene without such texts, stays as it is.
test('a scene with texts in four languages is also served in one form for each language', () => {
  const { work, code, assets } = siteSources(false);
  try {
    const words = (en) => ({ type: 'HintWords', en, ja: en + ' ja', ko: en + ' ko', zh: en + ' zh' });
    const room = {
      objects: [
        { name: 'Sign', components: [
          { type: 'Text', text: 'Bath' },
          { type: 'TextLocalizer', JapaneseText: '湯', JapaneseFontSize: 40, koreanText: '탕', koreanFontSize: 0, ChineseText: '湯', ChineseFontSize: 0 },
        ], children: [
          { name: 'Answer', components: [{ type: 'TapAnswer', idleWhen: [], en: 'No', ja: 'いいえ', ko: '아니요', zh: '否', strip: 'Strip' }] },
        ] },
        { name: 'Hints', components: [{ type: 'HintSteps', moreWords: words('More'), stages: [{ id: 's', steps: [words('Look')] }] }] },
        // A field of another component that happens to share a language's name is kept.
        { name: 'Other', components: [{ type: 'Notes', ja: 'kept' }] },
      ],
    };
    fs.writeFileSync(path.join(assets, 'scenes/room1.json'), JSON.stringify(room));
    fs.writeFileSync(path.join(assets, 'scenes/splash.json'), JSON.stringify({ objects: [{ name: 'Logo', components: [{ type: 'Text', text: 'Hi' }] }] }));
    const out = path.join(work, 'site');
    execFileSync(process.execPath, [path.join(repo, 'web/pack-site.mjs'), '--code', code,
      '--page', path.join(repo, 'web'), '--assets', assets, '--out', out], { stdio: 'pipe' });
    const list = JSON.parse(fs.readFileSync(path.join(out, fs.readdirSync(out).find((f) => /^game\.[0-9a-f]+\.json$/.test(f))), 'utf8'));
    assert.equal(list.scenes.splash.forLanguage, undefined, 'a scene without such texts has no forms');
    const entry = list.scenes.room1;
    assert.deepEqual(JSON.parse(fs.readFileSync(path.join(out, list.files[entry.file].url), 'utf8')), room, 'the whole file');
    const only = (code) => {
      const copy = JSON.parse(JSON.stringify(room));
      const localizer = copy.objects[0].components[1];
      for (const [field, c] of Object.entries({ JapaneseText: 'ja', JapaneseFontSize: 'ja', koreanText: 'ko', koreanFontSize: 'ko', ChineseText: 'zh', ChineseFontSize: 'zh' }))
        if (c !== code) delete localizer[field];
      const versions = [copy.objects[0].children[0].components[0], copy.objects[1].components[0].moreWords, copy.objects[1].components[0].stages[0].steps[0]];
      for (const v of versions) for (const c of ['ja', 'ko', 'zh']) if (c !== code) delete v[c];
      return copy;
    };
    const sw = fs.readFileSync(path.join(out, 'sw.js'), 'utf8');
    for (const code of ['en', 'ja', 'ko', 'zh']) {
      const form = entry.forLanguage[code];
      const data = fs.readFileSync(path.join(out, form.url));
      assert.equal(data.length, form.bytes, code);
      assert.deepEqual(JSON.parse(data.toString('utf8')), only(code), code);
      assert.ok(sw.includes(JSON.stringify(form.url)), `${code}: the worker keeps the form`);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// What a first visit waits for before it plays, the first views of the scenes from the first
// one to the first room, is served lighter; the same picture elsewhere (off the first view, or
// in a scene after the room) keeps the usual quality, and the list and the worker name each
// picture's one served file at its true size.
test('the first views on the way to the first room are served lighter, with a smaller copy, and only they', () => {
  const { work, code, assets } = siteSources(false);
  try {
    // A photograph-like picture (soft noise), for which lossy WebP is picked.
    const picture = path.join(work, 'view.png');
    fs.writeFileSync(picture, noisePng(256, 256));
    const names = ['title', 'views/view001', 'views/view002', 'end'];
    for (const n of names) {
      fs.mkdirSync(path.dirname(path.join(assets, `pictures/${n}.png`)), { recursive: true });
      fs.copyFileSync(picture, path.join(assets, `pictures/${n}.png`));
    }
    const shows = (name, picture, x = 0) => ({ name, position: [x, 0], size: [1080, 1080], components: [{ type: 'Image', picture }] });
    const scenes = {
      splash: [shows('Logo', 'pictures/splash.png')],
      title: [shows('Back', 'pictures/title.png')],
      room1: [shows('View1', 'pictures/views/view001.png'), shows('View2', 'pictures/views/view002.png', 1080)],
      ending1: [shows('End', 'pictures/end.png')],
    };
    for (const [name, objects] of Object.entries(scenes)) fs.writeFileSync(path.join(assets, `scenes/${name}.json`), JSON.stringify({ objects }));
    const out = path.join(work, 'site');
    execFileSync(process.execPath, [path.join(repo, 'web/pack-site.mjs'), '--code', code,
      '--page', path.join(repo, 'web'), '--assets', assets, '--out', out, '--compress', path.join(work, 'cache')], { stdio: 'pipe' });
    const list = JSON.parse(fs.readFileSync(path.join(out, fs.readdirSync(out).find((f) => /^game\.[0-9a-f]+\.json$/.test(f))), 'utf8'));
    const size = {};
    for (const n of names) {
      const file = list.files[`pictures/${n}.png`];
      size[n] = fs.statSync(path.join(out, file.url)).size;
      assert.equal(file.bytes, size[n], n);
      for (const scene of Object.values(list.scenes))
        for (const p of scene.pictures) if (p.path === `pictures/${n}.png`) assert.equal(p.bytes, size[n], `${n} in a scene's list`);
    }
    assert.ok(size.title < size.end && size['views/view001'] < size['views/view002'], JSON.stringify(size));
    assert.equal(size['views/view002'], size.end, 'the usual quality');
    // Each picture has one served file besides its lighter copy, and the worker keeps it at its
    // true size, never the copy.
    const served = fs.readdirSync(path.join(out, 'assets/pictures/views')).filter((f) => !/\.(br|gz)$/.test(f));
    assert.equal(served.filter((f) => !/-small\./.test(f)).length, 2, `${served}`);
    const sw = fs.readFileSync(path.join(out, 'sw.js'), 'utf8');
    const files = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(sw)[1]);
    const bytes = JSON.parse(/const BYTES = (\[[^\]]*\]);/.exec(sw)[1]);
    files.forEach((f, i) => assert.equal(bytes[i], fs.statSync(path.join(out, f)).size, f));
    for (const n of names) assert.ok(files.includes(list.files[`pictures/${n}.png`].url), n);
    // The first views after the first scene also come as a copy at three quarters of their
    // size, lighter still; nothing else has one.
    for (const n of names) {
      const small = list.files[`pictures/${n}.png`].small;
      if (n === 'title' || n === 'views/view001') {
        assert.ok(small, `${n} has no lighter copy`);
        const data = fs.readFileSync(path.join(out, small.url));
        assert.equal(small.bytes, data.length, n);
        assert.ok(small.bytes < size[n], `${n}: the copy ${small.bytes} is not lighter than ${size[n]}`);
        assert.equal(small.scale, 0.75);
        // A lossy WebP's frame header: 14 bits of width and of height.
        assert.deepEqual([data.readUInt16LE(26) & 0x3fff, data.readUInt16LE(28) & 0x3fff], [192, 192], n);
        assert.ok(!files.includes(small.url), `the worker keeps ${small.url}`);
      } else {
        assert.equal(small, undefined, `${n} has a lighter copy`);
      }
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
