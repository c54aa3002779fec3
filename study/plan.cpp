// SPDX-License-Identifier: Apache-2.0
#include "study/plan.h"

#include "model/fields.h"

namespace korvanel::study {

std::uint64_t Plan::gridSize() const {
  std::uint64_t size = 1;
  for (const Vary& v : varies) size *= v.values.values.size();
  return size;
}

FoundationCase Plan::inputOf(std::uint64_t i) const {
  FoundationCase input = caseOf(i).input;
  for (const auto& [field, value] : sets) input.*kInputFields[field].member = value;
  std::uint64_t rest = gridIndexOf(i);
  for (const Vary& v : varies) {
    const std::uint64_t n = v.values.values.size();
    input.*kInputFields[v.field].member = v.values.values[static_cast<std::size_t>(rest % n)];
    rest /= n;
  }
  return input;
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
