// SPDX-License-Identifier: Apache-2.0
// What the summary's JSON and a shard's partial file write alike: numbers
// as text, a double that may be infinite, subset simulation's result and
// FORM's.
#pragma once

#include <string>

#include "study/core/json_input.h"
#include "study/reliability/summary.h"

namespace korvanel::study::summary_json {

// `value` by the printf `pattern`, "-" for NaN and "inf" or "-inf".
std::string format(const char* pattern, double value);
// Pf and beta as the summary prints them.
std::string probability(double p);
std::string index(double beta);
// A finite double, or null: JSON has no infinity.
Json number(double value);
// A double as a partial file carries it exactly: a number, or the text of
// an infinity (JSON has none); and back.
Json exactNumber(double v);
double numberOfExact(const Json& j);
// Subset simulation's result: in a summary, its estimate null when it is not
// determined; in a partial file (`exact`), every double as exactNumber.
Json subsetJson(const SubsetResult& r, bool exact);
// FORM's result.
Json formJson(const ReliabilitySummary& s);

}  // namespace korvanel::study::summary_json
