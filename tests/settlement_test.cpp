// SPDX-License-Identifier: Apache-2.0
// The settlement of a strip on layered soil: the strip's stresses against
// their closed forms and a quadrature of their own, the overburden with a
// water table, the oedometric, elastic and Schmertmann sums by hand, and
// Terzaghi's degree of consolidation against its known values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <functional>
#include <tuple>
#include <vector>

#include "study/design/settlement.h"

namespace korvanel::study {
namespace {

// Adaptive Simpson in long double: an integration independent of the
// closed forms under test.
long double simpson(const std::function<long double(long double)>& f, long double a, long double b, long double fa,
                    long double fm, long double fb, long double whole, int depth) {
  const long double m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
  const long double flm = f(lm), frm = f(rm);
  const long double left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
  if (depth <= 0 || std::fabs(left + right - whole) < 1e-15L) return left + right;
  return simpson(f, a, m, fa, flm, fm, left, depth - 1) + simpson(f, m, b, fm, frm, fb, right, depth - 1);
}
long double integrate(const std::function<long double(long double)>& f, long double a, long double b) {
  const long double fa = f(a), fb = f(b), fm = f((a + b) / 2);
  return simpson(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), 40);
}

// Composite Gauss-Legendre in long double, 16 nodes on each of `panels`
// equal panels (the nodes by Newton's method on P_16): for smooth integrands
// a fixed cost, where the adaptive rule nested twice would take seconds.
long double gaussLegendre(const std::function<long double(long double)>& f, long double a, long double b, int panels) {
  constexpr int kNodes = 16;
  static const auto rule = [] {
    std::array<std::pair<long double, long double>, kNodes> nodes{};
    for (int i = 0; i < kNodes; ++i) {
      long double x = std::cos(M_PIl * (i + 0.75L) / (kNodes + 0.5L)), dp = 0;
      for (int iteration = 0; iteration < 100; ++iteration) {
        long double p0 = 1, p1 = x;
        for (int k = 2; k <= kNodes; ++k) {
          const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = kNodes * (x * p1 - p0) / (x * x - 1);
        const long double step = p1 / dp;
        x -= step;
        if (std::fabs(step) < 1e-19L) break;
      }
      nodes[static_cast<std::size_t>(i)] = {x, 2 / ((1 - x * x) * dp * dp)};
    }
    return nodes;
  }();
  long double sum = 0;
  const long double h = (b - a) / panels;
  for (int p = 0; p < panels; ++p) {
    const long double mid = a + (p + 0.5L) * h;
    for (const auto& [x, w] : rule) sum += w * f(mid + x * h / 2);
  }
  return sum * h / 2;
}

// A point load's field integrated over a loaded rectangle width x length
// centred on the axis, at the depth `z`: four times its quarter, the kernel
// of (x, y, z) per unit pressure and area, by the rule above both ways.
long double overRectangle(double width, double length, long double z,
                          const std::function<long double(long double r2, long double z)>& kernel) {
  const long double quarter = gaussLegendre(
      [&](long double x) {
        return gaussLegendre([&](long double y) { return kernel(x * x + y * y + z * z, z); }, 0, length / 2, 24);
      },
      0, width / 2, 24);
  return 4 * quarter;
}

Layer layer(const char* name, LayerMaterial material, double thickness, double gamma, double gammaSat) {
  Layer l;
  l.name = name;
  l.material = material;
  l.thickness = thickness;
  l.gamma = gamma;
  l.gammaSat = gammaSat;
  return l;
}

SoilColumn threeLayers() {
  SoilColumn soil;
  soil.Gam1 = 18;
  soil.GamW = 10;
  soil.D = 1;
  soil.Zw = 2;  // 1 m below the base
  Layer sand = layer("sand", LayerMaterial::kCoarse, 2, 18, 20);
  sand.E = 20000;
  sand.nu = 0.3;
  sand.Eoed = 27000;
  Layer clay = layer("clay", LayerMaterial::kFine, 3, 17, 18);
  clay.E = 5000;
  clay.nu = 0.35;
  clay.Cc = 0.3;
  clay.Cr = 0.05;
  clay.e0 = 0.9;
  clay.sigmaP = 80;
  Layer gravel = layer("gravel", LayerMaterial::kCoarse, 5, 19, 21);
  gravel.E = 60000;
  gravel.nu = 0.25;
  gravel.Eoed = 75000;
  soil.layers = {sand, clay, gravel};
  return soil;
}

TEST(StripStresses, UnderTheCentreAgainstTheClosedFormAndItsIntegrals) {
  // z = b/2: alpha = pi/2, dsigma_z = q (1/2 + 1/pi) = 0.81831 q, dsigma_x =
  // q (1/2 - 1/pi) = 0.18169 q (Poulos and Davis, Table 3.1).
  EXPECT_NEAR(stripStressZ(100, 2, 1), 100 * (0.5 + 1 / M_PI), 1e-12);
  EXPECT_NEAR(stripStressX(100, 2, 1), 100 * (0.5 - 1 / M_PI), 1e-12);
  // At the base the full pressure; deep down 2 q b / (pi z).
  EXPECT_NEAR(stripStressZ(100, 2, 0), 100, 1e-12);
  EXPECT_NEAR(stripStressZ(100, 2, 1000) / (2 * 100 * 2 / (M_PI * 1000)), 1, 1e-6);
  // The closed-form integrals against a quadrature of the stresses.
  for (const auto& [z1, z2] : {std::pair{0.0, 1.0}, {0.3, 2.7}, {1.0, 9.0}, {0.0, 20.0}}) {
    const long double iz = integrate([](long double z) { return stripStressZ(150, 2.5, static_cast<double>(z)); }, z1, z2);
    const long double ix = integrate([](long double z) { return stripStressX(150, 2.5, static_cast<double>(z)); }, z1, z2);
    EXPECT_NEAR(stripStressZIntegral(150, 2.5, z1, z2), static_cast<double>(iz), 1e-10 * std::fabs(static_cast<double>(iz)));
    EXPECT_NEAR(stripStressXIntegral(150, 2.5, z1, z2), static_cast<double>(ix), 1e-10 * std::fabs(static_cast<double>(ix)));
  }
}

// Under the centre of a rectangle: Boussinesq's vertical stress of a point
// load, 3 P z^3 / (2 pi R^5), integrated over the loaded area by quadrature
// (a reference that shares nothing with the corner formula), the closed-form
// depth integral against a quadrature of the stress, and the strip as the
// length grows.
TEST(RectangleStresses, UnderTheCentreAgainstAQuadratureOfThePointLoad) {
  const double q = 100;
  for (const auto& [width, length] : {std::pair{2.0, 2.0}, {2.0, 4.0}, {2.0, 10.0}, {1.5, 2.5}}) {
    for (const double z : {0.2, 1.0, 2.5, 6.0, 15.0}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(length) + " at z = " + std::to_string(z));
      // Boussinesq's vertical stress of a point load, 3 P z^3 / (2 pi R^5).
      const long double sigmaZ = overRectangle(width, length, z, [&](long double r2, long double zz) {
        return 3 * q * zz * zz * zz / (2 * M_PIl * r2 * r2 * std::sqrt(r2));
      });
      EXPECT_NEAR(rectangleStressZ(q, width, length, z), static_cast<double>(sigmaZ), 1e-10 * q);
    }
    // The full pressure at the base.
    EXPECT_EQ(rectangleStressZ(q, width, length, 0), q);
    // The depth integral against a quadrature of the stress, from the base.
    for (const auto& [z1, z2] : {std::pair{0.0, 1.0}, {0.3, 2.7}, {1.0, 9.0}, {0.0, 40.0}}) {
      const long double iz =
          integrate([&](long double z) { return rectangleStressZ(q, width, length, static_cast<double>(z)); }, z1, z2);
      EXPECT_NEAR(rectangleStressZIntegral(q, width, length, z1, z2), static_cast<double>(iz),
                  1e-10 * static_cast<double>(iz));
    }
  }
  // A square 2 x 2 at z = 1 (a = b = z): the corner's m = n = 1 gives the
  // influence factor 0.17522 of Newmark's chart, four times under the centre.
  EXPECT_NEAR(rectangleStressZ(100, 2, 2, 1) / 100, 4 * 0.17522, 5e-5);
  // Long, the strip: a length of 1000 widths within 1e-6 to depth 10 B.
  for (const double z : {0.1, 0.5, 1.0, 2.5, 5.0, 10.0, 20.0}) {
    EXPECT_NEAR(rectangleStressZ(150, 2, 2000, z), stripStressZ(150, 2, z), 1e-6 * stripStressZ(150, 2, z)) << z;
  }
  EXPECT_NEAR(rectangleStressZIntegral(150, 2, 2000, 0, 20), stripStressZIntegral(150, 2, 0, 20),
              1e-6 * stripStressZIntegral(150, 2, 0, 20));
}

// The first invariant under the centre, against a quadrature of the point
// load's (1 + nu) P z / (pi R^3); at the base 2 (1 + nu) q; and, long, the
// strip's elastic strain in plane strain, (1 + nu) / E [(1 - nu) dsigma_z -
// nu dsigma_x], from the rectangle's [(1 + nu) dsigma_z - nu theta] / E.
TEST(RectangleStresses, TheFirstInvariantAndTheStripsPlaneStrainAsTheLengthGrows) {
  const double q = 100, nu = 0.3;
  for (const auto& [width, length] : {std::pair{2.0, 2.0}, {2.0, 5.0}, {1.5, 2.5}}) {
    for (const double z : {0.2, 1.0, 2.5, 6.0, 15.0}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(length) + " at z = " + std::to_string(z));
      // The point load's first invariant, (1 + nu) P z / (pi R^3).
      const long double theta = overRectangle(width, length, z, [&](long double r2, long double zz) {
        return (1 + nu) * q * zz / (M_PIl * r2 * std::sqrt(r2));
      });
      EXPECT_NEAR(rectangleStressInvariant(q, width, length, nu, z), static_cast<double>(theta), 1e-10 * q);
    }
    EXPECT_NEAR(rectangleStressInvariant(q, width, length, nu, 0), 2 * (1 + nu) * q, 1e-12 * q);
    for (const auto& [z1, z2] : {std::pair{0.0, 1.0}, {0.3, 2.7}, {1.0, 9.0}, {0.0, 40.0}}) {
      const auto theta = [&](long double z) {
        return rectangleStressInvariant(q, width, length, nu, static_cast<double>(z));
      };
      const long double it = integrate(theta, z1, z2);
      EXPECT_NEAR(rectangleStressInvariantIntegral(q, width, length, nu, z1, z2), static_cast<double>(it),
                  1e-10 * static_cast<double>(it));
    }
  }
  // Long, the strip's plane-strain strain integrated over 10 m (5 B): the
  // rectangle's ends still count at 1000 widths (4.1e-6 relative, falling
  // as 1 / L^2: 4.1e-8 at 10000 widths), as a strip's formulas ignore.
  const double E = 20000, width = 2;
  const double strip = (1 + nu) / E * ((1 - nu) * stripStressZIntegral(q, width, 0, 10) -
                                       nu * stripStressXIntegral(q, width, 0, 10));
  for (const auto& [length, within] : {std::pair{2000.0, 1e-5}, {20000.0, 1e-7}, {200000.0, 1e-9}}) {
    const double rectangle = ((1 + nu) * rectangleStressZIntegral(q, width, length, 0, 10) -
                              nu * rectangleStressInvariantIntegral(q, width, length, nu, 0, 10)) / E;
    EXPECT_NEAR(rectangle, strip, within * strip) << length;
  }
}

