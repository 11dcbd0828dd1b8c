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

  // The keys of each screen: what is shown, and the key sent (the key's
  // `key` and `code` as the keyboard reports them).
  const key = (text, name, code = name) => ({ text, name, code });
  const digit = (d) => key(d, d, 'Digit' + d);
  const proceed = key('Weiter', 'Enter');
  const screens = {
    entry: { label: 'Eingabe von Stundensatz und Personenzahl',
      keys: [...'789456123'].map(digit).concat([digit('0'), key('.', '.', 'Period'),
        key('Löschen', 'Backspace'), key('Eingabe', 'Enter')]) },
    metering: { label: 'Zähler läuft',
      keys: [key('+', '+', 'NumpadAdd'), key('-', '-', 'Minus'), key('Pause', 'p', 'KeyP'), key('Ende', 'Escape')] },
    pause: { label: 'Pause', keys: [proceed] },
    results: { label: 'Ergebnisse', keys: [proceed] },
    options: { label: 'Ergebnisse drucken oder beenden', keys: [key('Drucken', 'F2'), key('Ende', 'Escape')] },
    question: { label: 'Drucker bereit?', keys: [key('Ja', 'j', 'KeyJ'), key('Nein', 'n', 'KeyN')] },
    over: { label: 'Sitzung beendet', keys: [] },
  };

  // A touch key is a key press of the page like any other: its keydown
  // goes through the page's one key handler.
  function send(pressed) {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: pressed.name, code: pressed.code,
      bubbles: true, cancelable: true }));
  }

  let screen = '';
  function show(name) {
    if (name === screen) return;
    screen = name;
    keypad.dataset.screen = name;
    view.setAttribute('aria-label', 'Sitzungstaxameter: ' + screens[name].label);
    keypad.replaceChildren(...screens[name].keys.map((pressed) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = pressed.text;
      button.setAttribute('aria-label', pressed.name);
      if (pressed.text === 'Eingabe' || pressed.text === 'Weiter') button.className = 'wide';
      button.addEventListener('click', () => send(pressed));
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
  };
})();
