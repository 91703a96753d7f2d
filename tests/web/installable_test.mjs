// The page as an app a phone keeps: its manifest's icons (PNG of 192 and 512 pixels, a maskable
// one) drawn from the game's icon, a theme colour that is the top bar's, the settings page's
// install card while the browser offers installing, and records the browser is asked to keep.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { GamePage, launch, phone, repo, startServer, webDir, writePng } from './game_page.mjs';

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

async function inFreshContext(body) {
  const context = await browser.createBrowserContext();
  try {
    await body(context);
  } finally {
    await context.close();
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const hex = (rgb) => '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');

// The colour of a page pixel (CSS pixels) in a screenshot of the whole phone page.
async function pagePixel(game, x, y) {
  const png = PNG.sync.read(Buffer.from(await game.page.screenshot({ type: 'png' })));
  const at = (Math.round(y * 3) * png.width + Math.round(x * 3)) * 4;
  return [png.data[at], png.data[at + 1], png.data[at + 2]];
}

const pixel = (png, x, y) => Array.from(png.data.subarray((y * png.width + x) * 4, (y * png.width + x) * 4 + 4));

test('the manifest names PNG icons of 192 and 512 pixels and a maskable one, as the page serves them', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  const icons = Object.fromEntries(manifest.icons.filter((i) => i.type === 'image/png').map((i) => [`${i.sizes} ${i.purpose}`, i.src]));
  assert.deepEqual(Object.keys(icons).sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
  const served = {};
  for (const [key, src] of Object.entries(icons)) {
    const res = await fetch(new URL(src, base));
    assert.equal(res.status, 200, `${src}: ${res.status}`);
    assert.equal(res.headers.get('content-type'), 'image/png');
    const png = PNG.sync.read(Buffer.from(await res.arrayBuffer()));
    const size = Number(key.split('x')[0]);
    assert.deepEqual([png.width, png.height], [size, size], src);
    served[key] = png;
  }
  const blue = [0x3d, 0x5a, 0xfe, 255];
  const near = (a, b) => a.every((c, i) => Math.abs(c - b[i]) <= 2);
  for (const key of ['192x192 any', '512x512 any']) {
    const png = served[key];
    // The rounded square: its corner is clear, its edge's middle the game's blue, the stopwatch white.
    assert.equal(pixel(png, 0, 0)[3], 0, `${key}: the corner is not clear`);
    assert.ok(near(pixel(png, png.width / 2, Math.round(png.height * 0.06)), blue), `${key}: ${pixel(png, png.width / 2, Math.round(png.height * 0.06))}`);
  }
  // The maskable icon fills its whole square (a launcher cuts its own shape from it) and keeps
  // the stopwatch inside the middle circle every shape leaves: white there, blue outside it.
  const mask = served['512x512 maskable'];
  for (const [x, y] of [[0, 0], [511, 0], [0, 511], [511, 511], [256, 40]]) assert.ok(near(pixel(mask, x, y), blue), `maskable at ${x},${y}: ${pixel(mask, x, y)}`);
  let white = 0, whiteOutside = 0;
  for (let y = 0; y < 512; y += 2) {
    for (let x = 0; x < 512; x += 2) {
      const p = pixel(mask, x, y);
      if (p[0] > 240 && p[1] > 240 && p[2] > 240) {
        white++;
        if (Math.hypot(x - 256, y - 256) > 0.4 * 512) whiteOutside++;
      }
    }
  }
  assert.ok(white > 2000, `the maskable icon shows no stopwatch (${white} white samples)`);
  assert.equal(whiteOutside, 0, 'the maskable icon draws outside its safe circle');
  // The service worker keeps the icons with the page.
  const sw = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  for (const src of Object.values(icons)) assert.ok(sw.includes(`'${src}'`), `sw.js does not keep ${src}`);
});

test('the theme colour is the top bar\'s, in the manifest and the page', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  await inFreshContext(async (context) => {
    const game = await GamePage.open(context, base, `seed=3&now=${NOW}`, phone);
    await game.waitUntil('LevelList shown true');
    await sleep(300);
    const meta = await game.page.$eval('meta[name="theme-color"]', (m) => m.content);
    const settings = await game.where('SettingsButton');
    // The top bar beside its controls, and the page's background below it.
    const bar = hex(await pagePixel(game, 195, settings.y));
    assert.equal(meta, bar);
    assert.equal(manifest.theme_color, bar);
    const backdrop = hex(await pagePixel(game, 4, 800));
    assert.equal(manifest.background_color, backdrop);
  });
});

// A browser's install offer, as Chromium gives it before it would show its own banner.
function offerInstall(page) {
  return page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    window.tavOffer = { prompts: 0 };
    offer.prompt = () => { window.tavOffer.prompts++; return Promise.resolve({ outcome: 'dismissed' }); };
    offer.userChoice = Promise.resolve({ outcome: 'dismissed', platform: 'web' });
    window.dispatchEvent(offer);
    return offer.defaultPrevented;
  });
}

