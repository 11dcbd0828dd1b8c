// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/host_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/common/echo.h"

namespace taxameter::testing {
namespace {

// Checks how the host's settings are read from the text of a file, overlaid by the environment and
// named in messages. settingsFromFile gives optional values that remember where they came from and
// collects its complaints as text; takeEnvironment must run after it, since it replaces what the
// file set. settingNamed prints a value with its origin, and echoed turns foreign text into one
// line that can be shown on a terminal.
TEST(SettingsFile, KeysValuesAndCommentsAndWhatIsSkipped) {
    const HostSettings settings = settingsFromFile(
        "# the office\n"
        "printer = file:/tmp/report.prn\n"
        "  scale=3\r\n"
        "colour = red\n"
        "fullscreen\n"
        "\n"
        "fill = whole\n"
        "fill = sharp\n"
        "fullscreen = \n",
        "/home/u/.config/taxameter/taxameter.conf");
    ASSERT_TRUE(settings.printer);
    EXPECT_EQ(settings.printer->value, "file:/tmp/report.prn");
    EXPECT_EQ(settingNamed(*settings.printer), "/home/u/.config/taxameter/taxameter.conf:2: printer = file:/tmp/report.prn");
    ASSERT_TRUE(settings.scale);
    // Blanks before the key and the carriage return of a CR LF line end belong to neither key nor
    // value.
    EXPECT_EQ(settings.scale->value, "3");
    ASSERT_TRUE(settings.fill);
    EXPECT_EQ(settings.fill->value, "sharp") << "a key's last line counts";
    EXPECT_FALSE(settings.fullscreen) << "an empty value is unset";
    EXPECT_EQ(settings.problems,
              "taxameter: /home/u/.config/taxameter/taxameter.conf:4: unknown setting \"colour\" (known: printer, scale, "
              "fill, fullscreen); the line is skipped\n"
              "taxameter: /home/u/.config/taxameter/taxameter.conf:5: \"fullscreen\" is no setting (key = value); the "
              "line is skipped\n");
}

TEST(SettingsFile, TheEnvironmentWinsOverTheFile) {
    HostSettings settings = settingsFromFile("printer = file:/a\nscale = 2\n", "f");
    // The lookup is passed in, so the test does not depend on the environment it runs in; a null
    // pointer stands for a variable that is not set.
    takeEnvironment(settings, [](const char* name) -> const char* {
        if (std::strcmp(name, "TAXAMETER_PRINTER") == 0) return "file:/b";
        if (std::strcmp(name, "TAXAMETER_SCALE") == 0) return "";  // empty: the file's stands
        return nullptr;
    });
    EXPECT_EQ(settings.printer->value, "file:/b");
    // The origin changes with the value: a message now names the variable and no longer the file's
    // line.
    EXPECT_EQ(settingNamed(*settings.printer), "TAXAMETER_PRINTER=file:/b");
    EXPECT_EQ(settings.scale->value, "2");
}

// A relative first directory counts as not given, and the home directory's .config takes its
// place. With neither there is no path at all, and the result is empty.
TEST(SettingsFile, WhereTheFileIs) {
    EXPECT_EQ(settingsFilePath("/x/config", "/home/u"), "/x/config/taxameter/taxameter.conf");
    EXPECT_EQ(settingsFilePath("relative", "/home/u"), "/home/u/.config/taxameter/taxameter.conf");
    EXPECT_EQ(settingsFilePath(nullptr, "/home/u"), "/home/u/.config/taxameter/taxameter.conf");
    EXPECT_EQ(settingsFilePath(nullptr, nullptr), "");
}

TEST(Echo, ValuesShownOnOneHarmlessLine) {
    const std::string ninety(90, 'x');
    struct Case {
        std::string value, expected;
    };
    // Valid UTF-8 passes unchanged, while broken bytes and control characters are written out in
    // hex. The C1 character is valid UTF-8 but can start a control sequence as Escape does, so it
    // is written out as well. Ninety x are cut to 80 and an ellipsis; exactly 80 stay whole.
    const Case cases[] = {
        {"file:/tmp/x", "file:/tmp/x"},
        {"a\nb", "a\\x0ab"},
        {"\x1b[31m", "\\e[31m"},
        {"Drucker B\xc3\xbcro", "Drucker B\xc3\xbcro"},
        {"\xff", "\\xff"},
        {"\xc3", "\\xc3"},                       // cut sequence
        {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},    // C1 control character
        {"\x7f", "\\x7f"},
        {ninety, std::string(80, 'x') + "\xe2\x80\xa6"},
        {std::string(80, 'x'), std::string(80, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(echoed(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace taxameter::testing
