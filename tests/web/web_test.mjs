// The web build played in Debian's headless Chromium: the menu, Level2 by mouse and by finger,
// the records after a reload, a second tab, the picture against the desktop's, a phone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  GamePage, compare, desktopScreenshot, desktopWindow, download, launch, openRecords, phone, playLevel1, playLevel2, repo,
  startServer, upload, webDir, writePng,
} from './game_page.mjs';

const NOW = '2026-12-23T10:00:00Z';
const out = path.join(repo, 'build/web-test');
let server, base, browser;

before(async () => {
  ({ server, base } = await startServer());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Each test has a browser profile of its own, so its records start empty.
async function freshContext() {
  return browser.createBrowserContext();
}

test('the page is whole and under 8 MB to download', () => {
  let total = 0;
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const file = path.join(webDir, f);
    assert.ok(fs.existsSync(file), `${f} is missing`);
    total += fs.statSync(file).size;
  }
  for (const f of ['manifest.webmanifest', 'sw.js', 'icon.svg']) assert.ok(fs.existsSync(path.join(webDir, f)), `${f} is missing`);
  console.log(`page: ${(total / 1e6).toFixed(2)} MB`);
  assert.ok(total < 8e6, `the page is ${(total / 1e6).toFixed(2)} MB`);
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.length > 0);
});

test('the menu shows, and looks as the desktop window does', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, `seed=3&now=${NOW}`);
    await game.waitUntil('LevelList shown true');
    assert.equal((await game.check('scene')).text.trim(), 'Menu');
    await new Promise((r) => setTimeout(r, 500));
    const web = await game.canvasPng();
    const desk = desktopScreenshot(['--size', '540x960', '--seed', '3', '--now', NOW]);
    writePng(web, path.join(out, 'menu-web.png'));
    writePng(desk, path.join(out, 'menu-desktop.png'));
    const d = compare(web, desk);
    console.log(`menu against the desktop: ${(d.differing * 100).toFixed(2)} % of pixels differ, mean ${d.mean.toFixed(2)}`);
    assert.ok(d.differing < 0.005 && d.mean < 1, `the page differs from the desktop: ${JSON.stringify(d)}`);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('a new player plays Level1 and Level2 with the mouse, and the results are in the history after a reload', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, 'seed=7');
    await game.waitUntil('LevelList shown true');
    await game.expect('LevelBtn2/Panel shown true');
    await game.press('LevelBtn1');
    assert.match(await playLevel1(game, 'mouse'), /^\d+:\d\d$/);
    await game.press('EndPanel/Card/NextButton');
    await game.waitUntil('Play/Frame shown true');
    assert.equal((await game.check('scene')).text.trim(), 'Level2');
    const result = await playLevel2(game, 'mouse');
    assert.match(result, /^\d+:\d\d$/);
    // Straight to a reload, as a player closing the tab at the end panel would.
    await game.goto('seed=7');
    await game.waitUntil('LevelList shown true');
    await game.expect('LevelBtn2/Panel shown false');
    await game.press('LevelBtn2/HistoryButton');
    await game.waitUntil('HistoryPage shown true');
    await game.expect('AttemptsValue text 1');
    assert.match(await game.print('HistoryScrollPage/Achievement'), new RegExp(`text="1\\. ${result}"`));
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

