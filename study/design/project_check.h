// SPDX-License-Identifier: Apache-2.0
// The check of a project's load cases: every admissible combination formed
// one at a time (combinations.h), each checked on the engine, and what the
// engineer reads kept, so that memory stays flat however many combinations a
// project has: for each analysis and each family (SLU, SLV, SLE) the
// combinations with the highest utilisation, the highest U_v and U_h, the
// extremes of the actions (largest and smallest V_d, largest |H_d|/V_d,
// largest |e_d|), and for SLE the largest settlement of each method.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "study/design/combinations.h"
#include "study/design/limit_state.h"
#include "study/design/settlement.h"

namespace korvanel::study {

// The footing's own weight per metre: the concrete, gamma_c B t, and the soil
// on it, Gam1 B (D - t); a permanent structural action (G1) of its own
// source, formed at each width. An isolated footing's, in kN, times its
// length L.
struct FootingWeight {
  double thickness = 0;  // m, at most D
  double gammaC = 25;    // kN/m3
};
double footingWeight(const FoundationCase& input, const FootingWeight& weight,
                     std::optional<double> length = std::nullopt);

// The name of the footing's weight among the load cases, and of its
// vertical inertia on a retaining wall's footing.
inline constexpr const char* kFootingWeightName = "footing-weight";
inline constexpr const char* kFootingInertiaName = "footing-inertia-v";

// A project's load cases and every admissible combination of them.
struct ProjectActions {
  std::vector<LoadCase> loads;  // the footing's weight last, when `weight` is given
  std::optional<FootingWeight> weight;
  CombinationSet set;
  // The seismic coefficient of the SLV: the inertia k_h W of the footing and
  // of the soil on it acts with the seismic action, as the structure's own
  // loads do (the pseudo-static inertia of a mass, as NTC 2018 7.11.6.2.1
  // takes the wall's). The vertical k_v W is not formed.
  double kh = 0;
  // A retaining wall's footing: the vertical coefficient of its inertia
  // +-k_v W (NTC 2018 7.11.6.2.1), the load case kFootingInertiaName.
  double kv = 0;
  // The loads for the geometry of `input` (and an isolated footing's
  // `length`): the footing's weight at its width, with the uplift of the
  // water above the base; and each seismic load case with the footing's
  // inertia, k_h W along its direction, at the weight's centroid (its moment
  // k_h sum(W_i z_i) about the base, the sign of the horizontal force).
  std::vector<LoadCase> loadsAt(const FoundationCase& input, std::optional<double> length = std::nullopt) const;
};

// A retaining wall's base: the overturning (EQU) combinations of `loads`
// about each edge, numbered from `firstIndex`, with their actions and check.
std::vector<CombinationResult> overturningCombinations(const FoundationCase& input, const std::vector<LoadCase>& loads,
                                                       const OverturningFactors& factors, std::uint64_t firstIndex);

// The uplift of the water on a base B (times L) at depth D, the water table
// at Zw: gamma_w (D - Zw) B where the water stands above the base, else 0.
double baseUplift(const FoundationCase& input, std::optional<double> length = std::nullopt);

// The height above the base of the centroid of the footing's weight: the
// concrete's at t/2, the soil's at t + (D - t)/2.
double footingWeightHeight(const FoundationCase& input, const FootingWeight& weight);

// The layered soil under the base and its serviceability check.
struct SettlementModel {
  std::vector<Layer> layers;
  SettlementOptions options;
  bool inWidthSearch = false;  // --required-width-for sle
};

// What is kept of a project's combinations at one width.
struct CombinationRows {
  // In the order of the analyses, then of the combinations' numbers; each
  // combination once.
  std::vector<CombinationResult> rows;
  std::uint64_t formed = 0;  // combinations checked, over every analysis
};

// Called with every combination in order, after the rows are known (for a
// CSV of every combination): the result, and whether it is the governing one.
using EachCombination = std::function<void(const CombinationResult&, bool governing)>;

// Every combination of `actions` for the characteristic soil and geometry of
// `input`, for each of `analyses` in turn; with `settlement`, the SLE ones
// are checked for settlement (immediate under each, consolidation under the
// quasi-permanent combination that consolidates most). With `each`, every
// combination is handed to it in order (a second pass).
CombinationRows checkProjectCombinations(const FoundationCase& input, const CaseFile& caseFile,
                                         const LimitStateOptions& options, const ProjectActions& actions,
                                         const std::vector<Analysis>& analyses, std::optional<double> cu, double kh,
                                         const SettlementModel* settlement = nullptr,
                                         const EachCombination& each = nullptr);

// The smallest width of `widths` at which every SLU and SLV combination
// passes (and, with the settlement in the width search, every settlement
// check), as requiredWidthUnderCode; `rows` holds the combinations at that
// width, or at the case's own width when none passes. An isolated footing
// keeps `aspect` = L / B at every width (1: a square).
std::optional<double> requiredWidthForProject(const FoundationCase& input, const CaseFile& caseFile,
                                              const LimitStateOptions& options, const ProjectActions& actions,
                                              const WidthSearch& search, CombinationRows& rows,
                                              const std::vector<Analysis>& analyses, std::optional<double> cu,
                                              double kh, const SettlementModel* settlement = nullptr,
                                              std::optional<double> aspect = std::nullopt);

// An isolated footing's length at width B for the ratio `aspect` = L / B:
// the decimal product, rounded once.
double lengthAtAspect(double B, double aspect);

// The soil column of `input` (its Gam1, GamW, D and Zw) over `layers`.
SoilColumn soilColumnOf(const FoundationCase& input, const std::vector<Layer>& layers);

// Whether a layer below the first, starting within 2B of the base, is
// weaker than it (a lower friction angle or modulus where both give one, or
// fine-grained under a coarse top layer) and gives no strength (Fi or cu):
// a layer the bearing check cannot take in (layered_bearing.h).
bool uncheckedWeakerLayerWithin2B(const SoilColumn& soil, double B);

}  // namespace korvanel::study
