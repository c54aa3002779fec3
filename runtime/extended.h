// SPDX-License-Identifier: Apache-2.0
// The one place that names the widest floating-point type and checks the
// assumptions every computation of the calculator rests on.
#pragma once

#include <limits>

namespace korvanel {

// All intermediates are carried in x87 80-bit extended precision
// (64-bit significand); a value is rounded to double only where it is stored.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");
static_assert(std::numeric_limits<double>::is_iec559,
              "fields are stored as IEEE 754 binary64");

#if defined(__FAST_MATH__)
#error "fast-math breaks infinities, NaN tests and the failure flags; build without it"
#endif
// Under -ffinite-math-only the compiler may assume no value is infinite or
// NaN: isinf/isnan fold to false, and the formatter's loop that divides an
// infinity by powers of ten would never end.
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "-ffinite-math-only assumes away the infinities and NaN the calculator must handle; build without it"
#endif
#if !defined(__x86_64__)
#error "the failure checks read the x87 and SSE status words; only x86-64 is supported"
#endif

}  // namespace korvanel
