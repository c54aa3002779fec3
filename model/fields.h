// SPDX-License-Identifier: Apache-2.0
// The two field tables every consumer derives from: the fifteen inputs of a
// case (the calculator's prompts, the lines of a case file, the study's
// columns and options) and the computed results (the study's columns, the
// tests' tables).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/sites.h"

namespace korvanel {

struct InputField {
  std::string_view name;     // as in the record, case-sensitive
  std::string_view unit;     // for help texts and chart axes; "" when none
  std::string_view meaning;
  std::string_view prompt;   // the calculator's prompt, 16 characters
  double FoundationCase::*member;
};

// In the order of the prompts and of the lines of a case file. The value of
// prompt n (1-based) is read at site::promptValue(n).
inline constexpr std::array<InputField, 15> kInputFields = {{
    {"Gam1", "kN/m3", "unit weight of the soil above foundation level", "Gam1 [KN/mc]  : ", &FoundationCase::Gam1},
    {"Gam2", "kN/m3", "unit weight of the soil below foundation level", "Gam2 [KN/mc]  : ", &FoundationCase::Gam2},
    {"GamW", "kN/m3", "unit weight of water", "GamW [KN/mc]  : ", &FoundationCase::GamW},
    {"omega", "degrees", "inclination of the ground surface", "omega [gradi] : ", &FoundationCase::omega},
    {"ko", "", "coefficient of earth pressure at rest", "ko            : ", &FoundationCase::ko},
    {"ni", "", "Poisson's ratio", "ni [Poisson]  : ", &FoundationCase::ni},
    {"ecc", "m", "eccentricity of the load", "eccentr. [m]  : ", &FoundationCase::ecc},
    {"V", "kN/m", "vertical load per metre of footing", "V  [KN]       : ", &FoundationCase::V},
    {"H", "kN/m", "horizontal load per metre of footing", "H  [KN]       : ", &FoundationCase::H},
    {"Fi", "degrees", "friction angle", "Fi [gradi]    : ", &FoundationCase::Fi},
    {"Zw", "m", "depth of the water table below the ground surface", "Zw [metri]    : ", &FoundationCase::Zw},
    {"B", "m", "width of the foundation", "B  [metri]    : ", &FoundationCase::B},
    {"D", "m", "depth of the foundation base", "D  [metri]    : ", &FoundationCase::D},
    {"C", "kN/m2", "cohesion", "C             : ", &FoundationCase::C},
    {"BsuL", "", "ratio of width to length (0 for a strip)", "B su L        : ", &FoundationCase::BsuL},
}};

// The site at which the value of input `index` (0-based) is read and stored.
constexpr site::Site inputReadSite(std::size_t index) { return site::promptValue(static_cast<int>(index) + 1); }

// Returns the index of the input named `name`, or nothing.
constexpr std::optional<std::size_t> findInputField(std::string_view name) {
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    if (kInputFields[i].name == name) return i;
  }
  return std::nullopt;
}

struct ResultField {
  std::string_view name;
  double BearingResults::*member;
  site::Site writtenAt;  // the checked operation that stores it
};

// The stored numbers in the order the engine steps write them. GamM is
// written by three steps; it counts from the first.
inline constexpr std::array<ResultField, 25> kResultFields = {{
    {"Kp", &BearingResults::Kp, site::kKp},
    {"Nq", &BearingResults::Nq, site::kNq},
    {"Nc", &BearingResults::Nc, site::kNc},
    {"Ng", &BearingResults::Ng, site::kNg},
    {"GamM", &BearingResults::GamM, site::kIdealGamM},
    {"QlimIdeal", &BearingResults::QlimIdeal, site::kQlimIdeal},
    {"Bred", &BearingResults::Bred, site::kBred},
    {"m", &BearingResults::m, site::kM},
    {"TanT", &BearingResults::TanT, site::kTanT},
    {"Iq", &BearingResults::Iq, site::kIq},
    {"Ic", &BearingResults::Ic, site::kIc},
    {"Ig", &BearingResults::Ig, site::kIg},
    {"QlimLoad", &BearingResults::QlimLoad, site::kQlimLoad},
    {"Bq", &BearingResults::Bq, site::kBq},
    {"Bc", &BearingResults::Bc, site::kBc},
    {"Bg", &BearingResults::Bg, site::kBg},
    {"QlimGround", &BearingResults::QlimGround, site::kQlimGround},
    {"Qese", &BearingResults::Qese, site::kQese},
    {"IrCrit", &BearingResults::IrCrit, site::kIrCrit},
    {"SigPv", &BearingResults::SigPv, site::kSigPv},
    {"SigPh", &BearingResults::SigPh, site::kSigPh},
    {"SigPm", &BearingResults::SigPm, site::kSigPm},
    {"E", &BearingResults::E, site::kE},
    {"G", &BearingResults::G, site::kG},
    {"Ir", &BearingResults::Ir, site::kIr},
}};

