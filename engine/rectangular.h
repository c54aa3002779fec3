// SPDX-License-Identifier: Apache-2.0
// The drained bearing resistance of a rectangular footing B x L under a
// vertical load and horizontal loads in both directions, for the study tool;
// the calculator's computation stays the strip's of engine.h.
//
// The effective footing (EN 1997-1:2004 Annex D): B' = B - 2|e_B|,
// L' = L - 2|e_L|, A' = B' L', the smaller side called B' (its horizontal
// component with it). Then, with the engine's bearing-capacity factors
// (Nq = e^(pi tan phi) Kp, Nc = (Nq - 1) cot phi, 0 without cohesion) and
// Ng by the method:
//   Vesic (1975), "Bearing capacity of shallow foundations", in Winterkorn
//   and Fang, Foundation Engineering Handbook, ch. 3:
//     Ng = 2 (Nq + 1) tan phi;
//     sq = 1 + (B'/L') tan phi, sg = 1 - 0.4 B'/L', sc = 1 + (B'/L') Nq / Nc;
//     with depth factors (after Brinch Hansen 1970), k = D / B for D <= B
//     and atan(D / B) beyond: dq = 1 + 2 tan phi (1 - sin phi)^2 k, dg = 1,
//     dc = dq - (1 - dq) / (Nc tan phi);
//   EN 1997-1:2004 Annex D.4:
//     Ng = 2 (Nq - 1) tan phi;
//     sq = 1 + (B'/L') sin phi, sg = 1 - 0.3 B'/L', sc = (sq Nq - 1) / (Nq - 1);
//     no depth factors.
// Both take the load inclination as Vesic and Annex D.4 write it:
//   H = sqrt(H_B^2 + H_L^2), theta its angle to the length L',
//   m_L = (2 + L'/B') / (1 + L'/B'), m_B = (2 + B'/L') / (1 + B'/L'),
//   m = m_L cos^2 theta + m_B sin^2 theta,
//   iq = (1 - H / (V + A' c cot phi))^m, ig = (...)^(m + 1),
//   ic = iq - (1 - iq) / (Nc tan phi);
// and the ground-inclination factors of the strip (Vesic 1975):
//   bq = cos omega (1 - tan omega)^2, bg = bq / cos omega,
//   bc = bq - (1 - bq) / (Nc tan phi).
//   Qlim = c Nc sc dc ic bc zc + q Nq sq dq iq bq zq + 1/2 B' gamma Ng sg dg ig bg zg,
// q and gamma as the strip's three water-table positions take them over the
// width B, and the water's pressure added when it stands above the base;
// Qese = V / A'.
#pragma once

#include "model/foundation_case.h"
#include "runtime/checked.h"

namespace korvanel {

enum class RectangularMethod { kVesic, kAnnexD };

struct RectangularCase {
  // The soil, the water table, B, D and the ground slope; its V, H, ecc and
  // BsuL are not read.
  FoundationCase soil;
  double L = 0;                  // m, the footing's length
  double V = 0, HB = 0, HL = 0;  // kN: the vertical load, the horizontal loads along B and along L
  double eB = 0, eL = 0;         // m: the resultant's eccentricities along B and along L
  bool depthFactors = false;
  RectangularMethod method = RectangularMethod::kVesic;
  // The earthquake's kinematic factors (kinematic.h), each on the end of its
  // term; 1 outside the seismic check.
  double zq = 1, zc = 1, zg = 1;
};

struct RectangularResults {
  double Bp = 0, Lp = 0, Ap = 0;  // m, m, m2: the effective footing, Bp <= Lp
  bool turned = false;            // B' lies along L (L - 2|e_L| < B - 2|e_B|)
  double Nq = 0, Nc = 0, Ng = 0;
  double sq = 1, sc = 1, sg = 1;
  double dq = 1, dc = 1, dg = 1;
  double H = 0, m = 0;  // kN and the exponent of the inclination factors
  double iq = 1, ic = 1, ig = 1;
  double bq = 1, bc = 1, bg = 1;
  double Qlim = 0;  // kN/m2 on A'
  double Qese = 0;  // V / A'
};

// The effective footing alone: Bp, Lp, Ap and turned of `r`, the rest at
// their defaults (B' or L' may come out <= 0, or not finite for an
// eccentricity beyond the range of numbers: the caller's to refuse).
RectangularResults effectiveFootingOf(const RectangularCase& in);

// Resets the calling thread's floating-point state, computes every field in
// the order listed and returns the first failure, at the kRect sites. The
// caller refuses B' <= 0 or L' <= 0 and V <= 0 before; phi = 90 fails at
// kRectNq, H >= V + A' c cot phi at kRectInclination.
FloatFailure computeRectangularResults(const RectangularCase& in, RectangularResults& r);

// Undrained (phi = 0), EN 1997-1:2004 Annex D.3 with the strip's ground-slope
// factor (Vesic 1975): Nc = pi + 2, sc = 1 + 0.2 B'/L',
// ic = 1/2 (1 + sqrt(1 - H / (A' cu))), bc = 1 - 2 omega / (pi + 2),
// Qlim = Nc cu sc ic bc zc + q with q = Gam1 D (total stress), Qese = V / A'.
// Writes Bp, Lp, Ap, turned, Nc, sc, H, ic, bc, Qlim, Qese (the drained
// factors left at their defaults); H > A' cu fails at kRectUndrainedIc.
FloatFailure computeRectangularUndrainedResults(const RectangularCase& in, double cu, RectangularResults& r);

}  // namespace korvanel
