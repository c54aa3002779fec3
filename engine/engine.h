// SPDX-License-Identifier: Apache-2.0
// The bearing-capacity engine: five steps run once each, in this order, after
// the dialogue. Each takes the case read-only and writes only its own fields,
// rounding each to double as it is stored; a later line uses the stored double.
// A failed floating-point operation is recorded (floatFailure(), first failure
// only); the steps after it run on with infinities and NaN, and a caller that
// finds a failure must not use the fields from its site on.
#pragma once

#include "model/foundation_case.h"
#include "model/bearing_results.h"
#include "runtime/checked.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

// Kp, Nq, Nc, Ng from the friction angle; Nc = 0 when C = 0.
void computeFactors(const FoundationCase& in, BearingResults& r);
// GamM (0 unless WithinB), QlimIdeal.
void computeIdealLimit(const FoundationCase& in, BearingResults& r);
// Bred, m, TanT, Iq, Ic, Ig, GamM (WithinB), QlimLoad.
void computeLoadLimit(const FoundationCase& in, BearingResults& r);
// Bq, Bc, Bg, GamM (WithinB), QlimGround.
void computeGroundLimit(const FoundationCase& in, BearingResults& r);
// Qese = V / B and the three column verdicts.
void computeVerdicts(const FoundationCase& in, BearingResults& r);

KORVANEL_PASS_END
}  // namespace korvanel
