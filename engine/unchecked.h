// SPDX-License-Identifier: Apache-2.0
// The five engine steps and the failure-mode check as the first pass runs
// them: the same sources compiled again with KORVANEL_UNCHECKED_PASS (see
// runtime/checked.h), the same operations and stored bits, no flag test and
// no memory round trip between operations. Any failure shows in the sticky
// flags at the end, and the checked steps then find where.
#pragma once

#include "model/bearing_results.h"
#include "model/foundation_case.h"

namespace korvanel::unchecked {

void computeFactors(const FoundationCase& in, BearingResults& r);
void computeIdealLimit(const FoundationCase& in, BearingResults& r);
void computeLoadLimit(const FoundationCase& in, BearingResults& r);
void computeGroundLimit(const FoundationCase& in, BearingResults& r);
void computeVerdicts(const FoundationCase& in, BearingResults& r);
void computeRigidityCheck(const FoundationCase& in, BearingResults& r);

}  // namespace korvanel::unchecked
