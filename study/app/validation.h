// SPDX-License-Identifier: Apache-2.0
// The validation cases of the calculation report: the example cases computed
// by this binary while the report is made, each beside its value computed
// independently (mpmath at 50 significant digits from the same formulas,
// tests/tools/validation_mpmath.py; the worked example also by hand in the
// README).
#pragma once

#include <vector>

#include "study/report/report.h"

namespace korvanel::study {

// Every validation case computed now, in a fixed order.
std::vector<ValidationRow> runValidationCases();

}  // namespace korvanel::study
