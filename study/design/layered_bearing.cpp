// SPDX-License-Identifier: Apache-2.0
#include "study/design/layered_bearing.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "model/fields.h"
#include "runtime/extended.h"
#include "study/core/check_failures.h"
#include "study/design/isolated_footing.h"

namespace korvanel::study {
namespace {

// One analysis of layer `i` on the equivalent strip at its top, depth `z`.
WeakerLayerBearing checkLayer(const FoundationCase& input, const SoilColumn& soil, const OverburdenProfile& overburden,
                              const CaseFile& caseFile, const CombinationResult& r, std::size_t i, double z,
                              double effectiveWidth, Analysis analysis) {
  const Layer& l = soil.layers[i];
  const Combination& c = r.combination;
  WeakerLayerBearing w;
  w.layer = i;
  w.name = l.name;
  w.analysis = analysis;
  w.z = z;
  w.width = static_cast<double>(static_cast<Extended>(effectiveWidth) + z);
  w.depth = static_cast<double>(static_cast<Extended>(input.D) + z);
  // The total overburden at the strip's base: the effective one and the
  // water's pressure below the water table.
  const Extended pore = static_cast<Extended>(input.GamW) * std::max<Extended>(0, static_cast<Extended>(w.depth) - input.Zw);
  const Extended total = static_cast<Extended>(overburden.at(z)) + pore;
  FoundationCase strip = input;
  strip.B = w.width;
  strip.D = w.depth;
  strip.ecc = 0;
  strip.H = std::fabs(r.HD);
  // One unit weight above the strip's base that gives the total overburden
  // there: the engine's q is then the effective one, and its water term the
  // pore pressure.
  strip.Gam1 = divided(static_cast<double>(total / w.depth), c.soil.gamma);
  strip.Gam2 = divided(input.Zw < w.depth ? l.gammaSat : l.gamma, c.soil.gamma);
  if (analysis == Analysis::kDrained) {
    w.FiD = designAngle(*l.Fi, c.soil.phi);
    w.CD = divided(l.C.value_or(0), c.soil.c);
  } else {
    w.cuD = divided(*l.cu, c.soil.cu);
  }
  strip.Fi = w.FiD;
  strip.C = w.CD;
  const Extended sigma = static_cast<Extended>(strip.Gam1) * strip.D;
  w.sigmaV = static_cast<double>(sigma);
  // The net load of the base, over its effective width (area).
  Extended replaced = static_cast<Extended>(input.Gam1) * input.D;
  replaced = replaced * effectiveWidth;
  if (r.rectangleCase) replaced = replaced * r.rectangle.Lp;
  w.ED = static_cast<double>(std::max<Extended>(0, static_cast<Extended>(r.VD) - replaced));
  w.VD = static_cast<double>(static_cast<Extended>(w.ED) + sigma * w.width);
  DesignBearing b;
  if (r.rectangleCase) {
    // The equivalent rectangle: each side of the effective footing spread by
    // z, in the footing's own orientation; the engine names the smaller B'.
    const RectangularResults& base = r.rectangle;
    const double alongB = base.turned ? base.Lp : base.Bp, alongL = base.turned ? base.Bp : base.Lp;
    RectangularCase rc = *r.rectangleCase;
    rc.soil = strip;
    rc.soil.B = static_cast<double>(static_cast<Extended>(alongB) + z);
    rc.L = static_cast<double>(static_cast<Extended>(alongL) + z);
    rc.eB = rc.eL = 0;
    rc.depthFactors = false;
    w.width = std::min(rc.soil.B, rc.L);
    w.length = std::max(rc.soil.B, rc.L);
    Extended area = static_cast<Extended>(w.width) * w.length;
    w.VD = static_cast<double>(static_cast<Extended>(w.ED) + sigma * area);
    rc.V = w.VD;
    b.point.input = rc.soil;
    b.point.input.V = w.VD;
    b.point.analysis = analysis;
    b.point.cu = w.cuD;
    RectangularResults out;
    b.point.failure = rectangularBearing(rc, analysis, w.cuD, r.kh, out, b.kinematic, b.failedAt);
    if (b.point.failure.code == 0 && b.failedAt.empty()) b.QlimD = out.Qlim;
    w.rectangle = out;
  } else {
    b = designBearing(strip, w.VD, false, caseFile, analysis, w.cuD, r.kh);
  }
  w.point = std::move(b.point);
  if (w.point.failure.code != 0) {
    w.failedAt = std::string(kWeakerLayerFailurePrefix) + std::string(siteName(w.point.failure.site));
  } else if (!b.failedAt.empty()) {
    w.failedAt = std::string(kWeakerLayerFailurePrefix) + b.failedAt;
  } else if (b.QlimD) {
    w.QlimD = b.QlimD;
    Extended rd = static_cast<Extended>(*b.QlimD) - sigma;
    rd = rd * w.width;
    if (w.rectangle) rd = rd * w.length;
    rd = rd / c.resistance.bearing;
    w.RD = static_cast<double>(rd);
    if (!(*w.RD > 0)) {
      w.failedAt = checkFailureCode(CheckFailure::kNoWeakerLayerResistance);
    } else {
      w.U = static_cast<double>(static_cast<Extended>(w.ED) / *w.RD);
    }
  }
  return w;
}

}  // namespace

double failureDepth(double B, double phi) {
  const Extended p = radiansOf(phi);
  const Extended tanPhi = tanl(p);
  const Extended theta = kPi / 4 + p / 2;
  Extended z = static_cast<Extended>(B) * cosl(p);
  z = z * expl(theta * tanPhi);
  z = z / (2 * cosl(theta));
  return static_cast<double>(std::max<Extended>(z, 2.0L * B));
}

double failureBottom(const FoundationCase& input, double phi) {
  return static_cast<double>(static_cast<Extended>(input.D) + failureDepth(input.B, phi));
}

bool hasStrength(const Layer& layer) { return layer.Fi.has_value() || layer.cu.has_value(); }

std::optional<WeakerLayerBearing> checkWeakerLayers(const FoundationCase& input, const SoilColumn& soil,
                                                    const CaseFile& caseFile, const CombinationResult& r,
                                                    std::vector<LayerUtilisation>* each) {
  if (each != nullptr) each->clear();
  if (r.kind != CombinationKind::kSlu && r.kind != CombinationKind::kSlv) return std::nullopt;
  if (soil.layers.size() < 2) return std::nullopt;
  const double effectiveWidth = r.rectangleCase ? r.rectangle.Bp
                                                : stripLoad(r.VD, r.eD.value_or(0), input.B, input.D, input.Gam1).width;
  if (!(effectiveWidth > 0) || (r.rectangleCase && !(r.rectangle.Lp > 0))) return std::nullopt;
  std::optional<WeakerLayerBearing> governing;
  const auto offer = [&](WeakerLayerBearing w) {
    if (each != nullptr) each->push_back({w.layer, w.name, w.analysis, w.z, w.U, w.failedAt});
    if (!governing || w.utilisation() > governing->utilisation()) governing = std::move(w);
  };
  // Every layer below the first whose strength is given, at any depth: the
  // load spread to a deep layer makes it harmless by itself, and a layer
  // stronger than the top one by its friction angle alone may still be
  // weaker for its cohesion, its water or its depth. Choosing the layers by
  // a comparison or a depth made U jump as a layer crossed the line.
  const OverburdenProfile overburden(soil);
  Extended top = soil.layers.front().thickness;
  for (std::size_t i = 1; i < soil.layers.size(); ++i) {
    const Layer& l = soil.layers[i];
    const double z = static_cast<double>(top);
    top += l.thickness;
    if (l.Fi) offer(checkLayer(input, soil, overburden, caseFile, r, i, z, effectiveWidth, Analysis::kDrained));
    if (l.cu) offer(checkLayer(input, soil, overburden, caseFile, r, i, z, effectiveWidth, Analysis::kUndrained));
  }
  return governing;
}

}  // namespace korvanel::study
