// SPDX-License-Identifier: Apache-2.0
// The combinations of actions, generated from the load cases a structural
// engineer hands over (G1, G2, variable Q_i, seismic E), each with its
// factors and the resultant V_d, H_d, M_d at the base centre line.
//
//   SLU, STR/GEO (NTC 2018 §2.5.3 eq. 2.5.1; EN 1990 §6.4.3.2 eq. 6.10):
//     gG1 G1 + gG2 G2 + gQ Q_1 + sum_j gQ psi_0j Q_j, for each variable
//     action leading in turn, and with no variable action at all (its
//     favourable factor, 0); the permanent actions all unfavourable, then
//     all favourable (NTC 2018 Tab. 2.6.I, EN 1990 Tab. A1.2(B)), for each
//     action set of the code (A1, and A2 where the code has it).
//   SLV, seismic (NTC 2018 eq. 2.5.5): E + G1 + G2 + sum_j psi_2j Q_j, with
//     E in both senses (its V, H and M all reversed).
//   SLE (eqs. 2.5.2-2.5.4): characteristic G1 + G2 + Q_1 + sum psi_0j Q_j;
//     frequent G1 + G2 + psi_11 Q_1 + sum psi_2j Q_j; quasi-permanent
//     G1 + G2 + sum psi_2j Q_j.
// The psi of a category come from NTC 2018 Tab. 2.5.I or EN 1990 Tab. A1.1
// (recommended values); a load case may give its own.
//
// Each load's factor (gamma times psi) is formed in extended and stored; the
// resultant is the sum, in the order of the loads, of factor times value,
// formed in extended and stored; e_d = M_d / V_d likewise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/design/design_code.h"

namespace korvanel::study {

enum class LoadKind { kG1, kG2, kQ, kE };
std::string_view loadKindName(LoadKind kind);  // "G1", "G2", "Q", "E"
std::optional<LoadKind> loadKindNamed(std::string_view name);

struct Psi {
  double psi0 = 0, psi1 = 0, psi2 = 0;
};

// The source of the psi of a variable action's category.
enum class PsiTable { kNtc2018, kEn1990 };
std::string_view psiTableName(PsiTable table);  // "ntc2018", "en1990"
std::optional<PsiTable> psiTableNamed(std::string_view name);
// The psi of `category` in `table`; nothing for a category not in it, or one
// the table leaves to the designer (NTC categories I and K).
std::optional<Psi> tablePsi(PsiTable table, std::string_view category);
// The categories of `table` with psi, for a message: "A, B, ..., thermal".
std::string psiCategories(PsiTable table);

struct LoadCase {
  std::string name;
  LoadKind kind = LoadKind::kG1;
  std::string category;  // Q: the category of Tab. 2.5.I / A1.1
  double V = 0, H = 0, M = 0;  // per metre; M about the base centre line
  Psi psi;  // Q: from the table, or as the load case gives them
};

enum class CombinationKind { kSlu, kSlv, kSle };
std::string_view combinationKindName(CombinationKind kind);  // "SLU", "SLV", "SLE"

struct ActionCombination {
  std::string name;
  CombinationKind kind = CombinationKind::kSlu;
  // SLU: the code's soil and resistance factors of the action set; SLV: M1
  // and Tab. 7.11.II; SLE: all 1 (not a resistance check).
  Combination factors;
  std::vector<double> loadFactors;  // one per load case, in their order
  double VD = 0, HD = 0, MD = 0;
  std::optional<double> eD;  // M_d / V_d; nothing when V_d = 0
};

// Every combination of `loads` under `code`: the SLU ones for each action
// set of the code, then, when a load is of kind E, the two SLV ones, then the
// SLE ones.
std::vector<ActionCombination> generateCombinations(const std::vector<LoadCase>& loads, const DesignCode& code);

// "G1=1.3 G2=1.5 office=1.5 wind=0.9": each load case's factor.
std::string factorsText(const ActionCombination& c, const std::vector<LoadCase>& loads);

}  // namespace korvanel::study
