// SPDX-License-Identifier: Apache-2.0
// The sequence of a reliability study: its outputs, the Monte Carlo samples
// in parallel (the counts do not depend on the threads or the split), FORM,
// and the summary, JSON, charts and sample list; and the merge of shards.
#pragma once

#include <functional>
#include <string>

#include "study/cli.h"
#include "study/plan.h"
#include "study/reliability_report.h"

namespace korvanel::study {

// Renders the calculation report of the case with its reliability section
// (`histogramSvg`: the chart of the margin).
using ReliabilityReportMaker = std::function<std::string(const ReliabilitySummary&, const std::string& histogramSvg)>;

// A study with --random: `plan` holds the case, read. Returns the exit status.
int runReliabilityStudy(const Options& options, const Plan& plan, const ReliabilityReportMaker& makeReport);

// --merge: the partial files of the shards into the run's summary and JSON.
int runMerge(const Options& options);

}  // namespace korvanel::study
