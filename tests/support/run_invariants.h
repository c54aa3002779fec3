// SPDX-License-Identifier: Apache-2.0
// The ways a run may end, checked on its exit status and output bytes.
#pragma once

#include <string>
#include <string_view>

namespace korvanel::testing {

// Returns "" when the run ended in one of the defined ways:
//  * status 0: the heading, the fifteen prompts and a complete twenty-line
//    report, nothing else;
//  * otherwise: the heading, the first k prompts (1 <= k <= 15), then exactly
//    one "Runtime error" line whose code is the exit status, and nothing else;
//    a failed computation (200, 205, 207 at an engine site) comes only after
//    all fifteen prompts.
// Otherwise returns what is wrong. Assumes output to a file or pipe that
// accepts every byte.
std::string checkRunInvariants(int exitStatus, std::string_view output);

}  // namespace korvanel::testing
