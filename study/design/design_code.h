// SPDX-License-Identifier: Apache-2.0
// Partial factors of the limit-state codes, as data: each code is a list of
// combinations, each combination a set of factors on actions (A), on soil
// parameters (M) and on resistances (R). Sources, in the README and the
// manual page:
//   NTC 2018 (D.M. 17 gennaio 2018) Tab. 6.2.I (actions A1, A2),
//     Tab. 6.2.II (soil M1, M2), Tab. 6.4.I (spread foundations, R3);
//     Approach 2 (§6.4.2.1): A1+M1+R3.
//   EN 1997-1:2004 Annex A, Tab. A.3 (actions), A.4 (soil), A.5 (spread
//     foundations); §2.4.7.3.4: Design Approaches 1 (A1+M1+R1 and
//     A2+M2+R1), 2 (A1+M1+R2) and 3 (A1 on structural actions + M2 + R3).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanel::study {

struct ActionFactors {
  // Unfavourable and favourable: structural permanent G1, non-structural
  // permanent G2, variable Q. EN 1997-1 has one G: both G columns alike.
  double G1Unfavourable = 1, G1Favourable = 1;
  double G2Unfavourable = 1, G2Favourable = 1;
  double QUnfavourable = 1, QFavourable = 0;
};

struct SoilFactors {
  double phi = 1;    // on tan phi'
  double c = 1;      // on c'
  double cu = 1;     // on the undrained strength
  double gamma = 1;  // on the unit weight
};

struct ResistanceFactors {
  double bearing = 1;
  double sliding = 1;
};

struct Combination {
  std::string name;  // as in the CSV: "NTC2018-A1M1R3", "DA1-1", ...
  ActionFactors actions;
  SoilFactors soil;
  ResistanceFactors resistance;
};

// The rules a code belongs to, where they differ beyond the factors: the
// psi of the variable actions, the seismic check, a wall's EQU.
enum class CodeFamily { kNtc2018, kEurocode7, kFile };

struct DesignCode {
  std::string name;  // "ntc2018", "ec7-da1", ...; a file's own name
  std::vector<Combination> combinations;
  CodeFamily family = CodeFamily::kFile;
  const char* help = "";     // a built-in code's line in --help, after its name
  const char* italian = "";  // its name in the report
  const char* english = "";
};

// The largest magnitude of an action factor of `code`'s combinations, at
// least 1 (the seismic and serviceability combinations' own): times the
// magnitudes of the loads, a bound of every design action.
double largestActionFactor(const DesignCode& code);

// The built-in codes, in the order --help lists them.
const std::vector<DesignCode>& builtInCodes();

// The built-in code named `name`, or nullptr.
const DesignCode* findCode(std::string_view name);

// The family of the built-in code named `name`; kFile for any other name.
CodeFamily codeFamily(std::string_view name);

// The built-in codes' names as a sentence lists them, `last` before the last:
// "ntc2018, ec7-da1, ec7-da2 or ec7-da3".
std::string builtInCodeNames(std::string_view last = " or ");

// Their lines in --help: "  NAME      HELP\n" each.
std::string builtInCodesHelp();

// The code as JSON, the form --factors reads back (two-space indent, LF).
std::string codeToJson(const DesignCode& code);

// Reads a code from JSON text. Returns false with `error` set for malformed
// JSON, an unknown or missing key, a value that is not a number, an
// unfavourable, soil or resistance factor that is not greater than zero, or a
// favourable factor below zero (0 is the table's value for Q).
bool codeFromJson(const std::string& text, DesignCode& code, std::string& error);

}  // namespace korvanel::study
