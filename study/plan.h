// SPDX-License-Identifier: Apache-2.0
// What a study computes: its cases, the fields set for all of them, the fields
// varied over a grid, and the width search; point i of the study as a case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/foundation_case.h"
#include "study/case_file.h"
#include "study/limit_state.h"
#include "study/reliability.h"
#include "study/values.h"

namespace korvanel::study {

// The most points a study may have (cases times grid points): about a day of
// computing on one core, and a CSV of a few terabytes.
inline constexpr std::uint64_t kMaxStudyPoints = 10'000'000'000ULL;
// The most values one --vary or --width-range may list.
inline constexpr std::size_t kMaxValuesPerVary = 1'000'000;

// The study's fields: the fifteen inputs of a case, then those only a study
// has: cu, the undrained shear strength (kPa), which is no line of a case file.
inline constexpr std::size_t kFieldCu = 15;
inline constexpr std::size_t kStudyFieldCount = 16;
std::string_view studyFieldName(std::size_t field);
std::string_view studyFieldUnit(std::size_t field);
// Returns the index of the study field named `name`, or nothing.
std::optional<std::size_t> findStudyField(std::string_view name);

struct Vary {
  std::size_t field = 0;
  ValueList values;
};

struct Plan {
  std::vector<CaseFile> cases;
  std::vector<std::pair<std::size_t, double>> sets;
  std::vector<Vary> varies;  // the first varies fastest
  WidthSearch search;
  // --code or --factors: the limit-state checks, a row per combination.
  std::optional<LimitStateOptions> limitStates;
  // --analysis: the analyses in row order; `analysisColumns` when given at
  // all (then the CSV has the columns analysis and cu).
  std::vector<Analysis> analyses{Analysis::kDrained};
  bool analysisColumns = false;
  // The --factors file as read, for the report's record of its input files.
  std::string factorsBytes;
  // --random: a reliability study of each grid point.
  std::optional<ReliabilityModel> reliability;

  // The number of grid points per case (1 without --vary).
  std::uint64_t gridSize() const;
  // The number of points of the whole study.
  std::uint64_t pointCount() const { return cases.size() * gridSize(); }
  // Point `i` (0 <= i < pointCount()): its case and its grid index.
  const CaseFile& caseOf(std::uint64_t i) const { return cases[static_cast<std::size_t>(i / gridSize())]; }
  std::uint64_t gridIndexOf(std::uint64_t i) const { return i % gridSize(); }
  // The inputs of point `i`: its case with the sets and the grid's values.
  FoundationCase inputOf(std::uint64_t i) const;
  // Case `index` with the sets alone: what stays fixed over the grid.
  FoundationCase baseInputOf(std::size_t index) const;
  // The undrained strength of point `i`, when --set or --vary gives one.
  std::optional<double> cuOf(std::uint64_t i) const;
};

// The number of points `cases` case files over varies of the given sizes
// make; false when it exceeds `limit` (then `count` is not meaningful).
bool countPoints(std::size_t cases, const std::vector<std::size_t>& varySizes, std::uint64_t limit,
                 std::uint64_t& count);

}  // namespace korvanel::study
