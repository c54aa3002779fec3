// SPDX-License-Identifier: Apache-2.0
// Degrees to radians, converted afresh at every use: pi times the angle, then
// divided by 180, with pi held in extended precision.
#pragma once

#include "runtime/checked.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

// The extended value nearest to pi; the same constant stands in the exponent of Nq.
inline constexpr Extended kPi = 3.14159265358979323851L;

inline Ext radians(Ext degrees) {
  const Ext scaled = Ext(kPi) * degrees;
  return scaled / 180;
}

// The same conversion in plain extended arithmetic (no failure checks), for
// the study tool's checks beside the engine: the same bits as radians().
inline Extended radiansOf(Extended degrees) { return kPi * degrees / 180; }

KORVANEL_PASS_END
}  // namespace korvanel
