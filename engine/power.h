// SPDX-License-Identifier: Apache-2.0
// The power function of the load-inclination factors.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/checked.h"

namespace korvanel {

// Whether power() takes its whole-number path for `exponent`: within the int
// range with no fraction, `n` then the exponent. Tested without a library
// call and with quiet comparisons only: the failure flags raised so far must
// stay as they are (MinGW-w64's nearbyintl clears them).
inline bool wholeExponent(Extended exponent, std::int64_t& n) {
  if (!std::islessequal(std::fabs(exponent), 2147483647.0L) ||
      static_cast<Extended>(static_cast<std::int64_t>(exponent)) != exponent) {
    return false;
  }
  n = static_cast<std::int64_t>(exponent);
  return true;
}

KORVANEL_PASS_BEGIN

// Returns base^exponent, in extended:
//  * a whole exponent n with |n| <= 2147483647: 1 for n = 0 (any base, 0
//    included); otherwise repeated squaring over the bits of |n|, and the
//    reciprocal for n < 0, so a negative base is fine and 0^-1 divides by zero;
//  * any other exponent: a zero base gives the base itself (0 or -0), a
//    positive base e^(exponent ln base), a negative base an invalid operation.
Ext power(Ext base, Ext exponent);

KORVANEL_PASS_END
}  // namespace korvanel
