// SPDX-License-Identifier: Apache-2.0
// The points of a study: its cases, the fields set for all of them, and the
// fields varied over a grid; point i of the study as a case and its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/foundation_case.h"
#include "study/core/case_file.h"
#include "study/core/fields.h"
#include "study/core/values.h"

namespace korvanel::study {

// The most points a study may have (cases times grid points): about a day of
// computing on one core, and a CSV of a few terabytes.
inline constexpr std::uint64_t kMaxStudyPoints = 10'000'000'000ULL;
// The most values one --vary or --width-range may list.
inline constexpr std::size_t kMaxValuesPerVary = 1'000'000;

struct Vary {
  std::size_t field = 0;
  ValueList values;
};

struct Grid {
  std::vector<CaseFile> cases;
  std::vector<std::pair<std::size_t, double>> sets;
  std::vector<Vary> varies;  // the first varies fastest

  // The number of grid points per case (1 without --vary).
  std::uint64_t gridSize() const;
  // The number of points of the whole study.
  std::uint64_t pointCount() const { return cases.size() * gridSize(); }
  // Point `i` (0 <= i < pointCount()): its case and its grid index.
  const CaseFile& caseOf(std::uint64_t i) const { return cases[static_cast<std::size_t>(i / gridSize())]; }
  std::uint64_t gridIndexOf(std::uint64_t i) const { return i % gridSize(); }
  // The fields of point `i`: its case with the sets and the grid's values.
  StudyPoint pointOf(std::uint64_t i) const;
  // Case `index` with the sets alone: what stays fixed over the grid.
  StudyPoint basePointOf(std::size_t index) const;
  FoundationCase inputOf(std::uint64_t i) const { return pointOf(i).input; }
  FoundationCase baseInputOf(std::size_t index) const { return basePointOf(index).input; }
  // The undrained strength of point `i`, when --set or --vary gives one.
  std::optional<double> cuOf(std::uint64_t i) const { return pointOf(i).cu; }
};

// The number of points `cases` case files over varies of the given sizes
// make; false when it exceeds `limit` (then `count` is not meaningful).
bool countPoints(std::size_t cases, const std::vector<std::size_t>& varySizes, std::uint64_t limit,
                 std::uint64_t& count);

}  // namespace korvanel::study
