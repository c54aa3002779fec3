// SPDX-License-Identifier: Apache-2.0
// The sequence of a sweep and of a check: every point of the grid of every
// case, a CSV row each (a row per combination under a code), in parallel and
// in order; then the chart and the report.
#pragma once

#include <string>

#include "study/app/cli.h"
#include "study/app/plan.h"
#include "study/core/status.h"

namespace korvanel::study {

// A verdict (the checks of a code, the width search, a reliability study)
// refuses a negative H or ecc of a case file or --set.
Status refuseSignedLoads(const Plan& plan);

// Runs the points of `plan` (its cases not read yet). `commandLine`: the
// command as typed, for the report's record.
Status runPoints(const Options& options, Plan& plan, const std::string& commandLine);

}  // namespace korvanel::study
