// The round log in the page: a level played leaves its rounds in rounds.sqlite beside the
// records, in the browser's storage, through a reload; a second tab writes none; the records
// ZIP carries the log and a restore puts it back, or refuses a bad one with nothing replaced.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GamePage, download, launch, openRecords, playLevel2, repo, startServer, upload } from './game_page.mjs';

let server, base, browser;
// The schema version the game's round log is at now.
const schemaVersion = Number(fs.readFileSync(path.join(repo, 'src/persistence/round_log.h'), 'utf8')
  .match(/kSchemaVersion = (\d+);/)[1]);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-rounds-'));

before(async () => {
  ({ server, base } = await startServer());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Python's own SQLite reads a log: what it holds, and whether SQLite finds it whole.
function readLog(file) {
  const r = spawnSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
one = lambda sql: db.execute(sql).fetchone()[0]
print(json.dumps({
  "check": one("PRAGMA integrity_check"),
  "version": one("PRAGMA user_version"),
  "journal": one("PRAGMA journal_mode"),
  "attempts": db.execute("SELECT level_id, abandoned, input, imported FROM attempts ORDER BY id").fetchall(),
  "rounds": one("SELECT count(*) FROM rounds"),
}))`, file], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout);
}

// The page's log as its file system holds it (null when there is none), read by Python's SQLite.
let copies = 0;
async function pageLog(game) {
  const bytes = await game.page.evaluate(() =>
    FS.analyzePath('/records/rounds.sqlite').exists ? Array.from(FS.readFile('/records/rounds.sqlite')) : null);
  if (!bytes) return null;
  const file = path.join(scratch, `page-${++copies}.sqlite`);
  fs.writeFileSync(file, Buffer.from(bytes));
  return readLog(file);
}

const files = (game) => game.page.evaluate(() => FS.readdir('/records').filter((f) => f.startsWith('rounds')));
const stored = (game) => game.page.waitForFunction(() => !Module.tavStoring && Module.tavStores > 0, { timeout: 10000 });

test('a level played in the page leaves its rounds in the log, and they are there after a reload', async () => {
  const context = await browser.createBrowserContext();
  try {
    const game = await GamePage.open(context, base, 'seed=7&scene=Level2');
    assert.equal(await pageLog(game), null, 'a new player has a log before playing');
    await playLevel2(game, 'mouse');
    await stored(game);
    await game.reload();
    const log = await pageLog(game);
    assert.ok(log, 'the log is not in the browser after a reload');
    assert.equal(log.check, 'ok');
    assert.equal(log.version, schemaVersion);
    // A rollback journal, which exists only while a write is under way: the page's storage
    // holds the one database file and nothing beside it.
    assert.equal(log.journal, 'delete');
    assert.deepEqual(log.attempts, [[1, 0, 'mouse', 0]]);
    assert.equal(log.rounds, 5);
    assert.deepEqual(await files(game), ['rounds.sqlite']);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

// The round log a downloaded archive carries, extracted to `entry` and read (null without one).
function logInZip(zip, entry) {
  const r = spawnSync('python3', ['-c', `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
if "rounds.sqlite" in z.namelist():
    open(sys.argv[2], "wb").write(z.read("rounds.sqlite"))
    print("yes")`, zip, entry], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout.trim() === 'yes' ? readLog(entry) : null;
}

test('a second tab writes nothing into the log, and opens it once it takes the records over', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await GamePage.open(context, base, 'seed=1&scene=Level2');
    await playLevel2(first, 'mouse');
    await stored(first);
    const second = await GamePage.open(context, base, 'seed=1&scene=Level2');
    assert.equal(await second.page.evaluate(() => !!Module.tavReadOnly), true);
    const read = await second.page.evaluate(() => Array.from(FS.readFile('/records/rounds.sqlite')));
    await playLevel2(second, 'mouse');
    await new Promise((r) => setTimeout(r, 300));
    // Not even in its own memory: the file is as the second tab read it, and nothing lies beside it.
    assert.deepEqual(await second.page.evaluate(() => Array.from(FS.readFile('/records/rounds.sqlite'))), read);
    assert.deepEqual(await files(second), ['rounds.sqlite']);
    assert.equal(await second.page.evaluate(() => Module.tavStores), 0);
    // The first tab closes: the second takes the records over, and the log with them, as the
    // first tab stored it (what it hands over in a download).
    await first.page.close();
    await second.page.waitForFunction(() => !Module.tavReadOnly, { timeout: 10000 });
    await second.press('EndPanel/Card/MenuButton');
    await openRecords(second);
    const handedOver = logInZip(await download(second), path.join(scratch, 'handed-over.sqlite'));
    assert.ok(handedOver, 'the tab that took over has no round log');
    assert.deepEqual(handedOver.attempts, [[1, 0, 'mouse', 0]]);
    assert.equal(handedOver.rounds, 5);
    await second.page.close();
    const again = await GamePage.open(context, base, 'seed=1');
    const log = await pageLog(again);
    assert.equal(log.check, 'ok');
    assert.deepEqual(log.attempts, [[1, 0, 'mouse', 0]]);
    assert.equal(log.rounds, 5);
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
  } finally {
    await context.close();
  }
});

// Uploads `file` into the open records dialog and returns the line that refused it (or null once
// the dialog has closed, which a restore does).
async function uploadAndHear(game, file) {
  const before = game.log.length;
  await upload(game, file);
  for (let i = 0; i < 100; i++) {
    const refusal = game.log.slice(before).find((l) => l.includes('were not restored'));
    if (refusal) return refusal;
    if ((await game.check('expect RecordsModal shown false')).rc === 0) return null;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${file} was neither restored nor refused`);
}

// A copy of the archive `zip` whose rounds.sqlite is `bytes` (or left out, for null), stored as
// the game stores its entries.
function withLog(zip, bytes, name) {
  const out = path.join(scratch, name);
  const entry = path.join(scratch, name + '.entry');
  if (bytes) fs.writeFileSync(entry, bytes);
  const r = spawnSync('python3', ['-c', `
import sys, zipfile
src, out, entry = sys.argv[1:4]
with zipfile.ZipFile(src) as z, zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as o:
    for i in z.infolist():
        if i.filename != "rounds.sqlite":
            o.writestr(i.filename, z.read(i.filename))
    if entry != "-":
        o.write(entry, "rounds.sqlite")`, zip, out, bytes ? entry : '-'], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return out;
}

test('the records ZIP carries the log; a restore puts it back, keeps it without one, and refuses a bad one', async () => {
  let zip;
  const played = await browser.createBrowserContext();
  try {
    const game = await GamePage.open(played, base, 'seed=4&scene=Level2');
    await playLevel2(game, 'mouse');
    await game.press('EndPanel/Card/MenuButton');
    await openRecords(game);
    zip = await download(game);
  } finally {
    await played.close();
  }
  const entry = path.join(scratch, 'downloaded.sqlite');
  const downloaded = logInZip(zip, entry);
  assert.ok(downloaded, 'the download has no rounds.sqlite');
  assert.equal(downloaded.check, 'ok');
  assert.equal(downloaded.rounds, 5);
  // One whole file: its header says it needs no WAL beside it.
  assert.deepEqual([...fs.readFileSync(entry).subarray(18, 20)], [1, 1]);

  const good = fs.readFileSync(entry);
  const torn = Buffer.from(good);
  torn.fill(0xA5, 2 * 4096 + 8, 2 * 4096 + 300);
  const bad = {
    'not a database': Buffer.from('These are not the rounds you are looking for.'),
    'damaged pages': torn,
    'cut short': good.subarray(0, 4096 + 100),
  };
  const other = await browser.createBrowserContext();
  try {
    const game = await GamePage.open(other, base, 'seed=5&scene=Level2');
    await playLevel2(game, 'mouse');
    await game.press('EndPanel/Card/MenuButton');
    await openRecords(game);
    const mine = await pageLog(game);
    assert.equal(mine.rounds, 5);
    for (const [what, bytes] of Object.entries(bad)) {
      const refusal = await uploadAndHear(game, withLog(zip, bytes, what.replaceAll(' ', '-') + '.zip'));
      assert.ok(refusal, `an archive whose log is ${what} was restored`);
      assert.ok(refusal.includes('"rounds.sqlite" cannot be read'), `refused for another reason: ${refusal}`);
      assert.deepEqual(await pageLog(game), mine, `an archive whose log is ${what} changed the log`);
      assert.deepEqual(await files(game), ['rounds.sqlite']);
    }
    // An archive made before the log restores the records and keeps the rounds played here.
    assert.equal(await uploadAndHear(game, withLog(zip, null, 'older.zip')), null);
    const kept = await pageLog(game);
    assert.equal(kept.rounds, 5);
    // The restored history holds the other player's one attempt: this player's is kept (marked
    // unless the results happen to match), and at most that entry comes in without rounds.
    assert.equal(kept.attempts.filter((a) => a[3] === 0).length, 1);
    assert.ok(kept.attempts.length <= 2);
    // A log whose header asks for a WAL (as the desktop's own file does while the game runs) is
    // a whole database without one: it is restored, and kept with the page's rollback journal.
    const walFile = path.join(scratch, 'wal.sqlite');
    fs.copyFileSync(entry, walFile);
    const wal = spawnSync('python3', ['-c', `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("PRAGMA journal_mode = WAL").fetchone()[0] == "wal"
db.close()`, walFile], { encoding: 'utf8' });
    assert.equal(wal.status, 0, wal.stderr);
    assert.deepEqual([...fs.readFileSync(walFile).subarray(18, 20)], [2, 2]);
    await openRecords(game);
    assert.equal(await uploadAndHear(game, withLog(zip, fs.readFileSync(walFile), 'wal.zip')), null);
    const fromWal = await pageLog(game);
    assert.equal(fromWal.check, 'ok');
    assert.equal(fromWal.journal, 'delete');
    assert.equal(fromWal.rounds, 5);
    assert.deepEqual(await files(game), ['rounds.sqlite']);
    await openRecords(game);
    assert.equal(await uploadAndHear(game, zip), null);
    await stored(game);
    await game.reload();
    const restored = await pageLog(game);
    assert.deepEqual(restored.attempts, downloaded.attempts);
    assert.equal(restored.rounds, 5);
    assert.deepEqual(await files(game), ['rounds.sqlite']);
    assert.deepEqual(game.errors, []);
  } finally {
    await other.close();
  }
});
