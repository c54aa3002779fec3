// SPDX-License-Identifier: Apache-2.0
// The charts of a reliability study: the histogram of the safety margin of
// one point's samples, and beta against a varied field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/output/language.h"
#include "study/output/svg.h"

namespace korvanel::study {

// Counts of the margin in bins of equal width whose edges are whole
// multiples of the width, so that zero (the limit state) is an edge and no
// bin mixes safe and failed samples. Integer counts: any order of adding
// gives the same histogram.
struct MarginHistogram {
  double low = 0, width = 1;
  std::vector<std::uint64_t> bins;
  std::uint64_t below = 0, above = 0;  // outside the bins

  void add(double margin);
  void add(const MarginHistogram& other);
  // Whether every margin from `low` to `high` falls into one bin (or below
  // the bins, or above them).
  bool sameBin(double low, double high) const;
};

// About 50 bins over the range of `pilot` (the margins of the first samples),
// widened by a tenth each side; an empty histogram when the pilot is empty.
MarginHistogram histogramOver(const std::vector<double>& pilot);

// The histogram: safe bins, failed bins (margin below zero) and the line of
// zero margin. `marginLabel` names the margin with its unit.
Chart histogramChart(const MarginHistogram& histogram, const std::string& title, const std::string& subtitle,
                     const std::string& marginLabel, Language language = Language::kEnglish);

struct BetaPoint {
  double x = 0;
  std::optional<double> beta, betaLow, betaHigh, betaForm;
};

// beta (Monte Carlo, with its interval, and FORM when given) against x, and
// the target as a horizontal line.
Chart betaChart(const std::vector<BetaPoint>& points, const std::string& title, const std::string& subtitle,
                const std::string& xLabel, std::optional<double> target, bool form,
                Language language = Language::kEnglish);

}  // namespace korvanel::study
