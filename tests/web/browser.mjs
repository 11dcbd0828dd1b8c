// SPDX-License-Identifier: GPL-2.0-or-later
// The page in Debian's chromium or Firefox ESR, headless, through
// puppeteer-core, or in WebKitGTK's MiniBrowser (webkit.mjs): the browser
// the machine has (never a download), a clock the test sets, the canvas
// read exactly, and the screen read by the desktop tests' reader.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchWebKit } from './webkit.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const pageFile = process.env.TAXAMETER_PAGE || path.join(root, 'build/web/taxameter.html');
const reader = path.join(root, 'tests/e2e/screen_reader.py');
export const goldenDir = path.join(root, 'tests/golden');

export const day = '2026-12-22';
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The chromium on PATH, or the one TAXAMETER_CHROMIUM names.
export function chromiumPath() {
  if (process.env.TAXAMETER_CHROMIUM) return process.env.TAXAMETER_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/install-deps web installs it)');
}

// Without these chromium keeps trying to reach its vendor's services, which
// this machine's closed network refuses. The sandbox cannot start as root.
export function browserArgs() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// puppeteer turns off the throttling of background pages and timers; the
// page must cope with it as a user's browser does it, so it stays on.
export const keepThrottling = ['--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding'];

// The engine the tests drive: TAXAMETER_PAGE_BROWSER=chromium (the
// default), firefox or webkit.
export const engine = process.env.TAXAMETER_PAGE_BROWSER || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) {
  throw new Error(`TAXAMETER_PAGE_BROWSER=${engine}: chromium, firefox or webkit`);
}

// What an engine cannot do, as the reason its tests skip it (false where
// it can): `test(name, { skip: lacks.devtools }, ...)`, or said by
// `t.diagnostic` where the rest of a test runs all the same.
export const lacks = {
  touch: engine === 'webkit' && 'WebKitWebDriver emulates no touch screen: MiniBrowser takes a touch as a click',
  devtools: engine !== 'chromium' && `${engine} has no DevTools protocol (the manifest and installability are read there)`,
  keyboardLock: engine !== 'chromium' && `${engine} has no Keyboard Lock`,
  offline: engine === 'webkit' && 'WebDriver has no offline mode',
  narrow: engine === 'webkit' && 'MiniBrowser goes no narrower than 447 CSS px',
  deviceScale: engine === 'webkit' && 'WebKitWebDriver emulates no device pixel ratio',
  sameSmoothing: engine === 'webkit' && 'webkit smooths a canvas drawn into a canvas with another filter than a canvas it shows',
};

// A phone upright; `phoneIn(t)` gives it on its side where the engine
// goes no narrower, and says so.
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export function phoneIn(t) {
  if (!lacks.narrow) return phone;
  t.diagnostic(`a phone on its side: ${lacks.narrow}`);
  return { ...phone, width: 844, height: 390 };
}

// `headless: false` opens a real window on $DISPLAY (bench/measure_page.sh).
// The arguments are chromium's; the other engines take none.
export async function launch(extraArgs = [], { headless = true } = {}) {
  if (engine === 'webkit') return launchWebKit();
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.TAXAMETER_FIREFOX || '/usr/bin/firefox-esr',
      headless,
      env: { ...process.env, TZ: 'UTC' },
    });
  }
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless,
    args: [...browserArgs(), ...extraArgs],
    ignoreDefaultArgs: keepThrottling,
    env: { ...process.env, TZ: 'UTC' },
  });
}

