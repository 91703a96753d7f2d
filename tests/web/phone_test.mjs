// The page as a phone game on a phone-sized page (390x844, touch, three device pixels a point):
// the loop rests while nothing changes, what the browser's processes spend on the idle menu beside
// an empty page, the back button, the safe areas and a tab turned sideways, the start's first
// picture, the screen kept awake in a level with haptic ticks on taps, kept records, installing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GamePage, launch, phone, startServer } from './game_page.mjs';
import { serve } from './serve.mjs';

const NOW = '2026-12-23T10:00:00Z';
let server, base, browser;

before(async () => {
  ({ server, base } = await startServer());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function inFreshContext(body) {
  const context = await browser.createBrowserContext();
  try {
    await body(context);
  } finally {
    await context.close();
  }
}

const frames = (game) => game.page.evaluate(() => Module.tavFrames || 0);
const resting = (game) => game.page.evaluate(() => Module.tavResting === true);
async function waitForRest(game, seconds = 10) {
  await game.page.waitForFunction(() => Module.tavResting === true, { timeout: seconds * 1000 });
}

test('on a phone the idle menu rests its loop, and a tap, a resize and the page coming back wake it', async () => {
  await inFreshContext(async (context) => {
    const game = await GamePage.open(context, base, `seed=3&now=${NOW}`, phone);
    await game.waitUntil('LevelList shown true');
    // The unlock advert loads a second after the menu opens (a timer wakes the loop for it if
    // the loop rests before; on a busy machine it may load first). Then the menu rests.
    for (let i = 0; i < 200 && !game.log.some((l) => l.includes('Loaded Unlock Level Ad')); i++) await sleep(50);
    assert.ok(game.log.some((l) => l.includes('Loaded Unlock Level Ad')), 'the advert did not load');
    await waitForRest(game);
    const before = await frames(game);
    await sleep(1000);
    assert.equal(await frames(game), before, 'the resting menu stepped frames');
    assert.ok(await resting(game));

    // A tap wakes it and is taken: the settings page opens, then the loop rests again.
    await game.press('SettingsButton', 'touch');
    await game.waitUntil('SettingsPage shown true');
    assert.ok(await frames(game) > before);
    await waitForRest(game);
    // A resize wakes it and the picture follows the new size.
    const wakes = await game.page.evaluate(() => Module.tavWakes.input || 0);
    await game.page.setViewport({ ...phone, height: 800 });
    await game.page.waitForFunction((n) => (Module.tavWakes.input || 0) > n, { timeout: 5000 }, wakes);
    await waitForRest(game);
    await game.page.setViewport(phone);
    await waitForRest(game);
    // The Escape key too (a keyboard on a tablet): the settings page closes.
    await game.page.keyboard.press('Escape');
    await game.waitUntil('SettingsPage shown false');
    assert.deepEqual(game.errors, []);
  });
});

test('a resting menu wakes by itself when its advert has loaded', async () => {
  await inFreshContext(async (context) => {
    // The unlock advert takes three seconds to load, long after the menu has come to rest.
    const game = await GamePage.open(context, base, `seed=3&now=${NOW}&ad-delay=3`, phone);
    await game.waitUntil('LevelList shown true');
    await waitForRest(game);
    const timers = await game.page.evaluate(() => Module.tavWakes.timer || 0);
    await game.page.waitForFunction(() => Module.tavWakes.timer > 0 && Module.tavResting, { timeout: 10000 });
    assert.equal(timers, 0, 'the timer woke the menu before the advert was due');
    assert.ok(game.log.some((l) => l.includes('Loaded Unlock Level Ad')), 'the advert did not load while the menu rested');
  });
});

test('a level never rests its loop', async () => {
  await inFreshContext(async (context) => {
    const game = await GamePage.open(context, base, 'seed=5&scene=Level2', phone);
    await game.waitUntil('StartPanel shown true');
    const before = await frames(game);
    await sleep(1000);
    assert.ok(await frames(game) > before + 20, 'the level stood still');
    assert.equal(await resting(game), false);
  });
});

// What every process of a browser has spent on the processor so far, in seconds (each thread's
// time from /proc, in nanoseconds).
function browserCpuSeconds(b) {
  const root = b.process().pid;
  const children = new Map();
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(p));
    } catch { /* gone */ }
  }
  let ns = 0;
  const walk = (pid) => {
    try {
      for (const t of fs.readdirSync(`/proc/${pid}/task`)) {
        try { ns += Number(fs.readFileSync(`/proc/${pid}/task/${t}/schedstat`, 'utf8').split(' ')[0]); } catch { /* gone */ }
      }
    } catch { /* gone */ }
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(root);
  return ns / 1e9;
}

