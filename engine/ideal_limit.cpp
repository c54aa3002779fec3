// SPDX-License-Identifier: Apache-2.0
#include "engine/engine.h"
#include "engine/water.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

void computeIdealLimit(const FoundationCase& in, BearingResults& r) {
  setFloatSite(site::kIdealGamM);
  r.GamM = 0;  // so the report shows whether the water table was WithinB
  const WaterCase water = classifyWater(in.B, in.D, in.Zw);
  if (water == WaterCase::WithinB) {
    r.GamM = store(meanUnitWeight(in));
  }

  // ((q Nq) + (C Nc)) + (((0.5 B) gam) Ng), then + the water term above the base.
  setFloatSite(site::kQlimIdeal);
  const Ext overburden = OverburdenQ(water, in) * r.Nq;
  const Ext cohesion = Ext(in.C) * r.Nc;
  const Ext firstTerms = overburden + cohesion;
  const Ext halfWidth = Ext(0.5) * in.B;
  const Ext gam = SelfWeightGam(water, in, r.GamM);
  const Ext selfWeight = (halfWidth * gam) * r.Ng;
  const Ext soilTerms = firstTerms + selfWeight;
  const Ext qlim = withWaterTerm(soilTerms, water, in);
  r.QlimIdeal = store(qlim);
}

KORVANEL_PASS_END
}  // namespace korvanel
