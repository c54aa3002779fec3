// SPDX-License-Identifier: Apache-2.0
// The combinations of actions, generated from the load cases a structural
// engineer hands over (G1, G2, variable Q_i, seismic E), each with its
// factors and the resultant V_d, H_d, M_d at the base centre line. Every
// admissible combination is formed, not a subset of them:
//
//   SLU, STR/GEO (NTC 2018 §2.5.3 eq. 2.5.1; EN 1990 §6.4.3.2 eq. 6.10):
//     sum gG,j G_j + gQ,1 Q_1 + sum_i gQ,i psi_0i Q_i. Each source of
//     permanent actions takes its unfavourable or its favourable factor on
//     its own (NTC 2018 Tab. 2.6.I, EN 1990 Tab. A1.2(B) and A1.3.1(4):
//     the single-source principle holds within one source only); by default
//     each load case is a source of its own. Each variable action is
//     leading, companion (gQ psi_0) or absent (its favourable factor, 0),
//     each leading in turn, and none at all; for each action set of the code
//     (A1, and A2 where the code has it).
//   SLV, seismic (NTC 2018 eq. 2.5.5): E + G1 + G2 + sum_j psi_2j Q_j, with
//     E in both senses (its V, H and M all reversed) and each Q present or
//     absent. On an isolated footing whose seismic action comes as two load
//     cases, the earthquake along B and along L, the two are combined by the
//     100/30 rule (NTC 2018 §7.3.5 eq. 7.3.10, EN 1998-1 §4.3.3.5.2(4)):
//     E_B + 0.3 E_L and 0.3 E_B + E_L, each with every sign.
//   SLE (eqs. 2.5.2-2.5.4): characteristic G + Q_1 + sum psi_0i Q_i;
//     frequent G + psi_11 Q_1 + sum psi_2i Q_i; quasi-permanent
//     G + sum psi_2i Q_i; each Q other than the leading one present or
//     absent.
// A combination whose load factors are those of one formed before it is not
// formed again: a choice whose factor equals another's (favourable and
// unfavourable alike, psi = 0, a companion at the leading factor when
// psi_0 = 1, a frequent psi_1 equal to psi_2) is one choice.
//
// The combinations are numbered, and each is formed from its number
// (`CombinationSet::at`): a set of 2^20 combinations takes no memory of its
// own, and a width search can try first the one that failed last.
// The psi of a category come from NTC 2018 Tab. 2.5.I or EN 1990 Tab. A1.1
// (recommended values); a load case may give its own.
//
// Each load's factor (gamma times psi, the decimal product of the two table
// values) is formed once; the resultant is the sum, in the order of the
// loads, of factor times value, formed in extended and stored; e_d =
// M_d / V_d likewise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/design/design_code.h"
#include "study/design/seismic.h"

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

// The direction of a seismic load case on an isolated footing: the
// structural model's analysis with the earthquake along B or along L, which
// the 100/30 rule combines; kAll for the seismic action as one load.
enum class SeismicDirection { kAll, kB, kL };

struct LoadCase {
  std::string name;
  LoadKind kind = LoadKind::kG1;
  std::string category;  // Q: the category of Tab. 2.5.I / A1.1
  // A strip: per metre, H across it and M about the base centre line. A
  // rectangular footing B x L: kN and kNm, H (H_B) along B and M (M_B) about
  // the centre line parallel to L, positive where it moves the resultant to
  // +B; HL (H_L) along L and ML (M_L) about the centre line parallel to B,
  // positive where it moves the resultant to +L.
  double V = 0, H = 0, M = 0;
  double HL = 0, ML = 0;
  SeismicDirection direction = SeismicDirection::kAll;  // E on a rectangle
  Psi psi;  // Q: from the table, or as the load case gives them
  // G1, G2: the physical source the load comes from; the loads of one source
  // take the same side (unfavourable or favourable). Empty: the load alone.
  std::string source;
  // The weight of the footing and of the soil on it, which the width moves.
  bool ownWeight = false;
  // The water's push on the base where the water table stands above it,
  // gamma_w (D - Zw) B (times L), upwards: carried by the weight with the
  // weight's own factor, and taken off the vertical load that presses the
  // base for sliding (EN 1997-1 6.5.3(8), NTC 2018 6.2.4.1.1). The bearing
  // check's limit pressure holds the water pressure at the base as a term of
  // its own and takes the total V.
  double uplift = 0;
  // A seismic case: the inertia of the footing and of the soil on it that
  // acts with it (k_h W along its direction, and its moment about the base),
  // added to its own H, M, HL and ML in every combination it enters.
  double inertiaH = 0, inertiaM = 0, inertiaHL = 0, inertiaML = 0;
  // The vertical inertia +-k_v W of a retaining wall's footing (NTC 2018
  // 7.11.6.2.1), of kind E: in the seismic combinations only, in either
  // sense whatever the sense of E (named /kv+ or /kv-).
  bool verticalInertia = false;
};

// The source a permanent load belongs to: its `source`, or its own name.
const std::string& sourceOf(const LoadCase& load);

