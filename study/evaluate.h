// SPDX-License-Identifier: Apache-2.0
// One point of a study: a case with its overrides, computed by the
// calculator's engine, with the warnings an engineer must see and, when asked,
// the smallest width that carries the load.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"
#include "study/case_file.h"

namespace korvanel::study {

struct WidthSearch {
  bool enabled = false;
  double safetyFactor = 3;
  std::vector<double> widths;  // ascending: the search takes the smallest that carries the load
};

// Which analysis computes a point: the calculator's drained (effective-stress)
// one, or the undrained (total-stress, phi = 0) one with cu.
enum class Analysis { kDrained, kUndrained };

struct PointResult {
  FoundationCase input;
  int inputsRead = 15;  // fewer when the case file held a value too large to store
  BearingResults results;
  FloatFailure failure;  // the read failure of the case file, or the engine's
  std::optional<double> requiredB;
  std::string warnings;  // ';'-separated
  Analysis analysis = Analysis::kDrained;
  std::optional<double> cu;  // the undrained strength used, if any
};

// Computes `input` of a point of `caseFile` (or, with a width search, the
// smallest width of the range at which every step succeeds and
// Qese < QlimMin / F). A case file that failed while read computes nothing.
PointResult evaluatePoint(const FoundationCase& input, const CaseFile& caseFile, const WidthSearch& search,
                          Analysis analysis = Analysis::kDrained, std::optional<double> cu = std::nullopt);

// The whole computation of `input` in `analysis` (cu for the undrained one).
FloatFailure computeAnalysis(Analysis analysis, const FoundationCase& input, std::optional<double> cu,
                             BearingResults& results);

// Whether the field written at `where` holds a computed value for a point that
// failed with `failure` (every field when nothing failed).
bool isComputed(site::Site where, const FloatFailure& failure);

// The lowest of the three limit pressures.
double lowestLimit(const BearingResults& r);

}  // namespace korvanel::study
