// SPDX-License-Identifier: Apache-2.0
// The checks of an isolated footing B x L under one combination of a
// project's load cases, on the rectangle's engine step (engine/rectangular.h):
//   e_B = M_B,d / V_d, e_L = M_L,d / V_d; B' = B - 2|e_B|, L' = L - 2|e_L|,
//   A' = B' L', the smaller side called B' (EN 1997-1 Annex D);
//   bearing: R_v,d = Qlim_d A' / gamma_R,v, U_v = V_d / R_v,d, under SLV
//     with the kinematic factors of Paolucci and Pecker (1997) on each term
//     (NTC 2018 §7.11.5.3.1);
//   sliding (EN 1997-1 §6.5.3 (8), (10), (12); NTC 2018 §6.4.2.1) on the
//     resultant E_h,d = sqrt(H_B,d^2 + H_L,d^2): drained R_h,d = V_d
//     tan(delta_d) / gamma_R,h, undrained A' cu_d / gamma_R,h, at most
//     0.4 V_d where water or air can reach the interface.
// A check without a sound resistance fails with its reason, as the strip's:
// V_d <= 0, B' or L' <= 0 (Ared<=0), k_h >= tan phi, R <= 0, or the engine's
// site.
#pragma once

#include <optional>
#include <string>

#include "study/design/limit_state.h"

namespace korvanel::study {

// The rectangle's case of combination `a` on the design soil `design`.
RectangularCase isolatedCase(const FoundationCase& design, const IsolatedFooting& footing,
                             const ActionCombination& a);

// The rectangle's limit pressure of `c` (its z factors set from `kh` under
// SLV) into `out` and `k`: a failure of the engine, or `failedAt` for
// k_h >= tan phi; cuD for the undrained analysis.
FloatFailure rectangularBearing(RectangularCase& c, Analysis analysis, std::optional<double> cuD,
                                std::optional<double> kh, RectangularResults& out, KinematicResults& k,
                                std::string& failedAt);

CombinationResult checkIsolatedCombination(const FoundationCase& input, const LimitStateOptions& options,
                                           Analysis analysis, const ActionCombination& a, std::optional<double> cu,
                                           double kh);

}  // namespace korvanel::study
