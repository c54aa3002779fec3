// SPDX-License-Identifier: Apache-2.0
#include "engine/kinematic.h"

#include "engine/angles.h"
#include "engine/power.h"
#include "engine/undrained.h"
#include "engine/water.h"

namespace korvanel {
namespace {

// z_c = 1 - 0.32 k_h.
double cohesionReduction(double kh) {
  const Ext reduction = Ext(0.32L) * kh;
  return store(Ext(1) - reduction);
}

// z_q = z_gamma = (1 - k_h / tan phi)^0.35 and z_c, into `k`.
void drainedFactors(double fi, double kh, KinematicResults& k) {
  setFloatSite(site::kKinematicZq);
  if (kh != 0) {
    const Ext tanPhi = tan(radians(fi));
    const Ext ratio = Ext(kh) / tanPhi;
    const Ext base = Ext(1) - ratio;
    k.zq = store(power(base, 0.35L));
  }
  k.zg = k.zq;

  setFloatSite(site::kKinematicZc);
  k.zc = cohesionReduction(kh);
}

}  // namespace

FloatFailure computeKinematicFactors(double fi, double kh, bool undrained, KinematicResults& k) {
  resetFloatState();
  k = KinematicResults{};
  if (undrained) {
    setFloatSite(site::kUndrainedKinematicZc);
    k.zc = cohesionReduction(kh);
  } else {
    drainedFactors(fi, kh, k);
  }
  return floatFailure();
}

FloatFailure computeKinematicLimits(const FoundationCase& in, const BearingResults& r, double kh,
                                    KinematicResults& k) {
  resetFloatState();
  k = KinematicResults{};
  drainedFactors(in.Fi, kh, k);

  const WaterCase water = classifyWater(in.B, in.D, in.Zw);
  const Ext q = OverburdenQ(water, in);
  const Ext gam = SelfWeightGam(water, in, r.GamM);

  // As the ideal step: ((q Nq zq) + (C Nc zc)) + (0.5 B gam Ng zg), + water.
  setFloatSite(site::kKinematicQlimIdeal);
  {
    const Ext overburden = (q * r.Nq) * k.zq;
    const Ext cohesion = (Ext(in.C) * r.Nc) * k.zc;
    const Ext firstTerms = overburden + cohesion;
    const Ext halfWidth = Ext(0.5) * in.B;
    const Ext selfWeight = ((halfWidth * gam) * r.Ng) * k.zg;
    const Ext soilTerms = firstTerms + selfWeight;
    k.QlimIdeal = store(withWaterTerm(soilTerms, water, in));
  }

  // As the load step, on the reduced width.
  setFloatSite(site::kKinematicQlimLoad);
  {
    const Ext overburden = ((q * r.Nq) * k.zq) * r.Iq;
    const Ext cohesion = ((Ext(in.C) * r.Nc) * k.zc) * r.Ic;
    const Ext firstTerms = overburden + cohesion;
    const Ext halfWidth = Ext(0.5) * r.Bred;
    const Ext selfWeight = (((halfWidth * gam) * r.Ng) * k.zg) * r.Ig;
    const Ext soilTerms = firstTerms + selfWeight;
    k.QlimLoad = store(withWaterTerm(soilTerms, water, in));
  }

  // As the ground step.
  setFloatSite(site::kKinematicQlimGround);
  {
    const Ext overburden = (((q * r.Nq) * k.zq) * r.Iq) * r.Bq;
    const Ext cohesion = (((Ext(in.C) * r.Nc) * k.zc) * r.Ic) * r.Bc;
    const Ext firstTerms = overburden + cohesion;
    const Ext halfWidth = Ext(0.5) * r.Bred;
    const Ext selfWeight = ((((halfWidth * gam) * r.Ng) * k.zg) * r.Ig) * r.Bg;
    const Ext soilTerms = firstTerms + selfWeight;
    k.QlimGround = store(withWaterTerm(soilTerms, water, in));
  }
  return floatFailure();
}

FloatFailure computeUndrainedKinematicLimits(const FoundationCase& in, double cu, const BearingResults& r, double kh,
                                             KinematicResults& k) {
  resetFloatState();
  k = KinematicResults{};
  setFloatSite(site::kUndrainedKinematicZc);
  k.zc = cohesionReduction(kh);

  // As the undrained analysis: Nc cu zc (sc ic gc) + q, q = Gam1 D.
  setFloatSite(site::kUndrainedKinematicQlimIdeal);
  const Ext q = Ext(in.Gam1) * in.D;
  const Ext ncCu = Ext(r.Nc) * cu;
  const Ext reduced = ncCu * k.zc;
  k.QlimIdeal = store(reduced + q.value());

  setFloatSite(site::kUndrainedKinematicQlimLoad);
  const Ext sc = undrainedShapeFactor(in, r.Bred);
  const Ext shaped = reduced * sc;
  const Ext loaded = shaped * r.Ic;
  k.QlimLoad = store(loaded + q);

  setFloatSite(site::kUndrainedKinematicQlimGround);
  const Ext sloped = loaded * r.Bc;
  k.QlimGround = store(sloped + q);
  return floatFailure();
}

}  // namespace korvanel
