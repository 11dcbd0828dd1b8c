// SPDX-License-Identifier: GPL-2.0-or-later
// The page as people at a table meet it: the end's buttons beside or below
// the picture at every size, the report offered after "Nein" and kept over
// a reload, the amount large enough to read across the table, hurried taps
// that cannot end the run unseen, and a page that was stopped saying so.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { lacks, launch, Meter, phone, phoneIn, sleep } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const viewports = [
  ['phone upright', phone],
  ['phone on its side', { ...phone, width: 844, height: 390 }],
  ['tablet or laptop', { width: 1024, height: 768 }],
];

const box = (meter, selector) => meter.page.$eval(selector, (element) => {
  const { x, y, width, height } = element.getBoundingClientRect();
  return { x, y, width, height };
});
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// The link's file name and what it downloads.
const download = (meter, id) => meter.page.evaluate(async (which) => {
  const link = document.getElementById(which);
  return { shown: !link.hidden, name: link.download, label: link.textContent,
    text: link.href ? await (await fetch(link.href)).text() : '' };
}, id);

async function keypadScreen(meter, screen) {
  await meter.page.waitForFunction((name) => document.getElementById('keypad').dataset.screen === name, {}, screen);
}

test('at every size: the large amount, the end beside the picture, the report after "Nein" and after a reload',
  async (t) => {
    for (const [name, viewport] of viewports) {
      if (viewport.width < 447 && lacks.narrow) {
        t.diagnostic(`${name} not checked: ${lacks.narrow}`);
        continue;
      }
      const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 }, viewport });
      await meter.page.evaluate(() => localStorage.clear());
      await meter.beginMeeting('69.50', '1', '09:00:00');
      await meter.shiftClock('09:00:02', 20);
      await meter.until((got) => got >= '0001,00', ['amount']);

      // "g" lays the amount over the picture, as wide as the screen and at
      // least a tenth of its height; the meter goes on beneath.
      await meter.keys('g');
      const large = await meter.page.evaluate(() => {
        const amount = document.getElementById('large-amount');
        const { width, height } = amount.getBoundingClientRect();
        return { shown: !document.getElementById('large').hidden, text: amount.textContent, width, height,
          clock: document.getElementById('large-clock').textContent, screen: document.getElementById('screen').clientWidth };
      });
      assert.ok(large.shown, name);
      assert.match(large.text, /^\d{4},\d\d DM$/, name);
      assert.match(large.clock, /^09:\d\d:\d\d$/, name);
      assert.ok(large.height >= viewport.height / 10, `${name}: the amount is ${large.height} px high`);
      assert.ok(large.width >= large.screen * 0.9, `${name}: the amount is ${large.width} of ${large.screen} px wide`);
      await meter.page.screenshot({ path: path.join(meter.dir, `large-${viewport.width}x${viewport.height}.png`) });
      await meter.keys('p');
      await meter.page.waitForFunction(() => document.getElementById('large-state').textContent === 'Pause');
      const paused = await meter.read('amount');
      await sleep(300);
      assert.equal(await meter.read('amount'), paused, `${name}: the pause holds the amount`);
      await meter.keys('Enter');
      await meter.page.waitForFunction(() => document.getElementById('large-state').hidden);

      await meter.keys('Escape');
      await meter.expectRow(26, 46, 'ENDSUMME DM');
      assert.match(await meter.text('large-amount'), /^ENDSUMME DM \d+\.\d{4}$/, name);
      // A second press shows the picture again.
      await meter.keys('g');
      assert.equal(await meter.page.$eval('#large', (element) => element.hidden), true, name);
      await meter.keys('Enter', 'F2');
      await meter.expectRow(29, 5, 'Drucker bereit (J/N)? ');
      await meter.type('n');
      assert.equal(await meter.waitExit(), 0, name);

      // The end's buttons stand beside or below the picture, never over it.
      const picture = await box(meter, '#view');
      const buttons = await meter.page.$$eval('#end button:not([hidden]), #end a:not([hidden])',
        (elements) => elements.map((element) => element.textContent));
      assert.deepEqual(buttons, ['Neue Sitzung', 'Bericht herunterladen'], name);
      for (const selector of ['#end p', '#again', '#download']) {
        const button = await box(meter, selector);
        assert.ok(!overlaps(button, picture), `${name}: ${selector} ${JSON.stringify(button)} over ${JSON.stringify(picture)}`);
        assert.ok(button.x >= 0 && button.y >= 0 && button.x + button.width <= viewport.width + 0.5 &&
          button.y + button.height <= viewport.height + 0.5, `${name}: ${selector} is off the screen`);
      }
      // (Where the view holds the picture at twice its size or more: the
      // browser smooths a picture at its own size otherwise than the view.)
      if (viewport.deviceScaleFactor && lacks.deviceScale) {
        t.diagnostic(`${name}: the view's picture not checked: ${lacks.deviceScale}`);
      } else if (viewport.deviceScaleFactor) {
        assert.equal(await meter.viewDiffers(), '0', `${name}: the view does not show the last picture`);
      }
      await meter.page.screenshot({ path: path.join(meter.dir, `end-${viewport.width}x${viewport.height}.png`) });

      // After "Nein" nothing was printed, and the report is offered all the
      // same, as it would have been printed.
      assert.equal(await meter.text('report'), '');
      const report = await download(meter, 'download');
      assert.equal(report.name, 'sitzungsbericht-2026-12-22-0900.txt');
      const lines = report.text.split('\r\n');
      assert.equal(lines.length, 23, `${name}: the report has 22 lines`);
      assert.equal(lines[9], '     Startzeit: 09:00:00');
      assert.match(lines[19], /^ {21}ENDSUMME +\d+\.\d\d DM$/);

      // A reload offers the last meeting's report until the next one ends.
      await meter.page.reload();
      await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
      assert.deepEqual(await download(meter, 'last-report'), { ...report,
        label: 'Letzter Bericht vom 22.12.2026, 09:00 Uhr herunterladen' }, name);
      assert.deepEqual(meter.errors, [], name);
      console.log(`# ${name}: ${meter.dir}`);
      await meter.page.close();
    }
  });

