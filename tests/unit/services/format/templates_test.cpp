// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "services/format/format.h"
#include "support/raised_error.h"

namespace taxameter {
namespace {

using testing::raisedErrorOf;

// Sets a template, formats numbers with it and compares the whole resulting text, with its
// padding, sign and overflow mark. Most tests fill a table of these cases and hand it to
// expectFields. The later tests call formatWithTemplate directly, because they depend on what one
// TemplateState carries from call to call or on the error number that is raised.
struct FieldCase {
    const char* templateText;
    Extended value;
    const char* text;
};

void expectFields(const FieldCase* begin, const FieldCase* end) {
    for (const FieldCase* c = begin; c != end; ++c) {
        // A new state for each case keeps the position reached in one template from reaching the
        // next case.
        TemplateState state;
        setTemplate(state, c->templateText);
        EXPECT_EQ(formatWithTemplate(state, c->value), c->text) << c->templateText << " with " << static_cast<double>(c->value);
    }
}

TEST(FormatWithTemplate, DigitFieldsRightAlignedAndRoundedHalfUp) {
    // An exact half goes away from zero: 2.5 gives 3 and 0.125 gives 0.13. The value decides, not
    // the way it is written: 2.675 as a double lies just below the half and gives 2.67, while
    // 12.345 lies just above and gives 12.35. A negative value that rounds to zero keeps its sign,
    // as -0.001 does with "-0.00".
    const FieldCase cases[] = {
        {"####", 1, "   1"},
        {"####", 2.5, "   3"},
        {"####", 0.5, "   1"},
        {"####", 0.4, "   0"},
        {"####", 0, "   0"},
        {"####", -1, "  -1"},
        {"####", 1234, "1234"},
        {"####", -123, "-123"},
        {"####", -999, "-999"},
        {"####.##", 69.5, "  69.50"},
        {"####.##", 69.95F, "  69.95"},
        {"####.##", 0.001F, "   0.00"},
        {"####.##", -3, "  -3.00"},
        {"####.##", -0.5, "  -0.50"},
        {"####.##", -0.001, "  -0.00"},
        {"####.##", 0.996, "   1.00"},
        {"####.##", 0.05, "   0.05"},
        {"#####.##", 0.1930556, "    0.19"},
        {"#####.####", 0.1930556, "    0.1931"},
        {"#####.##", 694.99998, "  695.00"},
        {"#####.####", 694.99998, "  695.0000"},
        {"#####.##", 0.125, "    0.13"},
        {"#####.##", 12.345, "   12.35"},
        {"#####.##", 2.675, "    2.67"},
        {"####.##", 1e-19L, "   0.00"},
        {"####.", 12, "  12."},
    };
    expectFields(std::begin(cases), std::end(cases));
}

TEST(FormatWithTemplate, OverflowWidensBehindPercent) {
    // The fit is judged after rounding, with the sign taking a position: 9999.996 becomes
    // 10000.00, five digits for four positions. In the exponent form the sign also costs a digit,
    // so 1e30 gives 1000.00E+27 but -1e30 gives -100.00E+28. Rounding can raise the exponent as
    // well: 9.999999e20 would be 10000.00E+17 and becomes 1000.00E+18.
    const FieldCase cases[] = {
        {"####", 12345, "%12345"},
        {"####", -1234, "%-1234"},
        {"####", -9999, "%-9999"},
        {"####.##", 9999.996, "%10000.00"},
        {"#####.##", 123456.78, "%123456.78"},
        {"####.##", 99999999999999999.0L, "%99999999999999999.00"},
        {"####", 9000000000000000000.0L, "%9000000000000000000"},
        // From 10^(19 - decimals) on, the exponent form with as many integer
        // digits as there are positions.
        {"####.##", 1e30F, "%1000.00E+27"},
        {"####.##", -1e30F, "%-100.00E+28"},
        {"####.##", 1e17L, "%1000.00E+14"},
        {"####", 1e19L, "%1000E+16"},
        {"####.##", 9.9996e20L, "%9999.60E+17"},
        {"####.##", 9.999999e20L, "%1000.00E+18"},
        {"####.##", 1e200L, "%1000.00E+197"},
    };
    expectFields(std::begin(cases), std::end(cases));
}

TEST(FormatWithTemplate, FieldsWithFewPositions) {
    // The zero before the point is printed only if a position is left for it: in "#.##" the minus
    // sign of -0.5 takes the single position, which gives "-.50" without a percent sign.
    const FieldCase cases[] = {
        {"#", 5, "5"},
        {"#", 0, "0"},
        {"#", -5, "%-5"},
        {"#.##", -0.5, "-.50"},
        {".##", 0.5, ".50"},
        {".##", 1.5, "%1.50"},
    };
    expectFields(std::begin(cases), std::end(cases));
}

TEST(FormatWithTemplate, OtherFieldCharacters) {
    // A comma, a leading plus, "**" and "$$" widen the field, and "$$" puts the dollar sign right
    // before the digits. Exponent fields keep one position for the sign, so 123 in "##.##^^^^"
    // shows one integer digit. In "#.##^^^^" that leaves no integer digit, and 1e120 also needs a
    // third exponent digit, hence "%.10E+121". Two carets, a single "*" or a single "$" are plain
    // text.
    const FieldCase cases[] = {
        {"##,#######", 1234567, " 1,234,567"},
        {"#,###.##", 1234.5, "1,234.50"},
        {"##,###.##", -1234.5, "-1,234.50"},
        {"#,###", 12, "   12"},
        {"#,###", 12345, "%12,345"},
        {"+###", 5, "  +5"},
        {"+###", -5, "  -5"},
        {"+###", -999, "-999"},
        {"+###", 1000, "%+1000"},
        {"+#.##", 0.5, "+0.50"},
        {"###-", -5, "  5-"},
        {"###-", 5, "  5 "},
        {"###-", -999, "999-"},
        {"###+", 5, "  5+"},
        {"###+", -5, "  5-"},
        {"**###", 12, "***12"},
        {"**##.##", 1.5, "***1.50"},
        {"**###", -12, "**-12"},
        {"$$###", 12, "  $12"},
        {"$$###", 1234, "$1234"},
        {"$$###", 12345, "%$12345"},
        {"$$###", -12, " -$12"},
        {"##.##^^^^", 123, " 1.23E+02"},
        {"##.##^^^^", -123, "-1.23E+02"},
        {"##.##^^^^", 1e-5L, " 1.00E-05"},
        {"##.##^^^^", 0, " 0.00E+00"},
        {"##.##^^^^", 9.9999, " 1.00E+01"},
        {"##.##^^^^^", 1.5, " 1.50E+000"},
        {"###^^^", 5, " 50E-1"},
        {"#.##^^^^", 1e120L, "%.10E+121"},
        {"##^^", 5, " 5^^"},
        {"*##", 5, "* 5"},
        {"$##", 5, "$ 5"},
    };
    expectFields(std::begin(cases), std::end(cases));
}

TEST(FormatWithTemplate, MeterTemplatesKeepTheirLength) {
    // A value that fits takes exactly as many characters as its field, so the text behind the
    // field stays in its column: 69.5 fills the seven characters of "####.##" as "  69.50".
    const FieldCase cases[] = {
        {"Anzahl der Personen    = ####      ", 3, "Anzahl der Personen    =    3      "},
        {"Stundensatz pro Person = ####.## DM", 69.5F, "Stundensatz pro Person =   69.50 DM"},
        {"DM #####.##", 12345.678, "DM 12345.68"},
        {"ENDSUMME DM #####.####", 0.1930556, "ENDSUMME DM     0.1931"},
        {"     Kosten pro Minute        #####.## DM", 1.1583336, "     Kosten pro Minute            1.16 DM"},
        {"                     ENDSUMME #####.## DM", 600.00012, "                     ENDSUMME   600.00 DM"},
    };
    expectFields(std::begin(cases), std::end(cases));
}

TEST(FormatWithTemplate, TemplateStartsAgainAfterItsEnd) {
    TemplateState state;
    setTemplate(state, "DM #####.##");
    EXPECT_EQ(formatWithTemplate(state, 1), "DM     1.00");
    EXPECT_EQ(formatWithTemplate(state, 2), "DM     2.00");

    // Each call fills one field and adds the plain text up to the next one; after the last field
    // the following call begins at the front again.
    setTemplate(state, "## und ## DM");
    EXPECT_EQ(formatWithTemplate(state, 1), " 1 und ");
    EXPECT_EQ(formatWithTemplate(state, 2), " 2 DM");
    EXPECT_EQ(formatWithTemplate(state, 3), " 3 und ");
    // The state now stands before the second field. Setting the same text again must still go back
    // to the first, or the next result would be " 4 DM".
    setTemplate(state, "## und ## DM");
    EXPECT_EQ(formatWithTemplate(state, 4), " 4 und ");
}

TEST(FormatWithTemplate, UnderscoreMakesTheNextCharacterLiteral) {
    // The escaped character does not count as part of the field: "_###" is a plain "#" followed by
    // the two-position field "##". An underscore at the very end has nothing to escape and prints
    // itself.
    const FieldCase cases[] = {
        {"_###", 5, "# 5"},
        {"__##", 5, "_ 5"},
        {"_+## _!", 5, "+ 5 !"},
        {"## _", 5, " 5 _"},
    };
    expectFields(std::begin(cases), std::end(cases));
}

TEST(FormatWithTemplate, NoNumericFieldLeftRaisesIllegalCall) {
    for (const char* text : {"DM", "", "_#", "! ##", "& ##", "\\  \\ ##", "+-"}) {
        TemplateState state;
        setTemplate(state, text);
        EXPECT_EQ(raisedErrorOf([&] { formatWithTemplate(state, 1); }), 5) << text;
    }
    TemplateState never;
    EXPECT_EQ(raisedErrorOf([&] { formatWithTemplate(never, 1); }), 5);

    TemplateState state;
    setTemplate(state, "## !");
    // The first call stops before the string field, so its error comes only with the second call.
    EXPECT_EQ(formatWithTemplate(state, 1), " 1 ");
    EXPECT_EQ(raisedErrorOf([&] { formatWithTemplate(state, 2); }), 5);
}

TEST(FormatWithTemplate, InfinityRaisesOverflowAndLongResultsTooLong) {
    TemplateState state;
    setTemplate(state, "####");
    EXPECT_EQ(raisedErrorOf([&] { formatWithTemplate(state, std::numeric_limits<Extended>::infinity()); }), 6);

    // 8170 characters and a field of four give 8174, which is accepted. 12345 overflows the field
    // to the six characters "%12345", and the resulting 8176 are refused with error 15.
    setTemplate(state, std::string(8170, 'x') + "####");
    EXPECT_EQ(formatWithTemplate(state, 1234).size(), 8174U);
    EXPECT_EQ(raisedErrorOf([&] { formatWithTemplate(state, 12345); }), 15);
}

}  // namespace
}  // namespace taxameter
