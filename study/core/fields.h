// SPDX-License-Identifier: Apache-2.0
// The study's fields: the fifteen inputs of a case, then those only a study
// has: cu, the undrained shear strength (kPa), which is no line of a case
// file, and L, an isolated footing's length (m, a project file's
// foundation.L). A point of a study holds a value of each, read and written
// by field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/foundation_case.h"

namespace korvanel::study {

inline constexpr std::size_t kFieldCu = 15;
inline constexpr std::size_t kFieldL = 16;
inline constexpr std::size_t kStudyFieldCount = 17;

std::string_view studyFieldName(std::size_t field);
std::string_view studyFieldUnit(std::size_t field);

// A study field as the report writes it: its symbol (HTML), its meaning in
// Italian and in English; and whether it is a load (V, H and ecc, which a
// project gives by its load cases and no case value sets).
struct StudyFieldText {
  const char* symbol;
  const char* italian;
  const char* english;
  bool load;
};
const StudyFieldText& studyFieldText(std::size_t field);
inline bool isLoadField(std::size_t field) { return studyFieldText(field).load; }
// Returns the index of the study field named `name`, or nothing.
std::optional<std::size_t> findStudyField(std::string_view name);

// Why `value` of the input field `field` is one the design checks cannot
// take, with the units it was most likely typed in, or "". Water weighs
// 9 to 11 kN/m3 (a value in t/m3, or 0, gave the uplift and the submerged
// weights nonsense and passed failing footings); unit weights and the base's
// depth are at least 0; the ground's inclination lies from 0 up to below 45
// degrees, beyond which the slope factors (1 - tan omega)^2 of Vesic (1975)
// grow again.
std::string unphysicalValue(std::size_t field, double value);

// The values of every field at one point: a case's inputs, cu when one is
// given (only the undrained analysis reads it), and an isolated footing's L
// when set or varied (else the project file's).
struct StudyPoint {
  FoundationCase input;
  std::optional<double> cu;
  std::optional<double> L;
};

// The value of `field` at `point` (cu and L, when not given, read as 0).
double fieldValue(const StudyPoint& point, std::size_t field);
void setFieldValue(StudyPoint& point, std::size_t field, double value);

}  // namespace korvanel::study
