// SPDX-License-Identifier: Apache-2.0
#include "engine/undrained.h"

#include "engine/angles.h"
#include "engine/engine.h"
#include "failuremode/rigidity_check.h"

namespace korvanel {

Ext undrainedShapeFactor(const FoundationCase& in, double Bred) {
  if (isZero(in.BsuL)) return Ext(1);
  const Ext length = Ext(in.B) / in.BsuL;
  const Ext widthOverLength = Ext(Bred) / length;
  const Ext shape = Ext(0.2L) * widthOverLength;
  return Ext(1) + shape;
}

FloatFailure computeUndrainedResults(const FoundationCase& in, double cu, BearingResults& r) {
  resetFloatState();
  r = BearingResults{};

  setFloatSite(site::kUndrainedNc);
  r.Nc = store(Ext(kPi) + 2);

  // The reduced width as the engine forms it.
  setFloatSite(site::kUndrainedBred);
  const Ext twiceEcc = Ext(2) * in.ecc;
  r.Bred = store(Ext(in.B) - twiceEcc);

  // ic = 1/2 (1 + sqrt(1 - H / (Bred cu))): a negative root means that the
  // base cannot carry H at all.
  setFloatSite(site::kUndrainedIc);
  const Ext capacity = Ext(r.Bred) * cu;
  const Ext ratio = Ext(in.H) / capacity;
  const Ext underRoot = Ext(1) - ratio;
  const Ext root = sqrt(underRoot);
  const Ext onePlus = Ext(1) + root;
  r.Ic = store(onePlus * 0.5L);

  // gc = 1 - 2 omega / (pi + 2), from the stored Nc.
  setFloatSite(site::kUndrainedGc);
  const Ext omega = radians(Ext(in.omega));
  const Ext twiceOmega = Ext(2) * omega;
  const Ext slope = twiceOmega / r.Nc;
  r.Bc = store(Ext(1) - slope);

  // q = Gam1 D, the total overburden.
  setFloatSite(site::kUndrainedQlimIdeal);
  const Ext q = Ext(in.Gam1) * in.D;
  const Ext ncCu = Ext(r.Nc) * cu;
  r.QlimIdeal = store(ncCu + q.value());

  // sc = 1 + 0.2 Bred / L' with L' = B / BsuL; 1 for a strip.
  setFloatSite(site::kUndrainedQlimLoad);
  const Ext sc = undrainedShapeFactor(in, r.Bred);
  const Ext shaped = ncCu * sc;
  const Ext loaded = shaped * r.Ic;
  r.QlimLoad = store(loaded + q);

  setFloatSite(site::kUndrainedQlimGround);
  const Ext sloped = loaded * r.Bc;
  r.QlimGround = store(sloped + q);

  computeVerdicts(in, r);
  // The failure mode with phi = 0 and the undrained strength as cohesion.
  FoundationCase total = in;
  total.Fi = 0;
  total.C = cu;
  computeRigidityCheck(total, r);
  return floatFailure();
}

}  // namespace korvanel
