// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <cstddef>

#include "services/text/text.h"

namespace taxameter {

// One prompted entry while it is typed and read; it keeps its text until
// the next entry.
struct EntryLine {
    Text text;
};

inline constexpr std::size_t maxEntryLength = 255;

// The break key's flag is the host's: its handler sets it at any moment and
// the break check takes it (Platform::takeBreak).
struct KeyboardState {
    EntryLine entry;
};

}  // namespace taxameter
