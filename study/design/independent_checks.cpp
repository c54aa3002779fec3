// SPDX-License-Identifier: Apache-2.0
#include "study/design/independent_checks.h"

#include <cmath>

namespace korvanel::study {

double terzaghiEstimate(const FoundationCase& c, std::optional<double> cu) {
  const double pi = 3.14159265358979323846;
  const double q = c.Zw < c.D ? c.Gam1 * c.Zw + (c.Gam1 - c.GamW) * (c.D - c.Zw) : c.Gam1 * c.D;
  const double water = c.Zw < c.D ? c.GamW * (c.D - c.Zw) : 0.0;
  if (cu) return 5.7 * *cu + c.Gam1 * c.D;
  const double gamma = c.Zw >= c.D + c.B ? c.Gam2 : c.Gam2 - c.GamW;
  const double phi = c.Fi * pi / 180;
  const double a = std::exp((0.75 * pi - phi / 2) * std::tan(phi));
  const double cosine = std::cos(pi / 4 + phi / 2);
  const double nq = a * a / (2 * cosine * cosine);
  const double nc = phi > 0 ? (nq - 1) / std::tan(phi) : 5.7;
  const double ng = 1.5 * (nq - 1) * std::tan(phi);
  return q * nq + c.C * nc + 0.5 * c.B * gamma * ng + water;
}

}  // namespace korvanel::study