TEST(Overburden, LayersAndTheWaterTable) {
  const SoilColumn soil = threeLayers();
  // Base: 18 x 1 = 18 (water 1 m below it). At 1 m: + 18 x 1 = 36. At 2 m:
  // + (20 - 10) x 1 = 46. At 5 m: + (18 - 10) x 3 = 70. At 10 m: + 11 x 5 = 125.
  EXPECT_DOUBLE_EQ(effectiveOverburden(soil, 0), 18);
  EXPECT_DOUBLE_EQ(effectiveOverburden(soil, 1), 36);
  EXPECT_DOUBLE_EQ(effectiveOverburden(soil, 2), 46);
  EXPECT_DOUBLE_EQ(effectiveOverburden(soil, 5), 70);
  EXPECT_DOUBLE_EQ(effectiveOverburden(soil, 10), 125);
  EXPECT_DOUBLE_EQ(columnDepth(soil), 10);
  EXPECT_EQ(layerAt(soil, 0.5), 0u);
  EXPECT_EQ(layerAt(soil, 2), 1u);
  EXPECT_EQ(layerAt(soil, 10), 2u);
}

// The profile's sums formed once give the walk's bits at every depth: at
// each layer's top and bottom, inside, above the base, below the last layer,
// across the water table, with layers of no thickness.
TEST(Overburden, TheProfileGivesTheWalksBitsAtEveryDepth) {
  SoilColumn soil;
  soil.Gam1 = 18.3;
  soil.D = 1.15;
  soil.Zw = 4.37;
  const double thickness[] = {0.7, 0, 1.3, 0.25, 3.1, 0.05, 2.2};
  for (std::size_t i = 0; i < std::size(thickness); ++i) {
    Layer l;
    l.thickness = thickness[i];
    l.gamma = 17 + 0.3 * static_cast<double>(i);
    l.gammaSat = 19.5 + 0.1 * static_cast<double>(i);
    soil.layers.push_back(l);
  }
  const OverburdenProfile profile(soil);
  std::vector<double> depths = {-1, 0, 1e-9, 7.6, 7.6000001, 50};
  double top = 0;
  for (const double h : thickness) {
    depths.insert(depths.end(), {top, top + h / 3, top + h, std::nextafter(top + h, 0.0)});
    top += h;
  }
  for (int k = 0; k <= 1000; ++k) depths.push_back(k * 0.0083);
  for (const double z : depths) {
    const double walk = effectiveOverburden(soil, z), looked = profile.at(z);
    EXPECT_EQ(std::memcmp(&walk, &looked, sizeof walk), 0) << z << ": " << walk << " vs " << looked;
  }
}

