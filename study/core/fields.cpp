// SPDX-License-Identifier: Apache-2.0
#include "study/core/fields.h"

#include "model/fields.h"

namespace korvanel::study {

std::string_view studyFieldName(std::size_t field) { return field == kFieldCu ? "cu" : kInputFields[field].name; }

std::string_view studyFieldUnit(std::size_t field) { return field == kFieldCu ? "kN/m2" : kInputFields[field].unit; }

std::optional<std::size_t> findStudyField(std::string_view name) {
  if (name == "cu") return kFieldCu;
  return findInputField(name);
}

double fieldValue(const StudyPoint& point, std::size_t field) {
  return field == kFieldCu ? point.cu.value_or(0) : point.input.*kInputFields[field].member;
}

void setFieldValue(StudyPoint& point, std::size_t field, double value) {
  if (field == kFieldCu) {
    point.cu = value;
  } else {
    point.input.*kInputFields[field].member = value;
  }
}

}  // namespace korvanel::study
