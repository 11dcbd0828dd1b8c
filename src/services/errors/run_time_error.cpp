#include "services/errors/run_time_error.h"

#include <cmath>

#include "services/errors/text.h"

namespace taxameter {

void raiseError(std::uint8_t number) { throw RaisedError{number}; }

void checkPendingError(RunTimeError& errors) {
    if (errors.pendingNumber != 0) {
        const std::uint8_t number = errors.pendingNumber;
        errors.pendingNumber = 0;
        raiseError(number);
    }
}

namespace {
void record(RunTimeError& errors, std::uint8_t number) {
    if (errors.pendingNumber == 0) errors.pendingNumber = number;
}
}  // namespace

float storeSingle(RunTimeError& errors, Extended value) {
    if (isNan(value)) {
        record(errors, errorNumber::illegalCall);
        return 0.0F;
    }
    const float stored = static_cast<float>(value);
    if (std::isinf(stored)) record(errors, errorNumber::overflow);
    return stored;
}

double storeDouble(RunTimeError& errors, Extended value) {
    if (isNan(value)) {
        record(errors, errorNumber::illegalCall);
        return 0.0;
    }
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) record(errors, errorNumber::overflow);
    return stored;
}

Extended checkedDivide(RunTimeError& errors, Extended dividend, Extended divisor) {
    if (divisor == 0) {
        record(errors, errorNumber::divisionByZero);
        return 0;
    }
    return dividend / divisor;
}

void checkTextLength(std::size_t length) {
    if (length > maxTextLength) raiseError(errorNumber::stringTooLong);
}

Text joinTexts(std::string_view a, std::string_view b) {
    checkTextLength(a.size() + b.size());
    Text joined;
    joined.reserve(a.size() + b.size());
    joined.append(a);
    joined.append(b);
    return joined;
}

}  // namespace taxameter
