// SPDX-License-Identifier: Apache-2.0
// The README's worked example as the calculator stores it, for tests that
// compute it in-process.
#pragma once

#include "model/foundation_case.h"

namespace korvanel::testing {

// Gam1, Gam2, GamW, omega, ko, ni, Fi, V, H, ecc, D, Zw, B, C, BsuL.
inline constexpr FoundationCase kWorkedExample{18.5, 18.5, 10, 4, 0.45, 0.35, 32, 550, 50, 0.1, 1.5, 10, 2, 0, 0};

// tests/data/wall-footing.txt: the footing of a retaining wall, a long strip
// with an eccentric vertical load and the thrust of the fill as H.
inline constexpr FoundationCase kWallFooting{18, 18, 10, 0, 0.5, 0.3, 30, 350, 78, 0.3, 0.4, 3, 3.4, 0, 0};

}  // namespace korvanel::testing
