// SPDX-License-Identifier: Apache-2.0
// The calculation report's record of a run: the case as computed, the run's
// date, program and command line, and the digests of its input files.
#pragma once

#include <string>

#include "study/app/cli.h"
#include "study/app/plan.h"
#include "study/app/run_result.h"
#include "study/report/report.h"

namespace korvanel::study {

// The command as typed, each argument quoted for a POSIX shell where needed.
std::string commandLine(int argc, char** argv);

// The report's record: the case with --set applied (not varied), the
// calculator's computation of it, and, under a code, its checks. `svg`: the
// study's chart, or empty. `computed`: what the run computed of that point,
// read instead of computing it again; what it lacks is computed here.
ReportInput reportInput(const Plan& plan, const Options& options, const std::string& commandLine,
                        const std::string& svg, const ReportPoint* computed = nullptr);

}  // namespace korvanel::study
