// SPDX-License-Identifier: Apache-2.0
#include "engine/angles.h"
#include "engine/cohesion_factor.h"
#include "engine/engine.h"
#include "engine/water.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

void computeGroundLimit(const FoundationCase& in, BearingResults& r) {
  // Bq = cos omega * (1 - tan omega)^2, the square formed first, in extended.
  setFloatSite(site::kBq);
  const Ext tanOmega = tan(radians(in.omega));
  const Ext complement = Ext(1) - tanOmega;
  const Ext square = complement * complement;
  const Ext cosOmega = cos(radians(in.omega));
  r.Bq = store(cosOmega * square);

  // Bc = Bq - (1 - Bq) / (tan phi Nc); 0 without cohesion. A stored Nc of 0
  // (friction angles near 1e-15 degrees) divides by zero.
  setFloatSite(site::kBc);
  if (isZero(in.C)) {
    r.Bc = 0;
  } else {
    r.Bc = store(cohesionFactor(r.Bq, in.Fi, r.Nc));
  }

  // Bg = Bq / cos omega: one cosine less than the overburden factor.
  setFloatSite(site::kBg);
  r.Bg = store(Ext(r.Bq) / cosOmega);

  setFloatSite(site::kGroundGamM);
  const WaterCase water = classifyWater(in.B, in.D, in.Zw);
  if (water == WaterCase::WithinB) {
    r.GamM = store(meanUnitWeight(in));
  }

  // ((((q Nq) Iq) Bq) + (((C Nc) Ic) Bc)) + (((((0.5 Bred) gam) Ng) Ig) Bg),
  // then + the water term, which takes neither a load nor a ground factor.
  setFloatSite(site::kQlimGround);
  const Ext overburden = ((OverburdenQ(water, in) * r.Nq) * r.Iq) * r.Bq;
  const Ext cohesion = ((Ext(in.C) * r.Nc) * r.Ic) * r.Bc;
  const Ext firstTerms = overburden + cohesion;
  const Ext halfWidth = Ext(0.5) * r.Bred;
  const Ext gam = SelfWeightGam(water, in, r.GamM);
  const Ext selfWeight = (((halfWidth * gam) * r.Ng) * r.Ig) * r.Bg;
  const Ext soilTerms = firstTerms + selfWeight;
  const Ext qlim = withWaterTerm(soilTerms, water, in);
  r.QlimGround = store(qlim);
}

KORVANEL_PASS_END
}  // namespace korvanel
