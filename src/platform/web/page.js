// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the meter: the canvas, full screen, the keys, the clock,
// the speaker, the text screen, and the end of the run (the view, the
// screens, the report, the large amount and the site's offline copy have
// files of their own). Nothing leaves the page but the site's own files, when served.
var taxameterPage = (function () {
  'use strict';
  const width = 640;
  const height = 480;
  const sampleRate = 48000;
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const view = $('view');
  const terminal = $('terminal');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(width, height);
  const encoder = new TextEncoder();

  // In full screen Escape is the meter's key where the browser lets the
  // page keep it (Keyboard Lock: holding Escape leaves full screen there).
  // (No optional chaining: emcc's optimizer does not read it.)
  const keyboardLock = navigator.keyboard && navigator.keyboard.lock ? navigator.keyboard : null;
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen()
        .then(() => keyboardLock && keyboardLock.lock(['Escape']))
        .catch(() => {});
    }
  }
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && keyboardLock) keyboardLock.unlock();
  });
  $('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    view.focus();
  });

  // The numbers of the program's KeyName (platform/common/key_mapping.h)
  // under its names; F1..F12 and A..Z follow on from f1 and letterA. The
  // program's unit tests read this table and the modifier bits below.
  const keyNumber = {
    enter: 1, escape: 2, backspace: 3, tab: 4, pause: 5, home: 6, up: 7, pageUp: 8, left: 9, right: 10,
    end: 11, down: 12, pageDown: 13, insert: 14, del: 15, numpadDecimal: 16, f1: 21, letterA: 41,
  };
  // WebKeyEvent's modifier bits (platform/web/web_bridge.h).
  const modifierBit = { ctrl: 1, shift: 2, alt: 4, numLock: 8, repeat: 16 };
  const named = {
    Enter: keyNumber.enter, Escape: keyNumber.escape, Backspace: keyNumber.backspace, Tab: keyNumber.tab,
    Pause: keyNumber.pause, Cancel: keyNumber.pause, Home: keyNumber.home, ArrowUp: keyNumber.up,
    PageUp: keyNumber.pageUp, ArrowLeft: keyNumber.left, ArrowRight: keyNumber.right, End: keyNumber.end,
    ArrowDown: keyNumber.down, PageDown: keyNumber.pageDown, Insert: keyNumber.insert, Delete: keyNumber.del,
  };
  function keyName(event) {
    if (named[event.key]) return named[event.key];
    // The number pad's decimal key, when it types (a "," in some layouts).
    if (event.code === 'NumpadDecimal') return keyNumber.numpadDecimal;
    if (event.code === 'Pause') return keyNumber.pause;
    const f = /^F([1-9]|1[0-2])$/.exec(event.key);
    if (f) return keyNumber.f1 + Number(f[1]) - 1;
    const letter = /^[a-zA-Z]$/.test(event.key) ? event.key.toUpperCase()
      : /^Key[A-Z]$/.test(event.code) ? event.code[3] : '';
    return letter ? keyNumber.letterA + letter.charCodeAt(0) - 65 : 0;
  }
  const keys = [];
  let running = true;
  let audio = null;
  window.addEventListener('keydown', (event) => {
    // "g" is the page's own key for the large amount once the meter has
    // started: the meter has no use for it there (where it takes any key
    // it would only go on). In the entry dialog it is typed as the window
    // types it.
    if (/^g$/i.test(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey &&
        taxameterScreens.started()) {
      event.preventDefault();
      if (!event.repeat) taxameterLarge.toggle();
      return;
    }
    if (!running) return;
    startAudio();
    const name = keyName(event);
    const modifiers = (event.ctrlKey ? modifierBit.ctrl : 0) | (event.shiftKey ? modifierBit.shift : 0) |
      (event.altKey ? modifierBit.alt : 0) | (event.getModifierState('NumLock') ? modifierBit.numLock : 0) |
      (event.repeat ? modifierBit.repeat : 0);
    // The character typed, as the window's text input has it: none for
    // Ctrl+key (AltGr, which some browsers report as Ctrl+Alt, types).
    const typing = [...event.key].length === 1 && !event.metaKey && !(event.ctrlKey && !event.altKey);
    const text = typing ? encoder.encode(event.key).slice(0, 8) : new Uint8Array(0);
    if (name === 0 && text.length === 0 && (!event.ctrlKey || /^(Control|Shift|Alt|AltGraph|Meta)$/.test(event.key))) {
      return;
    }
    // The page has the keys: no browser shortcut on F-keys, Ctrl+letter,
    // Backspace or Alt+Enter while the meter runs.
    event.preventDefault();
    keys.push({ name, modifiers, text });
    // The meter takes the key at once, within the key's own event (full
    // screen may only be asked for there).
    wake();
  }, true);

  // Sleeping between passes, as the program's wait asks (web_bridge.h):
  // to the next tick of a grid of 60 a second, as the window sleeps to its
  // next display frame, while the picture changes; until the clock's text
  // next changes, at the Date.now() the program hands over (the next half
  // second, a little after), while the meter runs; or
  // until an event, while it waits for a key. A key ends every sleep at
  // once. Not to animation frames: measured in chromium with a window, 60 of
  // them a second cost about 6 % of a core more than the same number of
  // timers (bench/measure_page.sh). A hidden page gets no frames, and its
  // timers are throttled (to one wake-up a second, after five minutes to
  // one a minute), so there a worker, whose timers are not, beats ten times
  // a second; a beat wakes the sleeper when its time has come.
  const passInterval = 1000 / 60;
  // WebSleep (platform/web/web_bridge.h), also read by the unit tests.
  const toFrame = 0;
  const toClockChange = 1;
  let sleeper = null;
  let sleepKind = toFrame;
  let sleepUntil = 0;  // Date.now() at which a sleep to the clock's change ends
  let frameRequest = 0;
  // `timed`: the sleep ended at its time, not by an event.
  function wake(timed = false) {
    // One timer at a time: a sleep that another wake-up ended must not
    // leave its timer behind to end the next sleep early.
    if (frameRequest) clearTimeout(frameRequest);
    frameRequest = 0;
    const wakeUp = sleeper;
    sleeper = null;
    if (!wakeUp) return;
    try {
      wakeUp(timed ? 1 : 0);
    } catch (error) {
      // The program's exit unwinds through here once it has ended.
      if (!error || error.name !== 'ExitStatus') throw error;
    }
  }
  function beaten() {
    if (!sleeper) return;
    if (sleepKind === toFrame || (sleepKind === toClockChange && Date.now() >= sleepUntil)) wake(true);
  }
  let beat = null;
  try {
    const source = 'let t = 0; onmessage = (e) => { clearInterval(t); t = e.data > 0 ? setInterval(() => postMessage(0), e.data) : 0; };';
    beat = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    beat.onmessage = beaten;
  } catch (e) {
    beat = null;
  }
  function setBeat() {
    if (beat) beat.postMessage(running && document.hidden ? 100 : 0);
  }
  // The title with the amount is for the tab in the background: renaming
  // a visible page every second costs the browser about 1 % of a core, and
  // the canvas shows the amount anyway.
  let caption = document.title;
  function showTitle() {
    document.title = document.hidden ? caption : 'Sitzungstaxameter';
  }
  document.addEventListener('visibilitychange', () => {
    showTitle();
    setBeat();
    wake();
  });
  setBeat();
  function sleep(wakeUp, kind, clockChangeAt) {
    sleeper = wakeUp;
    sleepKind = kind;
    sleepUntil = clockChangeAt;
    if (document.hidden) return;
    if (kind === toClockChange) {
      frameRequest = setTimeout(() => wake(true), Math.max(0, clockChangeAt - Date.now()));
    } else if (kind === toFrame) {
      const interval = window.taxameterPassMs || passInterval;
      const tick = performance.now();
      let next = (Math.floor(tick / interval) + 1) * interval;
      if (next - tick < interval / 4) next += interval;
      frameRequest = setTimeout(() => wake(true), next - tick);
    }
  }

  // Leaving or closing the page ends the run, through its normal end.
  let leaving = false;
  window.addEventListener('pagehide', () => {
    leaving = true;
    wake();
  });

  // Speaker: Web Audio, once a key has been pressed (browsers let a page
  // sound only after a gesture). Each batch of samples follows the one
  // before it without a gap.
  let nextStart = 0;
  let playedBy = 0;  // performance.now() when the last queued sample has played
  // A running AudioContext costs the browser a few per cent of a core even
  // in silence, so it runs only while something is queued.
  let quietTimer = 0;
  function startAudio() {
    if (audio) return;
    try {
      audio = new AudioContext({ sampleRate });
      audio.suspend();
    } catch (e) {
      audio = null;
    }
  }
  function queueSamples(samples) {
    // Tests record what the page played by setting taxameterRecording
    // before the page loads.
    if (Array.isArray(window.taxameterRecording)) window.taxameterRecording.push(Array.from(samples));
    const now = performance.now();
    if (!audio) {
      playedBy = Math.max(playedBy, now) + samples.length * 1000 / sampleRate;
      return;
    }
    if (audio.state !== 'running') audio.resume();
    const buffer = audio.createBuffer(1, samples.length, sampleRate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
    const node = audio.createBufferSource();
    node.buffer = buffer;
    node.connect(audio.destination);
    if (nextStart < audio.currentTime + 0.01) nextStart = audio.currentTime + 0.03;
    node.start(nextStart);
    nextStart += samples.length / sampleRate;
    playedBy = now + (nextStart - audio.currentTime) * 1000;
    clearTimeout(quietTimer);
    quietTimer = setTimeout(() => audio.suspend(), playedBy - now + 500);
  }

  // Text screen: what the program writes in text mode, shown on the page.
  function showGraphics() {
    canvas.hidden = view.hidden = false;
    terminal.hidden = true;
    view.focus();
  }
  function showText() {
    canvas.hidden = view.hidden = true;
    terminal.hidden = false;
  }

  function ended(status) {
    running = false;
    setBeat();
    document.body.dataset.exitStatus = String(status);
    taxameterScreens.ended();
    taxameterLarge.ended();
    // The last picture stays, dimmed, unless the run ended with text (an
    // error's report).
    if (terminal.textContent.trim() !== '') {
      showText();
    } else {
      canvas.hidden = true;
      view.hidden = false;
      terminal.hidden = true;
    }
    document.body.classList.add('over');
    $('end').hidden = false;
    $('again').focus();
    taxameterReport.ended();
  }
  $('again').addEventListener('click', () => location.reload());

  // A page the browser froze (an app switch on a phone, a background tab
  // put to sleep) runs no pass: the meter then counts one second for the
  // whole gap, as for any late pass. The page says so, outside the
  // picture, until the end, and in the live region. A gap is two clock
  // readings of the running meter (the same screen shown) more than a
  // second apart.
  let lastReading = null;
  let gaps = 0;
  let gapSeconds = 0;
  let uncounted = 0;
  function noteGap(now) {
    const second = Math.floor(now.getTime() / 1000);
    const shownAt = taxameterScreens.shownAt();
    const previous = lastReading;
    lastReading = taxameterScreens.screen() === 'metering' ? { second, shownAt } : null;
    if (!lastReading || !previous || previous.shownAt !== shownAt || second - previous.second < 2) return;
    const gap = second - previous.second;
    gaps += 1;
    gapSeconds += gap;
    // One second is counted where the clock's last digit changed.
    uncounted += gap % 10 === 0 ? gap : gap - 1;
    const note = (gaps === 1 ? `Die Seite war ${gapSeconds} s angehalten` :
      `Die Seite war ${gaps}-mal angehalten, zusammen ${gapSeconds} s`) +
      `; ${uncounted === gapSeconds ? 'diese Sekunden sind' : `${uncounted} s davon ${uncounted === 1 ? 'ist' : 'sind'}`}` +
      ' nicht gezählt.';
    $('note').textContent = note;
    $('note').hidden = false;
    taxameterScreens.say(note);
  }

  // A page whose program cannot start (its WebAssembly did not arrive, or
  // arrived damaged) says so in words, not with a black picture.
  function failed(what) {
    running = false;
    setBeat();
    document.body.dataset.failed = 'yes';
    terminal.textContent = 'Sitzungstaxameter kann nicht starten: das Programm (taxameter.wasm) ist nicht ' +
      'angekommen oder beschädigt.\nBitte die Seite mit Netzverbindung neu laden.\n\n(' + String(what) + ')\n';
    showText();
  }

  return {
    nextKey: () => keys.shift(),
    leaving: () => leaving,
    sleep,
    showGraphics,
    showText,
    writeText: (text) => { terminal.textContent += text; },
    setTitle: (text, meterCaption) => {
      caption = text;
      if (document.hidden) showTitle();
      taxameterScreens.caption(meterCaption);
      taxameterLarge.caption(meterCaption);
    },
    keyTaken: taxameterScreens.keyTaken,
    present: (rgba, left, top, rectWidth, rectHeight) => {
      image.data.set(rgba.subarray(top * width * 4, (top + rectHeight) * width * 4), top * width * 4);
      context.putImageData(image, 0, 0, left, top, rectWidth, rectHeight);
      taxameterView.present(left, top, rectWidth, rectHeight);
    },
    toggleFullscreen,
    timeOfDay: () => {
      const now = new Date();
      // The last reading before the meter runs is its start time.
      if (!taxameterScreens.started()) taxameterReport.started(now);
      noteGap(now);
      return now.getHours() * 1000000 + now.getMinutes() * 10000 + now.getSeconds() * 100 +
        Math.floor(now.getMilliseconds() / 10);
    },
    queueSamples,
    soundPendingMilliseconds: () => Math.max(0, playedBy - performance.now()),
    offerReport: taxameterReport.offer,
    ended,
    failed,
  };
})();

Module.onExit = taxameterPage.ended;
Module.onAbort = taxameterPage.failed;
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);
