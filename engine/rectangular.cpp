// SPDX-License-Identifier: Apache-2.0
#include "engine/rectangular.h"

#include "engine/angles.h"
#include "engine/cohesion_factor.h"
#include "engine/power.h"
#include "engine/water.h"

namespace korvanel {

namespace {

// B' = B - 2|e_B|, L' = L - 2|e_L|, the smaller called B', and A' = B' L':
// written into `r` at the caller's site.
void effectiveFooting(const RectangularCase& in, RectangularResults& r) {
  const Ext twiceEB = Ext(2) * std::fabs(in.eB);
  const Ext twiceEL = Ext(2) * std::fabs(in.eL);
  const Ext bp = Ext(in.soil.B) - twiceEB;
  const Ext lp = Ext(in.L) - twiceEL;
  r.turned = lp.value() < bp.value();
  r.Bp = store(r.turned ? lp : bp);
  r.Lp = store(r.turned ? bp : lp);
  r.Ap = store(Ext(r.Bp) * r.Lp);
}

}  // namespace

RectangularResults effectiveFootingOf(const RectangularCase& in) {
  resetFloatState();
  RectangularResults r;
  setFloatSite(site::kRectArea);
  effectiveFooting(in, r);
  resetFloatState();
  return r;
}

FloatFailure computeRectangularResults(const RectangularCase& in, RectangularResults& r) {
  resetFloatState();
  r = RectangularResults{};
  const FoundationCase& soil = in.soil;
  const bool cohesion = !isZero(soil.C);

  // The engine's factors: Kp and Nq as the strip's step 1 forms them.
  setFloatSite(site::kRectNq);
  const Ext sinPhi = sin(radians(soil.Fi));
  const Ext kpNumerator = sinPhi + 1;
  const Ext kpDenominator = Ext(1) - sinPhi;
  const double kp = store(kpNumerator / kpDenominator);
  const Ext tanPhi = tan(radians(soil.Fi));
  const Ext nqExponent = tanPhi * kPi;
  r.Nq = store(exp(nqExponent) * kp);
  setFloatSite(site::kRectNc);
  if (cohesion) {
    const Ext cotPhi = Ext(1) / tanPhi;
    const Ext nqLessOne = Ext(r.Nq) - 1;
    r.Nc = store(cotPhi * nqLessOne);
  }
  setFloatSite(site::kRectNg);
  const Ext nqShifted = in.method == RectangularMethod::kVesic ? Ext(r.Nq) + 1 : Ext(r.Nq) - 1;
  const Ext doubled = nqShifted * 2;
  r.Ng = store(tanPhi * doubled);

  // The effective footing, the smaller side B'.
  setFloatSite(site::kRectArea);
  effectiveFooting(in, r);
  const Ext ratio = Ext(r.Bp) / r.Lp;

  setFloatSite(site::kRectShape);
  if (in.method == RectangularMethod::kVesic) {
    const Ext widening = ratio * tanPhi;
    r.sq = store(Ext(1) + widening);
    const Ext reduction = Ext(0.4L) * ratio;
    r.sg = store(Ext(1) - reduction);
    if (cohesion) {
      const Ext nqOverNc = Ext(r.Nq) / r.Nc;
      const Ext increase = ratio * nqOverNc;
      r.sc = store(Ext(1) + increase);
    }
  } else {
    const Ext increase = ratio * sinPhi;
    r.sq = store(Ext(1) + increase);
    const Ext reduction = Ext(0.3L) * ratio;
    r.sg = store(Ext(1) - reduction);
    if (cohesion) {
      const Ext numerator = Ext(r.sq) * r.Nq - 1;
      const Ext denominator = Ext(r.Nq) - 1;
      r.sc = store(numerator / denominator);
    }
  }
  if (!cohesion) r.sc = 0;

  // Depth factors (Vesic's, after Brinch Hansen): Annex D has none.
  setFloatSite(site::kRectDepth);
  if (in.depthFactors && in.method == RectangularMethod::kVesic) {
    const Ext depthRatio = Ext(soil.D) / soil.B;
    const Ext k = depthRatio.value() <= 1 ? depthRatio : atan(depthRatio);
    const Ext oneLessSin = Ext(1) - sinPhi;
    const Ext squared = oneLessSin * oneLessSin;
    const Ext twiceTan = tanPhi * 2;
    const Ext growth = (twiceTan * squared) * k;
    r.dq = store(Ext(1) + growth);
    if (cohesion) r.dc = store(cohesionFactor(r.dq, soil.Fi, r.Nc));
  }
  if (!cohesion) r.dc = 0;

  // The load's inclination: m between m_L (H along L') and m_B (along B').
  setFloatSite(site::kRectExponent);
  const double alongB = std::fabs(r.turned ? in.HL : in.HB), alongL = std::fabs(r.turned ? in.HB : in.HL);
  const Ext bSquared = Ext(alongB) * alongB;
  const Ext lSquared = Ext(alongL) * alongL;
  r.H = store(sqrt(bSquared + lSquared));
  const Ext onePlusRatio = Ext(1) + ratio;
  const Ext mB = (Ext(2) + ratio) / onePlusRatio;
  const Ext inverse = Ext(r.Lp) / r.Bp;
  const Ext onePlusInverse = Ext(1) + inverse;
  const Ext mL = (Ext(2) + inverse) / onePlusInverse;
  if (isZero(r.H)) {
    r.m = store(mB);
  } else {
    const Ext cosTheta = Ext(alongL) / r.H;
    const Ext sinTheta = Ext(alongB) / r.H;
    const Ext cosSquared = cosTheta * cosTheta;
    const Ext sinSquared = sinTheta * sinTheta;
    const Ext partL = mL * cosSquared;
    const Ext partB = mB * sinSquared;
    r.m = store(partL + partB);
  }
  setFloatSite(site::kRectInclination);
  Ext resisting = Ext(in.V);
  if (cohesion) {
    const Ext cotPhi = Ext(1) / tanPhi;
    const Ext adhesion = (Ext(r.Ap) * soil.C) * cotPhi;
    resisting = resisting + adhesion;
  }
  const Ext share = Ext(r.H) / resisting;
  const Ext base = Ext(1) - share;
  r.iq = store(power(base, r.m));
  const Ext mPlusOne = Ext(r.m) + 1;
  r.ig = store(power(base, mPlusOne));
  r.ic = cohesion ? store(cohesionFactor(r.iq, soil.Fi, r.Nc)) : 0;

  // The ground's inclination, as the strip's.
  setFloatSite(site::kRectGround);
  const Ext omega = radians(Ext(soil.omega));
  const Ext tanOmega = tan(omega);
  const Ext oneLessTan = Ext(1) - tanOmega;
  const Ext slopeSquared = oneLessTan * oneLessTan;
  const Ext cosOmega = cos(omega);
  r.bq = store(cosOmega * slopeSquared);
  r.bg = store(Ext(r.bq) / cosOmega);
  r.bc = cohesion ? store(cohesionFactor(r.bq, soil.Fi, r.Nc)) : 0;

  // c Nc sc dc ic bc + q Nq sq dq iq bq + 1/2 B' gamma Ng sg dg ig bg.
  setFloatSite(site::kRectQlim);
  const WaterCase water = classifyWater(soil.B, soil.D, soil.Zw);
  const double gamM = water == WaterCase::WithinB ? store(meanUnitWeight(soil)) : 0;
  const Ext cohesionTerm = (((((Ext(soil.C) * r.Nc) * r.sc) * r.dc) * r.ic) * r.bc) * in.zc;
  const Ext overburdenTerm = (((((OverburdenQ(water, soil) * r.Nq) * r.sq) * r.dq) * r.iq) * r.bq) * in.zq;
  const Ext halfWidth = Ext(0.5) * r.Bp;
  const Ext gam = SelfWeightGam(water, soil, gamM);
  const Ext selfWeightTerm = ((((((halfWidth * gam) * r.Ng) * r.sg) * r.dg) * r.ig) * r.bg) * in.zg;
  const Ext firstTerms = cohesionTerm + overburdenTerm;
  const Ext soilTerms = firstTerms + selfWeightTerm;
  r.Qlim = store(withWaterTerm(soilTerms, water, soil));

  setFloatSite(site::kRectQese);
  r.Qese = store(Ext(in.V) / r.Ap);
  return floatFailure();
}

FloatFailure computeRectangularUndrainedResults(const RectangularCase& in, double cu, RectangularResults& r) {
  resetFloatState();
  r = RectangularResults{};
  const FoundationCase& soil = in.soil;
  setFloatSite(site::kRectUndrainedArea);
  effectiveFooting(in, r);
  r.Nc = store(Ext(kPi) + 2);
  const Ext ratio = Ext(r.Bp) / r.Lp;
  const Ext widening = Ext(0.2L) * ratio;
  r.sc = store(Ext(1) + widening);

  setFloatSite(site::kRectUndrainedIc);
  const Ext bSquared = Ext(in.HB) * in.HB;
  const Ext lSquared = Ext(in.HL) * in.HL;
  r.H = store(sqrt(bSquared + lSquared));
  const Ext capacity = Ext(r.Ap) * cu;
  const Ext share = Ext(r.H) / capacity;
  const Ext underRoot = Ext(1) - share;
  const Ext root = sqrt(underRoot);
  const Ext onePlus = Ext(1) + root;
  r.ic = store(onePlus * 0.5L);
  const Ext omega = radians(Ext(soil.omega));
  const Ext twiceOmega = Ext(2) * omega;
  const Ext slope = twiceOmega / r.Nc;
  r.bc = store(Ext(1) - slope);

  setFloatSite(site::kRectUndrainedQlim);
  const Ext q = Ext(soil.Gam1) * soil.D;
  const Ext cohesionTerm = ((((Ext(r.Nc) * cu) * r.sc) * r.ic) * r.bc) * in.zc;
  r.Qlim = store(cohesionTerm + q);

  setFloatSite(site::kRectUndrainedQese);
  r.Qese = store(Ext(in.V) / r.Ap);
  return floatFailure();
}

}  // namespace korvanel
