// SPDX-License-Identifier: Apache-2.0
#include "study/core/evaluate.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/compute.h"
#include "engine/undrained.h"
#include "model/fields.h"
#include "runtime/sites.h"
#include "study/core/check_failures.h"

namespace korvanel::study {

std::string_view analysisName(Analysis analysis) {
  return analysis == Analysis::kUndrained ? "undrained" : "drained";
}

std::optional<Analysis> analysisNamed(std::string_view name) {
  if (name == "drained") return Analysis::kDrained;
  if (name == "undrained") return Analysis::kUndrained;
  return std::nullopt;
}
namespace {

// Conditions the calculator accepts without a word but an engineer must see,
// after those of the case file itself.
std::string warningsFor(const CaseFile& caseFile, const FoundationCase& in, const BearingResults& r,
                        const FloatFailure& failure, Analysis analysis) {
  std::string list = caseFile.warnings;
  // The resultant leaves the middle third of the width: part of the base
  // lifts, on whichever side of the centre line it lies.
  const Extended ecc = std::fabs(static_cast<Extended>(in.ecc));
  if (ecc * 6 > static_cast<Extended>(in.B)) appendWarning(list, Warning::kEccentricBeyondSixth);
  // Beyond a third of the width, EN 1997-1 §6.5.4 asks for special care.
  if (ecc * 3 > static_cast<Extended>(in.B)) appendWarning(list, Warning::kEccentricBeyondThird);
  const bool undrained = analysis == Analysis::kUndrained;
  // Bred is known once its site has passed, in either analysis; the undrained
  // one has no friction: none of the warnings after these.
  const site::Site bredSite = undrained ? site::kUndrainedBred : site::kBred;
  if (isComputed(bredSite, failure) && r.Bred <= 0) appendWarning(list, Warning::kNoReducedWidth);
  if (undrained) return list;
  // The load inclination exceeds the friction angle: the footing slides.
  if (isComputed(site::kTanT, failure) &&
      static_cast<Extended>(r.TanT) > std::tan(radiansOf(in.Fi))) {
    appendWarning(list, Warning::kInclinationBeyondFriction);
  }
  // A slope as steep as the friction angle cannot stand; flat ground is no slope.
  if (in.omega != 0 && in.omega >= in.Fi) appendWarning(list, Warning::kSlopeAsSteepAsFriction);
  if (in.Zw < 0) appendWarning(list, Warning::kWaterAboveGround);
  if (in.Fi == 0 && in.C != 0) appendWarning(list, Warning::kCohesionWithoutFriction);
  return list;
}

// Whether V F <= QlimMin B" can only pass more as the width grows (see
// selfWeightGrowsWithWidth): with H <= V, the base 1 - H/V of i_gamma is not
// negative. Undrained, (pi + 2) c_u s_c i_c + q grows with B" whatever H:
// s_c = 1 + 0.2 B"/L' and i_c = (1 + sqrt(1 - H / (B" c_u))) / 2 (EN 1997-1
// D.3).
bool widthMonotone(const FoundationCase& in, Analysis analysis, const WidthSearch& search) {
  if (search.widths.empty() || !(search.safetyFactor > 0)) return false;
  if (analysis == Analysis::kUndrained) return true;
  return in.H >= 0 && in.H <= in.V && selfWeightGrowsWithWidth(in, search.widths.back());
}

}  // namespace

bool selfWeightGrowsWithWidth(const FoundationCase& in, double widest) {
  const bool waterReaches = !(static_cast<Extended>(in.Zw) >= static_cast<Extended>(in.D) + widest);
  return in.Fi >= 0 && in.Fi < 90 && (!waterReaches || in.Gam2 >= in.GamW);
}

bool failureKeepsWidthOrder(const FloatFailure& failure) {
  switch (failure.site) {
    // What the width does not enter: the factors of the soil, of the load's
    // inclination and of the ground's.
    case site::kKp:
    case site::kNq:
    case site::kNc:
    case site::kNg:
    case site::kM:
    case site::kTanT:
    case site::kIq:
    case site::kIc:
    case site::kIg:
    case site::kBq:
    case site::kBc:
    case site::kBg:
    case site::kUndrainedNc:
    case site::kUndrainedGc:
    case site::kKinematicZq:
    case site::kKinematicZc:
    case site::kUndrainedKinematicZc:
    // No base under the resultant, B" = B - 2 ecc <= 0; undrained, i_c's
    // root 1 - H / (B" c_u) below zero: only narrower widths meet them.
    case site::kBred:
    case site::kUndrainedBred:
    case site::kUndrainedIc:
      return true;
    default:
      return false;
  }
}

bool isComputed(site::Site where, const FloatFailure& failure) {
  return isComputedAt(where, failure.code, failure.site);
}

bool carriesLoad(const FoundationCase& input, const BearingResults& r, double safetyFactor) {
  // A load inclined at 45 degrees or more has no sound capacity: the even
  // power of 1 - H/V < 0 would give one back.
  if (!(input.V > 0) || !(std::fabs(input.H) < input.V) || !(r.Bred > 0)) return false;
  const Extended demand = static_cast<Extended>(input.V) * safetyFactor;
  const Extended capacity = static_cast<Extended>(lowestLimit(r)) * r.Bred;
  return demand <= capacity;
}

std::string_view refusedSign(const FoundationCase& input) {
  if (input.H < 0) return checkFailureCode(CheckFailure::kNegativeH);
  if (input.ecc < 0) return checkFailureCode(CheckFailure::kNegativeEcc);
  return "";
}

double lowestLimit(const BearingResults& r) { return std::min({r.QlimIdeal, r.QlimLoad, r.QlimGround}); }

FloatFailure computeAnalysis(Analysis analysis, const FoundationCase& input, std::optional<double> cu,
                             BearingResults& results) {
  if (analysis == Analysis::kUndrained) return computeUndrainedResults(input, cu.value_or(0), results);
  return computeResults(input, results);
}

PointResult evaluatePoint(const FoundationCase& input, const CaseFile& caseFile, const WidthSearch& search,
                          Analysis analysis, std::optional<double> cu) {
  PointResult point;
  point.input = input;
  point.analysis = analysis;
  point.cu = cu;
  point.inputsRead = caseFile.inputsRead;
  if (caseFile.readFailure.code != 0) {
    point.failure = caseFile.readFailure;
    point.warnings = caseFile.warnings;
    return point;
  }
  const std::string_view refused = search.enabled ? refusedSign(input) : std::string_view();
  if (search.enabled && refused.empty()) {
    bool monotone = !search.scanEveryWidth && widthMonotone(input, analysis, search);
    const std::vector<double>& widths = search.widths;
    // The one check is the quick one; `carried` the width it last carried.
    std::optional<std::size_t> carried;
    const auto carries = [&](std::size_t i) {
      FoundationCase trial = input;
      trial.B = widths[i];
      BearingResults r;
      const FloatFailure failure = computeAnalysis(analysis, trial, cu, r);
      if (search.tally != nullptr) {
        ++search.tally->widths;
        ++search.tally->evaluations;
      }
      // A computation that fails may fail at one width and not at a wider
      // one: then no longer a bisection's business.
      if (failure.code != 0 && !failureKeepsWidthOrder(failure)) monotone = false;
      if (failure.code != 0 || !carriesLoad(trial, r, search.safetyFactor)) return false;
      point.input = trial;
      point.results = r;
      point.warnings = warningsFor(caseFile, trial, r, failure, analysis);
      carried = i;
      return true;
    };
    const std::optional<std::size_t> found = smallestPassing(
        widths.size(), monotone, [&](std::size_t i) { return !carries(i); },
        [&](std::size_t i) { return carried == i || carries(i); });
    const std::optional<double> width = found ? std::optional<double>(widths[*found]) : std::nullopt;
    if (width) {
      point.requiredB = width;
      return point;
    }
  }
  point.failure = computeAnalysis(analysis, input, cu, point.results);
  point.warnings = warningsFor(caseFile, input, point.results, point.failure, analysis);
  if (!refused.empty()) {
    point.failedAt = std::string(refused);
  } else if (search.enabled) {
    appendWarning(point.warnings, Warning::kNoWidthInRange);
  }
  return point;
}

}  // namespace korvanel::study
