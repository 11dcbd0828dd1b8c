// SPDX-License-Identifier: GPL-2.0-or-later
// The meeting's report on the page: printed, it goes to the print dialog
// once the run is over; printed or not, it is offered as a UTF-8 text file
// named by the meeting's date and start time, and kept in the page's
// storage so that after a reload "Letzter Bericht … herunterladen" still
// offers it, until the next meeting's report takes its place. A storage
// that is full or blocked loses only that offer.
var taxameterReport = (function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const storageKey = 'taxameter.lastReport';
  const two = (n) => String(n).padStart(2, '0');

  // sitzungsbericht-2026-12-25-1012.txt: the meeting's date and start time,
  // as the clock gave them for the start.
  let startedAt = null;
  function fileName() {
    if (!startedAt) return 'sitzungsbericht.txt';
    return `sitzungsbericht-${startedAt.getFullYear()}-${two(startedAt.getMonth() + 1)}-` +
      `${two(startedAt.getDate())}-${two(startedAt.getHours())}${two(startedAt.getMinutes())}.txt`;
  }

  const urls = new Map();
  function link(id, text, name) {
    const element = $(id);
    if (urls.has(id)) URL.revokeObjectURL(urls.get(id));
    urls.set(id, URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' })));
    element.href = urls.get(id);
    element.download = name;
    element.hidden = false;
  }

  let printWanted = false;
  function offer(text, printed) {
    link('download', text, fileName());
    // What the meter printed goes to the print dialog too, once the run is
    // over (the dialog would hold the page); a report the meeting did not
    // print is only offered.
    if (printed) {
      $('report').textContent = text;
      $('print').hidden = false;
      printWanted = true;
    }
    keep(text, fileName());
  }

  function keep(text, name) {
    try {
      localStorage.setItem(storageKey, JSON.stringify({ text, name }));
    } catch (e) {
      // Full, blocked or absent: the report is offered all the same.
    }
  }
  function kept() {
    try {
      const report = JSON.parse(localStorage.getItem(storageKey) || 'null');
      return report && typeof report.text === 'string' && typeof report.name === 'string' ? report : null;
    } catch (e) {
      return null;
    }
  }

  // The kept report of the meeting before, named by its date and start.
  const last = kept();
  if (last) {
    const when = /(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)\.txt$/.exec(last.name);
    const label = when ? ` vom ${when[3]}.${when[2]}.${when[1]}, ${when[4]}:${when[5]} Uhr` : '';
    link('last-report', last.text, last.name);
    $('last-report').textContent = `Letzter Bericht${label} herunterladen`;
  }

  $('print').addEventListener('click', () => window.print());

  return {
    // The clock's reading for the meeting's start (the last one before the
    // meter runs).
    started: (now) => { startedAt = now; },
    offer,
    // The run is over: this meeting's own report is the one offered now.
    ended: () => {
      $('last-report').hidden = true;
      if (printWanted && !window.taxameterNoPrintDialog) setTimeout(() => window.print(), 0);
    },
  };
})();
