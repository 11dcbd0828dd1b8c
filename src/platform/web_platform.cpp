// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web_platform.h"

#include <emscripten.h>

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/ega_colour.h"
#include "platform/frame_blit.h"
#include "platform/key_mapping.h"
#include "platform/web_bridge.h"
#include "platform/web_printer_port.h"
#include "platform/web_sound.h"
#include "platform/window_title.h"

namespace taxameter {

namespace {

constexpr int ctrlBit = 1;
constexpr int shiftBit = 2;
constexpr int altBit = 4;
constexpr int numLockBit = 8;

}  // namespace

struct WebPlatform::Impl {
    std::deque<HostKey> queue;
    bool breakPressed = false;
    bool graphics = false;
    std::uint64_t presentedVersion = 0;
    bool presentedOnce = false;
    // At most one present per display frame: pump runs many times a pass.
    bool presentedThisFrame = false;
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(planeWidth * planeHeight * 4);
    // What the canvas shows.
    std::vector<std::uint8_t> shownPixels = std::vector<std::uint8_t>(planeWidth * planeHeight);
    std::array<std::uint8_t, 16> shownPalette{};
    static constexpr int maxChangedRects = 8;
    WebPrinterPort printer;
    WebSound speaker;
    std::function<void()> playerTick;
    std::string caption;
    bool captionSet = false;

    void drainEvents();
    void handle(const WebKeyEvent& event);
    void present(const FrameView& frame);
    void tickSpeaker() {
        if (playerTick) speaker.catchUp(emscripten_get_now(), playerTick);
    }
};

void WebPlatform::Impl::handle(const WebKeyEvent& event) {
    const KeyModifiers modifiers{(event.modifiers & ctrlBit) != 0, (event.modifiers & shiftBit) != 0,
                                 (event.modifiers & altBit) != 0, (event.modifiers & numLockBit) != 0};
    const MappedKey mapped = mapKeyPress(static_cast<KeyName>(event.name), modifiers);
    switch (mapped.action) {
        case KeyAction::deliver:
        case KeyAction::deliverForText:
            queue.push_back(mapped.key);
            return;
        case KeyAction::breakKey:
            breakPressed = true;
            return;
        case KeyAction::toggleFullscreen:
            web_toggleFullscreen();
            return;
        case KeyAction::none:
            break;
    }
    // The character a press types is the text input of the desktop host.
    if (event.textLength > 0) {
        const std::string_view text(event.text, static_cast<std::size_t>(event.textLength));
        if (const auto key = mapTextInput(text)) queue.push_back(*key);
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
    if (!graphics || presentedThisFrame) return;
    if (presentedOnce && frame.version == presentedVersion) return;
    const bool whole = !presentedOnce || std::memcmp(frame.palette, shownPalette.data(), shownPalette.size()) != 0;
    PixelRect changed[maxChangedRects];
    const int count = whole ? 1 : changedRects(shownPixels.data(), frame.pixels, changed, maxChangedRects);
    if (whole) changed[0] = wholePlane;
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb rgb = egaColour(frame.palette[i]);
        // Bytes R, G, B, A in memory: WebAssembly is little-endian.
        colours[i] = rgb.r | std::uint32_t{rgb.g} << 8 | std::uint32_t{rgb.b} << 16 | 0xFF000000U;
    }
    const Letterbox box = letterboxFor(planeWidth, planeHeight);
    for (int k = 0; k < count; ++k) {
        const PixelRect& rect = changed[k];
        blitRect(frame.pixels, colours, box, PixelTarget{rgba.data(), planeWidth * 4, 4}, rect);
        web_present(rgba.data(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    std::memcpy(shownPixels.data(), frame.pixels, shownPixels.size());
    std::memcpy(shownPalette.data(), frame.palette, shownPalette.size());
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
    web_setTitle(title.data(), static_cast<int>(title.size()));
}

void WebPlatform::pump(const FrameView& frame) {
    impl_->drainEvents();
    impl_->tickSpeaker();
    impl_->present(frame);
}

void WebPlatform::waitForEvent(const FrameView& frame) {
    Impl& p = *impl_;
    pump(frame);
    if (!p.queue.empty() || quitRequested()) return;
    web_waitFrame();
    p.presentedThisFrame = false;
    pump(frame);
}

bool WebPlatform::keyWaiting() {
    impl_->drainEvents();
    return !impl_->queue.empty();
}

HostKey WebPlatform::takeKey() {
    const HostKey key = impl_->queue.front();
    impl_->queue.pop_front();
    return key;
}

void WebPlatform::discardKeys() {
    impl_->drainEvents();
    impl_->queue.clear();
}

// As on the desktop, only presses already taken count: every text output
// asks, and pump and the waits take presses at least once a pass.
bool WebPlatform::takeBreak() {
    const bool pressed = impl_->breakPressed;
    impl_->breakPressed = false;
    return pressed;
}

bool WebPlatform::quitRequested() { return web_quitRequested() != 0; }

ClockReading WebPlatform::timeOfDay() {
    const int packed = web_timeOfDay();
    return ClockReading{packed / 1000000, packed / 10000 % 100, packed / 100 % 100, packed % 100};
}

PrinterPort& WebPlatform::printerPort() { return impl_->printer; }

SoundOutput& WebPlatform::sound() { return impl_->speaker; }

}  // namespace taxameter
