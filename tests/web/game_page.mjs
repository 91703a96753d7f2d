// A page of the web build in headless Chromium, with the few things the tests ask of it: open
// it with settings in the address, read the game's state the way a script does (expect, print),
// find an object on the page, and press it with a real mouse or a real finger.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { serve } from './serve.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.TAVRINDO_WEB_DIR || path.join(repo, 'build/web');
export const desktopGame = process.env.TAVRINDO || path.join(repo, 'build/default/tavrindo');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Chromium's sandbox needs a user namespace that root does not get: only then is it switched off.
export function browserArgs(extra = []) {
  const args = ['--enable-unsafe-swiftshader', '--mute-audio', ...extra];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export async function startServer() {
  const server = await serve(webDir, 0);
  return { server, base: `http://127.0.0.1:${server.address().port}/index.html` };
}

export async function launch(extra = []) {
  return puppeteer.launch({ executablePath: chromium, headless: true, args: browserArgs(extra) });
}

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const desktopWindow = { width: 540, height: 960, deviceScaleFactor: 1 };

export class GamePage {
  constructor(page, base) {
    this.page = page;
    this.base = base;
    this.errors = [];
    this.log = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => this.log.push(m.text()));
  }

  static async open(browser, base, query = '', viewport = desktopWindow, beforeLoad = null) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const game = new GamePage(page, base);
    await game.goto(query);
    return game;
  }

  async goto(query = '') {
    await this.page.goto(this.base + (query ? '?' + query : ''));
    await this.ready();
  }

  async reload() {
    await this.page.reload();
    await this.ready();
  }

  async ready() {
    await this.page.waitForFunction(() => document.body.dataset.ready || document.body.dataset.failed,
      { timeout: 60000 });
    const failed = await this.page.evaluate(() => document.body.dataset.failed);
    if (failed) throw new Error(`the page did not start: ${failed}`);
  }

  renderer() {
    return this.page.evaluate(() => document.body.dataset.ready);
  }

  // A script line that reads the game: expect, print, scene, tree. Returns { rc, text }.
  check(line) {
    return this.page.evaluate((l) => {
      const rc = Module.ccall('tav_web_check', 'number', ['number', 'string'], [Module.tavGame, l]);
      return { rc, text: Module.tavCheckText };
    }, line);
  }

  async expect(line) {
    const r = await this.check('expect ' + line);
    if (r.rc !== 0) throw new Error(r.text.trim() || `expect ${line} failed`);
  }

  // Waits, frame by frame, until `expect LINE` holds.
  async waitUntil(line, seconds = 10) {
    try {
      await this.page.waitForFunction((l) =>
        Module.ccall('tav_web_check', 'number', ['number', 'string'], [Module.tavGame, 'expect ' + l]) === 0,
      { polling: 'raf', timeout: seconds * 1000 }, line);
    } catch (e) {
      const r = await this.check('expect ' + line);
      throw new Error(`waited ${seconds} s for ${line}: ${r.text.trim()}`);
    }
  }

  async print(objectPath) {
    const r = await this.check('print ' + objectPath);
    if (r.rc !== 0) throw new Error(r.text.trim());
    return r.text.trim();
  }

  async textOf(objectPath) {
    const line = await this.print(objectPath);
    const m = line.match(/text="((?:[^"\\]|\\.)*)"/);
    return m ? m[1] : null;
  }

  // The centre of a shown object, in CSS pixels of the page.
  async where(objectPath) {
    const at = await this.page.evaluate((p) => {
      const ok = Module.ccall('tav_web_where', 'number', ['number', 'string'], [Module.tavGame, p]);
      return ok ? [Module.tavWhereX, Module.tavWhereY] : null;
    }, objectPath);
    if (!at) throw new Error(`${objectPath} is not shown`);
    return { x: at[0], y: at[1] };
  }

  // Presses an object as a player would: `mouse` clicks it, `touch` taps it with a finger.
  async press(objectPath, how = 'mouse') {
    // A player waits for a dialog that has just shown before pressing its controls.
    await this.waitUntil(`${objectPath} held false`);
    const { x, y } = await this.where(objectPath);
    if (how === 'touch') await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }

  async canvasPng() {
    const canvas = await this.page.$('#canvas');
    return PNG.sync.read(Buffer.from(await canvas.screenshot({ type: 'png' })));
  }
}

