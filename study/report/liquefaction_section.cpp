// SPDX-License-Identifier: Apache-2.0
// The seismic section's liquefaction check: the exclusion conditions, the
// method with its sources, the profile of FS_L, CSR and CRR, the liquefaction
// potential index and the footing's verdict.
#include <cmath>

#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::liquefaction() {
  const ReportInput::Project& p = *in_.project;
  const LiquefactionResult& r = *p.liquefaction;
  const bool cpt = r.test == PenetrationTest::kCpt;
  subheading(Text{"Verifica a liquefazione (NTC 2018 \u00a77.11.3.4)", "Liquefaction check (NTC 2018 \u00a77.11.3.4)"});
  para(escaped(std::string(t({"Prova in sito: ", "In-situ test: "})) + (cpt ? "CPT" : "SPT") + ", ") + "<code>" +
       escaped(p.liquefactionFile) + "</code>" +
       escaped(std::string(t({" (", " ("})) + std::to_string(r.points.size()) +
               t({" letture); magnitudo M", " readings); magnitude M"})) +
       "<sub>w</sub> = " + given(r.Mw) + "; a<sub>max</sub> / g = S<sub>S</sub> S<sub>T</sub> a<sub>g</sub> / g = " +
       factor(r.amax) + "; Z<sub>w</sub> = " + given(r.Zw) + " m; FS<sub>min</sub> = " + given(r.fsMin) +
       t({" (Circolare 2019 C7.11.3.4.3).", " (Circolare 2019 C7.11.3.4.3)."}));
  Table exclusion;
  exclusion.caption = escaped(t({"Condizioni di esclusione della verifica (NTC 2018 \u00a77.11.3.4.2)",
                                 "Conditions that exclude the check (NTC 2018 \u00a77.11.3.4.2)"}));
  exclusion.head = {escaped(t({"Condizione", "Condition"})), escaped(t({"Valore", "Value"})),
                    escaped(t({"Esito", "Outcome"}))};
  const auto met = [&](const ExclusionCondition& c) {
    return escaped(!c.evaluated ? t({"non valutata", "not evaluated"})
                   : c.met      ? t({"soddisfatta: la verifica si omette", "met: the check is omitted"})
                                : t({"non soddisfatta", "not met"}));
  };
  exclusion.rows = {
      {{t({"1. a<sub>max</sub> &lt; 0.1 g (campo libero)", "1. a<sub>max</sub> &lt; 0.1 g (free field)"})},
       {factor(r.amax) + " g", true}, {met(r.conditions[0])}},
      {{escaped(t({"2. falda a profondit\u00e0 media stagionale maggiore di 15 m (piano campagna orizzontale, "
                   "fondazioni superficiali)",
                   "2. seasonal water table deeper than 15 m (level ground, shallow footings)"}))},
       {"Z<sub>w</sub> = " + given(r.Zw) + " m", true}, {met(r.conditions[1])}},
      {{cpt ? t({"3. sabbie pulite con q<sub>c1N</sub> &gt; 180 in ogni lettura satura",
                 "3. clean sand with q<sub>c1N</sub> &gt; 180 at every saturated reading"})
            : t({"3. sabbie pulite con (N<sub>1</sub>)<sub>60</sub> &gt; 30 in ogni lettura satura",
                 "3. clean sand with (N<sub>1</sub>)<sub>60</sub> &gt; 30 at every saturated reading"})},
       {"FC \u2264 5 %" +
            (r.lowestDenseValue ? std::string("; ") + (cpt ? "q<sub>c1N,min</sub>" : "(N<sub>1</sub>)<sub>60,min</sub>") +
                                      " = " + factor(*r.lowestDenseValue) + " (" + std::to_string(r.judgedReadings) +
                                      t({" letture)", " readings)"})
                                : std::string()),
        true},
       {met(r.conditions[2])}},
      {{escaped(t({"4. granulometria esterna ai fusi della Fig. 7.11.1", "4. grading outside the zones of Fig. 7.11.1"}))},
       {escaped(t({"non indicata", "not given"}))}, {met(r.conditions[3])}},
  };
  exclusion.note = t({"La magnitudo M &lt; 5 era una circostanza delle NTC 2008 e non esclude la verifica secondo le "
                      "NTC 2018.",
                      "A magnitude M &lt; 5 was a circumstance of NTC 2008 and does not exclude the check under NTC "
                      "2018."});
  table(exclusion);
  // What the readings cover: the check is complete only where they reach.
  if (r.coverTop < r.coverBottom) {
    std::string text =
        std::string(t({"Profondit\u00e0 da coprire con le letture: da z = ", "Depths the readings must cover: from z = "})) +
        factor(r.coverTop) +
        t({" m (la pi\u00f9 profonda tra la quota della falda e quella del piano di posa) a z = ",
           " m (the water table or the base, the deeper) to z = "}) +
        factor(r.coverBottom) +
        t({" m (20 m dal piano campagna, o la base degli strati), con intervalli tra le letture non maggiori di ",
           " m (20 m below the ground surface, or the layers' bottom), with gaps between readings of at most "}) +
        factor(r.maxGap) + " m. ";
    if (r.covered()) {
      text += t({"Le letture le coprono.", "The readings cover them."});
    } else {
      text += t({"Profondit\u00e0 non coperte: ", "Depths not covered: "});
      for (std::size_t i = 0; i < r.uncovered.size(); ++i) {
        if (i == 6) {
          text += t({"; e altri ", "; and "}) + std::to_string(r.uncovered.size() - i) + t({" intervalli", " more"});
          break;
        }
        text += (i == 0 ? "" : "; ") + factor(r.uncovered[i].from) + "\u2013" + factor(r.uncovered[i].to) + " m";
      }
      text += t({". La verifica non \u00e8 completa: le combinazioni SLV non sono verificate "
                 "(liquefaction-not-covered) e la condizione 3 non pu\u00f2 escluderla.",
                 ". The check is not complete: the SLV combinations are not satisfied (liquefaction-not-covered), "
                 "and condition 3 cannot exclude it."});
    }
    para(text, !r.covered());
  }
  if (r.excluded) {
    para(t({"Almeno una condizione \u00e8 soddisfatta: la verifica a liquefazione pu\u00f2 essere omessa (NTC 2018 "
            "\u00a77.11.3.4.2).",
            "At least one condition is met: the liquefaction check may be omitted (NTC 2018 \u00a77.11.3.4.2)."}));
    return;
  }
  para(cpt ? t({"Metodo semplificato di Boulanger e Idriss (2014) per la CPT: q<sub>t</sub> = q<sub>c</sub> + (1 \u2212 a) "
                "u<sub>2</sub>; I<sub>c</sub> di Robertson e Wride (1998) e FC = 80 (I<sub>c</sub> + C<sub>FC</sub>) "
                "\u2212 137; q<sub>c1N</sub> = C<sub>N</sub> q<sub>t</sub> / P<sub>a</sub> e q<sub>c1Ncs</sub> = "
                "q<sub>c1N</sub> + \u0394q<sub>c1N</sub> (iterati); CRR<sub>7.5</sub> dalla q<sub>c1Ncs</sub>; "
                "r<sub>d</sub> di Idriss (1999); CSR = 0.65 (\u03c3<sub>v</sub> / \u03c3\u2032<sub>v</sub>) "
                "(a<sub>max</sub> / g) r<sub>d</sub>; FS<sub>L</sub> = CRR<sub>7.5</sub> MSF K<sub>\u03c3</sub> / CSR. "
                "Le letture con I<sub>c</sub> \u2265 2.6 (comportamento argilloso) non sono suscettibili.",
                "The simplified method of Boulanger and Idriss (2014) for the CPT: q<sub>t</sub> = q<sub>c</sub> + (1 "
                "\u2212 a) u<sub>2</sub>; I<sub>c</sub> of Robertson and Wride (1998) and FC = 80 (I<sub>c</sub> + "
                "C<sub>FC</sub>) \u2212 137; q<sub>c1N</sub> = C<sub>N</sub> q<sub>t</sub> / P<sub>a</sub> and "
                "q<sub>c1Ncs</sub> = q<sub>c1N</sub> + \u0394q<sub>c1N</sub> (iterated); CRR<sub>7.5</sub> from "
                "q<sub>c1Ncs</sub>; r<sub>d</sub> of Idriss (1999); CSR = 0.65 (\u03c3<sub>v</sub> / "
                "\u03c3\u2032<sub>v</sub>) (a<sub>max</sub> / g) r<sub>d</sub>; FS<sub>L</sub> = CRR<sub>7.5</sub> "
                "MSF K<sub>\u03c3</sub> / CSR. Readings with I<sub>c</sub> \u2265 2.6 (clay-like) are not "
                "susceptible."})
           : t({"Metodo semplificato di Boulanger e Idriss (2014) per la SPT: N<sub>60</sub> = N C<sub>E</sub> "
                "C<sub>B</sub> C<sub>R</sub> C<sub>S</sub>; (N<sub>1</sub>)<sub>60</sub> = C<sub>N</sub> "
                "N<sub>60</sub> e (N<sub>1</sub>)<sub>60cs</sub> = (N<sub>1</sub>)<sub>60</sub> + "
                "\u0394(N<sub>1</sub>)<sub>60</sub> (iterati); CRR<sub>7.5</sub> dalla (N<sub>1</sub>)<sub>60cs</sub>; "
                "r<sub>d</sub> di Idriss (1999); CSR = 0.65 (\u03c3<sub>v</sub> / \u03c3\u2032<sub>v</sub>) "
                "(a<sub>max</sub> / g) r<sub>d</sub>; FS<sub>L</sub> = CRR<sub>7.5</sub> MSF K<sub>\u03c3</sub> / CSR.",
                "The simplified method of Boulanger and Idriss (2014) for the SPT: N<sub>60</sub> = N C<sub>E</sub> "
                "C<sub>B</sub> C<sub>R</sub> C<sub>S</sub>; (N<sub>1</sub>)<sub>60</sub> = C<sub>N</sub> "
                "N<sub>60</sub> and (N<sub>1</sub>)<sub>60cs</sub> = (N<sub>1</sub>)<sub>60</sub> + "
                "\u0394(N<sub>1</sub>)<sub>60</sub> (iterated); CRR<sub>7.5</sub> from (N<sub>1</sub>)<sub>60cs</sub>; "
                "r<sub>d</sub> of Idriss (1999); CSR = 0.65 (\u03c3<sub>v</sub> / \u03c3\u2032<sub>v</sub>) "
                "(a<sub>max</sub> / g) r<sub>d</sub>; FS<sub>L</sub> = CRR<sub>7.5</sub> MSF K<sub>\u03c3</sub> / "
                "CSR."}));
  // The profile: FS_L with its threshold, and CSR against CRR, over depth.
  Chart fs;
  fs.title = t({"Coefficiente di sicurezza alla liquefazione", "Factor of safety against liquefaction"});
  fs.subtitle = "M = " + given(r.Mw) + ", a max = " + factor(r.amax) + " g, Zw = " + given(r.Zw) + " m";
  fs.xLabel = t({"profondit\u00e0 dal piano campagna z [m]", "depth below the ground surface z [m]"});
  fs.yLabel = t({"FS L, CSR, CRR", "FS L, CSR, CRR"});
  ChartSeries fsl{"FS L", "#1f77b4", false, false, {}};
  ChartSeries csr{"CSR", "#d62728", true, false, {}};
  ChartSeries crr{"CRR = CRR 7.5 MSF K\u03c3", "#2ca02c", false, true, {}};
  ChartSeries limit{"FS min = " + given(r.fsMin), "#7f7f7f", true, false, {}};
  for (const LiquefactionPoint& q : r.points) {
    const bool shown = q.saturated && q.sigmaVe > 0 && (!cpt || q.Ic > 0);
    const double capped = std::min(q.FS, 3.0);
    // A clay-like reading is not susceptible: it has no FS_L to draw.
    fsl.points.emplace_back(q.depth, shown && q.susceptible ? std::optional<double>(capped) : std::nullopt);
    csr.points.emplace_back(q.depth, shown ? std::optional<double>(q.CSR) : std::nullopt);
    const double resistance = q.CRR * q.MSF * q.Ksigma;
    crr.points.emplace_back(q.depth, shown && std::isfinite(resistance) ? std::optional<double>(resistance)
                                                                         : std::nullopt);
    limit.points.emplace_back(q.depth, r.fsMin);
  }
  fs.series = {fsl, csr, crr, limit};
  // The normalised resistance the CRR comes from.
  Chart resistance;
  resistance.title = cpt ? t({"Resistenza alla punta normalizzata", "Normalised cone resistance"})
                         : t({"Numero di colpi normalizzato", "Normalised blow count"});
  resistance.subtitle = fs.subtitle;
  resistance.xLabel = fs.xLabel;
  resistance.yLabel = cpt ? "q c1N, q c1Ncs" : "(N1)60, (N1)60cs";
  ChartSeries raw{cpt ? "q c1N" : "(N1)60", "#1f77b4", true, false, {}};
  ChartSeries clean{cpt ? "q c1Ncs" : "(N1)60cs", "#1f77b4", false, false, {}};
  for (const LiquefactionPoint& q : r.points) {
    const bool shown = q.saturated && q.sigmaVe > 0 && (!cpt || q.Ic > 0);
    raw.points.emplace_back(q.depth, shown ? std::optional<double>(q.penetration) : std::nullopt);
    clean.points.emplace_back(q.depth, shown ? std::optional<double>(q.clean) : std::nullopt);
  }
  resistance.series = {clean, raw};
  figure(renderChart(resistance),
         cpt ? t({"Profilo di q<sub>c1N</sub> e q<sub>c1Ncs</sub> con la profondit\u00e0 (letture sature)",
                  "Profile of q<sub>c1N</sub> and q<sub>c1Ncs</sub> with depth (saturated readings)"})
             : t({"Profilo di (N<sub>1</sub>)<sub>60</sub> e (N<sub>1</sub>)<sub>60cs</sub> con la profondit\u00e0 "
                  "(letture sature)",
                  "Profile of (N<sub>1</sub>)<sub>60</sub> and (N<sub>1</sub>)<sub>60cs</sub> with depth (saturated "
                  "readings)"}));
  figure(renderChart(fs), t({"Profilo di FS<sub>L</sub> (fino a 3), CSR e CRR con la profondit\u00e0",
                             "Profile of FS<sub>L</sub> (up to 3), CSR and CRR with depth"}));
  // The liquefiable intervals, each reading standing for half the way to its
  // neighbours.
  Table intervals;
  intervals.caption = t({"Strati liquefacibili (FS<sub>L</sub> &lt; FS<sub>min</sub>, saturi e suscettibili)",
                         "Liquefiable layers (FS<sub>L</sub> &lt; FS<sub>min</sub>, saturated and susceptible)"});
  intervals.head = {escaped(t({"Da z [m]", "From z [m]"})), escaped(t({"A z [m]", "To z [m]"})),
                    "FS<sub>L,min</sub>", escaped(t({"Letture", "Readings"}))};
  const std::size_t n = r.points.size();
  for (std::size_t i = 0; i < n;) {
    if (!r.points[i].liquefiable) {
      ++i;
      continue;
    }
    std::size_t j = i;
    double least = r.points[i].FS;
    while (j + 1 < n && r.points[j + 1].liquefiable) least = std::min(least, r.points[++j].FS);
    const double from = i == 0 ? r.points[i].depth : (r.points[i].depth + r.points[i - 1].depth) / 2;
    const double to = j + 1 == n ? r.points[j].depth : (r.points[j].depth + r.points[j + 1].depth) / 2;
    intervals.rows.push_back({{factor(from), true}, {factor(to), true}, {factor(least), true},
                              {std::to_string(j - i + 1), true}});
    i = j + 1;
  }
  if (r.unclassified != 0) {
    para(std::to_string(r.unclassified) +
         t({" letture non classificabili (\u03c3\u2032<sub>v</sub> \u2264 0, q<sub>t</sub> \u2264 \u03c3<sub>v</sub> o "
            "f<sub>s</sub> = 0): sotto la falda sono assunte liquefacibili, a favore di sicurezza.",
            " readings that cannot be classified (\u03c3\u2032<sub>v</sub> \u2264 0, q<sub>t</sub> \u2264 "
            "\u03c3<sub>v</sub> or f<sub>s</sub> = 0): below the water table they are taken as liquefiable, on the "
            "safe side."}));
  }
  if (intervals.rows.empty()) {
    para(t({"Nessuna lettura satura e suscettibile ha FS<sub>L</sub> &lt; FS<sub>min</sub>.",
            "No saturated, susceptible reading has FS<sub>L</sub> &lt; FS<sub>min</sub>."}));
  } else {
    table(intervals);
  }
  static const Text kClasses[] = {{"molto basso", "very low"}, {"basso", "low"}, {"alto", "high"},
                                  {"molto alto", "very high"}};
  para(std::string(t({"Indice del potenziale di liquefazione (Iwasaki et al., 1982): I<sub>L</sub> = \u222b<sub>0</sub>"
                      "<sup>20 m</sup> F (10 \u2212 0.5 z) dz, F = 1 \u2212 FS<sub>L</sub> dove FS<sub>L</sub> &lt; 1, "
                      "= ",
                      "Liquefaction potential index (Iwasaki et al., 1982): I<sub>L</sub> = \u222b<sub>0</sub>"
                      "<sup>20 m</sup> F (10 \u2212 0.5 z) dz, F = 1 \u2212 FS<sub>L</sub> where FS<sub>L</sub> &lt; 1, "
                      "= "})) +
       pressure(r.IL) + t({": potenziale ", ": potential "}) + t(kClasses[liquefactionClass(r.IL)]) +
       t({" (0 molto basso, fino a 5 basso, fino a 15 alto, oltre molto alto).",
          " (0 very low, up to 5 low, up to 15 high, beyond very high)."}));
  // The reconsolidation settlement, below the footing's reach too.
  para(std::string(t({"Cedimento di riconsolidazione post-sismica (deformazione volumetrica di Zhang, Robertson e "
                      "Brachman, 2002, per la CPT; di Idriss e Boulanger, 2008, per la SPT; sommata sulle letture sature "
                      "da z = ",
                      "Reconsolidation settlement after the earthquake (the volumetric strain of Zhang, Robertson and "
                      "Brachman, 2002, for the CPT; of Idriss and Boulanger, 2008, for the SPT; summed over the "
                      "saturated readings from z = "})) +
           factor(r.coverTop) + t({" m a z = ", " m to z = "}) + factor(r.coverBottom) + " m): s = " +
           factor(r.settlement * 1000) + " mm" +
           (r.sAdm ? std::string(t({" contro l'ammissibile ", " against the admissible "})) + factor(*r.sAdm * 1000) +
                         " mm: " + verdict(!r.settlementExceeds())
                   : std::string()) +
           ".",
       r.settlementExceeds());
  const bool liquefiable = liquefiableWithin(r, p.liquefactionTop, p.liquefactionBottom);
  const bool fails = liquefiable || !r.covered() || r.settlementExceeds();
  const double thickness = liquefiableThickness(r, p.liquefactionTop, p.liquefactionBottom);
  para(std::string(t({"Profondit\u00e0 d'interesse della fondazione: dal piano di posa, z = ",
                      "The depth that matters for the footing: from the base, z = "})) +
           factor(p.liquefactionTop) + t({" m, alla profondit\u00e0 della superficie di rottura, z = ",
                                          " m, to the depth of its failure surface, z = "}) +
           factor(p.liquefactionBottom) + t({" m; spessore liquefacibile in essa ", " m; the liquefiable thickness "
                                             "within it "}) +
           factor(thickness) + " m. " + t({"Esito: ", "Outcome: "}) + verdict(!fails) +
           (liquefiable ? t({" \u2013 le combinazioni SLV non sono verificate (FS<sub>L</sub> &lt; FS<sub>min</sub> "
                             "entro la profondit\u00e0 d'interesse).",
                             " \u2013 the SLV combinations are not satisfied (FS<sub>L</sub> &lt; FS<sub>min</sub> "
                             "within the depth that matters)."})
            : !r.covered() ? t({" \u2013 le combinazioni SLV non sono verificate: la prova non copre tutte le "
                                "profondit\u00e0 da verificare.",
                                " \u2013 the SLV combinations are not satisfied: the test does not cover every depth "
                                "to check."})
            : fails ? t({" \u2013 le combinazioni SLV non sono verificate: il cedimento di riconsolidazione supera "
                         "l'ammissibile.",
                         " \u2013 the SLV combinations are not satisfied: the reconsolidation settlement exceeds the "
                         "admissible one."})
                    : "."),
       fails);
}

}  // namespace korvanel::study::report
