// SPDX-License-Identifier: Apache-2.0
#include "engine/engine.h"
#include "runtime/checked.h"

namespace korvanel {
KORVANEL_PASS_BEGIN
namespace {

// Strict: equality is unfavourable.
const char* verdict(double Qese, double Qlim) { return Qese < Qlim ? kVerdictSafe : kVerdictUnsafe; }

}  // namespace

void computeVerdicts(const FoundationCase& in, BearingResults& r) {
  // The full width B, not the reduced one; B = 0 divides by zero.
  setFloatSite(site::kQese);
  r.Qese = store(Ext(in.V) / in.B);
  r.VerdictIdeal = verdict(r.Qese, r.QlimIdeal);
  r.VerdictLoad = verdict(r.Qese, r.QlimLoad);
  r.VerdictGround = verdict(r.Qese, r.QlimGround);
}

KORVANEL_PASS_END
}  // namespace korvanel
