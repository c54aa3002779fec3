// SPDX-License-Identifier: Apache-2.0
#include "study/design/seismic.h"

#include <algorithm>
#include <cmath>

#include "runtime/extended.h"

namespace korvanel::study {

std::optional<AmplificationRow> stratigraphicRow(std::string_view subsoil) {
  // NTC 2018 Tab. 3.2.IV: S_S = a - b F0 a_g/g, bounded by [lower, upper].
  struct Row {
    std::string_view category;
    AmplificationRow row;
  };
  static constexpr Row kRows[] = {
      {"A", {1.00L, 0.00L, 1.00L, 1.00L}},
      {"B", {1.40L, 0.40L, 1.00L, 1.20L}},
      {"C", {1.70L, 0.60L, 1.00L, 1.50L}},
      {"D", {2.40L, 1.50L, 0.90L, 1.80L}},
      {"E", {2.00L, 1.10L, 1.00L, 1.60L}},
  };
  for (const Row& r : kRows) {
    if (r.category == subsoil) return r.row;
  }
  return std::nullopt;
}

std::optional<double> stratigraphicAmplification(std::string_view subsoil, double F0, double ag) {
  const std::optional<AmplificationRow> r = stratigraphicRow(subsoil);
  if (!r) return std::nullopt;
  Extended reduction = r->b * F0;
  reduction = reduction * ag;
  const Extended s = r->a - reduction;
  return static_cast<double>(std::clamp(s, r->lower, r->upper));
}

std::optional<double> topographicAmplification(std::string_view topography) {
  // NTC 2018 Tab. 3.2.V: T1 1.0; T2 1.2; T3 1.2; T4 1.4 (at the top of the
  // relief, where the amplification is largest).
  if (topography == "T1") return 1.0;
  if (topography == "T2" || topography == "T3") return 1.2;
  if (topography == "T4") return 1.4;
  return std::nullopt;
}

SeismicCoefficients seismicCoefficients(const SeismicSite& site) {
  SeismicCoefficients c;
  if (site.VN) {
    const Extended product = static_cast<Extended>(*site.VN) * (site.CU ? *site.CU : 1.0);
    c.VR = static_cast<double>(std::max<Extended>(product, kLeastReferencePeriod));
    c.PVR = site.PVR ? *site.PVR : kPvrSlv;
    const Extended tr = -static_cast<Extended>(*c.VR) / std::log1p(-static_cast<Extended>(*c.PVR));
    c.TR = static_cast<double>(tr);
  }
  if (site.kh) {
    c.kh = *site.kh;
    c.kv = site.kv ? *site.kv : static_cast<double>(static_cast<Extended>(0.5L) * c.kh);
    return c;
  }
  c.fromSite = true;
  c.SS = *stratigraphicAmplification(site.subsoil, *site.F0, *site.ag);
  c.ST = *topographicAmplification(site.topography);
  Extended amax = static_cast<Extended>(c.SS) * c.ST;
  amax = amax * *site.ag;
  c.amax = static_cast<double>(amax);
  c.betaS = site.betaS ? *site.betaS : kBetaSlv;
  c.kh = static_cast<double>(static_cast<Extended>(c.betaS) * c.amax);
  c.kv = site.kv ? *site.kv : static_cast<double>(static_cast<Extended>(0.5L) * c.kh);
  return c;
}

}  // namespace korvanel::study
