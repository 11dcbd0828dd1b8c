// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows host: the host loop (host_loop.h) on a Win32 window for the
// graphics screen, standard error for the text display, the local clock,
// the console's and the session's requests to end, the configured printer
// and waveOut for the speaker.
#include <memory>

#include "platform/host/host_loop.h"

namespace taxameter {

struct Win32Parts;

// The parts are made before the loop that uses them, and go after it.
struct Win32PartsOwner {
    Win32PartsOwner();
    ~Win32PartsOwner();
    std::unique_ptr<Win32Parts> parts;
};

class Win32Platform final : private Win32PartsOwner, public HostLoop {
public:
    Win32Platform();
};

}  // namespace taxameter
