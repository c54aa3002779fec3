// SPDX-License-Identifier: Apache-2.0
// The report's closing sections and annexes: the judgement, the program,
// the warnings, the validation cases, the signature; and the order of them
// all.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::judgement() {
  section({"Giudizio motivato di accettabilit\u00e0 dei risultati", "Motivated judgement of the acceptability of the results"});
  para(t({"Controlli indipendenti dei risultati (NTC 2018 \u00a710.2): stime semplici con cui il progettista pu\u00f2 "
          "giudicare l'ordine di grandezza dei valori calcolati.",
          "Independent checks of the results (NTC 2018 \u00a710.2): simple estimates with which the designer can "
          "judge the order of magnitude of the computed values."}));
  Table tab;
  tab.caption = escaped(t({"Controlli indipendenti", "Independent checks"}));
  tab.head = {escaped(t({"Controllo", "Check"})), escaped(t({"Programma", "Program"})), escaped(t({"Stima", "Estimate"})),
              escaped(t({"Rapporto", "Ratio"})), escaped(t({"Giudizio", "Judgement"}))};
  const auto judged = [&](bool fine) {
    return Cell{escaped(fine ? t({"coerente", "consistent"}) : t({"da esaminare", "to be examined"}))};
  };
  if (in_.idealLimit) {
    const bool undrained = in_.idealLimit->undrained;
    const double program = in_.idealLimit->value;
    const double estimate = terzaghiEstimate(in_.input, undrained ? std::optional<double>(in_.idealLimit->cu) : std::nullopt);
    const double ratio = program / estimate;
    tab.rows.push_back({{undrained ? t({"Q<sub>lim</sub> in condizioni ideali, non drenata (Terzaghi: 5.7 "
                                        "c<sub>u</sub> + q) [kN/m\u00b2]",
                                        "ideal Q<sub>lim</sub>, undrained (Terzaghi: 5.7 c<sub>u</sub> + q) [kN/m\u00b2]"})
                                   : t({"Q<sub>lim</sub> in condizioni ideali (stima di tipo Terzaghi) [kN/m\u00b2]",
                                        "ideal Q<sub>lim</sub> (Terzaghi-type estimate) [kN/m\u00b2]"})},
                        {pressure(program), true}, {pressure(estimate), true}, {factor(ratio), true},
                        judged(kIdealLimitRatio.holds(ratio))});
  }
  double highest = -1;
  for (const CombinationResult& r : in_.combinations) {
    if (r.checked) highest = std::max(highest, r.utilisation());
  }
  if (highest >= 0 && std::isfinite(highest)) {
    tab.rows.push_back({{t({"Coefficiente di sfruttamento massimo U<sub>max</sub> (atteso tra 0.1 e 1 per una fondazione "
                            "dimensionata e verificata)",
                            "Highest utilisation U<sub>max</sub> (expected between 0.1 and 1 for a footing sized and "
                            "passing)"})},
                        {factor(highest), true}, {"0.1 \u2013 1", true}, {"\u2013", true},
                        // Above 1 the checks do not pass: the judgement says so, as
                        // their section does, rather than leave it to be examined.
                        highest > 1 ? Cell{verdict(false)}
                                    : highest < 0.1 ? Cell{escaped(t({"da esaminare (fondazione sovradimensionata)",
                                                                      "to be examined (footing oversized)"}))}
                                                    : judged(true)});
  }
  if (!in_.project && in_.limitStates && in_.failure.code == 0 && highest >= 0 && std::isfinite(highest)) {
    const double characteristic = in_.results.Qese / lowestLimit(in_.results);
    const double ratio = highest / characteristic;
    tab.rows.push_back({{t({"U<sub>max</sub> / (Q<sub>ese</sub> / Q<sub>lim,min</sub>): effetto dei coefficienti parziali "
                            "(atteso tra 1 e 5)",
                            "U<sub>max</sub> / (Q<sub>ese</sub> / Q<sub>lim,min</sub>): effect of the partial factors "
                            "(expected between 1 and 5)"})},
                        {factor(highest), true}, {factor(characteristic), true}, {factor(ratio), true},
                        judged(kPartialFactorEffect.holds(ratio))});
  }
  if (in_.reliability && in_.reliability->form && in_.reliability->form->converged) {
    const Estimate e = estimateOf(in_.reliability->counts);
    if (in_.reliability->counts.samples > 0 && e.defined && e.determined && !e.noFailure) {
      const double mc = e.beta, form = in_.reliability->form->beta;
      const bool within = betasAgree(mc, e.betaLow, e.betaHigh, form);
      const bool weighted = in_.reliability->method == SamplingMethod::kImportance;
      tab.rows.push_back({{weighted ? t({"\u03b2 per campionamento per importanza e \u03b2 FORM (coerenti se FORM cade "
                                         "nell'intervallo al 95% o |\u0394\u03b2| \u2264 0.3)",
                                         "\u03b2 by importance sampling and by FORM (consistent when FORM falls in the "
                                         "95% interval or |\u0394\u03b2| \u2264 0.3)"})
                                    : t({"\u03b2 Monte Carlo e \u03b2 FORM (coerenti se FORM cade nell'intervallo al 95% o "
                                         "|\u0394\u03b2| \u2264 0.3)",
                                         "\u03b2 by Monte Carlo and by FORM (consistent when FORM falls in the 95% "
                                         "interval or |\u0394\u03b2| \u2264 0.3)"})},
                          {fixed4(mc), true}, {fixed4(form), true}, {fixed4(mc - form), true}, judged(within)});
    }
  }
  tab.note = t({"Rapporto = programma / stima. La stima di tipo Terzaghi usa i fattori di Terzaghi (1943) per N<sub>q</sub> "
                "e N<sub>c</sub>, N<sub>\u03b3</sub> = 1.5 (N<sub>q</sub> \u2212 1) tan \u03c6 (Brinch Hansen, 1970) e "
                "il peso di volume immerso se la falda \u00e8 entro B dal piano di posa: ci si attende un rapporto tra "
                "0.5 e 2.",
                "Ratio = program / estimate. The Terzaghi-type estimate takes Terzaghi's (1943) N<sub>q</sub> and "
                "N<sub>c</sub>, N<sub>\u03b3</sub> = 1.5 (N<sub>q</sub> \u2212 1) tan \u03c6 (Brinch Hansen, 1970) and "
                "the submerged unit weight when the water table is within B of the base: a ratio between 0.5 and 2 "
                "is expected."});
  if (!tab.rows.empty()) table(tab);
  subheading(Text{"Giudizio del progettista", "The designer's judgement"});
  if (!in_.judgementText.empty()) {
    userText(in_.judgementText);
  } else {
    para(t({"(Da compilare a cura del progettista: il file di ingresso non riporta il giudizio motivato.)",
            "(To be written by the designer: the input file gives no motivated judgement.)"}));
    blankBox();
  }
}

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

