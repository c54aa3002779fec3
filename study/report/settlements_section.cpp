// SPDX-License-Identifier: Apache-2.0
// The report's section of the settlements on a layered soil.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::settlements() {
  const SettlementModel& model = *in_.project->settlement;
  section({"Verifica allo SLE: cedimenti", "Serviceability limit state: settlements"});
  para(t({"Stratigrafia sotto il piano di posa (dall'alto); lo strato superiore \u00e8 il terreno della verifica del "
          "carico limite.",
          "The layers under the base (from the top); the top layer is the soil of the bearing check."}));
  Table layers;
  layers.caption = escaped(t({"Stratigrafia e parametri di deformabilit\u00e0 (valori caratteristici)",
                              "Layers and their deformation parameters (characteristic values)"}));
  layers.head = {escaped(t({"Strato", "Layer"})), escaped(t({"Terreno", "Soil"})), "h [m]",
                 "\u03b3 / \u03b3<sub>sat</sub> [kN/m\u00b3]", "E [kN/m\u00b2] / \u03bd", "E<sub>oed</sub> [kN/m\u00b2]",
                 "C<sub>c</sub> / C<sub>r</sub> / e<sub>0</sub>", "\u03c3\u2032<sub>p</sub> [kN/m\u00b2] / OCR",
                 t({"c<sub>v</sub> [m\u00b2/anno]", "c<sub>v</sub> [m\u00b2/year]"}), "q<sub>c</sub> [kN/m\u00b2]"};
  const auto opt = [](const std::optional<double>& v) { return v ? given(*v) : std::string("\u2013"); };
  for (const Layer& l : model.layers) {
    layers.rows.push_back(
        {{escaped(l.name)},
         {escaped(l.material == LayerMaterial::kFine ? t({"a grana fine", "fine-grained"})
                                                     : t({"a grana grossa", "coarse-grained"}))},
         {given(l.thickness), true}, {given(l.gamma) + " / " + given(l.gammaSat), true},
         {l.Eu ? "E<sub>u</sub> " + given(*l.Eu) + " / 0.5" : opt(l.E) + " / " + opt(l.nu), true},
         {opt(l.Eoed), true}, {opt(l.Cc) + " / " + opt(l.Cr) + " / " + opt(l.e0), true},
         {l.sigmaP ? given(*l.sigmaP) : l.OCR ? "OCR " + given(*l.OCR) : std::string("\u2013"), true},
         {l.cv ? given(*l.cv) + (l.drainageFaces == 1 ? t({" (1 faccia)", " (1 face)"}) : t({" (2 facce)", " (2 faces)"}))
               : std::string("\u2013"),
          true},
         {opt(l.qc), true}});
  }
  table(layers);
  Table options;
  options.caption = escaped(t({"Opzioni del calcolo dei cedimenti", "Options of the settlement computation"}));
  options.head = {escaped(t({"Opzione", "Option"})), escaped(t({"Valore", "Value"}))};
  std::string methods;
  for (const SettlementMethod m : model.options.methods) {
    methods += (methods.empty() ? "" : ", ") + std::string(settlementMethodLabel(m));
  }
  std::string times;
  for (const double y : model.options.times) times += (times.empty() ? "" : ", ") + given(y);
  options.rows = {
      {{t({"Cedimento ammissibile s<sub>amm</sub>", "Admissible settlement s<sub>adm</sub>"})},
       {formatReal(model.options.sAdm * 1000, 0, 1) + " mm", true}},
      {{escaped(t({"Metodi", "Methods"}))}, {escaped(methods)}},
      {{t({"Profondit\u00e0 d'influenza: \u0394\u03c3<sub>z</sub> / \u03c3\u2032<sub>v0</sub>",
           "Influence depth: \u0394\u03c3<sub>z</sub> / \u03c3\u2032<sub>v0</sub>"})},
       {given(model.options.fraction), true}},
      {{escaped(t({"Spessore dei sottostrati [m]", "Sub-layer thickness [m]"}))}, {given(model.options.sublayer), true}},
      {{escaped(t({"Base rigida (metodo elastico)", "Rigid base (elastic method)"}))},
       {escaped(model.options.rigidBase ? t({"s\u00ec", "yes"}) : t({"no", "no"}))}},
      {{escaped(t({"Tempo per il fattore di creep di Schmertmann [anni]", "Time of Schmertmann's creep factor [years]"}))},
       {given(model.options.creepYears), true}},
      {{escaped(t({"Tempi del decorso dei cedimenti [anni]", "Times of the settlement history [years]"}))},
       {times.empty() ? "\u2013" : times, true}},
  };
  table(options);
  if (isolated()) {
    para(std::string(t({"Pressione netta q<sub>net</sub> = V<sub>d</sub> / A\u2032 \u2212 \u03b3<sub>1</sub> D "
            "sull'area efficace B\u2032 \u00d7 L\u2032 del plinto (EN 1997-1 Appendice D). Incremento di tensione "
            "sotto il centro del rettangolo per sovrapposizione dei quattro rettangoli d'angolo (Boussinesq; Holl, "
            "1940; Newmark, 1935). Cedimento immediato degli strati a grana grossa sotto ciascuna combinazione SLE; "
            "consolidazione degli strati a grana fine, edometrica, sotto la combinazione quasi permanente, come per "
            "la striscia. Metodi: edometrico (\u0394\u03c3<sub>z</sub> \u0394z / E<sub>oed</sub>); elastico, "
            "[(1 + \u03bd) \u0394\u03c3<sub>z</sub> \u2212 \u03bd \u03b8] / E con \u03b8 la somma delle tre "
            "tensioni; Schmertmann, Hartman e Brown (1978) con il profilo di I<sub>z</sub> interpolato tra "
            "quello assialsimmetrico (L/B = 1) e quello piano (L/B \u2265 10) (E = 3.5 q<sub>c</sub>). ",
            "Net pressure q<sub>net</sub> = V<sub>d</sub> / A\u2032 \u2212 \u03b3<sub>1</sub> D over the pad's "
            "effective area B\u2032 \u00d7 L\u2032 (EN 1997-1 Annex D). Stress increment under the centre of the "
            "rectangle by the superposition of four corner rectangles (Boussinesq; Holl, 1940; Newmark, 1935). "
            "Immediate settlement of the coarse-grained layers under each SLE combination; consolidation of the "
            "fine-grained layers, oedometric, under the quasi-permanent combination, as for the strip. Methods: "
            "oedometric (\u0394\u03c3<sub>z</sub> \u0394z / E<sub>oed</sub>); elastic, [(1 + \u03bd) "
            "\u0394\u03c3<sub>z</sub> \u2212 \u03bd \u03b8] / E with \u03b8 the sum of the three stresses; "
            "Schmertmann, Hartman and Brown (1978) with the I<sub>z</sub> profile interpolated between the "
            "axisymmetric one (L/B = 1) and the plane-strain one (L/B \u2265 10) (E = 3.5 q<sub>c</sub>). "})) +
         (eurocode() ? "EN 1997-1 \u00a76.6." : ntc() ? "NTC 2018 \u00a76.4.2.2." : ""));
  } else {
  para(std::string(t({"Pressione netta q<sub>net</sub> = V<sub>d</sub> / B\u2033 \u2212 \u03b3<sub>1</sub> D sulla larghezza "
          "efficace B\u2033 (la larghezza intera senza eccentricit\u00e0). Incremento di tensione sotto il centro "
          "della striscia (Boussinesq; Poulos e Davis, 1974): \u0394\u03c3<sub>z</sub> = q/\u03c0 (\u03b1 + sin "
          "\u03b1), \u0394\u03c3<sub>x</sub> = q/\u03c0 (\u03b1 \u2212 sin \u03b1), \u03b1 = 2 atan(B\u2033 / 2z). "
          "Cedimento immediato degli strati a grana grossa sotto ciascuna combinazione SLE (la caratteristica per la "
          "verifica); consolidazione degli strati a grana fine, edometrica (E<sub>oed</sub> o C<sub>c</sub>, "
          "C<sub>r</sub>, \u03c3\u2032<sub>p</sub>), sotto la combinazione quasi permanente, per l'intero spessore di "
          "ogni strato il cui tetto \u00e8 entro la profondit\u00e0 d'influenza e di ogni strato sottostante pi\u00f9 "
          "deformabile di quelli che lo sovrastano (la regola del 20 % non vale per i terreni molto deformabili, EN "
          "1997-1 \u00a76.6.2(6)); tempo di consolidazione secondo Terzaghi. Metodi: edometrico (\u0394\u03c3<sub>z</sub> \u0394z / E<sub>oed</sub>); elastico in "
          "deformazione piana; Schmertmann, Hartman e Brown (1978), striscia (E = 3.5 q<sub>c</sub>). ",
          "Net pressure q<sub>net</sub> = V<sub>d</sub> / B\u2033 \u2212 \u03b3<sub>1</sub> D over the effective "
          "width B\u2033 (the whole width without eccentricity). Stress increment under the centre of the strip "
          "(Boussinesq; Poulos and Davis, 1974): \u0394\u03c3<sub>z</sub> = q/\u03c0 (\u03b1 + sin \u03b1), "
          "\u0394\u03c3<sub>x</sub> = q/\u03c0 (\u03b1 \u2212 sin \u03b1), \u03b1 = 2 atan(B\u2033 / 2z). Immediate "
          "settlement of the coarse-grained layers under each SLE combination (the characteristic ones for the "
          "check); consolidation of the fine-grained layers, oedometric (E<sub>oed</sub> or C<sub>c</sub>, "
          "C<sub>r</sub>, \u03c3\u2032<sub>p</sub>), under the quasi-permanent combination, over the whole thickness "
          "of every layer whose top lies within the influence depth and of every layer below softer than those above "
          "it (the 20 % rule does not hold for very soft soils, EN 1997-1 \u00a76.6.2(6)); time of consolidation "
          "after Terzaghi. Methods: oedometric (\u0394\u03c3<sub>z</sub> \u0394z / E<sub>oed</sub>); elastic plane "
          "strain; Schmertmann, Hartman and Brown (1978), strip (E = 3.5 q<sub>c</sub>). "})) +
       // The clause of the code in use.
       (eurocode() ? "EN 1997-1 \u00a76.6." : ntc() ? "NTC 2018 \u00a76.4.2.2." : ""));
  }
  bool fine = false, undrained = false;
  for (const Layer& l : model.layers) {
    fine = fine || l.material == LayerMaterial::kFine;
    undrained = undrained || (l.material == LayerMaterial::kFine && l.Eu);
  }
  if (undrained) {
    para(t({"Cedimento immediato (non drenato) degli strati a grana fine che indicano E<sub>u</sub>: elastico in "
            "deformazione piana a volume costante, \u03bd = 0.5, \u03b5<sub>z</sub> = 0.75 / E<sub>u</sub> "
            "(\u0394\u03c3<sub>z</sub> \u2212 \u0394\u03c3<sub>x</sub>), compreso in s<sub>imm</sub> (EN 1997-1 "
            "\u00a76.6.2(2)).",
            "Immediate (undrained) settlement of the fine-grained layers that give E<sub>u</sub>: elastic plane strain "
            "at constant volume, \u03bd = 0.5, \u03b5<sub>z</sub> = 0.75 / E<sub>u</sub> (\u0394\u03c3<sub>z</sub> "
            "\u2212 \u0394\u03c3<sub>x</sub>), included in s<sub>imm</sub> (EN 1997-1 \u00a76.6.2(2))."}));
  } else if (fine) {
    para(t({"Il cedimento immediato non drenato degli strati a grana fine non \u00e8 compreso: nessuno strato ne "
            "indica il modulo non drenato E<sub>u</sub>.",
            "The undrained immediate settlement of the fine-grained layers is not included: no layer gives its "
            "undrained modulus E<sub>u</sub>."}));
  }
  stressProfile(model);
  Table result;
  result.caption = escaped(t({"Cedimenti di ciascuna combinazione SLE", "Settlements of each SLE combination"}));
  result.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Metodo", "Method"})),
                 "q<sub>net</sub> [kN/m\u00b2]", isolated() ? "B\u2032 \u00d7 L\u2032 [m]" : "B\u2033 [m]",
                 "z<sub>infl</sub> [m]", "s<sub>imm</sub> [mm]",
                 "s<sub>cons</sub> [mm]", "s [mm]", t({"s<sub>amm</sub> [mm]", "s<sub>adm</sub> [mm]"}),
                 "U<sub>s</sub>", t({"t<sub>90</sub> [anni]", "t<sub>90</sub> [years]"}), escaped(t({"Esito", "Outcome"}))};
  const auto mm = [](double m) { return formatReal(m * 1000, 0, 1); };
  bool all = true;
  std::string history;
  for (const CombinationResult& r : in_.combinations) {
    for (const SettlementCheck& c : r.settlements) {
      all = all && c.passes;
      const bool ok = c.failedAt.empty();
      const std::string dash = "\u2013";
      result.rows.push_back({{escaped(combinationTitle(r))}, {escaped(std::string(settlementMethodLabel(c.method)))},
                             {ok ? pressure(c.immediate.qNet) : dash, true},
                             {c.immediate.length ? factor(c.immediate.width) + " \u00d7 " + factor(*c.immediate.length)
                                                 : factor(c.immediate.width),
                              true},
                             {ok ? factor(c.depth) + (c.depthAtBottom ? " *" : "") : dash, true},
                             {ok ? mm(c.sImmediate) : dash, true}, {ok ? mm(c.sConsolidation) : dash, true},
                             {ok ? mm(c.sTotal) : dash, true}, {mm(c.sAdm), true}, {ok ? factor(c.Us) : dash, true},
                             {c.t90 ? factor(*c.t90) : dash, true},
                             {verdict(c.passes) + (ok ? "" : " (" + reasonText(c.failedAt, FloatFailure{}) + ")")}});
    }
  }
  // The settlement in time of the check that governs (the largest U_s): a
  // paragraph of its own after the table, cut between pages like any long
  // text (in the table's note, 300 times made a block taller than a page).
  if (const auto [r, c] = governingSettlement(); c != nullptr && !c->atTimes.empty()) {
    history = t({"Decorso del cedimento nel tempo della verifica che governa (",
                 "Settlement in time of the check that governs ("}) +
              combinationTitle(*r) + ", " + std::string(settlementMethodLabel(c->method)) + "):";
    for (std::size_t k = 0; k < c->atTimes.size(); ++k) {
      const double years = model.options.times[k];
      history += " s(" + given(years) + (years == 1 ? t({" anno", " year"}) : t({" anni", " years"})) + ") = " +
                 mm(c->atTimes[k]) + " mm" +
                 (k + 1 < c->atTimes.size() ? ";" : ".");
    }
  }
  result.note = isolated() ? t({"* la profondit\u00e0 d'influenza raggiunge la base degli strati (o la fine del "
                                "profilo di Schmertmann). U<sub>s</sub> = s / s<sub>amm</sub>.",
                                "* the influence depth reaches the bottom of the layers (or the end of Schmertmann's "
                                "profile). U<sub>s</sub> = s / s<sub>adm</sub>."})
                           : t({"* la profondit\u00e0 d'influenza raggiunge la base degli strati (o 4B\u2033 con "
                                "Schmertmann). U<sub>s</sub> = s / s<sub>amm</sub>.",
                                "* the influence depth reaches the bottom of the layers (or 4B\u2033 with "
                                "Schmertmann). U<sub>s</sub> = s / s<sub>adm</sub>."});
  table(result);
  if (!history.empty()) userText(history);
  para(std::string(t({"Esito della verifica dei cedimenti (SLE): ", "Outcome of the settlement check (SLS): "})) +
       verdict(all) +
       (all ? t({" (s \u2264 s<sub>amm</sub> in ogni combinazione SLE).", " (s \u2264 s<sub>adm</sub> in every SLE combination)."})
            : t({" (in almeno una combinazione s &gt; s<sub>amm</sub>, o il cedimento non si pu\u00f2 calcolare).",
                 " (s &gt; s<sub>adm</sub> in at least one combination, or the settlement cannot be computed)."})));
}

