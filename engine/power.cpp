// SPDX-License-Identifier: Apache-2.0
#include "engine/power.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace korvanel {
KORVANEL_PASS_BEGIN

Ext power(Ext base, Ext exponent) {
  const Extended e = exponent.value();
  // A whole-number exponent within the int range, tested without a library
  // call and with quiet comparisons only: the failure flags raised so far
  // must stay as they are (MinGW-w64's nearbyintl clears them).
  const bool whole = std::islessequal(std::fabs(e), 2147483647.0L) &&
                     static_cast<Extended>(static_cast<std::int64_t>(e)) == e;
  if (whole) {
    const auto n = static_cast<std::int64_t>(e);
    if (n == 0) {
      return Ext(1);
    }
    auto bits = static_cast<std::uint64_t>(n < 0 ? -n : n);
    Ext result = 1;
    Ext p = base;
    for (;;) {
      if ((bits & 1u) != 0) {
        result = result * p;
      }
      bits >>= 1;
      if (bits == 0) {
        break;
      }
      p = p * p;  // squared only while higher bits remain
    }
    if (n < 0) {
      result = Ext(1) / result;
    }
    return result;
  }
  if (base.value() == 0) {
    return base;
  }
  if (base.value() < 0) {
    // The logarithm of a negative number: an invalid operation.
    raiseFloatFailure(FE_INVALID);
    return Ext(std::numeric_limits<Extended>::quiet_NaN());
  }
  const Ext lnBase = log(base);
  const Ext product = exponent * lnBase;
  return exp(product);
}

KORVANEL_PASS_END
}  // namespace korvanel
