// SPDX-License-Identifier: Apache-2.0
// Degrees to radians, converted afresh at every use: pi times the angle, then
// divided by 180, with pi held in extended precision.
#pragma once

#include "runtime/checked.h"

namespace korvanel {

// The extended value nearest to pi; the same constant stands in the exponent of Nq.
inline constexpr Extended kPi = 3.14159265358979323851L;

inline Ext radians(Ext degrees) {
  const Ext scaled = Ext(kPi) * degrees;
  return scaled / 180;
}

}  // namespace korvanel