void Report::validation() {
  annex({"Allegato A \u2013 Validazione del codice di calcolo", "Annex A \u2013 Validation of the program"});
  para(t({"I casi prova del programma, calcolati da questo stesso eseguibile durante la redazione della relazione, "
          "per ciascuna capacit\u00e0 che la relazione impiega, accanto ai valori di riferimento ottenuti "
          "indipendentemente: le stesse formule calcolate con mpmath a 50 cifre significative, senza arrotondamenti "
          "intermedi, e le combinazioni enumerate dalle regole della norma in frazioni esatte "
          "(tests/tools/validation_mpmath.py); il caso worked-example \u00e8 svolto anche a mano nel README. "
          "Differenza: tra i valori alle cifre riportate; scarto relativo: |programma \u2212 riferimento| / "
          "|riferimento| sui valori completi.",
          "The program's test cases, computed by this same binary while the report was made, for each capability the "
          "report uses, beside reference values obtained independently: the same formulas computed with mpmath at 50 "
          "significant digits without intermediate rounding, and the combinations enumerated from the code's rules in "
          "exact fractions (tests/tools/validation_mpmath.py); the worked-example case is also worked by hand in the "
          "README. Difference: between the values at the digits shown; relative deviation: |program \u2212 "
          "reference| / |reference| on the full values."}));
  // The capabilities this report used, besides the calculator's engine.
  bool kinematic = false, undrained = in_.undrained.has_value();
  for (const CombinationResult& r : in_.combinations) {
    kinematic = kinematic || (r.kh && *r.kh > 0);
    undrained = undrained || r.analysis == Analysis::kUndrained;
  }
  const auto used = [&](ValidationCapability c) {
    switch (c) {
      case ValidationCapability::kCalculator: return true;
      case ValidationCapability::kKinematic: return kinematic;
      case ValidationCapability::kUndrained: return undrained;
      case ValidationCapability::kCombinations: return in_.project.has_value();
    }
    return false;
  };
  bool allZero = !in_.validation.empty();
  // A table a case, under the heading of its capability.
  std::optional<ValidationCapability> shown;
  for (std::size_t first = 0; first < in_.validation.size();) {
    const std::string name = in_.validation[first].caseName;
    const ValidationCapability capability = in_.validation[first].capability;
    std::size_t end = first;
    while (end < in_.validation.size() && in_.validation[end].caseName == name) ++end;
    if (!used(capability)) {
      first = end;
      continue;
    }
    if (shown != capability) {
      shown = capability;
      subheading(capability == ValidationCapability::kCalculator ? Text{"Carico limite (il motore del calcolo)",
                                                                        "Limit pressure (the engine)"}
                 : capability == ValidationCapability::kKinematic ? Text{"Fattori cinematici dell'azione sismica",
                                                                         "Kinematic factors of the earthquake"}
                 : capability == ValidationCapability::kUndrained ? Text{"Analisi in condizioni non drenate",
                                                                         "Undrained analysis"}
                                                                  : Text{"Combinazioni delle azioni (NTC 2018 \u00a72.5.3)",
                                                                         "Combinations of actions (NTC 2018 \u00a72.5.3)"});
    }
    Table tab;
    tab.caption = escaped(t({"Caso prova ", "Test case "})) + "<code>" + escaped(name) + "</code>";
    if (capability == ValidationCapability::kKinematic) {
      tab.caption += escaped(t({": worked-example con k", ": worked-example with k"})) + "<sub>h</sub> = 0.15";
    } else if (capability == ValidationCapability::kUndrained) {
      tab.caption += escaped(t({": inclined-ground con c", ": inclined-ground with c"})) + "<sub>u</sub> = 60 kN/m\u00b2";
    } else if (capability == ValidationCapability::kCombinations) {
      tab.caption += escaped(t({": le azioni di examples/footing-seismic.toml", ": the load cases of examples/footing-seismic.toml"}));
    }
    tab.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Programma", "Program"})),
                escaped(t({"Riferimento", "Reference"})), escaped(t({"Differenza", "Difference"})),
                escaped(t({"Scarto relativo", "Relative deviation"}))};
    for (std::size_t i = first; i < end; ++i) {
      const ValidationRow& v = in_.validation[i];
      const std::string family = v.quantity.size() > 3 ? v.quantity.substr(v.quantity.size() - 3) : "";
      const std::string label =
          v.quantity == "QlimIdeal"    ? t({"Q<sub>lim</sub> in condizioni ideali [kN/m\u00b2]", "ideal Q<sub>lim</sub> [kN/m\u00b2]"})
          : v.quantity == "QlimLoad"   ? t({"Q<sub>lim</sub> con carico eccentrico e inclinato [kN/m\u00b2]",
                                            "Q<sub>lim</sub>, eccentric and inclined load [kN/m\u00b2]"})
          : v.quantity == "QlimGround" ? t({"Q<sub>lim</sub> con piano campagna inclinato [kN/m\u00b2]",
                                            "Q<sub>lim</sub>, inclined ground [kN/m\u00b2]"})
          : v.quantity == "Qese"       ? std::string("Q<sub>ese</sub> [kN/m\u00b2]")
          : v.quantity == "IrCrit"     ? std::string("I<sub>r,crit</sub>")
          : v.quantity == "Ir"         ? std::string("I<sub>r</sub>")
          : v.quantity == "zq"         ? std::string("z<sub>q</sub> = z<sub>\u03b3</sub>")
          : v.quantity == "zc"         ? std::string("z<sub>c</sub>")
          : v.quantity == "Ic"         ? std::string("i<sub>c</sub>")
          : v.quantity == "Bc"         ? std::string("b<sub>c</sub>")
          : v.quantity.rfind("count", 0) == 0
              ? t({"combinazioni formate, ", "combinations formed, "}) + family
          : v.quantity.rfind("VdMax", 0) == 0
              ? t({"V<sub>d</sub> massimo, ", "largest V<sub>d</sub>, "}) + family + " [kN/m]"
              : t({"V<sub>d</sub> minimo, ", "smallest V<sub>d</sub>, "}) + family + " [kN/m]";
      const long double reference = std::strtold(v.reference.c_str(), nullptr);
      const std::string program = v.computed ? formatReal(v.program, 0, v.decimals) : "\u2013";
      const std::string shownReference = formatReal(static_cast<double>(reference), 0, v.decimals);
      const double difference =
          v.computed ? std::strtod(program.c_str(), nullptr) - std::strtod(shownReference.c_str(), nullptr) : 1;
      const long double deviation =
          !v.computed ? 1 : reference == 0 ? fabsl(static_cast<long double>(v.program))
                                           : fabsl(static_cast<long double>(v.program) - reference) / fabsl(reference);
      allZero = allZero && v.computed && difference == 0;
      char dev[32];
      std::snprintf(dev, sizeof dev, "%.1e", static_cast<double>(deviation));
      tab.rows.push_back({{label}, {program, true}, {shownReference, true},
                          {v.computed ? formatReal(difference, 0, v.decimals) : "\u2013", true},
                          {v.computed ? dev : "\u2013", true}});
    }
    first = end;
    table(tab);
  }
  para(std::string(t({"Esito della validazione: ", "Outcome of the validation: "})) +
       (allZero ? std::string("<span class=\"pass\">") +
                      t({"differenza nulla alle cifre riportate in ogni caso prova.",
                         "zero difference at the digits shown in every test case."}) + "</span>"
                : std::string("<span class=\"fail\">") +
                      t({"almeno un caso prova differisce dal riferimento: i risultati di questa relazione non sono "
                         "validati.",
                         "at least one test case differs from its reference: the results of this report are not "
                         "validated."}) + "</span>"));
  bool weaker = false;
  for (const CombinationResult& r : in_.combinations) weaker = weaker || r.weaker;
  if (weaker) {
    para(t({"Il carico limite dello strato pi\u00f9 debole (fondazione equivalente) \u00e8 confrontato con un calcolo "
            "indipendente a 50 cifre (mpmath) dai test del programma (tests/tools/weaker_layer_mpmath.py), non durante "
            "la redazione della relazione.",
            "The weaker layer's limit pressure (the equivalent footing) is compared with an independent computation at "
            "50 digits (mpmath) by the program's tests (tests/tools/weaker_layer_mpmath.py), not while the report is "
            "made."}));
  }
  if (in_.project && in_.project->settlement) {
    para(t({"I cedimenti sono confrontati con un calcolo indipendente (quadratura mpmath delle soluzioni di Boussinesq) "
            "dai test del programma (tests/tools/settlement_mpmath.py), non durante la redazione della relazione.",
            "The settlements are compared with an independent computation (mpmath quadrature of Boussinesq's "
            "solutions) by the program's tests (tests/tools/settlement_mpmath.py), not while the report is made."}));
  }
  if (in_.reliability) {
    para(t({"L'analisi di affidabilit\u00e0 (FORM) \u00e8 confrontata con OpenTURNS dai test del programma "
            "(tests/tools/openturns_form.py), non durante la redazione della relazione.",
            "The reliability analysis (FORM) is compared with OpenTURNS by the program's tests "
            "(tests/tools/openturns_form.py), not while the report is made."}));
  }
}