// Level1 from its start panel to its end panel: the numbers 1 to 16 pressed in order, five times.
export async function playLevel1(game, how) {
  await game.waitUntil('StartPanel shown true');
  await game.press('StartPanel/Card/StartButton', how);
  // The press is taken in the page's next frame: until then the numbers behind the start panel
  // are shown but not yet in play.
  await game.waitUntil('StartPanel shown false');
  for (let round = 0; round < 5; round++) {
    await game.waitUntil('Countdown shown false', 15);
    for (let n = 1; n <= 16; n++) {
      await game.waitUntil(`Number${n} shown true`);
      await game.press(`Number${n}`, how);
    }
    if (round < 4) await game.waitUntil('Countdown shown true', 15);
  }
  await game.waitUntil('EndPanel shown true', 15);
  return game.textOf('EndPanel/Card/EndPanelInfoText');
}

// Level2 played from its start panel to its end panel: five rounds, each pressed once the
// frame has turned red. Returns the end panel's result text.
export async function playLevel2(game, how) {
  await game.waitUntil('StartPanel shown true');
  await game.press('StartPanel/Card/StartButton', how);
  await game.waitUntil('StartPanel shown false');
  for (let round = 0; round < 5; round++) {
    await game.waitUntil('Countdown shown false', 15);
    await game.waitUntil('Play/Frame color "1 0 0 1"', 15);
    await game.press('Play/Frame', how);
    if (round < 4) await game.waitUntil('Countdown shown true', 15);
  }
  await game.waitUntil('EndPanel shown true', 15);
  return game.textOf('EndPanel/Card/EndPanelInfoText');
}

// The desktop game's offscreen screenshot of the same moment.
export function desktopScreenshot(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-web-'));
  const file = path.join(dir, 'desktop.png');
  const { status, stderr } = spawnSyncChecked(desktopGame,
    ['--screenshot', file, '--data-dir', path.join(dir, 'data'), ...args],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
  if (status !== 0) throw new Error(`the desktop game could not take its screenshot: ${stderr}`);
  const png = PNG.sync.read(fs.readFileSync(file));
  fs.rmSync(dir, { recursive: true, force: true });
  return png;
}

function spawnSyncChecked(cmd, args, opts) {
  const r = spawnSync(cmd, args, { ...opts, encoding: 'utf8', timeout: 60000 });
  return { status: r.status, stderr: (r.stderr || '') + (r.error ? String(r.error) : '') };
}

// How far two pictures of the same size differ: the share of pixels whose channels differ by
// more than `threshold`, and the mean channel difference.
export function compare(a, b, threshold = 48) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let differing = 0, sum = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    if (worst > threshold) differing++;
  }
  const pixels = a.width * a.height;
  return { differing: differing / pixels, mean: sum / (pixels * 3) };
}

export function writePng(png, file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, PNG.sync.write(png));
}

// The settings page's records dialog, opened from the menu.
export async function openRecords(game) {
  await game.waitUntil('LevelList shown true');
  await game.press('SettingsButton');
  await game.waitUntil('SettingsPage shown true');
  await game.press('RecordsButton');
  await game.waitUntil('RecordsModal shown true');
}

export async function download(game) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrindo-download-'));
  const cdp = await game.page.createCDPSession();
  await cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await game.press('RecordsModal/Card/DownloadButton');
  const file = path.join(dir, 'tavrindo-records.zip');
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 100));
  assert.ok(fs.existsSync(file), 'no tavrindo-records.zip was downloaded');
  return file;
}

export async function upload(game, file) {
  const [chooser] = await Promise.all([
    game.page.waitForFileChooser({ timeout: 10000 }),
    game.press('RecordsModal/Card/UploadButton'),
  ]);
  await chooser.accept([file]);
}
