// SPDX-License-Identifier: GPL-2.0-or-later
// The large amount: "Großanzeige" (or the key "g") lays the running amount
// over the picture as text as wide as the screen, as the read-out shows it
// ("0044,27 DM", from the caption the meter sets), the clock below; a
// second press shows the picture again. It follows the pause and the end.
// The meter and its picture go on beneath, untouched.
var taxameterLarge = (function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const area = $('screen');
  const large = $('large');
  const amount = $('large-amount');
  const state = $('large-state');
  const clock = $('large-clock');
  const button = $('big');

  let amountText = '';
  let stateText = 'Der Zähler läuft noch nicht.';
  const two = (n) => String(n).padStart(2, '0');

  // The largest font with which the amount fits the area's width and 60 %
  // of its height, on one line; where that line would be lower than an
  // eighth of the window's height (a phone upright), the largest with which
  // its words fit, the "DM" below.
  let fitted = '';
  function largest(width, height) {
    let low = 4;
    let high = Math.max(low, height);
    while (high - low > 0.5) {
      const size = (low + high) / 2;
      amount.style.fontSize = size + 'px';
      if (amount.scrollWidth <= amount.clientWidth && amount.offsetHeight <= height * 0.6) low = size;
      else high = size;
    }
    amount.style.fontSize = low + 'px';
    return low;
  }
  function fit() {
    const width = area.clientWidth * 0.96;
    const height = area.clientHeight;
    const shape = `${amountText.replace(/\d/g, '0')} ${width} ${height}`;
    if (shape === fitted || !width || !height) return;
    fitted = shape;
    amount.style.width = width + 'px';
    amount.style.whiteSpace = 'nowrap';
    let size = largest(width, height);
    if (amount.offsetHeight < window.innerHeight / 8) {
      amount.style.whiteSpace = 'normal';
      size = largest(width, height);
    }
    const small = Math.max(16, Math.min(size * 0.4, height * 0.12)) + 'px';
    state.style.fontSize = clock.style.fontSize = small;
  }

  let ticking = 0;
  function tick() {
    const now = new Date();
    clock.textContent = `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`;
    ticking = setTimeout(tick, 1000 - now.getMilliseconds() + 5);
  }

  function render() {
    amount.textContent = amountText;
    state.textContent = stateText;
    state.hidden = stateText === '';
    if (!large.hidden) fit();
  }

  function toggle() {
    large.hidden = !large.hidden;
    button.setAttribute('aria-pressed', String(!large.hidden));
    clearTimeout(ticking);
    if (!large.hidden) {
      fitted = '';
      render();
      tick();
    }
  }
  button.addEventListener('click', toggle);
  if (window.ResizeObserver) new ResizeObserver(() => { if (!large.hidden) fit(); }).observe(area);

  return {
    toggle,
    // The caption the meter set: the amount while it runs, "Pause", the
    // final total at the end.
    caption: (text) => {
      if (text === 'Pause') {
        stateText = 'Pause';
      } else if (text !== '') {
        amountText = text;
        stateText = '';
      }
      render();
    },
    ended: () => {
      stateText = 'Sitzung beendet';
      render();
    },
  };
})();
