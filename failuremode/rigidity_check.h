// SPDX-License-Identifier: Apache-2.0
// Stiffness and rigidity-index check: general shear failure or not.
#pragma once

#include "model/foundation_case.h"
#include "model/bearing_results.h"
#include "runtime/checked.h"

namespace korvanel {

inline constexpr const char* kGeneralFailure = "Ir>Ir,crit rottura generale";
inline constexpr const char* kNonGeneralFailure = "Ir<Ir,crit rottura NON generale !!";

// Writes IrCrit, SigPv, SigPh, SigPm, E, G, Ir and FailureMode, in that order.
// The stresses are effective stresses at depth D + B/2; the rigidity index
// G / (c + sigma tan phi) is compared with 0.5 e^((3.3 - 0.45 B/L) cot(45 - phi/2)).
// Uses no result of the earlier steps.
KORVANEL_PASS_BEGIN
void computeRigidityCheck(const FoundationCase& in, BearingResults& r);
KORVANEL_PASS_END

}  // namespace korvanel
