// The game's own server (web/server.mjs), which a maker may put on the local network: every
// malformed request is answered 400 (or 405) and the server goes on serving, no request reads
// a file outside the site, and every answer carries the site's security headers and the right
// type. Raw request lines over a socket, as a careless or hostile client sends them.
//   node --test tests/web/server.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { SECURITY_HEADERS, TYPES, startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');

// A tiny site, and beside it (outside the served folder) a file no request may reach.
const SECRET = 'the-secret-outside-the-site';
let work;
let server;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'server-test-'));
  const site = path.join(work, 'site');
  fs.mkdirSync(path.join(site, 'assets'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>x</title>');
  fs.writeFileSync(path.join(site, 'assets', 'a.0123456789.js'), 'export {};');
  fs.writeFileSync(path.join(site, 'assets', 'LICENSE.txt'), 'licence');
  fs.writeFileSync(path.join(site, 'a b.txt'), 'spaced');
  fs.writeFileSync(path.join(work, 'secret.txt'), SECRET);
  server = await startServer(site);
});

after(async () => {
  await server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Sends the bytes as they are and reads the answer until the connection closes.
function raw(bytes) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1');
    const chunks = [];
    const timer = setTimeout(() => {
      socket.destroy();
      reject(new Error(`no answer to ${JSON.stringify(String(bytes))}`));
    }, 5000);
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', () => {});
    socket.on('close', () => {
      clearTimeout(timer);
      const text = Buffer.concat(chunks).toString('latin1');
      const status = /^HTTP\/1\.[01] (\d{3})/.exec(text);
      resolve({ status: status ? Number(status[1]) : null, text });
    });
    socket.write(Buffer.isBuffer(bytes) ? bytes : Buffer.from(bytes, 'latin1'));
    // A request the server still waits to read the end of is ended here; an answered one has
    // closed the connection by then (a client's end before the answer would lose it).
    const ending = setTimeout(() => socket.end(), 300);
    socket.on('close', () => clearTimeout(ending));
  });
}
const request = (line) => raw(`${line}\r\nHost: localhost\r\nConnection: close\r\n\r\n`);
const header = (text, name) => {
  const m = new RegExp(`^${name}: (.*)$`, 'im').exec(text.split('\r\n\r\n')[0]);
  return m ? m[1].trim() : null;
};

