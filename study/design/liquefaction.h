// SPDX-License-Identifier: Apache-2.0
// The liquefaction check of a site (NTC 2018 §7.11.3.4; Circolare 2019
// C7.11.3.4) from a CPT or an SPT, by the simplified method of Boulanger and
// Idriss (2014), "CPT and SPT based liquefaction triggering procedures",
// Report UCD/CGM-14/01, University of California at Davis.
//
// Exclusion (NTC 2018 §7.11.3.4.2): the check may be omitted where one of
//   1. a_max < 0.1 g (at the ground surface, free field);
//   2. the seasonal water table deeper than 15 m (a shallow footing on level
//      ground: not met on a slope);
//   3. clean sand with (N1)60 > 30 or q_c1N > 180 (taken point by point:
//      FC <= 5 %; met when every covered saturated reading meets it);
//   4. a grading outside the zones of Fig. 7.11.1 (not evaluated: the
//      project gives no grading).
// "M < 5" was a circumstance of NTC 2008 (§7.11.3.4.2), not of NTC 2018.
//
// The readings decide only the depths they cover (Circolare 2019
// C7.11.3.4: the check over the depths that can liquefy, the top 20 m the
// index of Iwasaki et al. 1982 integrates): every saturated depth from the
// water table (or the base, the deeper) to 20 m below the ground surface, or
// to the layers' bottom where shallower, with no gap between readings, or
// from that top to the first and from the last to that bottom, longer than
// the test's (0.2 m for a CPT, whose readings come every 1 to 5 cm; 3 m for
// an SPT, one test every 1.5 to 3 m) unless the project gives max_gap.
// Uncovered, the check is not complete: no exclusion by condition 3, and
// the SLV combinations fail.
//
// At each test depth z (m below the ground surface), saturated (below the
// water table Zw), with P_a = 101.325 kPa:
//   sigma_v from the soil above the base (Gam1) and the layers below it
//   (gamma above the water table, gamma_sat below), sigma'_v = sigma_v - u;
//   r_d = exp(alpha + beta M), alpha = -1.012 - 1.126 sin(z/11.73 + 5.133),
//   beta = 0.106 + 0.118 sin(z/11.28 + 5.142) (Idriss 1999; BI2014 eq. 2.3);
//   CSR = 0.65 (sigma_v / sigma'_v) (a_max / g) r_d (eq. 2.2).
// CPT (BI2014 §2): q_t = q_c + (1 - a) u_2 with the cone's area ratio a;
//   I_c of Robertson and Wride (1998) as Youd et al. (2001) give it:
//   Q = ((q_t - sigma_v) / P_a) (P_a / sigma'_v)^n, F = f_s / (q_t - sigma_v)
//   100 %, I_c = sqrt((3.47 - log Q)^2 + (1.22 + log F)^2), n = 1 first, 0.5
//   when that I_c <= 2.6, then 0.75 when the n = 0.5 I_c > 2.6;
//   FC = 80 (I_c + C_FC) - 137 within 0..100 % (eq. 2.25);
//   q_c1N = C_N q_t / P_a, C_N = (P_a / sigma'_v)^m <= 1.7,
//   m = 1.338 - 0.249 q_c1Ncs^0.264 (q_c1Ncs within 21..254) (eqs. 2.13-2.15);
//   q_c1Ncs = q_c1N + (11.9 + q_c1N / 14.6) exp(1.63 - 9.7/(FC + 2)
//   - (15.7/(FC + 2))^2) (eqs. 2.10-2.11), C_N and q_c1Ncs iterated to a
//   fixed point;
//   CRR_7.5 = exp(q/113 + (q/1000)^2 - (q/140)^3 + (q/137)^4 - 2.80),
//   q = q_c1Ncs (eq. 2.24);
//   MSF = 1 + (MSF_max - 1)(8.64 exp(-M/4) - 1.325), MSF_max = 1.09 +
//   (q_c1Ncs/180)^3 <= 2.2 (eqs. 2.18-2.19);
//   K_sigma = 1 - C_sigma ln(sigma'_v / P_a) <= 1.1, C_sigma = 1 / (37.3 -
//   8.27 q_c1Ncs^0.264) <= 0.3 (eqs. 2.16-2.17).
// SPT (BI2014 §3): N60 = N C_E C_B C_R C_S, C_E = ER / 60, C_R by rod length
//   (Youd et al. 2001: < 3 m 0.75, < 4 m 0.80, < 6 m 0.85, < 10 m 0.95,
//   else 1.0); (N1)60 = C_N N60, m = 0.784 - 0.0768 sqrt((N1)60cs)
//   ((N1)60cs <= 46); (N1)60cs = (N1)60 + exp(1.63 + 9.7/(FC + 0.01) -
//   (15.7/(FC + 0.01))^2); CRR_7.5 = exp(N/14.1 + (N/126)^2 - (N/23.6)^3 +
//   (N/25.4)^4 - 2.8); MSF_max = 1.09 + ((N1)60cs/31.5)^2 <= 2.2; C_sigma =
//   1 / (18.9 - 2.55 sqrt((N1)60cs)) <= 0.3.
// FS_L = CRR_7.5 MSF K_sigma / CSR. A point is liquefiable when saturated,
// susceptible (CPT: I_c < 2.6, Robertson and Wride 1998) and not clean sand
// denser than condition 4, with FS_L below the threshold (default 1.25,
// Circolare 2019 C7.11.3.4.3).
// The liquefaction potential index of Iwasaki et al. (1982): I_L = integral
// over 0..20 m of F w dz, F = 1 - FS_L where FS_L < 1 (0 elsewhere), w = 10 -
// 0.5 z, by the trapezoid rule between the test depths; classes (Iwasaki et
// al. 1982): 0 very low, up to 5 low, up to 15 high, above very high.
#pragma once

