// SPDX-License-Identifier: Apache-2.0
// The independent checks with which the designer judges the order of
// magnitude of the results (NTC 2018 §10.2): a Terzaghi-type estimate of the
// ideal limit pressure, and the ranges each check's ratio is expected in.
#pragma once

#include <optional>

#include "model/foundation_case.h"

namespace korvanel::study {

// A Terzaghi-type estimate of the limit pressure in ideal conditions:
// Terzaghi's (1943) N_q = a^2 / (2 cos^2(45 + phi/2)),
// a = e^((3 pi/4 - phi/2) tan phi), N_c = (N_q - 1) cot phi (5.7 at phi = 0),
// with N_gamma = 1.5 (N_q - 1) tan phi (Brinch Hansen, 1970); the effective
// overburden at the base, and the submerged unit weight below it whenever
// the water table is within B of the base. Undrained (`cu`): 5.7 c_u + q.
// In double: a check of the order of magnitude, independent of the engine's
// formulas and arithmetic.
double terzaghiEstimate(const FoundationCase& c, std::optional<double> cu);

// The range a check's value is expected in, bounds included.
struct ExpectedRange {
  double low, high;
  bool holds(double value) const { return value >= low && value <= high; }
};
// The program's ideal limit pressure over the estimate.
inline constexpr ExpectedRange kIdealLimitRatio{0.5, 2};
// The highest utilisation of a footing sized and passing.
inline constexpr ExpectedRange kHighestUtilisation{0.1, 1};
// The highest utilisation over the characteristic Qese / QlimMin: the effect
// of the partial factors.
inline constexpr ExpectedRange kPartialFactorEffect{1, 5};
// FORM's beta against a sampled one: within the sampled 95% interval, or
// within this much of it.
inline constexpr double kBetaAgreement = 0.3;
inline bool betasAgree(double sampled, double sampledLow, double sampledHigh, double form) {
  const double difference = sampled - form;
  return (form >= sampledLow && form <= sampledHigh) || (difference <= kBetaAgreement && -difference <= kBetaAgreement);
}

}  // namespace korvanel::study
