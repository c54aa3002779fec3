/*
 * Evaluates one point of a study: the results, the place of a failure if there was one, and the
 * warnings. evaluatePoint either computes the input as given or, with a width search, tries the
 * widths in turn and keeps the first that carries the load. The warnings read only results that
 * isComputed confirms.
 */
#include "study/study_eval.h"

#include <algorithm>
#include <cmath>

#include "app/computation.h"
#include "engine/angles.h"
#include "runtime/sites.h"

namespace korvanel::study {
namespace {

void addWarning(std::string& list, const char* warning) {
  if (!list.empty()) list += ';';
  list += warning;
}

// Conditions the calculator accepts without a word but an engineer must see.
std::string warningsFor(const FoundationCase& in, const BearingResults& r, const FloatFailure& failure) {
  std::string list;
  // The resultant leaves the middle third of the width: part of the base lifts.
  if (static_cast<Extended>(in.ecc) * 6 > static_cast<Extended>(in.B)) addWarning(list, "ecc>B/6");
  // After an earlier failure Bred holds no computed value, so the site is tested first.
  if (isComputed(site::kBred, failure) && r.Bred <= 0) addWarning(list, "Bred<=0");
  // The load inclination exceeds the friction angle: the footing slides.
  if (isComputed(site::kTanT, failure) &&
      static_cast<Extended>(r.TanT) > std::tan(kPi * static_cast<Extended>(in.Fi) / 180)) {
    addWarning(list, "H/V>tanFi");
  }
  if (in.omega >= in.Fi) addWarning(list, "omega>=Fi");
  if (in.Zw < 0) addWarning(list, "Zw<0");
  if (in.Fi == 0 && in.C != 0) addWarning(list, "Fi=0,C>0");
  return list;
}

}  // namespace

// Sites are numbered in order of execution. A failure at site s leaves s - 1 computed, but not s
// itself.
bool isComputed(site::Site where, const FloatFailure& failure) { return failure.code == 0 || where < failure.site; }

double lowestLimit(const BearingResults& r) { return std::min({r.QlimIdeal, r.QlimLoad, r.QlimGround}); }

PointResult evaluatePoint(const FoundationCase& input, int inputsRead, const FloatFailure& readFailure,
                          const WidthSearch& search) {
  PointResult point;
  point.input = input;
  point.inputsRead = inputsRead;
  // A case that failed while being read gets neither results nor warnings.
  if (readFailure.code != 0) {
    point.failure = readFailure;
    return point;
  }
  if (search.enabled) {
    for (const double width : search.widths) {
      FoundationCase trial = input;
      trial.B = width;
      BearingResults r;
      const FloatFailure failure = computeResults(trial, r);
      // With a lowest limit of 600 and a factor of 3, Qese must be below 200; exactly 200 does not
      // pass. A width whose computation fails is passed over.
      if (failure.code == 0 && r.Qese < lowestLimit(r) / search.safetyFactor) {
        // The point takes on the trial input, so its B, results and warnings all belong to the
        // width found.
        point.input = trial;
        point.results = r;
        point.requiredB = width;
        point.warnings = warningsFor(trial, r, failure);
        return point;
      }
    }
  }
  // Reached without a search, or when no width passed; the B of the input applies.
  point.failure = computeResults(input, point.results);
  point.warnings = warningsFor(input, point.results, point.failure);
  if (search.enabled) addWarning(point.warnings, "no-width-in-range");
  return point;
}

}  // namespace korvanel::study
