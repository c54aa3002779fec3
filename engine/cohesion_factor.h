// SPDX-License-Identifier: Apache-2.0
// The cohesion-term factor that goes with an overburden-term factor, in
// Vesic's form: Xc = Xq - (1 - Xq) / (tan phi * Nc), with the stored Xq and
// Nc. Used for the load inclination (Ic from Iq) and the ground inclination
// (Bc from Bq). A stored Nc of 0 divides by zero (0/0 when Xq is 1).
#pragma once

#include "engine/angles.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

inline Ext cohesionFactor(double overburdenFactor, double Fi, double Nc) {
  const Ext complement = Ext(1) - overburdenFactor;
  const Ext tanPhi = tan(radians(Fi));
  const Ext divisor = tanPhi * Nc;
  const Ext correction = complement / divisor;
  return Ext(overburdenFactor) - correction;
}

KORVANEL_PASS_END
}  // namespace korvanel
