// SPDX-License-Identifier: Apache-2.0
// The report's sections of a case: its scope, model, inputs and method, the
// characteristic and undrained computations.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

std::string Report::codeName() const {
  if (!in_.limitStates) return "";
  if (!in_.factorsFile.empty()) return t({"coefficienti parziali dal file ", "partial factors from the file "}) + in_.factorsFile;
  const DesignCode& code = in_.limitStates->code;
  if (code.family != CodeFamily::kFile) return t({code.italian, code.english});
  return code.name;
}

std::string Report::reasonText(const std::string& failedAt, const FloatFailure& failure) const {
  // A sign refused is named only when the engine did not stop first.
  const CheckFailureInfo* reason = findCheckFailure(failedAt);
  const bool sign = reason != nullptr &&
                    (reason->failure == CheckFailure::kNegativeH || reason->failure == CheckFailure::kNegativeEcc);
  if (reason != nullptr && !sign) return t({reason->italian, reason->english});
  if (failedAt.rfind(kWeakerLayerFailurePrefix, 0) == 0) {
    const std::string where = failedAt.substr(kWeakerLayerFailurePrefix.size());
    return std::string(t({"carico limite dello strato pi\u00f9 debole non calcolabile (",
                          "the weaker layer's limit pressure cannot be computed ("})) +
           (where == checkFailureCode(CheckFailure::kKinematicFactorUndefined)
                ? std::string("k<sub>h</sub> \u2265 tan \u03c6")
                : escaped(where)) +
           ")";
  }
  if (failure.code != 0) {
    return std::string(t({"calcolo interrotto in ", "computation stopped at "})) + escaped(std::string(siteName(failure.site))) +
           t({" (codice ", " (code "}) + std::to_string(failure.code) + ")";
  }
  if (!failedAt.empty()) {
    const CheckFailureInfo& refused = checkFailureInfo(CheckFailure::kNegativeH);
    return t({refused.italian, refused.english});
  }
  return "";
}


void Report::scope() {
  section({"Premessa e normativa di riferimento", "Scope and references"});
  std::string text = t({"La presente relazione riporta il calcolo del carico limite della fondazione superficiale "
                        "nastriforme descritta nel seguito",
                        "This report gives the bearing resistance of the shallow strip foundation described below"});
  if (in_.project) {
    text += t({", le combinazioni delle azioni e le verifiche geotecniche agli stati limite",
               ", the combinations of actions and the geotechnical limit-state checks"});
  } else if (in_.limitStates) {
    text += t({" e la verifica geotecnica allo stato limite ultimo (GEO)",
               " and its geotechnical ultimate limit-state (GEO) check"});
  } else {
    text += t({" e il confronto tra la pressione applicata e il carico limite con i valori caratteristici, che non "
               "\u00e8 una verifica secondo NTC 2018",
               " and the comparison of the applied pressure with the limit pressure on the characteristic values, "
               "which is not a check under NTC 2018 or EN 1997-1"});
  }
  if (in_.reliability) text += t({", con un'analisi di affidabilit\u00e0", ", with a reliability analysis"});
  text += t({". I calcoli sono eseguiti con il codice di calcolo identificato al \u00a7", ". The computations are made "
             "by the program identified in \u00a7"});
  para(escaped(text) + std::string(kProgramSection) + "." +
       t({" I numeri sono scritti con il punto come separatore decimale in tutta la relazione, come nelle tabelle, "
          "nei file CSV e nel rapporto del programma di calcolo.",
          " Numbers are written with the decimal point throughout, as in the tables, the CSV files and the "
          "calculator's report."}));
  std::vector<std::string> refs;
  if (ntc()) {
    refs.push_back(t({"D.M. 17 gennaio 2018, Aggiornamento delle \u00abNorme tecniche per le costruzioni\u00bb "
                      "(NTC 2018): \u00a72.5 e \u00a72.6 (azioni e combinazioni), \u00a76.2 e \u00a76.4.2 "
                      "(fondazioni superficiali, Tab. 6.2.I, 6.2.II, 6.4.I), \u00a710.2 (elaborazioni con codici "
                      "di calcolo)",
                      "Italian building code NTC 2018 (D.M. 17 January 2018): \u00a72.5 and \u00a72.6 (actions and "
                      "combinations), \u00a76.2 and \u00a76.4.2 (shallow foundations, Tab. 6.2.I, 6.2.II, 6.4.I), "
                      "\u00a710.2 (calculations by computer)"}));
    if (in_.project && in_.project->seismic) {
      refs.back() += t({"; \u00a73.2 e \u00a77.11 (azione sismica, Tab. 3.2.IV, 3.2.V, 7.11.I, 7.11.II)",
                        "; \u00a73.2 and \u00a77.11 (seismic action, Tab. 3.2.IV, 3.2.V, 7.11.I, 7.11.II)"});
    }
    refs.push_back(t({"Circolare 21 gennaio 2019, n. 7 C.S.LL.PP., Istruzioni per l'applicazione delle NTC 2018 "
                      "(C6.4.2, C10.2)",
                      "Circolare 21 January 2019, n. 7 C.S.LL.PP., instructions for NTC 2018 (C6.4.2, C10.2)"}));
  } else if (eurocode()) {
    refs.push_back(t({"EN 1990:2002, Criteri generali di progettazione strutturale (\u00a76.4.3, Tab. A1.1, A1.2)",
                      "EN 1990:2002, Basis of structural design (\u00a76.4.3, Tab. A1.1, A1.2)"}));
    refs.push_back(t({"EN 1997-1:2004, Progettazione geotecnica, Parte 1 (\u00a72.4, \u00a76, Appendice A: Tab. A.3, "
                      "A.4, A.5; Appendice D)",
                      "EN 1997-1:2004, Geotechnical design, Part 1 (\u00a72.4, \u00a76, Annex A: Tab. A.3, A.4, A.5; "
                      "Annex D)"}));
  } else if (!in_.factorsFile.empty()) {
    refs.push_back(std::string(t({"Coefficienti parziali dal file ", "Partial factors from the file "})) + in_.factorsFile +
                   " (SHA-256 " + in_.factorsDigest + ")");
  }
  refs.push_back(t({"Vesi\u0107 A. S. (1975), Bearing capacity of shallow foundations, in Winterkorn e Fang (a cura "
                    "di), Foundation Engineering Handbook, cap. 3 (fattori di capacit\u00e0 portante, inclinazione del "
                    "carico e del piano campagna, indice di rigidezza)",
                    "Vesi\u0107 A. S. (1975), Bearing capacity of shallow foundations, in Winterkorn and Fang (eds.), "
                    "Foundation Engineering Handbook, ch. 3 (bearing capacity, load and ground inclination factors, "
                    "rigidity index)"}));
  if (in_.project && in_.project->settlement) {
    refs.push_back(t({"Poulos H. G., Davis E. H. (1974), Elastic solutions for soil and rock mechanics; Schmertmann "
                      "J. H., Hartman J. P., Brown P. R. (1978), Improved strain influence factor diagrams (cedimenti)",
                      "Poulos H. G., Davis E. H. (1974), Elastic solutions for soil and rock mechanics; Schmertmann "
                      "J. H., Hartman J. P., Brown P. R. (1978), Improved strain influence factor diagrams "
                      "(settlements)"}));
  }
  if (in_.project && in_.project->seismic) {
    refs.push_back(t({"Paolucci R., Pecker A. (1997), Seismic bearing capacity of shallow strip foundations on dry "
                      "soils (fattori cinematici)",
                      "Paolucci R., Pecker A. (1997), Seismic bearing capacity of shallow strip foundations on dry "
                      "soils (kinematic factors)"}));
  }
  for (const std::string& r : refs) para("\u2013 " + escaped(r));
}

