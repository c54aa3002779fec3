// SPDX-License-Identifier: Apache-2.0
// What the program says on standard error, and how it ends: the one place a
// Status becomes a message and an exit status.
#pragma once

#include <string>

#include "study/core/status.h"

namespace korvanel::study {

inline constexpr const char* kProgram = "korvanel-study";

// One line on standard error: "korvanel-study: MESSAGE".
void say(const std::string& message);

// The exit status of a run that ended with `status`, after its message. A
// reader that has gone ends the process here, as a filter ends (SIGPIPE),
// once the temporary files are removed.
int finish(const Status& status);

}  // namespace korvanel::study
