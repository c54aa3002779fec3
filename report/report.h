// SPDX-License-Identifier: Apache-2.0
// The twenty-line results report.
#pragma once

#include "console/console_error.h"
#include "console/console_output.h"
#include "model/bearing_results.h"

namespace korvanel {

// Writes the report through `out`: items separated by tab characters, every
// number in a field of width 7 (3 decimals for factors, ratios, lengths and
// unit weights; 2 for pressures, stresses, moduli and rigidity indices). Each
// line is one output statement followed by its check; a failed check stops
// the report there (nothing more is written) and is returned.
RunStop writeReport(ConsoleOutput& out, const BearingResults& r);

}  // namespace korvanel
