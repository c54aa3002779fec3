// SPDX-License-Identifier: Apache-2.0
#include "study/design/settlement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/extended.h"
#include "study/core/check_failures.h"

namespace korvanel::study {
namespace {

constexpr Extended kPiL = 3.14159265358979323846264338327950288L;
constexpr int kMostSublayers = 10000;

// The antiderivatives of the strip's stresses under its centre, without q / pi.
Extended stressZPrimitive(Extended a, Extended z) {
  if (z == 0) return 2 * a * std::log(a * a);
  return 2 * z * std::atan(a / z) + 2 * a * std::log(z * z + a * a);
}
Extended stressXPrimitive(Extended a, Extended z) { return z == 0 ? 0 : 2 * z * std::atan(a / z); }

// The antiderivative of the vertical stress under the corner of a uniformly
// loaded a x b rectangle, without q / 2pi.
Extended cornerStressZPrimitive(Extended a, Extended b, Extended z) {
  const Extended r = std::sqrt(a * a + b * b + z * z);
  const Extended spread = z == 0 ? 0 : z * std::atan(a * b / (z * r));
  return spread + b * std::log((b * b + z * z) / ((r + a) * (r + a))) +
         a * std::log((a * a + z * z) / ((r + b) * (r + b)));
}

// The walk every method makes: each layer from the base down to `depth`,
// its part [top, bottom] settling by `settles(layer, top, bottom)`, summed.
template <typename Settles>
Settlement sumOverLayers(const SoilColumn& soil, Extended depth, Settles&& settles) {
  Settlement out;
  Extended top = 0, total = 0;
  for (std::size_t i = 0; i < soil.layers.size() && top < depth; ++i) {
    const Layer& l = soil.layers[i];
    const Extended bottom = std::min<Extended>(top + l.thickness, depth);
    const Extended s = settles(l, top, bottom, out);
    out.parts.push_back({i, static_cast<double>(top), static_cast<double>(bottom), static_cast<double>(s)});
    total += s;
    top = bottom;
  }
  out.s = static_cast<double>(total);
  return out;
}

// The drainage path of a fine layer: its thickness, or half of it when the
// water leaves by both faces.
Extended drainagePath(const Layer& l) { return static_cast<Extended>(l.thickness) / l.drainageFaces; }

}  // namespace

double columnDepth(const SoilColumn& soil) {
  Extended depth = 0;
  for (const Layer& l : soil.layers) depth += l.thickness;
  return static_cast<double>(depth);
}

std::size_t layerAt(const SoilColumn& soil, double z) {
  Extended bottom = 0;
  for (std::size_t i = 0; i < soil.layers.size(); ++i) {
    bottom += soil.layers[i].thickness;
    if (z < bottom) return i;
  }
  return soil.layers.empty() ? 0 : soil.layers.size() - 1;
}

namespace {

// sigma'_v0 at the base: Gam1 above it, submerged below the water table.
Extended baseOverburden(const SoilColumn& soil) {
  const Extended D = soil.D, Zw = soil.Zw, w = soil.GamW;
  Extended sigma = 0;
  const Extended dry = std::clamp<Extended>(Zw, 0, D);
  sigma += soil.Gam1 * dry;
  sigma += (soil.Gam1 - w) * (D - dry);
  return sigma;
}

// Layer `l` from `top` to `bottom` added to `sigma`, split at the water table.
void addLayer(const SoilColumn& soil, const Layer& l, Extended top, Extended bottom, Extended& sigma) {
  const Extended waterBelowBase = static_cast<Extended>(soil.Zw) - soil.D;
  const Extended dryBottom = std::clamp<Extended>(waterBelowBase, top, bottom);
  sigma += l.gamma * (dryBottom - top);
  sigma += (l.gammaSat - static_cast<Extended>(soil.GamW)) * (bottom - dryBottom);
}

}  // namespace

double effectiveOverburden(const SoilColumn& soil, double z) {
  Extended sigma = baseOverburden(soil);
  // The layers, each split at the water table.
  Extended top = 0;
  const Extended target = z;
  for (const Layer& l : soil.layers) {
    if (top >= target) break;
    const Extended bottom = std::min<Extended>(top + l.thickness, target);
    addLayer(soil, l, top, bottom, sigma);
    top = bottom;
  }
  return static_cast<double>(sigma);
}

OverburdenProfile::OverburdenProfile(const SoilColumn& soil) : soil_(&soil) {
  tops_.reserve(soil.layers.size());
  above_.reserve(soil.layers.size());
  Extended sigma = baseOverburden(soil), top = 0;
  for (const Layer& l : soil.layers) {
    tops_.push_back(top);
    above_.push_back(sigma);
    const Extended bottom = top + l.thickness;
    addLayer(soil, l, top, bottom, sigma);
    top = bottom;
  }
}

double OverburdenProfile::at(double z) const {
  const Extended target = z;
  // The layers the walk adds are those whose top lies above the depth; all
  // but the last of them whole.
  const std::size_t k = static_cast<std::size_t>(std::lower_bound(tops_.begin(), tops_.end(), target) - tops_.begin());
  if (k == 0) return static_cast<double>(baseOverburden(*soil_));
  const std::size_t i = k - 1;
  Extended sigma = above_[i];
  const Extended bottom = std::min<Extended>(tops_[i] + soil_->layers[i].thickness, target);
  addLayer(*soil_, soil_->layers[i], tops_[i], bottom, sigma);
  return static_cast<double>(sigma);
}

double stripStressZ(double q, double width, double z) {
  const Extended a = static_cast<Extended>(width) / 2;
  const Extended alpha = z == 0 ? kPiL : 2 * std::atan(a / z);
  return static_cast<double>(q / kPiL * (alpha + std::sin(alpha)));
}

double stripStressX(double q, double width, double z) {
  const Extended a = static_cast<Extended>(width) / 2;
  const Extended alpha = z == 0 ? kPiL : 2 * std::atan(a / z);
  return static_cast<double>(q / kPiL * (alpha - std::sin(alpha)));
}

double stripStressZIntegral(double q, double width, double z1, double z2) {
  const Extended a = static_cast<Extended>(width) / 2;
  return static_cast<double>(q / kPiL * (stressZPrimitive(a, z2) - stressZPrimitive(a, z1)));
}

double stripStressXIntegral(double q, double width, double z1, double z2) {
  const Extended a = static_cast<Extended>(width) / 2;
  return static_cast<double>(q / kPiL * (stressXPrimitive(a, z2) - stressXPrimitive(a, z1)));
}

double rectangleStressZ(double q, double width, double length, double z) {
  if (z == 0) return q;
  const Extended a = static_cast<Extended>(width) / 2, b = static_cast<Extended>(length) / 2;
  const Extended zz = z;
  const Extended r = std::sqrt(a * a + b * b + zz * zz);
  const Extended corner =
      std::atan(a * b / (zz * r)) + a * b * zz / r * (1 / (a * a + zz * zz) + 1 / (b * b + zz * zz));
  return static_cast<double>(4 * (q / (2 * kPiL)) * corner);
}

double rectangleStressInvariant(double q, double width, double length, double nu, double z) {
  const Extended scale = 4 * (1 + static_cast<Extended>(nu)) * (q / kPiL);
  if (z == 0) return static_cast<double>(scale * (kPiL / 2));
  const Extended a = static_cast<Extended>(width) / 2, b = static_cast<Extended>(length) / 2;
  const Extended zz = z;
  const Extended r = std::sqrt(a * a + b * b + zz * zz);
  return static_cast<double>(scale * std::atan(a * b / (zz * r)));
}

double rectangleStressInvariantIntegral(double q, double width, double length, double nu, double z1, double z2) {
  const Extended a = static_cast<Extended>(width) / 2, b = static_cast<Extended>(length) / 2;
  const auto primitive = [&](Extended z) {
    const Extended r = std::sqrt(a * a + b * b + z * z);
    const Extended spread = z == 0 ? 0 : z * std::atan(a * b / (z * r));
    return spread + b / 2 * std::log((b * b + z * z) / ((r + a) * (r + a))) +
           a / 2 * std::log((a * a + z * z) / ((r + b) * (r + b)));
  };
  const Extended difference = primitive(z2) - primitive(z1);
  return static_cast<double>(4 * (1 + static_cast<Extended>(nu)) * (q / kPiL) * difference);
}

double rectangleStressZIntegral(double q, double width, double length, double z1, double z2) {
  const Extended a = static_cast<Extended>(width) / 2, b = static_cast<Extended>(length) / 2;
  const Extended difference = cornerStressZPrimitive(a, b, z2) - cornerStressZPrimitive(a, b, z1);
  return static_cast<double>(4 * (q / (2 * kPiL)) * difference);
}

double influenceDepth(const SoilColumn& soil, double q, double width, double fraction, bool& bottom) {
  return influenceDepth(soil, q, FootingPlan{width, std::nullopt}, fraction, bottom);
}

double influenceDepth(const SoilColumn& soil, double q, const FootingPlan& plan, double fraction, bool& bottom) {
  const double end = columnDepth(soil);
  const OverburdenProfile overburden(soil);
  const auto excess = [&](double z) {
    const double stress =
        plan.length ? rectangleStressZ(q, plan.width, *plan.length, z) : stripStressZ(q, plan.width, z);
    return static_cast<Extended>(stress) - static_cast<Extended>(fraction) * overburden.at(z);
  };
  bottom = excess(end) > 0;
  if (bottom) return end;
  // dsigma_z falls with depth and sigma'_v0 grows wherever the effective
  // unit weight is positive: the first depth where the stress increment
  // reaches the fraction, by bisection to 1e-12 of the column.
  double lo = 0, hi = end;
  if (!(excess(lo) > 0)) return 0;
  for (int i = 0; i < 200 && hi - lo > 1e-12 * std::max(1.0, end); ++i) {
    const double mid = lo + (hi - lo) / 2;
    (excess(mid) > 0 ? lo : hi) = mid;
  }
  return hi;
}

double consolidationDepth(const SoilColumn& soil, double depth, bool& extended) {
  extended = false;
  Extended reach = depth, top = 0;
  // Of the layers above: any coarse one, the least E_oed (a softer layer is
  // softer than every one above when it is below the least), the largest
  // Cc / (1 + e0).
  bool coarseAbove = false;
  std::optional<double> leastModulusAbove, mostCompressibleAbove;
  for (std::size_t i = 0; i < soil.layers.size(); ++i) {
    const Layer& l = soil.layers[i];
    const Extended bottom = top + l.thickness;
    if (l.material == LayerMaterial::kFine) {
      if (top < reach) {
        reach = std::max(reach, bottom);
      } else {
        // Softer than every layer above it, by what both give: below the
        // least modulus and above the largest compression index of the
        // layers above (kept as the walk goes down: one pass, not one per
        // layer).
        bool softer = true, compared = false;
        if (l.Eoed && leastModulusAbove) {
          compared = true;
          softer = softer && *l.Eoed < *leastModulusAbove;
        }
        if (l.Cc && l.e0 && mostCompressibleAbove) {
          compared = true;
          softer = softer && *l.Cc / (1 + *l.e0) > *mostCompressibleAbove;
        }
        if (compared ? softer : coarseAbove) {
          reach = bottom;
          extended = true;
        }
      }
    }
    coarseAbove = coarseAbove || l.material == LayerMaterial::kCoarse;
    if (l.Eoed) leastModulusAbove = leastModulusAbove ? std::min(*leastModulusAbove, *l.Eoed) : *l.Eoed;
    if (l.Cc && l.e0) {
      const double index = *l.Cc / (1 + *l.e0);
      mostCompressibleAbove = mostCompressibleAbove ? std::max(*mostCompressibleAbove, index) : index;
    }
    top = bottom;
  }
  return static_cast<double>(reach);
}

double degreeOfConsolidation(double Tv) {
  if (!(Tv > 0)) return 0;
  Extended sum = 0;
  for (int m = 0; m < 100000; ++m) {
    const Extended M = kPiL * (2 * m + 1) / 2;
    const Extended term = 2 / (M * M) * std::exp(-M * M * Tv);
    sum += term;
    if (term < 1e-19L) break;
  }
  return static_cast<double>(1 - sum);
}

namespace {

// The vertical stress under the centre of the footing, and its integral.
double planStressZ(double q, const FootingPlan& plan, double z) {
  return plan.length ? rectangleStressZ(q, plan.width, *plan.length, z) : stripStressZ(q, plan.width, z);
}
double planStressZIntegral(double q, const FootingPlan& plan, double z1, double z2) {
  return plan.length ? rectangleStressZIntegral(q, plan.width, *plan.length, z1, z2)
                     : stripStressZIntegral(q, plan.width, z1, z2);
}
// The vertical strain's integral of an elastic layer: plane strain for the
// strip, (1 + nu) / E [(1 - nu) dsigma_z - nu dsigma_x]; for a rectangle
// [(1 + nu) dsigma_z - nu theta] / E.
Extended elasticStrainIntegral(double q, const FootingPlan& plan, Extended E, Extended nu, Extended top,
                               Extended bottom) {
  const double z1 = static_cast<double>(top), z2 = static_cast<double>(bottom);
  const Extended iz = planStressZIntegral(q, plan, z1, z2);
  if (!plan.length) {
    const Extended ix = stripStressXIntegral(q, plan.width, z1, z2);
    return (1 + nu) / E * ((1 - nu) * iz - nu * ix);
  }
  const Extended theta =
      rectangleStressInvariantIntegral(q, plan.width, *plan.length, static_cast<double>(nu), z1, z2);
  return ((1 + nu) * iz - nu * theta) / E;
}

}  // namespace

Settlement oedometricSettlement(const SoilColumn& soil, double q, double width, double depth, double sublayer,
                                std::optional<LayerMaterial> only) {
  return oedometricSettlement(soil, q, FootingPlan{width, std::nullopt}, depth, sublayer, only);
}

Settlement oedometricSettlement(const SoilColumn& soil, double q, const FootingPlan& plan, double depth,
                                double sublayer, std::optional<LayerMaterial> only) {
  const OverburdenProfile overburden(soil);
  return sumOverLayers(soil, depth, [&](const Layer& l, Extended top, Extended bottom, Settlement& out) -> Extended {
    if (only && l.material != *only) return 0;  // not counted by this method
    if (l.Eoed) {
      return planStressZIntegral(q, plan, static_cast<double>(top), static_cast<double>(bottom)) / *l.Eoed;
    }
    if (!(l.Cc && l.Cr && l.e0 && (l.sigmaP || l.OCR))) return 0;
    const Extended h = bottom - top;
    // At most kMostSublayers per layer, whatever the thickness and
    // `sublayer` ask: the time stays bounded.
    const Extended wanted = std::ceil(h / sublayer - 1e-9L);
    const int n = wanted >= kMostSublayers ? kMostSublayers : std::max(1, static_cast<int>(wanted));
    if (wanted > kMostSublayers) out.tooManySublayers = true;
    const Extended dh = h / n;
    Extended s = 0;
    for (int k = 0; k < n; ++k) {
      const double z = static_cast<double>(top + dh * (k + 0.5L));
      const Extended s0 = overburden.at(z);
      const Extended ds = planStressZ(q, plan, z);
      const Extended sp = l.sigmaP ? static_cast<Extended>(*l.sigmaP) : s0 * *l.OCR;
      const Extended sf = s0 + ds;
      Extended strain = 0;
      if (sf <= sp) {
        strain = *l.Cr * std::log10(sf / s0);  // recompression only
      } else if (s0 >= sp) {
        strain = *l.Cc * std::log10(sf / s0);  // normally consolidated
      } else {
        strain = *l.Cr * std::log10(sp / s0) + *l.Cc * std::log10(sf / sp);
      }
      s += dh / (1 + *l.e0) * strain;
    }
    return s;
  });
}

Settlement elasticSettlement(const SoilColumn& soil, double q, double width, double depth,
                             std::optional<LayerMaterial> only) {
  return elasticSettlement(soil, q, FootingPlan{width, std::nullopt}, depth, only);
}

Settlement elasticSettlement(const SoilColumn& soil, double q, const FootingPlan& plan, double depth,
                             std::optional<LayerMaterial> only) {
  return sumOverLayers(soil, depth, [&](const Layer& l, Extended top, Extended bottom, Settlement&) -> Extended {
    if (!l.E || !l.nu || (only && l.material != *only)) return 0;
    return elasticStrainIntegral(q, plan, *l.E, *l.nu, top, bottom);
  });
}

Settlement undrainedSettlement(const SoilColumn& soil, double q, double width, double depth) {
  return undrainedSettlement(soil, q, FootingPlan{width, std::nullopt}, depth);
}

Settlement undrainedSettlement(const SoilColumn& soil, double q, const FootingPlan& plan, double depth) {
  return sumOverLayers(soil, depth, [&](const Layer& l, Extended top, Extended bottom, Settlement&) -> Extended {
    if (l.material != LayerMaterial::kFine || !l.Eu) return 0;
    if (plan.length) return elasticStrainIntegral(q, plan, *l.Eu, 0.5L, top, bottom);
    const Extended iz = stripStressZIntegral(q, plan.width, static_cast<double>(top), static_cast<double>(bottom));
    const Extended ix = stripStressXIntegral(q, plan.width, static_cast<double>(top), static_cast<double>(bottom));
    // (1 + nu) / E_u ((1 - nu) iz - nu ix) with nu = 0.5.
    return 0.75L / *l.Eu * (iz - ix);
  });
}

double schmertmannFactor(double z, double width, double peak) {
  const Extended B = width;
  if (z < 0 || z >= 4 * B) return 0;
  if (z <= B) return static_cast<double>(0.2L + (peak - 0.2L) * (z / B));
  return static_cast<double>(peak * (4 * B - z) / (3 * B));
}

namespace {

// Between the axisymmetric profile (0) and the plane-strain one (1), by L/B.
Extended planeStrainShare(double width, double length) {
  const Extended ratio = static_cast<Extended>(std::max(width, length)) / std::min(width, length);
  return std::clamp<Extended>((ratio - 1) / 9, 0, 1);
}

}  // namespace

double schmertmannPeakDepth(double width, double length) {
  const Extended B = std::min(width, length);
  return static_cast<double>(B * (0.5L + 0.5L * planeStrainShare(width, length)));
}

double schmertmannFactor(double z, double width, double length, double peak) {
  const Extended B = std::min(width, length);
  const Extended share = planeStrainShare(width, length);
  const Extended base = 0.1L + 0.1L * share;
  const Extended top = B * (0.5L + 0.5L * share), end = B * (2 + 2 * share);
  if (z < 0 || z >= end) return 0;
  if (z <= top) return static_cast<double>(base + (peak - base) * (z / top));
  return static_cast<double>(peak * (end - z) / (end - top));
}

Settlement schmertmannSettlement(const SoilColumn& soil, double dp, double width, double years,
                                 std::optional<LayerMaterial> only) {
  return schmertmannSettlement(soil, dp, FootingPlan{width, std::nullopt}, years, only);
}

Settlement schmertmannSettlement(const SoilColumn& soil, double dp, const FootingPlan& plan, double years,
                                 std::optional<LayerMaterial> only) {
  const double width = plan.width;
  // The strip's profile (0.2, B, 4B), or the rectangle's between it and the
  // axisymmetric one.
  // Its end is four times the peak's depth in both: 4B for the strip, 2B for
  // a square.
  const Extended peakDepth = plan.length ? schmertmannPeakDepth(width, *plan.length) : width;
  const Extended end = 4 * peakDepth;
  const auto factorAt = [&](Extended z, Extended peak) {
    return plan.length ? schmertmannFactor(static_cast<double>(z), width, *plan.length, static_cast<double>(peak))
                       : schmertmannFactor(static_cast<double>(z), width, static_cast<double>(peak));
  };
  const Extended sigmaBase = effectiveOverburden(soil, 0);
  const Extended sigmaPeak = effectiveOverburden(soil, static_cast<double>(peakDepth));
  const Extended peak = 0.5L + 0.1L * std::sqrt(dp / sigmaPeak);
  const Extended c1 = std::max<Extended>(0.5L, 1 - 0.5L * sigmaBase / dp);
  const Extended c2 = 1 + 0.2L * std::log10(std::max(years, 0.1) / 0.1L);
  // I_z is linear between 0, its peak and its end: its integral over a part
  // of a layer is exact by the trapezoid rule once split at those depths.
  const auto integral = [&](Extended z1, Extended z2) {
    Extended sum = 0;
    Extended points[] = {z1, peakDepth, end, z2};
    std::sort(points, points + 4);
    for (int k = 0; k < 3; ++k) {
      const Extended a = std::max(points[k], z1), b = std::min(points[k + 1], z2);
      if (b <= a) continue;
      sum += (b - a) * (static_cast<Extended>(factorAt(a, peak)) + factorAt(b, peak)) / 2;
    }
    return sum;
  };
  return sumOverLayers(soil, end, [&](const Layer& l, Extended top, Extended bottom, Settlement&) -> Extended {
    const std::optional<double> E = l.qc ? std::optional<double>(static_cast<double>(3.5L * *l.qc)) : l.E;
    if (!E || (only && l.material != *only)) return 0;
    return c1 * c2 * dp * integral(top, bottom) / *E;
  });
}

std::string_view settlementMethodName(SettlementMethod method) {
  switch (method) {
    case SettlementMethod::kOedometric: return "oedometric";
    case SettlementMethod::kElastic: return "elastic";
    case SettlementMethod::kSchmertmann: return "schmertmann";
  }
  return "";
}

std::optional<SettlementMethod> settlementMethodNamed(std::string_view name) {
  for (const SettlementMethod m : {SettlementMethod::kOedometric, SettlementMethod::kElastic,
                                   SettlementMethod::kSchmertmann}) {
    if (settlementMethodName(m) == name) return m;
  }
  return std::nullopt;
}

StripLoad stripLoad(double V, double ecc, double B, double D, double Gam1) {
  const Extended width = static_cast<Extended>(B) - 2 * std::fabs(static_cast<Extended>(ecc));
  StripLoad load;
  load.width = static_cast<double>(width);
  if (width > 0) load.qNet = static_cast<double>(V / width - static_cast<Extended>(Gam1) * D);
  return load;
}

StripLoad rectangleLoad(double V, double Bp, double Lp, double D, double Gam1) {
  StripLoad load;
  load.width = Bp;
  load.length = Lp;
  if (Bp > 0 && Lp > 0) {
    const Extended area = static_cast<Extended>(Bp) * Lp;
    load.qNet = static_cast<double>(V / area - static_cast<Extended>(Gam1) * D);
  }
  return load;
}

double SettlementCheck::utilisation() const {
  return failedAt.empty() ? Us : std::numeric_limits<double>::infinity();
}

SettlementCheck checkSettlement(const SoilColumn& soil, const SettlementOptions& options, SettlementMethod method,
                                StripLoad immediate, StripLoad consolidation) {
  SettlementCheck c;
  c.method = method;
  c.immediate = immediate;
  c.consolidation = consolidation;
  c.sAdm = options.sAdm;
  if (!(immediate.width > 0) || !(consolidation.width > 0) || !(immediate.length.value_or(1) > 0) ||
      !(consolidation.length.value_or(1) > 0)) {
    c.failedAt = checkFailureCode(CheckFailure::kNoReducedWidth);
    return c;
  }
  // A net pressure of no sign unloads the soil: nothing settles.
  const double qi = std::max(0.0, immediate.qNet), qc = std::max(0.0, consolidation.qNet);
  const FootingPlan plan{immediate.width, immediate.length};
  const FootingPlan consolidationPlan{consolidation.width, consolidation.length};
  c.depth = influenceDepth(soil, qi, plan, options.fraction, c.depthAtBottom);
  switch (method) {
    case SettlementMethod::kOedometric:
      c.sImmediate = oedometricSettlement(soil, qi, plan, c.depth, options.sublayer, LayerMaterial::kCoarse).s;
      break;
    case SettlementMethod::kElastic: {
      const double depth = options.rigidBase ? columnDepth(soil) : c.depth;
      c.depth = depth;
      c.depthAtBottom = options.rigidBase || c.depthAtBottom;
      c.sImmediate = elasticSettlement(soil, qi, plan, depth, LayerMaterial::kCoarse).s;
      break;
    }
    case SettlementMethod::kSchmertmann:
    {
      // The profile's end: 4B for the strip, four times the peak's depth for
      // a rectangle (2B for a square).
      const double end =
          plan.length ? 4 * schmertmannPeakDepth(plan.width, *plan.length) : 4 * immediate.width;
      c.depth = std::min(end, columnDepth(soil));
      c.depthAtBottom = end >= columnDepth(soil);
      c.sImmediate = qi > 0 ? schmertmannSettlement(soil, qi, plan, options.creepYears, LayerMaterial::kCoarse).s : 0;
      break;
    }
  }
  // The clays settle at once too, undrained, over the depth they consolidate
  // to under this load (EN 1997-1 §6.6.2(2): immediate settlement of
  // saturated soils at constant volume).
  {
    bool extended = false;
    bool atBottom = false;
    const double reach = consolidationDepth(
        soil, influenceDepth(soil, qi, plan, options.fraction, atBottom), extended);
    c.sUndrained = undrainedSettlement(soil, qi, plan, reach).s;
    c.sImmediate = static_cast<double>(static_cast<Extended>(c.sImmediate) + c.sUndrained);
  }
  // The consolidation's own influence depth, under the quasi-permanent load
  // (the report marks where the immediate load's reaches the bottom).
  bool consolidationAtBottom = false;
  const double influence = influenceDepth(soil, qc, consolidationPlan, options.fraction, consolidationAtBottom);
  c.consolidationDepth = consolidationDepth(soil, influence, c.consolidationExtended);
  const Settlement fine =
      oedometricSettlement(soil, qc, consolidationPlan, c.consolidationDepth, options.sublayer, LayerMaterial::kFine);
  c.sConsolidation = fine.s;
  if (fine.tooManySublayers) {
    // Conservative: a sum that cannot stand for the integral is no result.
    c.failedAt = checkFailureCode(CheckFailure::kTooManySublayers);
    return c;
  }
  c.sTotal = static_cast<double>(static_cast<Extended>(c.sImmediate) + c.sConsolidation);
  c.Us = static_cast<double>(c.sTotal / static_cast<Extended>(options.sAdm));
  // Inputs at the edge of the numbers (a modulus of 1e-300 kPa, a layer
  // 1e308 m thick) make a sum overflow or lose its meaning: no result.
  for (const double v : {immediate.qNet, c.depth, c.consolidationDepth, c.sImmediate, c.sConsolidation, c.sTotal, c.Us}) {
    if (!std::isfinite(v)) {
      c.failedAt = checkFailureCode(CheckFailure::kSettlementNotFinite);
      return c;
    }
  }
  c.passes = c.sTotal <= options.sAdm;

  // Consolidation in time, layer by layer: T_v = c_v t / H_dr^2 with H_dr the
  // thickness (one drained face) or half of it (two).
  bool everyFineLayerHasCv = true;
  Extended slowest = 0;
  for (const LayerSettlement& part : fine.parts) {
    const Layer& l = soil.layers[part.layer];
    if (l.material != LayerMaterial::kFine || part.s == 0) continue;
    if (!l.cv) {
      everyFineLayerHasCv = false;
      continue;
    }
    const Extended drainage = drainagePath(l);
    slowest = std::max(slowest, 0.848L * drainage * drainage / *l.cv);
  }
  if (everyFineLayerHasCv) {
    if (c.sConsolidation > 0) c.t90 = static_cast<double>(slowest);
    for (const double t : options.times) {
      Extended s = c.sImmediate;
      for (const LayerSettlement& part : fine.parts) {
        const Layer& l = soil.layers[part.layer];
        if (l.material != LayerMaterial::kFine || part.s == 0) continue;
        const Extended drainage = drainagePath(l);
        s += part.s * degreeOfConsolidation(static_cast<double>(*l.cv * t / (drainage * drainage)));
      }
      c.atTimes.push_back(static_cast<double>(s));
    }
  }
  return c;
}

}  // namespace korvanel::study
