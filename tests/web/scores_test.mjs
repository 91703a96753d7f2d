// The page compares with other players through a real tavrindo-server on a free port: the
// service comes from the page's address, nothing goes to it before the player has said yes to its
// host, the standing shows in the end panel, the service worker keeps no answer of it, and a
// service that stops and comes back loses nothing. A bad address is left unused.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { GamePage, launch, phone, playLevel2 as playLevel2AtOnce, repo, startServer, writePng } from './game_page.mjs';

const scoreServer = process.env.TAVRINDO_SERVER || path.join(repo, 'build/default/server/tavrindo-server');
const out = path.join(repo, 'build/web-test');
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-scores-'));
let server, base, origin, browser, service = null, servicePort = 0;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The service on `port` (0: a free one), counted as started once its whole line is written and
// it answers there.
async function startService(port) {
  const child = spawn(scoreServer, ['--db', path.join(dir, 'scores.sqlite'), '--port', String(port), '--allow-origin', origin],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  child.stdout.on('data', (d) => { said += d; });
  child.stderr.on('data', (d) => { said += d; });
  for (let i = 0; i < 100; i++) {
    const m = said.match(/listening on http:\/\/127\.0\.0\.1:(\d+)\n/);
    if (m) {
      try {
        if ((await fetch(`http://127.0.0.1:${m[1]}/v1/health`)).ok) {
          service = child;
          servicePort = Number(m[1]);
          return;
        }
      } catch { /* not yet */ }
    }
    await sleep(100);
  }
  child.kill();
  throw new Error(`the score service did not start: ${said}`);
}

async function stopService() {
  if (!service) return;
  const gone = new Promise((r) => service.once('exit', r));
  service.kill();
  await gone;
  service = null;
}

const serviceUrl = () => `http://127.0.0.1:${servicePort}`;

// Every attempt the service holds.
async function held() {
  const { DatabaseSync } = await import('node:sqlite').catch(() => ({}));
  if (DatabaseSync) {
    const db = new DatabaseSync(path.join(dir, 'scores.sqlite'), { readOnly: true });
    try { return db.prepare('SELECT count(*) AS n FROM attempts').get().n; } finally { db.close(); }
  }
  const { spawnSync } = await import('node:child_process');
  const r = spawnSync('python3', ['-c', 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM attempts").fetchone()[0])',
    path.join(dir, 'scores.sqlite')], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return Number(r.stdout.trim());
}

before(async () => {
  ({ server, base } = await startServer());
  origin = new URL(base).origin;
  browser = await launch();
  if (!fs.existsSync(scoreServer)) return;
  await startService(0);
  // Ten others have played Level2 today already, so the board gives standings.
  const day = new Date().toISOString().slice(0, 10);
  for (let i = 0; i < 10; i++) {
    const r = 180 + i * 20;
    const res = await fetch(`${serviceUrl()}/v1/attempts`, {
      method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Install-Id': (i + 4096).toString(16).padStart(32, '0') },
      body: JSON.stringify({ attempt: `others-${i}`, level: 1, day, result: r, rounds: [r, r, r, r, r], version: '0.1.0' }),
    });
    assert.equal(res.status, 201, `seeding the board: ${res.status} ${await res.text()}`);
  }
});

after(async () => {
  await stopService();
  await browser?.close();
  server?.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// Opts in on the settings page. A first attempt is played before, without comparing, its taps at
// once: the badges it earns and its best, which no later attempt beats, would take the end
// panel's extra line, where the standing shows afterwards.
async function optIn(game, address) {
  await game.goto(address + '&scene=Level2');
  await playLevel2AtOnce(game, 'touch');
  await game.goto(address);
  await game.waitUntil('LevelList shown true');
  await game.press('SettingsButton', 'touch');
  await game.waitUntil('SettingsPage shown true');
  await game.page.keyboard.press('End');
  await game.waitUntil('CompareButton shown true');
  for (let i = 0; i < 100; i++) {
    const at = await game.where('CompareButton');
    if (at.y > 60 && at.y < phone.height - 40) break;
    await sleep(50);
  }
  await sleep(200);
  await game.press('CompareButton', 'touch');
  await game.page.waitForFunction(() => Module.ccall('tav_web_check', 'number', ['number', 'string'],
    [Module.tavGame, 'expect CompareButton picture CheckMark']) === 0, { timeout: 5000 }).catch(() => {});
  await game.press('SettingsBackButton', 'touch');
  await game.waitUntil('SettingsPage shown false');
  // Stored in the browser before the page goes elsewhere.
  await game.page.waitForFunction(() => Module.tavStores > 0 && !Module.tavStoring, { timeout: 10000 });
  await sleep(300);
  await game.page.waitForFunction(() => !Module.tavStoring, { timeout: 10000 });
}

const asking = (game) => game.page.evaluate(() => !document.getElementById('scores-ask').hidden);
// What the page asked of the service (its own origin aside).
function serviceRequests(page) {
  const seen = [];
  page.on('request', (r) => { if (new URL(r.url()).port === String(servicePort)) seen.push(`${r.method()} ${new URL(r.url()).pathname}`); });
  return seen;
}

// The end panel's standing line, or why it never showed: what went to the service and came back.
async function standingShows(game, asked) {
  try {
    await game.waitUntil('EndPanel/Card/EndLine shown true', 10);
  } catch (e) {
    const s = await game.page.evaluate(() => JSON.stringify(Module.tavScores));
    throw new Error(`${e.message}; asked ${asked.join(', ')}; page ${s}; log ${game.log.filter((l) => !l.includes('GL Driver')).slice(-6).join(' | ')}`);
  }
}

// Level2 played by a human's finger: a quarter of a second after the frame turns red (a tap in
// the same few milliseconds is no result a person makes, and the service refuses it).
async function playLevel2(game) {
  await game.waitUntil('StartPanel shown true');
  await game.press('StartPanel/Card/StartButton', 'touch');
  await game.waitUntil('StartPanel shown false');
  for (let round = 0; round < 5; round++) {
    await game.waitUntil('Countdown shown false', 15);
    await game.waitUntil('Play/Frame color "1 0 0 1"', 15);
    await sleep(250);
    await game.press('Play/Frame', 'touch');
    if (round < 4) await game.waitUntil('Countdown shown true', 15);
  }
  await game.waitUntil('EndPanel shown true', 15);
}

// The end panel's extra line shows no standing (it is empty, or it shows a badge earned).
async function noStanding(game) {
  const shown = (await game.check('expect EndPanel/Card/EndLine shown true')).rc === 0;
  if (shown) assert.doesNotMatch(await game.textOf('EndPanel/Card/EndLine/Text'), /Faster than|Schneller als/);
}

// Level2 again from its end panel.
async function playAgain(game) {
  await game.press('EndPanel/Card/RetryButton', 'touch');
  await playLevel2(game);
}

test('the page asks before it sends to the address\'s service, then shows where the player stands', { skip: !fs.existsSync(scoreServer) && 'no tavrindo-server in this build' }, async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    const asked = serviceRequests(page);
    const game = new GamePage(page, base);
    const before = await held();
    const address = `seed=7&lang=en&ads=nofill&scores=${encodeURIComponent(serviceUrl())}`;
    await optIn(game, address);
    assert.equal(await asking(game), false, 'asked before anything was to be sent');

    // The attempt is the first thing to send: the page asks, and sends nothing meanwhile.
    await game.goto(address + '&scene=Level2');
    await playLevel2(game);
    await page.waitForFunction(() => !document.getElementById('scores-ask').hidden, { timeout: 10000 });
    const question = await page.$eval('#scores-ask-text', (e) => [e.textContent, e.querySelector('b').textContent]);
    assert.equal(question[1], `127.0.0.1:${servicePort}`);
    assert.match(question[0], /would send your results to 127\.0\.0\.1:\d+ to compare/);
    assert.equal(await page.$eval('#scores-send', (e) => e.textContent), 'Send');
    await sleep(1500);
    assert.deepEqual(asked, [], 'requests went before the player said yes');
    assert.equal(await held(), before);
    await noStanding(game);
    writePng(PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' }))), path.join(out, 'scores-ask-en.png'));

    await page.click('#scores-send');
    await standingShows(game, asked);
    assert.match(await game.textOf('EndPanel/Card/EndLine/Text'), /^Faster than \d+ % of 11 players$/);
    assert.equal(await held(), before + 1);
    assert.ok(asked.includes('POST /v1/attempts'), asked.join(', '));
    assert.ok(asked.some((r) => r.startsWith('GET /v1/levels/1/standing')), asked.join(', '));
    await sleep(300);
    writePng(PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' }))), path.join(out, 'scores-standing-en.png'));

    // The service worker keeps the game's files and none of the service's answers.
    await page.waitForFunction(() => navigator.serviceWorker.controller || navigator.serviceWorker.ready, { timeout: 10000 });
    const kept = await page.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) for (const r of await (await caches.open(name)).keys()) urls.push(r.url);
      return urls;
    });
    assert.ok(kept.every((u) => !u.includes('/v1/')), kept.join(', '));

    // The yes is kept: after a reload the page sends without asking, and the standing shows.
    await game.reload();
    await playLevel2(game);
    await standingShows(game, asked);
    assert.match(await game.textOf('EndPanel/Card/EndLine/Text'), /^Faster than \d+ % of 11 players$/);
    assert.equal(await page.evaluate(() => Module.tavScores.asked), 0);
    assert.equal(await asking(game), false);
    assert.equal(await held(), before + 2);

    // The service stops: the attempt waits in the round log, the end panel shows nothing.
    await stopService();
    await playAgain(game);
    await sleep(1500);
    await noStanding(game);
    // Back on its address: the game sends what waited with its next attempt, and stands again.
    await startService(servicePort);
    await playAgain(game);
    await standingShows(game, asked);
    for (let i = 0; i < 50 && await held() < before + 4; i++) await sleep(100);
    assert.equal(await held(), before + 4, 'an attempt was lost while the service was away');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('a player who does not send to the host sends nothing, and a bad address is left unused', { skip: !fs.existsSync(scoreServer) && 'no tavrindo-server in this build' }, async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    const asked = serviceRequests(page);
    const game = new GamePage(page, base);
    const before = await held();
    const address = `seed=7&lang=de&ads=nofill&scores=${encodeURIComponent(serviceUrl())}`;
    await optIn(game, address);
    await game.goto(address + '&scene=Level2');
    await playLevel2(game);
    await page.waitForFunction(() => !document.getElementById('scores-ask').hidden, { timeout: 10000 });
    assert.match(await page.$eval('#scores-ask-text', (e) => e.textContent), /^Diese Seite würde deine Ergebnisse an 127\.0\.0\.1:\d+ senden/);
    assert.equal(await page.$eval('#scores-keep', (e) => e.textContent), 'Nicht senden');
    await sleep(300);
    writePng(PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' }))), path.join(out, 'scores-ask-de.png'));
    await page.click('#scores-keep');
    await page.waitForFunction(() => document.getElementById('scores-ask').hidden);
    await sleep(1500);
    await noStanding(game);
    assert.deepEqual(asked, []);
    assert.equal(await held(), before);

    // Plain http to another machine, a query, garbage: the game starts without a service.
    for (const bad of ['http://example.com', 'https://x.example/?a=1', 'javascript:alert(1)', 'x'.repeat(2000)]) {
      const log = [];
      const p = await context.newPage();
      p.on('console', (m) => log.push(m.text()));
      const g = new GamePage(p, base);
      await g.goto(`seed=7&scores=${encodeURIComponent(bad)}`);
      await g.waitUntil('LevelList shown true');
      await g.press('SettingsButton');
      await g.waitUntil('SettingsPage shown true');
      const card = await g.check('expect CompareCard shown true');
      assert.notEqual(card.rc, 0, `a compare card for ${bad.slice(0, 40)}`);
      assert.ok(log.some((l) => l.includes('scores= is left unused')), `no word on ${bad.slice(0, 40)}: ${log.join(' | ')}`);
      assert.deepEqual(g.errors, []);
      await p.close();
    }
  } finally {
    await context.close();
  }
});
