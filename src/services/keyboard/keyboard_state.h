#pragma once
#include <cstddef>

#include "services/text/text.h"

namespace taxameter {

// One prompted entry while it is typed and read.
struct EntryLine {
    Text text;
    std::size_t readPosition = 0;
};

inline constexpr std::size_t maxEntryLength = 255;

struct KeyboardState {
    // Set when the break key was pressed, cleared when it is acted on.
    bool breakRequested = false;
    EntryLine entry;
};

}  // namespace taxameter
