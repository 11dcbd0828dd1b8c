// SPDX-License-Identifier: GPL-2.0-or-later
// The C++ host's calls into the page (platform/web/web_bridge.h). Everything
// that knows the page lives in page.js; these only move data across.
mergeInto(LibraryManager.library, {
  web_nextKeyEvent: function (event) {
    // WebKeyEvent's fields at their byte offsets (the unit tests read these
    // against the struct); the text is at most textBytes long.
    const nameOffset = 0, modifiersOffset = 4, textLengthOffset = 8, textOffset = 12, textBytes = 8;
    const press = taxameterPage.nextKey();
    if (!press) return 0;
    const text = press.text.subarray(0, textBytes);
    HEAP32[(event + nameOffset) >> 2] = press.name;
    HEAP32[(event + modifiersOffset) >> 2] = press.modifiers;
    HEAP32[(event + textLengthOffset) >> 2] = text.length;
    HEAPU8.set(text, event + textOffset);
    return 1;
  },
  web_quitRequested: function () {
    return taxameterPage.leaving() ? 1 : 0;
  },
  web_showGraphics: function () {
    taxameterPage.showGraphics();
  },
  web_showText: function () {
    taxameterPage.showText();
  },
  web_writeText: function (text, length) {
    taxameterPage.writeText(UTF8ToString(text, length));
  },
  web_setTitle: function (title, titleLength, caption, captionLength) {
    taxameterPage.setTitle(UTF8ToString(title, titleLength), UTF8ToString(caption, captionLength));
  },
  web_keyTaken: function (character, scan) {
    taxameterPage.keyTaken(character, scan);
  },
  web_present: function (rgba, left, top, width, height) {
    taxameterPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4), left, top, width, height);
  },
  web_toggleFullscreen: function () {
    taxameterPage.toggleFullscreen();
  },
  web_waitFrame__deps: ['$Asyncify'],
  web_waitFrame: function (kind, clockChangeAt) {
    return Asyncify.handleSleep(function (wakeUp) {
      taxameterPage.sleep(wakeUp, kind, clockChangeAt);
    });
  },
  web_timeOfDay: function () {
    return taxameterPage.timeOfDay();
  },
  web_queueSamples: function (samples, count) {
    taxameterPage.queueSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
  },
  web_soundPendingMilliseconds: function () {
    return taxameterPage.soundPendingMilliseconds();
  },
  web_offerReport: function (text, length, printed) {
    taxameterPage.offerReport(UTF8ToString(text, length), printed !== 0);
  },
});
