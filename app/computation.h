// The whole computation of one case, for every program that needs it: the
// engine steps in their fixed order, then the failure record.
#pragma once

#include "app/foundation_case.h"
#include "engine/bearing_results.h"
#include "runtime/checked.h"

namespace korvanel {

// Resets the calling thread's floating-point state, runs the five engine steps
// and the rigidity check once each, in order, and returns the first failure
// (code 0 when none). After a failure at site S the fields written before S
// hold their values; the others hold values without meaning.
FloatFailure computeResults(const FoundationCase& input, BearingResults& results);

}  // namespace korvanel
