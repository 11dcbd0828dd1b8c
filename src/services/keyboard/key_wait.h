// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "platform/platform.h"
#include "services/screen/console.h"

namespace taxameter {

// Waits until a key is in the queue, repeating the break check while it
// waits, and takes it.
HostKey waitForKey(Console console);

}  // namespace taxameter
