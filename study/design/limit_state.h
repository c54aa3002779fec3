// SPDX-License-Identifier: Apache-2.0
// The limit-state checks of a point under a code: the design values of each
// combination, the engine on the design case, bearing and sliding.
//
// Design values (NTC 2018 §6.2.4.1, EN 1997-1 §2.4.6):
//   Fi_d = atan(tan Fi / gamma_phi) in degrees; C_d = C / gamma_c;
//   Gam1_d = Gam1 / gamma_gamma, Gam2_d likewise (GamW is water: unfactored);
//   V_d = V (gG1,unf sG1 + gG2,unf sG2 + gQ,unf sQ), H_d likewise;
//   V_fav,d with the favourable factors.
// A factor of 1 leaves its value exactly as it is (no round trip through tan
// and atan). The eccentricity is that of the resultant and is kept for every
// combination.
// Bearing (EN 1997-1 §6.5.2, effective width): R_v,d = QlimMin_d Bred /
//   gamma_R,v per metre of footing, U_v = E_v,d / R_v,d, with H_d unfavourable
//   and V taken both as V_d and as V_fav,d: a smaller V inclines the load
//   more, and when H comes from another action than V the favourable V can
//   govern (EN 1997-1 §2.4.2 (9), NTC 2018 §2.6.1, note to Tab. 2.6.I). The
//   higher U_v decides; E_v,d is the V it was found with.
// Sliding (EN 1997-1 §6.5.3 (8), (10); NTC §6.4.2.1): R_h,d = V_fav,d
//   tan(delta_d) / gamma_R,h with the angle delta_d = k Fi_d (k = 1 cast in
//   place, 2/3 smooth precast); cohesion and passive resistance neglected;
//   E_h,d = H_d, U_h = E_h,d / R_h,d.
// Undrained (EN 1997-1 §6.5.3 (8), (12)): cu_d = cu / gamma_cu; the bearing
//   check as above on the undrained limit pressures; R_h,d = Bred cu_d /
//   gamma_R,h, at most 0.4 V_fav,d where water or air can reach the
//   interface (the default; --no-interface-gap lifts the cap).
// A check that has no sound resistance fails with its reason (failed_at):
//   H<0, ecc<0 (a strip resists the magnitudes; the sign is refused),
//   V_d<=0 or Vfav_d<=0 (uplift), Bred<=0 (no base under the resultant),
//   Rv_d<=0, Rh_d<=0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/core/evaluate.h"
#include "engine/kinematic.h"
#include "engine/rectangular.h"
#include "study/design/combinations.h"
#include "study/design/design_code.h"
#include "study/design/liquefaction.h"
#include "study/design/settlement.h"

