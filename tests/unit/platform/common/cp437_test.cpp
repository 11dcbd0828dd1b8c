// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/common/cp437.h"
#include "platform/common/echo.h"

namespace taxameter {
namespace {

TEST(Cp437, SystemTextsBecomeTheCodePageAndBack) {
    struct Case {
        const char* utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"Ziel \u201eB\u00fcro\u201c", "Ziel ?B\x81ro?"},  // no German quotation marks in the code page
        {"Stra\u00dfe \u2500", "Stra\xe1" "e \xc4"},
        {"\u20ac", "?"},                                 // a character the code page lacks
        {"a\xff", "a?"},                                 // a malformed byte
        {"cut\u2026", "cut..."},                         // an echo's cut still reads as one
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(cp437ToUtf8("Stra\xe1" "e \xc4"), "Stra\u00dfe \u2500");
}

TEST(Cp437, ALongEchoShownInTheCodePageEndsInThreeFullStops) {
    const std::string shown = utf8ToCp437(echoed(std::string(200, 'x')));
    EXPECT_EQ(shown, std::string(80, 'x') + "...");
}

}  // namespace
}  // namespace taxameter