TEST(InfluenceDepth, WhereTheIncrementFallsToTheFractionOrTheLastLayer) {
  const SoilColumn soil = threeLayers();
  bool bottom = false;
  const double z = influenceDepth(soil, 100, 2, 0.2, bottom);
  EXPECT_FALSE(bottom);
  EXPECT_NEAR(stripStressZ(100, 2, z), 0.2 * effectiveOverburden(soil, z), 1e-9);
  // A load the column cannot absorb: the bottom of the layers.
  EXPECT_EQ(influenceDepth(soil, 5000, 4, 0.2, bottom), 10);
  EXPECT_TRUE(bottom);
}

TEST(OedometricSettlement, ModulusLayersAndAClayWhosePreconsolidationFallsInsideTheRange) {
  const SoilColumn soil = threeLayers();
  // E_oed layers: the integral of dsigma_z over the layer over E_oed.
  const Settlement s = oedometricSettlement(soil, 100, 2, 10, 1.0);
  ASSERT_EQ(s.parts.size(), 3u);
  EXPECT_NEAR(s.parts[0].s, stripStressZIntegral(100, 2, 0, 2) / 27000, 1e-15);
  EXPECT_NEAR(s.parts[2].s, stripStressZIntegral(100, 2, 5, 10) / 75000, 1e-15);
  // The clay in three sub-layers of 1 m, at 2.5, 3.5 and 4.5 m below the
  // base: sigma'_v0 = 46 + 8 (0.5, 1.5, 2.5) = 50, 58, 66; sigma'_p = 80.
  double clay = 0;
  for (const double z : {2.5, 3.5, 4.5}) {
    const double s0 = effectiveOverburden(soil, z);
    const double sf = s0 + stripStressZ(100, 2, z);
    const double strain = sf <= 80 ? 0.05 * std::log10(sf / s0)
                                   : 0.05 * std::log10(80 / s0) + 0.3 * std::log10(sf / 80);
    clay += 1.0 / 1.9 * strain;
  }
  EXPECT_NEAR(s.parts[1].s, clay, 1e-15);
  EXPECT_NEAR(s.s, s.parts[0].s + s.parts[1].s + s.parts[2].s, 1e-15);
  // By hand: alpha = 2 atan(1/z) gives dsigma_z = 46.18, 34.53, 27.40 kPa;
  // sigma'_f = 96.18, 92.53, 93.40, each past sigma'_p = 80, so each
  // sub-layer is split: 1/1.9 [0.05 log(80/50) + 0.3 log(96.18/80)] =
  // 0.017998 m, then 0.013654 and 0.012817: 0.04447 m.
  EXPECT_NEAR(stripStressZ(100, 2, 2.5), 46.18, 0.01);
  EXPECT_NEAR(s.parts[1].s, 0.04447, 0.00001);
  // A load that leaves the clay below sigma'_p recompresses it alone: at
  // 2.5 m, 50 + 9.24 < 80: 1/1.9 x 0.05 log10(59.24/50) = 0.001937 m for
  // the first sub-layer.
  const Settlement light = oedometricSettlement(soil, 20, 2, 10, 1.0);
  double recompression = 0;
  for (const double z : {2.5, 3.5, 4.5}) {
    const double s0 = effectiveOverburden(soil, z);
    recompression += 1.0 / 1.9 * 0.05 * std::log10((s0 + stripStressZ(20, 2, z)) / s0);
  }
  EXPECT_NEAR(light.parts[1].s, recompression, 1e-15);
  // A normally consolidated clay (sigma'_p below sigma'_v0) takes Cc alone.
  SoilColumn normal = soil;
  normal.layers[1].sigmaP = 40;
  const Settlement nc = oedometricSettlement(normal, 100, 2, 10, 1.0);
  double virgin = 0;
  for (const double z : {2.5, 3.5, 4.5}) {
    const double s0 = effectiveOverburden(soil, z);
    virgin += 1.0 / 1.9 * 0.3 * std::log10((s0 + stripStressZ(100, 2, z)) / s0);
  }
  EXPECT_NEAR(nc.parts[1].s, virgin, 1e-15);
  EXPECT_NEAR(1.0 / 1.9 * 0.05 * std::log10((50 + stripStressZ(20, 2, 2.5)) / 50), 0.001937, 1e-6);
}

