// SPDX-License-Identifier: GPL-2.0-or-later
// The measuring half of bench/measure_page.sh; DISPLAY is its Xvfb.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, Meter, pageFile, sleep } from '../tests/web/browser.mjs';

const seconds = Number(process.argv[2] || 30);
const rounds = Number(process.env.ROUNDS || 1);
// The browser's window, WIDTHxHEIGHT; the page lays out in what it leaves.
const [windowWidth, windowHeight] = (process.env.WINDOW || '1280x1024').split('x').map(Number);

// CPU nanoseconds and times put on a core of every thread of `root` and of
// every process below it, from the scheduler: a share of a tenth of a
// point is not lost to the 1/100 s ticks of /proc/PID/stat.
function cpuNanoseconds(root) {
  const parents = new Map();
  const used = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      let run = 0;
      let slices = 0;
      for (const task of fs.readdirSync(`/proc/${entry}/task`)) {
        const fields = fs.readFileSync(`/proc/${entry}/task/${task}/schedstat`, 'utf8').split(' ');
        run += Number(fields[0]);
        slices += Number(fields[2]);
      }
      used.set(Number(entry), { run, slices });
    } catch {
      // gone meanwhile
    }
  }
  const total = { run: 0, slices: 0 };
  for (const [pid, value] of used) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        total.run += value.run;
        total.slices += value.slices;
        break;
      }
    }
  }
  return total;
}

// The share of one core over `seconds`, in points, and the wake-ups of all
// the browser's threads a second.
async function share(pid) {
  const before = cpuNanoseconds(pid);
  await sleep(seconds * 1000);
  const after = cpuNanoseconds(pid);
  return { pct: 100 * (after.run - before.run) / 1e9 / seconds, wakes: (after.slices - before.slices) / seconds };
}
const shown = (got) => `${got.pct.toFixed(3)} % of one core (${got.wakes.toFixed(0)} wake-ups a second of all threads)`;

// Counts the page's timers as they fire: each is a wake-up of the page.
function countTimers() {
  const realSetTimeout = window.setTimeout.bind(window);
  window.taxameterTimerWakes = 0;
  window.setTimeout = (run, ...rest) => realSetTimeout(typeof run === 'function'
    ? (...args) => { window.taxameterTimerWakes += 1; run(...args); } : run, ...rest);
}

// The meter metering and paused on the page `file`: CPU of the browser and
// the page's timer wake-ups a second.
async function measure(file) {
  const meter = await Meter.open(browser, { viewport: null, url: 'file://' + file, prepare: countTimers });
  if (process.argv[3]) await meter.page.evaluate((ms) => { window.taxameterPassMs = ms; }, Number(process.argv[3]));
  await meter.beginMeeting('69.50', '1');
  // The browser finishes compiling the program's code in the background
  // for some seconds after the start.
  await sleep(8000);
  const wakes = () => meter.page.evaluate(() => window.taxameterTimerWakes);
  let before = await wakes();
  const metering = await share(browser.process().pid);
  const meteringWakes = ((await wakes()) - before) / seconds;
  await meter.type('p');
  await sleep(1000);
  before = await wakes();
  const paused = await share(browser.process().pid);
  const pausedWakes = ((await wakes()) - before) / seconds;
  await meter.page.close();
  return { metering, meteringWakes, paused, pausedWakes };
}

const browser = await launch([`--window-size=${windowWidth},${windowHeight}`, '--window-position=0,0'],
  { headless: false });
try {
  const pid = browser.process().pid;
  const empty = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'taxameter-bench-')), 'empty.html');
  fs.writeFileSync(empty, '<!doctype html><meta charset="utf-8"><title>empty</title>');
  const blank = await browser.newPage();
  await blank.setViewport(null);
  await blank.goto('file://' + empty);
  await sleep(3000);
  const shownAt = await blank.evaluate(() => `${innerWidth} x ${innerHeight}`);
  console.log(`a window of ${windowWidth} x ${windowHeight}, the page's viewport ${shownAt}`);
  const pages = [['the page', pageFile]];
  if (process.env.BASELINE_PAGE) pages.push(['the baseline page', process.env.BASELINE_PAGE]);
  // Each round measures the empty page again, so that each page's figures
  // stand beside the empty page of the same minutes.
  for (let round = 1; round <= rounds; round += 1) {
    const prefix = rounds > 1 ? `round ${round}: ` : '';
    await blank.bringToFront();
    await sleep(2000);
    const emptyShare = await share(pid);
    console.log(`${prefix}chromium showing an empty page: ${shown(emptyShare)} over ${seconds} s`);
    const above = (got) => (got.pct - emptyShare.pct).toFixed(3);
    for (const [name, file] of pages) {
      const got = await measure(file);
      console.log(`${prefix}${name} metering: ${shown(got.metering)}, ${above(got.metering)} above the ` +
        `empty page, ${got.meteringWakes.toFixed(2)} timer wake-ups a second`);
      console.log(`${prefix}${name} paused: ${shown(got.paused)}, ${above(got.paused)} above the ` +
        `empty page, ${got.pausedWakes.toFixed(2)} timer wake-ups a second`);
    }
  }
  await blank.close();
} finally {
  await browser.close();
}
