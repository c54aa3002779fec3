// SPDX-License-Identifier: Apache-2.0
// korvanel-study as the whole-run tests start it: the binary the build made,
// which the test's target names in KORVANEL_STUDY_BINARY.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_binary.h"

namespace korvanel::testing {

inline const std::string kStudy = KORVANEL_STUDY_BINARY;

// korvanel-study with `args`, `input` on its standard input.
inline CommandResult study(std::vector<std::string> args, std::string_view input = {}) {
  args.insert(args.begin(), kStudy);
  return runCommand(args, input);
}

}  // namespace korvanel::testing
