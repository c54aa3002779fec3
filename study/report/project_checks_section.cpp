// SPDX-License-Identifier: Apache-2.0
// A project's checks: bearing and sliding, overturning, and the weaker layer below.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::projectChecks() {
  section({"Verifiche allo SLU (GEO) e allo SLV", "Ultimate (GEO) and seismic (SLV) checks"});
  const LimitStateOptions& o = *in_.limitStates;
  const bool wall = o.overturning.has_value();
  if (ntc() && wall) {
    para(t({"Fondazione di un muro di sostegno, approccio 2 (NTC 2018 \u00a76.5.3.1.1): combinazioni SLU A1+M1+R3, "
            "coefficienti dei parametri del terreno (Tab. 6.2.II) e delle resistenze dei muri di sostegno (Tab. "
            "6.5.I: carico limite 1.4, scorrimento 1.1, ribaltamento 1.15); combinazioni SLV con M1 e i coefficienti "
            "della Tab. 7.11.III. La stabilit\u00e0 globale del complesso opera-terreno (combinazione A2+M2+R2, "
            "\u00a76.5.3.1.1) non \u00e8 verificata da questo programma.",
            "The base of a retaining wall, Approach 2 (NTC 2018 \u00a76.5.3.1.1): SLU combinations A1+M1+R3, the "
            "factors of the soil parameters (Tab. 6.2.II) and the resistances of retaining walls (Tab. 6.5.I: bearing "
            "1.4, sliding 1.1, overturning 1.15); SLV combinations with M1 and the factors of Tab. 7.11.III. The "
            "global stability of the wall and the ground (combination A2+M2+R2, \u00a76.5.3.1.1) is not checked by "
            "this program."}));
  } else if (ntc()) {
    para(t({"Approccio 2 (NTC 2018 \u00a76.4.2.1): combinazioni SLU A1+M1+R3, coefficienti dei parametri del terreno "
            "(Tab. 6.2.II) e delle resistenze (Tab. 6.4.I); combinazioni SLV con M1 e i coefficienti della Tab. "
            "7.11.II.",
            "Approach 2 (NTC 2018 \u00a76.4.2.1): SLU combinations A1+M1+R3, the factors of the soil parameters "
            "(Tab. 6.2.II) and of the resistances (Tab. 6.4.I); SLV combinations with M1 and the factors of Tab. "
            "7.11.II."}));
  } else {
    para(escaped(factorsOrigin()));
  }
  Table factors;
  factors.caption = escaped(t({"Coefficienti parziali dei parametri e delle resistenze",
                               "Partial factors of the parameters and resistances"}));
  factors.head = {escaped(t({"Insieme", "Set"})), "\u03b3<sub>\u03c6\u2032</sub>", "\u03b3<sub>c\u2032</sub>",
                  "\u03b3<sub>cu</sub>", "\u03b3<sub>\u03b3</sub>", "\u03b3<sub>R,v</sub>", "\u03b3<sub>R,h</sub>"};
  for (const Combination& c : o.code.combinations) {
    factors.rows.push_back({{escaped(combinationName(c.name))}, {given(c.soil.phi), true}, {given(c.soil.c), true},
                            {given(c.soil.cu), true}, {given(c.soil.gamma), true}, {given(c.resistance.bearing), true},
                            {given(c.resistance.sliding), true}});
  }
  if (in_.project->seismic) {
    factors.rows.push_back({{"SLV"}, {"1", true}, {"1", true}, {"1", true}, {"1", true},
                            {given(wall ? kSeismicWallResistance.bearing : kSeismicResistance.bearing), true},
                            {given(wall ? kSeismicWallResistance.sliding : kSeismicResistance.sliding), true}});
  }
  factors.note = t({"Coefficienti delle azioni: Tabella delle combinazioni. \u03b3<sub>\u03c6\u2032</sub> si applica a tan "
                    "\u03c6\u2032.",
                    "Action factors: the table of combinations. \u03b3<sub>\u03c6\u2032</sub> applies to tan \u03c6\u2032."});
  table(factors);
  resultsTable();
  if (isolated()) footingPlan();
  if (in_.project->settlement) weakerLayers();
  subheading(Text{"Formule con i valori sostituiti", "Formulas with their values"});
  para(in_.project->settlement
           ? t({"Per ciascuna famiglia e analisi, la combinazione che governa il carico limite (U<sub>v</sub> "
                "massimo, quello dello strato pi\u00f9 debole compreso) e quella che governa lo scorrimento "
                "(U<sub>h</sub> massimo).",
                "For each family and analysis, the combination that governs bearing (highest U<sub>v</sub>, the "
                "weaker layer's included) and the one that governs sliding (highest U<sub>h</sub>)."})
           : t({"Per ciascuna famiglia e analisi, la combinazione che governa il carico limite (U<sub>v</sub> "
                "massimo) e quella che governa lo scorrimento (U<sub>h</sub> massimo).",
                "For each family and analysis, the combination that governs bearing (highest U<sub>v</sub>) and the "
                "one that governs sliding (highest U<sub>h</sub>)."}));
  for (const Analysis analysis : {Analysis::kDrained, Analysis::kUndrained}) {
    for (const CombinationKind kind : {CombinationKind::kSlu, CombinationKind::kSlv}) {
      const CombinationResult* bearing = nullptr;
      const CombinationResult* sliding = nullptr;
      for (const CombinationResult& r : in_.combinations) {
        if (!r.checked || r.kind != kind || r.analysis != analysis) continue;
        if (bearing == nullptr || r.bearingUtilisation() > bearing->bearingUtilisation()) bearing = &r;
        if (sliding == nullptr || r.slidingUtilisation() > sliding->slidingUtilisation()) sliding = &r;
      }
      if (bearing != nullptr) combinationFormulas(*bearing, bearing->combination, true);
      if (sliding != nullptr && sliding != bearing) combinationFormulas(*sliding, sliding->combination, true);
    }
  }
  if ((!in_.drained || bothAnalyses()) && !isolated()) {
    para(o.interfaceGap
             ? t({"In condizioni non drenate: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>, al pi\u00f9 "
                  "0.4 V<sub>d</sub>.",
                  "Undrained: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>, at most 0.4 V<sub>d</sub>."})
             : t({"In condizioni non drenate: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>.",
                  "Undrained: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>."}));
  }
  if (wall) overturning();
  const bool all = allPass();
  para(std::string(t({"Esito delle verifiche allo SLU (GEO) e allo SLV: ", "Outcome of the SLU (GEO) and SLV checks: "})) +
       verdict(all) +
       (all ? t({" (E<sub>d</sub> \u2264 R<sub>d</sub> in ogni combinazione).", " (E<sub>d</sub> \u2264 R<sub>d</sub> in every combination)."})
            : t({" (in almeno una combinazione E<sub>d</sub> &gt; R<sub>d</sub>, o la verifica non si pu\u00f2 eseguire).",
                 " (E<sub>d</sub> &gt; R<sub>d</sub> in at least one combination, or the check cannot be made)."})));
}