// Date as the page sees it. setClock(ms, speed) sets it now: from here it
// reads `ms` and runs `speed` times as fast as the real clock.
// shiftClock(ms, speed) changes the speed at the moment the clock reads
// `ms`, without a jump, so a test need not hit that moment itself. The
// page's timers run on the same clock: a time-out of d ms ends when Date
// has gone d ms on, as libfaketime does it for the window.
function fakeClock() {
  const RealDate = Date;
  const realSetTimeout = window.setTimeout.bind(window);
  const realClearTimeout = window.clearTimeout.bind(window);
  let base = null;
  let since = 0;
  let speed = 1;
  const shifts = [];
  const now = () => {
    const real = performance.now();
    while (shifts.length && since + (shifts[0].at - base) / speed <= real) {
      const shift = shifts.shift();
      since += (shift.at - base) / speed;
      base = shift.at;
      speed = shift.speed;
    }
    return base === null ? RealDate.now() : base + (real - since) * speed;
  };
  // The real milliseconds until the clock reads `at`, shifts included.
  const realUntil = (at) => {
    now();
    let [b, s, v] = [base, since, speed];
    for (const shift of shifts) {
      if (at <= shift.at) break;
      [s, b, v] = [s + (shift.at - b) / v, shift.at, shift.speed];
    }
    return s + (at - b) / v - performance.now();
  };
  const timers = new Map();
  let lastTimer = 1e9;
  const arm = (id) => {
    const timer = timers.get(id);
    timer.real = realSetTimeout(() => {
      if (now() < timer.at) {
        arm(id);
        return;
      }
      timers.delete(id);
      timer.run();
    }, Math.max(0, realUntil(timer.at)));
  };
  const rearm = () => {
    for (const [id, timer] of timers) {
      realClearTimeout(timer.real);
      arm(id);
    }
  };
  window.setTimeout = (run, delay = 0, ...args) => {
    if (base === null || typeof run !== 'function') return realSetTimeout(run, delay, ...args);
    const id = ++lastTimer;
    timers.set(id, { at: now() + Math.max(0, Number(delay) || 0), run: () => run(...args), real: 0 });
    arm(id);
    return id;
  };
  window.clearTimeout = (id) => {
    const timer = timers.get(id);
    if (!timer) return realClearTimeout(id);
    realClearTimeout(timer.real);
    timers.delete(id);
  };
  window.setClock = (milliseconds, newSpeed) => {
    base = milliseconds;
    since = performance.now();
    speed = newSpeed;
    shifts.length = 0;
    rearm();
  };
  window.shiftClock = (milliseconds, newSpeed) => {
    shifts.push({ at: milliseconds, speed: newSpeed });
    rearm();
  };
  window.Date = class extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(now()); else super(...args);
    }
    static now() { return now(); }
  };
  window.taxameterRecording = [];
  window.taxameterNoPrintDialog = true;
}

export const secondsOf = (hms) => hms.split(':').reduce((total, part) => total * 60 + Number(part), 0);
export const timeOf = (seconds) => [seconds / 3600, seconds / 60 % 60, seconds % 60]
  .map((part) => String(Math.floor(part)).padStart(2, '0')).join(':');

// One page of the meter, with the reads and keys of the tests.
export class Meter {
  // `url` opens a served page in place of the file; `prepare` runs in the
  // page before its own scripts (a stand-in for what the browser lacks).
  static async open(browser, { clock = null, viewport = { width: 1024, height: 768 }, url = null,
    prepare = null } = {}) {
    const page = await browser.newPage();
    const meter = new Meter(page);
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(fakeClock);
    page.on('pageerror', (error) => meter.errors.push(error.message));
    page.on('request', (request) => meter.requests.push(request.url()));
    if (clock) await page.evaluateOnNewDocument(`setClock(${Date.parse(`${day}T${clock.at}Z`)}, ${clock.speed})`);
    if (prepare) await page.evaluateOnNewDocument(prepare);
    await page.goto(url || 'file://' + pageFile);
    return meter;
  }

