// SPDX-License-Identifier: GPL-2.0-or-later
// The measuring half of bench/measure_page.sh; DISPLAY is its Xvfb.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, Meter, pageFile, sleep } from '../tests/web/browser.mjs';

const seconds = Number(process.argv[2] || 30);
const ticksPerSecond = 100;  // USER_HZ: /proc/PID/stat counts in 1/100 s

// utime + stime of `root` and every process below it.
function cpuTicks(root) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, value] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        total += value;
        break;
      }
    }
  }
  return total;
}

async function share(pid) {
  const before = cpuTicks(pid);
  await sleep(seconds * 1000);
  return (100 * (cpuTicks(pid) - before) / ticksPerSecond / seconds).toFixed(2);
}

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
  const meter = await Meter.open(browser, { url: 'file://' + file, prepare: countTimers });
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

const browser = await launch(['--window-size=1280,1024', '--window-position=0,0'], { headless: false });
try {
  const pid = browser.process().pid;
  const empty = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'taxameter-bench-')), 'empty.html');
  fs.writeFileSync(empty, '<!doctype html><meta charset="utf-8"><title>empty</title>');
  const blank = await browser.newPage();
  await blank.goto('file://' + empty);
  await sleep(3000);
  const emptyShare = await share(pid);
  console.log(`chromium showing an empty page: ${emptyShare} % of one core over ${seconds} s`);
  const pages = [['the page', pageFile]];
  if (process.env.BASELINE_PAGE) pages.push(['the baseline page', process.env.BASELINE_PAGE]);
  for (const [name, file] of pages) {
    const got = await measure(file);
    console.log(`${name} metering: ${got.metering} % of one core (${(got.metering - emptyShare).toFixed(2)} above the ` +
      `empty page), ${got.meteringWakes.toFixed(2)} timer wake-ups a second`);
    console.log(`${name} paused: ${got.paused} % of one core (${(got.paused - emptyShare).toFixed(2)} above the ` +
      `empty page), ${got.pausedWakes.toFixed(2)} timer wake-ups a second`);
  }
  await blank.close();
} finally {
  await browser.close();
}