TEST(SettlementCheck, ASumTooCoarseForItsLayerFailsRatherThanPassing) {
  // Sub-layers of 1e-9 m in a 3 m clay would be three billion: at most
  // 10,000 are summed, and a sum that coarse is no result.
  const SoilColumn soil = threeLayers();
  EXPECT_TRUE(oedometricSettlement(soil, 100, 2, 10, 1e-9).tooManySublayers);
  EXPECT_FALSE(oedometricSettlement(soil, 100, 2, 10, 0.25).tooManySublayers);
  SettlementOptions options;
  options.sAdm = 1;  // any settlement passes it
  options.sublayer = 1e-9;
  const StripLoad load = stripLoad(300, 0, 2, 1, 18);
  const SettlementCheck c = checkSettlement(soil, options, SettlementMethod::kOedometric, load, load);
  EXPECT_EQ(c.failedAt, "sublayers>10000");
  EXPECT_FALSE(c.passes);
  options.sublayer = 0.25;
  EXPECT_TRUE(checkSettlement(soil, options, SettlementMethod::kOedometric, load, load).passes);
  // q_net = 300 / 2 - 18 x 1 = 132 kPa; an eccentricity narrows the width.
  EXPECT_DOUBLE_EQ(load.qNet, 132);
  EXPECT_DOUBLE_EQ(stripLoad(300, 0.25, 2, 1, 18).width, 1.5);
  EXPECT_FALSE(checkSettlement(soil, options, SettlementMethod::kOedometric, stripLoad(300, 1, 2, 1, 18), load).passes);
}

