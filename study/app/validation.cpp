// SPDX-License-Identifier: Apache-2.0
#include "study/app/validation.h"

#include <array>
#include <string_view>

#include "engine/compute.h"
#include "model/fields.h"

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
};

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
  return rows;
}

}  // namespace korvanel::study
