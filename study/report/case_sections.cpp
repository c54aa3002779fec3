// SPDX-License-Identifier: Apache-2.0
// A case file's computations: the characteristic comparison and the undrained analysis.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::characteristicComparison() {
  section({"Confronto con i valori caratteristici (non \u00e8 una verifica secondo NTC 2018)",
           "Comparison with the characteristic values (not a check under NTC 2018 or EN 1997-1)"});
  const BearingResults& r = in_.results;
  const FoundationCase& c = in_.input;
  para(t({"Il carico limite e la pressione applicata calcolati con i valori caratteristici, senza coefficienti "
          "parziali: \u00e8 il calcolo del programma korvanel, riportato con le sue cifre.",
          "The limit pressure and the applied pressure computed on the characteristic values, without partial "
          "factors: the calculator korvanel's computation, with its digits."}));
  if (in_.failure.code != 0) {
    para(std::string(t({"Il calcolo si interrompe: ", "The computation stops: "})) + reasonText("", in_.failure) + ".", true);
    return;
  }
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  Table tab;
  tab.caption = escaped(t({"Fattori e carico limite nelle tre condizioni (valori caratteristici)",
                           "Factors and limit pressure in the three conditions (characteristic values)"}));
  tab.head = {escaped(t({"Condizioni ideali", "Ideal conditions"})), "", escaped(t({"Carico eccentrico e inclinato",
              "Eccentric and inclined load"})), "", escaped(t({"Piano campagna inclinato", "Inclined ground"})), ""};
  tab.rows = {
      {{"K<sub>p</sub>"}, n(factor(r.Kp)), {"B\u2033 [m]"}, n(factor(r.Bred)), {"b<sub>q</sub>"}, n(factor(r.Bq))},
      {{"\u03b3<sub>M</sub> [kN/m\u00b3]"}, n(factor(r.GamM)), {"m"}, n(factor(r.m)), {"b<sub>c</sub>"}, n(factor(r.Bc))},
      {{"N<sub>q</sub>"}, n(factor(r.Nq)), {"tan \u03b8"}, n(factor(r.TanT)), {"b<sub>\u03b3</sub>"}, n(factor(r.Bg))},
      {{"N<sub>c</sub>"}, n(factor(r.Nc)), {"i<sub>q</sub>"}, n(factor(r.Iq)), {""}, {""}},
      {{"N<sub>\u03b3</sub>"}, n(factor(r.Ng)), {"i<sub>c</sub>"}, n(factor(r.Ic)), {""}, {""}},
      {{""}, {""}, {"i<sub>\u03b3</sub>"}, n(factor(r.Ig)), {""}, {""}},
      {{"Q<sub>lim</sub> [kN/m\u00b2]"}, n(pressure(r.QlimIdeal)), {"Q<sub>lim</sub> [kN/m\u00b2]"},
       n(pressure(r.QlimLoad)), {"Q<sub>lim</sub> [kN/m\u00b2]"}, n(pressure(r.QlimGround))},
  };
  const auto compare = [&](double qlim) {
    return Cell{r.Qese < qlim ? "Q<sub>ese</sub> &lt; Q<sub>lim</sub>" : "Q<sub>ese</sub> \u2265 Q<sub>lim</sub>"};
  };
  tab.rows.push_back({{""}, compare(r.QlimIdeal), {""}, compare(r.QlimLoad), {""}, compare(r.QlimGround)});
  tab.note = t({"Q<sub>ese</sub> = V / B = ", "Q<sub>ese</sub> = V / B = "}) + pressure(r.Qese) + " kN/m\u00b2.";
  table(tab);
  Table stress;
  stress.caption = escaped(t({"Tensioni, rigidezza e meccanismo di rottura", "Stresses, stiffness and failure mechanism"}));
  stress.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Valore", "Value"})), escaped(t({"Grandezza", "Quantity"})),
                 escaped(t({"Valore", "Value"}))};
  stress.rows = {
      {{"\u03c3\u2032<sub>v</sub> [kN/m\u00b2]"}, n(pressure(r.SigPv)), {"\u03c3\u2032<sub>h</sub> [kN/m\u00b2]"}, n(pressure(r.SigPh))},
      {{"\u03c3\u2032<sub>m</sub> [kN/m\u00b2]"}, n(pressure(r.SigPm)), {"E [kN/m\u00b2]"}, n(pressure(r.E))},
      {{"G [kN/m\u00b2]"}, n(pressure(r.G)), {"I<sub>r</sub>"}, n(pressure(r.Ir))},
      {{"I<sub>r,crit</sub>"}, n(pressure(r.IrCrit)), {""}, {""}},
  };
  const bool general = r.Ir > r.IrCrit;
  stress.note = general ? t({"I<sub>r</sub> &gt; I<sub>r,crit</sub>: rottura generale.",
                             "I<sub>r</sub> &gt; I<sub>r,crit</sub>: general shear failure."})
                        : t({"I<sub>r</sub> \u2264 I<sub>r,crit</sub>: rottura locale o per punzonamento; il carico "
                             "limite di rottura generale non \u00e8 a favore di sicurezza.",
                             "I<sub>r</sub> \u2264 I<sub>r,crit</sub>: local or punching shear; the general-shear "
                             "limit pressure is not on the safe side."});
  table(stress);
  subheading(Text{"Formule con i valori sostituiti", "Formulas with their values"});
  const std::string fi = given(c.Fi);
  const std::string om = given(c.omega);
  formula("K<sub>p</sub> = (1 + sin " + fi + "\u00b0) / (1 \u2212 sin " + fi + "\u00b0) = " + factor(r.Kp));
  formula("N<sub>q</sub> = e<sup>\u03c0 \u00b7 tan " + fi + "\u00b0</sup> \u00b7 " + factor(r.Kp) + " = " + factor(r.Nq));
  if (c.C != 0) {
    formula("N<sub>c</sub> = (" + factor(r.Nq) + " \u2212 1) \u00b7 cot " + fi + "\u00b0 = " + factor(r.Nc));
  } else {
    formula("N<sub>c</sub> = 0 (c = 0)");
  }
  formula("N<sub>\u03b3</sub> = 2 \u00b7 (" + factor(r.Nq) + " + 1) \u00b7 tan " + fi + "\u00b0 = " + factor(r.Ng));
  formula("B\u2033 = " + given(c.B) + " \u2212 2 \u00b7 " + given(c.ecc) + " = " + factor(r.Bred) + " m; m = (2 + " +
          given(c.BsuL) + ") / (1 + " + given(c.BsuL) + ") = " + factor(r.m));
  formula("tan \u03b8 = " + given(c.H) + " / " + given(c.V) + " = " + factor(r.TanT) + "; i<sub>q</sub> = (1 \u2212 " +
          factor(r.TanT) + ")<sup>" + factor(r.m) + "</sup> = " + factor(r.Iq) + "; i<sub>\u03b3</sub> = (1 \u2212 " +
          factor(r.TanT) + ")<sup>" + factor(r.m) + " + 1</sup> = " + factor(r.Ig));
  formula("b<sub>q</sub> = cos " + om + "\u00b0 \u00b7 (1 \u2212 tan " + om + "\u00b0)<sup>2</sup> = " + factor(r.Bq) +
          "; b<sub>\u03b3</sub> = " + factor(r.Bq) + " / cos " + om + "\u00b0 = " + factor(r.Bg));
  formula("Q<sub>lim</sub>: " + pressure(r.QlimIdeal) + "; " + pressure(r.QlimLoad) + "; " + pressure(r.QlimGround) +
          " kN/m\u00b2; Q<sub>lim,min</sub> = " + pressure(lowestLimit(r)) + " kN/m\u00b2");
  formula("Q<sub>ese</sub> = " + given(c.V) + " / " + given(c.B) + " = " + pressure(r.Qese) + " kN/m\u00b2");
  formula("\u03c3\u2032<sub>h</sub> = " + given(c.ko) + " \u00b7 " + pressure(r.SigPv) + " = " + pressure(r.SigPh) +
          "; \u03c3\u2032<sub>m</sub> = (" + pressure(r.SigPv) + " + " + pressure(r.SigPh) + ") / 2 = " +
          pressure(r.SigPm) + " kN/m\u00b2");
  formula("E = 3500 \u00b7 \u221a" + pressure(r.SigPm) + " = " + pressure(r.E) + "; G = " + pressure(r.E) +
          " / (2 \u00b7 (1 + " + given(c.ni) + ")) = " + pressure(r.G) + " kN/m\u00b2");
  formula("I<sub>r</sub> = " + pressure(r.G) + " / (" + given(c.C) + " + " + pressure(r.SigPm) + " \u00b7 tan " + fi +
          "\u00b0) = " + pressure(r.Ir) + "; I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 \u00b7 " + given(c.BsuL) +
          ") cot(45\u00b0 \u2212 " + fi + "\u00b0/2)</sup> = " + pressure(r.IrCrit));
  const double lowest = lowestLimit(r);
  para((r.Qese < lowest
            ? std::string(t({"Esito del confronto: Q<sub>ese</sub> = ", "Outcome of the comparison: Q<sub>ese</sub> = "})) +
                  pressure(r.Qese) + " &lt; Q<sub>lim,min</sub> = " + pressure(lowest) + " kN/m\u00b2"
            : std::string(t({"Esito del confronto: Q<sub>ese</sub> = ", "Outcome of the comparison: Q<sub>ese</sub> = "})) +
                  pressure(r.Qese) + " \u2265 Q<sub>lim,min</sub> = " + pressure(lowest) + " kN/m\u00b2") +
       t({". Il confronto non applica coefficienti parziali e non \u00e8 una verifica secondo NTC 2018",
          ". The comparison applies no partial factors and is not a check under NTC 2018 or EN 1997-1"}) +
       (in_.limitStates ? t({": la verifica \u00e8 nella sezione seguente.", ": the check is in the next section."})
                        : t({"; nessuna verifica secondo norma \u00e8 stata richiesta.", "; no code check was asked for."})));
}

