// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/window_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/platform.h"

namespace taxameter {

namespace {

constexpr int largestScale = 8;

std::optional<long> wholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

std::string size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

WindowSettings windowSettingsFrom(const char* scale, const char* fullscreen) {
    WindowSettings settings;
    if (scale != nullptr && *scale != '\0') {
        const auto value = wholeNumber(scale);
        if (value && *value >= 1 && *value <= largestScale) {
            settings.scale = static_cast<int>(*value);
        } else {
            settings.problems += std::string("taxameter: TAXAMETER_SCALE=") + scale +
                                 " is not a whole number from 1 to 8; the window takes the largest scale that fits\n";
        }
    }
    if (fullscreen != nullptr && *fullscreen != '\0') {
        const std::string_view value = fullscreen;
        if (value == "1" || value == "0") {
            settings.fullscreen = value == "1";
        } else {
            settings.problems += std::string("taxameter: TAXAMETER_FULLSCREEN=") + fullscreen +
                                 " is neither 0 nor 1; the meter starts in a window\n";
        }
    }
    return settings;
}

WindowSettings windowSettingsFromEnvironment() {
    return windowSettingsFrom(std::getenv("TAXAMETER_SCALE"), std::getenv("TAXAMETER_FULLSCREEN"));
}

int windowScaleFor(WindowSettings& settings, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) return settings.scale.value_or(1);
    const int fits = std::max(1, std::min(usableWidth / planeWidth, usableHeight / planeHeight));
    if (!settings.scale) return fits;
    if (*settings.scale <= fits) return *settings.scale;
    settings.problems += "taxameter: TAXAMETER_SCALE=" + std::to_string(*settings.scale) + " makes a window of " +
                         size(planeWidth * *settings.scale, planeHeight * *settings.scale) +
                         ", larger than the display's " + size(usableWidth, usableHeight) + "; the scale is " +
                         std::to_string(fits) + "\n";
    return fits;
}

}  // namespace taxameter
