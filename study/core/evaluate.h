// SPDX-License-Identifier: Apache-2.0
// One point of a study: a case with its overrides, computed by the
// calculator's engine, with the warnings an engineer must see and, when asked,
// the smallest width that carries the load.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"
#include "study/core/case_file.h"

namespace korvanel::study {

struct WidthSearch {
  bool enabled = false;
  double safetyFactor = 3;
  std::vector<double> widths;  // ascending: the search takes the smallest that carries the load
};

// Which analysis computes a point: the calculator's drained (effective-stress)
// one, or the undrained (total-stress, phi = 0) one with cu.
enum class Analysis { kDrained, kUndrained };
// "drained" or "undrained", as the CSV, the JSON and the command line write it.
std::string_view analysisName(Analysis analysis);
// The analysis of that name, or nothing.
std::optional<Analysis> analysisNamed(std::string_view name);

struct PointResult {
  FoundationCase input;
  int inputsRead = 15;  // fewer when the case file held a value too large to store
  BearingResults results;
  FloatFailure failure;  // the read failure of the case file, or the engine's
  std::optional<double> requiredB;
  std::string warnings;  // ';'-separated
  // Why a verdict (the width search) fails without an engine failure: H<0 or
  // ecc<0, refused inputs of a verdict.
  std::string failedAt;
  Analysis analysis = Analysis::kDrained;
  std::optional<double> cu;  // the undrained strength used, if any
};

// Computes `input` of a point of `caseFile` (or, with a width search, the
// smallest width of the range that carries the load, as carriesLoad says). A
// case file that failed while read computes nothing; a search with H or ecc
// below zero computes the case at its own width and fails with that reason.
PointResult evaluatePoint(const FoundationCase& input, const CaseFile& caseFile, const WidthSearch& search,
                          Analysis analysis = Analysis::kDrained, std::optional<double> cu = std::nullopt);

// The width search of a verdict: the first of `widths` (ascending) at which
// `carries(width)` holds, or nothing. The limit pressure need not grow with
// the width (a water table within B), so every width is tried in turn.
template <typename Carries>
std::optional<double> firstWidth(const std::vector<double>& widths, Carries&& carries) {
  for (const double width : widths) {
    if (carries(width)) return width;
  }
  return std::nullopt;
}

// The whole computation of `input` in `analysis` (cu for the undrained one).
FloatFailure computeAnalysis(Analysis analysis, const FoundationCase& input, std::optional<double> cu,
                             BearingResults& results);

// Whether the field written at `where` holds a computed value for a point that
// failed with `failure` (every field when nothing failed).
bool isComputed(site::Site where, const FloatFailure& failure);

// The width search's verdict on a computed point: the load with the factor
// F, on the effective width, V F <= QlimMin B" (V > 0 and B" > 0). On an
// eccentric load this is stricter than Qese = V / B against QlimMin / F.
bool carriesLoad(const FoundationCase& input, const BearingResults& results, double safetyFactor);

// "H<0" or "ecc<0" when a verdict must refuse `input`, else "".
std::string_view refusedSign(const FoundationCase& input);

// The lowest of the three limit pressures.
double lowestLimit(const BearingResults& r);

}  // namespace korvanel::study
