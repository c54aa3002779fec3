// SPDX-License-Identifier: Apache-2.0
// The stored numeric fields of BearingResults, by name, for tables that pin
// them bit for bit, and the hexadecimal text used in their messages.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/fields.h"

namespace korvanel::testing {

// The model's table of stored numbers, in the order the engine writes them.
using korvanel::kResultFields;
using korvanel::ResultField;

inline std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

// "0x1.2d3p+4", "-0x0p+0": the C++ hexadecimal literal of x, which reads back
// to the same bits; infinities and NaN as "inf", "-inf", "nan".
inline std::string hexText(double x) {
  char buffer[40];
  char* out = buffer;
  if (std::signbit(x)) *out++ = '-';
  const double magnitude = std::fabs(x);
  if (std::isfinite(magnitude)) {
    *out++ = '0';
    *out++ = 'x';
  }
  out = std::to_chars(out, std::end(buffer), magnitude, std::chars_format::hex).ptr;
  return std::string(buffer, out);
}

}  // namespace korvanel::testing
