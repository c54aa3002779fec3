// SPDX-License-Identifier: Apache-2.0
// The power function of the load-inclination factors.
#pragma once

#include "runtime/checked.h"

namespace korvanel {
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