TEST(ElasticSettlement, PlaneStrainOverEachLayerAgainstAQuadratureOfTheStrain) {
  const SoilColumn soil = threeLayers();
  const Settlement s = elasticSettlement(soil, 120, 2, 7);
  long double expected = 0;
  long double top = 0;
  for (const Layer& l : soil.layers) {
    const long double bottom = std::min<long double>(top + l.thickness, 7);
    if (bottom <= top) break;
    const long double nu = *l.nu, E = *l.E;
    expected += integrate(
        [&](long double z) {
          const long double dz = stripStressZ(120, 2, static_cast<double>(z));
          const long double dx = stripStressX(120, 2, static_cast<double>(z));
          return (1 + nu) / E * ((1 - nu) * dz - nu * dx);
        },
        top, bottom);
    top = bottom;
  }
  EXPECT_NEAR(s.s, static_cast<double>(expected), 1e-10 * static_cast<double>(expected));
  EXPECT_EQ(s.parts.back().bottom, 7);
}

TEST(SchmertmannSettlement, TheStripFactorAndTheSumByHand) {
  SoilColumn soil;
  soil.Gam1 = 18;
  soil.GamW = 10;
  soil.D = 1;
  soil.Zw = 20;
  Layer sand = layer("sand", LayerMaterial::kCoarse, 10, 18, 20);
  sand.qc = 5000;  // E = 3.5 q_c = 17500 kPa
  soil.layers = {sand};
  // B = 2: sigma'_vp at z = B is 18 x 3 = 54; dp = 100: I_zp = 0.5 + 0.1
  // sqrt(100/54) = 0.63608; C1 = 1 - 0.5 x 18/100 = 0.91.
  const double peak = 0.5 + 0.1 * std::sqrt(100.0 / 54.0);
  EXPECT_NEAR(schmertmannFactor(0, 2, peak), 0.2, 1e-15);
  EXPECT_NEAR(schmertmannFactor(2, 2, peak), peak, 1e-15);
  EXPECT_NEAR(schmertmannFactor(5, 2, peak), peak / 2, 1e-15);
  EXPECT_EQ(schmertmannFactor(8, 2, peak), 0);
  // Area of I_z: (0.2 + I_zp)/2 x 2 + I_zp x 6/2 = 0.83608 + 1.90825 = 2.74433;
  // s = 0.91 x 1 x 100 x 2.74433 / 17500 = 0.014271 m.
  const Settlement s = schmertmannSettlement(soil, 100, 2, 0.1);
  const double area = (0.2 + peak) / 2 * 2 + peak * 6 / 2;
  EXPECT_NEAR(s.s, 0.91 * 100 * area / 17500, 1e-15);
  EXPECT_NEAR(s.s, 0.014271, 1e-6);
  // Creep over 10 years: C2 = 1 + 0.2 log10(100) = 1.4.
  EXPECT_NEAR(schmertmannSettlement(soil, 100, 2, 10).s, 1.4 * s.s, 1e-15);
}