describe('the server', () => {
  test('answers each malformed request 400 or 405, and each good one as the file', async () => {
    const cases = [
      ['GET /a%00.png HTTP/1.1', 400],
      ['GET /%00 HTTP/1.1', 400],
      ['GET /%zz.png HTTP/1.1', 400],
      ['GET /% HTTP/1.1', 400],
      ['GET /%c3%28 HTTP/1.1', 400],
      ['GET /../secret.txt HTTP/1.1', 400],
      ['GET /assets/../../secret.txt HTTP/1.1', 400],
      ['GET /%2e%2e/secret.txt HTTP/1.1', 400],
      ['GET /..%2fsecret.txt HTTP/1.1', 400],
      ['GET /assets/%2e/LICENSE.txt HTTP/1.1', 400],
      ['GET /..%5csecret.txt HTTP/1.1', 400],
      ['GET /%0d%0aSet-Cookie:%20x=1 HTTP/1.1', 400],
      ['GET /a%09b HTTP/1.1', 400],
      ['GET index.html HTTP/1.1', 400],
      ['GET * HTTP/1.1', 400],
      ['GET /\x00 HTTP/1.1', 400],
      ['GET / HTTP/9.9', 400],
      ['BREW / HTTP/1.1', 400],
      ['POST / HTTP/1.1', 405],
      ['DELETE /index.html HTTP/1.1', 405],
      ['GET /nothing.png HTTP/1.1', 404],
      ['GET /assets HTTP/1.1', 404],
      ['GET / HTTP/1.1', 200],
      ['HEAD / HTTP/1.1', 200],
      ['GET /index.html?x=%zz&y=.. HTTP/1.1', 200],
      ['GET /a%20b.txt HTTP/1.1', 200],
      ['GET http://localhost/assets/LICENSE.txt HTTP/1.1', 200],
      ['GET /assets//LICENSE.txt HTTP/1.1', 200],
    ];
    for (const [line, status] of cases) {
      const answer = await request(line);
      assert.equal(answer.status, status, JSON.stringify(line));
      assert.ok(!answer.text.includes(SECRET), `${JSON.stringify(line)} read outside the site`);
      if (status === 405) assert.equal(header(answer.text, 'allow'), 'GET, HEAD');
      for (const [name, value] of Object.entries(SECURITY_HEADERS)) {
        assert.equal(header(answer.text, name), value, `${name} on ${JSON.stringify(line)}`);
      }
    }
    assert.equal((await request('GET /a%00.png HTTP/1.1')).status, 400, 'still answering after them all');
  });

  test('goes on serving through a stream of random request lines and paths', async () => {
    // A small fixed-seed generator, so a failure is the same on every run.
    let seed = 0x2545f491;
    const next = () => {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      return (seed >>> 0) / 0x100000000;
    };
    const pick = (list) => list[Math.floor(next() * list.length)];
    const pieces = ['/', '.', '..', '%', '%0', '%00', '%2e', '%2f', '%5c', '%c3', '%28', '%ff', '%zz', '\\',
      'index.html', 'assets', 'LICENSE.txt', 'secret.txt', '?', '#', ' ', '\t', '\x00', '\x7f', '\xff', 'é',
      '%u0041', '//', 'http://', ':', '@', '~', '*'];
    const methods = ['GET', 'HEAD', 'POST', 'OPTIONS', 'G\x00T', '', 'GET GET'];
    const versions = ['HTTP/1.1', 'HTTP/1.0', 'HTTP/2', '', 'HTTP/1.1 extra', 'http/1.1'];
    const statuses = new Map();
    const lines = [];
    for (let i = 0; i < 600; i++) {
      let target = next() < 0.8 ? '/' : '';
      const parts = 1 + Math.floor(next() * 6);
      for (let p = 0; p < parts; p++) target += pick(pieces);
      if (next() < 0.1) {
        // A few lines of random bytes altogether.
        target = Array.from({ length: 1 + Math.floor(next() * 40) }, () => String.fromCharCode(Math.floor(next() * 256))).join('');
      }
      lines.push(`${pick(methods)} ${target} ${pick(versions)}`);
    }
    for (let i = 0; i < lines.length; i += 8) {
      const answers = await Promise.all(lines.slice(i, i + 8).map((line) => request(line)));
      answers.forEach((answer, k) => {
        const line = lines[i + k];
        assert.ok(answer.status !== null || answer.text === '', `${JSON.stringify(line)}: ${JSON.stringify(answer.text.slice(0, 80))}`);
        assert.ok(answer.status === null || answer.status < 500, `${JSON.stringify(line)} answered ${answer.status}`);
        assert.ok(!answer.text.includes(SECRET), `${JSON.stringify(line)} read outside the site`);
        statuses.set(answer.status, (statuses.get(answer.status) || 0) + 1);
      });
    }
    // Random bytes after a good request line, and a header far too long.
    for (let i = 0; i < 20; i++) {
      const junk = Buffer.from(Array.from({ length: 200 }, () => Math.floor(next() * 256)));
      const answer = await raw(Buffer.concat([Buffer.from('GET / HTTP/1.1\r\n'), junk, Buffer.from('\r\n\r\n')]));
      assert.ok(answer.status === null || answer.status < 500);
    }
    const long = await request(`GET / HTTP/1.1\r\nX-Long: ${'x'.repeat(70000)}`);
    assert.ok(long.status === null || long.status >= 400, `a long header answered ${long.status}`);
    assert.ok(statuses.get(400) > 100, `most of them are malformed: ${JSON.stringify([...statuses])}`);
    assert.equal((await request('GET / HTTP/1.1')).status, 200, 'still serving');
  });

  test('names a type for every kind of file the built sites hold', (t) => {
    const sites = ['build/web/site', 'build/web/site-fixture'].map((s) => path.join(repo, s)).filter((s) => fs.existsSync(s));
    if (!sites.length) {
      t.skip('no web build');
      return;
    }
    const unknown = new Set();
    const walk = (dir) => {
      for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, entry.name);
        if (entry.isDirectory()) walk(p);
        else if (!/\.(br|gz)$/.test(entry.name) && !TYPES[path.extname(entry.name).toLowerCase()]) unknown.add(path.relative(dir, p));
      }
    };
    sites.forEach(walk);
    assert.deepEqual([...unknown], []);
  });
});
