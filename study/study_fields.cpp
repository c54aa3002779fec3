/*
 * Looks up the names that a study shows or accepts, by linear search over small tables. The input
 * names come from kInputFields, so parsing, messages and failure names share one spelling and one
 * order.
 */
#include "study/study_fields.h"

namespace korvanel::study {

std::optional<int> findInputField(std::string_view name) {
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    // Exact comparison: "b" does not find "B".
    if (kInputFields[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string inputFieldList() {
  std::string list;
  for (const InputField& f : kInputFields) {
    if (!list.empty()) list += ' ';
    list += f.name;
  }
  return list;
}

std::string_view failureSiteName(site::Site where) {
  struct Named {
    site::Site where;
    std::string_view name;
  };
  // GamM stands at three sites, once for each limit, so the name alone does not tell which of them
  // failed.
  static constexpr Named kNames[] = {
      {site::kKp, "Kp"},
      {site::kNq, "Nq"},
      {site::kNc, "Nc"},
      {site::kNg, "Ng"},
      {site::kIdealGamM, "GamM"},
      {site::kQlimIdeal, "QlimIdeal"},
      {site::kBred, "Bred"},
      {site::kM, "m"},
      {site::kTanT, "TanT"},
      {site::kIq, "Iq"},
      {site::kIc, "Ic"},
      {site::kIg, "Ig"},
      {site::kLoadGamM, "GamM"},
      {site::kQlimLoad, "QlimLoad"},
      {site::kBq, "Bq"},
      {site::kBc, "Bc"},
      {site::kBg, "Bg"},
      {site::kGroundGamM, "GamM"},
      {site::kQlimGround, "QlimGround"},
      {site::kQese, "Qese"},
      {site::kIrCrit, "IrCrit"},
      {site::kSigPv, "SigPv"},
      {site::kSigPh, "SigPh"},
      {site::kSigPm, "SigPm"},
      {site::kE, "E"},
      {site::kG, "G"},
      {site::kIr, "Ir"},
  };
  for (const Named& n : kNames) {
    if (n.where == where) return n.name;
  }
  // Prompts count from 1 and the table from 0: a failure at the value of prompt 3 gives the name
  // at index 2, "GamW".
  for (int prompt = 1; prompt <= static_cast<int>(kInputFields.size()); ++prompt) {
    if (where == site::promptValue(prompt)) return kInputFields[static_cast<std::size_t>(prompt - 1)].name;
  }
  // A site in neither list, including the default of a point that did not fail, has no name here.
  return "?";
}

}  // namespace korvanel::study
