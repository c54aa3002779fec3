// SPDX-License-Identifier: Apache-2.0
// The actions and their combinations of a project.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::actions() {
  const ReportInput::Project& p = *in_.project;
  section({"Azioni e combinazioni", "Actions and combinations"});
  para(t({"Azioni caratteristiche alla base della fondazione, per metro di fondazione: V verso il basso, H orizzontale, "
          "M attorno all'asse della base.",
          "Characteristic actions at the base of the foundation, per metre of footing: V downwards, H horizontal, M "
          "about the base centre line."}));
  Table loads;
  loads.caption = escaped(t({"Azioni caratteristiche", "Characteristic actions"}));
  loads.head = {escaped(t({"Azione", "Action"})), escaped(t({"Tipo", "Kind"})), escaped(t({"Categoria", "Category"})),
                "V [kN/m]", "H [kN/m]", "M [kNm/m]", "\u03c8<sub>0</sub> / \u03c8<sub>1</sub> / \u03c8<sub>2</sub>"};
  for (const LoadCase& l : p.loads) {
    const bool variable = l.kind == LoadKind::kQ;
    loads.rows.push_back({{escaped(loadLabel(l))}, {escaped(std::string(loadKindName(l.kind)))},
                          {variable ? escaped(categoryName(l.category)) : "\u2013"}, {given(l.V), true}, {given(l.H), true},
                          {given(l.M), true},
                          {variable ? given(l.psi.psi0) + " / " + given(l.psi.psi1) + " / " + given(l.psi.psi2)
                                    : "\u2013",
                           true}});
  }
  loads.note = escaped(t({"G1: permanenti strutturali; G2: permanenti non strutturali; Q: variabili; E: azione sismica.",
                          "G1: permanent structural; G2: permanent non-structural; Q: variable; E: seismic action."}));
  table(loads);
  const std::string count = std::to_string(p.perAnalysis);
  para(std::string(ntc() || !in_.factorsFile.empty()
           ? t({"Combinazioni (NTC 2018 \u00a72.5.3): SLU eq. 2.5.1 con i coefficienti della Tab. 2.6.I; ciascuna "
                "sorgente di azioni permanenti con il proprio coefficiente, sfavorevole o favorevole (le azioni di una "
                "stessa sorgente insieme; ogni azione \u00e8 una sorgente a s\u00e9 se non ne indica una); ciascuna "
                "azione variabile principale, di accompagnamento (\u03c8<sub>0</sub>) o assente (\u03b3<sub>Q</sub> "
                "= 0 se favorevole), ogni azione variabile a turno principale e nessuna; SLV eq. 2.5.5 con E nei due "
                "versi e ciascuna azione variabile presente (\u03c8<sub>2</sub>) o assente; SLE eq. 2.5.2\u20132.5.4 "
                "(caratteristica, frequente, quasi permanente) con ciascuna azione variabile presente o assente. "
                "Coefficienti \u03c8 dalla Tab. 2.5.I, se l'azione non li indica. Combinazioni formate: ",
                "Combinations (NTC 2018 \u00a72.5.3): SLU (ultimate) eq. 2.5.1 with the factors of Tab. 2.6.I; each "
                "source of permanent actions with its own factor, unfavourable or favourable (the actions of one "
                "source together; each action is a source of its own unless it names one); each variable action "
                "leading, accompanying (\u03c8<sub>0</sub>) or absent (\u03b3<sub>Q</sub> = 0 where favourable), each "
                "leading in turn and none; SLV (seismic) eq. 2.5.5 with E in both senses and each variable action "
                "present (\u03c8<sub>2</sub>) or absent; SLE (serviceability) eqs. 2.5.2\u20132.5.4 (characteristic, "
                "frequent, quasi-permanent) with each variable action present or absent. \u03c8 from Tab. 2.5.I "
                "unless the action gives its own. Combinations formed: "})
           : t({"Combinazioni (EN 1990 \u00a76.4.3.2, \u00a76.5.3 e A1.3.1(4)): SLU eq. 6.10 con i coefficienti "
                "dell'insieme di azioni dell'approccio; ciascuna sorgente di azioni permanenti con il proprio "
                "coefficiente, sfavorevole o favorevole; ciascuna azione variabile principale, di accompagnamento "
                "(\u03c8<sub>0</sub>) o assente, ogni azione variabile a turno principale e nessuna; SLE eq. "
                "6.14b\u20136.16b con ciascuna azione variabile presente o assente. Coefficienti \u03c8 dalla Tab. "
                "A1.1 (valori raccomandati), se l'azione non li indica. Combinazioni formate: ",
                "Combinations (EN 1990 \u00a76.4.3.2, \u00a76.5.3 and A1.3.1(4)): ULS eq. 6.10 with the factors of "
                "the approach's action set; each source of permanent actions with its own factor, unfavourable or "
                "favourable; each variable action leading, accompanying (\u03c8<sub>0</sub>) or absent, each leading "
                "in turn and none; SLS eqs. 6.14b\u20136.16b with each variable action present or absent. \u03c8 "
                "from Tab. A1.1 (recommended values) unless the action gives its own. Combinations formed: "})) +
       count + t({". Una combinazione con gli stessi coefficienti di un'altra \u00e8 formata una volta sola.",
                  ". A combination with the factors of another is formed once."}));
  if (p.weight) {
    para(std::string(t({"Peso proprio fondazione e terreno di ricoprimento (azione permanente G1, sorgente a s\u00e9, "
                        "ricalcolata a ogni larghezza): \u03b3<sub>c</sub> B t + \u03b3<sub>1</sub> B (D \u2212 t) = ",
                        "Weight of the footing and of the soil on it (permanent action G1, a source of its own, formed "
                        "again at each width): \u03b3<sub>c</sub> B t + \u03b3<sub>1</sub> B (D \u2212 t) = "})) +
         given(p.weight->gammaC) + " \u00b7 " + given(in_.input.B) + " \u00b7 " + given(p.weight->thickness) + " + " +
         given(in_.input.Gam1) + " \u00b7 " + given(in_.input.B) + " \u00b7 (" + given(in_.input.D) + " \u2212 " +
         given(p.weight->thickness) + ") = " + pressure(footingWeight(in_.input, *p.weight)) + " kN/m.");
  } else {
    para(t({"Il peso proprio della fondazione e del terreno di ricoprimento non \u00e8 indicato a parte "
            "([foundation] thickness): le azioni V lo comprendono.",
            "The weight of the footing and of the soil on it is not given on its own ([foundation] thickness): the "
            "actions V include it."}));
  }
  Table combos;
  combos.caption = escaped(t({"Combinazioni che governano e valori estremi delle azioni",
                              "Governing combinations and extremes of the actions"}));
  combos.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Tipo", "Kind"})),
                 escaped(t({"Coefficienti delle azioni", "Action factors"})), "V<sub>d</sub> [kN/m]", "H<sub>d</sub> [kN/m]",
                 "M<sub>d</sub> [kNm/m]", "e<sub>d</sub> [m]"};
  const Analysis first = in_.combinations.empty() ? Analysis::kDrained : in_.combinations.front().analysis;
  for (const CombinationResult& c : in_.combinations) {
    if (c.analysis != first) continue;
    combos.rows.push_back({{escaped(combinationTitle(c))}, {escaped(std::string(combinationKindName(c.kind)))},
                           {escaped(factorsLabel(c.loadFactors))}, {pressure(c.VD), true}, {pressure(c.HD), true},
                           {pressure(c.MD), true}, {c.eD ? factor(*c.eD) : std::string("\u2013"), true}});
  }
  combos.note = t({"Per ciascuna famiglia (SLU, SLV, SLE): le combinazioni con il coefficiente di sfruttamento "
                   "massimo e quelle con V<sub>d</sub> massimo e minimo, |H<sub>d</sub>| / V<sub>d</sub> massimo e "
                   "|e<sub>d</sub>| massima; il file CSV con --combinations all le riporta tutte. V<sub>d</sub>, "
                   "H<sub>d</sub>, M<sub>d</sub>: somme delle azioni per i loro coefficienti; e<sub>d</sub> = "
                   "M<sub>d</sub> / V<sub>d</sub>.",
                   "For each family (SLU, SLV, SLE): the combinations with the highest utilisation and those with the "
                   "largest and smallest V<sub>d</sub>, the largest |H<sub>d</sub>| / V<sub>d</sub> and the largest "
                   "|e<sub>d</sub>|; the CSV file with --combinations all holds them all. V<sub>d</sub>, H<sub>d</sub>, "
                   "M<sub>d</sub>: the sums of the actions times their factors; e<sub>d</sub> = M<sub>d</sub> / "
                   "V<sub>d</sub>."});
  table(combos);
}

}  // namespace korvanel::study::report
