// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop host: the host loop (host_loop.h) on an SDL2 window for the
// graphics screen, the terminal for the text display, the local clock,
// signals, the configured printer and the sound device.
#include <memory>

#include "platform/host/host_loop.h"

namespace taxameter {

struct SdlParts;

// The parts are made before the loop that uses them, and go after it.
struct SdlPartsOwner {
    SdlPartsOwner();
    ~SdlPartsOwner();
    std::unique_ptr<SdlParts> parts;
};

class SdlPlatform final : private SdlPartsOwner, public HostLoop {
public:
    SdlPlatform();
};

}  // namespace taxameter
