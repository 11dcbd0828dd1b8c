#pragma once
#include "platform/platform.h"

namespace taxameter {

struct Services;

// Waits until a key is in the queue, repeating the break check while it
// waits, and takes it.
HostKey waitForKey(Services& services);

}  // namespace taxameter
