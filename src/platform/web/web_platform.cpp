// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/common/cp437.h"
#include "platform/ega_colour.h"
#include "platform/common/frame_blit.h"
#include "platform/common/frame_pacer.h"
#include "platform/common/frame_present.h"
#include "platform/common/key_queue.h"
#include "platform/web/web_bridge.h"
#include "platform/web/web_printer_port.h"
#include "platform/web/web_sound.h"
#include "platform/common/window_title.h"

namespace taxameter {

namespace {

// The wall-clock millisecond (the page's Date.now()) from which the
// clock's text shows its next second.
double clockChangeAt() {
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::int64_t change = nextClockTextChange(static_cast<std::int64_t>(wall.count()));
    return static_cast<double>((change + 999999) / 1000000);
}

}  // namespace

struct WebPlatform::Impl {
    KeyQueue keys;
    bool graphics = false;
    std::uint64_t presentedVersion = 0;
    bool presentedOnce = false;
    // At most one present per display frame: pump runs many times a pass.
    bool presentedThisFrame = false;
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(planeWidth * planeHeight * 4);
    ShownPicture shown;  // what the canvas shows
    WebPrinterPort printer;
    WebSound speaker;
    std::function<void()> playerTick;
    std::string caption;
    bool captionSet = false;
    // What the program did since the last wait decides how the next sleeps,
    // as in the window; after a change of the clock's text presents are
    // held until the passes of that change have drawn it all.
    WaitActivity activity;

