// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/format/template_field.h"

#include <algorithm>

namespace taxameter {

namespace {

// Finds where a field starts in a template and parses a numeric one into a NumericField.
// readNumericField checks no start itself, so callers ask fieldStartsAt first. It moves one index
// through sign, fill, digits, decimals, carets and trailing sign in that order, and leaves it in
// end, where the scan for literal text resumes.
constexpr int minCarets = 3;
constexpr int maxCarets = 6;

// Reading past the end gives 0, which matches no field character, so lookahead and the parsing
// loops need no bounds checks.
char at(std::string_view t, std::size_t i) { return i < t.size() ? t[i] : '\0'; }

bool twoOf(std::string_view t, std::size_t i, char c) { return at(t, i) == c && at(t, i + 1) == c; }

// A field without its leading "+".
bool unsignedFieldStartsAt(std::string_view t, std::size_t i) {
    return at(t, i) == '#' || (at(t, i) == '.' && at(t, i + 1) == '#') || twoOf(t, i, '*') || twoOf(t, i, '$');
}

bool backslashFieldStartsAt(std::string_view t, std::size_t i) {
    if (at(t, i) != '\\') return false;
    std::size_t j = i + 1;
    while (at(t, j) == ' ') ++j;
    // An unclosed backslash stays literal; two in a row are already a field.
    return at(t, j) == '\\';
}

}  // namespace

FieldKind fieldStartsAt(std::string_view t, std::size_t i) {
    if (unsignedFieldStartsAt(t, i) || (at(t, i) == '+' && unsignedFieldStartsAt(t, i + 1))) {
        return FieldKind::numeric;
    }
    if (at(t, i) == '!' || at(t, i) == '&' || backslashFieldStartsAt(t, i)) return FieldKind::text;
    return FieldKind::none;
}

NumericField readNumericField(std::string_view t, std::size_t i) {
    NumericField field;
    if (at(t, i) == '+') {
        field.leadingSign = true;
        ++field.positions;
        ++i;
    }
    // One pair at most: in "**$$#" this field ends after "**" and "$$" starts another.
    if (twoOf(t, i, '*') || twoOf(t, i, '$')) {
        (at(t, i) == '*' ? field.asteriskFill : field.dollar) = true;
        field.positions += 2;
        i += 2;
    }
    for (; at(t, i) == '#' || at(t, i) == ','; ++i) {
        ++field.positions;
        field.thousands = field.thousands || at(t, i) == ',';
    }
    if (at(t, i) == '.') {
        field.point = true;
        for (++i; at(t, i) == '#'; ++i) ++field.decimals;
    }
    int carets = 0;
    while (at(t, i + static_cast<std::size_t>(carets)) == '^' && carets < maxCarets) ++carets;
    // One or two carets are not consumed and stay literal, as does a seventh. "^^^^" gives 2
    // exponent digits.
    if (carets >= minCarets) {
        field.exponentDigits = carets - 2;
        i += static_cast<std::size_t>(carets);
    }
    // After a leading "+", a sign behind the field is literal text.
    if (!field.leadingSign && (at(t, i) == '+' || at(t, i) == '-')) field.trailingSign = t[i++];
    field.end = i;
    return field;
}

}  // namespace taxameter
