// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/window_settings.h"

namespace taxameter::testing {
namespace {

// Text stands in for environment variables here, so no test touches the real environment: the
// helpers put it into HostSettings, windowSettingsFrom turns that into WindowSettings, and the
// later tests hand the result to windowScaleFor or windowSizeFor with a usable display area. An
// empty text becomes nullopt just as a null pointer does, so both count as unset. Complaints
// gather as text in the settings' problems, which the tests compare or check for emptiness.
std::optional<SettingValue> variable(const char* name, const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    return SettingValue{value, name, false};
}

// Leaving out fill leaves that variable unset, which lets the scale decide the fill.
WindowSettings fromVariables(const char* scale, const char* fullscreen, const char* fill = nullptr) {
    HostSettings host;
    host.scale = variable("TAXAMETER_SCALE", scale);
    host.fullscreen = variable("TAXAMETER_FULLSCREEN", fullscreen);
    host.fill = variable("TAXAMETER_FILL", fill);
    return windowSettingsFrom(host);
}

// The value goes in as given, so a caller must pass it in the form the message shows, with control
// characters already escaped.
std::string badScale(const std::string& value) {
    return "taxameter: TAXAMETER_SCALE=" + value + " is not a whole number from 1 to 8; the window takes the size that fits\n";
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
    // When both values are bad, the scale's line comes before the fullscreen line. The range ends
    // 1 and 8 are accepted, while 0 and 9 just outside are refused.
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
        {"\x1b[2J", nullptr, std::nullopt, false, badScale("\\e[2J")},  // echoed harmless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale != nullptr ? c.scale : "(unset)");
        const WindowSettings settings = fromVariables(c.scale, c.fullscreen);
        EXPECT_EQ(settings.scale, c.expectedScale);
        EXPECT_EQ(settings.fullscreen, c.expectedFullscreen);
        EXPECT_EQ(settings.problems, c.problems);
    }
}

TEST(WindowSettings, AScaleKeepsWholeFactorsUnlessFillIsSetToo) {
    EXPECT_EQ(fromVariables(nullptr, nullptr).fill, PictureFill::sharp);
    EXPECT_EQ(fromVariables("2", nullptr).fill, PictureFill::whole);
    EXPECT_EQ(fromVariables("2", nullptr, "sharp").fill, PictureFill::sharp);
    EXPECT_EQ(fromVariables(nullptr, nullptr, "whole").fill, PictureFill::whole);
    // An unusable fill gives sharp even beside a scale of 2, whereas an unset fill beside the same
    // scale gives whole.
    const WindowSettings bad = fromVariables("2", nullptr, "blurry");
    EXPECT_EQ(bad.fill, PictureFill::sharp);
    EXPECT_EQ(bad.problems, "taxameter: TAXAMETER_FILL=blurry is neither sharp nor whole; the picture is scaled sharp\n");
}

TEST(WindowScale, TheLargestWholeFactorThatFitsTheUsableArea) {
    struct Case {
        const char* scale;
        int width, height;
        int expected;
        bool noted;
    };
    // At scale 1 the window is 640 x 480, so 1280 x 959 misses factor 2 by one row and gets 1. The
    // factor never drops below 1, even on 600 x 400. An area of 0 x 0 sets no limit: a requested 3
    // stays 3 without a note.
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
        // Not const, because windowScaleFor adds its note to the problems. Each scale in the table
        // is valid by itself, so a text found afterwards comes from that call.
        WindowSettings settings = fromVariables(c.scale, nullptr);
        EXPECT_EQ(windowScaleFor(settings, c.width, c.height), c.expected);
        EXPECT_EQ(!settings.problems.empty(), c.noted) << settings.problems;
    }
    // Three times 640 x 480 is 1920 x 1440: the width fits exactly but the height does not, so the
    // scale falls to 2.
    WindowSettings capped = fromVariables("3", nullptr);
    windowScaleFor(capped, 1920, 1080);
    EXPECT_EQ(capped.problems,
              "taxameter: TAXAMETER_SCALE=3 makes a window of 1920 x 1440, larger than the display's 1920 x 1080; the "
              "scale is 2\n");
}

TEST(WindowSize, SharpFillOpensAtTheLargestFourToThreeBelowTheTitleBar) {
    struct Case {
        const char* scale;
        const char* fill;
        int usableWidth, usableHeight;
        int width, height;
    };
    // The sharp sizes without a scale are multiples of 32 x 24, which keeps them exactly 4:3.
    // Height usually limits them, with some left over: 768 gives 720. On 700 x 1200 the width
    // does, since 22 steps need 704 and 21 give 672. A set scale fixes the size, so 2 gives 1280 x
    // 960 where 1344 x 1008 would fit.
    const std::vector<Case> cases = {
        {nullptr, nullptr, 1366, 768, 960, 720},    {nullptr, nullptr, 1600, 900, 1120, 840},
        {nullptr, nullptr, 1920, 1080, 1344, 1008}, {nullptr, nullptr, 1920, 1050, 1312, 984},
        {nullptr, nullptr, 320, 240, 288, 216},     {nullptr, nullptr, 2560, 800, 992, 744},
        {nullptr, nullptr, 700, 1200, 672, 504},    {nullptr, nullptr, 0, 0, 640, 480},
        {"1", nullptr, 1366, 768, 640, 480},        {nullptr, "whole", 1366, 768, 640, 480},
        {"2", "sharp", 1920, 1080, 1280, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.usableWidth << " x " << c.usableHeight);
        WindowSettings settings = fromVariables(c.scale, nullptr, c.fill);
        const WindowSize size = windowSizeFor(settings, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

}  // namespace
}  // namespace taxameter::testing
