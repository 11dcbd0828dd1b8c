// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/format/big_natural.h"

#include "services/errors/invariant.h"

namespace taxameter {

namespace {

// Arithmetic on natural numbers held as 32-bit limbs, changed in place through the caller's
// reference. Products, quotients and shifts pass through 64-bit intermediates that hand the carry
// or remainder on from limb to limb. Limbs at and above size may hold leftover or unset data, so a
// limb must be written before size grows to include it. Operations that can leave zero limbs on
// top end in trim, because size alone decides the tests for zero and for fitting in 128 bits.
constexpr std::uint32_t tenToTheNine = 1'000'000'000U;

constexpr std::array<std::uint32_t, 10> smallPowersOfTen{
    1U, 10U, 100U, 1'000U, 10'000U, 100'000U, 1'000'000U, 10'000'000U, 100'000'000U, tenToTheNine};

void trim(BigNatural& n) {
    while (n.size > 0 && n.limbs[n.size - 1] == 0) --n.size;
}

}  // namespace

BigNatural bigNaturalFrom(Uint128 value) {
    BigNatural n;
    while (value != 0) {
        n.limbs[n.size++] = static_cast<std::uint32_t>(value);
        value >>= 32;
    }
    return n;
}

void multiplySmall(BigNatural& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < n.size; ++i) {
        // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is still below 2^64.
        const std::uint64_t product = std::uint64_t{n.limbs[i]} * factor + carry;
        n.limbs[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        checkInvariant(n.size < BigNatural::capacity, "a big natural number outgrew its capacity");
        n.limbs[n.size++] = static_cast<std::uint32_t>(carry);
    }
    trim(n);
}

bool divideSmall(BigNatural& n, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.size; i-- > 0;) {
        // remainder stays below divisor, so each quotient fits one limb; divisor must not be zero.
        const std::uint64_t current = (remainder << 32) | n.limbs[i];
        n.limbs[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    trim(n);
    return remainder != 0;
}

void shiftLeft(BigNatural& n, unsigned bits) {
    if (n.size == 0) return;
    const std::size_t limbShift = bits / 32;
    const unsigned bitShift = bits % 32;
    checkInvariant(n.size + limbShift + 1 <= BigNatural::capacity, "a big natural number outgrew its capacity");
    // The loop ORs into this limb first, so it must start at zero; working downwards keeps unread
    // source limbs from being overwritten.
    n.limbs[n.size + limbShift] = 0;
    for (std::size_t i = n.size; i-- > 0;) {
        const std::uint64_t wide = std::uint64_t{n.limbs[i]} << bitShift;
        n.limbs[i + limbShift + 1] |= static_cast<std::uint32_t>(wide >> 32);
        n.limbs[i + limbShift] = static_cast<std::uint32_t>(wide);
    }
    for (std::size_t i = 0; i < limbShift; ++i) n.limbs[i] = 0;
    n.size += limbShift + 1;
    trim(n);
}

bool shiftRight(BigNatural& n, unsigned bits) {
    const std::size_t limbShift = bits / 32;
    const unsigned bitShift = bits % 32;
    if (limbShift >= n.size) {
        const bool lost = n.size != 0;
        n.size = 0;
        return lost;
    }
    bool lost = false;
    for (std::size_t i = 0; i < limbShift; ++i) lost = lost || n.limbs[i] != 0;
    if (bitShift != 0) lost = lost || (n.limbs[limbShift] & ((1U << bitShift) - 1)) != 0;
    const std::size_t newSize = n.size - limbShift;
    for (std::size_t i = 0; i < newSize; ++i) {
        // Ascending order works in place because no limb is written before its last read. A shift
        // by 36 builds limb 0 from limbs 1 and 2, moved down 4 bits.
        const std::uint64_t high = i + limbShift + 1 < n.size ? n.limbs[i + limbShift + 1] : 0;
        const std::uint64_t wide = (high << 32) | n.limbs[i + limbShift];
        n.limbs[i] = static_cast<std::uint32_t>(wide >> bitShift);
    }
    n.size = newSize;
    trim(n);
    return lost;
}

void multiplyByPowerOfTen(BigNatural& n, unsigned exponent) {
    for (; exponent >= 9; exponent -= 9) multiplySmall(n, tenToTheNine);
    if (exponent > 0) multiplySmall(n, smallPowersOfTen[exponent]);
}

bool divideByPowerOfTen(BigNatural& n, unsigned exponent) {
    bool lost = false;
    // The division stands left of || so that it still runs once lost is true. Exponent 20 divides
    // by 10^9, 10^9 and 10^2.
    for (; exponent >= 9; exponent -= 9) lost = divideSmall(n, tenToTheNine) || lost;
    if (exponent > 0) lost = divideSmall(n, smallPowersOfTen[exponent]) || lost;
    return lost;
}

bool fitsIn128(const BigNatural& n) { return n.size <= 4; }

Uint128 toU128(const BigNatural& n) {
    Uint128 value = 0;
    for (std::size_t i = n.size; i-- > 0;) value = (value << 32) | n.limbs[i];
    return value;
}

}  // namespace taxameter
