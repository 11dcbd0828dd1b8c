// SPDX-License-Identifier: GPL-2.0-or-later
// The picture as the page shows it. The canvas #canvas holds the meter's
// 640 x 480 pixels and is not shown; #view shows them at the largest size
// that fits its area, 4:3, centred. Where that size is a whole multiple of
// 640 x 480 in device pixels, each pixel is a sharp block. Otherwise the
// view holds the picture at the nearest whole multiple, each pixel a block
// (no row or column doubled more often than another), and the browser
// smooths that to the size that fits: edges stay crisp.
var taxameterView = (function () {
  'use strict';
  const width = 640;
  const height = 480;
  const source = document.getElementById('canvas');
  const view = document.getElementById('view');
  const area = document.getElementById('screen');
  const context = view.getContext('2d', { alpha: false });
  let factor = 0;
  let frozen = false;

  // Copies the rectangle of the source (all of it without one) at the
  // view's factor, pixel by pixel.
  function copy(left = 0, top = 0, rectWidth = width, rectHeight = height) {
    context.imageSmoothingEnabled = false;
    context.drawImage(source, left, top, rectWidth, rectHeight,
      left * factor, top * factor, rectWidth * factor, rectHeight * factor);
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // Device pixels, a multiple of 4 wide so that 3/4 of it is whole.
    let shown = Math.floor(Math.min(area.clientWidth * ratio, area.clientHeight * ratio * 4 / 3) / 4) * 4;
    shown = Math.max(shown, 4);
    const wanted = Math.max(1, Math.round(shown / width));
    if (wanted !== factor) {
      factor = wanted;
      view.width = width * factor;
      view.height = height * factor;
      copy();
    }
    view.style.width = shown / ratio + 'px';
    view.style.height = shown * 3 / 4 / ratio + 'px';
    view.classList.toggle('whole', shown === width * factor);
  }
  // The area changes with the window, a rotation, full screen and the
  // on-screen keys.
  if (window.ResizeObserver) new ResizeObserver(fit).observe(area);
  window.addEventListener('resize', fit);
  fit();

  // The rectangles of one present reach the view together, once the meter
  // has written all of them into the source: a copy from the source holds a
  // snapshot of it, and a write into the source while one is held copies
  // the whole source first.
  const pending = [];
  function copyPending() {
    for (const rect of pending.splice(0)) if (!frozen) copy(...rect);
  }

  return {
    // After the meter drew a rectangle into the source.
    present: (left, top, rectWidth, rectHeight) => {
      if (pending.push([left, top, rectWidth, rectHeight]) === 1) queueMicrotask(copyPending);
    },
    // From the end of the run on the view keeps the last picture.
    freeze: () => { frozen = true; },
    width: () => view.getBoundingClientRect().width,
  };
})();