void Report::model() {
  section({"Modello geotecnico e valori caratteristici", "Geotechnical model and characteristic values"});
  subheading(Text{"Modello geotecnico", "Geotechnical model"});
  if (!in_.modelDescription.empty()) {
    userText(in_.modelDescription);
  } else {
    para(Text{"Il file di ingresso non descrive il modello geotecnico: terreno omogeneo sotto il piano di posa, con i "
              "parametri della tabella seguente. La descrizione del modello (NTC 2018 \u00a76.2.2) \u00e8 a cura del "
              "progettista.",
              "The input file does not describe the geotechnical model: homogeneous soil under the base, with the "
              "parameters of the table below. Describing the model (NTC 2018 \u00a76.2.2) is the designer's task."});
  }
  subheading(Text{"Scelta dei valori caratteristici", "Choice of the characteristic values"});
  if (!in_.characteristicValues.empty()) {
    userText(in_.characteristicValues);
  } else {
    para(Text{"Il file di ingresso non indica come sono stati scelti i valori caratteristici (NTC 2018 \u00a76.2.2): "
              "i valori della tabella sono assunti come tali dal progettista.",
              "The input file does not say how the characteristic values were chosen (NTC 2018 \u00a76.2.2): the "
              "designer takes the values of the table as such."});
  }
  inputsTable();
}

void Report::inputsTable() {
  Table tab;
  tab.caption = escaped(t({"Dati di ingresso (valori caratteristici), dal file ",
                           "Inputs (characteristic values), from the file "})) +
                "<code>" + escaped(in_.caseName) + "</code>";
  tab.head = {escaped(t({"Simbolo", "Symbol"})), escaped(t({"Significato", "Meaning"})), escaped(t({"Unit\u00e0", "Unit"})),
              escaped(t({"Valore", "Value"}))};
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    const InputField& f = kInputFields[i];
    const StudyFieldText& text = studyFieldText(i);
    // A project's loads are its load cases (section on the actions).
    if (in_.project && text.load) continue;
    tab.rows.push_back({{text.symbol}, {escaped(t({text.italian, text.english}))}, {escaped(unitText(f.unit))},
                        {given(in_.input.*f.member), true}});
  }
  std::optional<double> cu;
  if (in_.project && in_.project->cu) cu = in_.project->cu;
  if (in_.undrained) cu = in_.undrained->cu;
  if (cu) {
    const StudyFieldText& text = studyFieldText(kFieldCu);
    tab.rows.push_back({{text.symbol}, {escaped(t({text.italian, text.english}))},
                        {escaped(unitText(std::string(studyFieldUnit(kFieldCu))))}, {given(*cu), true}});
  }
  tab.note = escaped(t({"Valori come letti dal file di ingresso, con le variazioni indicate nel comando (\u00a7",
                        "The values as read from the input file, with the changes the command gives (\u00a7"})) +
             std::string(kProgramSection) + ").";
  table(tab);
}

void Report::method() {
  section({"Metodo di calcolo", "Method"});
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
  para(t({"Aritmetica: grandezze intermedie in precisione estesa (80 bit, mantissa di 64 bit), ogni grandezza "
          "memorizzata arrotondata a double (64 bit); le operazioni nell'ordine in cui le formule le scrivono.",
          "Arithmetic: intermediates in extended precision (80 bits, 64-bit significand), every stored quantity "
          "rounded to double (64 bits); the operations in the order the formulas write them."}));
}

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
