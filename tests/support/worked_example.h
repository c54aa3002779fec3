// SPDX-License-Identifier: Apache-2.0
// The README's worked example as the calculator stores it, for tests that
// compute it in-process.
#pragma once

#include "model/foundation_case.h"

namespace korvanel::testing {

// Gam1, Gam2, GamW, omega, ko, ni, Fi, V, H, ecc, D, Zw, B, C, BsuL.
inline constexpr FoundationCase kWorkedExample{18.5, 18.5, 10, 4, 0.45, 0.35, 32, 550, 50, 0.1, 1.5, 10, 2, 0, 0};

}  // namespace korvanel::testing
