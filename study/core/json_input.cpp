// SPDX-License-Identifier: Apache-2.0
#include "study/core/json_input.h"

namespace korvanel::study {
namespace {

struct TooDeep {};

}  // namespace

bool parseJsonInput(const std::string& text, Json& out, std::string& error) {
  try {
    // The callback sees each value's depth as the parser reaches it, before
    // anything deeper is built.
    out = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxJsonDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
    return false;
  } catch (const Json::exception& e) {
    error = std::string("not valid JSON (") + e.what() + ")";
    return false;
  }
  return true;
}

std::string dumpJson(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"; }

}  // namespace korvanel::study
