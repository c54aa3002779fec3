// SPDX-License-Identifier: Apache-2.0
// The whole computation of one case, for every program that needs it: the six
// steps in their fixed order (the five engine steps, then the failure-mode
// check), and the record of the first failure.
#pragma once

#include "model/foundation_case.h"
#include "model/bearing_results.h"
#include "runtime/checked.h"

namespace korvanel {

// Resets the calling thread's floating-point state, runs the five engine steps
// and the rigidity check in order, and returns the first failure (code 0 when
// none). The steps run once when nothing fails and twice when something does
// (the second time to find the failing operation). After a failure at site S the fields written before S
// hold their values; the others hold values without meaning.
FloatFailure computeResults(const FoundationCase& input, BearingResults& results);

// The five engine steps alone, up to the verdicts: the same operations and
// stored bits as computeResults up to there, without the failure-mode check,
// which changes no limit pressure and no verdict. For the many evaluations
// of a reliability analysis, where that check is a fifth of the time. The
// failure-mode fields are left as they were.
FloatFailure computeThroughVerdicts(const FoundationCase& input, BearingResults& results);

}  // namespace korvanel
