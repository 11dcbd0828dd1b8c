// SPDX-License-Identifier: GPL-2.0-or-later
// page.js and host_library.js state in their own text the KeyName numbers,
// the modifier bits, the sleep kinds and WebKeyEvent's layout; each must be
// what the C++ side uses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/common/key_mapping.h"
#include "platform/web/web_bridge.h"

namespace taxameter {
namespace {

// A file that can't be opened gives an empty string, not an error here; the tables read from it
// then come out empty and the comparisons in the tests fail.
std::string sourceText(const std::string& name) {
    std::ifstream in(std::string(TAXAMETER_WEB_SOURCE_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The `name: number` pairs of the object literal `const TABLE = { ... };`.
std::map<std::string, int> objectTable(const std::string& text, const std::string& table) {
    std::map<std::string, int> values;
    // The declaration is found by its exact spelling, single spaces included. A table that isn't
    // found gives an empty map, which no test here expects.
    const std::size_t start = text.find("const " + table + " = {");
    if (start == std::string::npos) return values;
    // The table ends at the first closing brace, so its literal must hold no nested braces.
    const std::size_t end = text.find('}', start);
    const std::string body = text.substr(start, end - start);
    // Takes one space after the colon and plain decimal digits. A value such as `alt: 0x4` would
    // be read as 0, because the digits stop at the x.
    const std::regex pair(R"((\w+): (\d+))");
    for (std::sregex_iterator it(body.begin(), body.end(), pair), last; it != last; ++it) {
        values[(*it)[1]] = std::stoi((*it)[2]);
    }
    return values;
}

// The number of every `const NAME = number` in the text.
std::map<std::string, int> constants(const std::string& text) {
    std::map<std::string, int> values;
    // The word const is not part of the pattern, so the later names of a list match too: `const a
    // = 1, b = 2;` gives both. The comma or semicolon must follow the digits directly, which
    // leaves out `60 * 1000` and `1.5`.
    const std::regex constant(R"((\w+) = (\d+)[,;])");
    for (std::sregex_iterator it(text.begin(), text.end(), constant), last; it != last; ++it) {
        // A name that is set more than once keeps its last number.
        values[(*it)[1]] = std::stoi((*it)[2]);
    }
    return values;
}

int number(KeyName name) { return static_cast<int>(name); }

TEST(PageContract, KeyNumbersAreKeyNames) {
    const std::map<std::string, int> expected{
        {"enter", number(KeyName::enter)},         {"escape", number(KeyName::escape)},
        {"backspace", number(KeyName::backspace)}, {"tab", number(KeyName::tab)},
        {"pause", number(KeyName::pause)},         {"home", number(KeyName::home)},
        {"up", number(KeyName::up)},               {"pageUp", number(KeyName::pageUp)},
        {"left", number(KeyName::left)},           {"right", number(KeyName::right)},
        {"end", number(KeyName::end)},             {"down", number(KeyName::down)},
        {"pageDown", number(KeyName::pageDown)},   {"insert", number(KeyName::insert)},
        {"del", number(KeyName::del)},             {"numpadDecimal", number(KeyName::numpadDecimal)},
        {"f1", number(KeyName::f1)},               {"letterA", number(KeyName::letterA)},
    };
    // Whole maps are compared, so a name that only one side has fails as well: a key added to the
    // page's table needs its entry above.
    EXPECT_EQ(objectTable(sourceText("page.js"), "keyNumber"), expected);
    // The page counts F1..F12 and A..Z on from the first.
    EXPECT_EQ(number(KeyName::f12) - number(KeyName::f1), 11);
    EXPECT_EQ(number(KeyName::letterZ) - number(KeyName::letterA), 25);
}

TEST(PageContract, ModifierBitsAndSleepKindsAreTheBridges) {
    const std::string page = sourceText("page.js");
    const std::map<std::string, int> bits{
        {"ctrl", webCtrl}, {"shift", webShift}, {"alt", webAlt}, {"numLock", webNumLock}, {"repeat", webRepeat}};
    EXPECT_EQ(objectTable(page, "modifierBit"), bits);
    const std::map<std::string, int> values = constants(page);
    // Checked first because at() throws for a name that is missing.
    ASSERT_TRUE(values.count("toFrame") == 1 && values.count("toClockChange") == 1);
    EXPECT_EQ(values.at("toFrame"), webSleepFrame);
    EXPECT_EQ(values.at("toClockChange"), webSleepClockChange);
}

TEST(PageContract, KeyEventOffsetsAreTheStructs) {
    const std::map<std::string, int> values = constants(sourceText("host_library.js"));
    // Four byte offsets within the struct, and as textBytes the full size of its text array.
    const std::map<std::string, int> expected{
        {"nameOffset", static_cast<int>(offsetof(WebKeyEvent, name))},
        {"modifiersOffset", static_cast<int>(offsetof(WebKeyEvent, modifiers))},
        {"textLengthOffset", static_cast<int>(offsetof(WebKeyEvent, textLength))},
        {"textOffset", static_cast<int>(offsetof(WebKeyEvent, text))},
        {"textBytes", static_cast<int>(sizeof(WebKeyEvent::text))},
    };
    // Only these names are looked up; other constants in host_library.js may change freely.
    for (const auto& [name, offset] : expected) {
        ASSERT_EQ(values.count(name), 1u) << name;
        EXPECT_EQ(values.at(name), offset) << name;
    }
}

}  // namespace
}  // namespace taxameter
