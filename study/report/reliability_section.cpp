// SPDX-License-Identifier: Apache-2.0
// The report's sections of a reliability study: the random inputs, the
// estimates, FORM, subset simulation, and the charts.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

std::string Report::distributionText(const std::string& given) const {
  Distribution d;
  std::string error;
  if (!parseDistribution(given, d, error)) return given;
  const DistributionInfo& info = distributionInfo(d.kind);
  std::string text = std::string(t({info.italian, info.english})) + " (";
  std::string_view names = info.parameters;
  for (std::size_t i = 0; i < d.arguments.size(); ++i) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    const Text label = name == "mean" ? Text{"media", "mean"}
                       : name == "sd" ? Text{"dev. std.", "s.d."}
                       : name == "lo" ? Text{"min", "min"}
                                      : Text{"max", "max"};
    text += (i ? ", " : "") + std::string(t(label)) + " " + d.arguments[i];
  }
  return text + ")";
}

void Report::randomInputs(const ReliabilitySummary& s) {
  para(t({"Variabili aleatorie; gli altri dati restano ai valori caratteristici. La dipendenza \u00e8 una copula "
          "gaussiana: le correlazioni sono quelle delle variabili normali standard associate.",
          "Random inputs; the other inputs keep their characteristic values. The dependence is a Gaussian copula: "
          "the correlations are those of the underlying standard normals."}));
  Table tab;
  tab.caption = escaped(t({"Variabili aleatorie", "Random inputs"}));
  tab.head = {escaped(t({"Variabile", "Input"})), escaped(t({"Unit\u00e0", "Unit"})),
              escaped(t({"Distribuzione", "Distribution"}))};
  for (const auto& v : s.variables) {
    tab.rows.push_back({{escaped(v.name)}, {escaped(unitText(v.unit))}, {escaped(distributionText(v.distribution))}});
  }
  if (!s.correlations.empty()) {
    std::string text;
    for (std::size_t i = 0; i < s.correlations.size(); ++i) text += (i ? "; " : "") + s.correlations[i];
    tab.note = escaped(std::string(t({"Correlazioni: ", "Correlations: "})) + text);
  }
  table(tab);
}