  constructor(page) {
    this.page = page;
    this.errors = [];
    this.requests = [];
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'taxameter-web-'));
  }

  // The on-screen keys as a finger gets them: at once on a touch screen,
  // or on its first touch; by "Tasten" where a touch comes as a click.
  async showTouchKeys(t) {
    if (lacks.touch) {
      t.diagnostic(`the keys shown by "Tasten": ${lacks.touch}`);
      await this.page.click('#keys');
    } else if (!await this.page.evaluate(() => document.body.classList.contains('touch'))) {
      await this.page.tap('#view');
    }
  }

  async setClock(at, speed) {
    await this.page.evaluate((ms, s) => window.setClock(ms, s), Date.parse(`${day}T${at}Z`), speed);
  }

  // From the moment the page's clock reads `at` it runs at `speed`.
  async shiftClock(at, speed) {
    await this.page.evaluate((ms, s) => window.shiftClock(ms, s), Date.parse(`${day}T${at}Z`), speed);
  }

  // Returns once the page's clock reads `at`.
  async sleepUntil(at) {
    await this.page.waitForFunction((ms) => Date.now() >= ms, { polling: 20, timeout: 0 },
      Date.parse(`${day}T${at}Z`));
  }

  // The canvas as PNG, exactly its 640 x 480 pixels.
  async shot(name = 'screen') {
    const url = await this.page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const file = path.join(this.dir, `${name}.png`);
    fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
    return file;
  }

  // What the desktop tests' reader reads on a fresh shot: text ROW COLUMN
  // LENGTH, clock, amount, readouts.
  async read(...what) {
    const shot = await this.shot('read');
    return execFileSync('python3', [reader, what[0], shot, ...what.slice(1).map(String)]).toString().replace(/\n$/, '');
  }

  // The pixels in which the view, as the browser shows it, differs from the
  // canvas drawn as the view's nearest whole multiple, each pixel a block,
  // that the browser itself scales (and dims, at the end) to the view's
  // size and place: '0' when the view shows the canvas's picture.
  async viewDiffers() {
    const clip = await this.page.evaluate(() => {
      const box = document.getElementById('view').getBoundingClientRect();
      return { x: box.x, y: box.y, width: box.width, height: box.height };
    });
    const held = path.join(this.dir, 'held.png');
    const scaled = path.join(this.dir, 'scaled.png');
    await this.page.screenshot({ path: held, clip });
    await this.page.evaluate(() => {
      const view = document.getElementById('view');
      const factor = Math.max(1, Math.round(view.width / 640));
      const blocks = document.createElement('canvas');
      blocks.id = 'blocks';
      blocks.width = 640 * factor;
      blocks.height = 480 * factor;
      const context = blocks.getContext('2d', { alpha: false });
      context.imageSmoothingEnabled = false;
      context.drawImage(document.getElementById('canvas'), 0, 0, blocks.width, blocks.height);
      blocks.style.width = view.style.width;
      blocks.style.height = view.style.height;
      blocks.style.filter = getComputedStyle(view).filter;
      blocks.style.imageRendering = getComputedStyle(view).imageRendering;
      view.hidden = true;
      view.after(blocks);
    });
    await sleep(200);
    await this.page.screenshot({ path: scaled, clip });
    await this.page.evaluate(() => {
      document.getElementById('blocks').remove();
      document.getElementById('view').hidden = false;
    });
    return execFileSync('sh', ['-c', 'compare -metric AE "$0" "$1" null: 2>&1 || true', held, scaled]).toString().trim();
  }

  // Whether the window shows the canvas's picture in the view's left fifth
  // (beside the buttons of the end), as the engine's screenshot of the page
  // has it: both shrunk to blocks of 8 pixels, which the engines' different
  // smoothing filters leave within 8 % of each other, and dimmed as the
  // view's filter dims it. '0' when it does; the number of blocks that
  // differ otherwise.
  async viewShown() {
    const { clip, dim } = await this.page.evaluate(() => {
      const view = document.getElementById('view');
      const box = view.getBoundingClientRect();
      const brightness = /brightness\(([\d.]+)\)/.exec(getComputedStyle(view).filter);
      return { clip: { x: box.x, y: box.y, width: box.width, height: box.height }, dim: brightness ? Number(brightness[1]) : 1 };
    });
    const shown = path.join(this.dir, 'shown.png');
    const picture = path.join(this.dir, 'picture.png');
    await this.page.screenshot({ path: shown, clip });
    const size = `${Math.round(clip.width)}x${Math.round(clip.height)}!`;
    const strip = ['-crop', `${Math.floor(clip.width / 5)}x${Math.round(clip.height)}+0+0`, '+repage', '-scale', '12.5%'];
    execFileSync('convert', [shown, '-resize', size, ...strip, path.join(this.dir, 'shown-strip.png')]);
    execFileSync('convert', [await this.shot('picture'), '-resize', size, '-evaluate', 'multiply', String(dim), ...strip,
      picture]);
    return execFileSync('sh', ['-c', 'compare -metric AE -fuzz 8% "$0" "$1" null: 2>&1 || true',
      path.join(this.dir, 'shown-strip.png'), picture]).toString().trim();
  }

  // Reads until `test` accepts the reading (at most `seconds`); throws with
  // the last reading.
  async until(test, what, seconds = 10) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const got = await this.read(...what);
      if (test(got)) return got;
      if (Date.now() > deadline) throw new Error(`screen ${what.join(' ')} reads '${got}'`);
      await sleep(100);
    }
  }

  expectRow(row, column, text) {
    return this.until((got) => got === text, ['text', row, column, text.length]);
  }

  // The canvas shows tests/golden/NAME.png outside the masked rectangles.
  async expectGolden(name, ...compareArgs) {
    const deadline = Date.now() + 10000;
    for (;;) {
      const shot = await this.shot(name);
      try {
        execFileSync('python3', [reader, 'compare', shot, path.join(goldenDir, `${name}.png`), ...compareArgs]);
        return;
      } catch (error) {
        if (Date.now() > deadline) throw new Error(`canvas differs from ${name}.png (${shot}): ${error.stdout}`);
      }
      await sleep(200);
    }
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async keys(...names) {
    for (const name of names) await this.page.keyboard.press(name);
  }

  // The exit status, once the run has ended (null while it runs).
  async exitStatus() {
    const status = await this.page.evaluate(() => document.body.dataset.exitStatus);
    return status === undefined ? null : Number(status);
  }

  async waitExit(seconds = 10) {
    await this.page.waitForFunction(() => document.body.dataset.exitStatus !== undefined,
      { timeout: seconds * 1000 });
    return this.exitStatus();
  }

  text(id) {
    return this.page.evaluate((which) => document.getElementById(which).textContent, id);
  }

  // What the page handed to Web Audio, in order, as one array of samples.
  async samples() {
    return (await this.page.evaluate(() => window.taxameterRecording)).flat();
  }

  // The answers of the entry dialog; the last key is pressed when the page's
  // clock is set to `startAt`, so the meter starts at that second.
  async beginMeeting(rate = '69.50', persons = '1', startAt = null) {
    await this.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
    await this.type(rate);
    await this.keys('Enter');
    await this.type(persons);
    await this.keys('Enter');
    await this.expectRow(9, 8, 'Eingabetaste startet die Konferenz-Berechnung !');
    if (startAt) {
      // The meter must start within that second, on a slow machine too: the
      // clock runs ten times slower than the real one for its first 0.2 s.
      await this.setClock(startAt, 0.1);
      await this.shiftClock(`${startAt}.2`, 1);
    }
    await this.keys('Enter');
    await this.expectRow(11, 55, 'Startzeit:');
  }
}

// The amount after `seconds` costs of 0.01930556 DM each, as the read-out
// shows it (dddd,dd: further decimals dropped).
export function centsAfter(seconds) {
  const cents = Math.floor(seconds * 1930556 / 1000000);
  return `${String(Math.floor(cents / 100)).padStart(4, '0')},${String(cents % 100).padStart(2, '0')}`;
}
