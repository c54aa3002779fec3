// SPDX-License-Identifier: Apache-2.0
// Undrained (total-stress, phi = 0) bearing resistance of a strip or
// rectangular footing on clay, for the study tool; the calculator's own
// computation is the drained one of engine.h.
//
// EN 1997-1:2004 Annex D.3, with Vesic's ground-slope factor (which the
// Annex lacks; Vesic 1975, "Bearing capacity of shallow foundations"):
//   Nc = pi + 2, q = Gam1 D (total stress: Gam1 is the total unit weight and
//   the water table does not enter),
//   sc = 1 + 0.2 B'/L' with B' = Bred = B - 2 ecc and L' = B / BsuL (1 for a
//   strip, BsuL = 0),
//   ic = 1/2 (1 + sqrt(1 - H / (Bred cu))) (H > Bred cu: no equilibrium),
//   gc = 1 - 2 omega / (pi + 2), omega in radians;
//   QlimIdeal = Nc cu + q (full width, no factors),
//   QlimLoad = Nc cu sc ic + q, QlimGround = Nc cu sc ic gc + q.
// Then Qese and the verdicts as the engine's step 5, and the rigidity check as
// step 6 computes it with Fi = 0 and C = cu (Ir = G / cu, Ir,crit at Fi = 0).
#pragma once

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"

namespace korvanel {

// Writes Nc, Bred, Ic (= ic), Bc (= gc), the three limit pressures, Qese, the
// verdicts and the rigidity fields; leaves the drained fields (Kp, Nq, Ng,
// GamM, m, TanT, Iq, Ig, Bq, Bg) at 0. Like computeResults: resets the
// calling thread's floating-point state and returns the first failure, at the
// kUndrained sites or those of steps 5 and 6. H beyond the equilibrium limit
// fails at kUndrainedIc with code 207 (the square root of a negative number).
FloatFailure computeUndrainedResults(const FoundationCase& input, double cu, BearingResults& results);

// The shape factor sc = 1 + 0.2 Bred / L' with L' = B / BsuL (1 for a
// strip), in the analysis's order of operations, at the caller's site.
Ext undrainedShapeFactor(const FoundationCase& input, double Bred);

}  // namespace korvanel
