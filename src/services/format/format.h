// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Number formatting and conversion: the one place where binary numbers
// become texts and texts become numbers. In the examples, · is one blank.
//
// Every number text comes from one exact decimal expansion of the binary
// value (decimalForm), so the same value always gives the same digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/text/text.h"
#include "services/extended/extended.h"

namespace taxameter {

// |value| = 0.d1d2d3... x 10^pointPosition.
//   digits: exactly the wanted number of characters "0".."9", the first not
//           "0" unless the value is 0;
//   pointPosition: digits before the point when positive (0.05 -> -1);
//   the value 0 (also -0): not negative, all digits "0", pointPosition 1.
struct DecimalForm {
    bool negative = false;
    std::string digits;
    std::int16_t pointPosition = 1;
};

// The expansion of the exact value of `value` with wantedDigits (1..18)
// digits, in two roundings:
//   1. to 18 digits, to nearest with ties to the even neighbour:
//        the double nearest 2.675 -> 267499999999999982, E 1;
//        1000000000000000005 (exact) -> 100000000000000000, E 19;
//   2. those 18 digits cut to wantedDigits, half up, with the carry out of
//      the first digit going into pointPosition:
//        the double nearest 12.345 (123450000000000006), 4 -> "1235", E 2;
//        0.125, 2 -> "13", E 0;
//        9.9999996, 7 -> "1000000", E 2.
// Infinite or not-a-number values have no expansion: run-time error 6.
DecimalForm decimalForm(Extended value, int wantedDigits);

// The shortest text of value with significantDigits (7 for single, 15 for
// double precision) significant digits: a sign character (blank or "-"),
// then the digits of the expansion without trailing zeros (k of them, point
// position E):
//   fixed form when E <= n and k - E <= n:
//     whole numbers without a point:   100 -> "·100", 1234567 -> "·1234567"
//     the point inside the digits:     1.5 -> "·1.5", -0.25 -> "-.25"
//     below 1, no "0" before the point: 0.0001234 -> "·.0001234"
//   exponent form otherwise: first digit, "." and the rest if any, "E",
//     the sign of E - 1 and |E - 1| without leading zeros:
//     10000000 -> "·1E+7", 12345678 -> "·1.234568E+7",
//     0.00001234 -> "·1.234E-5", 208.5/3600 -> "·5.791667E-2";
//   0 -> "·0". No trailing blank.
// Infinite or not-a-number values: run-time error 6.
Text numberToText(Extended value, int significantDigits);

// The value of the number at the start of text, in extended precision:
//   leading blanks, tabs and line feeds are skipped;
//   "&H" hex, "&O"/"&Q"/"&" octal, "&B" binary (letters in either case):
//     a 16-bit pattern taken as signed: "&HFFFF" -> -1, "&H10" -> 16;
//     no digit or more than 16 bits -> 0;
//   otherwise an optional sign, digits with at most one ".", an optional
//     exponent ("E", "e", "D" or "d", sign, digits; capped at 9999):
//     "69.50" -> 69.5, "·.5" -> 0.5, "1E2" -> 100, "·5.791667E-2" -> 0.05791667;
//   reading stops at the first character that does not fit:
//     "69,50" -> 69, "12abc" -> 12, "1 2" -> 1; "", "abc", "-" -> 0;
//   only the first 18 significant digits count, later ones move the point;
//   the digits are multiplied or divided by a power of ten built from the
//     exact 10^0..10^7 and the stored 10^8, 10^16, ..., 10^4096;
//   a decimal magnitude (digits before the point plus exponent) of 4933 or
//     more gives 2^127 = 1.7014118E+38 ("1E5000" -> 1.7014118E+38), of
//     -4933 or less gives 0; neither is an error.
Extended textToNumber(std::string_view text);

// The current template of formatWithTemplate: a private copy, and where the
// scan for the next field starts (0 after setTemplate and after a field that
// ended the template).
struct TemplateState {
    Text templateText;
    std::size_t position = 0;
};

// Copies text as the new template and starts its scan at the beginning.
void setTemplate(TemplateState& state, std::string_view text);

// The literal text before the next field, value written into the field, and
// the literal text after it up to the next field or the end of the template;
// after the end the next call starts again at the beginning:
//   "DM #####.##", 12345.678 -> "DM 12345.68" (and again on the next call);
//   "## and ##", 1 then 2 -> "·1 and " then "·2".
// No field left in the template ("DM", ""): run-time error 5. "_" makes the
// next character literal: "_###", 5 -> "#··5".
//
// A "#"-field with p positions before the point and d decimals is written
// right-aligned in its p (+ 1 + d) positions, blanks to the left:
//   the value's 18-digit expansion rounded half up at d decimals:
//     "####", 2.5 -> "···3"; "#####.##", 0.125 -> "····0.13";
//     "#####.##", the double nearest 2.675 -> "····2.67";
//   a negative value's "-" takes one of the p positions:
//     "####", -999 -> "-999"; "####.##", -0.5 -> "··-0.50";
//   a single "0" before the point when there is an integer position but no
//     integer digit: "####.##", 0.05 -> "···0.05"; "#.##", -0.5 -> "-.50";
//   too many integer digits widen the field by what is missing, behind "%":
//     "####", 12345 -> "%12345"; "####.##", 9999.996 -> "%10000.00";
//   values of 10^(19-d) and more (d decimals) in exponent form behind "%",
//     with as many integer digits as positions:
//     "####.##", 1E+30f -> "%1000.00E+27".
// The other field characters:
//   "," before the point: groups of three, each "," is one position:
//     "#,######", 1234567 -> "1,234,567";
//   "+" before the field: "+" or "-" before the first digit, in its own
//     position: "+###", 5 -> "··+5";
//   "+" or "-" after the field: a trailing sign ("+"/"-", or "-"/blank):
//     "###-", -5 -> "··5-", "###-", 5 -> "··5·"; "###+", 5 -> "··5+";
//   "**" first: leading blanks become "*": "**###", 12 -> "***12";
//   "$$" first: "$" before the first digit: "$$###", 12 -> "··$12";
//   "^^^" to "^^^^^^" after the digits: exponent form with (count - 2)
//     exponent digits, one position kept for the sign:
//     "##.##^^^^", 123 -> "·1.23E+02", "##.##^^^^", -123 -> "-1.23E+02".
// The string fields "!", "&" and "\ \" take no number: run-time error 5.
// An infinite or not-a-number value: run-time error 6.
Text formatWithTemplate(TemplateState& state, Extended value);

}  // namespace taxameter
