// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser host: the host loop (host_loop.h) on a 640 x 480 canvas on
// the page for the graphics screen, text on the page for the text display,
// the page's keys, the browser's local clock, Web Audio for the speaker and
// the print dialog (and a text download) for the printer (web_page.h).
//
// The meter's waits stay blocking waits: the program is built with
// ASYNCIFY, and a wait hands the browser its thread until a key, or the
// next tick of the page's frame grid while the picture changes, or the next
// change of the clock's text while the meter runs (while the page is
// hidden, a beat of a worker whose timers the browser does not throttle
// stands in for the timers).
#include <functional>
#include <memory>

#include "platform/host/host_loop.h"

namespace taxameter {

struct WebParts;

// The parts are made before the loop that uses them, and go after it.
struct WebPartsOwner {
    WebPartsOwner();
    ~WebPartsOwner();
    std::unique_ptr<WebParts> parts;
};

class WebPlatform final : private WebPartsOwner, public HostLoop {
public:
    WebPlatform();

    // The page has no thread for the tone player: the host raises its ticks
    // from pump and the waits. `tick` is one tick of the player
    // (tonePlayerTick).
    void tickPlayerWith(std::function<void()> tick);
};

}  // namespace taxameter
