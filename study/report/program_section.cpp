// SPDX-License-Identifier: Apache-2.0
// The program's identification (NTC 2018 §10.2).
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::program() {
  section({"Codice di calcolo", "The program"});
  programSection_ = number_;
  Table tab;
  tab.caption = escaped(t({"Identificazione del codice di calcolo (NTC 2018 \u00a710.2)",
                           "Identification of the program (NTC 2018 \u00a710.2)"}));
  tab.head = {escaped(t({"Voce", "Item"})), escaped(t({"Valore", "Value"}))};
  tab.rows = {
      {{escaped(t({"Nome e versione", "Name and version"}))}, {escaped(in_.program + " " + in_.version)}},
      {{escaped(t({"Produttore", "Producer"}))},
       {escaped(in_.producer) + ", " +
        (in_.producerAddress.empty()
             ? escaped(t({"indirizzo non indicato da chi ha compilato il programma (KORVANEL_PRODUCER_ADDRESS)",
                          "address not given by whoever built the program (KORVANEL_PRODUCER_ADDRESS)"}))
             : escaped(in_.producerAddress))}},
      {{escaped(t({"Licenza", "Licence"}))},
       {escaped(t({"Apache License 2.0 (codice sorgente disponibile)", "Apache License 2.0 (source code available)"}))}},
      {{escaped(t({"Documentazione", "Documentation"}))},
       {escaped(t({"manuale korvanel-study(1), README e casi prova della cartella examples/, distribuiti con il programma",
                   "the korvanel-study(1) manual, the README and the test cases of examples/, shipped with the program"}))}},
      {{escaped(t({"Piattaforma", "Platform"}))}, {escaped(in_.platform)}},
      {{escaped(t({"Aritmetica", "Arithmetic"}))},
       {escaped(t({"intermedi in precisione estesa x87 (80 bit), double (64 bit) per ogni valore memorizzato",
                   "x87 extended intermediates (80 bits), a double (64 bits) for every stored value"}))}},
      {{escaped(t({"Comando", "Command"}))}, {"<code>" + escaped(in_.commandLine) + "</code>"}},
  };
  for (const auto& [name, hash] : in_.fileHashes) {
    tab.rows.push_back({{"SHA-256 <code>" + escaped(name) + "</code>"}, {"<code>" + escaped(hash) + "</code>"}});
  }
  tab.rows.push_back({{escaped(t({"Validazione", "Validation"}))},
                      {escaped(t({"casi prova calcolati durante la redazione della relazione: Allegato A",
                                  "test cases computed while the report was made: Annex A"}))}});
  table(tab);
}

}  // namespace korvanel::study::report
