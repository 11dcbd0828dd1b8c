// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/draw/sub_picture.h"

#include <algorithm>
#include <cstdint>

#include "services/errors/run_time_error.h"

namespace taxameter {

// Turns a text variable into a 5-byte reference, a kind byte and then its index in textVariables,
// and finds the variable again from those bytes.
Text& newTextVariable(DrawState& draw) { return draw.textVariables.emplace_back(); }

Text makeSubPictureRef(const DrawState& draw, const Text& variable) {
    const auto& table = draw.textVariables;
    // Compares addresses, not contents: a different Text with equal characters is not found and
    // raises error 5.
    const auto found = std::find_if(table.begin(), table.end(), [&](const Text& t) { return &t == &variable; });
    if (found == table.end()) raiseError(errorNumber::illegalCall);
    const auto index = static_cast<std::uint32_t>(found - table.begin());
    Text reference(1, textVariableKind);
    // Lowest byte first: index 258 is stored as 2, 1, 0, 0.
    for (int byte = 0; byte < 4; ++byte) reference.push_back(static_cast<char>((index >> (8 * byte)) & 0xFFU));
    return reference;
}

const Text& referencedVariable(const DrawState& draw, std::string_view reference) {
    if (reference[0] != textVariableKind) raiseError(errorNumber::illegalCall);
    std::uint32_t index = 0;
    // Starts at the highest byte, so 2, 1, 0, 0 gives 258 again.
    for (std::size_t byte = 4; byte >= 1; --byte) {
        index = (index << 8) | static_cast<std::uint8_t>(reference[byte]);
    }
    if (index >= draw.textVariables.size()) raiseError(errorNumber::illegalCall);
    return draw.textVariables[index];
}

}  // namespace taxameter