std::string Report::dateInWords(const std::string& iso) const {
  static constexpr Text kMonths[] = {
      {"gennaio", "January"}, {"febbraio", "February"}, {"marzo", "March"},     {"aprile", "April"},
      {"maggio", "May"},      {"giugno", "June"},       {"luglio", "July"},     {"agosto", "August"},
      {"settembre", "September"}, {"ottobre", "October"}, {"novembre", "November"}, {"dicembre", "December"}};
  const auto digits = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (iso[i] < '0' || iso[i] > '9') return -1;
      value = value * 10 + (iso[i] - '0');
    }
    return value;
  };
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return iso;
  const std::string dayText = std::to_string(day) + (day == 1 && italian() ? "\u00b0" : "");
  return dayText + " " + t(kMonths[month - 1]) + " " + iso.substr(0, 4);
}

void Report::cover() {
  doc_.language = italian() ? "it" : "en";
  doc_.title = in_.title;
  doc_.kind = t({"RELAZIONE DI CALCOLO GEOTECNICA", "GEOTECHNICAL CALCULATION REPORT"});
  doc_.subtitle = t({"Fondazione superficiale nastriforme: carico limite e verifiche",
                     "Shallow strip foundation: bearing resistance and checks"});
  const auto line = [&](const Text& label, const std::string& value) {
    doc_.cover.emplace_back(t(label), value.empty() ? "\u2013" : value);
  };
  line({"Progetto", "Project"}, in_.projectName);
  line({"Sito", "Site"}, in_.site);
  line({"Progettista", "Designer"}, in_.engineer);
  line({"Data", "Date"}, dateInWords(in_.date));
  line({"Norma", "Code"}, in_.limitStates ? codeName()
                                          : t({"nessuna: confronto con i valori caratteristici",
                                               "none: comparison with the characteristic values"}));
  line({"Codice di calcolo", "Program"}, in_.program + " " + in_.version);
  doc_.designer = in_.engineer;
  if (!italian()) {
    doc_.words = Words{"Table", "Figure", " (continued)", "Contents", "The designer", "Stamp", "Signature",
                       "Place and date: ", "Page", "of"};
  }
}

void Report::signature() { add(BlockKind::kSignature, ""); }

Document Report::build() {
  cover();
  scope();
  model();
  method();
  if (in_.project) {
    actions();
    if (in_.project->seismic) seismic();
    projectChecks();
    if (in_.project->settlement) settlements();
  } else {
    characteristicComparison();
    if (in_.undrained) undrainedComparison();
    if (in_.limitStates) checks();
  }
  if (in_.reliability) reliability();
  if (in_.chartSvg) charts();
  judgement();
  program();
  warnings();
  validation();
  signature();
  // The cross-references to the program's section, now that it is numbered.
  const std::string number = std::to_string(programSection_);
  const auto resolve = [&](std::string& text) {
    for (std::size_t at = text.find(kProgramSection); at != std::string::npos; at = text.find(kProgramSection, at)) {
      text.replace(at, kProgramSection.size(), number);
    }
  };
  for (Block& b : doc_.blocks) {
    resolve(b.text);
    resolve(b.table.caption);
    resolve(b.table.note);
    for (std::string& h : b.table.head) resolve(h);
    for (auto& row : b.table.rows) {
      for (Cell& c : row) resolve(c.text);
    }
  }
  return std::move(doc_);
}

}  // namespace korvanel::study::report