async function cpuShare(b, seconds) {
  const t0 = performance.now();
  const c0 = browserCpuSeconds(b);
  await sleep(seconds * 1000);
  return (browserCpuSeconds(b) - c0) / ((performance.now() - t0) / 1000);
}

test('bench: the idle menu on a phone beside an empty page, as a share of a core', async () => {
  // A browser of its own, so only the page measured runs in it.
  const own = await launch();
  try {
    await sleep(3000);  // the browser's own start has settled
    const measure = async (open) => {
      const context = await own.createBrowserContext();
      const page = await open(context);
      await sleep(2500);
      const share = await cpuShare(own, 5);
      await context.close();
      return share;
    };
    const empty = async () => measure(async (context) => {
      const page = await context.newPage();
      await page.setViewport(phone);
      await page.setContent('<!doctype html><meta name="viewport" content="width=device-width"><title>empty</title>');
      return page;
    });
    const menu = async (tapped) => measure(async (context) => {
      const game = await GamePage.open(context, base, `seed=3&now=${NOW}`, phone);
      await game.waitUntil('LevelList shown true');
      // A player has touched the page: its sound is running.
      if (tapped) await game.page.touchscreen.tap(5, 400);
      await waitForRest(game);
      return game.page;
    });
    // A level's start panel runs every frame, as the menu did before it rested.
    const level = async () => measure(async (context) => {
      const game = await GamePage.open(context, base, 'seed=5&scene=Level2', phone);
      await game.waitUntil('StartPanel shown true');
      return game.page;
    });
    const e1 = await empty();
    const m1 = await menu(false);
    const m2 = await menu(true);
    const l = await level();
    const e2 = await empty();
    const e = (e1 + e2) / 2;
    const pc = (v) => `${(v * 100).toFixed(2)} %`;
    const row = (name, v) => `${name} ${pc(v)} (${(v / e).toFixed(2)}x)`;
    console.log(`bench: idle on a phone, share of a core across the browser's processes: empty page ${pc(e)} ` +
      `(${pc(e1)} before, ${pc(e2)} after); ${row('menu', m1)}; ${row('menu after a tap', m2)}; ` +
      `${row('a level\'s start panel, never at rest', l)}`);
  } finally {
    await own.close();
  }
});

// The browser's back, as Android's back button gives it.
async function back(game) {
  await game.page.evaluate(() => history.back());
}
const backState = (game) => game.page.evaluate(() => (Module.tavBack ? Module.tavBack.state : 'none'));

test('on a phone back does what Escape does on each screen, and leaves only from the menu', async () => {
  await inFreshContext(async (context) => {
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.goto(base.replace('index.html', 'manifest.webmanifest'));  // a page to go back to
    const game = new GamePage(page, base);
    await game.goto(`seed=5&now=${NOW}`);
    await game.waitUntil('LevelList shown true');
    // The bare menu keeps no entry of its own.
    assert.equal(await backState(game), 'none');

    // The settings page: back closes it, and the page stays.
    await game.press('SettingsButton', 'touch');
    await game.waitUntil('SettingsPage shown true');
    await game.page.waitForFunction(() => Module.tavBack.state === 'armed');
    await back(game);
    await game.waitUntil('SettingsPage shown false');
    assert.match(game.page.url(), /index\.html/);
    await game.page.waitForFunction(() => Module.tavBack.state === 'none');

    // Mid-level: back pauses, as Escape does. Level1 takes no break in a round: back then
    // leaves the pause dialog as Escape does, and the page stays.
    await game.press('LevelBtn1', 'touch');
    await game.waitUntil('StartPanel shown true');
    await game.press('StartPanel/Card/StartButton', 'touch');
    await game.waitUntil('StartPanel shown false');
    await game.waitUntil('Countdown shown false', 15);
    await game.page.waitForFunction(() => Module.tavBack.state === 'armed');
    await back(game);
    await game.waitUntil('PauseModal shown true');
    await game.expect('PauseModal/Card/BreakNotPossible shown true');
    await game.page.waitForFunction(() => Module.tavBack.state === 'armed');
    await sleep(400);  // keys right after a dialog shows were meant for what was there before
    await back(game);
    await game.page.waitForFunction(() => Module.tavBack.presses === 3);
    await sleep(300);
    await game.expect('PauseModal shown true');
    assert.equal((await game.check('scene')).text.trim(), 'Level1');
    assert.match(game.page.url(), /index\.html/);

    // A level left by its own control takes its entry away again: back from the menu then leaves.
    await game.goto(`seed=5&now=${NOW}&scene=Level1`);
    await game.waitUntil('StartPanel shown true');
    await game.page.waitForFunction(() => Module.tavBack.state === 'armed');
    await sleep(400);
    await back(game);
    await game.waitUntil('LevelList shown true');
    await game.page.waitForFunction(() => Module.tavBack.state === 'none');
    assert.equal(await game.page.evaluate(() => Module.tavBack.presses), 1);
    await Promise.all([game.page.waitForNavigation(), back(game)]);
    assert.doesNotMatch(game.page.url(), /scene=Level1/, 'back from the menu did not leave the page');
    assert.deepEqual(game.errors, []);
  });
});

