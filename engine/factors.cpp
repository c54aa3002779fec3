// SPDX-License-Identifier: Apache-2.0
#include "engine/angles.h"
#include "engine/engine.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

void computeFactors(const FoundationCase& in, BearingResults& r) {
  // Kp = (sin phi + 1) / (1 - sin phi); Fi = 90 divides by zero.
  setFloatSite(site::kKp);
  const Ext sinPhi = sin(radians(in.Fi));
  const Ext kpNumerator = sinPhi + 1;
  const Ext kpDenominator = Ext(1) - sinPhi;
  r.Kp = store(kpNumerator / kpDenominator);

  // Nq = e^(tan phi * pi) * Kp. The tangent serves Nc and Ng too: the same
  // conversion of the same angle gives the same value every time.
  setFloatSite(site::kNq);
  const Ext tanPhi = tan(radians(in.Fi));
  const Ext nqExponent = tanPhi * kPi;
  r.Nq = store(exp(nqExponent) * r.Kp);

  // Nc = cot phi * (Nq - 1), cot = 1 / tan; not evaluated at all when C = 0,
  // so Fi = 0 fails here only with cohesion.
  setFloatSite(site::kNc);
  if (isZero(in.C)) {
    r.Nc = 0;
  } else {
    const Ext cotPhi = Ext(1) / tanPhi;
    const Ext nqLessOne = Ext(r.Nq) - 1;
    r.Nc = store(cotPhi * nqLessOne);
  }

  // Ng = tan phi * ((Nq + 1) * 2).
  setFloatSite(site::kNg);
  const Ext nqPlusOne = Ext(r.Nq) + 1;
  const Ext doubled = nqPlusOne * 2;
  r.Ng = store(tanPhi * doubled);
}

KORVANEL_PASS_END
}  // namespace korvanel
