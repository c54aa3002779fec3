// SPDX-License-Identifier: Apache-2.0
// The checks under a code: each combination's formulas with the numbers substituted, and
// the check of a case file.
#include "study/report/report_builder.h"

#include "engine/water.h"
#include "runtime/extended.h"

namespace korvanel::study::report {

// The failure mechanism on the design parameters, as the method section
// defines it: general shear is what the formulas assume.
void Report::rigidityFormula(const BearingResults& f) {
  if (!(f.IrCrit > 0)) return;
  formula("I<sub>r</sub> = " + pressure(f.Ir) + (f.Ir > f.IrCrit ? " &gt; " : " \u2264 ") + "I<sub>r,crit</sub> = " +
          pressure(f.IrCrit) + ": " +
          (f.Ir > f.IrCrit ? t({"rottura generale, come le formule assumono", "general shear, as the formulas assume"})
                           : t({"rottura locale o per punzonamento: il carico limite di rottura generale non "
                                "\u00e8 a favore di sicurezza",
                                "local or punching shear: the general-shear limit pressure is not on the safe "
                                "side"})));
}

// The design values and resistances of one combination, with their numbers.
void Report::combinationFormulas(const CombinationResult& r, const Combination& c, bool project) {
  const std::string name = (project ? combinationTitle(r) : combinationName(r.combination.name)) +
                           (r.analysis == Analysis::kUndrained ? std::string(" (") + analysisName(r.analysis) + ")" : "");
  std::string line = "<b>" + escaped(name) + "</b>: ";
  if (r.analysis == Analysis::kDrained) {
    line += "\u03c6<sub>d</sub> = atan(tan " + given(in_.input.Fi) + "\u00b0 / " + given(c.soil.phi) + ") = " +
            factor(r.FiD) + "\u00b0; c<sub>d</sub> = " + given(in_.input.C) + " / " + given(c.soil.c) + " = " +
            factor(r.CD) + " kN/m\u00b2";
  } else if (r.cuD) {
    const double cu = in_.undrained ? in_.undrained->cu : in_.project && in_.project->cu ? *in_.project->cu : 0;
    line += "c<sub>u,d</sub> = " + given(cu) + " / " + given(c.soil.cu) + " = " + factor(*r.cuD) + " kN/m\u00b2";
  }
  if (!project && in_.limitStates) {
    const Shares& v = in_.limitStates->V;
    line += "; V<sub>d</sub> = " + given(in_.input.V) + " \u00b7 (" + given(v.G1) + " \u00b7 " +
            given(c.actions.G1Unfavourable) + " + " + given(v.G2) + " \u00b7 " + given(c.actions.G2Unfavourable) + " + " +
            given(v.Q) + " \u00b7 " + given(c.actions.QUnfavourable) + ") = " + pressure(r.VD) + " kN/m";
    line += "; V<sub>fav,d</sub> = " + pressure(r.VfavD) + " kN/m; H<sub>d</sub> = " + pressure(r.HD) + " kN/m";
  }
  formula(line);
  if (r.rectangleCase) {
    isolatedFormulas(r, c);
    if (r.weaker) weakerLayerFormula(r);
    const std::string reason = reasonText(r.failedAt, r.point.failure);
    if (!reason.empty()) formula(std::string(t({"Nessuna resistenza: ", "No resistance: "})) + reason + ".");
    return;
  }
  const bool width = isComputed(site::kBred, r.point.failure);
  const double e = r.eD ? std::fabs(*r.eD) : in_.input.ecc;
  std::string bearing;
  if (width) {
    bearing = "B\u2033 = " + given(in_.input.B) + " \u2212 2 \u00b7 " + factor(e) + " = " + factor(r.point.results.Bred) + " m";
  }
  if (!bearing.empty()) formula(bearing);
  bearing.clear();
  if (r.QlimD) {
    // The engine's factors on the design case, with which Q_lim,d is
    // computed again by hand: the three limit pressures and the lowest.
    const BearingResults& f = r.point.results;
    // The overburden at the base as the engine takes it (the effective one
    // with water above the base, whose pressure is then added to Q_lim).
    const FoundationCase& design = r.point.input;
    const WaterCase water = classifyWater(design.B, design.D, design.Zw);
    const double q = r.analysis == Analysis::kDrained ? store(OverburdenQ(water, design))
                                                      : static_cast<double>(static_cast<Extended>(design.Gam1) * design.D);
    std::string factors = "q = " + pressure(q) + " kN/m\u00b2";
    if (r.analysis == Analysis::kDrained && water == WaterCase::AboveBase) {
      factors += ", u = \u03b3<sub>w</sub> (D \u2212 Z<sub>w</sub>) = " +
                 pressure(store(WaterTerm(design))) + " kN/m\u00b2" +
                 t({" (sommata al carico limite)", " (added to the limit pressure)"});
    }
    factors += "; N<sub>q</sub> = " + factor(f.Nq) + ", N<sub>c</sub> = " + factor(f.Nc) +
               ", N<sub>\u03b3</sub> = " + factor(f.Ng);
    if (f.GamM != 0) factors += ", \u03b3<sub>m</sub> = " + factor(f.GamM) + " kN/m\u00b3";
    factors += "; i<sub>q</sub> = " + factor(f.Iq) + ", i<sub>c</sub> = " + factor(f.Ic) + ", i<sub>\u03b3</sub> = " +
               factor(f.Ig) + " (m = " + factor(f.m) + ", H/V = " + factor(f.TanT) + "); b<sub>q</sub> = " +
               factor(f.Bq) + ", b<sub>c</sub> = " + factor(f.Bc) + ", b<sub>\u03b3</sub> = " + factor(f.Bg);
    double ideal = f.QlimIdeal, load = f.QlimLoad, ground = f.QlimGround;
    if (r.kh) {
      factors += "; z<sub>q</sub> = " + factor(r.kinematic.zq) + ", z<sub>c</sub> = " + factor(r.kinematic.zc) +
                 ", z<sub>\u03b3</sub> = " + factor(r.kinematic.zg);
      ideal = r.kinematic.QlimIdeal;
      load = r.kinematic.QlimLoad;
      ground = r.kinematic.QlimGround;
    }
    factors += "; Q<sub>lim,d</sub> = min(" + pressure(ideal) + ", " + pressure(load) + ", " + pressure(ground) +
               ") = " + pressure(*r.QlimD) + " kN/m\u00b2";
    formula(factors);
    if (r.analysis == Analysis::kDrained) rigidityFormula(f);
  }
  if (r.QlimD && r.RvD && r.Uv) {
    bearing += "R<sub>v,d</sub> = Q<sub>lim,d</sub> B\u2033 / \u03b3<sub>R,v</sub> = " + pressure(*r.QlimD) + " \u00b7 " +
               factor(r.point.results.Bred) + " / " + given(c.resistance.bearing) + " = " + pressure(*r.RvD) +
               " kN/m; U<sub>v</sub> = " + pressure(r.EvD) + " / " + pressure(*r.RvD) + " = " + factor(*r.Uv);
  }
  if (!bearing.empty()) formula(bearing);
  if (r.RhD && r.Uh) {
    std::string sliding;
    // The vertical force that presses the base: a project's combination
    // carries its own V_d, favourable sources included, the case file's
    // check the favourable V; with the water above the base, V'_d = V_d -
    // U_d.
    const std::string pressing = r.upliftD != 0 ? "(" + pressure(r.VfavD) + " \u2212 " + pressure(r.upliftD) + ")"
                                                 : pressure(r.VfavD);
    const char* pressingSymbol = r.upliftD != 0 ? "(V<sub>d</sub> \u2212 U<sub>d</sub>)"
                                 : project      ? "V<sub>d</sub>"
                                                : "V<sub>fav,d</sub>";
    if (r.analysis == Analysis::kDrained) {
      sliding = std::string("R<sub>h,d</sub> = ") + pressingSymbol + " tan(k \u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub> = " +
                pressing + " \u00b7 tan(" + given(in_.limitStates->baseFriction) + " \u00b7 " + factor(r.FiD) +
                "\u00b0) / " + given(c.resistance.sliding) + " = " + pressure(*r.RhD) + " kN/m";
    } else if (r.slidingCapped) {
      sliding = std::string("R<sub>h,d</sub> = 0.4 ") + pressingSymbol + " = 0.4 \u00b7 " + pressing + " = " +
                pressure(*r.RhD) + " kN/m";
    } else if (r.cuD) {
      sliding = "R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub> = " + factor(r.point.results.Bred) +
                " \u00b7 " + factor(*r.cuD) + " / " + given(c.resistance.sliding) + " = " + pressure(*r.RhD) + " kN/m";
    }
    sliding += "; U<sub>h</sub> = " + pressure(std::fabs(r.EhD)) + " / " + pressure(*r.RhD) + " = " + factor(*r.Uh);
    formula(sliding);
  }
  if (r.weaker) weakerLayerFormula(r);
  const std::string reason = reasonText(r.failedAt, r.point.failure);
  if (!reason.empty()) formula(std::string(t({"Nessuna resistenza: ", "No resistance: "})) + reason + ".");
}

void Report::checks() {
  section({"Verifica allo SLU (GEO): carico limite e scorrimento", "Ultimate limit state (GEO): bearing and sliding"});
  const LimitStateOptions& o = *in_.limitStates;
  std::string intro;
  if (ntc()) {
    intro = t({"Approccio 2, combinazione A1+M1+R3 (NTC 2018 \u00a76.4.2.1): coefficienti parziali delle azioni "
               "(Tab. 6.2.I), dei parametri del terreno (Tab. 6.2.II) e delle resistenze (Tab. 6.4.I).",
               "Approach 2, combination A1+M1+R3 (NTC 2018 \u00a76.4.2.1): partial factors on the actions "
               "(Tab. 6.2.I), the soil parameters (Tab. 6.2.II) and the resistances (Tab. 6.4.I)."});
  } else {
    intro = factorsOrigin();
  }
  para(escaped(intro) + escaped(t({" Il carico V \u00e8 ripartito in G1, G2 e Q secondo le quote ",
                                   " The load V is shared among G1, G2 and Q as "})) +
       "G1 " + given(o.V.G1) + ", G2 " + given(o.V.G2) + ", Q " + given(o.V.Q) +
       escaped(t({"; il carico H secondo ", "; the load H as "})) + "G1 " + given(o.H.G1) + ", G2 " + given(o.H.G2) + ", Q " +
       given(o.H.Q) + ".");
  Table factors;
  factors.caption = escaped(t({"Coefficienti parziali", "Partial factors"}));
  factors.head = {escaped(t({"Combinazione", "Combination"})), "\u03b3<sub>G1</sub>", "\u03b3<sub>G2</sub>",
                  "\u03b3<sub>Q</sub>", "\u03b3<sub>\u03c6\u2032</sub>", "\u03b3<sub>c\u2032</sub>", "\u03b3<sub>cu</sub>",
                  "\u03b3<sub>\u03b3</sub>", "\u03b3<sub>R,v</sub>", "\u03b3<sub>R,h</sub>"};
  for (const Combination& c : o.code.combinations) {
    factors.rows.push_back({{escaped(combinationName(c.name))},
                            {given(c.actions.G1Unfavourable) + " / " + given(c.actions.G1Favourable), true},
                            {given(c.actions.G2Unfavourable) + " / " + given(c.actions.G2Favourable), true},
                            {given(c.actions.QUnfavourable) + " / " + given(c.actions.QFavourable), true},
                            {given(c.soil.phi), true}, {given(c.soil.c), true}, {given(c.soil.cu), true},
                            {given(c.soil.gamma), true}, {given(c.resistance.bearing), true},
                            {given(c.resistance.sliding), true}});
  }
  factors.note = t({"Per le azioni: coefficiente per effetto sfavorevole / favorevole. \u03b3<sub>\u03c6\u2032</sub> "
                    "si applica a tan \u03c6\u2032.",
                    "For the actions: factor for an unfavourable / favourable effect. \u03b3<sub>\u03c6\u2032</sub> "
                    "applies to tan \u03c6\u2032."});
  table(factors);

  Table design;
  design.caption = escaped(t({"Valori caratteristici (k) e di progetto (d)", "Characteristic (k) and design (d) values"}));
  design.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Analisi", "Analysis"})),
                 "\u03c6\u2032 k / d [\u00b0]", "c\u2032 k / d [kN/m\u00b2]", "c<sub>u</sub> k / d [kN/m\u00b2]",
                 "V k / d [kN/m]", "V<sub>fav,d</sub> [kN/m]", "H k / d [kN/m]"};
  for (const CombinationResult& r : in_.combinations) {
    const bool undrained = r.analysis == Analysis::kUndrained;
    design.rows.push_back(
        {{escaped(combinationName(r.combination.name))}, {escaped(analysisName(r.analysis))},
         {undrained ? "\u2013" : given(in_.input.Fi) + " / " + factor(r.FiD), !undrained},
         {undrained ? "\u2013" : given(in_.input.C) + " / " + factor(r.CD), !undrained},
         {undrained && r.cuD && in_.undrained ? given(in_.undrained->cu) + " / " + factor(*r.cuD) : "\u2013", undrained},
         {given(in_.input.V) + " / " + pressure(r.VD), true}, {pressure(r.VfavD), true},
         {given(in_.input.H) + " / " + pressure(r.HD), true}});
  }
  table(design);

