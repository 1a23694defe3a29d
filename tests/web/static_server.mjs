// A small static file server on the loopback address for the browser test and the
// benchmark: any folder, the right content types, and optional delays per path to play a
// slow phone connection.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
};

// delays: {"/assets/pictures/x.png": 800} holds that answer back so many milliseconds.
export function startServer(root, { delays = {} } = {}) {
  const base = path.resolve(root);
  const served = [];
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
    const answer = () =>
      fs.readFile(file, (err, data) => {
        if (err) {
          if (process.env.RE_WEB_SERVER_LOG) console.error(`static server: 404 ${rel}`);
          res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
          return;
        }
        res.writeHead(200, {
          'content-type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
          'content-length': data.length,
          'cache-control': 'no-store',
        });
        res.end(data);
      });
    const delay = delays[rel] || 0;
    if (delay > 0) setTimeout(answer, delay);
    else answer();
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        served,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}