// The sources of the permanent loads (G1, G2), in the order of their first
// load: each one's name and loads, and the source of each load (0 for a
// load that is not permanent).
struct PermanentSources {
  std::vector<std::string> names;
  std::vector<std::vector<std::size_t>> loads;
  std::vector<std::size_t> of;
};
PermanentSources permanentSources(const std::vector<LoadCase>& loads);

// kEqu: the overturning of a retaining wall's base (EQU, static or SLV).
enum class CombinationKind { kSlu, kSlv, kSle, kEqu };
std::string_view combinationKindName(CombinationKind kind);  // "SLU", "SLV", "SLE", "EQU"

// What a load is in one combination.
enum class LoadRole : unsigned char {
  kUnfavourable,  // a permanent load at its unfavourable factor
  kFavourable,    // a permanent load at its favourable factor
  kLeading,       // the leading variable action
  kCompanion,     // a variable action at its combination value
  kAbsent,        // a variable action left out (favourable: factor 0)
  kPresent,       // at the factor of an SLV or SLE combination
  kPositive,      // the seismic action in its own sense
  kNegative,      // the seismic action reversed
  kNone,          // no part in the combination, without a choice (E in SLU, psi = 0)
};

// The SLE combinations of eqs. 2.5.2-2.5.4.
enum class SleKind { kCharacteristic, kFrequent, kQuasiPermanent };

struct ActionCombination {
  std::string name;  // stable ASCII, as in the CSV
  CombinationKind kind = CombinationKind::kSlu;
  SleKind sle = SleKind::kCharacteristic;  // SLE: which of the three
  std::uint64_t index = 0;  // its number in the set
  // SLU: the code's soil and resistance factors of the action set; SLV: M1
  // and Tab. 7.11.II; SLE: all 1 (not a resistance check).
  Combination factors;
  std::vector<double> loadFactors;  // one per load case, in their order
  std::vector<LoadRole> roles;      // likewise
  double VD = 0, HD = 0, MD = 0;
  double upliftD = 0;  // the design uplift on the base, sum of factor x uplift
  std::optional<double> eD;  // M_d / V_d; nothing when V_d = 0
  // A rectangle's second direction: H_L,d, M_L,d and e_L = M_L,d / V_d.
  double HLD = 0, MLD = 0;
  std::optional<double> eLD;
};

// The most combinations a project may form at one width; beyond it the
// engineer groups the loads of one source.
inline constexpr std::uint64_t kMaxCombinations = std::uint64_t{1} << 20;

// Every admissible combination of a list of load cases under a code,
// numbered: the SLU ones for each action set of the code, then, when a load
// is of kind E, the SLV ones, then the SLE ones.
class CombinationSet {
 public:
  CombinationSet() = default;
  // `seismic`: the resistances of the SLV combinations.
  CombinationSet(const std::vector<LoadCase>& loads, const DesignCode& code,
                 ResistanceFactors seismic = kSeismicResistance);

  // How many combinations; saturates at 2^62 (far beyond kMaxCombinations).
  std::uint64_t size() const { return size_; }
  // The quasi-permanent combinations, the last ones of the set.
  std::uint64_t quasiPermanentCount() const { return blocks_.empty() ? 0 : blocks_.back().count; }

  // Combination `index` (< size()) with the values of `loads`: the loads the
  // set was made from, or the same loads with other values (the footing's
  // weight at another width). Returns it in `out`, whose storage is reused.
  void at(std::uint64_t index, const std::vector<LoadCase>& loads, ActionCombination& out) const;

 private:
  struct Choice {
    std::vector<double> factors;  // one per load of the unit
    LoadRole role = LoadRole::kPresent;
  };
  // Loads that take their choice together: the loads of one permanent
  // source, one variable action, or the seismic action.
  struct Unit {
    std::vector<std::size_t> loads;
    std::vector<Choice> choices;
    bool permanent = false;
    std::string label;  // the source or the load, in names
    bool signed_ = false;  // its sense named: "/LABEL+" or "/LABEL-"
  };
  struct Block {
    CombinationKind kind = CombinationKind::kSlu;
    SleKind sle = SleKind::kCharacteristic;
    Combination factors;
    std::string prefix;  // "NTC2018-A1M1R3", "SLV/E+", "SLE-frequent/lead-wind"
    std::optional<std::size_t> lead;
    bool variables = false;  // the project has variable actions
    std::vector<Unit> units;
    std::uint64_t count = 0;
  };
  void add(Block block);

  std::vector<Block> blocks_;
  std::uint64_t size_ = 0;
};

// Every combination, in order (for a listing or a test; a project's check
// forms them one at a time).
std::vector<ActionCombination> generateCombinations(const std::vector<LoadCase>& loads, const DesignCode& code);

// "G1=1.3 G2=1.5 office=1.5 wind=0.9": each load case's factor.
std::string factorsText(const ActionCombination& c, const std::vector<LoadCase>& loads);
std::string factorsText(const std::vector<double>& factors, const std::vector<LoadCase>& loads);

}  // namespace korvanel::study