// The keys scroll the list in front as the wheel does: End brings the last level into reach, and
// a click there opens its unlock dialog; Home goes back to the first.
test('the level list scrolls by End and Home from the keyboard', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, 'seed=4');
    await game.waitUntil('LevelList shown true');
    await game.page.focus('#canvas');
    const top = await game.where('LevelBtn1');
    // A key is taken in the page's next frame: wait until the list stands where the key put it.
    const settled = async (objectPath, holds) => {
      for (let i = 0; i < 100; i++) {
        if (holds(await game.where(objectPath))) return;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`${objectPath} never came into place`);
    };
    await game.page.keyboard.press('End');
    await settled('LevelBtn26', (at) => at.y > 0 && at.y < desktopWindow.height - 40);
    await game.press('LevelBtn26');
    await game.waitUntil('AdvertiseModal shown true');
    assert.match(await game.textOf('AdvertiseModal/Card/LevelName'), /^26\. /);
    await game.press('AdvertiseModal/Card/CancelButton');
    await game.waitUntil('AdvertiseModal shown false');
    await game.page.keyboard.press('Home');
    await settled('LevelBtn1', (at) => Math.abs(at.y - top.y) < 0.5);
    await game.press('LevelBtn1');
    await game.waitUntil('StartPanel shown true');
    assert.equal((await game.check('scene')).text.trim(), 'Level1');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('Level2 plays to its end panel by touch', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, 'seed=8&scene=Level2', { ...phone, width: 540, height: 960, deviceScaleFactor: 1 });
    assert.match(await playLevel2(game, 'touch'), /^\d+:\d\d$/);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('a second tab says it does not save, and saves nothing', async () => {
  const context = await freshContext();
  try {
    const first = await GamePage.open(context, base, 'seed=1');
    const second = await GamePage.open(context, base, 'seed=1&scene=Level2');
    assert.equal(await first.page.evaluate(() => !!Module.tavReadOnly), false);
    assert.equal(await second.page.evaluate(() => !!Module.tavReadOnly), true);
    const banner = await second.page.$eval('#banner', (b) => (b.hidden ? '' : b.textContent));
    assert.ok(banner.length > 0, 'the second tab shows no notice');
    await playLevel2(second, 'mouse');
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(await second.page.evaluate(() => Module.tavStores), 0);
    assert.ok(await second.page.evaluate(() => FS.readdir('/records').includes('achievements.data')),
      'the second tab kept its attempt in memory');
    // Once both tabs are gone, the game has no history of the second tab's attempt.
    await second.page.close();
    await first.page.close();
    const again = await GamePage.open(context, base, 'seed=1');
    assert.equal(await again.page.evaluate(() => !!Module.tavReadOnly), false);
    assert.deepEqual(await again.page.evaluate(() => FS.readdir('/records').filter((f) => f.endsWith('.data'))), []);
  } finally {
    await context.close();
  }
});

test('once the first tab closes, the second takes over: it reads the records again, says so and saves', async () => {
  const context = await freshContext();
  try {
    const first = await GamePage.open(context, base, 'seed=1');
    const second = await GamePage.open(context, base, 'seed=1&scene=Level2');
    assert.equal(await second.page.evaluate(() => !!Module.tavReadOnly), true);
    // An attempt that lives only in the second tab's memory.
    await playLevel2(second, 'mouse');
    assert.ok(await second.page.evaluate(() => FS.readdir('/records').includes('achievements.data')));
    await first.page.close();
    // No reload: the second tab takes the lock, and the records as the first tab stored them
    // (no attempt) replace what it kept in memory.
    await second.page.waitForFunction(() => !Module.tavReadOnly, { timeout: 10000 });
    assert.equal(await second.page.$eval('#banner', (b) => b.hidden), true, 'the banner still says the tab does not save');
    assert.deepEqual(await second.page.evaluate(() => FS.readdir('/records').filter((f) => f.endsWith('.data'))), []);
    await new Promise((r) => setTimeout(r, 300));
    writePng(await second.canvasPng(), path.join(out, 'took-over.png'));
    // From now on it saves: the way back to the menu counts a visit, and the records are stored.
    await second.press('EndPanel/Card/MenuButton');
    await second.page.waitForFunction(() => !Module.tavStoring && Module.tavStores > 0, { timeout: 10000 });
    await second.page.close();
    const again = await GamePage.open(context, base, 'seed=1');
    assert.ok(await again.page.evaluate(() => FS.readdir('/records').includes('interstitial.data')),
      'what the second tab saved after the first closed is not in the browser');
    assert.deepEqual(await again.page.evaluate(() => FS.readdir('/records').filter((f) => f === 'achievements.data')), []);
    assert.deepEqual(second.errors, []);
  } finally {
    await context.close();
  }
});

