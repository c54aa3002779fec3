// SPDX-License-Identifier: Apache-2.0
// The geotechnical model and the characteristic values: the designer's words and the inputs.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::model() {
  section({"Modello geotecnico e valori caratteristici", "Geotechnical model and characteristic values"});
  subheading(Text{"Modello geotecnico", "Geotechnical model"});
  if (!in_.modelDescription.empty()) {
    userText(in_.modelDescription);
  } else {
    para(Text{"Il file di ingresso non descrive il modello geotecnico: terreno omogeneo sotto il piano di posa, con i "
              "parametri della tabella seguente. La descrizione del modello (NTC 2018 \u00a76.2.2) \u00e8 a cura del "
              "progettista.",
              "The input file does not describe the geotechnical model: homogeneous soil under the base, with the "
              "parameters of the table below. Describing the model (NTC 2018 \u00a76.2.2) is the designer's task."});
  }
  subheading(Text{"Scelta dei valori caratteristici", "Choice of the characteristic values"});
  if (!in_.characteristicValues.empty()) {
    userText(in_.characteristicValues);
  } else {
    para(Text{"Il file di ingresso non indica come sono stati scelti i valori caratteristici (NTC 2018 \u00a76.2.2): "
              "i valori della tabella sono assunti come tali dal progettista.",
              "The input file does not say how the characteristic values were chosen (NTC 2018 \u00a76.2.2): the "
              "designer takes the values of the table as such."});
  }
  inputsTable();
}

void Report::inputsTable() {
  Table tab;
  tab.caption = escaped(t({"Dati di ingresso (valori caratteristici), dal file ",
                           "Inputs (characteristic values), from the file "})) +
                "<code>" + escaped(in_.caseName) + "</code>";
  tab.head = {escaped(t({"Simbolo", "Symbol"})), escaped(t({"Significato", "Meaning"})), escaped(t({"Unit\u00e0", "Unit"})),
              escaped(t({"Valore", "Value"}))};
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    const InputField& f = kInputFields[i];
    const StudyFieldText& text = studyFieldText(i);
    // A project's loads are its load cases (section on the actions).
    if (in_.project && text.load) continue;
    // An isolated footing gives its length, not the strip's B/L.
    if (isolated() && std::string_view(f.name) == "BsuL") {
      tab.rows.push_back({{"L"}, {escaped(t({"lunghezza del plinto", "length of the footing"}))}, {"m"},
                          {given(footingLength()), true}});
      continue;
    }
    tab.rows.push_back({{text.symbol}, {escaped(t({text.italian, text.english}))}, {escaped(unitText(f.unit))},
                        {given(in_.input.*f.member), true}});
  }
  std::optional<double> cu;
  if (in_.project && in_.project->cu) cu = in_.project->cu;
  if (in_.undrained) cu = in_.undrained->cu;
  if (cu) {
    const StudyFieldText& text = studyFieldText(kFieldCu);
    tab.rows.push_back({{text.symbol}, {escaped(t({text.italian, text.english}))},
                        {escaped(unitText(std::string(studyFieldUnit(kFieldCu))))}, {given(*cu), true}});
  }
  tab.note = escaped(t({"Valori come letti dal file di ingresso, con le variazioni indicate nel comando (\u00a7",
                        "The values as read from the input file, with the changes the command gives (\u00a7"})) +
             std::string(kProgramSection) + ").";
  table(tab);
}

}  // namespace korvanel::study::report