// The check of the governing SLU and SLV combinations, a row each: a
// strip's with its B", a pad's with its e_B / e_L and B' x L'.
void Report::resultsTable() {
  const bool pad = isolated();
  Table results;
  results.caption = escaped(t({"Verifica delle combinazioni SLU e SLV che governano", "Check of the governing SLU and SLV combinations"}));
  if (pad) {
    results.head = {escaped(t({"Combinazione", "Combination"})), "V<sub>d</sub>", "H<sub>d</sub>",
                    "e<sub>B</sub> / e<sub>L</sub> [m]", "B\u2032 \u00d7 L\u2032 [m]", "Q<sub>lim,d</sub> [kN/m\u00b2]",
                    "R<sub>v,d</sub>", "U<sub>v</sub>", "R<sub>h,d</sub>", "U<sub>h</sub>", escaped(t({"Esito", "Outcome"}))};
  } else {
    results.head = {escaped(t({"Combinazione", "Combination"})), "V<sub>d</sub>", "|H<sub>d</sub>|", "|e<sub>d</sub>| [m]",
                    "B\u2033 [m]", "Q<sub>lim,d</sub> [kN/m\u00b2]", "R<sub>v,d</sub>", "U<sub>v</sub>", "R<sub>h,d</sub>",
                    "U<sub>h</sub>", escaped(t({"Esito", "Outcome"}))};
  }
  const std::size_t governing = governingIndex(in_.combinations);
  const auto opt = [](const std::optional<double>& v, bool ratio) {
    return Cell{v ? (ratio ? factor(*v) : pressure(*v)) : std::string("\u2013"), true};
  };
  const std::string dash = "\u2013";
  const bool both = bothAnalyses();
  bool starred = false;
  for (std::size_t i = 0; i < in_.combinations.size(); ++i) {
    const CombinationResult& r = in_.combinations[i];
    if (!r.checked || r.kind == CombinationKind::kEqu) continue;
    starred = starred || i == governing;
    const std::string label =
        escaped(combinationTitle(r)) + (both ? " (" + escaped(analysisName(r.analysis)) + ")" : "");
    const std::string reason = reasonText(r.failedAt, r.point.failure);
    std::vector<Cell> row = {{label + (i == governing ? " *" : "")}, {pressure(r.VD), true}};
    if (pad) {
      const RectangularResults& f = r.rectangle;
      const bool area = f.Bp > 0 && f.Lp > 0 && std::isfinite(f.Ap);
      row.push_back({pressure(r.EhD), true});
      row.push_back({(r.eD ? factor(*r.eD) : dash) + " / " + (r.eLD ? factor(*r.eLD) : dash), true});
      row.push_back({area ? factor(f.Bp) + " \u00d7 " + factor(f.Lp) : dash, true});
    } else {
      const bool width = isComputed(site::kBred, r.point.failure);
      row.push_back({pressure(std::fabs(r.HD)), true});
      row.push_back({r.eD ? factor(std::fabs(*r.eD)) : dash, true});
      row.push_back({width ? factor(r.point.results.Bred) : dash, true});
    }
    for (const Cell& c : {opt(r.QlimD, false), opt(r.RvD, false), opt(r.Uv, true), opt(r.RhD, false), opt(r.Uh, true)}) {
      row.push_back(c);
    }
    row.push_back({verdict(r.passes) + (reason.empty() ? "" : " (" + reason + ")")});
    results.rows.push_back(std::move(row));
  }
  const std::string formed = std::to_string(in_.project->formed);
  results.note = std::string(t({"Su ", "Of "})) + formed + t({" combinazioni formate e verificate, le righe "
                    "riportano per ciascuna famiglia le tre con il coefficiente di sfruttamento massimo, quelle con "
                    "U<sub>v</sub> e U<sub>h</sub> massimi e i valori estremi delle azioni. ",
                    " combinations formed and checked, the rows hold for "
                    "each family the three with the highest utilisation, those with the highest U<sub>v</sub> and "
                    "U<sub>h</sub> and the extremes of the actions. "}) +
                 // The governing combination may be an overturning one, in its
                 // own table: the mark is explained only where a row has it.
                 (starred ? t({"* combinazione che governa (coefficiente di sfruttamento massimo). ",
                               "* governing combination (highest utilisation). "})
                          : "") +
                 (pad ? t({"Forze in kN. H<sub>d</sub> = \u221a(H<sub>B,d</sub><sup>2</sup> + "
                           "H<sub>L,d</sub><sup>2</sup>); e<sub>B</sub> = M<sub>B,d</sub> / V<sub>d</sub>, e<sub>L</sub> = "
                           "M<sub>L,d</sub> / V<sub>d</sub>; B\u2032 \u00d7 L\u2032 l'area efficace (B\u2032 il lato "
                           "minore); U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>, U<sub>h</sub> = H<sub>d</sub> / "
                           "R<sub>h,d</sub>.",
                           "Forces in kN. H<sub>d</sub> = \u221a(H<sub>B,d</sub><sup>2</sup> + "
                           "H<sub>L,d</sub><sup>2</sup>); e<sub>B</sub> = M<sub>B,d</sub> / V<sub>d</sub>, e<sub>L</sub> = "
                           "M<sub>L,d</sub> / V<sub>d</sub>; B\u2032 \u00d7 L\u2032 the effective area (B\u2032 the "
                           "shorter side); U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>, U<sub>h</sub> = H<sub>d</sub> / "
                           "R<sub>h,d</sub>."})
                      : t({"Forze in kN/m. Ogni combinazione "
                    "\u00e8 calcolata con i propri V<sub>d</sub>, |H<sub>d</sub>| ed eccentricit\u00e0 |e<sub>d</sub>| = "
                    "|M<sub>d</sub>| / V<sub>d</sub>; U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>, U<sub>h</sub> = "
                    "|H<sub>d</sub>| / R<sub>h,d</sub>.",
                    "Forces in kN/m. Each combination is computed with its "
                    "own V<sub>d</sub>, |H<sub>d</sub>| and eccentricity |e<sub>d</sub>| = |M<sub>d</sub>| / "
                    "V<sub>d</sub>; U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>, U<sub>h</sub> = |H<sub>d</sub>| / "
                    "R<sub>h,d</sub>."}));
  table(results);
}

