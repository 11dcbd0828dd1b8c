// SPDX-License-Identifier: GPL-2.0-or-later
// The served site as networks treat it: scripts/serve answers every file
// the page asks for and "/" with the page; the kept copy survives a
// server's error and a login page answering every request, and starts
// offline afterwards; a page whose program cannot arrive says so in words.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { lacks, launch, Meter } from './browser.mjs';
import { recorded, serve, standInServer } from './served.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const entry = (meter) => meter.expectRow(7, 8, 'Stundensatz [z.B.: 69.50] ');

test('scripts/serve: "/" is the page, and no file the page asks for is missing', async () => {
  const { server, url } = await serve();
  const site = await recorded(url);
  try {
    const root = site.url.replace(/taxameter\.html$/, '');
    const meter = await Meter.open(browser, { url: root });
    await entry(meter);
    await meter.page.evaluate(() => navigator.serviceWorker.ready);
    await meter.page.reload();
    await entry(meter);
    assert.deepEqual(site.answers.filter((answer) => answer.status >= 400), []);
    assert.ok(site.answers.some((answer) => answer.path === '/'), 'the page was not asked of the server');
    const icon = await meter.page.$eval('link[rel=icon]', (link) => link.href);
    assert.equal((await fetch(icon)).status, 200);
    assert.equal((await fetch(root + 'nowhere/')).status, 404);
    assert.deepEqual(meter.errors, []);
  } finally {
    await site.close();
    server.kill();
  }
});

test('after one visit a failing server and a login page for every request still start the kept copy offline',
  async (t) => {
    const site = await standInServer();
    let context;
    try {
      context = await browser.createBrowserContext();
      const meter = await Meter.open(context, { url: site.url });
      await entry(meter);
      await meter.page.evaluate(() => navigator.serviceWorker.ready);
      for (const [how, answer] of [['the program answered 500', (file) => (file.endsWith('.wasm') ? 500 : 'file')],
        ['every file a login page', () => 'portal'], ['every file answered 503', () => 503]]) {
        site.answer = answer;
        await meter.page.reload();
        await entry(meter).catch((error) => { throw new Error(`${how}: ${error.message}`); });
      }
      await site.close();
      // Without its server the site is as far as the network can take it away.
      if (lacks.offline) t.diagnostic(`the server gone, not offline: ${lacks.offline}`);
      else await meter.page.setOfflineMode(true);
      await meter.page.reload();
      await entry(meter);
      assert.equal(await meter.page.title(), 'Sitzungstaxameter');
      assert.deepEqual(meter.errors, []);
    } finally {
      await context?.close();
      await site.close();
    }
  });

test('a first visit whose program does not arrive says so in words', async () => {
  const site = await standInServer();
  let context;
  try {
    context = await browser.createBrowserContext();
    for (const answer of [(file) => (file.endsWith('.wasm') ? 500 : 'file'),
      (file) => (file.endsWith('.wasm') ? 'portal' : 'file')]) {
      site.answer = answer;
      const meter = await Meter.open(context, { url: site.url });
      await meter.page.waitForFunction(() => document.body.dataset.failed === 'yes', { timeout: 10000 });
      const shown = await meter.page.evaluate(() => ({
        text: document.getElementById('terminal').hidden ? '' : document.getElementById('terminal').textContent,
        picture: !document.getElementById('view').hidden,
      }));
      assert.match(shown.text, /^Sitzungstaxameter kann nicht starten: .*\nBitte die Seite mit Netzverbindung neu laden\./);
      assert.equal(shown.picture, false);
      await meter.page.close();
    }
  } finally {
    await context?.close();
    await site.close();
  }
});
