// SPDX-License-Identifier: Apache-2.0
// The method: the formulas of the limit pressure, the failure mechanism and the arithmetic.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::method() {
  section({"Metodo di calcolo", "Method"});
  if (isolated()) {
    isolatedMethod();
    arithmetic();
    return;
  }
  para(escaped(t({"Carico limite con le formule di Vesi\u0107 per fondazioni superficiali (\u03c6 = \u03c6\u2032, c = c\u2032, "
                  "angoli in gradi):",
                  "Limit pressure by Vesi\u0107's formulas for shallow foundations (\u03c6 = \u03c6\u2032, c = c\u2032, "
                  "angles in degrees):"})));
  formula("K<sub>p</sub> = (1 + sin \u03c6) / (1 \u2212 sin \u03c6); N<sub>q</sub> = e<sup>\u03c0 tan \u03c6</sup> "
          "\u00b7 K<sub>p</sub>");
  formula(std::string("N<sub>c</sub> = (N<sub>q</sub> \u2212 1) \u00b7 cot \u03c6 ") + t({"(0 se c = 0)", "(0 when c = 0)"}) +
          "; N<sub>\u03b3</sub> = 2 (N<sub>q</sub> + 1) tan \u03c6");
  para(t({"Posizione della falda: profonda (Z<sub>w</sub> \u2265 D + B); entro la profondit\u00e0 B sotto il piano di "
          "posa (D \u2264 Z<sub>w</sub> &lt; D + B: peso di volume medio \u03b3<sub>M</sub> sulla profondit\u00e0 B); "
          "sopra il piano di posa (Z<sub>w</sub> &lt; D: sovraccarico efficace ridotto, e al carico limite si somma "
          "la pressione dell'acqua \u03b3<sub>w</sub> (D \u2212 Z<sub>w</sub>)).",
          "Water table: deep (Z<sub>w</sub> \u2265 D + B); within the depth B below the base (D \u2264 "
          "Z<sub>w</sub> &lt; D + B: mean unit weight \u03b3<sub>M</sub> over the depth B); above the base "
          "(Z<sub>w</sub> &lt; D: reduced effective overburden, and the water pressure \u03b3<sub>w</sub> (D \u2212 "
          "Z<sub>w</sub>) added to the limit pressure)."}));
  formula("Q<sub>lim</sub> = q N<sub>q</sub> + c N<sub>c</sub> + \u00bd B \u03b3 N<sub>\u03b3</sub>, "
          "q = \u03b3<sub>1</sub> D " + std::string(t({"(condizioni ideali)", "(ideal conditions)"})));
  formula("B\u2033 = B \u2212 2 e; m = (2 + B/L) / (1 + B/L); tan \u03b8 = H / V");
  formula("i<sub>q</sub> = (1 \u2212 tan \u03b8)<sup>m</sup>; i<sub>c</sub> = i<sub>q</sub> \u2212 "
          "(1 \u2212 i<sub>q</sub>) / (N<sub>c</sub> tan \u03c6); i<sub>\u03b3</sub> = "
          "(1 \u2212 tan \u03b8)<sup>m+1</sup>");
  formula("Q<sub>lim</sub> = q N<sub>q</sub> i<sub>q</sub> + c N<sub>c</sub> i<sub>c</sub> + \u00bd B\u2033 "
          "\u03b3 N<sub>\u03b3</sub> i<sub>\u03b3</sub> " +
          std::string(t({"(carico eccentrico e inclinato)", "(eccentric and inclined load)"})));
  formula("b<sub>q</sub> = cos \u03c9 (1 \u2212 tan \u03c9)<sup>2</sup>; b<sub>c</sub> = b<sub>q</sub> \u2212 "
          "(1 \u2212 b<sub>q</sub>) / (N<sub>c</sub> tan \u03c6); b<sub>\u03b3</sub> = b<sub>q</sub> / cos \u03c9");
  formula("Q<sub>lim</sub> = q N<sub>q</sub> i<sub>q</sub> b<sub>q</sub> + c N<sub>c</sub> i<sub>c</sub> "
          "b<sub>c</sub> + \u00bd B\u2033 \u03b3 N<sub>\u03b3</sub> i<sub>\u03b3</sub> b<sub>\u03b3</sub> " +
          std::string(t({"(piano campagna inclinato)", "(inclined ground)"})));
  formula(std::string("Q<sub>lim,min</sub> = min(Q<sub>lim</sub>) ") +
          t({"dei tre valori; pressione applicata Q<sub>ese</sub> = V / B", "of the three; applied pressure "
             "Q<sub>ese</sub> = V / B"}));
  para(t({"Fattori di profondit\u00e0 omessi (d<sub>q</sub> = d<sub>c</sub> = d<sub>\u03b3</sub> = 1), a favore di "
          "sicurezza: il terreno sopra il piano di posa agisce soltanto come sovraccarico q, senza la sua resistenza "
          "al taglio.",
          "Depth factors omitted (d<sub>q</sub> = d<sub>c</sub> = d<sub>\u03b3</sub> = 1), on the safe side: the soil "
          "above the base acts only as the surcharge q, without its shear strength."}));
  if (in_.limitStates) {
    para(t({"Scorrimento sul piano di posa: in condizioni drenate la sola resistenza per attrito V<sub>d</sub> "
            "tan(k \u03c6<sub>d</sub>), trascurate la coesione efficace e l'adesione alla base; in condizioni non "
            "drenate l'adesione c<sub>u,d</sub> B\u2033. La resistenza passiva del terreno sul fronte della fondazione "
            "\u00e8 trascurata in ogni caso, a favore di sicurezza.",
            "Sliding on the base: drained, the friction V<sub>d</sub> tan(k \u03c6<sub>d</sub>) alone, the effective "
            "cohesion and the adhesion of the base neglected; undrained, the adhesion c<sub>u,d</sub> B\u2033. The "
            "passive resistance of the soil in front of the footing is neglected in every case, on the safe side."}));
  }
  para(t({"Meccanismo di rottura (indice di rigidezza di Vesi\u0107), con le tensioni efficaci alla profondit\u00e0 D + "
          "B/2:",
          "Failure mechanism (Vesi\u0107's rigidity index), with the effective stresses at the depth D + B/2:"}));
  formula("\u03c3\u2032<sub>h</sub> = k<sub>0</sub> \u03c3\u2032<sub>v</sub>; \u03c3\u2032<sub>m</sub> = "
          "(\u03c3\u2032<sub>v</sub> + \u03c3\u2032<sub>h</sub>) / 2; E = 3500 \u221a\u03c3\u2032<sub>m</sub>; "
          "G = E / (2 (1 + \u03bd)); I<sub>r</sub> = G / (c + \u03c3\u2032<sub>m</sub> tan \u03c6)");
  formula(std::string("I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 B/L) cot(45\u00b0 \u2212 \u03c6/2)</sup>; "
                      "I<sub>r</sub> &gt; I<sub>r,crit</sub>: ") +
          t({"rottura generale; altrimenti rottura locale o per punzonamento",
             "general shear failure; otherwise local or punching shear"}));
  if (in_.undrained || (in_.project && !in_.drained) || (in_.project && in_.project->cu && bothAnalyses())) {
    subheading(Text{"Analisi non drenata (tensioni totali, \u03c6 = 0)", "Undrained analysis (total stress, \u03c6 = 0)"});
    para(std::string(eurocode() ? t({"EN 1997-1 Appendice D.3, con il fattore di inclinazione del piano campagna di "
                                 "Vesi\u0107; \u03b3<sub>1</sub> \u00e8 il peso di volume totale.",
                                 "EN 1997-1 Annex D.3, with Vesi\u0107's ground-inclination factor; \u03b3<sub>1</sub> "
                                 "is the total unit weight."})
                            : t({"Formula di Prandtl con i fattori di forma e d'inclinazione del carico di Brinch "
                                 "Hansen (1970) e il fattore d'inclinazione del piano campagna di Vesi\u0107; "
                                 "\u03b3<sub>1</sub> \u00e8 il peso di volume totale.",
                                 "Prandtl's formula with Brinch Hansen's (1970) shape and load-inclination factors "
                                 "and Vesi\u0107's ground-inclination factor; \u03b3<sub>1</sub> is the total unit "
                                 "weight."})) +
         t({" In tensioni totali la posizione della falda non interviene.", " In total stress the water table plays no part."}));
    formula("N<sub>c</sub> = \u03c0 + 2; q = \u03b3<sub>1</sub> D; s<sub>c</sub> = 1 + 0.2 B\u2033 / L\u2032, "
            "L\u2032 = B / (B/L)");
    formula("i<sub>c</sub> = \u00bd (1 + \u221a(1 \u2212 H / (B\u2033 c<sub>u</sub>))); g<sub>c</sub> = 1 \u2212 "
            "2\u03c9 / (\u03c0 + 2)");
    formula("Q<sub>lim</sub> = N<sub>c</sub> c<sub>u</sub> + q; N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> "
            "i<sub>c</sub> + q; N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> i<sub>c</sub> g<sub>c</sub> + q");
  }
  arithmetic();
}

void Report::arithmetic() {
  para(t({"Aritmetica: grandezze intermedie in precisione estesa (80 bit, mantissa di 64 bit), ogni grandezza "
          "memorizzata arrotondata a double (64 bit); le operazioni nell'ordine in cui le formule le scrivono.",
          "Arithmetic: intermediates in extended precision (80 bits, 64-bit significand), every stored quantity "
          "rounded to double (64 bits); the operations in the order the formulas write them."}));
}

}  // namespace korvanel::study::report
