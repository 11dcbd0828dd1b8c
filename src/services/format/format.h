#pragma once
// Number formatting and conversion.
// PROVISIONAL: a stand-in until the format service lands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/errors/text.h"

namespace taxameter {

struct DecimalForm {
    bool negative = false;
    std::string digits;
    std::int16_t pointPosition = 1;
};

struct TemplateState {
    Text templateText;
    std::size_t position = 0;
};

DecimalForm decimalForm(long double value, int wantedDigits);
Text numberToText(long double value, int significantDigits);
long double textToNumber(std::string_view text);
void setTemplate(TemplateState& state, std::string_view text);
Text formatWithTemplate(TemplateState& state, long double value);

}  // namespace taxameter
