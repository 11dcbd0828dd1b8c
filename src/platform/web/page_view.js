// SPDX-License-Identifier: GPL-2.0-or-later
// The picture as the page shows it. The canvas #canvas holds the meter's
// 640 x 480 pixels and is not shown; #view shows them at the largest size
// that fits its area, 4:3, centred. Where that size is a whole multiple of
// 640 x 480 in device pixels, each pixel is a sharp block. Otherwise the
// picture at the nearest whole multiple, each pixel a block (no row or
// column doubled more often than another), is smoothed to the size that
// fits: edges stay crisp.
//
// The view holds exactly the device pixels it shows, so the browser puts it
// on screen as it is (where its size is a whole number of CSS pixels). Were the smoothing left to the browser's compositor,
// each change would make it filter the whole area it redraws (the union of
// the clock's and the amount's rows) and rebuild the filter's half-size
// copy of the whole picture; here only the changed rectangles are
// smoothed, with the same filter.
var taxameterView = (function () {
  'use strict';
  const width = 640;
  const height = 480;
  const source = document.getElementById('canvas');
  const view = document.getElementById('view');
  const area = document.getElementById('screen');
  const context = view.getContext('2d', { alpha: false });
  // A piece of the picture at the factor, each pixel a block, for one
  // smoothing.
  const piece = document.createElement('canvas');
  const pieceContext = piece.getContext('2d', { alpha: false });
  let factor = 0;
  let shown = 0;  // device pixels wide
  let frozen = false;

  const even = (n) => n - (n & 1);
  const clamp = (n, limit) => Math.min(Math.max(n, 0), limit);
  // Copies the rectangle of the source (all of it without one) into the
  // view, pixel by pixel at a whole multiple, smoothed otherwise.
  function copy(left = 0, top = 0, rectWidth = width, rectHeight = height) {
    if (view.width === width * factor) {
      context.imageSmoothingEnabled = false;
      context.drawImage(source, left, top, rectWidth, rectHeight,
        left * factor, top * factor, rectWidth * factor, rectHeight * factor);
      return;
    }
    // The view's pixels the rectangle touches, and the blocks they are
    // filtered from: a margin for the filter's reach (firefox's reaches
    // further than 8 blocks), from an even pixel and an even number of
    // them, so that the half-size copy of the piece is the same as that of
    // the whole picture there.
    const scale = shown / (width * factor);
    const x0 = clamp(Math.floor(left * factor * scale) - 1, view.width);
    const y0 = clamp(Math.floor(top * factor * scale) - 1, view.height);
    const x1 = clamp(Math.ceil((left + rectWidth) * factor * scale) + 1, view.width);
    const y1 = clamp(Math.ceil((top + rectHeight) * factor * scale) + 1, view.height);
    const margin = 16;
    const bx0 = clamp(even(Math.floor(x0 / scale) - margin), width * factor);
    const by0 = clamp(even(Math.floor(y0 / scale) - margin), height * factor);
    const pieceWidth = clamp(even(Math.ceil(x1 / scale) + margin - bx0 + 1), width * factor - bx0);
    const pieceHeight = clamp(even(Math.ceil(y1 / scale) + margin - by0 + 1), height * factor - by0);
    if (piece.width !== pieceWidth || piece.height !== pieceHeight) {
      piece.width = pieceWidth;
      piece.height = pieceHeight;
    }
    const sx0 = Math.floor(bx0 / factor);
    const sy0 = Math.floor(by0 / factor);
    const sx1 = Math.ceil((bx0 + pieceWidth) / factor);
    const sy1 = Math.ceil((by0 + pieceHeight) / factor);
    pieceContext.imageSmoothingEnabled = false;
    pieceContext.drawImage(source, sx0, sy0, sx1 - sx0, sy1 - sy0,
      sx0 * factor - bx0, sy0 * factor - by0, (sx1 - sx0) * factor, (sy1 - sy0) * factor);
    context.save();
    context.beginPath();
    context.rect(x0, y0, x1 - x0, y1 - y0);
    context.clip();
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'medium';
    context.drawImage(piece, bx0 * scale, by0 * scale, pieceWidth * scale, pieceHeight * scale);
    context.restore();
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // Device pixels, a multiple of 4 wide so that 3/4 of it is whole.
    let wanted = Math.floor(Math.min(area.clientWidth * ratio, area.clientHeight * ratio * 4 / 3) / 4) * 4;
    wanted = Math.max(wanted, 4);
    const wantedFactor = Math.max(1, Math.round(wanted / width));
    // Where the view's size is no whole number of CSS pixels the browser
    // would scale it again: there it holds the picture at the factor and
    // leaves the smoothing to the browser.
    const exact = Number.isInteger(wanted / ratio) && Number.isInteger(wanted * 3 / 4 / ratio);
    const held = exact ? wanted : width * wantedFactor;
    if (wanted !== shown || wantedFactor !== factor || held !== view.width) {
      shown = wanted;
      factor = wantedFactor;
      view.width = held;
      view.height = held * 3 / 4;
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
    // From the end of the run on the view keeps the last picture, with
    // what was presented of it and not yet copied. WebKitGTK may show the
    // view black when it was drawn in the same update in which the end
    // dims it: once that update is on screen, one pixel put back as it is
    // makes it show what it holds.
    freeze: () => {
      copyPending();
      frozen = true;
      requestAnimationFrame(() => requestAnimationFrame(() => {
        context.putImageData(context.getImageData(0, 0, 1, 1), 0, 0);
      }));
    },
    width: () => view.getBoundingClientRect().width,
  };
})();
