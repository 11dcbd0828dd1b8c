// SPDX-License-Identifier: GPL-2.0-or-later
// Counting against the clock: the worked example's half hour and its
// report, and a page in the background that loses no second.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { centsAfter, launch, Meter, secondsOf, sleep } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The report of a meeting at 69.50 DM for one person, as the page offers
// it: code page 437 decoded (the separators' line character is U+2500),
// 22 lines with CR LF; the total is `additions` costs per second.
function expectedReport(start, end, additions) {
  const separator = '     ' + '\u2500'.repeat(44);
  const cents = Math.floor((additions * 1930556 + 500000) / 1000000);
  const total = `${Math.floor(cents / 100)}.${String(cents % 100).padStart(2, '0')}`;
  return ['', '', '     SITZUNGSTAXAMETERPROGRAMM - Talvoro-SOFTWARE', separator, '', '',
    '     Stundensatz pro Person      69.50 DM', '     Anzahl der Personen          1      ', '',
    `     Startzeit: ${start}`, `       Endzeit: ${end}`, '',
    '     Kosten pro Sekunde           0.02 DM', '', '     Kosten pro Minute            1.16 DM', '',
    '     Kosten pro Stunde           69.50 DM', '', '',
    `                     ENDSUMME ${total.padStart(8)} DM`, '', separator].map((line) => line + '\r\n').join('');
}

test('the worked example: half an hour at 69.50 DM for one person, and its report', async () => {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 } });
  await meter.beginMeeting('69.50', '1', '09:00:00');
  await meter.shiftClock('09:00:02', 30);
  await meter.shiftClock('09:29:50', 1);
  // Escape must fall into 09:30:00: there the clock runs ten times slower
  // than the real one.
  await meter.shiftClock('09:30:00', 0.1);
  await meter.sleepUntil('09:30:00.1');
  await meter.keys('Escape');
  await meter.expectRow(15, 55, '09:30:00');
  await meter.keys('Enter');
  for (const [row, column, text] of [[18, 55, 'DM     0.02'], [21, 55, 'DM     1.16'], [24, 55, 'DM    69.50'],
    [26, 46, 'ENDSUMME DM    34.7693']]) {
    await meter.expectRow(row, column, text);
  }
  await meter.keys('F2');
  await meter.expectRow(29, 5, 'Drucker bereit (J/N)? ');
  await meter.type('j');
  assert.equal(await meter.waitExit(20), 0);
  const expected = expectedReport('09:00:00', '09:30:00', 1801);
  assert.equal(await meter.text('report'), expected);
  const download = await meter.page.evaluate(async () => {
    const link = document.getElementById('download');
    return { name: link.download, text: await (await fetch(link.href)).text() };
  });
  // Its name carries the meeting's date and start time.
  assert.deepEqual(download, { name: 'sitzungsbericht-2026-12-22-0900.txt', text: expected });
  assert.deepEqual(meter.errors, []);
});

// WebAssembly's long double has 113 bits; the page computes in the 80-bit
// precision all the same. 7200.45 DM for 5 persons cost " 10.00063" a
// second there (" 10.00062" in double), so 31 seconds end at 310.01953.
test('the digits are those of the 80-bit precision: 7200.45 DM for 5 persons', async () => {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 } });
  await meter.beginMeeting('7200.45', '5', '09:00:00');
  await meter.shiftClock('09:00:02', 10);
  await meter.shiftClock('09:00:30', 0.1);
  await meter.sleepUntil('09:00:30.1');
  await meter.keys('Escape');
  await meter.expectRow(15, 55, '09:00:30');
  await meter.expectRow(26, 46, 'ENDSUMME DM   310.0195');
});

// Chromium gives a hidden page no animation frames and wakes its timers at
// most once a second (after five minutes, once a minute); the page's
// worker beat is not throttled. With the clock five times as fast, a second
// lasts 200 ms: a page that slept on its own timers would lose most.
test('a page in the background counts every second', async () => {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 } });
  await meter.beginMeeting('69.50', '1', '09:00:00');
  await meter.shiftClock('09:00:03', 5);
  const other = await browser.newPage();
  await other.bringToFront();
  assert.equal(await meter.page.evaluate(() => document.visibilityState), 'hidden');
  await sleep(20000);
  // The tab in the background names the amount.
  assert.match(await meter.page.title(), /^Sitzungstaxameter \u2013 \d{4},\d{2} DM$/);
  await meter.page.bringToFront();
  await meter.type('p');
  await sleep(300);
  const [clock, amount] = (await meter.read('readouts')).split(' ');
  const seen = secondsOf(clock) - secondsOf('09:00:00') + 1;
  assert.ok(seen > 60, `only ${seen} s went by`);
  // The shot may show the total one addition behind the clock.
  assert.ok([centsAfter(seen), centsAfter(seen - 1)].includes(amount), `at ${clock} the amount reads ${amount}`);
  await other.close();
});