test('without WebGL the page draws with the software renderer', async () => {
  const soft = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const game = await GamePage.open(soft, base, `seed=3&now=${NOW}`);
    assert.equal(await game.renderer(), 'software');
    await game.waitUntil('LevelList shown true');
    await new Promise((r) => setTimeout(r, 300));
    const d = compare(await game.canvasPng(), desktopScreenshot(['--size', '540x960', '--seed', '3', '--now', NOW]));
    assert.ok(d.differing < 0.005 && d.mean < 1, `the software picture differs from the desktop: ${JSON.stringify(d)}`);
  } finally {
    await soft.close();
  }
});

test('on a phone: Level2 and the daily test by touch', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, 'seed=5&scene=Level2', phone);
    // The canvas fills the phone's screen, at its device pixels.
    const size = await game.page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
    assert.deepEqual(size, [390 * 3, 844 * 3, 390, 844]);
    assert.match(await playLevel2(game, 'touch'), /^\d+:\d\d$/);

    await game.goto(`seed=5&now=${NOW}&scene=DailyReactionTest`);
    await game.waitUntil('StartModal shown true');
    await game.expect('StartModal/Card/RunsLeft/Value text 3');
    await game.press('StartModal/Card/StartButton', 'touch');
    await game.waitUntil('StartModal shown false');
    for (let i = 0; i < 6; i++) {
      await new Promise((r) => setTimeout(r, 400));
      if ((await game.check('expect EndModal shown true')).rc === 0) break;
      await game.press(`Lane${(i % 3) + 1}`, 'touch');
    }
    await game.waitUntil('EndModal shown true', 150);
    await game.press('EndModal/Card/OkayButton', 'touch');
    await game.waitUntil('StartModal/Card/RunsLeft/Value text 2');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('the records go out as one ZIP and come back from it; a bad file replaces nothing', async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-upload-'));
  const german = await freshContext();
  let zip;
  try {
    const game = await GamePage.open(german, base, 'seed=2&lang=de');
    await openRecords(game);
    assert.equal(await game.textOf('RecordsModal/Card/Title'), 'Meine Daten');
    zip = await download(game);
  } finally {
    await german.close();
  }
  // Another reader sees a plain archive of the five records, stored without compression.
  const listing = spawnSync('python3', ['-c', `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(" ".join(sorted(i.filename + ":" + str(i.compress_type) for i in z.infolist())))`, zip], { encoding: 'utf8' });
  assert.equal(listing.status, 0, listing.stderr);
  assert.equal(listing.stdout.trim(), ['achievements.data', 'dailyReactionPlatformer.data', 'interstitial.data',
    'menu.data', 'setting.data'].map((n) => n + ':0').join(' '));

  const bytes = fs.readFileSync(zip);
  const damaged = Buffer.from(bytes);
  damaged[45] ^= 0x40;
  // Sizes and offsets near 4 GiB, which the page's 32-bit arithmetic must not wrap round: the
  // first entry of the directory says its file is 0xFFFFFFF0 bytes long, or lies 0xFFFFFFF0 bytes in.
  const central = bytes.indexOf(Buffer.from('PK\x01\x02', 'latin1'));
  const hugeSize = Buffer.from(bytes);
  hugeSize.writeUInt32LE(0xFFFFFFF0, central + 20);
  hugeSize.writeUInt32LE(0xFFFFFFF0, central + 24);
  const hugeOffset = Buffer.from(bytes);
  hugeOffset.writeUInt32LE(0xFFFFFFF0, central + 42);
  const bad = {
    damaged: [damaged, 'fails its checksum'],
    foreign: [Buffer.from('This is a letter, not a record.'), 'not a ZIP archive'],
    'too large': [Buffer.alloc(65 * 1024 * 1024, 1), 'larger than'],
    'size near 4 GiB': [hugeSize, '"menu.data" is cut short'],
    'offset near 4 GiB': [hugeOffset, 'the header of "menu.data" lies outside the archive'],
  };
  const english = await freshContext();
  try {
    const game = await GamePage.open(english, base, 'seed=2');
    await openRecords(game);
    for (const [what, [content, why]] of Object.entries(bad)) {
      const file = path.join(scratch, what.replaceAll(' ', '-') + '.zip');
      fs.writeFileSync(file, content);
      const before = game.log.length;
      await upload(game, file);
      await game.page.waitForFunction((n) => true, {}, 0);
      for (let i = 0; i < 50 && !game.log.slice(before).some((l) => l.includes('were not restored')); i++)
        await new Promise((r) => setTimeout(r, 100));
      const refusal = game.log.slice(before).find((l) => l.includes('were not restored'));
      assert.ok(refusal, `the ${what} file was not refused`);
      assert.ok(refusal.includes(why), `the ${what} file was refused for another reason: ${refusal}`);
      await game.expect('RecordsModal shown true');
      assert.equal(await game.textOf('RecordsModal/Card/Title'), 'My records', `the ${what} file changed the records`);
    }
    await upload(game, zip);
    // The menu starts again from the restored records: in German, and so after a reload.
    await game.waitUntil('LevelList shown true');
    await game.waitUntil('SettingsButton/Label text Einstellungen');
    await game.page.waitForFunction(() => !Module.tavStoring && Module.tavStores > 0);
    await game.reload();
    await game.waitUntil('SettingsButton/Label text Einstellungen');
    assert.deepEqual(game.errors, []);
  } finally {
    await english.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

test('on a phone: the swipe level takes real swipes of a finger', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, 'seed=7&scene=Level13', phone);
    await game.waitUntil('StartPanel shown true');
    await game.press('StartPanel/Card/StartButton', 'touch');
    await game.waitUntil('StartPanel shown false');
    const { width, height } = phone;
    const step = { Right: [1, 0], Left: [-1, 0], Up: [0, -1], Down: [0, 1] };
    for (let round = 0; round < 5; round++) {
      await game.waitUntil('Countdown shown false', 15);
      let word = '';
      for (let i = 0; i < 100 && !step[word]; i++) {
        word = await game.textOf('Play/DirectionCard/Direction');
        if (!step[word]) await new Promise((r) => setTimeout(r, 30));
      }
      assert.ok(step[word], `the level shows "${word}"`);
      const [dx, dy] = step[word];
      const x = width / 2, y = height / 2;
      await game.page.touchscreen.touchStart(x, y);
      for (let i = 1; i <= 4; i++) await game.page.touchscreen.touchMove(x + dx * 30 * i, y + dy * 30 * i);
      await game.page.touchscreen.touchEnd();
      if (round < 4) await game.waitUntil('Countdown shown true', 15);
    }
    await game.waitUntil('EndPanel shown true', 15);
    assert.match(await game.textOf('EndPanel/Card/EndPanelInfoText'), /^\d+:\d\d$/);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone the vibration level buzzes through the page', async () => {
  const context = await freshContext();
  try {
    const countBuzzes = () => {
      window.tavBuzzes = [];
      navigator.vibrate = (pattern) => { window.tavBuzzes.push(pattern); return true; };
    };
    const game = await GamePage.open(context, base, 'seed=4&scene=Level7', phone, countBuzzes);
    await game.waitUntil('StartPanel shown true');
    await game.press('StartPanel/Card/StartButton', 'touch');
    await game.waitUntil('StartPanel shown false');
    await game.waitUntil('Countdown shown false', 15);
    await game.page.waitForFunction(() => window.tavBuzzes.length > 0, { timeout: 15000 });
    assert.deepEqual(await game.page.evaluate(() => window.tavBuzzes), [350]);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('once loaded, the page plays offline from its service worker', async () => {
  const context = await freshContext();
  try {
    const game = await GamePage.open(context, base, 'seed=6');
    // The worker has kept every file once it controls the page.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.waitForFunction(async () => {
      const kept = (await (await caches.open('tavrindo-page')).keys()).map((r) => new URL(r.url).pathname);
      return ['/index.html', '/index.js', '/index.wasm', '/index.data', '/manifest.webmanifest', '/icon.svg']
        .every((f) => kept.includes(f));
    }, { timeout: 30000 });
    await game.page.setOfflineMode(true);
    await game.reload();
    await game.waitUntil('LevelList shown true');
    await game.page.setOfflineMode(false);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
