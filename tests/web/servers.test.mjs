// Every server the web build guide documents, with exactly the configuration file it includes
// (web/servers/), and the game's own server beside them: each file of the site with its type,
// its stored brotli or gzip form by what the browser accepts (never compressed twice), `Vary`,
// a year of caching for hashed names and none for the rest, an unchanged entry page answered
// 304, the security headers; then a short play in chromium through each. A server missing from
// the machine is skipped with a note (scripts/install-deps.sh installs them all).
//   node --test tests/web/servers.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { PHONE, launch } from './browser.mjs';
import { serverNames, serverPresent, startNamedServer } from './servers.mjs';
import { SECURITY_HEADERS, startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const fixture = process.env.RE_WEB_SITE || path.join(repo, 'build/web/site-fixture');

// The fixture site, with the kinds of file only the shipped game holds added: a licence text,
// a WebP picture and an Opus sound.
let work;
let site;
let browser;
const find = (dir, pattern) => {
  const hit = fs.readdirSync(path.join(site, dir)).find((n) => pattern.test(n));
  assert.ok(hit, `no ${pattern} in ${dir}`);
  return path.posix.join(dir, hit);
};

before(async () => {
  assert.ok(fs.existsSync(path.join(fixture, 'index.html')), `no web build at ${fixture}`);
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'servers-test-'));
  fs.chmodSync(work, 0o755);
  site = path.join(work, 'site');
  fs.cpSync(fixture, site, { recursive: true });
  fs.mkdirSync(path.join(site, 'assets/licenses'));
  fs.writeFileSync(path.join(site, 'assets/licenses/FONTS.txt'), 'Fonts: free to use.\n');
  fs.copyFileSync(path.join(repo, 'tests/fixtures/web/pictures/big1.png'), path.join(site, 'assets/pictures/extra.0123456789.webp'));
  fs.writeFileSync(path.join(site, 'assets/sounds/extra.0123456789.opus'), Buffer.from('OggS\0\x02'));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// One answer as the server sent it: no decoding, no following.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}
const decode = (answer) => {
  const encoding = answer.headers['content-encoding'];
  if (encoding === 'br') return zlib.brotliDecompressSync(answer.body);
  if (encoding === 'gzip') return zlib.gunzipSync(answer.body);
  return answer.body;
};

// Each kind of file: where, its type, whether brotli and gzip forms lie beside it.
const kinds = () => [
  ['', /^text\/html; charset=utf-8$/i, true],
  ['sw.js', /^(text|application)\/javascript(; charset=utf-8)?$/i, true],
  ['app.webmanifest', /^application\/manifest\+json(; charset=utf-8)?$/i, true],
  [find('', /^loader\.[0-9a-f]{10}\.js$/), /^(text|application)\/javascript(; charset=utf-8)?$/i, true],
  [find('', /^roomescape\.[0-9a-f]{10}\.wasm$/), /^application\/wasm$/, true],
  [find('', /^game\.[0-9a-f]{10}\.json$/), /^application\/json(; charset=utf-8)?$/i, true],
  [find('assets/text', /^tables\.[0-9a-f]{10}\.bin$/), /^application\/octet-stream$/, true],
  [find('assets/pictures', /^big1\.[0-9a-f]{10}\.png$/), /^image\/png$/, false],
  ['assets/pictures/extra.0123456789.webp', /^image\/webp$/, false],
  [find('assets/sounds', /^tap\.[0-9a-f]{10}\.wav$/), /^audio\/(x-)?wav$/, false],
  ['assets/sounds/extra.0123456789.opus', /^audio\/ogg$/, false],
  ['assets/licenses/FONTS.txt', /^text\/plain(; charset=utf-8)?$/i, false],
];

async function checkHeaders(url) {
  for (const [rel, type, stored] of kinds()) {
    const file = fs.readFileSync(path.join(site, rel || 'index.html'));
    const hashed = /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(rel);
    for (const [accepts, encoding] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['identity', undefined]]) {
      const what = `/${rel} asked with ${accepts}`;
      const answer = await get(url + rel, { 'accept-encoding': accepts });
      assert.equal(answer.status, 200, what);
      assert.match(String(answer.headers['content-type']), type, what);
      assert.equal(answer.headers['content-encoding'], stored ? encoding : undefined, what);
      assert.ok(decode(answer).equals(file), `${what}: not the file's bytes once decoded`);
      if (stored) {
        const vary = String(answer.headers.vary || '').split(',').map((v) => v.trim().toLowerCase());
        assert.equal(vary.filter((v) => v === 'accept-encoding').length, 1, `${what}: Vary ${answer.headers.vary}`);
      }
      assert.equal(answer.headers['cache-control'], hashed ? 'public, max-age=31536000, immutable' : 'no-cache', what);
      for (const [name, value] of Object.entries(SECURITY_HEADERS)) assert.equal(answer.headers[name], value, `${what}: ${name}`);
    }
  }
  // The entry page, unchanged, comes again without its body.
  const page = await get(url, { 'accept-encoding': 'br, gzip' });
  assert.ok(page.headers.etag, 'no ETag on the entry page');
  const again = await get(url, { 'accept-encoding': 'br, gzip', 'if-none-match': page.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
}

// The fixture's start, its first scene change, and the service worker taking the page: all
// the site's files reached it with the types the page's policy and the worker accept.
async function play(url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`); });
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.roomescape && window.roomescape.firstFrameMs !== null, null, { timeout: 15000 });
    await page.evaluate(() => window.roomescape.command({ do: 'loadScene', scene: 'gallery' }));
    await page.waitForFunction(() => window.roomescape.dump().scene === 'gallery' && !window.roomescape.dump().waitingForScene,
      null, { timeout: 10000 });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
}

test('the web build guide includes each tested configuration file', () => {
  const guide = fs.readFileSync(path.join(repo, 'docs/web-build.md'), 'utf8');
  for (const file of fs.readdirSync(path.join(repo, 'web/servers'))) {
    assert.ok(guide.includes('`web/servers/' + file + '`'), `the guide does not name web/servers/${file}`);
  }
});

describe('the game\'s own server', () => {
  let server;
  before(async () => { server = await startServer(site); });
  after(async () => { await server?.close(); });
  test('types, stored forms, Vary, caching and security headers', async () => { await checkHeaders(server.url); });
});

for (const name of serverNames) {
  describe(name, { skip: serverPresent(name) ? false : `${name} is not installed` }, () => {
    let server;
    before(async () => { server = await startNamedServer(name, site); });
    after(async () => { await server?.close(); });
    test('types, stored forms, Vary, caching and security headers, with the guide\'s configuration', async () => {
      await checkHeaders(server.url);
    });
    test('plays in chromium', async () => { await play(server.url); });
  });
}
