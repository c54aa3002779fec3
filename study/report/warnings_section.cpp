// SPDX-License-Identifier: Apache-2.0
// The warnings of the computation.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::warnings() {
  section({"Avvertenze", "Warnings"});
  std::vector<std::string> list;
  std::size_t start = 0;
  while (start < in_.warnings.size()) {
    const std::size_t end = in_.warnings.find(';', start);
    list.push_back(in_.warnings.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A computation that stopped comes first: no outcome of this report stands
  // without it.
  std::vector<std::pair<std::string, FloatFailure>> stops;
  if (in_.failure.code != 0) stops.emplace_back(t({"drenato", "drained"}), in_.failure);
  if (in_.undrained && in_.undrained->failure.code != 0) stops.emplace_back(t({"non drenato", "undrained"}), in_.undrained->failure);
  if (list.empty() && stops.empty()) {
    para(t({"Nessuna avvertenza.", "No warnings."}));
    return;
  }
  for (const auto& [analysis, failure] : stops) {
    para("\u2022 " + escaped(std::string(t({"Il calcolo ", "The "})) + analysis +
                             t({" si \u00e8 interrotto: ", " computation stopped: "})) +
             reasonText("", failure) +
             escaped(t({". I valori successivi mancano e nessuna verifica ne discende.",
                        ". The values after it are missing and no check follows from them."})),
         "fail");
  }
  for (const std::string& code : list) {
    // The words of the table of warnings; a long number names its field.
    if (const WarningInfo* known = findWarning(code); known == nullptr) {
      para("\u2022 " + escaped(t({"Avvertenza del calcolo: ", "A warning of the computation: "})) + escaped(code));
    } else if (known->warning == Warning::kLongNumber) {
      para("\u2022 " + escaped(std::string(italian() ? known->italian : known->english) + code.substr(code.find(':') + 1)));
    } else {
      para("\u2022 " + escaped(italian() ? known->italian : known->english));
    }
  }
}

}  // namespace korvanel::study::report
