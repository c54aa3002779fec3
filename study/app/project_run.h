// SPDX-License-Identifier: Apache-2.0
// A check of a project file, and the 'project' command that writes the
// project file of a case file.
#pragma once

#include "study/app/cli.h"
#include "study/app/plan.h"
#include "study/core/status.h"
#include "study/project/project.h"

namespace korvanel::study {

// Reads the project file a check names into `project`, and takes its
// [check] choices into `options` where the command line gives none. A file
// that cannot be used is a usage error: one line naming the key and its line.
Status loadProject(Options& options, Project& project);

// After the plan is made from the options: the project's case, and its load
// cases with their combinations, into `plan`.
Status planProject(const Options& options, Project& project, Plan& plan);

// --list-combinations: the combinations, without computing.
Status listCombinations(const Options& options, const Plan& plan);

// project CASE: the project file of a case file.
Status runProjectCommand(const Options& options);

}  // namespace korvanel::study
