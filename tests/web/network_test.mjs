// The page as a phone on a poor connection meets it: what a first visit and a later start cost
// on the wire, a start while the network holds every request, a new build that arrives in the
// background and plays whole at the next start, and page files that say nothing of where they
// were built.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GamePage, launch, repo, webDir } from './game_page.mjs';
import { serve } from './serve.mjs';

const BUILD_FILES = ['/index.html', '/index.js', '/index.wasm', '/index.data'];
let browser;
const scratch = [];

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const d of scratch) fs.rmSync(d, { recursive: true, force: true });
});

// The page's folder copied, so that a test can put a new build in its place.
function copyOfThePage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-page-'));
  scratch.push(dir);
  fs.cpSync(webDir, dir, { recursive: true });
  return dir;
}

async function servedCopy() {
  const dir = copyOfThePage();
  const server = await serve(dir, 0);
  return { dir, server, base: `http://127.0.0.1:${server.address().port}/index.html` };
}

function buildOf(dir) {
  const m = /src="index\.js\?v=([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'));
  assert.ok(m, 'index.html names no build');
  return m[1];
}

// What the server has sent since `mark` (from snapshot()).
function snapshot(server) {
  return { bytes: server.stats.bytes, sent: new Map(server.stats.sent) };
}
function sentSince(server, mark) {
  const whole = [];
  for (const [p, n] of server.stats.sent) if (n > (mark.sent.get(p) || 0)) whole.push(p);
  return { bytes: server.stats.bytes - mark.bytes, whole: whole.sort() };
}

// The worker keeps the build that index.html names; resolves once the kept page names `build`.
async function keptBuild(page, build, seconds = 30) {
  await page.waitForFunction(async (b) => {
    const kept = await caches.match('index.html');
    return !!kept && (await kept.text()).includes('index.js?v=' + b);
  }, { timeout: seconds * 1000, polling: 100 }, build);
}

// A start in a new tab, as a player opening the game again.
async function start(context, base, query = 'seed=6', seconds = 60) {
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const game = new GamePage(page, base);
  await page.goto(base + '?' + query, { waitUntil: 'domcontentloaded', timeout: seconds * 1000 });
  await page.waitForFunction(() => document.body.dataset.ready || document.body.dataset.failed,
    { timeout: seconds * 1000 });
  assert.equal(await page.evaluate(() => document.body.dataset.failed || ''), '');
  return game;
}

// A first visit in a new tab, until the worker has kept the build; the tab then closes unless
// the test wants it.
async function firstVisit(context, base, dir, keepOpen = false) {
  const first = await start(context, base);
  await first.page.evaluate(() => navigator.serviceWorker.ready);
  await keptBuild(first.page, buildOf(dir));
  if (!keepOpen) await first.page.close();
  return first;
}

