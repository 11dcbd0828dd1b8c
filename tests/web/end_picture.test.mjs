// SPDX-License-Identifier: GPL-2.0-or-later
// The last picture, as the window shows it, after the end came in quick
// clicks of the on-screen keys: the view was drawn in the same moment as
// it was dimmed, which WebKitGTK showed as black in about 5 of 8 runs;
// five rounds catch that.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, Meter, sleep } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Clicks the key of the screen named as soon as it takes clicks: a
// moment after its screen was shown.
async function clickKey(meter, screen, key) {
  const selector = `#keypad[data-screen="${screen}"] button[aria-label="${key}"]`;
  await meter.page.waitForFunction((which) => document.querySelector(which) !== null && taxameterScreens.settled(),
    { polling: 10 }, selector);
  await meter.page.click(selector);
}

test('after quick "Drucken" and "Ja" clicks the window shows the last picture, dimmed', async () => {
  for (let round = 1; round <= 5; ++round) {
    const meter = await Meter.open(browser);
    await meter.page.click('#keys');
    await meter.beginMeeting('69.50', '1');
    await meter.keys('Escape');
    await meter.expectRow(14, 55, 'Endzeit:');
    await meter.keys('Enter');
    await clickKey(meter, 'options', 'F2');
    await clickKey(meter, 'question', 'j');
    assert.equal(await meter.waitExit(20), 0);
    await sleep(500);
    assert.equal(await meter.viewShown(), '0', `round ${round}: the window does not show the last picture (${meter.dir})`);
    await meter.page.close();
  }
});
