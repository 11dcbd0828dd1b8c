// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The heap blocks and bytes that this test binary holds at a moment. The
// binary replaces the global allocation functions to count them.
#include <cstdint>

namespace taxameter::testing {

struct LiveAllocations {
    std::int64_t blocks;
    std::int64_t bytes;
};

LiveAllocations liveAllocations();

}  // namespace taxameter::testing
