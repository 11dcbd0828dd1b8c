// PROVISIONAL: a stand-in until the format service lands.
#include <cstdio>
#include <cstdlib>

#include "services/format/format.h"

namespace taxameter {

DecimalForm decimalForm(long double, int) { return {}; }

Text numberToText(long double value, int significantDigits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "% .*Lg", significantDigits, value);
    return buffer;
}

// Sign, digits and one point; enough for the entry line until the real
// conversion exists.
long double textToNumber(std::string_view text) {
    std::string s(text);
    return std::strtold(s.c_str(), nullptr);
}

void setTemplate(TemplateState& state, std::string_view text) {
    state.templateText = Text(text);
    state.position = 0;
}

Text formatWithTemplate(TemplateState& state, long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%Lg", value);
    return state.templateText + " " + buffer;
}

}  // namespace taxameter