  Table results;
  results.caption = escaped(t({"Verifica di ciascuna combinazione", "Check of each combination"}));
  results.head = {escaped(t({"Combinazione", "Combination"})), "e<sub>d</sub> [m]", "B\u2033 [m]",
                  "Q<sub>lim,d</sub> [kN/m\u00b2]", "R<sub>v,d</sub>", "E<sub>v,d</sub>", "U<sub>v</sub>",
                  "R<sub>h,d</sub>", "E<sub>h,d</sub>", "U<sub>h</sub>", escaped(t({"Esito", "Outcome"}))};
  const std::size_t governing = governingIndex(in_.combinations);
  const auto opt = [](const std::optional<double>& v, bool ratio) {
    return Cell{v ? (ratio ? factor(*v) : pressure(*v)) : std::string("\u2013"), true};
  };
  for (std::size_t i = 0; i < in_.combinations.size(); ++i) {
    const CombinationResult& r = in_.combinations[i];
    const bool width = isComputed(site::kBred, r.point.failure);
    results.rows.push_back(
        {{escaped(combinationName(r.combination.name)) +
          (in_.undrained ? " (" + escaped(analysisName(r.analysis)) + ")" : "") + (i == governing ? " *" : "")},
         {factor(in_.input.ecc), true}, {width ? factor(r.point.results.Bred) : "\u2013", true}, opt(r.QlimD, false),
         opt(r.RvD, false), {pressure(r.EvD), true}, opt(r.Uv, true), opt(r.RhD, false), {pressure(r.EhD), true},
         opt(r.Uh, true), {verdict(r.passes)}});
  }
  results.note = t({"* combinazione che governa (coefficiente di sfruttamento U = E<sub>d</sub> / R<sub>d</sub> "
                    "massimo). Forze in kN/m. Il carico verticale \u00e8 preso sia sfavorevole (V<sub>d</sub>) sia "
                    "favorevole (V<sub>fav,d</sub>) con H<sub>d</sub> sfavorevole; E<sub>v,d</sub> \u00e8 quello che "
                    "governa.",
                    "* governing combination (highest utilisation U = E<sub>d</sub> / R<sub>d</sub>). Forces in kN/m. "
                    "The vertical load is taken both unfavourable (V<sub>d</sub>) and favourable (V<sub>fav,d</sub>) "
                    "with H<sub>d</sub> unfavourable; E<sub>v,d</sub> is the one that governs."});
  table(results);
  subheading(Text{"Formule con i valori sostituiti", "Formulas with their values"});
  for (const CombinationResult& r : in_.combinations) combinationFormulas(r, r.combination, false);
  if (in_.undrained) {
    para(o.interfaceGap
             ? t({"Scorrimento in condizioni non drenate: R<sub>h,d</sub> \u2264 0.4 V<sub>fav,d</sub>, poich\u00e9 acqua "
                  "o aria possono raggiungere il contatto fondazione-terreno.",
                  "Undrained sliding: R<sub>h,d</sub> \u2264 0.4 V<sub>fav,d</sub>, as water or air can reach the "
                  "interface."})
             : t({"Scorrimento in condizioni non drenate senza il limite 0.4 V<sub>fav,d</sub>: acqua e aria non "
                  "raggiungono il contatto fondazione-terreno.",
                  "Undrained sliding without the limit 0.4 V<sub>fav,d</sub>: no water or air reaches the interface."}));
  }
  const bool all = allPass();
  para(std::string(t({"Esito della verifica allo SLU (GEO): ", "Outcome of the ULS (GEO) check: "})) + verdict(all) +
       (all ? t({" (E<sub>d</sub> \u2264 R<sub>d</sub> in ogni combinazione).",
                 " (E<sub>d</sub> \u2264 R<sub>d</sub> in every combination)."})
            : t({" (in almeno una combinazione E<sub>d</sub> &gt; R<sub>d</sub>, o la verifica non si pu\u00f2 eseguire).",
                 " (E<sub>d</sub> &gt; R<sub>d</sub> in at least one combination, or the check cannot be made)."})));
}

}  // namespace korvanel::study::report
