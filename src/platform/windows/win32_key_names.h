// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows' virtual-key codes named as the key mapping knows them.
#include <cstdint>

#include "platform/common/key_mapping.h"

namespace taxameter {

// VK_CANCEL is what Windows sends for the Pause key while Ctrl is held (the
// break key): it names the pause key, with Ctrl among its modifiers.
KeyName keyNameOfVirtualKey(unsigned virtualKey);

}  // namespace taxameter
