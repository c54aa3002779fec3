// SPDX-License-Identifier: Apache-2.0
// One line of tests/data/engine_sweep.txt: a case and every field the engine
// stored for it.
//
//   INPUTS | FIELDS | VERDICTS
//
// INPUTS: the fifteen inputs in dialogue order (Gam1 Gam2 GamW omega ko ni ecc
// V H Fi Zw B D C BsuL), as short decimals read to the nearest double.
// FIELDS: the 25 stored numeric fields in the order of kResultFields, each as
// the shortest decimal that reads back to the same double ("-0" for -0).
// VERDICTS: four letters, S or U for VerdictIdeal, VerdictLoad, VerdictGround
// ("Qese<Qlim" or "Qese>Qlim !!"), then G or N for FailureMode (general or not).
#pragma once

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "model/foundation_case.h"
#include "model/bearing_results.h"
#include "tests/support/result_fields.h"

namespace korvanel::testing {

inline constexpr std::array<double FoundationCase::*, 15> kDialogueOrder = {
    &FoundationCase::Gam1, &FoundationCase::Gam2, &FoundationCase::GamW, &FoundationCase::omega,
    &FoundationCase::ko,   &FoundationCase::ni,   &FoundationCase::ecc,  &FoundationCase::V,
    &FoundationCase::H,    &FoundationCase::Fi,   &FoundationCase::Zw,   &FoundationCase::B,
    &FoundationCase::D,    &FoundationCase::C,    &FoundationCase::BsuL,
};

struct SweepLine {
  FoundationCase in;
  std::array<double, kResultFields.size()> fields{};
  std::string verdicts;  // 4 letters
};

inline std::string shortest(double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, std::end(buffer), x).ptr;
  return std::string(buffer, end);
}

inline std::string verdictLetters(const BearingResults& r) {
  std::string letters;
  for (const std::string_view* v : {&r.VerdictIdeal, &r.VerdictLoad, &r.VerdictGround}) {
    letters += *v == kVerdictSafe ? 'S' : 'U';
  }
  letters += r.FailureMode == "Ir>Ir,crit rottura generale" ? 'G' : 'N';
  return letters;
}

inline std::string formatSweepLine(std::string_view inputs, const BearingResults& r) {
  std::string line(inputs);
  line += " |";
  for (const ResultField& f : kResultFields) {
    line += ' ';
    line += shortest(r.*f.member);
  }
  line += " | ";
  line += verdictLetters(r);
  return line;
}

// Reads the fifteen inputs; returns where they end, or nullptr when malformed.
inline const char* parseInputs(const char* at, const char* end, FoundationCase& in) {
  for (double FoundationCase::*field : kDialogueOrder) {
    while (at < end && *at == ' ') ++at;
    const auto [ptr, ec] = std::from_chars(at, end, in.*field);
    if (ec != std::errc()) return nullptr;
    at = ptr;
  }
  return at;
}

// Returns the parsed line, or nothing when it is malformed.
inline std::optional<SweepLine> parseSweepLine(std::string_view text) {
  SweepLine line;
  const char* at = parseInputs(text.data(), text.data() + text.size(), line.in);
  if (at == nullptr) return std::nullopt;
  const char* const end = text.data() + text.size();
  const auto number = [&](double& out) {
    while (at < end && *at == ' ') ++at;
    const auto [ptr, ec] = std::from_chars(at, end, out);
    if (ec != std::errc()) return false;
    at = ptr;
    return true;
  };
  const auto bar = [&] {
    while (at < end && *at == ' ') ++at;
    if (at == end || *at != '|') return false;
    ++at;
    return true;
  };
  if (!bar()) return std::nullopt;
  for (double& f : line.fields) {
    if (!number(f)) return std::nullopt;
  }
  if (!bar()) return std::nullopt;
  while (at < end && *at == ' ') ++at;
  line.verdicts.assign(at, end);
  if (line.verdicts.size() != 4) return std::nullopt;
  return line;
}

}  // namespace korvanel::testing
