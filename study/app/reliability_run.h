// SPDX-License-Identifier: Apache-2.0
// The sequence of a reliability study: its outputs, the Monte Carlo samples
// in parallel (the counts do not depend on the threads or the split), FORM,
// and the summary, JSON, charts and sample list; and the merge of shards.
#pragma once

#include <functional>
#include <string>

#include "study/app/cli.h"
#include "study/app/plan.h"
#include "study/core/status.h"
#include "study/reliability/summary.h"

namespace korvanel::study {

// Renders the calculation report of the case with its reliability section
// (`histogramSvg`: the chart of the margin).
using ReliabilityReportMaker = std::function<std::string(const ReliabilitySummary&, const std::string& histogramSvg)>;

// A study with --random: `plan` holds the case, read.
Status runReliabilityStudy(const Options& options, const Plan& plan, const ReliabilityReportMaker& makeReport);

// --merge: the partial files of the shards into the run's summary and JSON.
Status runMerge(const Options& options);

}  // namespace korvanel::study
