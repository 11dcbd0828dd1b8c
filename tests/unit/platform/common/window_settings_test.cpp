// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/window_settings.h"

namespace taxameter::testing {
namespace {

std::string badScale(const std::string& value) {
    return "taxameter: TAXAMETER_SCALE=" + value +
           " is not a whole number from 1 to 8; the window takes the largest scale that fits\n";
}

std::string badFullscreen(const std::string& value) {
    return "taxameter: TAXAMETER_FULLSCREEN=" + value + " is neither 0 nor 1; the meter starts in a window\n";
}

TEST(WindowSettings, ValuesThatCannotBeUsedAreNamedAndCountAsUnset) {
    struct Case {
        const char* scale;
        const char* fullscreen;
        std::optional<int> expectedScale;
        bool expectedFullscreen;
        std::string problems;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, std::nullopt, false, ""},
        {"", "", std::nullopt, false, ""},
        {"1", "1", 1, true, ""},
        {"8", "0", 8, false, ""},
        {"0", nullptr, std::nullopt, false, badScale("0")},
        {"9", nullptr, std::nullopt, false, badScale("9")},
        {"abc", "yes", std::nullopt, false, badScale("abc") + badFullscreen("yes")},
        {"2.5", nullptr, std::nullopt, false, badScale("2.5")},
        {"-2", "2", std::nullopt, false, badScale("-2") + badFullscreen("2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale != nullptr ? c.scale : "(unset)");
        const WindowSettings settings = windowSettingsFrom(c.scale, c.fullscreen);
        EXPECT_EQ(settings.scale, c.expectedScale);
        EXPECT_EQ(settings.fullscreen, c.expectedFullscreen);
        EXPECT_EQ(settings.problems, c.problems);
    }
}

TEST(WindowScale, TheLargestWholeFactorThatFitsTheUsableArea) {
    struct Case {
        const char* scale;
        int width, height;
        int expected;
        bool noted;
    };
    const std::vector<Case> cases = {
        {nullptr, 1920, 1080, 2, false}, {nullptr, 3840, 2160, 4, false}, {nullptr, 1280, 1024, 2, false},
        {nullptr, 1920, 1050, 2, false}, {nullptr, 1280, 959, 1, false},  {nullptr, 800, 600, 1, false},
        {nullptr, 600, 400, 1, false},   {nullptr, 0, 0, 1, false},       {"1", 3840, 2160, 1, false},
        {"4", 3840, 2160, 4, false},     {"3", 1920, 1080, 2, true},      {"8", 1024, 768, 1, true},
        {"3", 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.scale != nullptr ? c.scale : "(unset)") << " on " << c.width << " x "
                                          << c.height);
        WindowSettings settings = windowSettingsFrom(c.scale, nullptr);
        EXPECT_EQ(windowScaleFor(settings, c.width, c.height), c.expected);
        EXPECT_EQ(!settings.problems.empty(), c.noted) << settings.problems;
    }
    WindowSettings capped = windowSettingsFrom("3", nullptr);
    windowScaleFor(capped, 1920, 1080);
    EXPECT_EQ(capped.problems,
              "taxameter: TAXAMETER_SCALE=3 makes a window of 1920 x 1440, larger than the display's 1920 x 1080; the "
              "scale is 2\n");
}

}  // namespace
}  // namespace taxameter::testing
