// SPDX-License-Identifier: GPL-2.0-or-later
// The measuring half of bench/measure_page.sh; DISPLAY is its Xvfb.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, Meter, sleep } from '../tests/web/browser.mjs';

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

const browser = await launch(['--window-size=1280,1024', '--window-position=0,0'], { headless: false });
try {
  const pid = browser.process().pid;
  const empty = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'taxameter-bench-')), 'empty.html');
  fs.writeFileSync(empty, '<!doctype html><meta charset="utf-8"><title>empty</title>');
  const blank = await browser.newPage();
  await blank.goto('file://' + empty);
  await sleep(3000);
  const emptyShare = await share(pid);
  await blank.close();
  const meter = await Meter.open(browser);
  if (process.argv[3]) await meter.page.evaluate((ms) => { window.taxameterPassMs = ms; }, Number(process.argv[3]));
  await meter.beginMeeting('69.50', '1');
  await sleep(2000);
  const metering = await share(pid);
  await meter.type('p');
  await sleep(1000);
  const paused = await share(pid);
  console.log(`chromium showing an empty page: ${emptyShare} % of one core over ${seconds} s`);
  console.log(`chromium with the meter metering: ${metering} % of one core over ${seconds} s`);
  console.log(`chromium with the meter paused: ${paused} % of one core over ${seconds} s`);
  console.log(`metering above the empty page: ${(metering - emptyShare).toFixed(2)} % of one core`);
} finally {
  await browser.close();
}
