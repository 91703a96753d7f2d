// The server of `make serve`: validators and gzip so that nothing is sent twice, and a hostile or
// broken request gets its error answer and never stops the server (it may serve a whole network).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './serve.mjs';

let dir, outside, server, port;
const script = 'var tav = 1;\n'.repeat(500);

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-serve-'));
  outside = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-outside-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>Tavrindo</title>\n');
  fs.writeFileSync(path.join(dir, 'index.js'), script);
  fs.writeFileSync(path.join(outside, 'secret.txt'), 'not for the network\n');
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(dir, 'link.txt'));
  fs.mkdirSync(path.join(dir, 'folder'));
  assert.equal(spawnSync('mkfifo', [path.join(dir, 'pipe.js')]).status, 0, 'mkfifo failed');
  server = await serve(dir, 0);
  port = server.address().port;
});

after(() => {
  server?.close();
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(outside, { recursive: true, force: true });
});

// One request as a browser would send it (the path exactly as given, never normalised).
function get(pathname, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: pathname, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.setTimeout(5000, () => req.destroy(new Error(`${method} ${pathname} got no answer in 5 s`)));
    req.on('error', reject);
    req.end();
  });
}

// Raw bytes on a connection, for requests no HTTP client would send.
function raw(text) {
  return new Promise((resolve, reject) => {
    const s = net.connect(port, '127.0.0.1', () => s.end(text));
    let got = '';
    s.setTimeout(5000, () => s.destroy(new Error('no answer in 5 s')));
    s.on('data', (d) => { got += d; });
    s.on('end', () => resolve(got));
    s.on('error', reject);
  });
}

test('a file the browser has costs a 304, and gzip is sent to a browser that takes it', async () => {
  const first = await get('/index.js', { 'Accept-Encoding': 'gzip, deflate, br' });
  assert.equal(first.status, 200);
  assert.equal(first.headers['content-encoding'], 'gzip');
  assert.match(first.headers.vary, /Accept-Encoding/);
  assert.ok(first.body.length < script.length / 4, `gzip sent ${first.body.length} of ${script.length} bytes`);
  assert.equal(zlib.gunzipSync(first.body).toString(), script);
  assert.ok(first.headers.etag && first.headers['last-modified'], 'no validators');

  const plain = await get('/index.js', { 'Accept-Encoding': 'identity' });
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.toString(), script);
  assert.notEqual(plain.headers.etag, first.headers.etag, 'two encodings share one ETag');

  for (const [what, headers] of [
    ['its ETag', { 'If-None-Match': first.headers.etag, 'Accept-Encoding': 'gzip' }],
    ['its weak ETag among others', { 'If-None-Match': `"other", W/${plain.headers.etag}` }],
    ['its date', { 'If-Modified-Since': first.headers['last-modified'] }],
  ]) {
    const again = await get('/index.js', headers);
    assert.equal(again.status, 304, `${what}: ${again.status}`);
    assert.equal(again.body.length, 0, what);
  }
  const changed = await get('/index.js', { 'If-None-Match': '"another build"' });
  assert.equal(changed.status, 200);
  const older = await get('/index.js', { 'If-Modified-Since': new Date(0).toUTCString() });
  assert.equal(older.status, 200);

  // A new build in the same place is sent whole, under a new tag.
  fs.writeFileSync(path.join(dir, 'index.js'), script + 'var tavNew = 2;\n');
  const rebuilt = await get('/index.js', { 'If-None-Match': plain.headers.etag });
  assert.equal(rebuilt.status, 200);
  assert.match(rebuilt.body.toString(), /tavNew/);
  fs.writeFileSync(path.join(dir, 'index.js'), script);
});

test('a hostile or broken request gets its error, and the server plays on', async () => {
  const cases = [
    ['/%E0%A4%A', 400], ['/%', 400], ['/index%00.html', 400], ['/../../../etc/passwd', 404],
    ['/%2e%2e/%2e%2e/etc/passwd', 404], ['/%2F..%2F..%2F..%2Fetc%2Fpasswd', 403], ['/..%5c..%5cetc%5cpasswd', 404], ['/link.txt', 404], ['/pipe.js', 404], ['/folder', 404],
    ['/no-such-file', 404], ['/?lang=de&seed=7', 200], ['/index.html?%E0%A4%A', 200],
  ];
  for (const [p, status] of cases) {
    const r = await get(p);
    assert.equal(r.status, status, `${p}: ${r.status}`);
    assert.ok(!r.body.toString().includes('not for the network'), `${p} read outside the folder`);
  }
  assert.equal((await get('/index.html', {}, 'POST')).status, 405);
  assert.equal((await get('/index.html', {}, 'HEAD')).body.length, 0);
  assert.match(await raw('NOT A REQUEST\r\n\r\n'), /^HTTP\/1\.1 400/);
  assert.match(await raw(`GET / HTTP/1.1\r\nHost: x\r\nX-Big: ${'a'.repeat(100000)}\r\n\r\n`), /^HTTP\/1\.1 4\d\d/);
  // Still serving after all of them.
  const r = await get('/');
  assert.equal(r.status, 200);
  assert.match(r.body.toString(), /Tavrindo/);
});

test('the command line refuses a bad port and a missing folder with a message', () => {
  const cli = path.join(path.dirname(new URL(import.meta.url).pathname), 'serve.mjs');
  for (const args of [[dir, 'eighty'], [path.join(dir, 'missing'), '0']]) {
    const r = spawnSync(process.execPath, [cli, ...args], { encoding: 'utf8', timeout: 10000 });
    assert.notEqual(r.status, 0, args.join(' '));
    assert.match(r.stderr, /^serve: /m, args.join(' '));
    assert.doesNotMatch(r.stderr, /at .*serve\.mjs/, 'a stack trace instead of a message');
  }
});
