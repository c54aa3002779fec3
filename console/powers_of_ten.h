// SPDX-License-Identifier: Apache-2.0
// Powers of ten in extended precision, shared by the number reader and the
// fixed-point formatter. Each entry is the power rounded once to the nearest
// 64-bit significand (ties to even); entries up to 10^27 are exact. A test
// recomputes every entry with exact integer arithmetic.
//
// A scale 10^k with 0 <= k < 5120 is applied as up to three rounded operations:
//   kPow10Low[k % 32], then kPow10Mid[(k / 32) % 16], then kPow10High[k / 512],
// the last two only where their index is not 0.
#pragma once

#include "runtime/extended.h"

namespace korvanel {

inline constexpr int kPow10Limit = 5120;

// 10^i, i = 0..31.
inline constexpr Extended kPow10Low[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};

// 10^(32 j), j = 0..15 (index 0 is never applied).
inline constexpr Extended kPow10Mid[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};

// 10^(512 m), m = 0..9 (index 0 is never applied).
inline constexpr Extended kPow10High[10] = {
    1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
    1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

}  // namespace korvanel
