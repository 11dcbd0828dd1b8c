// SPDX-License-Identifier: GPL-2.0-or-later
// A meeting in a background tab, measured: the page meters at the real
// clock while another tab is in front for MINUTES (default 10.5), then the
// amount must equal one cost per second seen. Chromium throttles a hidden
// page's timers to one wake-up a minute after five minutes, so this run
// shows what no short test can.
//   scripts/build web && node bench/web_background.mjs [MINUTES]
import { centsAfter, launch, Meter, secondsOf, sleep } from '../tests/web/browser.mjs';

const minutes = Number(process.argv[2] || 10.5);
const browser = await launch();
try {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 } });
  await meter.beginMeeting('69.50', '1', '09:00:00');
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await meter.page.evaluate(() => document.visibilityState);
  const started = Date.now();
  await sleep(minutes * 60000);
  await meter.page.bringToFront();
  await meter.type('p');
  await sleep(500);
  const [clock, amount] = (await meter.read('readouts')).split(' ');
  const seen = secondsOf(clock) - secondsOf('09:00:00') + 1;
  const ok = [centsAfter(seen), centsAfter(seen - 1)].includes(amount);
  console.log(`page ${hidden} for ${((Date.now() - started) / 60000).toFixed(2)} min; at ${clock} ` +
    `(${seen} s seen) the amount reads ${amount}, expected ${centsAfter(seen)}: ${ok ? 'no second lost' : 'SECONDS LOST'}`);
  process.exitCode = ok ? 0 : 1;
} finally {
  await browser.close();
}
