// SPDX-License-Identifier: Apache-2.0
#include "study/plan.h"

#include "model/fields.h"

namespace korvanel::study {

std::uint64_t Plan::gridSize() const {
  std::uint64_t size = 1;
  for (const Vary& v : varies) size *= v.values.values.size();
  return size;
}

std::string_view studyFieldName(std::size_t field) { return field == kFieldCu ? "cu" : kInputFields[field].name; }

std::string_view studyFieldUnit(std::size_t field) { return field == kFieldCu ? "kN/m2" : kInputFields[field].unit; }

std::optional<std::size_t> findStudyField(std::string_view name) {
  if (name == "cu") return kFieldCu;
  return findInputField(name);
}

FoundationCase Plan::baseInputOf(std::size_t index) const {
  FoundationCase input = cases[index].input;
  for (const auto& [field, value] : sets) {
    if (field != kFieldCu) input.*kInputFields[field].member = value;
  }
  return input;
}

FoundationCase Plan::inputOf(std::uint64_t i) const {
  FoundationCase input = baseInputOf(static_cast<std::size_t>(i / gridSize()));
  std::uint64_t rest = gridIndexOf(i);
  for (const Vary& v : varies) {
    const std::uint64_t n = v.values.values.size();
    if (v.field != kFieldCu) input.*kInputFields[v.field].member = v.values.values[static_cast<std::size_t>(rest % n)];
    rest /= n;
  }
  return input;
}

std::optional<double> Plan::cuOf(std::uint64_t i) const {
  std::optional<double> cu;
  for (const auto& [field, value] : sets) {
    if (field == kFieldCu) cu = value;
  }
  std::uint64_t rest = gridIndexOf(i);
  for (const Vary& v : varies) {
    const std::uint64_t n = v.values.values.size();
    if (v.field == kFieldCu) cu = v.values.values[static_cast<std::size_t>(rest % n)];
    rest /= n;
  }
  return cu;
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