void Report::estimatesTable(const ReliabilitySummary& s) {
  const std::string event = s.limitState == LimitState::kBearing   ? "Q<sub>ese</sub> \u2265 Q<sub>lim,min</sub>"
                            : s.limitState == LimitState::kSliding ? "H \u2265 V tan \u03c6"
                                                                   : std::string("Q<sub>ese</sub> \u2265 Q<sub>lim,min</sub> ") +
                                                                         t({"oppure", "or"}) + " H \u2265 V tan \u03c6";
  para(std::string(t({"Evento di rottura di un campione: ", "Failure event of a sample: "})) + event + ".");
  Table tab;
  tab.caption = escaped(t({"Probabilit\u00e0 di rottura e indice di affidabilit\u00e0",
                           "Probability of failure and reliability index"}));
  const bool weighted = s.method == SamplingMethod::kImportance;
  if (weighted) {
    para(escaped(t({"Campionamento per importanza: le variabili normali standard sono estratte da una miscela "
                    "difensiva (Hesterberg, 1995), la densit\u00e0 propria delle variabili (quota 0.1) e normali "
                    "centrate su ciascuno dei punti di progetto FORM u",
                    "Importance sampling: the standard normals are drawn from a defensive mixture (Hesterberg, "
                    "1995), the inputs' own density (share 0.1) and normals centred on each of the FORM design "
                    "points u"})) +
         "<sub>k</sub>" +
         escaped(t({"; ogni campione \u00e8 pesato con il rapporto delle densit\u00e0 \u03c6(w)/h(w) \u2264 10. "
                    "L'intervallo al 95% \u00e8 P",
                    "; each sample is weighted by the ratio of the densities \u03c6(w)/h(w) \u2264 10. The 95% "
                    "interval is P"})) +
         "<sub>f</sub> \u00b1 1.96 " +
         escaped(t({"errori standard, dato solo con almeno 30 campioni in rottura (altrimenti non determinato, e "
                    "nessun obiettivo \u00e8 raggiunto).",
                    "standard errors, given only from 30 failed samples (otherwise not determined, and no target is "
                    "met)."})));
  }
  tab.head = {escaped(t({"Grandezza", "Quantity"})),
              weighted ? escaped(t({"Campionamento per importanza", "Importance sampling"})) : "Monte Carlo", "FORM"};
  const Estimate e = estimateOf(s.counts);
  // An importance-sampling estimate from too few weighted failures is none.
  const bool sampled = s.counts.samples > 0 && e.defined && e.determined;
  const std::string dash = "\u2013";
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  tab.rows.push_back({{escaped(t({"Campioni", "Samples"}))}, n(std::to_string(s.counts.samples)), n(dash)});
  tab.rows.push_back({{escaped(weighted ? t({"Campioni in rottura", "Failed samples"}) : t({"Rotture", "Failures"}))},
                      n(std::to_string(s.counts.failures)), n(dash)});
  tab.rows.push_back({{escaped(t({"Calcoli non riusciti", "Computation failures"}))},
                      n(std::to_string(s.counts.computationFailures)), n(dash)});
  tab.rows.push_back({{escaped(t({"Seme del generatore", "Seed"}))}, n(std::to_string(s.seed)), n(dash)});
  const bool formResult = s.form && s.form->converged;
  const bool bounds = sampled && e.noFailure;
  if (weighted && e.defined && !e.determined) {
    tab.note = escaped(std::string(t({"P", "P"}))) + "<sub>f</sub> " +
               escaped(t({"non determinata: ", "not determined: "}) + std::to_string(s.counts.failures) +
                       t({" campioni in rottura, ne servono 30 con peso.", " failed samples, 30 with weight are needed."}));
  }
  tab.rows.push_back({{"P<sub>f</sub>"}, n(bounds ? "\u2264 " + scientific(e.pfHigh) : sampled ? scientific(e.pf) : dash),
                      n(formResult ? scientific(s.form->pf) : dash)});
  tab.rows.push_back({{"P<sub>f</sub>" + escaped(weighted ? t({", intervallo di confidenza al 95%", ", 95% confidence interval"})
                                                        : t({", intervallo di confidenza al 95% (Clopper\u2013Pearson)",
                                                             ", 95% confidence interval (Clopper\u2013Pearson)"}))},
                      n(sampled ? scientific(e.pfLow) + " \u2013 " + scientific(e.pfHigh) : dash), n(dash)});
  if (weighted) {
    tab.rows.push_back({{escaped(t({"Errore standard di P", "Standard error of P"})) + "<sub>f</sub>"},
                        n(sampled ? scientific(e.standardError) : dash), n(dash)});
  }
  tab.rows.push_back({{"\u03b2"}, n(bounds ? "\u2265 " + fixed4(e.betaLow) : sampled ? fixed4(e.beta) : dash),
                      n(formResult ? fixed4(s.form->beta) : dash)});
  if (!bounds) {
    tab.rows.push_back({{escaped(t({"\u03b2, intervallo di confidenza al 95%", "\u03b2, 95% confidence interval"}))},
                        n(sampled ? fixed4(e.betaLow) + " \u2013 " + fixed4(e.betaHigh) : dash), n(dash)});
    tab.rows.push_back({{escaped(t({"Coefficiente di variazione di P", "Coefficient of variation of P"})) + "<sub>f</sub>"},
                        n(sampled ? fixed4(e.cov) : dash), n(dash)});
  }
  if (sampled && s.counts.computationFailures > 0) {
    const Estimate u = upperEstimateOf(s.counts);
    tab.rows.push_back({{"P<sub>f,upper</sub> " + escaped(t({"(calcoli non riusciti contati come rotture)",
                                                             "(computation failures counted as failures)"}))},
                        n(scientific(u.pf) + " (" + scientific(u.pfLow) + " \u2013 " + scientific(u.pfHigh) + ")"), n(dash)});
  }
  table(tab);
}