#include <optional>
#include <cstddef>
#include <vector>

#include "study/design/settlement.h"

namespace korvanel::study {

enum class PenetrationTest { kCpt, kSpt };

// One reading of a test, as the file gives it.
struct TestReading {
  double depth = 0;  // m below the ground surface
  // CPT: q_c (MPa), f_s (kPa), u_2 (kPa, optional); SPT: N, FC (%).
  double a = 0, b = 0;
  std::optional<double> u2;
  long line = 0;  // in the file, for messages
};

struct LiquefactionOptions {
  double Mw = 0;
  PenetrationTest test = PenetrationTest::kCpt;
  std::vector<TestReading> readings;
  double areaRatio = 0.8;      // CPT: the cone's net area ratio a
  double CFC = 0;              // CPT: the fines correlation's C_FC
  double energyRatio = 60;     // SPT: ER, %
  double CB = 1, CS = 1;       // SPT: borehole diameter and sampler corrections
  double rodStickUp = 0;       // SPT: the rod above the ground surface, m
  double fsMin = 1.25;         // the threshold of FS_L
  // Condition 2 holds for level ground only: a slope (omega != 0) leaves it
  // unmet, the cautious reading of "sub-orizzontale".
  bool levelGround = true;
  // The longest gap the readings may leave (m); nothing: the test's own.
  std::optional<double> maxGap;
  // The admissible reconsolidation settlement, m ([liquefaction] s_adm, or
  // the project's [settlement] s_adm).
  std::optional<double> sAdm;
};

// The volumetric strain of a saturated sand's reconsolidation after the
// earthquake, a fraction: a CPT's of Zhang, Robertson and Brachman (2002),
// "Estimating liquefaction-induced ground settlements from CPT for level
// ground", Can. Geotech. J. 39, Appendix A, from FS_L and q_c1Ncs (33 to
// 200), linear in FS_L between its curves (0.5 to 1.3, none from 2); an
// SPT's of Idriss and Boulanger (2008), EERI Monograph MNO-12, eqs. 94-96:
// D_r = sqrt((N1)60cs / 46), F_a = 0.032 + 4.7 D_r - 6 D_r^2 (D_r at least
// 0.4 in it), gamma_lim = 1.859 (1.1 - D_r)^3, gamma_max = 0 from FS_L = 2,
// gamma_lim up to F_a, else min(gamma_lim, 0.035 (2 - FS_L)(1 - F_a) /
// (FS_L - F_a)); e_v = 1.5 exp(-2.5 D_r) min(0.08, gamma_max).
double reconsolidationStrain(PenetrationTest test, double fs, double clean);

// The default longest gap between readings of a test, m.
double defaultMaxGap(PenetrationTest test);

struct LiquefactionPoint {
  double depth = 0;
  bool saturated = false;
  double sigmaV = 0, sigmaVe = 0, rd = 0, CSR = 0;
  // CPT: q_t (kPa), I_c, q_c1N, q_c1Ncs; SPT: N60, (N1)60, (N1)60cs.
  double qt = 0, Ic = 0, N60 = 0;
  double penetration = 0, clean = 0;  // q_c1N or (N1)60; q_c1Ncs or (N1)60cs
  double FC = 0, CN = 0, MSF = 0, Ksigma = 0, CRR = 0, FS = 0;
  double ev = 0;  // the reconsolidation's volumetric strain, a fraction
  bool susceptible = true;  // CPT: I_c < 2.6
  bool denseCleanSand = false;  // condition 4 at this point
  bool liquefiable = false;
};

struct ExclusionCondition {
  bool evaluated = true;
  bool met = false;
};

// A depth interval, m below the ground surface.
struct DepthInterval {
  double from = 0, to = 0;
};

inline constexpr std::size_t kExclusionConditions = 4;

struct LiquefactionResult {
  PenetrationTest test = PenetrationTest::kCpt;
  double Mw = 0, amax = 0, Zw = 0, fsMin = 1.25;
  ExclusionCondition conditions[kExclusionConditions];
  bool excluded = false;  // a condition met: the check stops there
  // The depths the readings must cover (top: the water table or the base,
  // the deeper; bottom: 20 m or the layers' bottom), the longest gap allowed,
  // and the intervals they leave uncovered (none: covered).
  double coverTop = 0, coverBottom = 0, maxGap = 0;
  std::vector<DepthInterval> uncovered;
  bool covered() const { return uncovered.empty(); }
  // The reconsolidation settlement of the saturated readings down to
  // coverBottom, each reading's strain over the depth it stands for (m), and
  // its limit: above it the SLV combinations fail, whatever the footing's
  // reach.
  double settlement = 0;
  std::optional<double> sAdm;
  bool settlementExceeds() const { return sAdm && settlement > *sAdm; }
  // Condition 3's judgement: the lowest q_c1N or (N1)60 of the saturated,
  // susceptible readings it judged, and how many.
  std::optional<double> lowestDenseValue;
  std::size_t judgedReadings = 0;
  std::vector<LiquefactionPoint> points;
  double IL = 0;
  // How many readings the method cannot take (sigma'_v <= 0, q_t <= sigma_v
  // or f_s = 0), each taken as liquefiable where saturated.
  std::size_t unclassified = 0;  // a reading the method cannot take (sigma'_v <= 0, q_t <= sigma_v)
};

// The class of I_L (Iwasaki et al. 1982), its index 0 to 3.
int liquefactionClass(double IL);

// The check of `options` at a site of a_max (g) over the soil column `soil`
// (its Gam1, GamW, D, Zw and layers; the readings within the column).
LiquefactionResult checkLiquefaction(const LiquefactionOptions& options, double amax, const SoilColumn& soil);

// The liquefiable thickness of `r` between `top` and `bottom` (m below the
// ground surface): each liquefiable reading stands for the interval half-way
// to its neighbours (its own depth at the ends).
double liquefiableThickness(const LiquefactionResult& r, double top, double bottom);

// Whether a liquefiable reading's interval reaches into `top`..`bottom`: the
// footing's verdict.
bool liquefiableWithin(const LiquefactionResult& r, double top, double bottom);

// sigma_v and sigma'_v at `z` below the ground surface.
void overburdenAt(const SoilColumn& soil, double z, double& sigmaV, double& sigmaVe);

}  // namespace korvanel::study
