// SPDX-License-Identifier: Apache-2.0
// The actions and their combinations of a project.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::actions() {
  const ReportInput::Project& p = *in_.project;
  section({"Azioni e combinazioni", "Actions and combinations"});
  const bool plinth = isolated();
  if (plinth) {
    para(t({"Azioni caratteristiche alla base del plinto, dal modello della struttura: V verso il basso; H<sub>B</sub> "
            "e H<sub>L</sub> orizzontali lungo B e lungo L; M<sub>B</sub> attorno all'asse della base parallelo a L, "
            "positivo se sposta la risultante verso +B (e<sub>B</sub> = M<sub>B</sub> / V), M<sub>L</sub> attorno a "
            "quello parallelo a B, positivo verso +L (e<sub>L</sub> = M<sub>L</sub> / V).",
            "Characteristic actions at the base of the footing, from the structural model: V downwards; H<sub>B</sub> "
            "and H<sub>L</sub> horizontal along B and along L; M<sub>B</sub> about the base's centre line parallel to "
            "L, positive where it moves the resultant towards +B (e<sub>B</sub> = M<sub>B</sub> / V), M<sub>L</sub> "
            "about the one parallel to B, positive towards +L (e<sub>L</sub> = M<sub>L</sub> / V)."}));
  } else {
    para(t({"Azioni caratteristiche alla base della fondazione, per metro di fondazione: V verso il basso, H "
            "orizzontale, M attorno all'asse della base.",
            "Characteristic actions at the base of the foundation, per metre of footing: V downwards, H horizontal, M "
            "about the base centre line."}));
  }
  Table loads;
  loads.caption = escaped(t({"Azioni caratteristiche", "Characteristic actions"}));
  loads.head = {escaped(t({"Azione", "Action"})), escaped(t({"Tipo", "Kind"})), escaped(t({"Categoria", "Category"})),
                "V [kN/m]", "H [kN/m]", "M [kNm/m]", "\u03c8<sub>0</sub> / \u03c8<sub>1</sub> / \u03c8<sub>2</sub>"};
  if (plinth) {
    loads.head = {escaped(t({"Azione", "Action"})), escaped(t({"Tipo", "Kind"})), escaped(t({"Categoria", "Category"})),
                  "V [kN]", "H<sub>B</sub> [kN]", "H<sub>L</sub> [kN]", "M<sub>B</sub> [kNm]", "M<sub>L</sub> [kNm]",
                  "\u03c8<sub>0</sub> / \u03c8<sub>1</sub> / \u03c8<sub>2</sub>"};
  }
  for (const LoadCase& l : p.loads) {
    const bool variable = l.kind == LoadKind::kQ;
    if (plinth) {
      const std::string category = variable ? escaped(categoryName(l.category))
                                   : l.direction == SeismicDirection::kB ? escaped(t({"sisma lungo B", "earthquake along B"}))
                                   : l.direction == SeismicDirection::kL ? escaped(t({"sisma lungo L", "earthquake along L"}))
                                                                         : std::string("\u2013");
      loads.rows.push_back({{escaped(loadLabel(l))}, {escaped(std::string(loadKindName(l.kind)))}, {category},
                            {given(l.V), true}, {given(l.H), true}, {given(l.HL), true}, {given(l.M), true},
                            {given(l.ML), true},
                            {variable ? given(l.psi.psi0) + " / " + given(l.psi.psi1) + " / " + given(l.psi.psi2)
                                      : "\u2013",
                             true}});
      continue;
    }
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
  bool directions = false;
  for (const LoadCase& l : p.loads) directions = directions || l.direction != SeismicDirection::kAll;
  if (directions) {
    para(t({"Azione sismica nelle due direzioni, le analisi della struttura con il sisma lungo B e lungo L, combinate "
            "con la regola del 100/30 (NTC 2018 \u00a77.3.5, eq. 7.3.10; EN 1998-1 \u00a74.3.3.5.2): E<sub>B</sub> "
            "\u00b1 0.3 E<sub>L</sub> e 0.3 E<sub>B</sub> \u00b1 E<sub>L</sub>, con ogni combinazione dei segni.",
            "The seismic action in both directions, the structural analyses with the earthquake along B and along L, "
            "combined by the 100/30 rule (NTC 2018 \u00a77.3.5, eq. 7.3.10; EN 1998-1 \u00a74.3.3.5.2): "
            "E<sub>B</sub> \u00b1 0.3 E<sub>L</sub> and 0.3 E<sub>B</sub> \u00b1 E<sub>L</sub>, with every "
            "combination of the signs."}));
  }
  if (p.weight && plinth) {
    const double L = footingLength();
    para(std::string(t({"Peso proprio del plinto e del terreno di ricoprimento (azione permanente G1, sorgente a s\u00e9, "
                        "ricalcolata a ogni dimensione): (\u03b3<sub>c</sub> t + \u03b3<sub>1</sub> (D \u2212 t)) B L = ",
                        "Weight of the footing and of the soil on it (permanent action G1, a source of its own, formed "
                        "again at each size): (\u03b3<sub>c</sub> t + \u03b3<sub>1</sub> (D \u2212 t)) B L = "})) +
         "(" + given(p.weight->gammaC) + " \u00b7 " + given(p.weight->thickness) + " + " + given(in_.input.Gam1) +
         " \u00b7 (" + given(in_.input.D) + " \u2212 " + given(p.weight->thickness) + ")) \u00b7 " + given(in_.input.B) +
         " \u00b7 " + given(L) + " = " + pressure(footingWeight(in_.input, *p.weight, L)) + " kN.");
  } else if (p.weight) {
    para(std::string(t({"Peso proprio fondazione e terreno di ricoprimento (azione permanente G1, sorgente a s\u00e9, "
                        "ricalcolata a ogni larghezza): \u03b3<sub>c</sub> B t + \u03b3<sub>1</sub> B (D \u2212 t) = ",
                        "Weight of the footing and of the soil on it (permanent action G1, a source of its own, formed "
                        "again at each width): \u03b3<sub>c</sub> B t + \u03b3<sub>1</sub> B (D \u2212 t) = "})) +
         given(p.weight->gammaC) + " \u00b7 " + given(in_.input.B) + " \u00b7 " + given(p.weight->thickness) + " + " +
         given(in_.input.Gam1) + " \u00b7 " + given(in_.input.B) + " \u00b7 (" + given(in_.input.D) + " \u2212 " +
         given(p.weight->thickness) + ") = " + pressure(footingWeight(in_.input, *p.weight)) + " kN/m.");
  }
  if (p.weight) {
    const std::optional<double> L = plinth ? std::optional<double>(footingLength()) : std::nullopt;
    const std::string unit = plinth ? " kN" : " kN/m";
    if (const double u = baseUplift(in_.input, L); u > 0) {
      para(std::string(t({"Sottospinta dell'acqua sulla base (falda sopra il piano di posa): U = \u03b3<sub>w</sub> (D "
                          "\u2212 Z<sub>w</sub>) B",
                          "Uplift of the water on the base (the water table above it): U = \u03b3<sub>w</sub> (D "
                          "\u2212 Z<sub>w</sub>) B"})) +
           (plinth ? " L" : "") + " = " + pressure(u) + unit +
           t({", con il coefficiente del peso proprio. Nella verifica a scorrimento la componente che preme la base "
              "\u00e8 V\u2032<sub>d</sub> = V<sub>d</sub> \u2212 U<sub>d</sub> (EN 1997-1 \u00a76.5.3(8), NTC "
              "2018 \u00a76.2.4.1.1); il carico limite comprende la pressione dell'acqua alla base e si confronta "
              "con V totale.",
              ", with the weight's own factor. Sliding takes the component that presses the base, V\u2032<sub>d</sub> "
              "= V<sub>d</sub> \u2212 U<sub>d</sub> (EN 1997-1 \u00a76.5.3(8), NTC 2018 \u00a76.2.4.1.1); the "
              "limit pressure holds the water pressure at the base and is compared with the total V."}));
    }
    if (p.seismic && p.seismic->kh > 0) {
      const double W = footingWeight(in_.input, *p.weight, L);
      const double z = footingWeightHeight(in_.input, *p.weight);
      const double force = static_cast<double>(static_cast<long double>(p.seismic->kh) * W);
      para(std::string(t({"Inerzia della fondazione e del terreno di ricoprimento allo SLV: k<sub>h</sub> W = ",
                          "Inertia of the footing and of the soil on it at the SLV: k<sub>h</sub> W = "})) +
           given(p.seismic->kh) + " \u00b7 " + pressure(W) + " = " + pressure(force) + unit +
           t({", con ogni azione sismica e nella sua direzione, al baricentro del peso (z = ",
              ", with each seismic action and along its direction, at the weight's centroid (z = "}) +
           factor(z) + t({" m sul piano di posa: momento k<sub>h</sub> W z = ", " m above the base: moment k<sub>h</sub> W z = "}) +
           pressure(static_cast<double>(static_cast<long double>(force) * z)) + (plinth ? " kNm" : " kNm/m") +
           t({"; l'inerzia della massa della fondazione, come quella del muro in NTC 2018 \u00a77.11.6.2.1). Le "
              "azioni H e M dei casi sismici in tabella sono quelle della struttura; le combinazioni SLV vi "
              "aggiungono l'inerzia.",
              "; the inertia of the foundation's own mass, as the wall's in NTC 2018 \u00a77.11.6.2.1). The seismic "
              "cases' H and M in the table are the structure's; the SLV combinations add the inertia to them."}));
    }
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
  if (plinth) {
    combos.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Tipo", "Kind"})),
                   escaped(t({"Coefficienti delle azioni", "Action factors"})), "V<sub>d</sub> [kN]",
                   "H<sub>B,d</sub> [kN]", "H<sub>L,d</sub> [kN]", "M<sub>B,d</sub> [kNm]", "M<sub>L,d</sub> [kNm]",
                   "e<sub>B</sub> [m]", "e<sub>L</sub> [m]"};
  }
  for (const CombinationResult& c : in_.combinations) {
    if (c.analysis != first) continue;
    if (plinth) {
      combos.rows.push_back({{escaped(combinationTitle(c))}, {escaped(std::string(combinationKindName(c.kind)))},
                             {escaped(factorsLabel(c.loadFactors))}, {pressure(c.VD), true}, {pressure(c.HD), true},
                             {pressure(c.HLD), true}, {pressure(c.MD), true}, {pressure(c.MLD), true},
                             {c.eD ? factor(*c.eD) : std::string("\u2013"), true},
                             {c.eLD ? factor(*c.eLD) : std::string("\u2013"), true}});
      continue;
    }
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
  if (plinth) {
    combos.note = t({"Per ciascuna famiglia (SLU, SLV, SLE): le combinazioni con il coefficiente di sfruttamento "
                     "massimo e quelle con V<sub>d</sub> massimo e minimo, H<sub>d</sub> / V<sub>d</sub> massimo e "
                     "\u221a(e<sub>B</sub><sup>2</sup> + e<sub>L</sub><sup>2</sup>) massima (H<sub>d</sub> = "
                     "\u221a(H<sub>B,d</sub><sup>2</sup> + H<sub>L,d</sub><sup>2</sup>)); il file CSV con --combinations all le riporta tutte. Somme delle azioni "
                     "per i loro coefficienti; e<sub>B</sub> = M<sub>B,d</sub> / V<sub>d</sub>, e<sub>L</sub> = "
                     "M<sub>L,d</sub> / V<sub>d</sub>.",
                     "For each family (SLU, SLV, SLE): the combinations with the highest utilisation and those with "
                     "the largest and smallest V<sub>d</sub>, the largest H<sub>d</sub> / V<sub>d</sub> and the "
                     "largest \u221a(e<sub>B</sub><sup>2</sup> + e<sub>L</sub><sup>2</sup>) (H<sub>d</sub> = "
                     "\u221a(H<sub>B,d</sub><sup>2</sup> + H<sub>L,d</sub><sup>2</sup>)); the CSV file with --combinations all holds them all. The sums of the "
                     "actions times their factors; e<sub>B</sub> = M<sub>B,d</sub> / V<sub>d</sub>, e<sub>L</sub> = "
                     "M<sub>L,d</sub> / V<sub>d</sub>."});
  }
  table(combos);
}

}  // namespace korvanel::study::report
