// SPDX-License-Identifier: Apache-2.0
// The motivated judgement: the independent checks and the designer's words.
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

}  // namespace korvanel::study::report
