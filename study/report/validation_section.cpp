// SPDX-License-Identifier: Apache-2.0
// The validation annex: the cases of each capability the report used, computed now,
// beside their independent references.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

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
      case ValidationCapability::kSettlement: return in_.project && in_.project->settlement.has_value();
      case ValidationCapability::kReliability: return in_.reliability.has_value();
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
                 : capability == ValidationCapability::kSettlement ? Text{"Cedimenti (metodi elastico ed edometrico)",
                                                                          "Settlements (elastic and oedometric)"}
                 : capability == ValidationCapability::kReliability ? Text{"Affidabilit\u00e0 (FORM)", "Reliability (FORM)"}
                                                                  : Text{"Combinazioni delle azioni (NTC 2018 \u00a72.5.3)",
                                                                         "Combinations of actions (NTC 2018 \u00a72.5.3)"});
    }
    Table tab;
    tab.caption = escaped(t({"Caso prova ", "Test case "})) + "<code>" + escaped(name) + "</code>";
    if (capability == ValidationCapability::kKinematic) {
      tab.caption += escaped(t({": worked-example con k", ": worked-example with k"})) + "<sub>h</sub> = 0.15";
    } else if (capability == ValidationCapability::kUndrained) {
      tab.caption += escaped(t({": inclined-ground con c", ": inclined-ground with c"})) + "<sub>u</sub> = 60 kN/m\u00b2";
    } else if (capability == ValidationCapability::kSettlement) {
      tab.caption += escaped(t({": striscia larga 2.2 m, q = 150 kN/m\u00b2, tre strati, fino a 6.6 m sotto il piano di posa",
                                ": a strip 2.2 m wide, q = 150 kN/m\u00b2, three layers, to 6.6 m below the base"}));
    } else if (capability == ValidationCapability::kReliability) {
      tab.caption += escaped(t({": scorrimento del worked-example con V normale (550, 55), stato limite lineare in V",
                                ": the worked example's sliding with V normal (550, 55), a limit state linear in V"}));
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
          : v.quantity == "sElastic"   ? t({"cedimento, metodo elastico [mm]", "settlement, elastic [mm]"})
          : v.quantity == "beta"       ? t({"indice di affidabilit\u00e0 \u03b2", "reliability index \u03b2"})
          : v.quantity == "designV"    ? t({"punto di progetto V* [kN/m]", "design point V* [kN/m]"})
          : v.quantity == "sOedometric" ? t({"cedimento, metodo edometrico (E<sub>oed</sub>) [mm]",
                                             "settlement, oedometric (E<sub>oed</sub>) [mm]"})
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
    para(t({"Il metodo di Schmertmann, la consolidazione e i profili di ciascun progetto sono confrontati con un calcolo "
            "indipendente dai test del programma (tests/tools/settlement_mpmath.py).",
            "Schmertmann's method, the consolidation and each project's profiles are compared with an independent "
            "computation by the program's tests (tests/tools/settlement_mpmath.py)."}));
  }
  if (in_.reliability) {
    para(t({"FORM su stati limite non lineari \u00e8 confrontato con OpenTURNS, il Monte Carlo, il campionamento per "
            "importanza e la simulazione per sottoinsiemi con probabilit\u00e0 esatte dai test del programma "
            "(tests/tools/openturns_form.py, tests/reliability_validation_test.cpp).",
            "FORM on non-linear limit states is compared with OpenTURNS, and Monte Carlo, importance sampling and "
            "subset simulation with exact probabilities, by the program's tests (tests/tools/openturns_form.py, "
            "tests/reliability_validation_test.cpp)."}));
  }
}

}  // namespace korvanel::study::report