// The colour of a page pixel (CSS pixels) in a screenshot of the whole page.
async function pagePixel(game, x, y) {
  const { PNG } = await import('pngjs');
  const png = PNG.sync.read(Buffer.from(await game.page.screenshot({ type: 'png' })));
  const at = (Math.round(y * 3) * png.width + Math.round(x * 3)) * 4;
  return [png.data[at], png.data[at + 1], png.data[at + 2]];
}

test('on a phone the canvas keeps out of the safe-area insets, and the bands take the top bar and the dialogs\' scrim', async () => {
  await inFreshContext(async (context) => {
    const page = await context.newPage();
    await page.setViewport(phone);
    const cdp = await page.createCDPSession();
    // A phone with a notch and a home bar, as the browser's DevTools give it.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
    const game = new GamePage(page, base);
    await game.goto(`seed=3&now=${NOW}`);
    await game.waitUntil('LevelList shown true');
    await game.page.waitForFunction(() => Module.tavInsets[0] === 47 && Module.tavInsets[2] === 34);
    // The top bar's controls are below the notch, the last of the canvas above the home bar.
    const settings = await game.where('SettingsButton');
    const list = await game.where('LevelList');
    assert.ok(settings.y > 47 + 20, `the settings button is at ${settings.y}, under the notch`);
    const bar = await pagePixel(game, 195, 10);
    const barBelowNotch = await pagePixel(game, 195, 60);
    assert.deepEqual(bar, barBelowNotch, 'the notch\'s band is not the top bar\'s colour');
    const bottom = await pagePixel(game, 195, 840);
    assert.ok(bottom.every((c) => c > 200), `the home bar's band is ${bottom}`);

    // The records dialog's scrim darkens the bands as well.
    await game.press('SettingsButton', 'touch');
    await game.waitUntil('SettingsPage shown true');
    await game.press('RecordsButton', 'touch');
    await game.waitUntil('RecordsModal shown true');
    await sleep(400);
    const dark = await pagePixel(game, 195, 10);
    const darkBottom = await pagePixel(game, 195, 840);
    assert.ok(dark.every((c, i) => c < bar[i] - 60), `the band above is ${dark} under the scrim (was ${bar})`);
    assert.ok(darkBottom.every((c) => c < 140), `the band below is ${darkBottom} under the scrim`);
    // Taps still land where things are drawn.
    await game.press('RecordsModal/Card/CloseButton', 'touch');
    await game.waitUntil('RecordsModal shown false');
    assert.ok(list.y > 0);

    // The insets go: the canvas takes the room again.
    const inset = (await game.where('SettingsPage')).y;
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await game.page.waitForFunction(() => Module.tavInsets[0] === 0);
    await game.page.waitForFunction((y) => Module.ccall('tav_web_where', 'number', ['number', 'string'],
      [Module.tavGame, 'SettingsPage']) === 1 && Module.tavWhereY < y - 2, { timeout: 5000 }, inset);
    assert.deepEqual(game.errors, []);
  });
});