// The rectangle's profile by hand: square, 0.1 at the base, the peak at B/2
// and half of it at 1.25 B, 0 from 2B; halfway (L/B = 5.5) 0.15, the peak at
// 0.75 B, 0 from 3B; from L/B = 10 the strip's, whichever side is B.
TEST(SchmertmannSettlement, TheRectanglesFactorBetweenTheAxisymmetricAndThePlaneStrainProfiles) {
  const double peak = 0.6;
  struct Case {
    double width, length, z, factor;
  };
  for (const Case& c : std::vector<Case>{{2, 2, 0, 0.1},
                                         {2, 2, 0.5, 0.1 + 0.5 * 0.5},
                                         {2, 2, 1, 0.6},
                                         {2, 2, 2.5, 0.3},
                                         {2, 2, 4, 0},
                                         {2, 2, 5, 0},
                                         {2, 11, 0, 0.15},
                                         {2, 11, 1.5, 0.6},
                                         {2, 11, 3.75, 0.3},
                                         {2, 11, 6, 0},
                                         {11, 2, 3.75, 0.3},
                                         {2, 20, 1, 0.4},
                                         {2, 20, 2, 0.6},
                                         {2, 20, 5, 0.3},
                                         {2, 20, 8, 0}}) {
    EXPECT_NEAR(schmertmannFactor(c.z, c.width, c.length, peak), c.factor, 1e-15)
        << c.width << " x " << c.length << " at " << c.z;
  }
  EXPECT_EQ(schmertmannPeakDepth(2, 2), 1);
  EXPECT_EQ(schmertmannPeakDepth(2, 11), 1.5);
  EXPECT_EQ(schmertmannPeakDepth(2, 40), 2);
  for (const double z : {0.0, 0.3, 1.0, 2.0, 3.3, 7.9, 8.0}) {
    EXPECT_EQ(schmertmannFactor(z, 2, 20, peak), schmertmannFactor(z, 2, peak)) << z;
  }
}

