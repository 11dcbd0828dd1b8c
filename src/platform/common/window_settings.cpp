// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/window_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/common/messages.h"
#include "platform/platform.h"

namespace taxameter {

namespace {

// Turns the host's text settings into checked window settings, then works out the opening size
// from them and the display's usable area. The size functions read the scale and fill chosen first
// and may append to the same problems text, so that text is complete only after the size is known.
constexpr int largestScale = 8;
// The opened window's steps: a twentieth of the plane each way.
constexpr int stepWidth = 32;
constexpr int stepHeight = 24;

std::optional<long> wholeNumber(std::string_view text) {
    // At most nine digits keep the value within even a 32-bit long, so strtol cannot overflow;
    // signs and blanks are refused too.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

std::string size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

void note(std::string& problems, const char* english, const SettingValue& setting) {
    problems += filled(translated(english), {settingNamed(setting)});
}

}  // namespace

WindowSettings windowSettingsFrom(const HostSettings& host) {
    WindowSettings settings;
    if (host.scale) {
        const auto value = wholeNumber(host.scale->value);
        if (value && *value >= 1 && *value <= largestScale) {
            settings.scale = static_cast<int>(*value);
            settings.scaleNamed = settingNamed(*host.scale);
            // Set before the fill setting is read, so that an explicit fill still wins over the
            // one a scale brings.
            settings.fill = PictureFill::whole;
        } else {
            note(settings.problems,
                 "taxameter: %s is not a whole number from 1 to 8; the window takes the size that fits\n", *host.scale);
        }
    }
    if (host.fill) {
        if (host.fill->value == "sharp" || host.fill->value == "whole") {
            settings.fill = host.fill->value == "sharp" ? PictureFill::sharp : PictureFill::whole;
        } else {
            note(settings.problems, "taxameter: %s is neither sharp nor whole; the picture is scaled sharp\n", *host.fill);
            // A usable scale may have set whole above: scale 2 with an unknown fill ends as sharp,
            // as the message says.
            settings.fill = PictureFill::sharp;
        }
    }
    if (host.fullscreen) {
        const std::string_view value = host.fullscreen->value;
        if (value == "1" || value == "0") {
            settings.fullscreen = value == "1";
        } else {
            note(settings.problems, "taxameter: %s is neither 0 nor 1; the meter starts in a window\n", *host.fullscreen);
        }
    }
    return settings;
}

int windowScaleFor(WindowSettings& settings, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) return settings.scale.value_or(1);
    // Division rounds down, so 1920 x 1080 gives min(3, 2) = 2. A display smaller than the plane
    // gives 0, raised to 1, and the window is then larger than the display.
    const int fits = std::max(1, std::min(usableWidth / planeWidth, usableHeight / planeHeight));
    if (!settings.scale) return fits;
    if (*settings.scale <= fits) return *settings.scale;
    // Each capped call appends this line again.
    settings.problems += filled(translated("taxameter: %s makes a window of %s, larger than the display's %s; the "
                                           "scale is %s\n"),
                                {settings.scaleNamed,
                                 size(planeWidth * *settings.scale, planeHeight * *settings.scale),
                                 size(usableWidth, usableHeight), std::to_string(fits)});
    return fits;
}

WindowSize windowSizeFor(WindowSettings& settings, int usableWidth, int usableHeight) {
    if (settings.scale || settings.fill == PictureFill::whole || usableWidth <= 0 || usableHeight <= 0) {
        const int scale = windowScaleFor(settings, usableWidth, usableHeight);
        return WindowSize{planeWidth * scale, planeHeight * scale};
    }
    // For 1366 x 768 the height gives 768 * 15 / 16 = 720, or 30 steps, and the width 42; the
    // lesser, 30, makes 960 x 720.
    const int steps = std::max(1, std::min(usableHeight * 15 / 16 / stepHeight, usableWidth / stepWidth));
    return WindowSize{steps * stepWidth, steps * stepHeight};
}

}  // namespace taxameter