void Report::subsetTable(const SubsetResult& r) {
  para(escaped(std::string(t({"Simulazione per sottoinsiemi (Au e Beck, 2001): p", "Subset simulation (Au and Beck, 2001): p"}))) +
       "<sub>0</sub> = 0.1, " + std::to_string(r.perLevel) +
       escaped(t({" campioni per livello, algoritmo di Metropolis modificato, ", " samples a level, modified Metropolis, "})) +
       std::to_string(r.replicas) +
       escaped(t({" repliche indipendenti: P", " independent replicas: P"})) + "<sub>f</sub> " +
       escaped(t({"\u00e8 la media delle repliche, il suo intervallo al 95% quello di Student dalla loro dispersione.",
                  "is the mean of the replicas, its 95% interval Student's from their spread."})));
  Table tab;
  tab.caption = escaped(t({"Simulazione per sottoinsiemi", "Subset simulation"}));
  tab.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Valore", "Value"}))};
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  const std::string dash = "\u2013";
  tab.rows.push_back({{escaped(t({"Valutazioni", "Evaluations"}))}, n(std::to_string(r.evaluations))});
  tab.rows.push_back({{"P<sub>f</sub>"}, n(r.determined ? scientific(r.pf) : escaped(t({"non determinata", "not determined"})))});
  tab.rows.push_back({{"P<sub>f</sub>" + escaped(t({", intervallo di confidenza al 95%", ", 95% confidence interval"}))},
                      n(r.determined ? scientific(r.pfLow) + " \u2013 " + scientific(r.pfHigh) : dash)});
  tab.rows.push_back({{"\u03b2"}, n(r.determined ? fixed4(r.beta) : dash)});
  tab.rows.push_back({{escaped(t({"Coefficiente di variazione di P", "Coefficient of variation of P"})) + "<sub>f</sub>"},
                      n(r.determined ? fixed4(r.cov) : dash)});
  if (!r.determined) tab.note = escaped(r.reason);
  table(tab);
}

void Report::formTable(const FormResult& f, const ReliabilitySummary& s) {
  para(escaped(f.converged ? std::string(t({"FORM: convergenza in ", "FORM converged in "})) + std::to_string(f.iterations) +
                                 t({" iterazioni (", " iterations ("}) + std::to_string(f.evaluations) +
                                 t({" valutazioni).", " evaluations)."})
                           : std::string(t({"FORM non convergente: ", "FORM did not converge: "})) + f.reason + "."));
  if (!s.designPoints.empty()) {
    para(escaped(std::string(t({"Punti di progetto cercati da ", "Design points searched from "})) +
                 std::to_string(s.formStarts) +
                 t({" punti di partenza (la media e ciascun asse nei due versi); P", " starts (the mean and each axis "
                                                                                    "both ways); P"})) +
         "<sub>f</sub> " +
         escaped(t({"e \u03b2 di FORM sono quelli al primo ordine di tutti i punti, \u03a3 \u03a6(\u2212\u03b2",
                    "and \u03b2 of FORM are the first order of them all, \u03a3 \u03a6(\u2212\u03b2"})) +
         "<sub>k</sub>).");
    Table points;
    points.caption = escaped(t({"Punti di progetto FORM", "FORM design points"}));
    points.head = {"k", "\u03b2<sub>k</sub>", "u*<sub>k</sub>",
                   escaped(t({"Quota di P", "Share of P"})) + "<sub>f</sub>"};
    const bool shares = s.method == SamplingMethod::kImportance && !s.counts.failedWeight.isZero();
    for (std::size_t k = 0; k < s.designPoints.size(); ++k) {
      const FormResult& p = s.designPoints[k];
      std::string u;
      for (std::size_t i = 0; i < p.standardPoint.size(); ++i) u += (i == 0 ? "" : "; ") + fixed4(p.standardPoint[i]);
      const bool share = shares && k < s.counts.failedWeightByRegion.size();
      points.rows.push_back({{std::to_string(k + 1), true}, {fixed4(p.beta), true}, {"(" + u + ")", true},
                             {share ? fixed4(s.counts.failedWeightByRegion[k].value() / s.counts.failedWeight.value())
                                    : std::string("\u2013"),
                              true}});
    }
    table(points);
  }
  Table tab;
  tab.caption = escaped(t({"Punto di progetto FORM e fattori di importanza", "FORM design point and importance factors"}));
  tab.head = {escaped(t({"Variabile", "Input"})),
              escaped(t({"Punto di progetto (punto di rottura pi\u00f9 probabile)", "Design point (most probable failure point)"})),
              "\u03b1\u00b2"};
  for (std::size_t i = 0; i < s.variables.size(); ++i) {
    char value[40];
    std::snprintf(value, sizeof value, "%.6g", f.designPoint[i]);
    tab.rows.push_back({{escaped(s.variables[i].name)}, {std::string(value) + " " + escaped(unitText(s.variables[i].unit)), true},
                        {fixed4(f.importance[i]), true}});
  }
  table(tab);
}

