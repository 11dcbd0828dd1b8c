// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas shows the desktop's golden pictures pixel for pixel on a
// clock the test sets; the page shows them as large as the viewport allows,
// sharply; and it asks nothing of any network.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { lacks, launch, Meter, sleep } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Around the moment a key must fall into, the clock runs ten times slower
// than the real one, so that a slow machine still hits that second.
const slow = 0.1;

// Start-up in the dialog's colours (the prompt row masked), then the
// example's answers, the meter started at exactly 09:00:00 and run ten
// times as fast from 09:00:02.
async function startMeeting(options) {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 }, ...options });
  await meter.expectGolden('start_up', '--background', 'AA0000', '0,96,640,16');
  await meter.beginMeeting('69.50', '1', '09:00:00');
  await meter.shiftClock('09:00:02', 10);
  return meter;
}

test('start-up and metering screens equal the golden pictures', async () => {
  const meter = await startMeeting();
  await meter.shiftClock('09:00:35', 1);
  await meter.shiftClock('09:00:40', slow);
  await meter.sleepUntil('09:00:40.1');
  await meter.type('p');
  await meter.expectGolden('metering');
  // Nothing but the page itself, its inline WebAssembly and the worker
  // that keeps it awake in the background was ever asked for.
  assert.deepEqual(meter.requests.filter((url) => !/^(file:|data:|blob:)/.test(url)), []);
  assert.deepEqual(meter.errors, []);
});

test('the results screen equals the golden picture', async () => {
  const meter = await startMeeting();
  await meter.shiftClock('09:00:25', 1);
  await meter.shiftClock('09:00:30', slow);
  await meter.sleepUntil('09:00:30.1');
  await meter.keys('Escape');
  await meter.expectRow(15, 55, '09:00:30');
  await meter.keys('Enter');
  await meter.expectGolden('results');
});

// The number of pixels that differ between two pictures.
const differing = (one, two) => execFileSync('sh', ['-c', 'compare -metric AE "$0" "$1" null: 2>&1 || true', one, two])
  .toString().trim();

test('the picture fills the viewport: whole multiples as sharp blocks, other sizes from the nearest one', async (t) => {
  // The keys the page asks to keep in full screen, written down.
  const noteLocks = () => {
    window.lockedKeys = [];
    const lock = Keyboard.prototype.lock;
    Keyboard.prototype.lock = function (keys) {
      window.lockedKeys.push(...keys);
      return lock.call(this, keys);
    };
  };
  const meter = await Meter.open(browser, { viewport: { width: 1280, height: 1100 },
    prepare: lacks.keyboardLock ? null : noteLocks });
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  await sleep(200);
  const shown = path.join(meter.dir, 'shown.png');
  const small = path.join(meter.dir, 'small.png');
  const blocks = path.join(meter.dir, 'blocks.png');
  await (await meter.page.$('#view')).screenshot({ path: shown });
  assert.equal(execFileSync('identify', ['-format', '%wx%h', shown]).toString(), '1280x960');
  execFileSync('convert', [shown, '-sample', '640x480!', small]);
  execFileSync('convert', [small, '-sample', '1280x960!', blocks]);
  assert.equal(differing(shown, blocks), '0', 'at scale 2 the pixels are not 2 x 2 blocks');
  assert.equal(differing(small, await meter.shot()), '0', 'the page shows another picture than the canvas holds');
  // 1280 x 800 leaves about 766 pixels of height: 1021 x 766, smoothed from
  // the picture at scale 2, whose pixels are 2 x 2 blocks of the canvas's.
  // The view holds those device pixels itself; a key typed after the resize
  // changes a piece of it.
  await meter.page.setViewport({ width: 1280, height: 800 });
  await meter.page.waitForFunction(() => document.getElementById('view').getBoundingClientRect().width < 1280);
  await meter.type('6');
  await meter.expectRow(7, 34, '6');
  await sleep(200);
  const size = await meter.page.evaluate(() => {
    const view = document.getElementById('view');
    const box = view.getBoundingClientRect();
    return { width: box.width, height: box.height, pixels: [view.width, view.height] };
  });
  assert.ok(size.width >= 1000 && Math.abs(size.width * 3 / 4 - size.height) < 1, JSON.stringify(size));
  assert.deepEqual(size.pixels, [size.width, size.height]);
  // It shows what the browser shows of the canvas in 2 x 2 blocks smoothed
  // to the same size.
  if (lacks.sameSmoothing) t.diagnostic(`not checked: ${lacks.sameSmoothing}`);
  else assert.equal(await meter.viewDiffers(), '0', 'the view is not the picture at scale 2 smoothed');
  await meter.keys('Backspace');
  // Alt+Enter toggles full screen, and is no key for the meter; in full
  // screen the page keeps Escape for the meter.
  const fullScreen = () => meter.page.evaluate(() => document.fullscreenElement !== null);
  for (const expected of [true, false]) {
    await meter.page.keyboard.down('Alt');
    await meter.keys('Enter');
    await meter.page.keyboard.up('Alt');
    await meter.page.waitForFunction((want) => (document.fullscreenElement !== null) === want, {}, expected);
    if (expected && lacks.keyboardLock) t.diagnostic(`not checked: ${lacks.keyboardLock}`);
    else if (expected) await meter.page.waitForFunction(() => window.lockedKeys.join() === 'Escape');
  }
  assert.equal(await fullScreen(), false);
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
});
