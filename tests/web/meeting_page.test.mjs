// SPDX-License-Identifier: GPL-2.0-or-later
// The page as a meeting uses it: on a phone by taps alone, the amount as
// text for screen readers, the screen kept on, the last picture with its
// buttons after the end; and served as a site, an app that reloads without
// the network.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { lacks, launch, Meter, phoneIn } from './browser.mjs';
import { serve } from './served.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The browser's wake lock, as a stand-in that writes down what it is asked.
function standInWakeLock() {
  window.wakeLockLog = [];
  Object.defineProperty(Navigator.prototype, 'wakeLock', {
    configurable: true,
    get: () => ({
      request: async (type) => {
        window.wakeLockLog.push(`request ${type}`);
        return { release: async () => { window.wakeLockLog.push('release'); } };
      },
    }),
  });
}

// The on-screen keys: [what each sends, what it shows], once they are
// those of the screen named.
async function keysOf(meter, screen) {
  await meter.page.waitForFunction((name) => document.getElementById('keypad').dataset.screen === name, {}, screen);
  return meter.page.$$eval('#keypad button', (buttons) => buttons.map((b) => [b.getAttribute('aria-label'), b.textContent]));
}

// A touch key is taken only a moment after its screen was shown.
async function tap(meter, ...keys) {
  for (const key of keys) {
    await meter.page.waitForFunction(() => taxameterScreens.settled(), { polling: 20 });
    await meter.page.tap(`#keypad button[aria-label="${key}"]`);
  }
}

const spoken = (meter) => meter.text('spoken');
const untilSpoken = (meter, pattern) => meter.page.waitForFunction(
  (source) => new RegExp(source).test(document.getElementById('spoken').textContent), { timeout: 10000 }, pattern.source);

test('a whole meeting by taps on a phone, spoken, kept awake, its report named by date and time', async (t) => {
  const meter = await Meter.open(browser, {
    clock: { at: '08:59:00', speed: 1 },
    viewport: phoneIn(t),
    prepare: standInWakeLock,
  });
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  await meter.showTouchKeys(t);
  const width = await meter.page.evaluate(() => document.getElementById('view').getBoundingClientRect().width);
  assert.ok(width >= 350, `the picture is ${width} CSS pixels wide`);
  assert.equal(await meter.page.$eval('#view', (view) => view.getAttribute('aria-label')),
    'Sitzungstaxameter: Eingabe von Stundensatz und Personenzahl');
  assert.deepEqual(await keysOf(meter, 'entry'), [...'789456123'].map((d) => [d, d]).concat([['0', '0'], ['.', '.'],
    ['Backspace', 'Löschen'], ['Enter', 'Eingabe']]));
  await meter.page.screenshot({ path: path.join(meter.dir, 'phone-entry.png') });

  await tap(meter, '6', '9', '.', '5', '5', 'Backspace', '0', 'Enter', '1', 'Enter');
  await meter.expectRow(9, 8, 'Eingabetaste startet die Konferenz-Berechnung !');
  await meter.setClock('09:00:00', 0.1);
  await meter.shiftClock('09:00:00.2', 1);
  await tap(meter, 'Enter');
  await meter.expectRow(11, 55, 'Startzeit:');
  assert.deepEqual(await keysOf(meter, 'metering'), [['+', '+'], ['-', '-'], ['p', 'Pause'], ['Escape', 'Ende']]);
  assert.equal(await spoken(meter), '0000,01 DM');
  assert.deepEqual(await meter.page.evaluate(() => window.wakeLockLog), ['request screen']);
  await meter.expectRow(19, 10, 'Stundensatz pro Person =   69.50 DM');

  // A pause, spoken, ended by "Weiter"; then the amount is heard again at
  // its first whole DM, not every second.
  await tap(meter, 'p');
  assert.deepEqual(await keysOf(meter, 'pause'), [['Enter', 'Weiter']]);
  assert.equal(await spoken(meter), 'Pause');
  await tap(meter, 'Enter');
  await keysOf(meter, 'metering');
  await untilSpoken(meter, /DM$/);
  const resumed = await spoken(meter);
  await meter.page.evaluate(() => window.setClock(Date.now(), 30));
  await untilSpoken(meter, /^0001,/);
  assert.match(resumed, /^0000,0\d DM$/);
  assert.match(await spoken(meter), /^0001,0\d DM$/);
  await meter.page.screenshot({ path: path.join(meter.dir, 'phone-metering.png') });

  await tap(meter, 'Escape');
  assert.deepEqual(await keysOf(meter, 'results'), [['Enter', 'Weiter']]);
  await untilSpoken(meter, /^ENDSUMME DM \d+\.\d{4}$/);
  const total = await meter.read('text', 26, 46, 22);
  assert.equal(await spoken(meter), total.replace(/ +/g, ' '));
  await tap(meter, 'Enter');
  assert.deepEqual(await keysOf(meter, 'options'), [['F2', 'Drucken'], ['Escape', 'Ende']]);
  await meter.expectRow(28, 5, '<F2>  Ergebnisse drucken             ');
  await tap(meter, 'F2');
  assert.deepEqual(await keysOf(meter, 'question'), [['j', 'Ja'], ['n', 'Nein']]);
  await meter.expectRow(29, 5, 'Drucker bereit (J/N)? ');
  await tap(meter, 'j');
  assert.equal(await meter.waitExit(20), 0);

  const report = (await meter.text('report')).split('\r\n');
  assert.equal(report.length, 23, 'the report has 22 lines');
  assert.equal(report[6], '     Stundensatz pro Person      69.50 DM');
  assert.equal(report[7], '     Anzahl der Personen          1      ');
  assert.equal(report[9], '     Startzeit: 09:00:00');
  assert.deepEqual(await meter.page.evaluate(() => window.wakeLockLog), ['request screen', 'release']);
  // The last picture stays, dimmed, with the buttons of the end.
  const end = await meter.page.evaluate(() => ({
    view: !document.getElementById('view').hidden,
    buttons: [...document.querySelectorAll('#end button, #end a')].filter((e) => !e.hidden).map((e) => e.textContent),
    download: document.getElementById('download').download,
    keys: document.querySelectorAll('#keypad button').length,
  }));
  assert.deepEqual(end, { view: true, buttons: ['Neue Sitzung', 'Bericht drucken', 'Bericht herunterladen'],
    download: 'sitzungsbericht-2026-12-22-0900.txt', keys: 0 });
  await meter.page.screenshot({ path: path.join(meter.dir, 'phone-end.png') });
  assert.equal(await meter.read('text', 26, 46, 22), total);
  if (lacks.deviceScale) t.diagnostic(`the view's picture not checked: ${lacks.deviceScale}`);
  else assert.equal(await meter.viewDiffers(), '0', 'the view does not show the last picture');

  await Promise.all([meter.page.waitForNavigation(), meter.page.tap('#again')]);
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  assert.deepEqual(meter.errors, []);
});

test('served, the site installs as an app and reloads without the network', { skip: lacks.devtools }, async () => {
  const { server, url } = await serve();
  let meter;
  try {
    meter = await Meter.open(browser, { url });
    await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
    await meter.page.evaluate(() => navigator.serviceWorker.ready);
    const devtools = await meter.page.createCDPSession();
    const manifest = await devtools.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.deepEqual([data.name, data.short_name, data.display], ['Sitzungstaxameter', 'Taxameter', 'standalone']);
    assert.deepEqual((await devtools.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  } finally {
    server.kill();
  }
  await meter.page.setOfflineMode(true);
  await meter.page.reload();
  await meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');
  assert.deepEqual(meter.errors, []);
});
