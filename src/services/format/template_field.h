// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The fields of a template: where one starts, what it holds, and how a
// value is written into a numeric one.
#include <cstddef>
#include <string_view>

#include "services/text/text.h"
#include "services/extended/extended.h"

namespace taxameter {

enum class FieldKind { none, numeric, text };

// What starts at template[at]: a numeric field ("#", ".#", "+" before one,
// "**", "$$"), a string field ("!", "&", "\" blanks "\") or literal text.
FieldKind fieldStartsAt(std::string_view templateText, std::size_t at);

struct NumericField {
    int positions = 0;       // before the point, counting "+", "**", "$$" and ","
    bool point = false;
    int decimals = 0;
    bool leadingSign = false;  // "+" before the field
    char trailingSign = 0;     // '+' or '-' after the field, or 0
    bool asteriskFill = false; // "**"
    bool dollar = false;       // "$$"
    bool thousands = false;    // "," before the point
    int exponentDigits = 0;    // "^" count - 2, or 0 for no exponent form
    std::size_t end = 0;       // index after the field's last character
};

// Reads the numeric field that starts at template[at].
NumericField readNumericField(std::string_view templateText, std::size_t at);

// value (finite) written into the field, with "%" before it on overflow.
Text formatField(const NumericField& field, Extended value);

}  // namespace taxameter
