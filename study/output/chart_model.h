// SPDX-License-Identifier: Apache-2.0
// The design chart of a study: what it shows of each point, and the chart
// built from those points (the picture itself is svg.h's).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "study/core/evaluate.h"
#include "study/core/grid.h"
#include "study/design/limit_state.h"
#include "study/output/language.h"
#include "study/output/svg.h"

namespace korvanel::study {

// A readable chart: points along one curve, and curves (values of the
// second --vary). More is refused before anything is computed.
inline constexpr std::size_t kMaxChartPointsPerCurve = 100'000;
inline constexpr std::size_t kMaxChartCurves = 12;
// With --code: the combinations one chart shows (two curves each).
inline constexpr std::size_t kMaxChartCombinations = 4;

// What the chart needs of one point, NaN where the point has no value (a
// computed value is never NaN: a NaN result is a failed point).
struct ChartPoint {
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  std::uint64_t grid = 0;
  double ideal = kNone, load = kNone, ground = kNone, qese = kNone, lowest = kNone, requiredB = kNone;
  // With --code: U_v and U_h of each combination, in turn.
  std::array<double, 2 * kMaxChartCombinations> utilisation{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

ChartPoint chartPointOf(std::uint64_t grid, const PointResult& point);
// With --code: the utilisations of every combination.
ChartPoint chartPointOf(std::uint64_t grid, const std::vector<CombinationResult>& combinations,
                        const std::optional<double>& requiredB);

// A field's name with its unit, "B [m]", for an axis.
std::string axisLabel(std::size_t field, Language language = Language::kEnglish);
// The last part of a path, for a title.
std::string baseName(const std::string& path);

// Returns an empty text when a study of `caseCount` cases over `varies` can
// be drawn (one case, one or two varies within the limits above), otherwise
// why not.
std::string chartRefusal(const std::vector<Vary>& varies, std::size_t caseCount);

// `safetyFactorLine`: draw QlimMin / F (F given on the command line).
// The chart of `grid`'s points: the required width when `search` runs, else
// the utilisations with `limitStates`, else the limit pressures.
// Its texts in `language` (a chart file is English; a report's chart speaks
// the report's language).
Chart buildChart(const Grid& grid, const WidthSearch& search, const LimitStateOptions* limitStates,
                 const std::vector<ChartPoint>& points, bool safetyFactorLine,
                 Language language = Language::kEnglish);

}  // namespace korvanel::study
