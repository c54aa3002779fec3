// SPDX-License-Identifier: Apache-2.0
// The seismic action at a footing's base for the seismic check (SLV): the
// site's amplification, the peak ground acceleration and the seismic
// coefficients.
//
//   NTC 2018 §3.2.3.2.1, Tab. 3.2.IV (S_S, with its bounds, by subsoil
//     category A-E), Tab. 3.2.V (S_T, by topographic category T1-T4);
//   a_max = S_S S_T a_g (§7.11.3.5.2, eq. 7.11.3);
//   k_h = beta_s a_max / g, k_v = 0.5 k_h (eq. 7.11.3, 7.11.4), with beta_s
//     of Tab. 7.11.I at the SLV (0.38) unless the file gives it;
//   the reference period V_R = V_N C_U, at least 35 years (§2.4.3), and the
//     return period T_R = -V_R / ln(1 - P_VR) of the SLV (P_VR = 10 %,
//     Tab. 3.2.I; Circolare 2019 C3.2.1), reported beside the hazard values
//     that the file gives for it;
//   resistances of spread foundations under the seismic action, Tab. 7.11.II:
//     gamma_R = 2.3 (bearing), 1.1 (sliding), on the characteristic soil
//     parameters (M1, §7.11.1).
// Accelerations are in units of g throughout.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "study/design/design_code.h"

namespace korvanel::study {

// What a project file gives: the site's hazard and categories, or the
// coefficients themselves.
struct SeismicSite {
  std::optional<double> ag, F0, TcStar;  // a_g / g, F0, T*c (s) at the SLV
  std::string subsoil;                   // "A" to "E"
  std::string topography;                // "T1" to "T4"
  std::optional<double> betaS;
  std::optional<double> kh, kv;  // given directly, instead of the site
  // The nominal life V_N (years), the class coefficient C_U and the
  // probability of exceedance P_VR in V_R, for the report.
  std::optional<double> VN, CU, PVR;
};

struct SeismicCoefficients {
  bool fromSite = false;  // computed from a_g and the categories
  double SS = 1, ST = 1, amax = 0, betaS = 0;
  double kh = 0, kv = 0;
  // With V_N: V_R (years), P_VR and T_R (years).
  std::optional<double> VR, PVR, TR;
};

inline constexpr double kBetaSlv = 0.38;  // NTC 2018 Tab. 7.11.I, SLV
inline constexpr double kPvrSlv = 0.10;   // NTC 2018 Tab. 3.2.I, SLV
inline constexpr double kLeastReferencePeriod = 35;  // years, NTC 2018 §2.4.3
// The class coefficients C_U of NTC 2018 Tab. 2.4.II (classes I to IV).
inline constexpr double kClassCoefficients[] = {0.7, 1.0, 1.5, 2.0};

// A row of Tab. 3.2.IV: S_S = a - b F0 a_g/g within [lower, upper].
struct AmplificationRow {
  long double a, b, lower, upper;
};
std::optional<AmplificationRow> stratigraphicRow(std::string_view subsoil);
inline constexpr ResistanceFactors kSeismicResistance{2.3, 1.1};  // NTC 2018 Tab. 7.11.II
// The base of a retaining wall under SLV (NTC 2018 Tab. 7.11.III).
inline constexpr ResistanceFactors kSeismicWallResistance{1.2, 1.0};

// S_S of Tab. 3.2.IV: the formula of the subsoil category within its bounds;
// nothing for a category not in the table.
std::optional<double> stratigraphicAmplification(std::string_view subsoil, double F0, double ag);
// S_T of Tab. 3.2.V, for a foundation at the top of the relief; nothing for
// a category not in the table.
std::optional<double> topographicAmplification(std::string_view topography);

// The coefficients of `site`, whose categories are known to be valid.
SeismicCoefficients seismicCoefficients(const SeismicSite& site);

}  // namespace korvanel::study
