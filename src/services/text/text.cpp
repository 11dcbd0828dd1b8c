// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/text/text.h"

#include "services/errors/run_time_error.h"

namespace taxameter {

void checkTextLength(std::size_t length) {
    if (length > maxTextLength) raiseError(errorNumber::stringTooLong);
}

Text joinTexts(std::string_view a, std::string_view b) {
    // Checking before the reserve makes an over-long join raise without allocating: 8,000 and 174
    // bytes pass at exactly 8,174, 8,000 and 175 raise.
    checkTextLength(a.size() + b.size());
    Text joined;
    joined.reserve(a.size() + b.size());
    joined.append(a);
    joined.append(b);
    return joined;
}

}  // namespace taxameter
