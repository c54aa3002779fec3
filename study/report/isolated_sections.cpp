// SPDX-License-Identifier: Apache-2.0
// An isolated footing's parts of the report: the rectangle's method, each
// combination's effective footing and factors with their numbers, the table
// of its checks, and the plan of the footing with the effective area.
#include "engine/water.h"
#include "runtime/extended.h"
#include "study/report/report_builder.h"

namespace korvanel::study::report {

double Report::footingLength() const {
  for (const CombinationResult& r : in_.combinations) {
    if (r.rectangleCase) return r.rectangleCase->L;
  }
  return in_.limitStates->isolated->L;
}

bool Report::vesicMethod() const { return in_.limitStates->isolated->method == RectangularMethod::kVesic; }

void Report::isolatedMethod() {
  const IsolatedFooting& f = *in_.limitStates->isolated;
  const bool vesic = vesicMethod();
  para(escaped(std::string(
           vesic ? t({"Plinto rettangolare B \u00d7 L: carico limite con la formula generale e i fattori di Vesi\u0107 "
                      "(1975), sull'area efficace di EN 1997-1 Appendice D (\u03c6 = \u03c6\u2032, c = c\u2032, angoli in "
                      "gradi):",
                      "Rectangular footing B \u00d7 L: limit pressure by the general formula with Vesi\u0107's (1975) "
                      "factors, on the effective area of EN 1997-1 Annex D (\u03c6 = \u03c6\u2032, c = c\u2032, angles "
                      "in degrees):"})
                 : t({"Plinto rettangolare B \u00d7 L: carico limite con la formula e i fattori di EN 1997-1 Appendice "
                      "D (D.2, D.4), sull'area efficace (\u03c6 = \u03c6\u2032, c = c\u2032, angoli in gradi):",
                      "Rectangular footing B \u00d7 L: limit pressure by the formula and factors of EN 1997-1 Annex D "
                      "(D.2, D.4), on the effective area (\u03c6 = \u03c6\u2032, c = c\u2032, angles in degrees):"}))));
  formula("e<sub>B</sub> = M<sub>B</sub> / V, e<sub>L</sub> = M<sub>L</sub> / V; B\u2032 = B \u2212 2|e<sub>B</sub>|, "
          "L\u2032 = L \u2212 2|e<sub>L</sub>| " +
          std::string(t({"(il minore dei due \u00e8 B\u2032)", "(the smaller of the two is B\u2032)"})) +
          "; A\u2032 = B\u2032 L\u2032");
  formula("K<sub>p</sub> = (1 + sin \u03c6) / (1 \u2212 sin \u03c6); N<sub>q</sub> = e<sup>\u03c0 tan \u03c6</sup> "
          "\u00b7 K<sub>p</sub>; N<sub>c</sub> = (N<sub>q</sub> \u2212 1) \u00b7 cot \u03c6; " +
          std::string(vesic ? "N<sub>\u03b3</sub> = 2 (N<sub>q</sub> + 1) tan \u03c6"
                            : "N<sub>\u03b3</sub> = 2 (N<sub>q</sub> \u2212 1) tan \u03c6"));
  if (vesic) {
    formula("s<sub>q</sub> = 1 + (B\u2032/L\u2032) tan \u03c6; s<sub>\u03b3</sub> = 1 \u2212 0.4 B\u2032/L\u2032; "
            "s<sub>c</sub> = 1 + (B\u2032/L\u2032) N<sub>q</sub> / N<sub>c</sub>");
  } else {
    formula("s<sub>q</sub> = 1 + (B\u2032/L\u2032) sin \u03c6; s<sub>\u03b3</sub> = 1 \u2212 0.3 B\u2032/L\u2032; "
            "s<sub>c</sub> = (s<sub>q</sub> N<sub>q</sub> \u2212 1) / (N<sub>q</sub> \u2212 1)");
  }
  if (f.depthFactors) {
    formula(std::string(t({"Fattori di profondit\u00e0 (Brinch Hansen, 1970): ", "Depth factors (Brinch Hansen, 1970): "})) +
            "k = D/B (D \u2264 B), atan(D/B) (D &gt; B); d<sub>q</sub> = 1 + 2 tan \u03c6 (1 \u2212 sin \u03c6)<sup>2</sup> "
            "k; d<sub>\u03b3</sub> = 1; d<sub>c</sub> = d<sub>q</sub> \u2212 (1 \u2212 d<sub>q</sub>) / (N<sub>c</sub> "
            "tan \u03c6)");
  } else {
    para(t({"Fattori di profondit\u00e0 omessi (d<sub>q</sub> = d<sub>c</sub> = d<sub>\u03b3</sub> = 1, [foundation] "
            "depth_factors = false, come EN 1997-1 Appendice D), a favore di sicurezza: il terreno sopra il piano di "
            "posa agisce soltanto come sovraccarico q.",
            "Depth factors omitted (d<sub>q</sub> = d<sub>c</sub> = d<sub>\u03b3</sub> = 1, [foundation] depth_factors "
            "= false, as EN 1997-1 Annex D), on the safe side: the soil above the base acts only as the surcharge "
            "q."}));
  }
  formula("H = \u221a(H<sub>B</sub><sup>2</sup> + H<sub>L</sub><sup>2</sup>), \u03b8 " +
          std::string(t({"l'angolo di H con L\u2032", "the angle of H to L\u2032"})) +
          "; m<sub>L</sub> = (2 + L\u2032/B\u2032) / (1 + L\u2032/B\u2032), m<sub>B</sub> = (2 + B\u2032/L\u2032) / (1 + "
          "B\u2032/L\u2032), m = m<sub>L</sub> cos<sup>2</sup> \u03b8 + m<sub>B</sub> sin<sup>2</sup> \u03b8");
  formula("i<sub>q</sub> = (1 \u2212 H / (V + A\u2032 c cot \u03c6))<sup>m</sup>; i<sub>\u03b3</sub> = (1 \u2212 H / (V + "
          "A\u2032 c cot \u03c6))<sup>m+1</sup>; i<sub>c</sub> = i<sub>q</sub> \u2212 (1 \u2212 i<sub>q</sub>) / "
          "(N<sub>c</sub> tan \u03c6)");
  formula("b<sub>q</sub> = cos \u03c9 (1 \u2212 tan \u03c9)<sup>2</sup>; b<sub>\u03b3</sub> = b<sub>q</sub> / cos \u03c9; "
          "b<sub>c</sub> = b<sub>q</sub> \u2212 (1 \u2212 b<sub>q</sub>) / (N<sub>c</sub> tan \u03c6)");
  formula("Q<sub>lim</sub> = c N<sub>c</sub> s<sub>c</sub> d<sub>c</sub> i<sub>c</sub> b<sub>c</sub> + q N<sub>q</sub> "
          "s<sub>q</sub> d<sub>q</sub> i<sub>q</sub> b<sub>q</sub> + \u00bd B\u2032 \u03b3 N<sub>\u03b3</sub> "
          "s<sub>\u03b3</sub> d<sub>\u03b3</sub> i<sub>\u03b3</sub> b<sub>\u03b3</sub>, q = \u03b3<sub>1</sub> D; "
          "R<sub>v,d</sub> = Q<sub>lim,d</sub> A\u2032 / \u03b3<sub>R,v</sub>");
  para(t({"Posizione della falda come per la striscia, sulla profondit\u00e0 B sotto il piano di posa; con la falda "
          "sopra il piano di posa, al carico limite si somma la pressione dell'acqua \u03b3<sub>w</sub> (D \u2212 "
          "Z<sub>w</sub>).",
          "The water table as for the strip, over the depth B below the base; with the water above the base, its "
          "pressure \u03b3<sub>w</sub> (D \u2212 Z<sub>w</sub>) is added to the limit pressure."}));
  para(t({"Scorrimento sulla risultante delle due componenti orizzontali, H<sub>d</sub> = \u221a(H<sub>B,d</sub><sup>2</sup> "
          "+ H<sub>L,d</sub><sup>2</sup>): in condizioni drenate la resistenza per attrito V<sub>d</sub> tan(k "
          "\u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub>, trascurate coesione e adesione; in condizioni non drenate "
          "A\u2032 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>. La resistenza passiva sul fronte del plinto \u00e8 "
          "trascurata, a favore di sicurezza.",
          "Sliding on the resultant of the two horizontal components, H<sub>d</sub> = \u221a(H<sub>B,d</sub><sup>2</sup> "
          "+ H<sub>L,d</sub><sup>2</sup>): drained, the friction V<sub>d</sub> tan(k \u03c6<sub>d</sub>) / "
          "\u03b3<sub>R,h</sub>, cohesion and adhesion neglected; undrained, A\u2032 c<sub>u,d</sub> / "
          "\u03b3<sub>R,h</sub>. The passive resistance in front of the footing is neglected, on the safe side."}));
  para(t({"Meccanismo di rottura (indice di rigidezza di Vesi\u0107) come per la striscia, con B/L del plinto, alla "
          "profondit\u00e0 D + B/2:",
          "Failure mechanism (Vesi\u0107's rigidity index) as for the strip, with the footing's B/L, at the depth "
          "D + B/2:"}));
  formula(std::string("I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 B/L) cot(45\u00b0 \u2212 \u03c6/2)</sup>; "
                      "I<sub>r</sub> &gt; I<sub>r,crit</sub>: ") +
          t({"rottura generale; altrimenti rottura locale o per punzonamento",
             "general shear failure; otherwise local or punching shear"}));
  if ((in_.project && !in_.drained) || (in_.project && in_.project->cu && bothAnalyses())) {
    subheading(Text{"Analisi non drenata (tensioni totali, \u03c6 = 0)", "Undrained analysis (total stress, \u03c6 = 0)"});
    para(t({"EN 1997-1 Appendice D.3, con il fattore d'inclinazione del piano campagna di Vesi\u0107; "
            "\u03b3<sub>1</sub> \u00e8 il peso di volume totale.",
            "EN 1997-1 Annex D.3, with Vesi\u0107's ground-inclination factor; \u03b3<sub>1</sub> is the total unit "
            "weight."}));
    formula("N<sub>c</sub> = \u03c0 + 2; s<sub>c</sub> = 1 + 0.2 B\u2032/L\u2032; i<sub>c</sub> = \u00bd (1 + \u221a(1 "
            "\u2212 H / (A\u2032 c<sub>u</sub>))); b<sub>c</sub> = 1 \u2212 2\u03c9 / (\u03c0 + 2)");
    formula("Q<sub>lim</sub> = N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> i<sub>c</sub> b<sub>c</sub> + q, q = "
            "\u03b3<sub>1</sub> D");
  }
  if (in_.project && in_.project->seismic) {
    para(t({"Allo SLV i fattori cinematici z<sub>c</sub>, z<sub>q</sub>, z<sub>\u03b3</sub> moltiplicano ciascuno il "
            "proprio termine.",
            "At the SLV the kinematic factors z<sub>c</sub>, z<sub>q</sub>, z<sub>\u03b3</sub> multiply each its own "
            "term."}));
  }
}

void Report::isolatedFormulas(const CombinationResult& r, const Combination& c) {
  const RectangularResults& f = r.rectangle;
  const double B = in_.input.B, L = r.rectangleCase->L;
  const double eB = r.eD.value_or(0), eL = r.eLD.value_or(0);
  formula("e<sub>B</sub> = M<sub>B,d</sub> / V<sub>d</sub> = " + pressure(r.MD) + " / " + pressure(r.VD) + " = " +
          factor(eB) + " m; e<sub>L</sub> = M<sub>L,d</sub> / V<sub>d</sub> = " + pressure(r.MLD) + " / " +
          pressure(r.VD) + " = " + factor(eL) + " m");
  const bool area = f.Bp > 0 && f.Lp > 0 && std::isfinite(f.Ap);
  if (area) {
    const double alongB = f.turned ? f.Lp : f.Bp, alongL = f.turned ? f.Bp : f.Lp;
    formula("B \u2212 2|e<sub>B</sub>| = " + given(B) + " \u2212 2 \u00b7 " + factor(std::fabs(eB)) + " = " +
            factor(alongB) + " m, L \u2212 2|e<sub>L</sub>| = " + given(L) + " \u2212 2 \u00b7 " +
            factor(std::fabs(eL)) + " = " + factor(alongL) + " m" +
            (f.turned ? t({" (il lato minore, B\u2032, \u00e8 lungo L)", " (the shorter side, B\u2032, lies along L)"}) : "") +
            "; A\u2032 = B\u2032 L\u2032 = " + factor(f.Bp) + " \u00b7 " + factor(f.Lp) + " = " + factor(f.Ap) +
            " m\u00b2");
  }
  if (r.QlimD) {
    const FoundationCase& design = r.point.input;
    const double ratio = static_cast<double>(static_cast<Extended>(f.Bp) / f.Lp);
    std::string factors;
    if (r.analysis == Analysis::kDrained) {
      const WaterCase water = classifyWater(design.B, design.D, design.Zw);
      factors = "q = " + pressure(store(OverburdenQ(water, design))) + " kN/m\u00b2";
      if (water == WaterCase::AboveBase) {
        factors += ", u = \u03b3<sub>w</sub> (D \u2212 Z<sub>w</sub>) = " + pressure(store(WaterTerm(design))) +
                   " kN/m\u00b2" + t({" (sommata al carico limite)", " (added to the limit pressure)"});
      }
      factors += "; N<sub>q</sub> = " + factor(f.Nq) + ", N<sub>c</sub> = " + factor(f.Nc) + ", N<sub>\u03b3</sub> = " +
                 factor(f.Ng) + "; B\u2032/L\u2032 = " + factor(ratio) + ": s<sub>q</sub> = " + factor(f.sq) +
                 ", s<sub>c</sub> = " + factor(f.sc) + ", s<sub>\u03b3</sub> = " + factor(f.sg);
      if (r.rectangleCase->depthFactors && vesicMethod()) {
        factors += "; d<sub>q</sub> = " + factor(f.dq) + ", d<sub>c</sub> = " + factor(f.dc) + ", d<sub>\u03b3</sub> = " +
                   factor(f.dg);
      }
      factors += "; H = " + pressure(f.H) + " kN, m = " + factor(f.m) + ": i<sub>q</sub> = " + factor(f.iq) +
                 ", i<sub>c</sub> = " + factor(f.ic) + ", i<sub>\u03b3</sub> = " + factor(f.ig) + "; b<sub>q</sub> = " +
                 factor(f.bq) + ", b<sub>c</sub> = " + factor(f.bc) + ", b<sub>\u03b3</sub> = " + factor(f.bg);
      if (r.kh) {
        factors += "; z<sub>q</sub> = " + factor(r.kinematic.zq) + ", z<sub>c</sub> = " + factor(r.kinematic.zc) +
                   ", z<sub>\u03b3</sub> = " + factor(r.kinematic.zg);
      }
    } else {
      factors = "q = " + pressure(static_cast<double>(static_cast<Extended>(design.Gam1) * design.D)) +
                " kN/m\u00b2; N<sub>c</sub> = " + factor(f.Nc) + ", s<sub>c</sub> = " + factor(f.sc) + "; H = " +
                pressure(f.H) + " kN: i<sub>c</sub> = " + factor(f.ic) + ", b<sub>c</sub> = " + factor(f.bc);
      if (r.kh) factors += ", z<sub>c</sub> = " + factor(r.kinematic.zc);
    }
    factors += "; Q<sub>lim,d</sub> = " + pressure(*r.QlimD) + " kN/m\u00b2";
    formula(factors);
    if (r.analysis == Analysis::kDrained) rigidityFormula(r.point.results);
  }
  if (r.QlimD && r.RvD && r.Uv) {
    formula("R<sub>v,d</sub> = Q<sub>lim,d</sub> A\u2032 / \u03b3<sub>R,v</sub> = " + pressure(*r.QlimD) + " \u00b7 " +
            factor(f.Ap) + " / " + given(c.resistance.bearing) + " = " + pressure(*r.RvD) + " kN; U<sub>v</sub> = " +
            pressure(r.VD) + " / " + pressure(*r.RvD) + " = " + factor(*r.Uv));
  }
  if (r.RhD && r.Uh) {
    // A negative component squared in brackets: (-13.00)^2, not -13.00^2.
    const auto squared = [&](double v) {
      return (v < 0 ? "(" + pressure(v) + ")" : pressure(v)) + "<sup>2</sup>";
    };
    std::string sliding = "H<sub>d</sub> = \u221a(" + squared(r.HD) + " + " + squared(r.HLD) + ") = " +
                          pressure(r.EhD) + " kN; ";
    // With the water above the base, V'_d = V_d - U_d presses it.
    const std::string pressing =
        r.upliftD != 0 ? "(" + pressure(r.VD) + " \u2212 " + pressure(r.upliftD) + ")" : pressure(r.VD);
    const std::string pressingSymbol = r.upliftD != 0 ? "(V<sub>d</sub> \u2212 U<sub>d</sub>)" : "V<sub>d</sub>";
    if (r.analysis == Analysis::kDrained) {
      sliding += "R<sub>h,d</sub> = " + pressingSymbol + " tan(k \u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub> = " +
                 pressing + " \u00b7 tan(" + given(in_.limitStates->baseFriction) + " \u00b7 " + factor(r.FiD) +
                 "\u00b0) / " + given(c.resistance.sliding) + " = " + pressure(*r.RhD) + " kN";
    } else if (r.slidingCapped) {
      sliding += "R<sub>h,d</sub> = 0.4 " + pressingSymbol + " = 0.4 \u00b7 " + pressing + " = " + pressure(*r.RhD) +
                 " kN";
    } else if (r.cuD) {
      sliding += "R<sub>h,d</sub> = A\u2032 c<sub>u,d</sub> / \u03b3<sub>R,h</sub> = " + factor(f.Ap) + " \u00b7 " +
                 factor(*r.cuD) + " / " + given(c.resistance.sliding) + " = " + pressure(*r.RhD) + " kN";
    }
    sliding += "; U<sub>h</sub> = " + pressure(r.EhD) + " / " + pressure(*r.RhD) + " = " + factor(*r.Uh);
    formula(sliding);
  }
}

namespace {

// A number for the drawing: three decimals.
std::string svgNumber(double v) { return formatReal(v, 0, 3); }

}  // namespace

void Report::footingPlan() {
  const std::size_t governing = governingIndex(in_.combinations);
  if (governing >= in_.combinations.size()) return;
  const CombinationResult& r = in_.combinations[governing];
  if (!r.rectangleCase) return;
  const double B = in_.input.B, L = r.rectangleCase->L;
  const double eB = r.eD.value_or(0), eL = r.eLD.value_or(0);
  const RectangularResults& f = r.rectangle;
  // The plan drawn with L across the page and B up it, to scale, in a frame
  // 480 x 320 with room for the dimensions.
  constexpr double kWidth = 480, kHeight = 320, kMargin = 64;
  const double scale = std::min((kWidth - 2 * kMargin) / L, (kHeight - 2 * kMargin) / B);
  const double cx = kWidth / 2, cy = kHeight / 2;
  const auto x = [&](double along) { return svgNumber(cx + along * scale); };
  const auto y = [&](double across) { return svgNumber(cy - across * scale); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"320\" viewBox=\"0 0 480 320\" "
                    "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  svg += "<rect x=\"" + x(-L / 2) + "\" y=\"" + y(B / 2) + "\" width=\"" + svgNumber(L * scale) + "\" height=\"" +
         svgNumber(B * scale) + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"/>\n";
  const bool area = f.Bp > 0 && f.Lp > 0 && std::isfinite(f.Ap);
  if (area) {
    // The effective area, centred on the resultant (EN 1997-1 Annex D).
    const double alongB = f.turned ? f.Lp : f.Bp, alongL = f.turned ? f.Bp : f.Lp;
    svg += "<rect x=\"" + x(eL - alongL / 2) + "\" y=\"" + y(eB + alongB / 2) + "\" width=\"" +
           svgNumber(alongL * scale) + "\" height=\"" + svgNumber(alongB * scale) +
           "\" fill=\"#9ecae1\" fill-opacity=\"0.6\" stroke=\"#3182bd\" stroke-dasharray=\"5 3\"/>\n";
    svg += "<text x=\"" + x(eL) + "\" y=\"" + y(eB - alongB / 4) + "\" text-anchor=\"middle\">A\u2032 = " +
           factor(f.Bp) + " \u00d7 " + factor(f.Lp) + " = " + factor(f.Ap) + " m\u00b2</text>\n";
  }
  // The centre lines and the resultant.
  svg += "<line x1=\"" + x(-L / 2 - 0.15) + "\" y1=\"" + y(0) + "\" x2=\"" + x(L / 2 + 0.15) + "\" y2=\"" + y(0) +
         "\" stroke=\"#777\" stroke-dasharray=\"8 3 2 3\"/>\n";
  svg += "<line x1=\"" + x(0) + "\" y1=\"" + y(B / 2 + 0.15) + "\" x2=\"" + x(0) + "\" y2=\"" + y(-B / 2 - 0.15) +
         "\" stroke=\"#777\" stroke-dasharray=\"8 3 2 3\"/>\n";
  svg += "<circle cx=\"" + x(eL) + "\" cy=\"" + y(eB) + "\" r=\"4\" fill=\"#d62728\"/>\n";
  svg += "<text x=\"" + svgNumber(cx + eL * scale + 8) + "\" y=\"" + svgNumber(cy - eB * scale - 6) +
         "\" fill=\"#d62728\">V<tspan font-size=\"9\" dy=\"3\">d</tspan></text>\n";
  // The dimensions: L below, B on the left; e_L and e_B from the centre.
  svg += "<text x=\"" + x(0) + "\" y=\"" + svgNumber(cy + B / 2 * scale + 22) + "\" text-anchor=\"middle\">L = " +
         given(L) + " m</text>\n";
  svg += "<text x=\"" + svgNumber(cx - L / 2 * scale - 24) + "\" y=\"" + svgNumber(cy - 6) +
         "\" text-anchor=\"end\">B = " + given(B) + " m</text>\n";
  svg += "<text x=\"" + x(0) + "\" y=\"" + svgNumber(cy + B / 2 * scale + 42) + "\" text-anchor=\"middle\">e" +
         "<tspan font-size=\"9\" dy=\"3\">B</tspan><tspan dy=\"-3\"> = " + factor(eB) + " m, e</tspan>" +
         "<tspan font-size=\"9\" dy=\"3\">L</tspan><tspan dy=\"-3\"> = " + factor(eL) + " m</tspan></text>\n";
  svg += "<text x=\"" + svgNumber(cx + L / 2 * scale + 24) + "\" y=\"" + svgNumber(cy + 4) + "\">+L</text>\n";
  svg += "<text x=\"" + svgNumber(cx + 6) + "\" y=\"" + svgNumber(cy - B / 2 * scale - 20) + "\">+B</text>\n";
  svg += "</svg>\n";
  figure(svg, escaped(std::string(t({"Pianta del plinto con l'area efficace della combinazione che governa (",
                                     "Plan of the footing with the effective area of the governing combination ("})) +
                      combinationTitle(r) + ")"));
}

}  // namespace korvanel::study::report
