// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/extended/extended.h"

namespace taxameter {

// The x87 unit rounds every result to the precision in bits 8 and 9 of its
// control word: 11 is the 64-bit significand that long double needs. A
// thread may start with 53 bits (Windows' own threads do), and then every
// sum of money would be rounded as a double's and show other digits.
bool extendedPrecisionHolds() {
#if TAXAMETER_EXTENDED_IS_PORTABLE || !(defined(__x86_64__) || defined(__i386__))
    return true;
#else
    std::uint16_t control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return (control & 0x0300U) == 0x0300U;
#endif
}

}  // namespace taxameter
