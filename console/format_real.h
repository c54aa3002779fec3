// SPDX-License-Identifier: Apache-2.0
// Fixed-point text of a real number, as the report prints it.
//
// The double widens exactly to extended; every multiplication and division
// below rounds to nearest, ties to even, in extended.
//  * Infinity is "+Inf" / "-Inf", NaN is "Nan", right-aligned in the field.
//  * The sign is the sign bit: -0.0 and negatives that round to zero keep "-":
//    formatReal(-0.0004, 7, 3) is " -0.000". No "+" and no blank for positives.
//  * Magnitudes of 10 or more are divided by 10^j, j = floor(e * 19728 / 65536)
//    for binary exponent e, until j is 0; k counts the powers taken out.
//  * The digit string is round(v * 10^17) (ties to even): a lead digit 0 or 1
//    and 18 digits. For magnitudes below 10 that is the value to 17 decimals.
//  * The cut looks at one digit only and rounds halves away from zero:
//    formatReal(0.125, 7, 2) is "   0.13", formatReal(-0.0005, 7, 3) " -0.001".
//    So a number is rounded twice: 0.1235 (just below the tie by less than
//    half a unit of the 17th decimal) gives "  0.124"; 2.675 gives "   2.67".
//  * Carries lengthen the integer part: formatReal(99999.999, 7, 2) is
//    "100000.00". Digits past the 19 significant ones are zeros:
//    formatReal(1e30, 7, 2) is "1000000000000000020000000000000.00".
//  * A text longer than the width is never cut: formatReal(1234567.891, 7, 2)
//    is "1234567.89".
//  * Magnitudes from 2^120 on use the exponent form: m = width - 8 mantissa
//    digits (2 to 18), "E+" and four exponent digits, a blank or "-" in front:
//    formatReal(1e40, 7, 2) is " 1.0E+0040". When the lead digit is 1 the
//    mantissa is positions 0 to m-1 and position m is dropped unrounded:
//    formatReal(1.46e41, 7, 2) is " 1.4E+0041".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvanel {

// Widths and decimals beyond these are clamped to them.
inline constexpr int kMaxFieldWidth = 64;
inline constexpr int kMaxDecimals = 64;
// Enough for the widest fixed-point text (sign, 37 integer digits, point,
// kMaxDecimals) and for any padded field.
inline constexpr std::size_t kRealTextCapacity = 128;

struct RealText {
  char chars[kRealTextCapacity];
  std::size_t size = 0;
  std::string_view view() const { return {chars, size}; }
};

// Returns the text of value in a field of width (blanks in front), with
// `decimals` digits after the point. Requires width >= 0 and decimals >= 0.
RealText formatRealText(double value, int width, int decimals);

inline std::string formatReal(double value, int width, int decimals) {
  return std::string(formatRealText(value, width, decimals).view());
}

}  // namespace korvanel
