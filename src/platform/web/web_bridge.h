// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The page's side of the browser host, implemented in web/host_library.js.
#include <cstddef>
#include <cstdint>

extern "C" {

// One key press of the page, oldest first. Returns 0 when none is left.
struct WebKeyEvent {
    std::int32_t name;       // a KeyName
    std::int32_t modifiers;  // WebModifier bits
    std::int32_t textLength;
    char text[8];            // the character it types, UTF-8, or nothing
};
// host_library.js writes the fields at these byte offsets.
static_assert(offsetof(WebKeyEvent, name) == 0 && offsetof(WebKeyEvent, modifiers) == 4 &&
              offsetof(WebKeyEvent, textLength) == 8 && offsetof(WebKeyEvent, text) == 12 &&
              sizeof(WebKeyEvent::text) == 8 && sizeof(WebKeyEvent) == 20);
// WebKeyEvent::modifiers; webRepeat marks a held key's repeat.
enum WebModifier { webCtrl = 1, webShift = 2, webAlt = 4, webNumLock = 8, webRepeat = 16 };
int web_nextKeyEvent(WebKeyEvent* event);
// True once the page is being left or closed.
int web_quitRequested();

void web_showGraphics();
void web_showText();
void web_writeText(const char* utf8, int length);
// The page's title, and the meter's caption it carries ("0044,27 DM",
// "Pause", the final total; empty before the meter runs).
void web_setTitle(const char* title, int titleLength, const char* caption, int captionLength);
// The meter took a key from the queue: character code and scan code.
void web_keyTaken(int character, int scan);
// The rectangle (left, top, width, height) of 640 x 480 RGBA pixels.
void web_present(const std::uint8_t* rgba, int left, int top, int width, int height);
void web_toggleFullscreen();
// How web_waitFrame sleeps: to the next tick of the page's frame grid,
// until the clock's text next changes (its next half second), or until a
// key or another event of the page.
enum WebSleep { webSleepFrame = 0, webSleepClockChange = 1, webSleepEvent = 2 };
// Sleeps as `kind` says (asynchronous: ASYNCIFY); an event of the page ends
// any sleep at once. A sleep to the clock's change ends once the page's
// Date.now() reaches `clockChangeAt` (whole milliseconds; the other kinds
// ignore it). Returns 1 when the sleep ended at its time, 0 when an event
// ended it.
int web_waitFrame(int kind, double clockChangeAt);

// hours * 1000000 + minutes * 10000 + seconds * 100 + hundredths.
int web_timeOfDay();

// Mono 16-bit samples at 48000 Hz, played straight after the ones before.
void web_queueSamples(const std::int16_t* samples, int count);
// Milliseconds until what was queued has played.
double web_soundPendingMilliseconds();

// The report, UTF-8, as a download, and to the print dialog when it was
// printed (`printed` 1; 0: the meeting printed none).
void web_offerReport(const char* utf8, int length, int printed);
}