// Names the build in the folder again, as the build does after its link; returns the name.
function stamp(dir) {
  const r = spawnSync('cmake', [`-DOUT=${dir}`, '-P', path.join(repo, 'src/platform/web/stamp_page.cmake')],
    { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return buildOf(dir);
}

// The files this page was built from: the same build's index.js, index.wasm and index.data.
async function filesOfThisStart(page) {
  return page.evaluate(() => ({
    build: tavBuild,
    files: performance.getEntriesByType('resource').map((e) => new URL(e.name))
      .filter((u) => /\/index\.(js|wasm|data)$/.test(u.pathname))
      .map((u) => u.pathname.split('/').pop() + '?v=' + u.searchParams.get('v')).sort(),
  }));
}

test('a first visit sends each file once, compressed; a later start sends almost nothing', async () => {
  const { server, base, dir } = await servedCopy();
  const context = await browser.createBrowserContext();
  try {
    const raw = BUILD_FILES.reduce((n, f) => n + fs.statSync(path.join(dir, f)).size, 0);
    const first = await firstVisit(context, base, dir, true);
    const visit = sentSince(server, { bytes: 0, sent: new Map() });
    console.log(`first visit: ${(visit.bytes / 1e6).toFixed(2)} MB sent for ${(raw / 1e6).toFixed(2)} MB of page`);
    // The game's three files once each (index.html, 1.5 KB, comes again for the worker: the start's
    // address carried the settings).
    for (const f of BUILD_FILES.slice(1)) assert.equal(server.stats.sent.get(f), 1, `${f} was sent ${server.stats.sent.get(f) || 0} times`);
    assert.ok(visit.bytes < raw * 0.5, `the first visit sent ${visit.bytes} bytes`);
    await first.page.close();

    const mark = snapshot(server);
    const again = await start(context, base);
    await again.waitUntil('LevelList shown true');
    // Give the worker's question about a new build time to be answered.
    await new Promise((r) => setTimeout(r, 1500));
    const later = sentSince(server, mark);
    console.log(`a later start: ${later.bytes} bytes sent (${later.whole.join(' ') || 'no file whole'})`);
    assert.deepEqual(later.whole.filter((f) => BUILD_FILES.includes(f)), []);
    assert.ok(later.bytes < 16000, `a later start sent ${later.bytes} bytes`);
    assert.deepEqual(again.errors, []);
  } finally {
    await context.close();
    server.close();
  }
});

test('a start on a network that never answers plays the kept copy at once', async () => {
  const { server, base, dir } = await servedCopy();
  const context = await browser.createBrowserContext();
  try {
    await firstVisit(context, base, dir);
    // One bar of signal: every request is taken and never answered.
    server.hold(true);
    const game = await start(context, base, 'seed=6', 15);
    await game.waitUntil('LevelList shown true');
    assert.deepEqual(await filesOfThisStart(game.page), {
      build: buildOf(dir), files: ['index.data', 'index.js', 'index.wasm'].map((f) => `${f}?v=${buildOf(dir)}`),
    });
    assert.deepEqual(game.errors, []);
  } finally {
    server.hold(false);
    await context.close();
    server.close();
  }
});

test('a new build arrives in the background and plays, all of its files together, at the next start', async () => {
  const { server, base, dir } = await servedCopy();
  const context = await browser.createBrowserContext();
  try {
    const old = buildOf(dir);
    await firstVisit(context, base, dir);

    // A new build of the game where only index.js changed.
    fs.appendFileSync(path.join(dir, 'index.js'), '\nvar tavTestBuild = 2;\n');
    const fresh = stamp(dir);
    assert.notEqual(fresh, old);

    // This start plays the kept build at once; the new one is fetched behind it.
    const mark = snapshot(server);
    const second = await start(context, base);
    assert.deepEqual(await filesOfThisStart(second.page),
      { build: old, files: ['index.data', 'index.js', 'index.wasm'].map((f) => `${f}?v=${old}`) });
    assert.equal(await second.page.evaluate(() => typeof tavTestBuild), 'undefined');
    await keptBuild(second.page, fresh);
    const update = sentSince(server, mark);
    console.log(`the new build: ${update.bytes} bytes sent (${update.whole.join(' ')})`);
    assert.deepEqual(update.whole.filter((f) => BUILD_FILES.includes(f)), ['/index.html', '/index.js']);
    await second.waitUntil('LevelList shown true');
    await second.page.close();

    // The next start: the new build, whole.
    const third = await start(context, base);
    assert.deepEqual(await filesOfThisStart(third.page),
      { build: fresh, files: ['index.data', 'index.js', 'index.wasm'].map((f) => `${f}?v=${fresh}`) });
    assert.equal(await third.page.evaluate(() => tavTestBuild), 2);
    await third.waitUntil('LevelList shown true');
    // The build before the old one is dropped; the old one stays for a tab that started on it.
    const kept = await third.page.evaluate(async () =>
      (await (await caches.open('tavrindo-page')).keys()).map((r) => new URL(r.url).searchParams.get('v')).filter(Boolean));
    assert.deepEqual([...new Set(kept)].sort(), [fresh, old].sort());
    assert.deepEqual(third.errors, []);
  } finally {
    await context.close();
    server.close();
  }
});

test('a page that names a build whose files are not all there yet changes nothing', async () => {
  const { server, base, dir } = await servedCopy();
  const context = await browser.createBrowserContext();
  try {
    const old = buildOf(dir);
    await firstVisit(context, base, dir);
    // Half way through putting a new build in place: index.html names it, index.js is still the
    // old one.
    const js = path.join(dir, 'index.js');
    const oldJs = fs.readFileSync(js);
    fs.appendFileSync(js, '\nvar tavTestBuild = 3;\n');
    const fresh = stamp(dir);
    const newJs = fs.readFileSync(js);
    fs.writeFileSync(js, oldJs);
    const asked = () => server.stats.asked.get('/index.data') || 0;
    const before = asked();
    const second = await start(context, base);
    await second.waitUntil('LevelList shown true');
    // The worker has asked for the files the new page names (the last of them too)...
    for (let i = 0; i < 100 && asked() === before; i++) await new Promise((r) => setTimeout(r, 100));
    assert.ok(asked() > before, 'the worker never asked for the new build');
    await new Promise((r) => setTimeout(r, 1000));
    // ...and kept none of them: the old build is still the one that starts.
    const kept = await second.page.evaluate(async () => (await (await caches.match('index.html')).text()));
    assert.ok(kept.includes('index.js?v=' + old), 'the kept page names the half-built build');
    await second.page.close();
    const third = await start(context, base);
    assert.equal((await filesOfThisStart(third.page)).build, old);
    assert.equal(await third.page.evaluate(() => typeof tavTestBuild), 'undefined');
    await third.page.close();
    // The build in place at last: the next start's worker keeps it.
    fs.writeFileSync(js, newJs);
    const fourth = await start(context, base);
    await keptBuild(fourth.page, fresh);
    assert.deepEqual(fourth.errors, []);
  } finally {
    await context.close();
    server.close();
  }
});

test('the page\'s files hold nothing of the folder they were built in, nor of the moment', () => {
  const places = [repo, path.resolve(webDir), path.join(repo, 'build')].map((p) => fs.realpathSync(p));
  for (const f of fs.readdirSync(webDir)) {
    const bytes = fs.readFileSync(path.join(webDir, f));
    for (const p of places) assert.ok(!bytes.includes(p), `${f} holds ${p}`);
  }
  // The link as it would come out in another folder, at another moment: the data package named by
  // another absolute path, under another random id. The page's files come out the same.
  const dir = copyOfThePage();
  const js = fs.readFileSync(path.join(webDir, 'index.js'), 'utf8');
  assert.match(js, /"package_uuid":"[0-9a-f-]{36}"/);
  fs.writeFileSync(path.join(dir, 'index.js'), js
    .replace('PACKAGE_NAME="index.data"', 'PACKAGE_NAME="/home/someone/else/build/web/index.data"')
    .replaceAll('"datafile_index.data"', '"datafile_/home/someone/else/build/web/index.data"')
    .replace(/"package_uuid":"[0-9a-f-]{36}"/, `"package_uuid":"${crypto.randomUUID()}"`));
  stamp(dir);
  for (const f of ['index.js', 'index.html'])
    assert.ok(fs.readFileSync(path.join(dir, f)).equals(fs.readFileSync(path.join(webDir, f))), `${f} differs`);
});
