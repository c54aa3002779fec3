// SPDX-License-Identifier: Apache-2.0
#include "engine/power.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace korvanel {
KORVANEL_PASS_BEGIN

Ext power(Ext base, Ext exponent) {
  std::int64_t n = 0;
  if (wholeExponent(exponent.value(), n)) {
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
