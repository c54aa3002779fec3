// SPDX-License-Identifier: Apache-2.0
#include "engine/cohesion_factor.h"
#include "engine/engine.h"
#include "engine/power.h"
#include "engine/water.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

void computeLoadLimit(const FoundationCase& in, BearingResults& r) {
  // The eccentricity acts only through the reduced width of the self-weight term.
  setFloatSite(site::kBred);
  const Ext twiceEcc = Ext(2) * in.ecc;
  r.Bred = store(Ext(in.B) - twiceEcc);

  // m = (2 + B/L) / (1 + B/L): 2 for a strip; B/L = -1 divides by zero.
  setFloatSite(site::kM);
  const Ext mNumerator = Ext(2) + in.BsuL;
  const Ext mDenominator = Ext(1) + in.BsuL;
  r.m = store(mNumerator / mDenominator);

  // V = 0 divides by zero (0/0 when H = 0 too).
  setFloatSite(site::kTanT);
  r.TanT = store(Ext(in.H) / in.V);

  // Iq = (1 - TanT)^m, the base kept in extended.
  setFloatSite(site::kIq);
  const Ext base = Ext(1) - r.TanT;
  r.Iq = store(power(base, r.m));

  // Ic = Iq - (1 - Iq) / (tan phi Nc), the twin of Bc; 0 without cohesion.
  setFloatSite(site::kIc);
  if (isZero(in.C)) {
    r.Ic = 0;
  } else {
    r.Ic = store(cohesionFactor(r.Iq, in.Fi, r.Nc));
  }

  // Ig = (1 - TanT)^(m + 1), with m + 1 formed from the stored m.
  setFloatSite(site::kIg);
  const Ext baseAgain = Ext(1) - r.TanT;
  const Ext mPlusOne = Ext(r.m) + 1;
  r.Ig = store(power(baseAgain, mPlusOne));

  setFloatSite(site::kLoadGamM);
  const WaterCase water = classifyWater(in.B, in.D, in.Zw);
  if (water == WaterCase::WithinB) {
    r.GamM = store(meanUnitWeight(in));  // over the full width B, not Bred
  }

  // (((q Nq) Iq) + ((C Nc) Ic)) + ((((0.5 Bred) gam) Ng) Ig), then + the water term.
  setFloatSite(site::kQlimLoad);
  const Ext overburden = (OverburdenQ(water, in) * r.Nq) * r.Iq;
  const Ext cohesion = (Ext(in.C) * r.Nc) * r.Ic;
  const Ext firstTerms = overburden + cohesion;
  const Ext halfWidth = Ext(0.5) * r.Bred;
  const Ext gam = SelfWeightGam(water, in, r.GamM);
  const Ext selfWeight = ((halfWidth * gam) * r.Ng) * r.Ig;
  const Ext soilTerms = firstTerms + selfWeight;
  const Ext qlim = withWaterTerm(soilTerms, water, in);
  r.QlimLoad = store(qlim);
}

KORVANEL_PASS_END
}  // namespace korvanel