void Report::overturning() {
  subheading(Text{"Ribaltamento (EQU)", "Overturning (EQU)"});
  para(std::string(ntc() ? t({"Ribaltamento della fondazione attorno a ciascuno spigolo (NTC 2018 \u00a76.5.3.1.1, "
                             "Tab. 2.6.I colonna EQU): il momento di ciascuna azione attorno allo spigolo, s M \u2212 V "
                             "B/2, \u00e8 ribaltante se positivo e stabilizzante se negativo; le azioni permanenti con "
                             "\u03b3<sub>G1</sub> 1.1 / 0.9 e \u03b3<sub>G2</sub> 1.5 / 0.8 (le azioni di una stessa "
                             "sorgente insieme), le variabili ribaltanti con 1.5 (principale) o 1.5 \u03c8<sub>0</sub>, "
                             "quelle stabilizzanti escluse; SLV con coefficienti 1, E nei due versi, \u03c8<sub>2</sub> "
                             "Q. U<sub>o</sub> = M<sub>dst,d</sub> / (M<sub>stb,d</sub> / \u03b3<sub>R</sub>), "
                             "\u03b3<sub>R</sub> = 1.15 (Tab. 6.5.I) e 1.0 allo SLV (Tab. 7.11.III).",
                             "Overturning of the base about each edge (NTC 2018 \u00a76.5.3.1.1, Tab. 2.6.I, EQU "
                             "column): each action's moment about the edge, s M \u2212 V B/2, overturns when positive "
                             "and holds when negative; permanent actions with \u03b3<sub>G1</sub> 1.1 / 0.9 and "
                             "\u03b3<sub>G2</sub> 1.5 / 0.8 (the actions of one source together), overturning variable "
                             "actions with 1.5 (leading) or 1.5 \u03c8<sub>0</sub>, those that hold left out; SLV with "
                             "factors 1, E both ways, \u03c8<sub>2</sub> Q. U<sub>o</sub> = M<sub>dst,d</sub> / "
                             "(M<sub>stb,d</sub> / \u03b3<sub>R</sub>), \u03b3<sub>R</sub> = 1.15 (Tab. 6.5.I) and 1.0 "
                             "under SLV (Tab. 7.11.III)."})
                        : t({"Ribaltamento della fondazione attorno a ciascuno spigolo (EN 1997-1 \u00a72.4.7.2, Tab. "
                             "A.1): \u03b3<sub>G,dst</sub> 1.1, \u03b3<sub>G,stb</sub> 0.9, \u03b3<sub>Q,dst</sub> 1.5, "
                             "\u03b3<sub>Q,stb</sub> 0; E<sub>dst,d</sub> \u2264 E<sub>stb,d</sub>, U<sub>o</sub> = "
                             "M<sub>dst,d</sub> / M<sub>stb,d</sub> (\u03b3<sub>R</sub> = 1).",
                             "Overturning of the base about each edge (EN 1997-1 \u00a72.4.7.2, Tab. A.1): "
                             "\u03b3<sub>G,dst</sub> 1.1, \u03b3<sub>G,stb</sub> 0.9, \u03b3<sub>Q,dst</sub> 1.5, "
                             "\u03b3<sub>Q,stb</sub> 0; E<sub>dst,d</sub> \u2264 E<sub>stb,d</sub>, U<sub>o</sub> = "
                             "M<sub>dst,d</sub> / M<sub>stb,d</sub> (\u03b3<sub>R</sub> = 1)."})));
  Table table;
  table.caption = escaped(t({"Verifica a ribaltamento", "Overturning check"}));
  table.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Coefficienti delle azioni", "Action factors"})),
                "M<sub>stb,d</sub> [kNm/m]", "M<sub>dst,d</sub> [kNm/m]", "\u03b3<sub>R</sub>", "U<sub>o</sub>",
                escaped(t({"Esito", "Outcome"}))};
  for (const CombinationResult& r : in_.combinations) {
    if (r.kind != CombinationKind::kEqu) continue;
    table.rows.push_back({{escaped(combinationTitle(r))}, {escaped(factorsLabel(r.loadFactors))},
                          {r.MstbD ? pressure(*r.MstbD) : std::string("\u2013"), true},
                          {r.MdstD ? pressure(*r.MdstD) : std::string("\u2013"), true}, {given(r.gammaRo), true},
                          {r.Uo ? factor(*r.Uo) : std::string("\u2013"), true}, {verdict(r.passes)}});
  }
  table.note = t({"s = +1 attorno allo spigolo dal lato verso cui un momento M positivo fa ruotare la base, \u22121 "
                  "attorno all'altro; per ciascuna famiglia (statica, SLV) le tre combinazioni con U<sub>o</sub> massimo.",
                  "s = +1 about the edge toward which a positive M turns the base, \u22121 about the other; for each "
                  "family (static, SLV) the three combinations with the highest U<sub>o</sub>."});
  this->table(table);
}