test('a phone\'s tab turned sideways asks for the phone upright, in the player\'s language', async () => {
  await inFreshContext(async (context) => {
    const game = await GamePage.open(context, base, `seed=3&now=${NOW}&lang=de`, phone);
    await game.waitUntil('LevelList shown true');
    const hint = () => game.page.$eval('#turn', (e) => [getComputedStyle(e).display, e.textContent.trim()]);
    assert.equal((await hint())[0], 'none');
    await game.page.setViewport({ ...phone, width: 844, height: 390 });
    await game.page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'flex');
    assert.equal((await hint())[1], 'Dreh dein Handy hochkant, um zu spielen.');
    // Upright again: the game is there as it was.
    await game.page.setViewport(phone);
    await game.page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
    await game.expect('LevelList shown true');
    // A desktop's wide window is not a phone turned sideways.
    const wide = await GamePage.open(context, base, `seed=3&now=${NOW}`, { width: 1000, height: 500, deviceScaleFactor: 1 });
    assert.equal(await wide.page.$eval('#turn', (e) => getComputedStyle(e).display), 'none');
    assert.deepEqual(game.errors, []);
  });
});

// The page's first paint (ms after the navigation began), from the browser's paint timing.
async function firstPaint(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const seen = () => {
      const p = performance.getEntriesByName('first-contentful-paint')[0];
      if (p) resolve(p.startTime);
      else setTimeout(seen, 20);
    };
    seen();
  }));
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

test('bench: the start on a phone, its first picture and first game frame beside a trivial page\'s first paint', async () => {
  const own = await launch();
  // A trivial page, served the same way from a folder of its own.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-trivial-'));
  fs.writeFileSync(path.join(dir, 'trivial.html'),
    '<!doctype html><meta charset="utf-8"><meta name="viewport" content="width=device-width"><title>Trivial</title><p>Trivial page</p>');
  const trivialServer = await serve(dir, 0);
  const trivialUrl = `http://127.0.0.1:${trivialServer.address().port}/trivial.html`;
  try {
    const trivial = [], html = [], frame = [], steps = [];
    for (let i = 0; i < 5; i++) {
      // Each start in a profile of its own: nothing kept from the last, no service worker.
      const context = await own.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(phone);
      await page.goto(trivialUrl);
      trivial.push(await firstPaint(page));
      const game = new GamePage(page, base);
      await game.goto(`seed=3&now=${NOW}`);
      await page.waitForFunction(() => Module.tavStart.firstFrame > 0, { timeout: 30000 });
      html.push(await firstPaint(page));
      const s = await page.evaluate(() => Module.tavStart);
      frame.push(s.firstFrame);
      steps.push(s);
      await context.close();
    }
    const t = median(trivial), f = median(frame), h = median(html);
    const s = steps[Math.floor(steps.length / 2)];
    const at = (k) => `${k} ${Math.round(s[k])}`;
    console.log(`bench: start on a phone (median of ${frame.length}, ms after navigation): trivial page's first paint ${t.toFixed(0)}; ` +
      `the page's first picture ${h.toFixed(0)} (${(h / t).toFixed(2)}x); first game frame ${f.toFixed(0)} (${(f / t).toFixed(2)}x); ` +
      `steps of one start: ${['html', 'script', 'preRun', 'records', 'runtime', 'ready', 'frameStart', 'firstFrame'].map(at).join(', ')}`);
  } finally {
    await own.close();
    trivialServer.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the page shows its first picture and asks for the game\'s code and data before its script has arrived', async () => {
  await inFreshContext(async (context) => {
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.setRequestInterception(true);
    let held = null;
    const asked = [];
    page.on('request', (r) => {
      asked.push(new URL(r.url()).pathname);
      if (r.url().includes('/index.js')) held = r;
      else r.continue();
    });
    const game = new GamePage(page, base);
    const going = page.goto(base + `?seed=3&now=${NOW}`);
    await page.waitForFunction(() => document.getElementById('status'));
    for (let i = 0; i < 100 && !held; i++) await sleep(50);
    assert.ok(held, 'index.js was never asked for');
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const first = await page.$eval('#status', (e) => [e.hidden, e.textContent.trim(), getComputedStyle(e).backgroundColor]);
    assert.deepEqual(first, [false, 'Tavrindo', 'rgb(244, 245, 250)']);
    for (let i = 0; i < 100 && !(asked.includes('/index.wasm') && asked.includes('/index.data')); i++) await sleep(50);
    assert.ok(asked.includes('/index.wasm') && asked.includes('/index.data'), `asked for ${asked.join(', ')} while index.js was held`);
    held.continue();
    await going;
    await game.ready();
    await page.waitForFunction(() => Module.tavStart.firstFrame > 0);
    await page.waitForFunction(() => document.getElementById('status').hidden);
    // Each file once: the preloads are what the loader takes.
    for (const f of ['/index.wasm', '/index.data']) assert.equal(asked.filter((p) => p === f).length, 1, `${f} was asked for twice`);
    assert.deepEqual(game.errors, []);
  });
});
