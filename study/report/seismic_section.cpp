// SPDX-License-Identifier: Apache-2.0
// The seismic action and the SLV: the site, the coefficients and the kinematic factors.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

void Report::seismic() {
  const ReportInput::Project& p = *in_.project;
  const SeismicCoefficients& k = *p.seismic;
  section({"Azione sismica e verifica allo SLV", "Seismic action and the SLV check"});
  Table site;
  site.caption = escaped(t({"Parametri sismici (SLV)", "Seismic parameters (SLV)"}));
  site.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Valore", "Value"})), escaped(t({"Fonte", "Source"}))};
  if (k.fromSite) {
    const SeismicSite& s = *p.site;
    site.rows.push_back({{"a<sub>g</sub> / g"}, {given(*s.ag), true}, {escaped(t({"pericolosit\u00e0 del sito", "site hazard"}))}});
    site.rows.push_back({{"F<sub>0</sub>"}, {given(*s.F0), true}, {escaped(t({"pericolosit\u00e0 del sito", "site hazard"}))}});
    site.rows.push_back({{"T*<sub>C</sub> [s]"}, {given(*s.TcStar), true}, {escaped(t({"pericolosit\u00e0 del sito", "site hazard"}))}});
    site.rows.push_back({{escaped(t({"Categoria di sottosuolo", "Subsoil category"}))}, {escaped(s.subsoil)}, {"NTC 2018 \u00a73.2.2"}});
    site.rows.push_back({{escaped(t({"Categoria topografica", "Topographic category"}))}, {escaped(s.topography)}, {"NTC 2018 \u00a73.2.2"}});
    // S_S with the numbers of its category's formula and bounds.
    std::string ss = "S<sub>S</sub>";
    if (const std::optional<AmplificationRow> row = stratigraphicRow(s.subsoil)) {
      const auto two = [](long double v) { return formatReal(static_cast<double>(v), 0, 2); };
      if (row->b == 0) {
        ss += " = " + two(row->a);
      } else {
        ss += " = " + two(row->a) + " \u2212 " + two(row->b) + " F<sub>0</sub> a<sub>g</sub> / g = " + two(row->a) +
              " \u2212 " + two(row->b) + " \u00b7 " + given(*s.F0) + " \u00b7 " + given(*s.ag) + ", " +
              t({"entro ", "within "}) + two(row->lower) + " \u2264 S<sub>S</sub> \u2264 " + two(row->upper);
      }
    }
    site.rows.push_back({{ss}, {factor(k.SS), true}, {"NTC 2018 \u00a73.2.3.2.1, Tab. 3.2.IV"}});
    site.rows.push_back({{"S<sub>T</sub>"}, {factor(k.ST), true}, {"NTC 2018 Tab. 3.2.V"}});
    site.rows.push_back({{"a<sub>max</sub> / g = S<sub>S</sub> S<sub>T</sub> a<sub>g</sub> / g"}, {factor(k.amax), true},
                         {"NTC 2018 \u00a73.2.3.2.1, \u00a77.11.3.5.2"}});
    site.rows.push_back({{"\u03b2<sub>s</sub>"}, {given(k.betaS), true},
                         {escaped(s.betaS ? t({"dal file di progetto", "from the project file"})
                                          : t({"NTC 2018 Tab. 7.11.I (SLV), per analogia: vedi la nota",
                                               "NTC 2018 Tab. 7.11.I (SLV), by analogy: see the note"}))}});
  }
  // The reference period and the return period the hazard values are for.
  if (k.TR && p.site) {
    const SeismicSite& s = *p.site;
    site.rows.push_back({{"V<sub>N</sub> [" + std::string(t({"anni", "years"})) + "]"}, {given(*s.VN), true},
                         {"NTC 2018 \u00a72.4.1, Tab. 2.4.I"}});
    site.rows.push_back({{"C<sub>U</sub>"}, {given(s.CU ? *s.CU : 1.0), true},
                         {escaped(s.CU ? std::string("NTC 2018 \u00a72.4.2, Tab. 2.4.II")
                                       : std::string(t({"NTC 2018 Tab. 2.4.II (classe II, non indicata nel file)",
                                                        "NTC 2018 Tab. 2.4.II (class II, not given in the file)"})))}});
    site.rows.push_back({{"V<sub>R</sub> = V<sub>N</sub> C<sub>U</sub> [" + std::string(t({"anni", "years"})) + "]"},
                         {given(*k.VR), true},
                         {escaped(t({"NTC 2018 \u00a72.4.3 (almeno 35 anni)", "NTC 2018 \u00a72.4.3 (at least 35 years)"}))}});
    site.rows.push_back({{"P<sub>VR</sub>"}, {given(*k.PVR), true},
                         {escaped(s.PVR ? t({"dal file di progetto", "from the project file"})
                                        : std::string("NTC 2018 Tab. 3.2.I (SLV)"))}});
    site.rows.push_back({{"T<sub>R</sub> = \u2212V<sub>R</sub> / ln(1 \u2212 P<sub>VR</sub>) [" +
                          std::string(t({"anni", "years"})) + "]"},
                         {formatReal(*k.TR, 0, 1), true}, {"NTC 2018 \u00a73.2.1, Circolare 2019 C3.2.1"}});
  }
  site.rows.push_back({{"k<sub>h</sub> = \u03b2<sub>s</sub> a<sub>max</sub> / g"}, {given(k.kh), true},
                       {k.fromSite ? "NTC 2018 \u00a77.11.3.5.2 (eq. 7.11.3), Circolare 2019 C7.11.5.3.1"
                                   : escaped(t({"dal file di progetto", "from the project file"}))}});
  site.rows.push_back({{"k<sub>v</sub> = \u00b1 0.5 k<sub>h</sub>"}, {given(k.kv), true},
                       {t({"non impiegato: i fattori cinematici dipendono dal solo k<sub>h</sub>",
                           "not used: the kinematic factors depend on k<sub>h</sub> alone"})}});
  if (k.fromSite) {
    site.note = t({"\u03b2<sub>s</sub>: le NTC 2018 non danno un coefficiente di riduzione per l'effetto cinematico sulle "
                   "fondazioni superficiali (\u00a77.11.5.3.1); si adotta per analogia quello dei pendii, Tab. 7.11.I "
                   "(\u00a77.11.3.5.2: 0.38 allo SLV). La scelta "
                   "cautelativa \u00e8 \u03b2<sub>s</sub> = 1, k<sub>h</sub> = a<sub>max</sub> / g "
                   "([seismic] beta_s = 1).",
                   "\u03b2<sub>s</sub>: NTC 2018 gives no reduction coefficient for the kinematic effect on shallow "
                   "foundations (\u00a77.11.5.3.1); the slopes' coefficient of Tab. 7.11.I is taken by analogy "
                   "(\u00a77.11.3.5.2: 0.38 at the SLV). The cautious choice "
                   "is \u03b2<sub>s</sub> = 1, k<sub>h</sub> = a<sub>max</sub> / g ([seismic] beta_s = 1)."});
    if (!k.TR) {
      site.note += t({" V<sub>N</sub> e C<sub>U</sub> non sono indicati ([seismic] VN, CU): a<sub>g</sub>, F<sub>0</sub> e "
                      "T*<sub>C</sub> sono assunti come dati per il periodo di ritorno dello SLV.",
                      " V<sub>N</sub> and C<sub>U</sub> are not given ([seismic] VN, CU): a<sub>g</sub>, F<sub>0</sub> "
                      "and T*<sub>C</sub> are taken as given for the SLV's return period."});
    }
  }
  table(site);
  const bool wall = in_.limitStates && in_.limitStates->overturning;
  para(std::string(t({"Effetto inerziale: l'inclinazione e l'eccentricit\u00e0 del carico della combinazione sismica. "
                      "Effetto cinematico (Paolucci e Pecker, 1997; NTC 2018 \u00a77.11.5.3.1, Circolare 2019 "
                      "C7.11.5.3.1): fattori z sui termini N<sub>q</sub>, N<sub>\u03b3</sub> e N<sub>c</sub> del carico "
                      "limite (in condizioni non drenate solo z<sub>c</sub>). ",
                      "Inertial effect: the inclination and eccentricity of the seismic combination's load. Kinematic "
                      "effect (Paolucci and Pecker, 1997; NTC 2018 \u00a77.11.5.3.1, Circolare 2019 C7.11.5.3.1): "
                      "factors z on the N<sub>q</sub>, N<sub>\u03b3</sub> and N<sub>c</sub> terms of the limit pressure "
                      "(undrained: z<sub>c</sub> alone). "})) +
       (wall ? t({"Resistenze della fondazione del muro di sostegno con \u03b3<sub>R</sub> = ",
                  "Resistances of the retaining wall's base with \u03b3<sub>R</sub> = "}) +
                   oneDecimal(kSeismicWallResistance.bearing) + t({" (carico limite), ", " (bearing), "}) +
                   oneDecimal(kSeismicWallResistance.sliding) + t({" (scorrimento) e ", " (sliding) and "}) +
                   oneDecimal(in_.limitStates->overturning->seismicResistance) +
                   t({" (ribaltamento), NTC 2018 Tab. 7.11.III, sui parametri caratteristici.",
                      " (overturning), NTC 2018 Tab. 7.11.III, on the characteristic parameters."})
             : t({"Resistenze con \u03b3<sub>R</sub> = ", "Resistances with \u03b3<sub>R</sub> = "}) +
                   oneDecimal(kSeismicResistance.bearing) + t({" (carico limite) e ", " (bearing) and "}) +
                   oneDecimal(kSeismicResistance.sliding) +
                   t({" (scorrimento), NTC 2018 Tab. 7.11.II, sui parametri caratteristici.",
                      " (sliding), NTC 2018 Tab. 7.11.II, on the characteristic parameters."})));
  const std::string kh = given(k.kh);
  const std::string fi = given(in_.input.Fi);
  for (const CombinationResult& r : in_.combinations) {
    if (r.kind != CombinationKind::kSlv || !r.QlimD) continue;
    if (r.analysis == Analysis::kDrained) {
      formula("z<sub>q</sub> = z<sub>\u03b3</sub> = (1 \u2212 " + kh + " / tan " + fi + "\u00b0)<sup>0.35</sup> = " +
              formatReal(r.kinematic.zq, 0, 4));
    }
    formula("z<sub>c</sub> = 1 \u2212 0.32 \u00b7 " + kh + " = " + formatReal(r.kinematic.zc, 0, 4));
    break;
  }
  if (p.liquefaction) liquefaction();
}

}  // namespace korvanel::study::report