void Report::undrainedComparison() {
  const ReportInput::Undrained& u = *in_.undrained;
  const BearingResults& r = u.results;
  subheading(std::string(t({"Analisi non drenata, c<sub>u</sub> = ", "Undrained analysis, c<sub>u</sub> = "})) + given(u.cu) +
             " kN/m\u00b2");
  if (u.failure.code != 0) {
    para(std::string(t({"Il calcolo si interrompe (", "The computation stops ("})) + reasonText("", u.failure) +
             t({"): la base non sopporta il carico orizzontale o un dato non \u00e8 valido.",
                "): the base cannot carry the horizontal load, or an input is not valid."}),
         true);
    return;
  }
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  Table tab;
  tab.caption = escaped(t({"Analisi non drenata (valori caratteristici)", "Undrained analysis (characteristic values)"}));
  tab.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Condizioni ideali", "Ideal conditions"})),
              escaped(t({"Carico eccentrico e inclinato", "Eccentric and inclined load"})),
              escaped(t({"Piano campagna inclinato", "Inclined ground"}))};
  tab.rows = {{{"N<sub>c</sub>"}, n(factor(r.Nc)), n(factor(r.Nc)), n(factor(r.Nc))},
              {{"B\u2033 [m]"}, {"\u2013"}, n(factor(r.Bred)), n(factor(r.Bred))},
              {{"i<sub>c</sub>"}, {"\u2013"}, n(factor(r.Ic)), n(factor(r.Ic))},
              {{"g<sub>c</sub>"}, {"\u2013"}, {"\u2013"}, n(factor(r.Bc))},
              {{"Q<sub>lim</sub> [kN/m\u00b2]"}, n(pressure(r.QlimIdeal)), n(pressure(r.QlimLoad)), n(pressure(r.QlimGround))}};
  tab.note = "Q<sub>ese</sub> = " + pressure(r.Qese) + " kN/m\u00b2; Q<sub>lim,min</sub> = " + pressure(lowestLimit(r)) +
             " kN/m\u00b2 (" + (r.Qese < lowestLimit(r) ? "Q<sub>ese</sub> &lt; Q<sub>lim,min</sub>" :
                                                        "Q<sub>ese</sub> \u2265 Q<sub>lim,min</sub>") + ").";
  table(tab);
  formula("Q<sub>lim</sub> = " + factor(r.Nc) + " \u00b7 " + given(u.cu) + " + " + given(in_.input.Gam1) + " \u00b7 " +
          given(in_.input.D) + " = " + pressure(r.QlimIdeal) + " kN/m\u00b2");
}

}  // namespace korvanel::study::report
