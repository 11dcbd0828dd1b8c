// SPDX-License-Identifier: GPL-2.0-or-later
// The template scan: literal text up to a field, the field, literal text up
// to the next field or the end, where the scan starts again from the top.
#include "services/errors/run_time_error.h"
#include "services/format/format.h"
#include "services/format/template_field.h"

namespace taxameter {

namespace {

// Copies literal text from `from` until a field starts or the template
// ends; "_" makes the character after it literal. Returns where it stopped.
std::size_t copyLiteral(std::string_view t, std::size_t from, Text& out) {
    std::size_t i = from;
    while (i < t.size() && fieldStartsAt(t, i) == FieldKind::none) {
        if (t[i] == '_' && i + 1 < t.size()) ++i;
        out += t[i++];
    }
    return i;
}

}  // namespace

void setTemplate(TemplateState& state, std::string_view text) {
    state.templateText = Text(text);
    state.position = 0;
}

Text formatWithTemplate(TemplateState& state, Extended value) {
    const std::string_view t = state.templateText;
    Text result;
    const std::size_t fieldStart = copyLiteral(t, state.position, result);
    if (fieldStart >= t.size() || fieldStartsAt(t, fieldStart) != FieldKind::numeric) {
        raiseError(errorNumber::illegalCall);
    }
    const NumericField field = readNumericField(t, fieldStart);
    result += formatField(field, value);
    const std::size_t next = copyLiteral(t, field.end, result);
    state.position = next < t.size() ? next : 0;
    checkTextLength(result.size());
    return result;
}

}  // namespace taxameter
