// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of every phase in the page, the entry dialog's second asking,
// a run-time error's report on the page, and the end tones as the page
// played them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launch, Meter, root, sleep } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const ratePrompt = 'Stundensatz [z.B.: 69.50] ';
const personsPrompt = 'Wieviel Personen nehmen an der Sitzung teil  >? ';
const personsLine = (n) => `Anzahl der Personen    =    ${n}      `;

test('Escape, + - and p at every phase; Escape at the printer question prints', async () => {
  const meter = await Meter.open(browser);
  // Entry: Escape clears what was typed.
  await meter.expectRow(7, 8, ratePrompt);
  await meter.type('12');
  await meter.expectRow(7, 8, ratePrompt + '12');
  await meter.keys('Escape');
  await meter.type('69.50');
  await meter.expectRow(7, 8, ratePrompt + '69.50');
  await meter.keys('Enter');
  await meter.type('1');
  await meter.keys('Enter');
  // The key wait: Escape is a key like any other and starts the meter.
  await meter.expectRow(9, 8, 'Eingabetaste startet die Konferenz-Berechnung !');
  await meter.keys('Escape');
  await meter.expectRow(11, 55, 'Startzeit:');
  // + and - from the main keys and from the number pad.
  for (const [key, persons] of [['+', 2], ['NumpadAdd', 3], ['-', 2], ['NumpadSubtract', 1]]) {
    if (key.length === 1) await meter.type(key); else await meter.keys(key);
    await meter.expectRow(20, 10, personsLine(persons));
  }
  // F-keys and Ctrl+letters are the page's while the meter runs: the
  // browser's shortcuts (help, reload, find, print, close...) never act.
  await meter.page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (event) => {
      if (event.key !== 'Control') window.seen.push(event.defaultPrevented);
    });
  });
  for (let n = 1; n <= 12; ++n) await meter.keys(`F${n}`);
  await meter.page.keyboard.down('Control');
  for (const letter of 'ADFGHJLNOPRSTUW') await meter.keys(`Key${letter}`);
  await meter.page.keyboard.up('Control');
  assert.deepEqual(await meter.page.evaluate(() => window.seen), Array(27).fill(true));
  await meter.expectRow(20, 10, personsLine(1));
  // p pauses; Escape ends the pause and nothing else.
  await meter.type('p');
  await sleep(300);
  const paused = await meter.read('readouts');
  await sleep(1200);
  assert.equal(await meter.read('readouts'), paused, 'the pause did not freeze the read-outs');
  await meter.keys('Escape');
  await meter.until((got) => got !== paused, ['readouts'], 5);
  assert.notEqual(await meter.read('text', 14, 55, 8), 'Endzeit:');
  // Escape ends the meeting; at the results it is the key for the options.
  await meter.keys('Escape');
  await meter.expectRow(14, 55, 'Endzeit:');
  await meter.keys('Escape');
  await meter.expectRow(28, 5, '<F2>  Ergebnisse drucken             ');
  await meter.keys('F2');
  await meter.expectRow(29, 5, 'Drucker bereit (J/N)? ');
  await meter.keys('Escape');
  assert.equal(await meter.waitExit(), 0);
  const report = await meter.text('report');
  assert.equal(report.split('\r\n').length, 23, `22 lines, each with CR LF: ${JSON.stringify(report)}`);
  assert.match(report, /^\r\n\r\n {5}SITZUNGSTAXAMETERPROGRAMM/);
  assert.deepEqual(meter.errors, []);
});

test('a rate of 0 asks again; Escape at the options ends without a report, after the end tones', async () => {
  const meter = await Meter.open(browser);
  for (const [rate, persons] of [['0', '3'], ['69.50', '2']]) {
    await meter.expectRow(7, 8, ratePrompt);
    await meter.type(rate);
    await meter.expectRow(7, 8, ratePrompt + rate);
    await meter.keys('Enter');
    await meter.type(persons);
    await meter.expectRow(8, 8, personsPrompt + persons);
    await meter.keys('Enter');
    await meter.expectRow(9, 8, 'Eingabetaste startet die Konferenz-Berechnung !');
    await meter.keys('Enter');
  }
  await meter.expectRow(11, 55, 'Startzeit:');
  await meter.expectRow(19, 10, 'Stundensatz pro Person =   69.50 DM');
  await meter.expectRow(20, 10, personsLine(2));
  await meter.keys('Escape');
  await meter.expectRow(14, 55, 'Endzeit:');
  await meter.keys('Enter');
  await meter.expectRow(28, 5, '<F2>  Ergebnisse drucken             ');
  // Escape follows the tones straight away: the end must not cut them off.
  await meter.keys('Escape');
  assert.equal(await meter.waitExit(), 0);
  assert.equal(await meter.text('report'), '');
  // 100 Hz for one clock tick (54.9 ms), at once 200 Hz for three (164.8 ms).
  const raw = path.join(meter.dir, 'audio.raw');
  fs.writeFileSync(raw, Buffer.from(Int16Array.from(await meter.samples()).buffer));
  execFileSync('python3', [path.join(root, 'tests/e2e/audio_tones.py'), raw, '54.93@100.01', '164.78@200.03']);
  assert.deepEqual(meter.errors, []);
});

test('a held key passes no screen of the end: only fresh presses do', async () => {
  const meter = await Meter.open(browser);
  await meter.expectRow(7, 8, ratePrompt);
  await meter.type('69.50');
  await meter.keys('Enter');
  await meter.type('1');
  await meter.keys('Enter', 'Enter');
  await meter.expectRow(11, 55, 'Startzeit:');
  // A second press of a key that is down is its autorepeat.
  const hold = async (key) => {
    for (let i = 0; i < 6; ++i) await meter.page.keyboard.down(key);
    await sleep(300);
    await meter.page.keyboard.up(key);
  };
  await hold('Escape');
  await meter.expectRow(14, 55, 'Endzeit:');
  assert.notEqual(await meter.read('text', 28, 5, 24), '<F2>  Ergebnisse drucken');
  await hold('Enter');
  await meter.expectRow(28, 5, '<F2>  Ergebnisse drucken             ');
  await meter.keys('F2');
  await meter.expectRow(29, 5, 'Drucker bereit (J/N)? ');
  await meter.type('n');
  assert.equal(await meter.waitExit(), 0);
  assert.equal(await meter.text('report'), '');
  assert.deepEqual(meter.errors, []);
});

test('a rate of 1E39 ends with error 6, its report as text on the page', async () => {
  const meter = await Meter.open(browser);
  await meter.expectRow(7, 8, ratePrompt);
  await meter.type('1E39');
  await meter.keys('Enter');
  assert.equal(await meter.waitExit(), 6);
  assert.match(await meter.text('terminal'), /^Error 6 at pgm-ctr: \d+\n$/);
  assert.deepEqual(await meter.page.evaluate(() => [canvas.hidden, terminal.hidden]), [true, false]);
});

test('Ctrl+Pause ends the meeting at once, with status 0 and no results', async () => {
  const meter = await Meter.open(browser);
  await meter.beginMeeting('69.50', '1');
  await meter.page.keyboard.down('Control');
  await meter.keys('Pause');
  await meter.page.keyboard.up('Control');
  assert.equal(await meter.waitExit(), 0);
  assert.equal(await meter.text('report'), '');
});

test('leaving the page ends the run through its normal end', async () => {
  const meter = await Meter.open(browser);
  await meter.beginMeeting('69.50', '1');
  await meter.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
  assert.equal(await meter.waitExit(), 0);
});
