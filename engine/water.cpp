// SPDX-License-Identifier: Apache-2.0
#include "engine/water.h"

namespace korvanel {
// Locates the water table relative to the foundation, then picks the overburden, unit weight and
// water pressure that fit. The other functions take the WaterCase as given, so it must come from
// classifyWater on the same input. withWaterTerm comes last, on the finished soil terms.
KORVANEL_PASS_BEGIN

WaterCase classifyWater(double B, double D, double Zw) {
  if (Zw < D) {
    return WaterCase::AboveBase;
  }
  const Ext bottom = Ext(B) + D;
  if (bottom.value() <= Zw) {
    return WaterCase::Deep;
  }
  return WaterCase::WithinB;
}

// Holds for WithinB; deeper water would make wetThickness negative. B = 2, D = 1, Zw = 1.5, Gam2 =
// 18, GamW = 10 give (9 + 12) / 2 = 10.5.
Ext meanUnitWeight(const FoundationCase& in) {
  const Ext dry = Ext(in.Zw) - in.D;
  const Ext dryWeight = dry * in.Gam2;
  const Ext submerged = Ext(in.Gam2) - in.GamW;
  const Ext wetThickness = Ext(in.B) - dry;
  const Ext wetWeight = submerged * wetThickness;
  const Ext total = dryWeight + wetWeight;
  return total / in.B;
}

Ext OverburdenQ(WaterCase water, const FoundationCase& in) {
  if (water != WaterCase::AboveBase) {
    return Ext(in.Gam1) * in.D;
  }
  // (D - (D - Zw)) Gam1 + (Gam1 - GamW)(D - Zw): the soil above the water
  // table at full weight, the soil below it submerged.
  const Ext submergedDepth = Ext(in.D) - in.Zw;
  // Not shortened to Zw: the rounded subtractions can differ in the last bits.
  const Ext dryDepth = Ext(in.D) - submergedDepth;
  const Ext dryPart = dryDepth * in.Gam1;
  const Ext submergedGam = Ext(in.Gam1) - in.GamW;
  const Ext submergedPart = submergedGam * submergedDepth;  // D - Zw again
  return dryPart + submergedPart;
}

Ext SelfWeightGam(WaterCase water, const FoundationCase& in, double GamM) {
  switch (water) {
    case WaterCase::Deep:
      return Ext(in.Gam2);
    case WaterCase::WithinB:
      // The one case that reads GamM.
      return Ext(GamM);
    case WaterCase::AboveBase:
      break;
  }
  return Ext(in.Gam2) - in.GamW;
}

Ext WaterTerm(const FoundationCase& in) {
  const Ext head = Ext(in.D) - in.Zw;
  return head * in.GamW;
}

Ext withWaterTerm(Ext soilTerms, WaterCase water, const FoundationCase& in) {
  // At or below the base, head would be zero or negative.
  if (water != WaterCase::AboveBase) {
    return soilTerms;
  }
  const Ext waterTerm = WaterTerm(in);
  return soilTerms + waterTerm;
}

KORVANEL_PASS_END
}  // namespace korvanel
