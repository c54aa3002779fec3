// SPDX-License-Identifier: Apache-2.0
// The kinematic effect of an earthquake on the bearing capacity of a shallow
// foundation, for the study tool's seismic check (SLV); the calculator never
// runs it.
//
// Paolucci R., Pecker A. (1997), "Seismic bearing capacity of shallow strip
// foundations on dry soils", Soils and Foundations 37(3), 95-105; adopted by
// NTC 2018 §7.11.5.3.1 and Circolare 2019 C7.11.5.3.1:
//   z_q = z_gamma = (1 - k_h / tan phi)^0.35,   z_c = 1 - 0.32 k_h,
// each applied where its bearing-capacity factor enters the limit pressure:
//   (((q Nq) z_q) ...) + (((C Nc) z_c) ...) + (((((0.5 B) gam) Ng) z_gamma) ...).
// The inertial effect is the load's own inclination and eccentricity, which
// the engine's steps already take.
//
// A step after the calculator's six: it reads the stored fields of a
// computed case (Nq, Nc, Ng, Bred, the load and ground factors, GamM) and
// writes only its own, in the engine's order of operations, so the
// calculator's bits stay what they are.
#pragma once

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"

namespace korvanel {

struct KinematicResults {
  double zq = 1, zg = 1, zc = 1;
  double QlimIdeal = 0, QlimLoad = 0, QlimGround = 0;  // the three limit pressures with the z factors
};

// The drained case `in`, computed into `r` without a failure. k_h = 0 leaves
// every z at 1. Where k_h >= tan phi (no soil wedge can form) the power of a
// base <= 0 fails at kKinematicZq; the caller refuses that case before, with
// its reason. Resets the thread's floating-point state; returns the first
// failure of this step.
FloatFailure computeKinematicLimits(const FoundationCase& in, const BearingResults& r, double kh,
                                    KinematicResults& k);

// The factors alone, for another footing's step (rectangular.h): z_q = z_gamma
// and z_c at friction angle `fi` (drained) or z_c alone (`undrained`), at
// the sites of the strip's own; resets the thread's floating-point state.
FloatFailure computeKinematicFactors(double fi, double kh, bool undrained, KinematicResults& k);

// The undrained (phi = 0) case, computed by computeUndrainedResults with
// `cu`: only the cohesion term has a factor, z_c (Nq = 1, no self-weight
// term); z_q and z_gamma stay 1.
FloatFailure computeUndrainedKinematicLimits(const FoundationCase& in, double cu, const BearingResults& r, double kh,
                                             KinematicResults& k);

}  // namespace korvanel
