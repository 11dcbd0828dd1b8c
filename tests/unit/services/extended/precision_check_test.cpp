// SPDX-License-Identifier: GPL-2.0-or-later
// The check at start: the x87 unit at 53 bits fails it, at 64 bits it
// passes (where Extended is the x87 type; elsewhere it always passes).
#include <gtest/gtest.h>

#include <cstdint>

#include "services/extended/extended.h"

namespace taxameter {
namespace {

#if !TAXAMETER_EXTENDED_IS_PORTABLE && (defined(__x86_64__) || defined(__i386__))
std::uint16_t controlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setControlWord(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

TEST(ExtendedPrecision, TheCheckFailsBelow64Bits) {
    const std::uint16_t before = controlWord();
    EXPECT_TRUE(extendedPrecisionHolds());
    setControlWord(static_cast<std::uint16_t>((before & ~0x0300U) | 0x0200U));  // 53 bits
    const bool at53 = extendedPrecisionHolds();
    setControlWord(static_cast<std::uint16_t>(before & ~0x0300U));  // 24 bits
    const bool at24 = extendedPrecisionHolds();
    setControlWord(before);
    EXPECT_FALSE(at53);
    EXPECT_FALSE(at24);
    EXPECT_TRUE(extendedPrecisionHolds());
}
#else
TEST(ExtendedPrecision, TheSoftwareTypeNeedsNoCheck) { EXPECT_TRUE(extendedPrecisionHolds()); }
#endif

}  // namespace
}  // namespace taxameter
