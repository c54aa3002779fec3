// SPDX-License-Identifier: Apache-2.0
#include "study/core/fields.h"

#include <array>

#include "model/fields.h"
#include "study/core/values.h"

namespace korvanel::study {
namespace {

// In the order of kInputFields, then cu and L.
constexpr std::array<StudyFieldText, kStudyFieldCount> kFieldTexts = {{
    {"\u03b3<sub>1</sub>", "peso di volume del terreno sopra il piano di posa",
     "unit weight of the soil above the foundation level", false},
    {"\u03b3<sub>2</sub>", "peso di volume del terreno sotto il piano di posa",
     "unit weight of the soil below the foundation level", false},
    {"\u03b3<sub>w</sub>", "peso di volume dell'acqua", "unit weight of water", false},
    {"\u03c9", "inclinazione del piano campagna", "inclination of the ground surface", false},
    {"k<sub>0</sub>", "coefficiente di spinta a riposo", "coefficient of earth pressure at rest", false},
    {"\u03bd", "coefficiente di Poisson", "Poisson's ratio", false},
    {"e", "eccentricit\u00e0 del carico", "eccentricity of the load", true},
    {"V", "carico verticale per metro di fondazione", "vertical load per metre of footing", true},
    {"H", "carico orizzontale per metro di fondazione", "horizontal load per metre of footing", true},
    {"\u03c6\u2032", "angolo di resistenza al taglio", "angle of shearing resistance", false},
    {"Z<sub>w</sub>", "profondit\u00e0 della falda dal piano campagna",
     "depth of the water table below the ground surface", false},
    {"B", "larghezza della fondazione", "width of the foundation", false},
    {"D", "profondit\u00e0 del piano di posa", "depth of the foundation base", false},
    {"c\u2032", "coesione efficace", "effective cohesion", false},
    {"B/L", "rapporto B/L tra larghezza e lunghezza (0: fondazione nastriforme)",
     "ratio B/L of width to length (0: strip footing)", false},
    {"c<sub>u</sub>", "resistenza al taglio non drenata", "undrained shear strength", false},
    {"L", "lunghezza del plinto", "length of the isolated footing", false},
}};

}  // namespace

const StudyFieldText& studyFieldText(std::size_t field) { return kFieldTexts[field]; }

std::string_view studyFieldName(std::size_t field) {
  return field == kFieldCu ? "cu" : field == kFieldL ? "L" : kInputFields[field].name;
}

std::string_view studyFieldUnit(std::size_t field) {
  return field == kFieldCu ? "kN/m2" : field == kFieldL ? "m" : kInputFields[field].unit;
}

std::optional<std::size_t> findStudyField(std::string_view name) {
  if (name == "cu") return kFieldCu;
  if (name == "L") return kFieldL;
  return findInputField(name);
}

double fieldValue(const StudyPoint& point, std::size_t field) {
  if (field == kFieldCu) return point.cu.value_or(0);
  if (field == kFieldL) return point.L.value_or(0);
  return point.input.*kInputFields[field].member;
}

void setFieldValue(StudyPoint& point, std::size_t field, double value) {
  if (field == kFieldCu) {
    point.cu = value;
  } else if (field == kFieldL) {
    point.L = value;
  } else {
    point.input.*kInputFields[field].member = value;
  }
}

std::string unphysicalValue(std::size_t field, double value) {
  const std::string_view name = studyFieldName(field);
  const std::string given = std::string(name) + " = " + shortestText(value);
  if (name == "GamW" && !(value >= 9 && value <= 11)) {
    return given + ": kN/m3 expected, 9.81 for water; t/m3 x 9.81";
  }
  if ((name == "Gam1" || name == "Gam2") && !(value >= 0)) return given + ": a unit weight is at least 0, in kN/m3";
  if (name == "D" && !(value >= 0)) return given + ": the base's depth below the ground is at least 0, in m";
  if (name == "omega" && !(value >= 0 && value < 45)) {
    return given + ": the ground's inclination is at least 0 and below 45 degrees";
  }
  return "";
}

}  // namespace korvanel::study