// The bearing of the weaker layers below the first: the method, their
// strength and the combinations' checks.
void Report::weakerLayers() {
  const SettlementModel& model = *in_.project->settlement;
  bool any = false;
  for (const CombinationResult& r : in_.combinations) any = any || r.weaker.has_value();
  subheading(Text{"Carico limite su uno strato pi\u00f9 debole", "Bearing on a weaker layer"});
  para(t({"Ogni strato sotto il primo di cui sia data la resistenza \u00e8 verificato, a qualunque profondit\u00e0 "
          "e qualunque sia la sua resistenza rispetto a quella dello strato superiore: la diffusione del carico "
          "rende innocuo da s\u00e9 uno strato profondo, e una scelta per confronto o per profondit\u00e0 "
          "farebbe saltare la verifica quando uno strato ne attraversa il limite. "
          "Il carico netto della fondazione, E<sub>w,d</sub> = V<sub>d</sub> \u2212 \u03b3<sub>1</sub> D B\u2033, "
          "si diffonde con pendenza 2:1 (verticale:orizzontale; Holtz e Kovacs, 1981) fino al tetto dello strato, "
          "alla profondit\u00e0 z sotto il piano di posa: una fondazione equivalente di larghezza B<sub>w</sub> = "
          "B\u2033 + z e profondit\u00e0 D<sub>w</sub> = D + z, con la pressione verticale totale \u03c3<sub>v</sub> "
          "a quella quota. Il carico limite Q<sub>lim,w,d</sub> \u00e8 quello del programma con i parametri di "
          "progetto dello strato: in condizioni drenate con \u03c6<sub>d</sub> e c<sub>d</sub>, in condizioni non "
          "drenate (\u03c0 + 2) c<sub>u,d</sub> i<sub>c</sub> g<sub>c</sub> + \u03c3<sub>v</sub> (EN 1997-1, "
          "Appendice D.3), con |H<sub>d</sub>| e la componente verticale E<sub>w,d</sub> + \u03c3<sub>v</sub> "
          "B<sub>w</sub>. Il peso del terreno grava sulla fondazione equivalente quanto il sovraccarico \u03c3<sub>v</sub> "
          "la sostiene e non \u00e8 una resistenza da dividere per \u03b3<sub>R</sub>: R<sub>w,d</sub> = "
          "(Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / \u03b3<sub>R,v</sub>, U<sub>w</sub> = "
          "E<sub>w,d</sub> / R<sub>w,d</sub>, nelle stesse combinazioni SLU e SLV, con gli stessi coefficienti. Il "
          "coefficiente U<sub>v</sub> di ogni combinazione \u00e8 il maggiore tra quello della fondazione e "
          "U<sub>w</sub>.",
          "Every layer below the first whose strength is given is checked, at any depth and whatever its strength "
          "against the top layer's: the load's spread makes a deep layer harmless by itself, and a choice by "
          "comparison or by depth would make the check jump as a layer crossed its line. "
          "The footing's net load, E<sub>w,d</sub> = V<sub>d</sub> "
          "\u2212 \u03b3<sub>1</sub> D B\u2033, spreads at 2:1 (vertical:horizontal; Holtz and Kovacs, 1981) to the "
          "layer's top, at the depth z below the base: an equivalent footing of width B<sub>w</sub> = B\u2033 + z "
          "and depth D<sub>w</sub> = D + z, with the total vertical stress \u03c3<sub>v</sub> at that level. Its "
          "limit pressure Q<sub>lim,w,d</sub> is the program's with the layer's design parameters: drained with "
          "\u03c6<sub>d</sub> and c<sub>d</sub>, undrained (\u03c0 + 2) c<sub>u,d</sub> i<sub>c</sub> "
          "g<sub>c</sub> + \u03c3<sub>v</sub> (EN 1997-1 Annex D.3), with |H<sub>d</sub>| and the vertical "
          "E<sub>w,d</sub> + \u03c3<sub>v</sub> B<sub>w</sub>. The soil's weight loads the equivalent footing as much "
          "as the overburden \u03c3<sub>v</sub> holds it, and is no resistance to divide by \u03b3<sub>R</sub>: "
          "R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / \u03b3<sub>R,v</sub>, "
          "U<sub>w</sub> = E<sub>w,d</sub> / R<sub>w,d</sub>, in the same SLU and SLV combinations with the same "
          "factors. Each combination's U<sub>v</sub> is the higher of the footing's and U<sub>w</sub>."}));
  if (isolated()) {
    para(t({"Sotto il plinto l'area efficace si diffonde nelle due direzioni: il rettangolo equivalente B<sub>w</sub> "
            "\u00d7 L<sub>w</sub> = (B\u2032 + z) \u00d7 (L\u2032 + z), E<sub>w,d</sub> = V<sub>d</sub> \u2212 "
            "\u03b3<sub>1</sub> D A\u2032, la componente verticale E<sub>w,d</sub> + \u03c3<sub>v</sub> B<sub>w</sub> "
            "L<sub>w</sub> e le componenti orizzontali della combinazione; il carico limite con il metodo del plinto "
            "(fattori di forma e d'inclinazione, senza fattori di profondit\u00e0) e R<sub>w,d</sub> = "
            "(Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> L<sub>w</sub> / \u03b3<sub>R,v</sub>.",
            "Under the pad the effective area spreads in both directions: the equivalent rectangle B<sub>w</sub> "
            "\u00d7 L<sub>w</sub> = (B\u2032 + z) \u00d7 (L\u2032 + z), E<sub>w,d</sub> = V<sub>d</sub> \u2212 "
            "\u03b3<sub>1</sub> D A\u2032, the vertical E<sub>w,d</sub> + \u03c3<sub>v</sub> B<sub>w</sub> "
            "L<sub>w</sub> and the combination's horizontal components; the limit pressure by the pad's method (the "
            "shape and inclination factors, no depth factors) and R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 "
            "\u03c3<sub>v</sub>) B<sub>w</sub> L<sub>w</sub> / \u03b3<sub>R,v</sub>."}));
  }
  Table strength;
  strength.caption = escaped(t({"Resistenza degli strati (valori caratteristici)", "Strength of the layers (characteristic values)"}));
  strength.head = {escaped(t({"Strato", "Layer"})), escaped(t({"Tetto z [m]", "Top z [m]"})), "\u03c6\u2032 [\u00b0]",
                   "c\u2032 [kN/m\u00b2]", "c<sub>u</sub> [kN/m\u00b2]"};
  const auto opt = [](const std::optional<double>& v) { return v ? given(*v) : std::string("\u2013"); };
  Extended top = 0;
  for (const Layer& l : model.layers) {
    strength.rows.push_back({{escaped(l.name)}, {given(static_cast<double>(top)), true}, {opt(l.Fi), true},
                             {opt(l.C), true}, {opt(l.cu), true}});
    top += l.thickness;
  }
  table(strength);
  if (!any) {
    para(t({"Di nessuno strato sotto il primo \u00e8 data la resistenza.",
            "No layer below the first gives its strength."}));
    return;
  }
  Table rows;
  rows.caption = escaped(t({"Carico limite sullo strato pi\u00f9 debole nelle combinazioni che governano",
                            "Bearing on the weaker layer in the governing combinations"}));
  rows.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Strato", "Layer"})), "z [m]",
               "B<sub>w</sub> [m]", "\u03c3<sub>v</sub> [kN/m\u00b2]", "Q<sub>lim,w,d</sub> [kN/m\u00b2]",
               "E<sub>w,d</sub>", "R<sub>w,d</sub>", "U<sub>w</sub>"};
  const bool both = bothAnalyses();
  for (const CombinationResult& r : in_.combinations) {
    if (!r.weaker) continue;
    const WeakerLayerBearing& w = *r.weaker;
    const std::string label =
        escaped(combinationTitle(r)) + (both ? " (" + escaped(analysisName(r.analysis)) + ")" : "");
    rows.rows.push_back({{label}, {escaped(w.name) + " (" + escaped(analysisName(w.analysis)) + ")"},
                         {given(w.z), true},
                         {w.rectangle ? factor(w.width) + " \u00d7 " + factor(w.length) : factor(w.width), true},
                         {pressure(w.sigmaV), true},
                         {w.QlimD ? pressure(*w.QlimD) : std::string("\u2013"), true}, {pressure(w.ED), true},
                         {w.RD ? pressure(*w.RD) : std::string("\u2013"), true},
                         {w.U && w.failedAt.empty() ? factor(*w.U) : std::string("\u2013"), true}});
  }
  rows.note = isolated()
                  ? t({"Forze in kN; B<sub>w</sub> \u00d7 L<sub>w</sub> il rettangolo equivalente. Per ogni "
                       "combinazione, lo strato e l'analisi con U<sub>w</sub> massimo.",
                       "Forces in kN; B<sub>w</sub> \u00d7 L<sub>w</sub> the equivalent rectangle. For each "
                       "combination, the layer and analysis with the highest U<sub>w</sub>."})
                  : t({"Forze in kN/m. Per ogni combinazione, lo strato e l'analisi con U<sub>w</sub> massimo.",
                       "Forces in kN/m. For each combination, the layer and analysis with the highest U<sub>w</sub>."});
  table(rows);
  // Every layer's U_w in the combination whose layer governs most.
  const CombinationResult* worst = nullptr;
  for (const CombinationResult& r : in_.combinations) {
    if (r.weaker && !r.layersBelow.empty() &&
        (worst == nullptr || r.weaker->utilisation() > worst->weaker->utilisation())) {
      worst = &r;
    }
  }
  if (worst == nullptr) return;
  Table each;
  each.caption = std::string(t({"U<sub>w</sub> di ogni strato sotto il primo, combinazione ",
                                "U<sub>w</sub> of every layer below the first, combination "})) +
                 escaped(combinationTitle(*worst));
  each.head = {escaped(t({"Strato", "Layer"})), escaped(t({"Analisi", "Analysis"})), "z [m]", "U<sub>w</sub>"};
  for (const LayerUtilisation& l : worst->layersBelow) {
    each.rows.push_back({{escaped(l.name)}, {escaped(analysisName(l.analysis))}, {given(l.z), true},
                         {l.U && l.failedAt.empty() ? factor(*l.U) : std::string("\u2013"), true}});
  }
  each.note = t({"z: il tetto dello strato sotto il piano di posa; \u2013 dove lo strato non ha una resistenza "
                 "definita (la verifica non \u00e8 soddisfatta).",
                 "z: the layer's top below the base; \u2013 where the layer has no sound resistance (the check "
                 "fails)."});
  table(each);
}

