// The whole game in the page: the script that tests/e2e/whole_game.sh writes (a fresh install,
// three rounds an attempt, then all 26 levels passed and left by their end panels' Next controls)
// played by the page as the window's --script plays it. The records the page keeps in the
// browser's storage must be, byte for byte, those a headless run of the same script leaves.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GamePage, desktopGame, desktopWindow, launch, repo, startServer } from './game_page.mjs';

const NOW = '2026-12-23T10:00:00Z';
const SEED = '7';  // the seed the whole-game scripts are made for
const saveTool = process.env.TAVRINDO_SAVE || path.join(path.dirname(desktopGame), 'tavrindo-save');
const solveTool = process.env.TAVRINDO_SOLVE || path.join(path.dirname(desktopGame), 'tavrindo-solve');
let server, base, browser, scratch;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-whole-game-'));
  ({ server, base } = await startServer());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

function run(cmd, args, env = {}) {
  const r = spawnSync(cmd, args, { cwd: repo, env: { ...process.env, ...env }, encoding: 'utf8', timeout: 300000 });
  assert.equal(r.status, 0, `${path.basename(cmd)} ${args.join(' ')}: ${r.stdout}${r.stderr}${r.error || ''}`);
  return r.stdout;
}

// The record files of a folder, by name.
function records(dir) {
  const files = {};
  for (const f of fs.readdirSync(dir).filter((n) => n.endsWith('.data')).sort())
    files[f] = fs.readFileSync(path.join(dir, f));
  return files;
}

// A page given SCRIPT to play, opened at QUERY; resolves once the script has ended.
async function playInPage(context, script, query) {
  const page = await context.newPage();
  await page.setViewport(desktopWindow);
  await page.evaluateOnNewDocument((s) => { window.tavPlayScript = s; }, script);
  const game = new GamePage(page, base);
  await game.goto(query);
  await page.waitForFunction(() => Module.tavPlayed, { timeout: 600000, polling: 500 });
  const played = await page.evaluate(() => ({ status: Module.tavPlayStatus, text: Module.tavPlayText }));
  return { game, ...played };
}

test('a script with a bad line plays nothing in the page and says which line', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { game, status, text } = await playInPage(context,
      'tap TopBar/SettingsButton\nframes 10\nwait-until Nothing sown true 5\n', `seed=${SEED}`);
    assert.equal(status, 2);
    assert.match(text, /line 3/);
    // Nothing ran: the menu is as a fresh install shows it, and the page plays on.
    await game.waitUntil('LevelList shown true');
    await game.expect('SettingsPage shown false');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('the whole game played by a script in the page leaves the records of a headless run', async () => {
  const scripts = path.join(scratch, 'scripts');
  run('sh', ['tests/e2e/whole_game.sh'], {
    TAVRINDO: desktopGame, TAVRINDO_SAVE: saveTool, TAVRINDO_SOLVE: solveTool, WHOLE_GAME_SCRIPTS: scripts,
  });
  const gameScript = path.join(scripts, 'GAME.script');
  const script = fs.readFileSync(gameScript, 'utf8');

  const headless = path.join(scratch, 'headless');
  fs.mkdirSync(headless);
  const printed = run(desktopGame, ['--headless', '--script', gameScript, '--data-dir', headless, '--seed', SEED, '--now', NOW]);
  const expected = records(headless);
  // What the page must match: every level unlocked and done, a history entry for each, in order.
  const all = Array.from({ length: 26 }, (_, i) => i).join(',');
  const dump = (f) => run(saveTool, ['dump', path.join(headless, f)]).replace(/\s/g, '');
  assert.ok(dump('menu.data').includes(`"levelsUnlocked":[${all}],"levelsDone":[${all}]`), dump('menu.data'));
  assert.ok(dump('achievements.data').includes(`"levelIds":[${all}]`), dump('achievements.data'));
  const context = await browser.createBrowserContext();
  try {
    const started = Date.now();
    const { game, ...played } = await playInPage(context, script, `seed=${SEED}&now=${NOW}`);
    const page = game.page;
    console.log(`the whole game in the page: ${((Date.now() - started) / 1000).toFixed(1)} s`);
    assert.equal(played.status, 0, `the script stopped: ${played.text.split('\n').slice(-8).join('\n')}`);
    // The end panels showed what they showed in the headless run, all 26 of them.
    const shown = (text) => text.split('\n').filter((l) => l.startsWith('EndPanel/Card/EndPanelInfoText '));
    assert.equal(shown(played.text).length, 26);
    assert.deepEqual(shown(played.text), shown(printed));
    // Stored in the browser once the page is done with them.
    await page.waitForFunction(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() =>
      r(!Module.tavStoring && Module.tavStores > 0)))), { timeout: 30000 });
    assert.deepEqual(game.errors, []);
    await page.close();

    // A page opened afterwards, with no script, reads them back from the browser's storage.
    const again = await GamePage.open(context, base, `seed=${SEED}&now=${NOW}`);
    await again.waitUntil('LevelList shown true');
    assert.equal(await again.page.evaluate(() => typeof Module.tavPlayed), 'undefined');
    const kept = await again.page.evaluate(() => Object.fromEntries(FS.readdir('/records')
      .filter((f) => f.endsWith('.data')).sort().map((f) => [f, Array.from(FS.readFile('/records/' + f))])));
    assert.deepEqual(Object.keys(kept), Object.keys(expected));
    for (const [f, bytes] of Object.entries(expected))
      assert.ok(Buffer.from(kept[f]).equals(bytes), `${f} in the browser differs from the headless run's`);
    // And the menu shows every level open.
    await again.expect('LevelBtn26/Panel shown false');
    assert.deepEqual(again.errors, []);
  } finally {
    await context.close();
  }
});
