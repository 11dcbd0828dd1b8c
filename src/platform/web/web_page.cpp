// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <chrono>

#include "platform/common/cp437.h"
#include "platform/common/window_title.h"
#include "platform/ega_colour.h"
#include "platform/web/web_bridge.h"
#include "platform/web/web_sound.h"

namespace taxameter {

namespace {

std::int64_t wallClock() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The wall-clock millisecond (the page's Date.now()) from which the
// clock's text shows its next second.
double clockChangeAt() { return static_cast<double>((nextClockTextChange(wallClock()) + 999999) / 1000000); }

}  // namespace

WebPage::WebPage(HostInput& input, WebSound& speaker) : input_(input), speaker_(speaker) {}

bool WebPage::open(WindowSettings& /*settings*/, std::string_view /*caption*/, std::string& /*whyNot*/) {
    web_showGraphics();
    graphics_ = true;
    presentedThisFrame_ = false;
    return true;
}

void WebPage::close() {
    graphics_ = false;
    web_showText();
}

void WebPage::showCaption(std::string_view caption) {
    const std::string title = windowTitleFor(caption).utf8;
    const std::string text = cp437ToUtf8(caption);
    web_setTitle(title.data(), static_cast<int>(title.size()), text.data(), static_cast<int>(text.size()));
}

void WebPage::writeText(std::string_view utf8) { web_writeText(utf8.data(), static_cast<int>(utf8.size())); }

void WebPage::handle(const WebKeyEvent& event) {
    const KeyModifiers modifiers{(event.modifiers & webCtrl) != 0, (event.modifiers & webShift) != 0,
                                 (event.modifiers & webAlt) != 0, (event.modifiers & webNumLock) != 0};
    const KeyAction action =
        queueKeyPress(input_.keys, static_cast<KeyName>(event.name), modifiers, (event.modifiers & webRepeat) != 0);
    if (action == KeyAction::toggleFullscreen) web_toggleFullscreen();
    // The character a press types is the text input of the desktop host;
    // a press that meant something brings none.
    if (action == KeyAction::none && event.textLength > 0) {
        queueTextInput(input_.keys, std::string_view(event.text, static_cast<std::size_t>(event.textLength)));
    }
}

void WebPage::drainEvents() {
    WebKeyEvent event{};
    while (web_nextKeyEvent(&event) != 0) handle(event);
}

void WebPage::tickSpeaker() {
    if (playerTick_) speaker_.catchUp(emscripten_get_now(), playerTick_);
}

void WebPage::takeArrived() {
    drainEvents();
    tickSpeaker();
}

void WebPage::takeBeforeKeyQuestion() { drainEvents(); }

// The page follows the screens by the keys the meter takes (and by the
// caption): the on-screen keys are those the current screen takes.
void WebPage::keyTaken(const HostKey& key) { web_keyTaken(key.character, key.scan); }

// One sleep of the page's a wait. The speaker's ticks come from the waits:
// while it sounds, they keep to the page's frame grid.
SleepEnd WebPage::sleep(WaitKind kind, const SleepStep& /*step*/) {
    int sleep = webSleepFrame;
    if (kind == WaitKind::clockChange && !speaker_.sounding()) sleep = webSleepClockChange;
    if (kind == WaitKind::keyOnly && !speaker_.sounding()) sleep = webSleepEvent;
    web_waitFrame(sleep, clockChangeAt());
    presentedThisFrame_ = false;
    takeArrived();
    return SleepEnd::once;
}

bool WebPage::endRequested() const { return web_quitRequested() != 0; }

std::uint64_t WebPage::monotonicNow() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::int64_t WebPage::wallNow() const { return wallClock(); }

ClockReading WebPage::timeOfDay() {
    const int packed = web_timeOfDay();
    return ClockReading{packed / 1000000, packed / 10000 % 100, packed / 100 % 100, packed % 100};
}

// The plane through the palette into RGBA for the canvas, by the window's
// blit at scale 1 (the canvas scales it), and only the rows that changed
// since the last present go to the canvas: each one costs the browser a
// repaint of what it covers.
bool WebPage::paint(const FrameView& frame, bool spoilt, ShownPicture& shown) {
    if (presentedThisFrame_) return false;
    if (spoilt) shown.valid = false;
    const FrameUpdate update = frameUpdate(shown, frame);
    std::uint32_t colours[16];
    // Bytes R, G, B, A in memory: WebAssembly is little-endian.
    paletteColours(frame.palette, colours,
                   [](Rgb rgb) { return rgb.r | std::uint32_t{rgb.g} << 8 | std::uint32_t{rgb.b} << 16 | 0xFF000000U; });
    blitUpdate(update, frame, colours, letterboxFor(planeWidth, planeHeight),
               PixelTarget{rgba_.data(), planeWidth * 4, 4});
    for (int k = 0; k < update.count; ++k) {
        const PixelRect& rect = update.rects[k];
        web_present(rgba_.data(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    noteShown(shown, frame, update);
    presentedThisFrame_ = true;
    return true;
}

}  // namespace taxameter
