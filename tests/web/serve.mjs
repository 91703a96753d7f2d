#!/usr/bin/env node
// Serves the page's folder: node serve.mjs [DIR] [PORT] [HOST]. Localhost only unless HOST says
// otherwise (0.0.0.0 for the local network). The tests start it too, with port 0 (a free port),
// and read the address it prints.
//
// Every answer carries validators (ETag, Last-Modified) and is compressed where the browser takes
// gzip, so a file the browser already has costs a 304 and no body, and the game's 4.7 MB travel
// as about 1.9 MB. Anything a request can hold (a broken escape, a NUL, a folder, a link out of
// the folder, a FIFO, an unknown method) gets its error answer and never stops the server.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import zlib from 'node:zlib';
import { promisify } from 'node:util';

const gzip = promisify(zlib.gzip);

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.png': 'image/png',
};
// Already compressed: gzip would only cost time.
const STORED = new Set(['.png', '.jpg', '.zip', '.gz']);
// Far beyond any file of the page; a bigger one is not read into memory.
const MAX_FILE = 64 * 1024 * 1024;

// What each file is sent as, kept while the file stays as it is (same size, same time).
class Files {
  constructor(root) {
    this.root = root;
    this.kept = new Map();
  }

  async get(file, st) {
    const k = this.kept.get(file);
    if (k && k.size === st.size && k.mtimeMs === st.mtimeMs) return k.ready;
    const ready = this.load(file, st);
    this.kept.set(file, { size: st.size, mtimeMs: st.mtimeMs, ready });
    ready.catch(() => this.kept.delete(file));
    return ready;
  }

  async load(file, st) {
    const body = await fs.promises.readFile(file);
    const tag = crypto.createHash('sha256').update(body).digest('hex').slice(0, 24);
    const rep = { body, tag: `"${tag}"`, gz: null, gzTag: `"${tag}-gz"`, modified: new Date(st.mtimeMs).toUTCString(),
      mtime: Math.floor(st.mtimeMs / 1000) };
    if (!STORED.has(path.extname(file)) && body.length > 256) {
      const gz = await gzip(body, { level: 9 });
      if (gz.length < body.length) rep.gz = gz;
    }
    return rep;
  }
}

function takesGzip(req) {
  const accept = String(req.headers['accept-encoding'] || '');
  return accept.split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    if (name.trim().toLowerCase() !== 'gzip') return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// If-None-Match holds one of the file's tags (weakly compared, as a GET allows).
function matchesTag(header, rep) {
  if (header === undefined) return null;
  const tags = String(header).split(',').map((t) => t.trim().replace(/^W\//, ''));
  return tags.includes('*') || tags.includes(rep.tag) || tags.includes(rep.gzTag);
}

function plain(res, status, text, extra = {}) {
  const body = Buffer.from(text + '\n');
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': body.length,
    'X-Content-Type-Options': 'nosniff', ...extra });
  res.end(body);
}

export function serve(dir, options = {}) {
  if (typeof options === 'number') options = { port: options };
  const { port = 0, host = '127.0.0.1' } = options;
  const root = fs.realpathSync(path.resolve(dir));
  const files = new Files(root);
  // What the server sent, for the tests: body bytes in all, how often each path was sent whole,
  // and how often each was asked for (a 304 included).
  const stats = { bytes: 0, sent: new Map(), asked: new Map() };
  let holding = false;
  const held = new Set();

  async function answer(req, res) {
    if (holding) {
      // A test's weak network: the request is taken and never answered.
      held.add(res);
      res.on('close', () => held.delete(res));
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      plain(res, 405, 'only GET and HEAD', { Allow: 'GET, HEAD' });
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      plain(res, 400, 'bad address');
      return;
    }
    if (rel.includes('\0')) {
      plain(res, 400, 'bad address');
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    stats.asked.set(rel, (stats.asked.get(rel) || 0) + 1);
    const inside = (f) => f === root || f.startsWith(root + path.sep);
    const file = path.resolve(root, '.' + rel);
    if (!inside(file)) {
      plain(res, 403, 'outside the folder');
      return;
    }
    let st, real;
    try {
      real = await fs.promises.realpath(file);
      st = await fs.promises.stat(real);
    } catch {
      plain(res, 404, 'not found');
      return;
    }
    // Only regular files inside the folder, links included: never a FIFO, a device or a folder.
    if (!inside(real) || !st.isFile() || st.size > MAX_FILE) {
      plain(res, 404, 'not found');
      return;
    }
    const rep = await files.get(real, st);
    const gz = rep.gz && takesGzip(req);
    const headers = {
      'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
      // Kept, but asked about before each use: a new build shows at once, an old one costs a 304.
      'Cache-Control': 'no-cache',
      ETag: gz ? rep.gzTag : rep.tag,
      'Last-Modified': rep.modified,
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    const tagged = matchesTag(req.headers['if-none-match'], rep);
    const since = Date.parse(String(req.headers['if-modified-since'] || ''));
    if (tagged === true || (tagged === null && Number.isFinite(since) && rep.mtime <= Math.floor(since / 1000))) {
      res.writeHead(304, headers).end();
      return;
    }
    const body = gz ? rep.gz : rep.body;
    if (gz) headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    stats.bytes += body.length;
    stats.sent.set(rel, (stats.sent.get(rel) || 0) + 1);
    res.end(body);
  }

  const server = http.createServer((req, res) => {
    answer(req, res).catch((err) => {
      console.error(`serve: ${req.method} ${JSON.stringify(req.url)}: ${err.message}`);
      if (!res.headersSent) plain(res, 500, 'the file could not be read');
      else res.destroy();
    });
  });
  // A request the HTTP parser refuses (a broken request line, headers too large) closes its own
  // connection only.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.writableEnded) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  server.stats = stats;
  server.hold = (on) => {
    holding = on;
    if (!on) for (const res of held) res.destroy();
  };
  const close = server.close.bind(server);
  server.close = (cb) => {
    for (const res of held) res.destroy();
    close(cb);
    server.closeAllConnections();
    return server;
  };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}` || process.argv[1]?.endsWith('serve.mjs')) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve: ${process.argv[3]} is not a port`);
    process.exit(2);
  }
  Promise.resolve().then(() => serve(dir, { port, host })).then((server) => {
    const shown = host === '0.0.0.0' || host === '::' ? 'this machine\'s address' : host === '127.0.0.1' ? 'localhost' : host;
    console.log(`Tavrindo is at http://${shown}:${server.address().port}/ (Ctrl+C stops it)`);
    if (shown !== 'localhost') {
      console.log('A phone keeps the game offline only from a secure origin (https, or localhost): see the README.');
    }
  }, (err) => {
    console.error(`serve: ${err.message}`);
    process.exit(1);
  });
}