// An isolated footing's settlement by each method: a flexible square on a
// deep elastic layer as the half-space gives it, (1 - nu^2) q B / E times
// (4 / pi) ln(1 + sqrt 2) = 1.1222 under the centre (Poulos and Davis 1974,
// Table 5.2); Schmertmann's square by hand; and every method's strip again
// at a length of 1000 widths.
TEST(RectangleSettlement, TheHalfSpaceTheSquareByHandAndTheStripAsTheLengthGrows) {
  SoilColumn deep;
  deep.Gam1 = 18;
  deep.GamW = 10;
  deep.D = 1;
  deep.Zw = 5000;
  Layer layer1 = layer("sand", LayerMaterial::kCoarse, 4000, 19, 20);
  layer1.E = 20000;
  layer1.nu = 0.3;
  deep.layers = {layer1};
  const FootingPlan square{2, 2.0};
  const double halfSpace = (1 - 0.09) * 100 * 2 / 20000 * (4 / M_PI) * std::log(1 + std::sqrt(2.0));
  EXPECT_NEAR(elasticSettlement(deep, 100, square, 4000).s, halfSpace, 1e-3 * halfSpace);
  // Schmertmann, a square 2 m wide on one layer (E = 20000) at the water
  // table far below: sigma'_v0 = 18 at the base and 18 + 19 x 1 = 37 at the
  // peak's depth B/2 = 1 m; dp = 100: I_zp = 0.5 + 0.1 sqrt(100/37), C1 =
  // 1 - 0.5 x 18/100 = 0.91, C2 = 1 at 0.1 year; the profile's integral
  // (0.1 + I_zp)/2 x 1 + I_zp/2 x 3.
  const double peak = 0.5 + 0.1 * std::sqrt(100.0 / 37);
  const double area = (0.1 + peak) / 2 * 1 + peak / 2 * 3;
  EXPECT_NEAR(schmertmannSettlement(deep, 100, square, 0.1).s, 0.91 * 100 * area / 20000, 1e-12);
  // Long: every method's strip within what the ends of 1000 widths leave.
  SoilColumn soil = threeLayers();
  soil.layers[0].Eu = 15000;
  soil.layers[1].Eu = 9000;
  const FootingPlan strip{2, std::nullopt}, longRectangle{2, 2000.0};
  for (const auto& [name, a, b, within] : {
           std::tuple{"oedometric", oedometricSettlement(soil, 120, strip, 8, 0.05).s,
                      oedometricSettlement(soil, 120, longRectangle, 8, 0.05).s, 1e-6},
           std::tuple{"elastic", elasticSettlement(soil, 120, strip, 8).s, elasticSettlement(soil, 120, longRectangle, 8).s,
                      1e-5},
           std::tuple{"undrained", undrainedSettlement(soil, 120, strip, 8).s,
                      undrainedSettlement(soil, 120, longRectangle, 8).s, 1e-5},
           std::tuple{"schmertmann", schmertmannSettlement(soil, 120, strip, 5).s,
                      schmertmannSettlement(soil, 120, longRectangle, 5).s, 0.0}}) {
    EXPECT_NEAR(b, a, within * a) << name;
    EXPECT_GT(a, 0) << name;
  }
  // The strip's plan is the strip's own functions, bit for bit.
  EXPECT_EQ(elasticSettlement(soil, 120, strip, 8).s, elasticSettlement(soil, 120, 2, 8).s);
  EXPECT_EQ(oedometricSettlement(soil, 120, strip, 8, 0.05).s, oedometricSettlement(soil, 120, 2, 8, 0.05).s);
  EXPECT_EQ(schmertmannSettlement(soil, 120, strip, 5).s, schmertmannSettlement(soil, 120, 2, 5).s);
  // A square settles less than its strip.
  EXPECT_LT(elasticSettlement(soil, 120, FootingPlan{2, 2.0}, 8).s, elasticSettlement(soil, 120, strip, 8).s);
}

TEST(Consolidation, TerzaghisSeriesAtItsKnownPoints) {
  // U = 2 sqrt(Tv / pi) while U < 0.6 (to 1e-10 at Tv = 0.05);
  // T_v = 0.197 for 50 %, 0.848 for 90 % (to the three digits tabulated).
  EXPECT_NEAR(degreeOfConsolidation(0.05), 2 * std::sqrt(0.05 / M_PI), 1e-10);
  EXPECT_NEAR(degreeOfConsolidation(0.197), 0.5, 5e-4);
  EXPECT_NEAR(degreeOfConsolidation(0.848), 0.9, 5e-4);
  // 1 - 8/pi^2 exp(-pi^2 Tv / 4) for large Tv.
  EXPECT_NEAR(degreeOfConsolidation(2), 1 - 8 / (M_PI * M_PI) * std::exp(-M_PI * M_PI * 2 / 4), 1e-15);
  EXPECT_EQ(degreeOfConsolidation(0), 0);
}

}  // namespace
}  // namespace korvanel::study