    void drainEvents();
    void handle(const WebKeyEvent& event);
    void present(const FrameView& frame);
    void tickSpeaker() {
        if (playerTick) speaker.catchUp(emscripten_get_now(), playerTick);
    }
};

void WebPlatform::Impl::handle(const WebKeyEvent& event) {
    const KeyModifiers modifiers{(event.modifiers & webCtrl) != 0, (event.modifiers & webShift) != 0,
                                 (event.modifiers & webAlt) != 0, (event.modifiers & webNumLock) != 0};
    const KeyAction action =
        queueKeyPress(keys, static_cast<KeyName>(event.name), modifiers, (event.modifiers & webRepeat) != 0);
    if (action == KeyAction::toggleFullscreen) web_toggleFullscreen();
    // The character a press types is the text input of the desktop host;
    // a press that meant something brings none.
    if (action == KeyAction::none && event.textLength > 0) {
        queueTextInput(keys, std::string_view(event.text, static_cast<std::size_t>(event.textLength)));
    }
}

void WebPlatform::Impl::drainEvents() {
    WebKeyEvent event{};
    while (web_nextKeyEvent(&event) != 0) handle(event);
}

// The plane through the palette into RGBA for the canvas, by the window's
// blit at scale 1 (the canvas scales it), and only the rows that changed
// since the last present go to the canvas: each one costs the browser a
// repaint of what it covers.
void WebPlatform::Impl::present(const FrameView& frame) {
    if (!graphics || presentedThisFrame || holdsPresents(activity)) return;
    if (presentedOnce && frame.version == presentedVersion) return;
    if (!presentedOnce) shown.valid = false;
    const FrameUpdate update = frameUpdate(shown, frame);
    std::uint32_t colours[16];
    // Bytes R, G, B, A in memory: WebAssembly is little-endian.
    paletteColours(frame.palette, colours,
                   [](Rgb rgb) { return rgb.r | std::uint32_t{rgb.g} << 8 | std::uint32_t{rgb.b} << 16 | 0xFF000000U; });
    blitUpdate(update, frame, colours, letterboxFor(planeWidth, planeHeight),
               PixelTarget{rgba.data(), planeWidth * 4, 4});
    for (int k = 0; k < update.count; ++k) {
        const PixelRect& rect = update.rects[k];
        web_present(rgba.data(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    noteShown(shown, frame, update);
    presentedVersion = frame.version;
    presentedOnce = true;
    presentedThisFrame = true;
}

WebPlatform::WebPlatform() : impl_(std::make_unique<Impl>()) {}

WebPlatform::~WebPlatform() = default;

void WebPlatform::tickPlayerWith(std::function<void()> tick) { impl_->playerTick = std::move(tick); }

bool WebPlatform::openGraphics(std::string& /*whyNot*/) {
    Impl& p = *impl_;
    if (p.graphics) return true;
    web_showGraphics();
    p.graphics = true;
    p.presentedOnce = false;
    p.presentedThisFrame = false;
    return true;
}

void WebPlatform::closeGraphics() {
    if (!impl_->graphics) return;
    impl_->graphics = false;
    web_showText();
}

void WebPlatform::writeTerminal(std::string_view cp437) {
    const std::string text = cp437ToUtf8(cp437);
    web_writeText(text.data(), static_cast<int>(text.size()));
}

// The meter sets it on every pass; the browser hears only of a change.
void WebPlatform::setCaption(std::string_view cp437) {
    if (impl_->captionSet && impl_->caption == cp437) return;
    impl_->caption = cp437;
    impl_->captionSet = true;
    const std::string title = windowTitleFor(cp437).utf8;
    const std::string caption = cp437ToUtf8(cp437);
    web_setTitle(title.data(), static_cast<int>(title.size()), caption.data(), static_cast<int>(caption.size()));
}

void WebPlatform::pump(const FrameView& frame) {
    impl_->drainEvents();
    impl_->tickSpeaker();
    impl_->present(frame);
}

void WebPlatform::waitForEvent(const FrameView& frame) {
    Impl& p = *impl_;
    const WaitKind kind = nextWait(p.activity, frame.version);
    if (kind == WaitKind::settle) {
        // The passes of a change of the clock go on drawing at once.
        p.drainEvents();
        p.tickSpeaker();
        return;
    }
    pump(frame);
    if (!p.keys.keys.empty() || quitRequested()) return;
    // The speaker's ticks come from the waits: while it sounds, they keep
    // to the frame grid.
    int sleep = webSleepFrame;
    if (kind == WaitKind::clockChange && !p.speaker.sounding()) sleep = webSleepClockChange;
    if (kind == WaitKind::keyOnly && !p.speaker.sounding()) sleep = webSleepEvent;
    if (web_waitFrame(sleep, clockChangeAt()) != 0 && sleep == webSleepClockChange) noteClockChange(p.activity);
    p.presentedThisFrame = false;
    pump(frame);
}

bool WebPlatform::keyWaiting() {
    impl_->drainEvents();
    return !impl_->keys.keys.empty();
}

// The page follows the screens by the keys the meter takes (and by the
// caption): the on-screen keys are those the current screen takes.
HostKey WebPlatform::takeKey() {
    impl_->activity.keyTaken = true;
    const HostKey key = taxameter::takeKey(impl_->keys);
    web_keyTaken(key.character, key.scan);
    return key;
}

void WebPlatform::discardKeys() {
    impl_->drainEvents();
    taxameter::discardKeys(impl_->keys);
}

// As on the desktop, only presses already taken count: every text output
// asks, and pump and the waits take presses at least once a pass.
bool WebPlatform::takeBreak() { return taxameter::takeBreak(impl_->keys); }

bool WebPlatform::quitRequested() { return web_quitRequested() != 0; }

ClockReading WebPlatform::timeOfDay() {
    impl_->activity.clockRead = true;
    const int packed = web_timeOfDay();
    return ClockReading{packed / 1000000, packed / 10000 % 100, packed / 100 % 100, packed % 100};
}

PrinterPort& WebPlatform::printerPort() { return impl_->printer; }

void WebPlatform::keepUnprintedReport(std::string_view report) { impl_->printer.keepUnprinted(report); }

SoundOutput& WebPlatform::sound() { return impl_->speaker; }

}  // namespace taxameter
