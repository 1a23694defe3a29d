// The game's own static file server (scripts/web.sh serves the site with it; the browser tests
// and the benchmarks too): any folder, the right content type for every file the site holds,
// the precompressed forms beside each file (name.br, name.gz) sent by the browser's
// Accept-Encoding, a year of caching for the files whose names carry their content's hash and
// none for the rest, the site's security headers on every answer, and optional delays per path
// to play a slow phone connection. A malformed request (a bad escape, a NUL or other control
// character, a `..` step, a method other than GET and HEAD) is answered 400 (405) and the
// server goes on; nothing a client sends stops it. Can be stopped from the test (offline) and
// started again.
//   node web/server.mjs DIR [--port N] [--host ADDRESS]
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const TYPES = {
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
  '.txt': 'text/plain; charset=utf-8',
  '.bin': 'application/octet-stream',
};
// Sent with every answer, as the documented server configurations (web/servers) send them:
// no other site may frame the game, no answer is read as another type than it says, and
// nothing of the game's addresses goes to another site. The entry page's own policy (in its
// <meta>, with the style sheet's hash) still holds beside this one; both must allow a load.
export const SECURITY_HEADERS = {
  'content-security-policy':
    "frame-ancestors 'self'; object-src 'none'; base-uri 'self'; form-action 'none'",
  'x-content-type-options': 'nosniff',
  'referrer-policy': 'same-origin',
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

// The file a request's target names, from the site's folder down (a folder's index.html), or
// null where the target is malformed: not a path, a bad percent-escape, a NUL or any other
// control character, a backslash, or a `.` or `..` step (before or after decoding).
export function sitePath(target) {
  if (typeof target !== 'string') return null;
  // The absolute form a proxy sends names the same path.
  const absolute = /^https?:\/\/[^/?#]*/i.exec(target);
  if (absolute) target = target.slice(absolute[0].length) || '/';
  if (!target.startsWith('/')) return null;
  const raw = target.split(/[?#]/, 1)[0];
  let rel;
  try {
    rel = decodeURIComponent(raw);
  } catch {
    return null;
  }
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u001f\u007f\\]/.test(rel)) return null;
  if (rel.split('/').some((step) => step === '.' || step === '..')) return null;
  return rel.endsWith('/') ? rel + 'index.html' : rel;
}

// delays: {"/assets/pictures/x.": 800} holds back every answer whose path starts so by that
// many milliseconds.
export function startServer(root, { delays = {}, port = 0, host = '127.0.0.1' } = {}) {
  const base = path.resolve(root);
  const served = [];
  // Each answer's path, who asked (the referring page or worker) and when it began and ended.
  const spans = [];
  const refuse = (res, status, extra = {}) => {
    if (res.headersSent) {
      res.destroy();
      return;
    }
    res.writeHead(status, { ...SECURITY_HEADERS, 'content-type': 'text/plain', 'cache-control': 'no-store', ...extra });
    res.end(status === 404 ? 'not found' : status === 405 ? 'not allowed' : 'bad request');
  };
  const handle = (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      refuse(res, 405, { allow: 'GET, HEAD' });
      return;
    }
    const rel = sitePath(req.url);
    if (rel === null) {
      refuse(res, 400);
      return;
    }
    const file = path.join(base, '.' + rel);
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
          if (process.env.RE_WEB_SERVER_LOG) console.error(`server: 404 ${rel}`);
          refuse(res, 404);
          return;
        }
        const headers = {
          ...SECURITY_HEADERS,
          'content-type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
          'content-length': data.length,
          'cache-control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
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
    const safely = () => {
      try {
        answer();
      } catch (e) {
        if (process.env.RE_WEB_SERVER_LOG) console.error(`server: ${e.message}`);
        refuse(res, 500);
      }
    };
    if (delay > 0) setTimeout(safely, delay);
    else safely();
  };
  const server = http.createServer((req, res) => {
    res.on('error', () => res.destroy());
    try {
      handle(req, res);
    } catch (e) {
      if (process.env.RE_WEB_SERVER_LOG) console.error(`server: ${e.message}`);
      refuse(res, 500);
    }
  });
  // A request line or header node's parser refuses: 400, and the connection closed.
  const badRequest = 'HTTP/1.1 400 Bad Request\r\n' +
    Object.entries(SECURITY_HEADERS).map(([name, value]) => `${name}: ${value}\r\n`).join('') +
    'Connection: close\r\nContent-Length: 0\r\n\r\n';
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) socket.end(badRequest);
    else socket.destroy();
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
    console.error('usage: server.mjs DIR [--port N] [--host ADDRESS]');
    process.exit(2);
  }
  const s = await startServer(dir, { port: Number(opt('--port', 8080)), host: opt('--host', '127.0.0.1') });
  console.log(`Serving ${dir} at ${s.url} (Ctrl-C stops)`);
}