async function settingsAtTheEnd(game) {
  await game.waitUntil('LevelList shown true');
  await game.press('SettingsButton', 'touch');
  await game.waitUntil('SettingsPage shown true');
  await game.page.keyboard.press('End');
}

test('the settings page shows an install card only while the browser offers installing, in the player\'s language', async () => {
  for (const [lang, title, button] of [['en', 'Install the game', 'Install'], ['de', 'Spiel installieren', 'Installieren']]) {
    await inFreshContext(async (context) => {
      const game = await GamePage.open(context, base, `seed=3&now=${NOW}&lang=${lang}`, phone);
      await settingsAtTheEnd(game);
      // Where the browser does not offer it (no event), there is no card.
      await sleep(500);
      await game.expect('InstallCard shown false');
      await game.expect('AccessibilityCard shown true');

      assert.equal(await offerInstall(game.page), true, 'the page let the browser show its own banner');
      await game.waitUntil('InstallCard shown true');
      assert.equal(await game.textOf('InstallCard/Title'), title);
      assert.equal(await game.textOf('InstallButton/Label'), button);
      // The list ends with it: End brings it into view.
      await game.page.keyboard.press('End');
      for (let i = 0; i < 100; i++) {
        const at = await game.where('InstallButton');
        if (at.y > 60 && at.y < phone.height - 40) break;
        await sleep(50);
      }
      await sleep(300);
      writePng(PNG.sync.read(Buffer.from(await game.page.screenshot({ type: 'png' }))), path.join(out, `install-card-${lang}.png`));

      // The button shows the browser's own dialog once; the offer is used up and the card goes.
      await game.press('InstallButton', 'touch');
      await game.page.waitForFunction(() => window.tavOffer.prompts === 1, { timeout: 5000 });
      await game.waitUntil('InstallCard shown false');
      assert.equal(await game.page.evaluate(() => window.tavOffer.prompts), 1);

      // Offered again, then installed some other way (the browser's menu): the card goes.
      await offerInstall(game.page);
      await game.waitUntil('InstallCard shown true');
      await game.page.evaluate(() => window.dispatchEvent(new Event('appinstalled')));
      await game.waitUntil('InstallCard shown false');
      assert.deepEqual(game.errors, []);
    });
  }
});

// What the browser's storage answers, set before the page starts: `kept` for persisted() and
// persist(), or nothing to leave the browser's own.
const storageAnswers = (kept) => {
  const asked = { persist: 0 };
  window.tavStorageAsked = asked;
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persisted = () => Promise.resolve(false);
  navigator.storage.persist = () => {
    asked.persist++;
    return kept === null ? persist() : Promise.resolve(kept);
  };
};

test('the first save asks the browser to keep the records for good, and the records dialog says whether it does', async () => {
  const texts = {
    true: 'This browser keeps them for good.',
    false: 'This browser may clear them when it runs short of space: download a copy to keep them.',
  };
  for (const kept of [true, false, null]) {
    await inFreshContext(async (context) => {
      const page = await context.newPage();
      await page.setViewport(phone);
      await page.evaluateOnNewDocument(storageAnswers, kept);
      const game = new GamePage(page, base);
      await game.goto(`seed=3&now=${NOW}`);
      await game.waitUntil('LevelList shown true');
      // A new player's first start saves the records it made: the page asks once they are stored.
      await page.waitForFunction(() => Module.tavStores > 0 && window.tavStorageAsked.persist === 1, { timeout: 10000 });
      await page.waitForFunction(() => Module.tavPersisted !== undefined && Module.tavPersistAsked, { timeout: 10000 });
      const answer = await page.evaluate(() => Module.tavPersisted);
      if (kept !== null) assert.equal(answer, kept);
      // A later save asks no more.
      await game.press('SettingsButton', 'touch');
      await game.waitUntil('SettingsPage shown true');
      const stores = await page.evaluate(() => Module.tavStores);
      await game.press('CountdownCard', 'touch');
      await page.waitForFunction((n) => Module.tavStores > n, { timeout: 10000 }, stores);
      assert.equal(await page.evaluate(() => window.tavStorageAsked.persist), 1, 'asked again at a later save');

      await game.press('RecordsButton', 'touch');
      await game.waitUntil('RecordsModal shown true');
      assert.equal(await game.textOf('RecordsModal/Card/KeptForGood'), texts[answer]);
      if (kept === false) {
        await sleep(300);
        writePng(PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' }))), path.join(out, 'records-may-clear.png'));
      }
      assert.deepEqual(game.errors, []);
    });
  }
});
