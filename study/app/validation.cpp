// SPDX-License-Identifier: Apache-2.0
#include "study/app/validation.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <string_view>

#include "engine/compute.h"
#include "engine/kinematic.h"
#include "engine/undrained.h"
#include "model/fields.h"
#include "study/design/combinations.h"
#include "study/design/design_code.h"
#include "study/design/settlement.h"
#include "study/reliability/reliability.h"

namespace korvanel::study {
namespace {

struct ValidationCase {
  const char* name;
  // Gam1 Gam2 GamW omega ko ni ecc V H Fi Zw B D C BsuL, as examples/NAME.txt gives them.
  std::array<double, 15> inputs;
};

constexpr std::array<ValidationCase, 6> kCases = {{
    {"worked-example", {18.5, 18.5, 10, 4, 0.45, 0.35, 0.1, 550, 50, 32, 10, 2, 1.5, 0, 0}},
    {"dry-sand", {18, 19, 10, 0, 0.5, 0.3, 0, 500, 0, 30, 10, 2, 1, 0, 0}},
    {"cohesive-soil", {19, 20, 10, 0, 0.6, 0.35, 0, 300, 0, 20, 10, 1.5, 1, 10, 0}},
    {"water-within-b", {18, 19, 10, 0, 0.5, 0.3, 0.2, 500, 50, 30, 2, 2, 1, 0, 0}},
    {"water-above-base", {18, 19, 10, 0, 0.5, 0.3, 0, 500, 0, 30, 0.5, 2, 1, 0, 0}},
    {"inclined-ground", {18, 19, 10, 10, 0.5, 0.3, 0.2, 500, 50, 30, 10, 2, 1.5, 10, 0.5}},
}};

struct Reference {
  const char* caseName;
  const char* quantity;
  const char* value;
};

// From tests/tools/validation_mpmath.py (the test validation_references_match_mpmath
// computes them again and compares every digit).
constexpr Reference kReferences[] = {
    {"worked-example", "QlimIdeal", "1202.1266194947162302"},
    {"worked-example", "QlimLoad", "909.50042486413584597"},
    {"worked-example", "QlimGround", "785.63069324753336436"},
    {"worked-example", "Qese", "275.00000000000000000"},
    {"worked-example", "IrCrit", "192.52199594235704131"},
    {"worked-example", "Ir", "358.25328727607415435"},
    {"dry-sand", "QlimIdeal", "756.86743908774320980"},
    {"dry-sand", "QlimLoad", "756.86743908774320980"},
    {"dry-sand", "QlimGround", "756.86743908774320980"},
    {"dry-sand", "Qese", "250.00000000000000000"},
    {"dry-sand", "IrCrit", "151.80859507671549454"},
    {"dry-sand", "Ir", "442.61265812980808548"},
    {"cohesive-soil", "QlimIdeal", "350.73036447884725063"},
    {"cohesive-soil", "QlimLoad", "350.73036447884725063"},
    {"cohesive-soil", "QlimGround", "350.73036447884725063"},
    {"cohesive-soil", "Qese", "200.00000000000000000"},
    {"cohesive-soil", "IrCrit", "55.686694567329842908"},
    {"cohesive-soil", "Ir", "339.73153854560325403"},
    {"water-within-b", "QlimIdeal", "644.85500773222033570"},
    {"water-within-b", "QlimLoad", "451.20018185508722595"},
    {"water-within-b", "QlimGround", "451.20018185508722595"},
    {"water-within-b", "Qese", "250.00000000000000000"},
    {"water-within-b", "IrCrit", "151.80859507671549454"},
    {"water-within-b", "Ir", "442.61265812980808548"},
    {"water-above-base", "QlimIdeal", "445.83696528315404821"},
    {"water-above-base", "QlimLoad", "445.83696528315404821"},
    {"water-above-base", "QlimGround", "445.83696528315404821"},
    {"water-above-base", "Qese", "250.00000000000000000"},
    {"water-above-base", "IrCrit", "151.80859507671549454"},
    {"water-above-base", "Ir", "574.00192864972040003"},
    {"inclined-ground", "QlimIdeal", "1223.8738169713124303"},
    {"inclined-ground", "QlimLoad", "923.99549595252139872"},
    {"inclined-ground", "QlimGround", "615.23015278819859052"},
    {"inclined-ground", "Qese", "250.00000000000000000"},
    {"inclined-ground", "IrCrit", "102.81271711500536568"},
    {"inclined-ground", "Ir", "264.27933452524175831"},
    {"kinematic-worked-example", "zq", "0.90839497027413932910"},
    {"kinematic-worked-example", "zc", "0.95200000000000000000"},
    {"kinematic-worked-example", "QlimIdeal", "1092.0057747816543500"},
    {"kinematic-worked-example", "QlimLoad", "826.18561140877377216"},
    {"kinematic-worked-example", "QlimGround", "713.66297023904454426"},
    {"undrained-inclined-ground", "Ic", "0.84610932762158645219"},
    {"undrained-inclined-ground", "Bc", "0.93210939218314919007"},
    {"undrained-inclined-ground", "QlimIdeal", "335.49555921538759431"},
    {"undrained-inclined-ground", "QlimLoad", "308.90264779653505808"},
    {"undrained-inclined-ground", "QlimGround", "289.76410569244867432"},
    {"settlement-three-layers", "sElastic", "19.638760173764508110"},
    {"settlement-three-layers", "sOedometric", "18.638187647632702976"},
    {"form-worked-example-sliding", "beta", "8.5451504281444996770"},
    {"form-worked-example-sliding", "designV", "80.016726452052517766"},
    {"combinations-footing-seismic", "countSLU", "20.000000000000000000"},
    {"combinations-footing-seismic", "VdMaxSLU", "470.00000000000000000"},
    {"combinations-footing-seismic", "VdMinSLU", "248.00000000000000000"},
    {"combinations-footing-seismic", "countSLV", "4.0000000000000000000"},
    {"combinations-footing-seismic", "VdMaxSLV", "284.00000000000000000"},
    {"combinations-footing-seismic", "VdMinSLV", "260.00000000000000000"},
    {"combinations-footing-seismic", "countSLE", "9.0000000000000000000"},
    {"combinations-footing-seismic", "VdMaxSLE", "340.00000000000000000"},
    {"combinations-footing-seismic", "VdMinSLE", "260.00000000000000000"},
};

// The capabilities' cases, from the same script: the kinematic factors of
// the worked example at k_h = 0.15; the undrained inclined-ground case at
// c_u = 60 kPa; and the combinations of examples/footing-seismic.toml's load
// cases under NTC 2018, against an enumeration of the code's rules written
// independently (each family's distinct sets of load factors, and their
// largest and smallest V_d, in exact fractions).
constexpr double kValidationKh = 0.15;
constexpr double kValidationCu = 60;
// The settlements of a strip 2.2 m wide under a net pressure of 150 kPa on
// three layers (sand, silt, gravel), to 6.6 m below the base (3 B), against
// a quadrature of Boussinesq's stresses (tanh-sinh, 50 digits), in mm.
constexpr double kValidationQ = 150, kValidationWidth = 2.2, kValidationDepth = 6.6;
// FORM on the worked example's sliding, V normal(550, 55): the limit state
// V tan(phi) - H is linear in V, so beta = (550 tan 32 - 50) / (55 tan 32)
// exactly, and P_f = Phi(-beta).

}  // namespace

std::vector<ValidationRow> runValidationCases() {
  std::vector<ValidationRow> rows;
  for (const ValidationCase& c : kCases) {
    FoundationCase input;
    for (std::size_t i = 0; i < kInputFields.size(); ++i) input.*kInputFields[i].member = c.inputs[i];
    BearingResults results;
    const FloatFailure failure = computeResults(input, results);
    for (const Reference& r : kReferences) {
      if (std::string_view(r.caseName) != c.name) continue;
      ValidationRow row{c.name, r.quantity, 0, r.value, failure.code == 0};
      for (const ResultField& f : kResultFields) {
        if (f.name == r.quantity) row.program = results.*f.member;
      }
      rows.push_back(row);
    }
  }
  const auto reference = [](const char* caseName, const char* quantity) -> const char* {
    for (const Reference& r : kReferences) {
      if (std::string_view(r.caseName) == caseName && std::string_view(r.quantity) == quantity) return r.value;
    }
    return "";
  };
  const auto inputOf = [](std::string_view name) {
    FoundationCase input;
    for (const ValidationCase& c : kCases) {
      if (c.name != name) continue;
      for (std::size_t i = 0; i < kInputFields.size(); ++i) input.*kInputFields[i].member = c.inputs[i];
    }
    return input;
  };
  // The kinematic factors of an earthquake on the worked example.
  {
    const FoundationCase input = inputOf("worked-example");
    BearingResults results;
    KinematicResults k;
    const bool computed = computeResults(input, results).code == 0 &&
                          computeKinematicLimits(input, results, kValidationKh, k).code == 0;
    const char* name = "kinematic-worked-example";
    for (const auto& [quantity, value, decimals] :
         {std::tuple{"zq", k.zq, 4}, std::tuple{"zc", k.zc, 4}, std::tuple{"QlimIdeal", k.QlimIdeal, 2},
          std::tuple{"QlimLoad", k.QlimLoad, 2}, std::tuple{"QlimGround", k.QlimGround, 2}}) {
      rows.push_back({name, quantity, value, reference(name, quantity), computed, ValidationCapability::kKinematic,
                      decimals});
    }
  }
  // The undrained analysis of the inclined-ground case.
  {
    const FoundationCase input = inputOf("inclined-ground");
    BearingResults r;
    const bool computed = computeUndrainedResults(input, kValidationCu, r).code == 0;
    const char* name = "undrained-inclined-ground";
    for (const auto& [quantity, value, decimals] :
         {std::tuple{"Ic", r.Ic, 4}, std::tuple{"Bc", r.Bc, 4}, std::tuple{"QlimIdeal", r.QlimIdeal, 2},
          std::tuple{"QlimLoad", r.QlimLoad, 2}, std::tuple{"QlimGround", r.QlimGround, 2}}) {
      rows.push_back({name, quantity, value, reference(name, quantity), computed, ValidationCapability::kUndrained,
                      decimals});
    }
  }
  // The settlements of a strip on three layers, elastic and oedometric.
  {
    SoilColumn soil;
    soil.Gam1 = 18;
    soil.D = 1.2;
    soil.Zw = 3;
    const auto layer = [](const char* name, double thickness, double E, double nu, double Eoed) {
      Layer l;
      l.name = name;
      l.thickness = thickness;
      l.gamma = 19;
      l.gammaSat = 20;
      l.E = E;
      l.nu = nu;
      l.Eoed = Eoed;
      return l;
    };
    soil.layers = {layer("sand", 2, 30000, 0.3, 40000), layer("silt", 3, 12000, 0.35, 15000),
                   layer("gravel", 10, 80000, 0.25, 95000)};
    const Settlement elastic = elasticSettlement(soil, kValidationQ, kValidationWidth, kValidationDepth);
    const Settlement oedometric = oedometricSettlement(soil, kValidationQ, kValidationWidth, kValidationDepth, 0.1);
    const char* name = "settlement-three-layers";
    for (const auto& [quantity, value] : {std::pair{"sElastic", elastic.s}, std::pair{"sOedometric", oedometric.s}}) {
      rows.push_back({name, quantity, static_cast<double>(static_cast<long double>(value) * 1000), reference(name, quantity),
                      true, ValidationCapability::kSettlement, 4});
    }
  }
  // FORM on a linear limit state, whose beta is known exactly.
  {
    ReliabilityModel model;
    RandomInput v;
    for (std::size_t f = 0; f < kStudyFieldCount; ++f) {
      if (studyFieldName(f) == "V") v.field = f;
    }
    std::string error;
    bool computed = parseDistribution("normal(550,55)", v.distribution, error);
    model.inputs = {v};
    model.limitState = LimitState::kSliding;
    model.form = true;
    computed = computed && factorCorrelation(model, error);
    ReliabilityPoint fixed;
    fixed.input = inputOf("worked-example");
    const FormResult form = computed ? runForm(model, fixed) : FormResult{};
    computed = computed && form.converged;
    const char* name = "form-worked-example-sliding";
    for (const auto& [quantity, value, decimals] :
         {std::tuple{"beta", form.beta, 4},
          std::tuple{"designV", form.designPoint.empty() ? 0.0 : form.designPoint[0], 2}}) {
      rows.push_back({name, quantity, value, reference(name, quantity), computed, ValidationCapability::kReliability,
                      decimals});
    }
  }
  // The combinations of a project's load cases.
  {
    const auto load = [](const char* name, LoadKind kind, const char* category, double V, double H, double M) {
      LoadCase l;
      l.name = name;
      l.kind = kind;
      l.category = category;
      l.V = V;
      l.H = H;
      l.M = M;
      if (kind == LoadKind::kQ) l.psi = *tablePsi(PsiTable::kNtc2018, category);
      return l;
    };
    const std::vector<LoadCase> loads = {load("G1", LoadKind::kG1, "", 200, 0, 0),
                                         load("G2", LoadKind::kG2, "", 60, 0, 0),
                                         load("office", LoadKind::kQ, "B", 80, 0, 0),
                                         load("wind", LoadKind::kQ, "wind", 0, 40, 60),
                                         load("E", LoadKind::kE, "", 0, 30, 45)};
    const DesignCode* code = nullptr;
    for (const DesignCode& c : builtInCodes()) {
      if (code == nullptr && c.family == CodeFamily::kNtc2018) code = &c;
    }
    const std::vector<ActionCombination> all =
        code ? generateCombinations(loads, *code) : std::vector<ActionCombination>{};
    const char* name = "combinations-footing-seismic";
    for (const auto& [family, kind] : {std::pair{"SLU", CombinationKind::kSlu}, std::pair{"SLV", CombinationKind::kSlv},
                                       std::pair{"SLE", CombinationKind::kSle}}) {
      double count = 0, highest = 0, lowest = 0;
      for (const ActionCombination& c : all) {
        if (c.kind != kind) continue;
        highest = count == 0 ? c.VD : std::max(highest, c.VD);
        lowest = count == 0 ? c.VD : std::min(lowest, c.VD);
        ++count;
      }
      const std::string f = family;
      for (const auto& [quantity, value, decimals] : {std::tuple{"count", count, 0}, std::tuple{"VdMax", highest, 2},
                                                      std::tuple{"VdMin", lowest, 2}}) {
        const std::string key = std::string(quantity) + f;
        rows.push_back({name, key, value, reference(name, key.c_str()), code != nullptr,
                        ValidationCapability::kCombinations, decimals});
      }
    }
  }
  return rows;
}

}  // namespace korvanel::study
