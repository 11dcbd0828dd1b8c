// SPDX-License-Identifier: GPL-2.0-or-later
// Which screen the meter shows, as the page can tell from the caption the
// meter sets (nothing before the meter runs, the amount while it runs,
// "Pause", the final total) and from the keys the meter takes after the
// results: the results take one key, the options the next (Escape ends),
// the printer question the last. From that: the on-screen keys of the
// screen, the picture's label, the amount as text for screen readers, and
// the screen kept awake while the meter runs.
var taxameterScreens = (function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const view = $('view');
  const keypad = $('keypad');
  const spoken = $('spoken');
  const toggle = $('keys');

  // The keys of each screen: what is shown, the key sent (the key's `key`
  // and `code` as the keyboard reports them), and after the entry its
  // place in a grid of two rows and two columns ('row / column', 'wide':
  // the whole first row). The places are chosen for hurried fingers: no
  // spot is "Ende" on two screens in a row, nor "Weiter" and then "Ende".
  const key = (text, name, code = name, place = '') => ({ text, name, code, place });
  const digit = (d) => key(d, d, 'Digit' + d);
  const proceed = key('Weiter', 'Enter', 'Enter', 'wide');
  const screens = {
    entry: { label: 'Eingabe von Stundensatz und Personenzahl',
      keys: [...'789456123'].map(digit).concat([digit('0'), key('.', '.', 'Period'),
        key('Löschen', 'Backspace'), key('Eingabe', 'Enter', 'Enter', 'wide')]) },
    metering: { label: 'Zähler läuft',
      keys: [key('+', '+', 'NumpadAdd', '1 / 1'), key('-', '-', 'Minus', '1 / 2'), key('Pause', 'p', 'KeyP', '2 / 1'),
        key('Ende', 'Escape', 'Escape', '2 / 2')] },
    pause: { label: 'Pause', keys: [proceed] },
    results: { label: 'Ergebnisse', keys: [proceed] },
    options: { label: 'Ergebnisse drucken oder beenden',
      keys: [key('Drucken', 'F2', 'F2', 'wide'), key('Ende', 'Escape', 'Escape', '2 / 1')] },
    question: { label: 'Drucker bereit?', keys: [key('Ja', 'j', 'KeyJ', '2 / 1'), key('Nein', 'n', 'KeyN', '2 / 2')] },
    over: { label: 'Sitzung beendet', keys: [] },
  };

  // A touch key is a key press of the page like any other: its keydown
  // goes through the page's one key handler. One pressed within a moment
  // of a change of screen was meant for the screen before and is ignored
  // (the keyboard's keys are not).
  const settleMs = 300;
  let shownAt = -Infinity;
  function send(pressed, event) {
    if (event.timeStamp - shownAt < settleMs) return;
    window.dispatchEvent(new KeyboardEvent('keydown', { key: pressed.name, code: pressed.code,
      bubbles: true, cancelable: true }));
  }

  let screen = '';
  function show(name) {
    if (name === screen) return;
    screen = name;
    shownAt = performance.now();
    keypad.dataset.screen = name;
    view.setAttribute('aria-label', 'Sitzungstaxameter: ' + screens[name].label);
    keypad.replaceChildren(...screens[name].keys.map((pressed) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = pressed.text;
      button.setAttribute('aria-label', pressed.name);
      if (pressed.place === 'wide') button.className = 'wide';
      else if (pressed.place) button.style.gridArea = pressed.place;
      button.addEventListener('click', (event) => send(pressed, event));
      return button;
    }));
    if (name === 'metering') keepAwake();
    if (name === 'over') {
      letSleep();
      taxameterView.freeze();
    }
  }

  // Keys for touch: shown at once on a touch screen, on a first touch
  // elsewhere; hidden and shown again by the "Tasten" button.
  function showKeys(shown) {
    document.body.classList.toggle('touch', shown);
    toggle.setAttribute('aria-pressed', String(shown));
  }
  showKeys(window.matchMedia('(pointer: coarse)').matches);
  window.addEventListener('touchstart', () => {
    if (!toggle.dataset.chosen) showKeys(true);
  }, { once: true, passive: true });
  toggle.addEventListener('click', () => {
    toggle.dataset.chosen = 'yes';
    showKeys(!document.body.classList.contains('touch'));
  });

  // The screen stays on from the meter's start to the end of the run; a
  // hidden page loses its lock, so it is taken again on return. Without a
  // wake lock in the browser nothing is said.
  let awake = false;
  let lock = null;
  function keepAwake() {
    awake = true;
    if (lock || document.hidden || !navigator.wakeLock) return;
    navigator.wakeLock.request('screen').then((taken) => {
      lock = taken;
      if (taken.addEventListener) taken.addEventListener('release', () => { if (lock === taken) lock = null; });
      if (!awake) letSleep();
    }, () => {});
  }
  function letSleep() {
    awake = false;
    const held = lock;
    lock = null;
    if (held) held.release().catch(() => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (awake && !document.hidden) keepAwake();
  });

  // Screen readers hear the amount when it has changed by a whole DM since
  // they last heard it, at most every 10 s of the clock; "Pause" and the
  // final total at once.
  let said = null;
  let saidAt = -Infinity;
  function say(text) {
    spoken.textContent = text;
    saidAt = Date.now();
  }
  function amountOf(caption) {
    return Number(caption.replace(/ DM$/, '').replace(/\s/g, '').replace(',', '.'));
  }

  let started = false;
  function caption(text) {
    if (text === 'Pause') {
      show('pause');
      say(text);
      said = null;
    } else if (/ DM$/.test(text) || (text === '' && started)) {
      started = true;
      show('metering');
      if (text === '') return;
      const amount = amountOf(text);
      if (said === null || (Math.abs(amount - said) >= 1 && Date.now() - saidAt >= 10000)) {
        say(text);
        said = amount;
      }
    } else if (started) {
      show('results');
      say(text);
    }
  }
  function keyTaken(character) {
    if (screen === 'results') show('options');
    else if (screen === 'options') show(character === 27 ? 'over' : 'question');
    else if (screen === 'question') show('over');
  }

  show('entry');
  return {
    caption,
    keyTaken,
    ended: () => show('over'),
    started: () => started,
    say,
    screen: () => screen,
    // When the current screen was shown (performance.now()), and whether
    // its touch keys are taken yet.
    shownAt: () => shownAt,
    settled: () => performance.now() - shownAt >= settleMs,
  };
})();