struct ResultText {
  std::string_view name;
  std::string_view BearingResults::*member;
  // The first site after its value is known: no checked operation lies
  // between a text and the number it is decided from.
  site::Site knownBefore;
};

inline constexpr std::array<ResultText, 4> kResultTexts = {{
    {"VerdictIdeal", &BearingResults::VerdictIdeal, site::kQese + 1},
    {"VerdictLoad", &BearingResults::VerdictLoad, site::kQese + 1},
    {"VerdictGround", &BearingResults::VerdictGround, site::kQese + 1},
    {"FailureMode", &BearingResults::FailureMode, site::kIr + 1},
}};

// Whether the field stored at `where` holds a computed value after a run that
// failed at `failedAt` (site 0: nothing failed).
constexpr bool isComputedAt(site::Site where, int failureCode, site::Site failedAt) {
  return failureCode == 0 || where < failedAt;
}

// The name of the quantity whose computation failed at `where`: an input
// name for a value that could not be stored, otherwise a result field
// ("TanT", "GamM", ...); "?" for a site of neither.
constexpr std::string_view siteName(site::Site where) {
  for (const ResultField& f : kResultFields) {
    if (f.writtenAt == where) return f.name;
  }
  if (where == site::kLoadGamM || where == site::kGroundGamM) return "GamM";
  switch (where) {  // the undrained analysis of the study tool
    case site::kUndrainedNc: return "Nc";
    case site::kUndrainedBred: return "Bred";
    case site::kUndrainedIc: return "ic";
    case site::kUndrainedGc: return "gc";
    case site::kUndrainedQlimIdeal: return "QlimIdeal";
    case site::kUndrainedQlimLoad: return "QlimLoad";
    case site::kUndrainedQlimGround: return "QlimGround";
    // The kinematic step of the seismic check, drained and undrained.
    case site::kKinematicZq: return "z_q";
    case site::kKinematicZc:
    case site::kUndrainedKinematicZc: return "z_c";
    case site::kKinematicQlimIdeal:
    case site::kUndrainedKinematicQlimIdeal: return "QlimIdeal_E";
    case site::kKinematicQlimLoad:
    case site::kUndrainedKinematicQlimLoad: return "QlimLoad_E";
    case site::kKinematicQlimGround:
    case site::kUndrainedKinematicQlimGround: return "QlimGround_E";
    // A rectangular footing.
    case site::kRectNq: return "Nq";
    case site::kRectNc: return "Nc";
    case site::kRectNg: return "Ng";
    case site::kRectArea: return "A'";
    case site::kRectShape: return "s";
    case site::kRectDepth: return "d";
    case site::kRectExponent: return "m";
    case site::kRectInclination: return "i";
    case site::kRectGround: return "b";
    case site::kRectQlim: return "Qlim";
    case site::kRectQese:
    case site::kRectUndrainedQese: return "Qese";
    case site::kRectUndrainedArea: return "A'";
    case site::kRectUndrainedIc: return "ic";
    case site::kRectUndrainedQlim: return "Qlim";
    default: break;
  }
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    if (where == inputReadSite(i)) return kInputFields[i].name;
  }
  return "?";
}

}  // namespace korvanel
