// SPDX-License-Identifier: Apache-2.0
#include "study/design/isolated_footing.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/kinematic.h"
#include "failuremode/rigidity_check.h"
#include "runtime/extended.h"
#include "study/core/check_failures.h"
#include "study/core/warnings.h"

namespace korvanel::study {

RectangularCase isolatedCase(const FoundationCase& design, const IsolatedFooting& footing,
                             const ActionCombination& a) {
  RectangularCase c;
  c.soil = design;
  c.L = footing.L;
  c.V = a.VD;
  c.HB = a.HD;
  c.HL = a.HLD;
  c.eB = a.eD.value_or(0.0);
  c.eL = a.eLD.value_or(0.0);
  c.depthFactors = footing.depthFactors;
  c.method = footing.method;
  return c;
}

FloatFailure rectangularBearing(RectangularCase& c, Analysis analysis, std::optional<double> cuD,
                                std::optional<double> kh, RectangularResults& out, KinematicResults& k,
                                std::string& failedAt) {
  FloatFailure f;
  if (kh && *kh != 0 && analysis == Analysis::kDrained &&
      !(static_cast<Extended>(*kh) < tanl(radiansOf(c.soil.Fi)))) {
    // (1 - k_h / tan phi)^0.35 has no real value: the earthquake alone
    // would carry the soil wedge away.
    failedAt = checkFailureCode(CheckFailure::kKinematicFactorUndefined);
    return f;
  }
  if (kh) {
    f = computeKinematicFactors(c.soil.Fi, *kh, analysis == Analysis::kUndrained, k);
    if (f.code != 0) return f;
    c.zq = k.zq;
    c.zc = k.zc;
    c.zg = k.zg;
  }
  return analysis == Analysis::kDrained ? computeRectangularResults(c, out)
                                        : computeRectangularUndrainedResults(c, *cuD, out);
}

namespace {

// `design` with the horizontal resultant of both directions as its H.
FoundationCase withResultant(FoundationCase design, double h) {
  design.H = h;
  return design;
}

// The warnings a strip's row carries, for the pad: the resultant beyond the
// middle third, or a third, in either direction; a load inclined beyond the
// friction angle; a slope as steep as it; the water above the ground.
void appendPadWarnings(const FoundationCase& design, double L, const ActionCombination& a, Analysis analysis,
                       std::string& list) {
  const Extended eB = std::fabs(static_cast<Extended>(a.eD.value_or(0.0)));
  const Extended eL = std::fabs(static_cast<Extended>(a.eLD.value_or(0.0)));
  const Extended B = design.B, length = L;
  if (eB * 6 > B || eL * 6 > length) appendWarning(list, Warning::kEccentricBeyondSixth);
  if (eB * 3 > B || eL * 3 > length) appendWarning(list, Warning::kEccentricBeyondThird);
  if (analysis == Analysis::kDrained) {
    const Extended h = sqrtl(static_cast<Extended>(a.HD) * a.HD + static_cast<Extended>(a.HLD) * a.HLD);
    if (a.VD > 0 && h / a.VD > tanl(radiansOf(design.Fi))) appendWarning(list, Warning::kInclinationBeyondFriction);
    if (design.omega != 0 && design.omega >= design.Fi) appendWarning(list, Warning::kSlopeAsSteepAsFriction);
  }
  if (design.Zw < 0) appendWarning(list, Warning::kWaterAboveGround);
}

}  // namespace

CombinationResult checkIsolatedCombination(const FoundationCase& input, const LimitStateOptions& options,
                                           Analysis analysis, const ActionCombination& a, std::optional<double> cu,
                                           double kh) {
  CombinationResult r;
  FoundationCase design;
  beginActionCombination(input, a, analysis, cu, r, design);
  design.V = a.VD;
  design.H = std::fabs(a.HD);
  design.ecc = a.eD ? std::fabs(*a.eD) : 0.0;
  r.point.input = design;
  r.point.analysis = analysis;
  r.point.cu = r.cuD;
  const IsolatedFooting& footing = *options.isolated;
  r.rectangleCase = isolatedCase(design, footing, a);
  RectangularCase& c = *r.rectangleCase;
  r.rectangle = effectiveFootingOf(c);
  const bool area = r.rectangle.Bp > 0 && r.rectangle.Lp > 0 && std::isfinite(r.rectangle.Ap);
  appendPadWarnings(design, footing.L, a, analysis, r.point.warnings);
  if (a.kind == CombinationKind::kSle) {
    // Serviceability: the actions and the effective footing, for the
    // settlement; no resistance is checked.
    r.checked = false;
    r.point.results.Bred = r.rectangle.Bp;
    return r;
  }
  // The horizontal action the base resists: the resultant of both directions.
  const Extended hB = static_cast<Extended>(a.HD) * a.HD;
  const Extended hL = static_cast<Extended>(a.HLD) * a.HLD;
  r.EhD = static_cast<double>(sqrtl(hB + hL));
  r.EvD = r.VD;
  if (a.kind == CombinationKind::kSlv) r.kh = kh;
  if (!(r.VD > 0)) {
    r.failedAt = checkFailureCode(CheckFailure::kNoDesignVerticalLoad);
  } else if (const std::string_view unsound = unsoundBearing(withResultant(design, r.EhD), analysis);
             !unsound.empty()) {
    r.failedAt = std::string(unsound);
  } else if (!area) {
    r.failedAt = checkFailureCode(CheckFailure::kNoEffectiveArea);
  } else {
    const FloatFailure f = rectangularBearing(c, analysis, r.cuD, r.kh, r.rectangle, r.kinematic, r.failedAt);
    r.point.failure = f;
    if (r.failedAt.empty() && f.code == 0 && analysis == Analysis::kDrained) {
      // The failure mechanism, Vesic's rigidity index on the footing's shape
      // B/L, as the strip's engine writes it (informative, as there).
      FoundationCase shape = design;
      shape.BsuL = static_cast<double>(static_cast<Extended>(design.B) / footing.L);
      resetFloatState();
      computeRigidityCheck(shape, r.point.results);
      if (floatFailure().code != 0) r.point.results.Ir = r.point.results.IrCrit = 0;
      resetFloatState();
    }
    if (r.failedAt.empty() && f.code == 0) {
      r.QlimD = r.rectangle.Qlim;
      Extended rv = static_cast<Extended>(r.rectangle.Qlim) * r.rectangle.Ap;
      rv = rv / r.combination.resistance.bearing;
      r.RvD = static_cast<double>(rv);
      if (!(*r.RvD > 0)) {
        r.failedAt = checkFailureCode(CheckFailure::kNoBearingResistance);
      } else {
        r.Uv = static_cast<double>(static_cast<Extended>(r.VD) / *r.RvD);
      }
    }
  }
  // Sliding, as the strip's but over the effective area.
  checkSliding(options, area ? std::optional<double>(r.rectangle.Ap) : std::nullopt, r);
  r.passes = combinationPasses(r);
  applyLiquefaction(options, input, r);
  return r;
}

}  // namespace korvanel::study
