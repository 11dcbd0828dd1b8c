// SPDX-License-Identifier: GPL-2.0-or-later
// setTemplate and formatWithTemplate with any template and any value. The
// first byte picks the value's type (extended, double or single precision),
// the value's bytes follow, the rest is the template; three fields are
// formatted in a row, so the scan's resumption is covered too.
#include "fuzz_input.h"
#include "services/format/format.h"

namespace {

// The x87 format has encodings (unnormals, pseudo-infinities) that no
// arithmetic produces; multiplying by 1 turns them into what the hardware
// makes of them, as every value of the program has passed through arithmetic.
taxameter::Extended valueOf(taxameter::fuzz::InputReader& input) {
    switch (input.byte() % 3) {
        case 0:
            return taxameter::Extended(input.bytesOf<long double>() * 1.0L);
        case 1:
            return input.bytesOf<double>();
        default:
            return input.bytesOf<float>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taxameter;
    fuzz::InputReader input(data, size);
    const Extended value = valueOf(input);
    TemplateState state;
    setTemplate(state, input.rest());
    for (int field = 0; field < 3; ++field) {
        fuzz::resultOrRaisedError([&] {
            const Text text = formatWithTemplate(state, value);
            fuzz::require(text.size() <= maxTextLength);
        });
        fuzz::require(state.position <= state.templateText.size());
    }
    return 0;
}
