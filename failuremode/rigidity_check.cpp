// SPDX-License-Identifier: Apache-2.0
#include "failuremode/rigidity_check.h"

#include "engine/angles.h"
#include "runtime/checked.h"

namespace korvanel {
KORVANEL_PASS_BEGIN
namespace {

// Held in extended, not as the doubles nearest to them.
constexpr Extended kShapeBase = 3.3L;
constexpr Extended kShapeSlope = 0.45L;

// Vertical effective stress at depth D + B/2: Gam1 down to the base, Gam2 below
// it, each submerged (less GamW) where it lies below the water table.
Ext verticalStress(const FoundationCase& in) {
  if (in.Zw < in.D) {
    // ((Gam1 Zw) + ((Gam1 - GamW)(D - Zw))) + (((Gam2 - GamW) 0.5) B)
    const Ext dryPart = Ext(in.Gam1) * in.Zw;
    const Ext submergedGam1 = Ext(in.Gam1) - in.GamW;
    const Ext submergedDepth = Ext(in.D) - in.Zw;
    const Ext submergedPart = submergedGam1 * submergedDepth;
    const Ext aboveBase = dryPart + submergedPart;
    const Ext belowBase = (Ext(in.Gam2) - in.GamW) * 0.5L * in.B;
    return aboveBase + belowBase;
  }
  const Ext halfWidth = Ext(0.5) * in.B;
  const Ext stressDepth = halfWidth + in.D;  // compared in extended
  if (stressDepth.value() <= in.Zw) {
    // (Gam1 D) + ((Gam2 0.5) B)
    const Ext aboveBase = Ext(in.Gam1) * in.D;
    const Ext belowBase = (Ext(in.Gam2) * 0.5L) * in.B;
    return aboveBase + belowBase;
  }
  // ((Gam1 D) + ((Zw - D) Gam2)) + ((Gam2 - GamW)((0.5 B) - (Zw - D)))
  const Ext aboveBase = Ext(in.Gam1) * in.D;
  const Ext dryDepth = Ext(in.Zw) - in.D;
  const Ext dryPart = dryDepth * in.Gam2;
  const Ext dryTotal = aboveBase + dryPart;
  const Ext submergedGam2 = Ext(in.Gam2) - in.GamW;
  const Ext wetDepth = halfWidth - dryDepth;
  const Ext wetPart = submergedGam2 * wetDepth;
  return dryTotal + wetPart;
}

}  // namespace

void computeRigidityCheck(const FoundationCase& in, BearingResults& r) {
  // IrCrit = 0.5 e^(cot(45 - Fi/2) (3.3 - 0.45 B/L)); overflows from about
  // Fi = 89.47 with B/L = 0.
  setFloatSite(site::kIrCrit);
  const Ext halfFi = Ext(0.5) * in.Fi;
  const Ext angle = Ext(45) - halfFi;
  const Ext tanAngle = tan(radians(angle));
  const Ext cot = Ext(1) / tanAngle;
  const Ext shapeTerm = Ext(kShapeSlope) * in.BsuL;
  const Ext shape = Ext(kShapeBase) - shapeTerm;
  const Ext exponent = cot * shape;
  r.IrCrit = store(exp(exponent) * 0.5L);

  setFloatSite(site::kSigPv);
  r.SigPv = store(verticalStress(in));

  setFloatSite(site::kSigPh);
  r.SigPh = store(Ext(r.SigPv) * in.ko);

  // The mean of the vertical and one horizontal stress: divided by 2, not 3.
  setFloatSite(site::kSigPm);
  const Ext sum = Ext(r.SigPv) + r.SigPh;
  r.SigPm = store(sum / 2);

  // A negative mean stress is the square root of a negative number.
  setFloatSite(site::kE);
  r.E = store(sqrt(Ext(r.SigPm)) * 3500);

  // ni = -1 divides by zero.
  setFloatSite(site::kG);
  const Ext onePlusNi = Ext(1) + in.ni;
  const Ext divisorG = onePlusNi * 2;
  r.G = store(Ext(r.E) / divisorG);

  // Ir = G / ((tan phi SigPm) + C): no friction and no cohesion divides by zero.
  setFloatSite(site::kIr);
  const Ext tanPhi = tan(radians(in.Fi));
  const Ext frictional = tanPhi * r.SigPm;
  const Ext divisorIr = frictional + in.C;
  r.Ir = store(Ext(r.G) / divisorIr);

  r.FailureMode = r.Ir > r.IrCrit ? kGeneralFailure : kNonGeneralFailure;
}

KORVANEL_PASS_END
}  // namespace korvanel
