// SPDX-License-Identifier: Apache-2.0
// JSON read from outside (a --factors file, a --merge part): parsed with a
// bound on its nesting, so that a crafted file cannot exhaust the stack of
// the recursive code that later walks, compares or frees the document.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace korvanel::study {

using Json = nlohmann::ordered_json;

// Deeper than any file the program writes (three levels) by far.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text` into `out`. Returns false with `error` set for text that is
// not JSON, or that nests deeper than kMaxJsonDepth.
bool parseJsonInput(const std::string& text, Json& out, std::string& error);

// `value` as JSON text with two-space indent; bytes that are not UTF-8 (a
// file name from a system that is not) are replaced by U+FFFD, never thrown.
std::string dumpJson(const Json& value);

}  // namespace korvanel::study
