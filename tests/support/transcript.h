// SPDX-License-Identifier: Apache-2.0
// The fixed texts of a run, as the tests expect them byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace korvanel::testing {

// The heading, as the run writes it first.
inline constexpr std::string_view kHeading = "\r\n+++-Korvanel Calcolo Tessaro\r\n\r\n";

// The fifteen prompts, concatenated in dialogue order.
std::string allPrompts();

// "Runtime error" line with its CR LF, as the error stop writes it.
std::string errorLine(int code, unsigned site);

}  // namespace korvanel::testing
