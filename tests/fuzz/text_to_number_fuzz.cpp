// SPDX-License-Identifier: GPL-2.0-or-later
// textToNumber on any bytes: always a finite value, and that value can be
// written as a number text again.
#include <cmath>

#include "fuzz_input.h"
#include "services/format/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taxameter;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Extended value = textToNumber(text);
    fuzz::require(isFinite(value));
    fuzz::resultOrRaisedError([&] {
        const Text written = numberToText(value, 15);
        fuzz::require(!written.empty() && (written[0] == ' ' || written[0] == '-'));
    });
    return 0;
}
