// A small static file server for the browser test, the benchmark and scripts/web.sh: any
// folder, the right content types, the precompressed forms beside each file (name.br,
// name.gz) sent by the browser's Accept-Encoding, a year of caching for the files whose names
// carry their content's hash and none for the rest, and optional delays per path to play a
// slow phone connection. Can be stopped from the test (offline) and started again.
//   node tests/web/static_server.mjs DIR [--port N] [--host ADDRESS]
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.svg': 'image/svg+xml',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.opus': 'audio/ogg',
  '.mp3': 'audio/mpeg',
};
// name.0123456789.ext: the content's hash is in the name, so it never changes.
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Which stored form to send: brotli before gzip, as the browser accepts them.
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && Number(q.slice(2)) === 0) continue;
    if (name) out.add(name);
  }
  return out;
}

// delays: {"/assets/pictures/x.": 800} holds back every answer whose path starts so by that
// many milliseconds.
export function startServer(root, { delays = {}, port = 0, host = '127.0.0.1' } = {}) {
  const base = path.resolve(root);
  const served = [];
  // Each answer's path, who asked (the referring page or worker) and when it began and ended.
  const spans = [];
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    served.push(rel);
    const span = { path: rel, referer: String(req.headers.referer || ''), start: Date.now(), end: null };
    spans.push(span);
    res.on('close', () => { span.end = Date.now(); });
    const answer = () => {
      const encodings = accepted(req.headers['accept-encoding']);
      const forms = [['br', file + '.br'], ['gzip', file + '.gz']].filter(([e]) => encodings.has(e));
      let chosen = null;
      for (const [encoding, stored] of forms) {
        if (fs.existsSync(stored)) {
          chosen = { encoding, stored };
          break;
        }
      }
      fs.readFile(chosen ? chosen.stored : file, (err, data) => {
        if (err) {
          if (process.env.RE_WEB_SERVER_LOG) console.error(`static server: 404 ${rel}`);
          res.writeHead(404, { 'content-type': 'text/plain', 'cache-control': 'no-store' }).end('not found');
          return;
        }
        const headers = {
          'content-type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
          'content-length': data.length,
          'cache-control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
          'x-content-type-options': 'nosniff',
          vary: 'Accept-Encoding',
        };
        if (chosen) headers['content-encoding'] = chosen.encoding;
        if (!HASHED.test(file)) {
          // The rest is asked for again each time (the entry page, the worker, the install
          // manifest): an unchanged one is answered without its body, as common servers do.
          headers.etag = '"' + crypto.createHash('sha1').update(data).digest('hex').slice(0, 20) + '"';
          if (req.headers['if-none-match'] === headers.etag) {
            delete headers['content-length'];
            delete headers['content-encoding'];
            res.writeHead(304, headers).end();
            return;
          }
        }
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : data);
      });
    };
    const key = Object.keys(delays).find((k) => rel.startsWith(k));
    const delay = key ? delays[key] : 0;
    if (delay > 0) setTimeout(answer, delay);
    else answer();
  });
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  return new Promise((resolve) => {
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      resolve({
        url: `http://${host}:${bound}/`,
        port: bound,
        served,
        spans,
        close: () => new Promise((done) => {
          for (const s of sockets) s.destroy();
          server.close(done);
        }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  const opt = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : fallback;
  };
  if (!dir) {
    console.error('usage: static_server.mjs DIR [--port N] [--host ADDRESS]');
    process.exit(2);
  }
  const s = await startServer(dir, { port: Number(opt('--port', 8080)), host: opt('--host', '127.0.0.1') });
  console.log(`Serving ${dir} at ${s.url} (Ctrl-C stops)`);
}