void Report::reliability() {
  section({"Analisi di affidabilit\u00e0", "Reliability analysis"});
  const ReliabilitySummary& s = *in_.reliability;
  randomInputs(s);
  if (s.counts.samples > 0 || !s.subset) estimatesTable(s);
  if (s.subset) subsetTable(*s.subset);
  if (s.form) formTable(*s.form, s);
  const bool sampled = s.counts.samples > 0 && estimateOf(s.counts).defined;
  if (s.targetBeta) {
    // The same outcome as the summary's: on Pf_upper, every method run.
    const bool met = targetVerdict(s).met;
    para(std::string(t({"Indice di affidabilit\u00e0 richiesto \u03b2<sub>t</sub> = ", "Target reliability index \u03b2<sub>t</sub> = "})) +
         escaped(s.targetBetaText) + ": " +
         (met ? std::string("<span class=\"pass\">") + t({"raggiunto", "reached"}) + "</span>"
              : std::string("<span class=\"fail\">") + t({"non dimostrato", "not shown"}) + "</span>") +
         (!sampled ? ""
          : s.method == SamplingMethod::kImportance
              ? t({". Si confronta l'estremo inferiore dell'intervallo di confidenza al 95% di \u03b2 ottenuto con il "
                   "campionamento per importanza (calcoli non riusciti contati come rotture)",
                   ". The lower end of the 95% confidence interval of \u03b2 from importance sampling is compared "
                   "(computation failures counted as failures)"})
              : t({". Si confronta l'estremo inferiore dell'intervallo di confidenza al 95% di \u03b2 ottenuto con il "
                   "metodo Monte Carlo (calcoli non riusciti contati come rotture)",
                   ". The lower end of the 95% confidence interval of \u03b2 from Monte Carlo is compared "
                   "(computation failures counted as failures)"})) +
         (s.form ? t({"; FORM deve convergere e dare \u03b2 \u2265 \u03b2<sub>t</sub>.", "; FORM must converge with \u03b2 \u2265 \u03b2<sub>t</sub>."})
                 : "."));
  }
  if (!in_.reliabilityChartSvg.empty()) {
    figure(in_.reliabilityChartSvg,
           escaped(t({"Istogramma della funzione di stato limite g dei campioni", "Histogram of the samples' limit-state function"})));
  }
}

void Report::charts() {
  section({"Grafici", "Charts"});
  figure(*in_.chartSvg, escaped(t({"Andamento dei risultati al variare del parametro indicato in ascissa",
                                   "The results against the parameter on the horizontal axis"})));
}

}  // namespace korvanel::study::report