test('a storage that is full or blocked costs only the offer after a reload', async () => {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 }, prepare: () => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    Storage.prototype.getItem = () => { throw new DOMException('blocked', 'SecurityError'); };
  } });
  await meter.beginMeeting('69.50', '1', '09:00:00');
  await meter.keys('Escape', 'Enter', 'Escape');
  assert.equal(await meter.waitExit(), 0);
  const report = await download(meter, 'download');
  assert.ok(report.shown && report.text.includes('ENDSUMME'));
  await meter.page.reload();
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  assert.equal((await download(meter, 'last-report')).shown, false);
  assert.deepEqual(meter.errors, []);
});

test('three hurried taps on "Ende" leave the results and the printer question', async (t) => {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 }, viewport: phoneIn(t) });
  await meter.showTouchKeys(t);
  // The page's own buttons are finger-sized on a touch screen.
  for (const selector of ['#big', '#keys', '#fullscreen']) {
    const button = await box(meter, selector);
    assert.ok(button.height >= 44 && button.width >= 44, `${selector}: ${JSON.stringify(button)}`);
  }
  // Before the meter runs "g" is the entry dialog's, typed as ever.
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  await meter.type('g');
  await meter.expectRow(7, 34, 'g');
  assert.equal(await meter.page.$eval('#large', (element) => element.hidden), true);
  await meter.keys('Backspace');
  await meter.beginMeeting('69.50', '1', '09:00:00');
  await keypadScreen(meter, 'metering');
  await meter.page.waitForFunction(() => taxameterScreens.settled(), { polling: 20 });
  const ende = await box(meter, '#keypad button[aria-label="Escape"]');
  for (let i = 0; i < 3; ++i) {
    await meter.page.touchscreen.tap(ende.x + ende.width / 2, ende.y + ende.height / 2);
    await sleep(100);
  }
  await sleep(500);
  assert.equal(await meter.exitStatus(), null);
  await keypadScreen(meter, 'results');
  await meter.expectRow(26, 46, 'ENDSUMME DM');
  // So with "Weiter" twice: the second falls on no "Ende".
  const weiter = await box(meter, '#keypad button[aria-label="Enter"]');
  await meter.page.touchscreen.tap(weiter.x + weiter.width / 2, weiter.y + weiter.height / 2);
  await keypadScreen(meter, 'options');
  await sleep(400);
  await meter.page.touchscreen.tap(weiter.x + weiter.width / 2, weiter.y + weiter.height / 2);
  await keypadScreen(meter, 'question');
  await meter.expectRow(29, 5, 'Drucker bereit (J/N)? ');
  assert.equal(await meter.exitStatus(), null);
  // The keyboard's keys are taken at once, as ever.
  await meter.type('n');
  assert.equal(await meter.waitExit(), 0);
  assert.deepEqual(meter.errors, []);
});

// Nothing of the page runs while the browser holds it (a frozen tab, a
// phone's app switch): here its one thread is kept busy for 5 s on a clock
// at its own speed. (A sped-up clock would turn any hiccup of a busy
// machine's browser into a stop of a second or more, which the page rightly
// tells as well.)
test('a page that was stopped says so afterwards, until the end', async () => {
  const meter = await Meter.open(browser, { clock: { at: '08:59:00', speed: 1 } });
  await meter.beginMeeting('69.50', '1', '09:00:00');
  await meter.until((got) => got >= '09:00:02', ['clock']);
  assert.equal(await meter.page.$eval('#note', (note) => note.hidden), true);
  const before = await meter.read('amount');
  await meter.page.evaluate(() => { const end = performance.now() + 5000; while (performance.now() < end); });
  await meter.page.waitForFunction(() => !document.getElementById('note').hidden);
  const note = await meter.text('note');
  // One second is counted where the clock's last digit changed.
  const [, gap, uncounted] = /^Die Seite war (\d+) s angehalten; (\d+ s davon|diese Sekunden) sind nicht gezählt\.$/
    .exec(note) || [];
  assert.ok(gap >= 5 && uncounted === (gap % 10 ? `${gap - 1} s davon` : 'diese Sekunden'), note);
  assert.equal(await meter.text('spoken'), note);
  // The meter kept its rule: one second counted for the gap. Counted whole,
  // the gap's 5 s or more would add 9 Pfennig or more at 69.50 DM an hour;
  // the bound leaves room for a second the clock runs on while the note is
  // read.
  const after = await meter.read('amount');
  const cents = (amount) => Number(amount.replace(',', ''));
  assert.ok(cents(after) - cents(before) < 9, `${before} then ${after}`);
  await meter.keys('Escape', 'Enter', 'Escape');
  assert.equal(await meter.waitExit(), 0);
  assert.equal(await meter.text('note'), note);
  assert.equal(await meter.page.$eval('#note', (element) => element.hidden), false);
  assert.deepEqual(meter.errors, []);
});
