// SPDX-License-Identifier: Apache-2.0
// What a run of points computed beside the CSV rows it wrote them from, for
// the outputs that follow the rows: the chart's points, the project's points
// that no width carries, and the point the calculation report describes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "study/core/evaluate.h"
#include "study/design/limit_state.h"
#include "study/design/project_check.h"
#include "study/output/chart_model.h"

namespace korvanel::study {

// The point a report describes (the first case with the sets alone) as the
// run computed it. A member is set only where the run's computation of that
// point is the report's: the point is the grid's first and only one, and no
// width search moved it. The report then reads it instead of checking the
// point a second time (for a project of 16 load cases, 418,448
// combinations).
struct ReportPoint {
  std::optional<PointResult> drained;                          // without a code
  std::optional<std::vector<CombinationResult>> combinations;  // under a code, on one resultant
  std::optional<CombinationRows> projectRows;                  // a project's load cases
};

struct RunResult {
  ReportPoint reportPoint;
  std::vector<ChartPoint> chartPoints;  // when a chart is drawn
  std::uint64_t pointsWithoutWidth = 0;  // a project's points at which no width of the range passes
};

}  // namespace korvanel::study
