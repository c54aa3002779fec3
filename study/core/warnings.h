// SPDX-License-Identifier: Apache-2.0
// The warnings of a study, in one table: what the calculator accepts without
// a word but an engineer must see. Each has its code (the CSV column
// `warnings`, ';'-separated), its help line and its words in the report, in
// Italian and in English; the help, the CSV and the report are written from
// this table alone.
#pragma once

#include <string>
#include <string_view>

namespace korvanel::study {

enum class Warning {
  kMissingValues,
  kExtraLines,
  kLongNumber,  // with the field: "long-number:V"
  kEccentricBeyondSixth,
  kEccentricBeyondThird,
  kNoReducedWidth,
  kInclinationBeyondFriction,
  kSlopeAsSteepAsFriction,
  kWaterAboveGround,
  kCohesionWithoutFriction,
  kNoWidthInRange,
  kActionsAllG1,
  kFormNotConverged,
  kComputationFailures,
  kNoEstimate,
  kWeakerLayerWithin2B,
  kFootingWeightInV,
  kSofterLayerBelowInfluenceDepth,
};

// Where a warning can be raised, for the part of the help that lists it.
enum class WarningScope { kEveryRow, kCheck, kReliability };

struct WarningInfo {
  Warning warning;
  std::string_view code;
  WarningScope scope;
  std::string_view help;  // one line, after the code in --help
  const char* italian;    // a sentence, in the report
  const char* english;
};

// The entry of `warning`.
const WarningInfo& warningInfo(Warning warning);

// The entry whose code `code` is ("long-number:V" is that of kLongNumber), or
// nullptr.
const WarningInfo* findWarning(std::string_view code);

// Adds `warning` to the ';'-separated `list`; `detail` follows the code after
// a colon (the field of a long number).
void appendWarning(std::string& list, Warning warning, std::string_view detail = {});

// Whether `list` holds `warning` already.
bool hasWarning(const std::string& list, Warning warning);

// The help lines of the warnings of `scope`, aligned: "  CODE  HELP\n" each.
std::string warningsHelp(WarningScope scope);

}  // namespace korvanel::study