std::pair<const CombinationResult*, const SettlementCheck*> Report::governingSettlement() const {
  std::pair<const CombinationResult*, const SettlementCheck*> out{nullptr, nullptr};
  for (const CombinationResult& r : in_.combinations) {
    for (const SettlementCheck& c : r.settlements) {
      if (out.second == nullptr || c.utilisation() > out.second->utilisation()) out = {&r, &c};
    }
  }
  return out;
}

void Report::stressProfile(const SettlementModel& model) {
  // The stresses of the check that governs, when it could be computed.
  const SettlementCheck* heaviest = governingSettlement().second;
  if (heaviest == nullptr || !heaviest->failedAt.empty()) return;
  const SoilColumn soil = soilColumnOf(in_.input, model.layers);
  const double bottom = columnDepth(soil);
  Chart chart;
  chart.title = t({"Tensioni sotto il centro della fondazione", "Stresses under the centre of the footing"});
  const std::optional<double>& length = heaviest->immediate.length;
  chart.subtitle = "q net = " + pressure(heaviest->immediate.qNet) + " kN/m\u00b2, " +
                   (length ? "B\u2032 \u00d7 L\u2032 = " + factor(heaviest->immediate.width) + " \u00d7 " +
                                 factor(*length)
                           : "B\u2033 = " + factor(heaviest->immediate.width)) +
                   " m";
  chart.xLabel = t({"profondit\u00e0 sotto il piano di posa z [m]", "depth below the base z [m]"});
  chart.yLabel = t({"tensione [kN/m\u00b2]", "stress [kN/m\u00b2]"});
  ChartSeries dz{"\u0394\u03c3z", "#1f77b4", false, false, {}};
  ChartSeries v0{"\u03c3\u2032v0", "#d62728", false, false, {}};
  ChartSeries part{given(model.options.fraction) + " \u03c3\u2032v0", "#d62728", true, false, {}};
  constexpr int kPoints = 200;
  for (int i = 0; i <= kPoints; ++i) {
    const double z = bottom * i / kPoints;
    const double q = std::max(0.0, heaviest->immediate.qNet);
    dz.points.emplace_back(z, length ? rectangleStressZ(q, heaviest->immediate.width, *length, z)
                                     : stripStressZ(q, heaviest->immediate.width, z));
    const double sigma = effectiveOverburden(soil, z);
    v0.points.emplace_back(z, sigma);
    part.points.emplace_back(z, model.options.fraction * sigma);
  }
  chart.series = {dz, v0, part};
  figure(renderChart(chart), escaped(t({"Incremento di tensione verticale e tensione efficace litostatica sotto il "
                                        "centro della fondazione (la verifica dei cedimenti che governa)",
                                        "Vertical stress increment and effective overburden under the centre of the "
                                        "footing (the settlement check that governs)"})));
}

}  // namespace korvanel::study::report
