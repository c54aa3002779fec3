// SPDX-License-Identifier: Apache-2.0
// One point of a study: a case with its overrides, computed by the
// calculator's engine, with the warnings an engineer must see and, when asked,
// the smallest width that carries the load.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"
#include "study/core/case_file.h"

namespace korvanel::study {

// What a width search computed: the checks of a width it made (a width
// checked on the quick checks and then in full counts twice) and the
// computations of the engine (one a combination under a code) it ran.
struct WidthSearchTally {
  std::size_t widths = 0;
  std::size_t evaluations = 0;
};

struct WidthSearch {
  bool enabled = false;
  double safetyFactor = 3;
  std::vector<double> widths;  // ascending: the search takes the smallest that carries the load
  // Every width in turn from the smallest, whatever the case: the reference
  // the bisection is tested against.
  bool scanEveryWidth = false;
  // Counted when set (one thread: the tests and the benchmarks).
  WidthSearchTally* tally = nullptr;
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

// The smallest index i < n at which every check of the verdict passes, or
// nothing. `failsQuickly(i)` runs the checks that failed before (the
// combinations seen failing, most recent first) and says whether one fails
// at i; `passes(i)` runs every check, remembers one that fails (or, when all
// pass, the one nearest to failing) among the quick ones, and keeps what it
// computed when all pass.
//
// Where the verdict is monotone in the width (`monotone`: a width that passes
// means every wider one passes), the widest is checked in full first (when
// it fails, none passes; where it passes, its governing check seeds the
// quick ones), then the widths are bisected on the quick checks
// and only the candidate found is checked in full: the width below it failed,
// so it is the first. A full check that fails adds its combination to the
// quick ones and the bisection goes on above. A computation that meets what
// the monotonicity cannot vouch for clears `monotone`, and the widths are
// then scanned from the smallest, each first on the quick checks.
template <typename FailsQuickly, typename Passes>
std::optional<std::size_t> smallestPassing(std::size_t n, const bool& monotone, FailsQuickly&& failsQuickly,
                                           Passes&& passes) {
  if (monotone && n > 0) {
    const std::size_t widest = n - 1;
    const bool widestPasses = passes(widest);
    if (monotone && !widestPasses) return std::nullopt;
    std::size_t from = 0;  // every index below it fails
    while (monotone) {
      // high: the smallest index from `from` on not failing quickly.
      std::size_t low = from, high = widest;
      while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const bool fails = failsQuickly(mid);
        if (!monotone) break;
        if (fails) {
          low = mid + 1;
        } else {
          high = mid;
        }
      }
      if (!monotone) break;
      // The widest passed in full, and nothing has passed since.
      if (high == widest) return widest;
      const bool pass = passes(high);
      if (!monotone) break;
      if (pass) return high;
      from = high + 1;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!failsQuickly(i) && passes(i)) return i;
  }
  return std::nullopt;
}

// Whether the drained limits of `input` grow with the width over widths up
// to `widest`, the loads fixed and H <= V. B enters them through B" = B -
// 2 ecc and the self-weight term 1/2 gamma B" N_gamma i_gamma (Vesic 1975),
// nondecreasing in B when gamma, N_gamma and i_gamma are not negative: 0 <=
// phi < 90, and a submerged unit weight not negative wherever the water table
// can lie within the widths' reach (with it within B, the mean unit weight
// times B grows by gamma' a metre). The other terms do not depend on B, so
// the lowest of the three limits grows with B; once it is positive, its
// product with the growing B" grows too.
bool selfWeightGrowsWithWidth(const FoundationCase& in, double widest);

// Whether the engine's `failure` fails every wider width too when the loads
// stay: one where the width does not enter, or one met only by narrower
// widths. Any other leaves the width search to scan.
bool failureKeepsWidthOrder(const FloatFailure& failure);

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

// The code of the sign a verdict must refuse in `input` (CheckFailure::kNegativeH
// or kNegativeEcc), else "".
std::string_view refusedSign(const FoundationCase& input);

// The lowest of the three limit pressures.
double lowestLimit(const BearingResults& r);

}  // namespace korvanel::study
