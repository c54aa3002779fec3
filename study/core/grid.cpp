// SPDX-License-Identifier: Apache-2.0
#include "study/core/grid.h"

namespace korvanel::study {

std::uint64_t Grid::gridSize() const {
  std::uint64_t size = 1;
  for (const Vary& v : varies) size *= v.values.values.size();
  return size;
}

StudyPoint Grid::basePointOf(std::size_t index) const {
  StudyPoint point{cases[index].input, cases[index].cu, std::nullopt};
  for (const auto& [field, value] : sets) setFieldValue(point, field, value);
  return point;
}

StudyPoint Grid::pointOf(std::uint64_t i) const {
  StudyPoint point = basePointOf(static_cast<std::size_t>(i / gridSize()));
  std::uint64_t rest = gridIndexOf(i);
  for (const Vary& v : varies) {
    const std::uint64_t n = v.values.values.size();
    setFieldValue(point, v.field, v.values.values[static_cast<std::size_t>(rest % n)]);
    rest /= n;
  }
  return point;
}

bool countPoints(std::size_t cases, const std::vector<std::size_t>& varySizes, std::uint64_t limit,
                 std::uint64_t& count) {
  count = cases;
  for (const std::size_t n : varySizes) {
    if (__builtin_mul_overflow(count, static_cast<std::uint64_t>(n), &count)) return false;
  }
  return count <= limit;
}

}  // namespace korvanel::study
