// SPDX-License-Identifier: Apache-2.0
// The first section: the scope of the report and the references.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::scope() {
  section({"Premessa e normativa di riferimento", "Scope and references"});
  std::string text = isolated()
                         ? t({"La presente relazione riporta il calcolo del carico limite del plinto di fondazione "
                              "(fondazione superficiale isolata, rettangolare) descritto nel seguito",
                              "This report gives the bearing resistance of the isolated pad footing (a rectangular "
                              "shallow footing) described below"})
                         : t({"La presente relazione riporta il calcolo del carico limite della fondazione "
                              "superficiale nastriforme descritta nel seguito",
                              "This report gives the bearing resistance of the shallow strip foundation described "
                              "below"});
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
  if (isolated()) {
    // The pad's own method: its shape, depth and inclination factors, the
    // effective area, and the 100/30 rule where the earthquake has two
    // directions.
    if (!eurocode()) {
      refs.push_back(t({"EN 1997-1:2004, Progettazione geotecnica, Parte 1, Appendice D (area efficace, fattori di "
                        "forma e d'inclinazione)",
                        "EN 1997-1:2004, Geotechnical design, Part 1, Annex D (effective area, shape and inclination "
                        "factors)"}));
    }
    if (vesicMethod()) {
      refs.back() += t({"; Vesi\u0107 (1975), fattori di forma e d'inclinazione del carico nelle due direzioni",
                        "; Vesi\u0107 (1975), shape factors and the load's inclination in two directions"});
    }
    if (in_.limitStates->isolated->depthFactors) {
      refs.push_back(t({"Brinch Hansen J. (1970), A revised and extended formula for bearing capacity, Danish "
                        "Geotechnical Institute Bulletin 28 (fattori di profondit\u00e0)",
                        "Brinch Hansen J. (1970), A revised and extended formula for bearing capacity, Danish "
                        "Geotechnical Institute Bulletin 28 (depth factors)"}));
    }
    bool directions = false;
    for (const LoadCase& l : in_.project->loads) directions = directions || l.direction != SeismicDirection::kAll;
    if (directions) {
      refs.push_back(t({"NTC 2018 \u00a77.3.5 ed EN 1998-1:2004 \u00a74.3.3.5.2 (combinazione delle componenti "
                        "dell'azione sismica, regola del 100/30)",
                        "NTC 2018 \u00a77.3.5 and EN 1998-1:2004 \u00a74.3.3.5.2 (combination of the components of "
                        "the seismic action, the 100/30 rule)"}));
    }
    if (in_.project->settlement) {
      refs.push_back(t({"Holl D. L. (1940), Stress transmissions in earths, Proc. Highway Research Board 20; Newmark "
                        "N. M. (1935), Simplified computation of vertical pressures in elastic foundations, "
                        "University of Illinois Circular 24 (tensioni sotto un rettangolo)",
                        "Holl D. L. (1940), Stress transmissions in earths, Proc. Highway Research Board 20; Newmark "
                        "N. M. (1935), Simplified computation of vertical pressures in elastic foundations, "
                        "University of Illinois Circular 24 (stresses under a rectangle)"}));
    }
  }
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

}  // namespace korvanel::study::report
