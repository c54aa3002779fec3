// SPDX-License-Identifier: Apache-2.0
// What a run computes: the points of its grid, and what is asked of each (the
// width search, the limit-state checks, the analyses, a reliability study).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/core/evaluate.h"
#include "study/core/grid.h"
#include "study/design/combinations.h"
#include "study/design/limit_state.h"
#include "study/design/project_check.h"
#include "study/design/seismic.h"
#include "study/project/project.h"
#include "study/reliability/reliability.h"

namespace korvanel::study {

// The liquefaction check of `project` at the soil of `input` (its Gam1,
// GamW, D, Zw over the project's layers); nothing without [liquefaction].
std::shared_ptr<const LiquefactionResult> liquefactionAt(const struct ProjectPlan& project, const FoundationCase& input);

// A project file's load cases and the combinations generated from them.
struct ProjectPlan {
  ProjectActions actions;  // the load cases and every admissible combination
  std::optional<SeismicCoefficients> seismic;
  std::optional<SettlementModel> settlement;  // [[layer]] and [settlement]
  // An isolated footing's L / B, held in the width search.
  std::optional<double> aspect;
  // [liquefaction]: the test and its options, checked at each point's soil;
  // its file as written, and its bytes' SHA-256 for the report.
  std::optional<LiquefactionOptions> liquefaction;
  std::string liquefactionFile, liquefactionDigest;
  const SettlementModel* settlementModel() const { return settlement ? &*settlement : nullptr; }
  double kh() const { return seismic ? seismic->kh : 0.0; }
};

struct Plan : Grid {
  WidthSearch search;
  // --code or --factors: the limit-state checks, a row per combination.
  std::optional<LimitStateOptions> limitStates;
  // --analysis: the analyses in row order; `analysisColumns` when given at
  // all (then the CSV has the columns analysis and cu).
  std::vector<Analysis> analyses{Analysis::kDrained};
  bool analysisColumns = false;
  // The --factors file as read, for the report's record of its input files.
  std::string factorsBytes;
  // --random: a reliability study of each grid point.
  std::optional<ReliabilityModel> reliability;
  // A project file: its case is in `cases` before the run; with load cases,
  // their combinations are checked instead of the code's on one resultant.
  bool casesRead = false;
  std::optional<ProjectPlan> project;
  bool allCombinations = false;  // --combinations all: a CSV row for every combination
  std::optional<SeismicSite> seismicSite;  // the project's [seismic], for the report
  // The project's [project] site and designer and its [model] texts, for the report.
  std::string projectSite, projectDesigner;
  ProjectModel projectModel;
};

}  // namespace korvanel::study