namespace korvanel::study {

// The shares of a load that are G1, G2 and Q; they sum to 1.
struct Shares {
  double G1 = 1, G2 = 0, Q = 0;
  bool given = false;  // false: the default, all G1
};

// The overturning of a retaining wall's base about an edge (EQU): the
// factors on the actions that overturn (dst) and on those that hold it
// (stb), and the resistance factor on the stabilising moment, static and
// seismic. NTC 2018 Tab. 2.6.I (EQU) with Tab. 6.5.I and 7.11.III; EN 1997-1
// Tab. A.1 with no resistance factor (E_dst,d <= E_stb,d, §2.4.7.2).
struct OverturningFactors {
  double G1dst = 1.1, G1stb = 0.9;
  double G2dst = 1.5, G2stb = 0.8;
  double Qdst = 1.5, Qstb = 0;
  double resistance = 1.15;
  double seismicResistance = 1.0;
};

// An isolated footing B x L (isolated_footing.h): its length at the case's
// width, whether the depth factors are taken, and the bearing method.
struct IsolatedFooting {
  double L = 0;
  bool depthFactors = false;
  RectangularMethod method = RectangularMethod::kVesic;
};

struct LimitStateOptions {
  DesignCode code;
  // An isolated footing; nothing for a strip.
  std::optional<IsolatedFooting> isolated;
  // The site's liquefaction check (liquefaction.h): an SLV combination fails
  // where a liquefiable reading lies between the base and the depth the
  // footing's failure surface reaches (layered_bearing.h), unless a
  // condition of NTC 2018 §7.11.3.4.2 excludes the check.
  std::shared_ptr<const LiquefactionResult> liquefaction;
  // [check] structure = "retaining-wall": the base of a retaining wall, with
  // its own resistances (set into `code`) and the overturning check.
  std::optional<OverturningFactors> overturning;
  Shares V, H;
  double baseFriction = 1;  // k: delta_d = k phi_d
  bool interfaceGap = true;  // undrained sliding: R_h,d <= 0.4 V_fav,d
};

// "2/3", "0.667" or "1" into k. Returns false with `error` set unless
// 0 < k <= 1.
bool parseBaseFriction(const std::string& text, double& k, std::string& error);

// "V:G1=0.7,Q=0.3" into the shares of V or H. Returns false with `error` set
// for a malformed text or shares that do not sum to 1.
bool parseActions(const std::string& text, LimitStateOptions& options, std::string& error);

// The bearing of a weaker layer below the first (layered_bearing.h): the
// net load of the base spread at 2:1 to an equivalent strip on the layer's
// top, checked with the layer's design strength.
struct WeakerLayerBearing {
  std::size_t layer = 0;  // its index among the layers, from the base down
  std::string name;
  Analysis analysis = Analysis::kDrained;  // drained: phi_d, c_d; undrained: cu_d
  double z = 0;            // the layer's top below the base, m
  double width = 0;        // B_w = B" + z
  double depth = 0;        // D_w = D + z
  double FiD = 0, CD = 0;  // the layer's design values (drained)
  std::optional<double> cuD;
  double sigmaV = 0;       // the total overburden at D_w, kPa
  double ED = 0;           // E_w,d = V_d - Gam1 D B", at least 0
  double VD = 0;           // the vertical on the equivalent strip: E_w,d + sigma_v B_w
  PointResult point;       // the engine on the equivalent strip
  // Under an isolated footing: the equivalent rectangle B_w x L_w, L_w =
  // L' + z, and its engine step (`point` then holds its soil and failure).
  double length = 0;
  std::optional<RectangularResults> rectangle;
  std::optional<double> QlimD, RD, U;  // R_w,d = (Qlim_w,d - sigma_v) B_w / gamma_R
  std::string failedAt;    // why it has no resistance, or the engine's site
  // U, infinite without a sound resistance.
  double utilisation() const;
};

// One layer's bearing below the first, as the report lists every layer:
// its index and name, the analysis, the depth of its top below the base,
// U_w (nothing without a sound resistance) and why.
struct LayerUtilisation {
  std::size_t layer = 0;
  std::string name;
  Analysis analysis = Analysis::kDrained;
  double z = 0;
  std::optional<double> U;
  std::string failedAt;
};

struct CombinationResult {
  Combination combination;  // a copy: the result outlives the options it came from
  Analysis analysis = Analysis::kDrained;
  std::optional<double> cuD;  // the undrained analysis: cu / gamma_cu
  double FiD = 0, CD = 0, VD = 0, HD = 0, VfavD = 0;  // design values, stored doubles
  // A project's design uplift on the base (the water above it), off the
  // vertical load sliding takes: V'_fav,d = V_fav,d - U_d.
  double upliftD = 0;
  double Gam1D = 0, Gam2D = 0;
  // The engine on the design case of the bearing check that governs, with
  // its warnings: V_d, or V_fav,d when `bearingFavourable`.
  PointResult point;
  bool bearingFavourable = false;
  // Absent when there is no resistance (an engine failure, Bred <= 0).
  std::optional<double> RvD, RhD;
  double EvD = 0, EhD = 0;
  std::optional<double> Uv, Uh;
  bool slidingCapped = false;  // R_h,d is 0.4 V_fav,d (undrained, interface gap)
  // EQU: the design moments about the edge the base turns on, stabilising
  // and overturning, the resistance factor and U_o = M_dst,d / (M_stb,d /
  // gamma_R); the edge is +1 (the side M > 0 turns to) or -1.
  std::optional<double> MstbD, MdstD, Uo;
  double gammaRo = 1;
  int edge = 1;
  bool seismicEqu = false;
  std::string failedAt;        // why the check fails without an engine failure
  bool passes = false;
  // The combinations of a project's load cases: their kind, M_d and e_d
  // (V_d, H_d and M_d signed as the loads give them); the engine takes |H_d|
  // and |e_d|.
  CombinationKind kind = CombinationKind::kSlu;
  SleKind sle = SleKind::kCharacteristic;
  std::uint64_t index = 0;          // the combination's number in its set
  std::vector<double> loadFactors;  // each load case's factor
  std::vector<LoadRole> roles;      // and what it is in the combination
  double MD = 0;
  std::optional<double> eD;
  // An isolated footing: the second direction's H_L,d, M_L,d and e_L, and
  // the rectangle's engine step on the design case (the strip's `point`
  // then holds the design soil and the failure, not its results).
  double HLD = 0, MLD = 0;
  std::optional<double> eLD;
  std::optional<RectangularCase> rectangleCase;
  RectangularResults rectangle;
  bool checked = true;  // false for SLE: actions only, no resistance
  // SLV: the seismic coefficient and the kinematic factors of the bearing
  // check that governs.
  std::optional<double> kh;
  KinematicResults kinematic;
  std::optional<double> QlimD;  // the limit pressure R_v,d is formed from
  // SLE with a layered soil: the settlement check of each method.
  std::vector<SettlementCheck> settlements;
  // SLU and SLV with a layered soil: the bearing of the layer below the
  // first that governs; and, for the report's combinations only, every
  // layer's.
  std::optional<WeakerLayerBearing> weaker;
  std::vector<LayerUtilisation> layersBelow;
  // The highest utilisation, infinite without a sound resistance (minus
  // infinity for a combination not checked): the measure of the governing
  // combination.
  double utilisation() const;
  // U_v (the higher of the base's and a weaker layer's) and U_h alone,
  // infinite without a sound resistance.
  double bearingUtilisation() const;
  double slidingUtilisation() const;
};

// Every combination of the code for the characteristic case `input`, for
// each of `analyses` in turn (cu: the characteristic undrained strength).
std::vector<CombinationResult> checkLimitStates(const FoundationCase& input, const CaseFile& caseFile,
                                                const LimitStateOptions& options,
                                                const std::vector<Analysis>& analyses = {Analysis::kDrained},
                                                std::optional<double> cu = std::nullopt);

// The index of the governing combination (highest utilisation; the first of equals).
std::size_t governingIndex(const std::vector<CombinationResult>& results);

// With a width search: the smallest width of the range at which every
// combination passes both checks; `results` holds the combinations at that
// width (or, when none passes, at the case's own width) and the return value
// the width found.
std::optional<double> requiredWidthUnderCode(const FoundationCase& input, const CaseFile& caseFile,
                                             const LimitStateOptions& options, const WidthSearch& search,
                                             std::vector<CombinationResult>& results,
                                             const std::vector<Analysis>& analyses = {Analysis::kDrained},
                                             std::optional<double> cu = std::nullopt);

// Whether `r` passes: every check computed and each utilisation at most 1.
bool combinationPasses(const CombinationResult& r);

// The building blocks of a design check, for the layered soil's.
// Fi_d = atan(tan Fi / factor) in degrees, Fi itself for a factor of 1.
double designAngle(double fi, double factor);
// x / factor, x itself for a factor of 1.
double divided(double x, double factor);
// The engine on the design case `design` with vertical load `v`; with `kh`,
// the limit pressures the earthquake's kinematic effect reduces. QlimD is
// the lowest limit pressure; `failedAt` says why there is none without an
// engine failure (V<=0, Bred<=0).
struct DesignBearing {
  PointResult point;
  std::optional<double> QlimD;
  KinematicResults kinematic;
  std::string failedAt;
};
DesignBearing designBearing(FoundationCase design, double v, bool favourable, const CaseFile& caseFile,
                            Analysis analysis, std::optional<double> cuD, std::optional<double> kh);

// Why the design case `design` (V = V_d, H = H_d, its design soil) has no
// sound bearing resistance whatever the engine computes, or "": H>=V, a load
// inclined at 45 degrees or more; omega>=Fi, drained, a slope as steep as
// the design friction angle.
std::string_view unsoundBearing(const FoundationCase& design, Analysis analysis);

// The design soil of combination `c` into `r` and `design`: Fi_d, C_d, the
// unit weights and cu_d.
void setDesignSoil(const FoundationCase& input, const Combination& c, Analysis analysis, std::optional<double> cu,
                   CombinationResult& r, FoundationCase& design);

// Sliding of `r` (its design values and E_h,d formed) into R_h,d, U_h and,
// without a resistance, its reason: drained V_fav,d tan(k phi_d) / gamma_R,h;
// undrained `adhesionBase` (the effective width B", or an isolated footing's
// A') times cu_d / gamma_R,h, at most 0.4 V_fav,d with the interface gap;
// nothing without an adhesion base.
void checkSliding(const LimitStateOptions& options, std::optional<double> adhesionBase, CombinationResult& r);

// The liquefaction verdict on the SLV combination `r` of a footing whose
// characteristic case is `input`: failedAt set where liquefiable ground lies
// within its reach.
void applyLiquefaction(const LimitStateOptions& options, const FoundationCase& input, CombinationResult& r);

// A project's combination `a` begun: its design soil into `r` and `design`
// (setDesignSoil), its name, kind, number, load factors and roles, and its
// design actions V_d (also as V_fav,d: the combinations hold the favourable
// permanent actions as their own), H_d, M_d and e_d, and the second
// direction's.
void beginActionCombination(const FoundationCase& input, const ActionCombination& a, Analysis analysis,
                            std::optional<double> cu, CombinationResult& r, FoundationCase& design);

// One combination of a project's load cases for the characteristic soil and
// geometry of `input` (its V, H and ecc are not read): SLU with the code's
// soil and resistance factors, SLV with the kinematic factors of `kh` and
// the resistances of NTC 2018 Tab. 7.11.II, SLE the actions alone.
CombinationResult checkActionCombination(const FoundationCase& input, const CaseFile& caseFile,
                                         const LimitStateOptions& options, Analysis analysis,
                                         const ActionCombination& a, std::optional<double> cu, double kh);

}  // namespace korvanel::study
