// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas shows the desktop's golden pictures pixel for pixel on a
// clock the test sets; the page scales them by whole factors, each pixel a
// sharp block; and it asks nothing of any network.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launch, Meter, sleep } from './browser.mjs';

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

test('the page shows the canvas at the largest whole scale, each pixel a block', async () => {
  const meter = await Meter.open(browser, { viewport: { width: 1400, height: 1100 } });
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  await sleep(200);
  const canvas = await meter.page.$('#canvas');
  const large = path.join(meter.dir, 'large.png');
  await canvas.screenshot({ path: large });
  assert.equal(execFileSync('identify', ['-format', '%wx%h', large]).toString(), '1280x960');
  const small = path.join(meter.dir, 'small.png');
  const blocks = path.join(meter.dir, 'blocks.png');
  execFileSync('convert', [large, '-sample', '640x480!', small]);
  execFileSync('convert', [small, '-sample', '1280x960!', blocks]);
  const differing = execFileSync('sh', ['-c', 'compare -metric AE "$0" "$1" null: 2>&1 || true', large, blocks]);
  assert.equal(differing.toString().trim(), '0', 'at scale 2 the pixels are not 2 x 2 blocks');
  assert.equal(execFileSync('sh', ['-c', 'compare -metric AE "$0" "$1" null: 2>&1 || true', small,
    await meter.shot()]).toString().trim(), '0', 'the page shows another picture than the canvas holds');
  // Alt+Enter toggles full screen, and is no key for the meter.
  const fullScreen = () => meter.page.evaluate(() => document.fullscreenElement !== null);
  for (const expected of [true, false]) {
    await meter.page.keyboard.down('Alt');
    await meter.keys('Enter');
    await meter.page.keyboard.up('Alt');
    await meter.page.waitForFunction((want) => (document.fullscreenElement !== null) === want, {}, expected);
  }
  assert.equal(await fullScreen(), false);
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
});