void Report::weakerLayerFormula(const CombinationResult& r) {
  const WeakerLayerBearing& w = *r.weaker;
  if (w.rectangle) {
    const RectangularResults& f = *w.rectangle;
    formula(std::string(t({"Strato pi\u00f9 debole \u00ab", "Weaker layer \u00ab"})) + escaped(w.name) + "\u00bb (" +
            escaped(analysisName(w.analysis)) + "), z = " + given(w.z) + " m: B<sub>w</sub> \u00d7 L<sub>w</sub> = " +
            factor(w.width) + " \u00d7 " + factor(w.length) + " m; D<sub>w</sub> = D + z = " + factor(w.depth) +
            " m; \u03c3<sub>v</sub> = " + pressure(w.sigmaV) + " kN/m\u00b2; E<sub>w,d</sub> = V<sub>d</sub> \u2212 "
            "\u03b3<sub>1</sub> D A\u2032 = " + pressure(r.VD) + " \u2212 " + given(in_.input.Gam1) + " \u00b7 " +
            given(in_.input.D) + " \u00b7 " + factor(r.rectangle.Ap) + " = " + pressure(w.ED) + " kN");
    if (!w.QlimD || !w.RD) return;
    std::string limit = w.analysis == Analysis::kUndrained
                            ? "c<sub>u,d</sub> = " + factor(*w.cuD) + " kN/m\u00b2: s<sub>c</sub> = " + factor(f.sc) +
                                  ", i<sub>c</sub> = " + factor(f.ic)
                            : "\u03c6<sub>d</sub> = " + factor(w.FiD) + "\u00b0, c<sub>d</sub> = " + factor(w.CD) +
                                  " kN/m\u00b2: N<sub>q</sub> = " + factor(f.Nq) + ", N<sub>\u03b3</sub> = " +
                                  factor(f.Ng) + ", s<sub>q</sub> = " + factor(f.sq) + ", s<sub>\u03b3</sub> = " +
                                  factor(f.sg) + ", i<sub>q</sub> = " + factor(f.iq) + ", i<sub>\u03b3</sub> = " +
                                  factor(f.ig);
    if (r.kh) limit += t({" (con i coefficienti cinematici)", " (with the kinematic factors)"});
    formula(limit + "; Q<sub>lim,w,d</sub> = " + pressure(*w.QlimD) + " kN/m\u00b2");
    std::string resistance = "R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> "
                             "L<sub>w</sub> / \u03b3<sub>R,v</sub> = (" + pressure(*w.QlimD) + " \u2212 " +
                             pressure(w.sigmaV) + ") \u00b7 " + factor(w.width) + " \u00b7 " + factor(w.length) +
                             " / " + given(r.combination.resistance.bearing) + " = " + pressure(*w.RD) + " kN";
    if (w.U) resistance += "; U<sub>w</sub> = " + pressure(w.ED) + " / " + pressure(*w.RD) + " = " + factor(*w.U);
    formula(resistance);
    return;
  }
  const BearingResults& b = w.point.results;
  const double effective = static_cast<double>(static_cast<Extended>(w.width) - w.z);
  std::string line = std::string(t({"Strato pi\u00f9 debole \u00ab", "Weaker layer \u00ab"})) + escaped(w.name) +
                     "\u00bb (" + escaped(analysisName(w.analysis)) + "), z = " + given(w.z) +
                     " m: B<sub>w</sub> = B\u2033 + z = " + factor(effective) + " + " + given(w.z) + " = " +
                     factor(w.width) + " m; D<sub>w</sub> = D + z = " + factor(w.depth) + " m; \u03c3<sub>v</sub> = " +
                     pressure(w.sigmaV) + " kN/m\u00b2; E<sub>w,d</sub> = V<sub>d</sub> \u2212 \u03b3<sub>1</sub> D "
                     "B\u2033 = " + pressure(r.VD) + " \u2212 " + given(in_.input.Gam1) + " \u00b7 " +
                     given(in_.input.D) + " \u00b7 " + factor(effective) + " = " + pressure(w.ED) + " kN/m";
  formula(line);
  if (!w.QlimD || !w.RD) return;
  std::string limit;
  if (w.analysis == Analysis::kUndrained) {
    limit = "Q<sub>lim,w,d</sub> = (\u03c0 + 2) c<sub>u,d</sub> i<sub>c</sub> g<sub>c</sub> + \u03c3<sub>v</sub> = " +
            factor(b.Nc) + " \u00b7 " + factor(*w.cuD) + " \u00b7 " + factor(b.Ic) + " \u00b7 " + factor(b.Bc) +
            " + " + pressure(w.sigmaV);
  } else {
    limit = "\u03c6<sub>d</sub> = " + factor(w.FiD) + "\u00b0, c<sub>d</sub> = " + factor(w.CD) +
            " kN/m\u00b2: N<sub>q</sub> = " + factor(b.Nq) + ", N<sub>c</sub> = " + factor(b.Nc) +
            ", N<sub>\u03b3</sub> = " + factor(b.Ng) + ", tan \u03b8 = " + given(w.point.input.H) + " / " +
            pressure(w.VD) + " = " + factor(b.TanT) + ", i<sub>q</sub> = " + factor(b.Iq) + "; Q<sub>lim,w,d</sub>";
  }
  if (r.kh) limit += t({" (con i coefficienti cinematici)", " (with the kinematic factors)"});
  limit += " = " + pressure(*w.QlimD) + " kN/m\u00b2";
  formula(limit);
  std::string resistance = "R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / "
                           "\u03b3<sub>R,v</sub> = (" + pressure(*w.QlimD) + " \u2212 " + pressure(w.sigmaV) + ") \u00b7 " +
                           factor(w.width) + " / " + given(r.combination.resistance.bearing) + " = " + pressure(*w.RD) +
                           " kN/m";
  if (w.U) resistance += "; U<sub>w</sub> = " + pressure(w.ED) + " / " + pressure(*w.RD) + " = " + factor(*w.U);
  formula(resistance);
}

}  // namespace korvanel::study::report
