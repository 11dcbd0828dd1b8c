// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sub-picture references: the 5 bytes after an X in a command string.
// Internal to the draw service.
#include <cstddef>
#include <string_view>

#include "services/draw/draw.h"

namespace taxameter {

inline constexpr std::size_t subPictureRefLength = 5;
// The first byte: the reference names a text variable.
inline constexpr char textVariableKind = 3;

// The variable named by the first subPictureRefLength bytes of `reference`.
// Another kind, or an index that no makeSubPictureRef handed out: error 5.
const Text& referencedVariable(const DrawState& draw, std::string_view reference);

}  // namespace taxameter
