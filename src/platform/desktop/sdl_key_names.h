// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <cstdint>

#include "platform/common/key_mapping.h"

namespace taxameter {

// `sdlKeycode` is an SDL_Keycode; the caller passes it as an integer so
// that this header stays free of SDL.
KeyName keyNameOfSdl(std::int32_t sdlKeycode);

}  // namespace taxameter
