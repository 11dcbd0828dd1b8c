// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/host_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/common/echo.h"

namespace taxameter::testing {
namespace {

using namespace std::string_literals;

// Checks how settings are gathered and how faults in them are worded. settingsFilePath says where
// the file lies, settingsFromSmallFile turns the outcome of reading it into settings,
// settingsFromFile parses the text, and takeEnvironment then lays the environment over the result,
// so it has to come after the file. Each setting remembers its origin, which settingNamed spells
// out; lines that cannot be used are skipped and gathered as text in problems, without stopping
// the rest.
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
    // The lookup is handed in, so the test needs no change to the process's real environment. Null
    // means unset, and an empty string counts the same: scale keeps the file's 2.
    takeEnvironment(settings, [](const char* name) -> const char* {
        if (std::strcmp(name, "TAXAMETER_PRINTER") == 0) return "file:/b";
        if (std::strcmp(name, "TAXAMETER_SCALE") == 0) return "";  // empty: the file's stands
        return nullptr;
    });
    EXPECT_EQ(settings.printer->value, "file:/b");
    EXPECT_EQ(settingNamed(*settings.printer), "TAXAMETER_PRINTER=file:/b");
    EXPECT_EQ(settings.scale->value, "2");
}

TEST(SettingsFile, WhereTheFileIs) {
    EXPECT_EQ(settingsFilePath("/x/config", "/home/u"), "/x/config/taxameter/taxameter.conf");
    // A relative configuration directory is passed over as if it were missing, and the home
    // directory's .config is used. With neither there is no path at all, shown as an empty string.
    EXPECT_EQ(settingsFilePath("relative", "/home/u"), "/home/u/.config/taxameter/taxameter.conf");
    EXPECT_EQ(settingsFilePath(nullptr, "/home/u"), "/home/u/.config/taxameter/taxameter.conf");
    EXPECT_EQ(settingsFilePath(nullptr, nullptr), "");
}

TEST(SettingsFile, JunkIsNamedByItsFirstTenLinesAndACount) {
    std::string junk;
    for (int i = 0; i < 25; ++i) junk += "junk\n";
    const HostSettings settings = settingsFromFile(junk + "scale = 2\n", "f");
    std::string expected;
    for (int i = 1; i <= 10; ++i) {
        expected += "taxameter: f:" + std::to_string(i) + ": \"junk\" is no setting (key = value); the line is skipped\n";
    }
    expected += "taxameter: f: and 15 more lines that are no settings, skipped too\n";
    EXPECT_EQ(settings.problems, expected);
    EXPECT_EQ(settings.scale->value, "2") << "a good line after the junk still counts";
}

TEST(SettingsFile, ALineWithANulByteIsNamedNotCut) {
    // The s suffix keeps the whole text; as a plain literal it would end at the NUL, and the
    // parser would see neither the b nor the fill line. A value cut to file:/tmp/a would name
    // another file, so printer stays unset.
    const HostSettings settings = settingsFromFile("printer = file:/tmp/a\0b\nfill = whole\n"s, "f");
    EXPECT_FALSE(settings.printer);
    EXPECT_EQ(settings.problems, "taxameter: f:1: the line holds a NUL byte; the line is skipped\n");
    EXPECT_EQ(settings.fill->value, "whole");
}

TEST(SettingsFile, AFileThatIsNotReadIsNamedInOneLine) {
    // The reason is worded to follow the path directly in the message. A default SmallFile stands
    // for a missing file.
    const HostSettings refused = settingsFromSmallFile({SmallFile::Outcome::refused, {}, "is a FIFO, not a file"}, "/c/t.conf");
    EXPECT_EQ(refused.problems, "taxameter: /c/t.conf is a FIFO, not a file; the settings file is skipped\n");
    EXPECT_FALSE(refused.printer);
    EXPECT_EQ(settingsFromSmallFile({}, "/c/t.conf").problems, "") << "a missing file says nothing";
    const HostSettings read = settingsFromSmallFile({SmallFile::Outcome::text, "scale = 3\n", {}}, "/c/t.conf");
    EXPECT_EQ(read.scale->value, "3");
}

TEST(Echo, ValuesShownOnOneHarmlessLine) {
    const std::string ninety(90, 'x');
    struct Case {
        std::string value, expected;
    };
    // Valid UTF-8 stays, while control characters and malformed bytes are written as escapes, a C1
    // character byte by byte. The cut comes only past 80 characters: 90 become 80 and an ellipsis,
    // 80 stay whole. The input "\x9b" "2J" is split because a hex escape would swallow the 2.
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
