// SPDX-License-Identifier: Apache-2.0
#include "study/design/liquefaction.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/extended.h"

namespace korvanel::study {
namespace {

constexpr Extended kPa = 101.325L;  // atmospheric pressure, kPa

// The fixed point of the normalisation: C_N depends on the clean-sand value
// it helps to form. The map is a contraction (m varies slowly); 200 steps
// are far more than the few dozen it takes to settle to the last bit.
template <class Step>
Extended fixedPoint(Extended start, Step&& step) {
  Extended x = start;
  for (int i = 0; i < 200; ++i) {
    const Extended next = step(x);
    if (next == x) break;
    x = next;
  }
  return x;
}

// C_R of the SPT by rod length (Youd et al. 2001, Table 2).
Extended rodCorrection(Extended length) {
  if (length < 3) return 0.75L;
  if (length < 4) return 0.80L;
  if (length < 6) return 0.85L;
  if (length < 10) return 0.95L;
  return 1;
}

// Robertson and Wride's I_c for exponent n.
Extended behaviourIndex(Extended qt, Extended sigmaV, Extended sigmaVe, Extended fs, Extended n) {
  const Extended Q = ((qt - sigmaV) / kPa) * powl(kPa / sigmaVe, n);
  const Extended F = fs / (qt - sigmaV) * 100;
  const Extended a = 3.47L - log10l(Q);
  const Extended b = 1.22L + log10l(F);
  return sqrtl(a * a + b * b);
}

// C_sigma = 1 / denominator <= 0.3 (BI2014 eqs. 2.17 and 3.10): the limit
// holds where the denominator is small or negative (q_c1Ncs above 300.6,
// (N1)60cs above 54.9), where 1 / denominator would turn K_sigma upside down.
Extended sigmaCoefficient(Extended denominator) {
  constexpr Extended kLimit = 0.3L;
  if (!(denominator * kLimit > 1)) return kLimit;
  return 1 / denominator;
}

// The depths the readings of `o` must cover in `soil`, and the gaps they
// leave, into `r`.
void coverage(const LiquefactionOptions& o, const SoilColumn& soil, LiquefactionResult& r) {
  Extended bottom = soil.D;
  for (const Layer& l : soil.layers) bottom += l.thickness;
  r.coverBottom = static_cast<double>(std::min<Extended>(bottom, 20));
  r.coverTop = std::max(soil.Zw, soil.D);
  r.maxGap = o.maxGap.value_or(defaultMaxGap(o.test));
  if (!(r.coverTop < r.coverBottom)) return;
  const Extended gap = r.maxGap;
  // The reading at or above the top that begins the cover, if any.
  Extended last = r.coverTop;
  for (const TestReading& t : o.readings) {
    if (t.depth <= r.coverTop) last = std::max<Extended>(last, t.depth);
  }
  bool reached = false;
  for (const TestReading& t : o.readings) {
    if (t.depth <= r.coverTop) continue;
    const Extended z = t.depth;
    const Extended from = std::min<Extended>(last, r.coverBottom);
    if (z - last > gap && from < r.coverBottom) {
      r.uncovered.push_back({static_cast<double>(from), static_cast<double>(std::min<Extended>(z, r.coverBottom))});
    }
    last = z;
    if (z >= r.coverBottom) {
      reached = true;
      break;
    }
  }
  if (!reached && static_cast<Extended>(r.coverBottom) - last > gap) {
    r.uncovered.push_back({static_cast<double>(last), r.coverBottom});
  }
}

}  // namespace

double defaultMaxGap(PenetrationTest test) { return test == PenetrationTest::kCpt ? 0.2 : 3.0; }

namespace {

// Zhang et al. (2002), Appendix A: the strain in % at one of the factors of
// safety of its curves, q = q_c1Ncs within 33 to 200.
Extended zhangStrain(int curve, Extended q) {
  const Extended loosest = 102 * powl(q, -0.82L);  // FS_L 0.5 and below
  switch (curve) {
    case 0: return loosest;
    case 1: return q <= 147 ? loosest : 2411 * powl(q, -1.45L);  // 0.6
    case 2: return q <= 110 ? loosest : 1701 * powl(q, -1.42L);  // 0.7
    case 3: return q <= 80 ? loosest : 1690 * powl(q, -1.46L);   // 0.8
    case 4: return q <= 60 ? loosest : 1430 * powl(q, -1.48L);   // 0.9
    case 5: return 64 * powl(q, -0.93L);                         // 1.0
    case 6: return 11 * powl(q, -0.65L);                         // 1.1
    case 7: return 9.7L * powl(q, -0.69L);                       // 1.2
    case 8: return 7.6L * powl(q, -0.71L);                       // 1.3
    default: return 0;                                           // 2.0
  }
}

}  // namespace

double reconsolidationStrain(PenetrationTest test, double fs, double clean) {
  if (!(fs < 2)) return 0;
  if (test == PenetrationTest::kCpt) {
    static constexpr Extended kCurves[] = {0.5L, 0.6L, 0.7L, 0.8L, 0.9L, 1.0L, 1.1L, 1.2L, 1.3L, 2.0L};
    const Extended q = std::clamp<Extended>(clean, 33, 200);
    const Extended f = fs;
    if (!(f > kCurves[0])) return static_cast<double>(zhangStrain(0, q) / 100);
    int k = 0;
    while (k + 1 < 10 && !(f <= kCurves[k + 1])) ++k;
    const Extended low = zhangStrain(k, q), high = zhangStrain(k + 1, q);
    const Extended t = (f - kCurves[k]) / (kCurves[k + 1] - kCurves[k]);
    return static_cast<double>((low + (high - low) * t) / 100);
  }
  const Extended dr = sqrtl(std::clamp<Extended>(clean, 0, 46) / 46);
  const Extended d = std::max<Extended>(dr, 0.4L);
  const Extended fa = 0.032L + 4.7L * d - 6 * d * d;
  const Extended limit = std::max<Extended>(0, 1.859L * powl(1.1L - dr, 3));
  const Extended f = fs;
  Extended gamma = limit;
  if (f > fa) gamma = std::min(limit, 0.035L * (2 - f) * (1 - fa) / (f - fa));
  return static_cast<double>(1.5L * expl(-2.5L * dr) * std::min<Extended>(0.08L, gamma));
}

void overburdenAt(const SoilColumn& soil, double z, double& sigmaV, double& sigmaVe) {
  const Extended depth = z, D = soil.D, w = soil.GamW;
  const Extended pore = w * std::max<Extended>(0, depth - soil.Zw);
  Extended total = 0;
  if (depth <= D) {
    total = static_cast<Extended>(soil.Gam1) * depth;
  } else {
    total = static_cast<Extended>(soil.Gam1) * D;
    Extended top = D;
    for (const Layer& l : soil.layers) {
      if (top >= depth) break;
      const Extended bottom = std::min<Extended>(top + l.thickness, depth);
      const Extended dryBottom = std::clamp<Extended>(soil.Zw, top, bottom);
      total += l.gamma * (dryBottom - top);
      total += l.gammaSat * (bottom - dryBottom);
      top = bottom;
    }
  }
  sigmaV = static_cast<double>(total);
  sigmaVe = static_cast<double>(total - pore);
}

int liquefactionClass(double IL) {
  if (!(IL > 0)) return 0;
  if (IL <= 5) return 1;
  if (IL <= 15) return 2;
  return 3;
}

LiquefactionResult checkLiquefaction(const LiquefactionOptions& o, double amax, const SoilColumn& soil) {
  LiquefactionResult r;
  r.test = o.test;
  r.Mw = o.Mw;
  r.amax = amax;
  r.Zw = soil.Zw;
  r.fsMin = o.fsMin;
  r.conditions[0].met = amax < 0.1;
  r.conditions[1].met = o.levelGround && soil.Zw > 15;
  r.conditions[3].evaluated = false;
  coverage(o, soil, r);
  const bool cpt = o.test == PenetrationTest::kCpt;
  const Extended M = o.Mw;
  const Extended msfShape = 8.64L * expl(-M / 4) - 1.325L;
  bool anySaturated = false, allDense = true;
  for (const TestReading& t : o.readings) {
    LiquefactionPoint p;
    p.depth = t.depth;
    overburdenAt(soil, t.depth, p.sigmaV, p.sigmaVe);
    p.saturated = t.depth > soil.Zw;
    const Extended z = t.depth, sv = p.sigmaV, sve = p.sigmaVe;
    // r_d and CSR (BI2014 eqs. 2.2-2.3).
    const Extended alpha = -1.012L - 1.126L * sinl(z / 11.73L + 5.133L);
    const Extended beta = 0.106L + 0.118L * sinl(z / 11.28L + 5.142L);
    p.rd = static_cast<double>(expl(alpha + beta * M));
    // A reading the method cannot take: liquefiable where saturated, on the
    // safe side, and no dense clean sand either (condition 4 does not hold).
    const auto unclassified = [&] {
      ++r.unclassified;
      p.liquefiable = p.saturated;
      if (p.saturated) {
        anySaturated = true;
        allDense = false;
      }
      r.points.push_back(p);
    };
    if (!(sve > 0)) {
      // No effective stress at the reading.
      unclassified();
      continue;
    }
    p.CSR = static_cast<double>(0.65L * (sv / sve) * static_cast<Extended>(amax) * p.rd);
    Extended clean = 0, penetration = 0;
    if (cpt) {
      const Extended qt = static_cast<Extended>(t.a) * 1000 + (1 - static_cast<Extended>(o.areaRatio)) * t.u2.value_or(0);
      p.qt = static_cast<double>(qt);
      if (!(qt > sv) || !(t.b > 0)) {
        // I_c has no value.
        unclassified();
        continue;
      }
      Extended ic = behaviourIndex(qt, sv, sve, t.b, 1);
      if (ic <= 2.6L) {
        ic = behaviourIndex(qt, sv, sve, t.b, 0.5L);
        if (ic > 2.6L) ic = behaviourIndex(qt, sv, sve, t.b, 0.75L);
      }
      p.Ic = static_cast<double>(ic);
      p.susceptible = ic < 2.6L;
      const Extended fc = std::clamp<Extended>(80 * (ic + static_cast<Extended>(o.CFC)) - 137, 0, 100);
      p.FC = static_cast<double>(fc);
      const Extended fines = expl(1.63L - 9.7L / (fc + 2) - powl(15.7L / (fc + 2), 2));
      Extended cn = 0;
      clean = fixedPoint(qt / kPa, [&](Extended cs) {
        const Extended m = 1.338L - 0.249L * powl(std::clamp<Extended>(cs, 21, 254), 0.264L);
        cn = std::min<Extended>(1.7L, powl(kPa / sve, m));
        penetration = cn * qt / kPa;
        return penetration + (11.9L + penetration / 14.6L) * fines;
      });
      p.CN = static_cast<double>(cn);
    } else {
      const Extended rod = static_cast<Extended>(t.depth) + o.rodStickUp;
      const Extended n60 = static_cast<Extended>(t.a) * (static_cast<Extended>(o.energyRatio) / 60) * o.CB *
                           rodCorrection(rod) * o.CS;
      p.N60 = static_cast<double>(n60);
      const Extended fc = t.b;
      p.FC = t.b;
      const Extended delta = expl(1.63L + 9.7L / (fc + 0.01L) - powl(15.7L / (fc + 0.01L), 2));
      Extended cn = 0;
      clean = fixedPoint(n60 + delta, [&](Extended cs) {
        const Extended m = 0.784L - 0.0768L * sqrtl(std::min<Extended>(cs, 46));
        cn = std::min<Extended>(1.7L, powl(kPa / sve, m));
        penetration = cn * n60;
        return penetration + delta;
      });
      p.CN = static_cast<double>(cn);
    }
    p.penetration = static_cast<double>(penetration);
    p.clean = static_cast<double>(clean);
    Extended crr = 0, msfMax = 0, cSigma = 0;
    if (cpt) {
      const Extended q = clean;
      crr = expl(q / 113 + powl(q / 1000, 2) - powl(q / 140, 3) + powl(q / 137, 4) - 2.80L);
      msfMax = std::min<Extended>(2.2L, 1.09L + powl(q / 180, 3));
      cSigma = sigmaCoefficient(37.3L - 8.27L * powl(q, 0.264L));
    } else {
      const Extended n = clean;
      crr = expl(n / 14.1L + powl(n / 126, 2) - powl(n / 23.6L, 3) + powl(n / 25.4L, 4) - 2.8L);
      msfMax = std::min<Extended>(2.2L, 1.09L + powl(n / 31.5L, 2));
      cSigma = sigmaCoefficient(18.9L - 2.55L * sqrtl(n));
    }
    const Extended msf = 1 + (msfMax - 1) * msfShape;
    const Extended kSigma = std::min<Extended>(1.1L, 1 - cSigma * logl(sve / kPa));
    p.CRR = static_cast<double>(crr);
    p.MSF = static_cast<double>(msf);
    p.Ksigma = static_cast<double>(kSigma);
    p.FS = static_cast<double>(crr * msf * kSigma / static_cast<Extended>(p.CSR));
    // Condition 4 at this point: clean sand (FC <= 5 %) denser than it.
    p.denseCleanSand = p.FC <= 5 && (cpt ? p.penetration > 180 : p.penetration > 30);
    if (p.saturated && p.susceptible) {
      anySaturated = true;
      allDense = allDense && p.denseCleanSand;
      ++r.judgedReadings;
      r.lowestDenseValue = std::min(r.lowestDenseValue.value_or(p.penetration), p.penetration);
    }
    p.liquefiable = p.saturated && p.susceptible && !p.denseCleanSand && !(p.FS >= o.fsMin);
    r.points.push_back(p);
  }
  // Condition 3 on the readings of a test that covers the depths: a single
  // dense reading below the water table decides nothing.
  r.conditions[2].met = r.covered() && anySaturated && allDense;
  for (const ExclusionCondition& c : r.conditions) r.excluded = r.excluded || (c.evaluated && c.met);
  // I_L over the top 20 m, by the trapezoid rule between readings.
  Extended il = 0;
  for (std::size_t i = 1; i < r.points.size(); ++i) {
    const LiquefactionPoint& a = r.points[i - 1];
    const LiquefactionPoint& b = r.points[i];
    if (b.depth > 20) break;
    const auto fw = [](const LiquefactionPoint& p) {
      const Extended f = !p.saturated || !p.susceptible ? 0 : p.FS < 1 ? 1 - static_cast<Extended>(p.FS) : 0;
      return f * (10 - 0.5L * p.depth);
    };
    il += (static_cast<Extended>(b.depth) - a.depth) * (fw(a) + fw(b)) / 2;
  }
  r.IL = static_cast<double>(il);
  // The reconsolidation: each saturated reading's strain, a susceptible
  // one's from its FS_L and clean-sand resistance, one the method cannot
  // classify at the loosest state's (a clay-like one none), summed over the
  // depth it stands for between the cover's top and bottom.
  r.sAdm = o.sAdm;
  Extended settlement = 0;
  const std::size_t n = r.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    LiquefactionPoint& p = r.points[i];
    if (!p.saturated) continue;
    const bool classified = p.sigmaVe > 0 && (!cpt || p.Ic > 0);
    if (!classified) {
      p.ev = reconsolidationStrain(o.test, 0, 0);
    } else if (p.susceptible) {
      p.ev = reconsolidationStrain(o.test, p.FS, p.clean);
    }
    const Extended z = p.depth;
    Extended from = i == 0 ? z : (z + r.points[i - 1].depth) / 2;
    Extended to = i + 1 == n ? z : (z + r.points[i + 1].depth) / 2;
    from = std::max<Extended>(from, r.coverTop);
    to = std::min<Extended>(to, r.coverBottom);
    if (to > from) settlement += static_cast<Extended>(p.ev) * (to - from);
  }
  r.settlement = static_cast<double>(settlement);
  return r;
}

namespace {

// The interval reading `i` stands for: half-way to its neighbours, its own
// depth at the ends.
std::pair<Extended, Extended> intervalOf(const LiquefactionResult& r, std::size_t i) {
  const std::size_t n = r.points.size();
  const Extended z = r.points[i].depth;
  const Extended from = i == 0 ? z : (z + r.points[i - 1].depth) / 2;
  const Extended to = i + 1 == n ? z : (z + r.points[i + 1].depth) / 2;
  return {from, to};
}

}  // namespace

double liquefiableThickness(const LiquefactionResult& r, double top, double bottom) {
  Extended sum = 0;
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    if (!r.points[i].liquefiable) continue;
    const auto [from, to] = intervalOf(r, i);
    const Extended a = std::max<Extended>(from, top), b = std::min<Extended>(to, bottom);
    if (b > a) sum += b - a;
  }
  return static_cast<double>(sum);
}

bool liquefiableWithin(const LiquefactionResult& r, double top, double bottom) {
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    if (!r.points[i].liquefiable) continue;
    const auto [from, to] = intervalOf(r, i);
    if (from <= bottom && to >= top) return true;
  }
  return false;
}

}  // namespace korvanel::study
