// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "exact_reference.h"
#include "services/format/format.h"
#include "services/format/powers_of_ten.h"

namespace taxameter {
namespace {

// Reads texts as numbers and compares the results exactly, without a tolerance, so a difference in
// the last bit fails. The tables cover decimal texts, patterns in other bases and the ends of the
// range; where a table is not enough, numberToText or decimalForm shows the digits of the result.
// The last test checks the stored powers of ten themselves in exact arithmetic.
struct ReadCase {
    const char* text;
    Extended value;
};

void expectReads(const ReadCase* begin, const ReadCase* end) {
    for (const ReadCase* c = begin; c != end; ++c) {
        EXPECT_EQ(textToNumber(c->text), c->value) << '"' << c->text << '"';
    }
}

// The value that stands in for magnitudes that are too large, about 1.701412E+38. It lies far
// below the largest readable numbers, so 1E4932 reads as less than 9.99E4931.
const Extended twoTo127 = extendedFromParts(1, 127);

TEST(TextToNumber, DecimalTexts) {
    // Reading ends at the first character that cannot continue the number, and what came before it
    // counts: "69,50" is 69 and "1 2" is 1. An exponent letter without digits behind it is
    // dropped, so "1E+" is 1. A sign must stand directly before the number, which makes "- 5"
    // zero.
    const ReadCase cases[] = {
        {"69.50", 69.5L},
        {"69,50", 69},
        {" .5", 0.5L},
        {"1E2", 100},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {" \t\n12", 12},
        {"1 2", 1},
        {"-3.25", -3.25L},
        {"+7", 7},
        {"- 5", 0},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {"1.2.3", 1.2L},
        {"1e2", 100},
        {"1D2", 100},
        {"1d-2", 0.01L},
        {"2.5E+3", 2500},
        {"1E", 1},
        {"1E+", 1},
        {"1Ex", 1},
        {"E5", 0},
        {".E5", 0},
        {"000000000000000000000123", 123},
        {"0.000", 0},
        // Only 18 significant digits count; later ones move the point.
        {"1234567890123456789", 1234567890123456780.0L},
        {"12345678901234567899.9", 12345678901234567800.0L},
    };
    expectReads(std::begin(cases), std::end(cases));
    EXPECT_EQ(textToNumber("0.1234567890123456789"), textToNumber("0.123456789012345678"));
    // Leading zeros use up none of the 18 significant digits, so all five digits of this small
    // number count.
    EXPECT_EQ(textToNumber("0.00000000000000000000000012345"), textToNumber("1.2345E-25"));
}

TEST(TextToNumber, SixteenBitPatternsInOtherBases) {
    // The bits are taken as a signed 16-bit number: &H8000 is -32768 and &HFFFF is -1. A pattern
    // that needs more than 16 bits gives 0, but leading zeros are harmless, as in &H0000FFFF. With
    // no letter, or with O or Q, the base is 8, so "&18" ends before the 8 and gives 1.
    const ReadCase cases[] = {
        {"&HFFFF", -1},
        {"&H10", 16},
        {"&h1f", 31},
        {"  &H7FFF", 32767},
        {"&H8000", -32768},
        {"&H0000FFFF", -1},
        {"&H10000", 0},
        {"&H", 0},
        {"&Hg", 0},
        {"&O17", 15},
        {"&q17", 15},
        {"&17", 15},
        {"&18", 1},
        {"&O177777", -1},
        {"&O200000", 0},
        {"&B101", 5},
        {"&b1111111111111111", -1},
        {"&B2", 0},
        {"&", 0},
    };
    expectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, MagnitudesAtTheEndsOfTheRange) {
    // Decimal exponents from -4933 to 4931 are kept; above them the result is twoTo127 with the
    // sign of the text, below them 0. What counts is the value, not the written exponent:
    // 0.01E-4932 is 1E-4934 and gives 0. A zero stays 0 with any exponent shown here.
    const ReadCase cases[] = {
        {"1E5000", twoTo127},
        {"-1E5000", -twoTo127},
        {"1E99999", twoTo127},
        {"1E4932", twoTo127},
        {"1E-99999", 0},
        {"1E-4934", 0},
        {"0.01E-4932", 0},
        {"0E5000", 0},
    };
    expectReads(std::begin(cases), std::end(cases));
    EXPECT_EQ(numberToText(textToNumber("1E5000"), 7), " 1.701412E+38");
    EXPECT_EQ(numberToText(textToNumber("9.99E4931"), 7), " 9.99E+4931");
    // The magnitude is the decimal exponent of the value: zeros after the
    // point count against it.
    EXPECT_EQ(numberToText(textToNumber("0.05E4933"), 7), " 5E+4931");
    EXPECT_EQ(numberToText(textToNumber("1E-4933"), 7), " 1E-4933");
    // Eighteen digits before the point add 17 to the exponent: -4950 + 17 = -4933, just inside the
    // range.
    EXPECT_EQ(numberToText(textToNumber("123456789012345678E-4950"), 7), " 1.234568E-4933");
    // Built from several stored powers, the result still has 18 correct digits.
    const DecimalForm large = decimalForm(textToNumber("1E4931"), 18);
    EXPECT_EQ(large.digits, "100000000000000000");
    // The position counts from the front of the digits, so 10^4931, a one with 4931 zeros, has its
    // point after 4932 digits. In the same way 10^-4000 has position -3999.
    EXPECT_EQ(large.pointPosition, 4932);
    const DecimalForm small = decimalForm(textToNumber("1E-4000"), 18);
    EXPECT_EQ(small.digits, "100000000000000000");
    EXPECT_EQ(small.pointPosition, -3999);
}

TEST(TextToNumber, StoredPowersAreTheNearestExtendedValues) {
    using boost::multiprecision::cpp_rational;
    using testing::cpp_int;
    for (std::size_t i = 0; i < storedPowersOfTen.size(); ++i) {
        bool negative = false;
        cpp_int significand;
        int exponent = 0;
        testing::exactParts(storedPowersOfTen[i], negative, significand, exponent);
        // The worth of the significand's lowest bit as an exact fraction. A negative exponent has
        // to go into the denominator, because a big integer cannot be shifted by a negative count.
        const cpp_rational twoToExponent =
            exponent >= 0 ? cpp_rational(cpp_int(1) << exponent) : cpp_rational(cpp_int(1), cpp_int(1) << -exponent);
        const cpp_rational stored = cpp_rational(significand) * twoToExponent;
        const cpp_rational exact(boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(storedTenExponents[i])));
        const cpp_rational error = stored > exact ? stored - exact : exact - stored;
        const cpp_rational halfUnit = twoToExponent / 2;
        EXPECT_FALSE(negative);
        // The nearest value is at most half of the lowest bit away from the exact power. At
        // exactly half, two neighbours are equally near, and the one with the even significand is
        // required.
        EXPECT_TRUE(error < halfUnit || (error == halfUnit && (significand & 1) == 0)) << "10^" << storedTenExponents[i];
    }
}

}  // namespace
}  // namespace taxameter
