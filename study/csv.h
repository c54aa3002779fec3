// SPDX-License-Identifier: Apache-2.0
// The CSV of a study: RFC 4180, LF line ends, "." decimals, one header row,
// one row per case and grid point. Every number is the stored double in the
// shortest text that reads back to the same double.
#pragma once

#include <string>
#include <string_view>

#include "study/evaluate.h"

namespace korvanel::study {

// The header row, LF-terminated; `requiredWidth` adds the RequiredB column.
std::string csvHeader(bool requiredWidth);

// Appends one row for `point` of the case named `caseName`.
void appendCsvRow(std::string& out, std::string_view caseName, const PointResult& point, bool requiredWidth);

// The shortest text of a double that reads back to it ("-0", "inf", "nan" as
// std::to_chars writes them).
void appendNumber(std::string& out, double value);

}  // namespace korvanel::study
