// The names a study uses: the fifteen inputs of a case with their units, and
// the computed columns of the CSV.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation_case.h"
#include "engine/bearing_results.h"
#include "runtime/sites.h"

namespace korvanel::study {

struct InputField {
  std::string_view name;  // as in the case record, case-sensitive
  std::string_view unit;  // for --help and chart axes; "" when none
  std::string_view meaning;
  double FoundationCase::*member;
};

// In the order of the prompts and of the lines of a case file.
inline constexpr std::array<InputField, 15> kInputFields = {{
    {"Gam1", "kN/m3", "unit weight of the soil above foundation level", &FoundationCase::Gam1},
    {"Gam2", "kN/m3", "unit weight of the soil below foundation level", &FoundationCase::Gam2},
    {"GamW", "kN/m3", "unit weight of water", &FoundationCase::GamW},
    {"omega", "degrees", "inclination of the ground surface", &FoundationCase::omega},
    {"ko", "", "coefficient of earth pressure at rest", &FoundationCase::ko},
    {"ni", "", "Poisson's ratio", &FoundationCase::ni},
    {"ecc", "m", "eccentricity of the load", &FoundationCase::ecc},
    {"V", "kN/m", "vertical load per metre of footing", &FoundationCase::V},
    {"H", "kN/m", "horizontal load per metre of footing", &FoundationCase::H},
    {"Fi", "degrees", "friction angle", &FoundationCase::Fi},
    {"Zw", "m", "depth of the water table below the ground surface", &FoundationCase::Zw},
    {"B", "m", "width of the foundation", &FoundationCase::B},
    {"D", "m", "depth of the foundation base", &FoundationCase::D},
    {"C", "kN/m2", "cohesion", &FoundationCase::C},
    {"BsuL", "", "ratio of width to length (0 for a strip)", &FoundationCase::BsuL},
}};

// Returns the index of the input named `name`, or nothing.
std::optional<int> findInputField(std::string_view name);

// "Gam1 Gam2 ... BsuL", for messages.
std::string inputFieldList();

// The name of the quantity whose computation failed at `where`: an input
// name for a value that could not be stored, otherwise a field of the
// results ("TanT", "GamM", ...).
std::string_view failureSiteName(site::Site where);

}  // namespace korvanel::study
