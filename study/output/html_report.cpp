// SPDX-License-Identifier: Apache-2.0
#include "study/output/html_report.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "console/format_real.h"
#include "model/fields.h"
#include "study/core/warnings.h"
#include "study/output/csv.h"
#include "study/output/svg.h"

namespace korvanel::study {
namespace {

// A text in the report's two languages.
struct Text {
  const char* it;
  const char* en;
};

class Writer {
 public:
  explicit Writer(Language language) : language_(language) {}
  const char* t(const Text& text) const { return language_ == Language::kItalian ? text.it : text.en; }
  Writer& raw(std::string_view s) {
    out_ += s;
    return *this;
  }
  Writer& text(std::string_view s) {
    out_ += xmlText(std::string(s));
    return *this;
  }
  Writer& tr(const Text& s) { return text(t(s)); }
  // A text of the report's own that carries markup (sub- and superscripts).
  Writer& markup(const Text& s) { return raw(t(s)); }
  std::string take() { return std::move(out_); }
  bool italian() const { return language_ == Language::kItalian; }

 private:
  Language language_;
  std::string out_;
};

// A value with the calculator's digits: 3 decimals for factors, ratios,
// lengths and unit weights, 2 for pressures, stresses, moduli and indices.
std::string factor(double v) { return formatReal(v, 0, 3); }
std::string pressure(double v) { return formatReal(v, 0, 2); }
// An input as given: the shortest text that reads back to the same double.
std::string given(double v) { return shortestText(v); }

// Italian meanings of the fifteen inputs, in the order of kInputFields.
constexpr std::array<const char*, 15> kMeaningsIt = {
    "peso di volume del terreno sopra il piano di posa",
    "peso di volume del terreno sotto il piano di posa",
    "peso di volume dell'acqua",
    "inclinazione del piano campagna",
    "coefficiente di spinta a riposo",
    "coefficiente di Poisson",
    "eccentricit\u00e0 del carico",
    "carico verticale per metro di fondazione",
    "carico orizzontale per metro di fondazione",
    "angolo di attrito",
    "profondit\u00e0 della falda dal piano campagna",
    "larghezza della fondazione",
    "profondit\u00e0 del piano di posa",
    "coesione",
    "rapporto larghezza / lunghezza (0 per la striscia)",
};

constexpr const char* kStyle = R"(
body { font-family: "DejaVu Serif", Georgia, serif; font-size: 10.5pt; line-height: 1.35; color: #111;
       max-width: 180mm; margin: 0 auto; padding: 8mm 0; }
header { border-bottom: 2px solid #333; margin-bottom: 6mm; }
header h1 { font-size: 17pt; margin: 0 0 2mm 0; }
header p { margin: 0.5mm 0; }
h2 { font-size: 13pt; border-bottom: 1px solid #999; margin-top: 7mm; break-after: avoid; }
h3 { font-size: 11pt; margin-bottom: 1mm; break-after: avoid; }
table { border-collapse: collapse; margin: 2mm 0 3mm 0; break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 0.6mm 2mm; text-align: left; vertical-align: top; }
th { background: #eee; }
td.n { text-align: right; font-family: "DejaVu Sans Mono", monospace; }
p.f { margin: 1mm 0 1mm 4mm; break-inside: avoid; }
pre { background: #f6f6f6; border: 1px solid #ddd; padding: 2mm; font-size: 9pt; break-inside: avoid;
      white-space: pre-wrap; }
.pass { color: #185c18; font-weight: bold; }
.fail { color: #a01010; font-weight: bold; }
figure { margin: 2mm 0; break-inside: avoid; }
figure svg { width: 100%; height: auto; }
@page { size: A4; margin: 18mm 16mm 20mm 16mm;
        @bottom-center { content: counter(page) " / " counter(pages); font-size: 9pt; } }
@media print { body { max-width: none; padding: 0; } }
)";

class Report {
 public:
  explicit Report(const ReportInput& in) : in_(in), w_(in.language) {}

  std::string render() {
    w_.raw("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"")
        .raw(w_.italian() ? "it" : "en")
        .raw("\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>")
        .text(in_.title)
        .raw("</title>\n<style>")
        .raw(kStyle)
        .raw("</style>\n</head>\n<body>\n");
    heading();
    inputs();
    method();
    if (in_.project) {
      actions();
      if (in_.project->seismic) seismic();
      projectChecks();
      if (in_.project->settlement) settlements();
    } else {
      results();
      if (in_.undrained) undrainedResults();
      if (in_.limitStates) checks();
    }
    if (in_.reliability) reliability();
    if (in_.chartSvg) chart();
    program();
    warnings();
    w_.raw("</section>\n</body>\n</html>\n");
    return w_.take();
  }

 private:
  void section(const Text& heading) {
    if (number_ > 0) w_.raw("</section>\n");
    ++number_;
    w_.raw("<section>\n<h2>").text(std::to_string(number_) + ". ").tr(heading).raw("</h2>\n");
  }
  // A formula line, or a formula with its numbers substituted: `html` is
  // markup written here from numbers, not text from outside.
  void formula(std::string_view html) { w_.raw("<p class=\"f\">").raw(html).raw("</p>\n"); }
  void row(std::initializer_list<std::string> cells, std::initializer_list<bool> numeric = {}) {
    w_.raw("<tr>");
    auto n = numeric.begin();
    for (const std::string& c : cells) {
      const bool right = n != numeric.end() && *n;
      if (n != numeric.end()) ++n;
      w_.raw(right ? "<td class=\"n\">" : "<td>").text(c).raw("</td>");
    }
    w_.raw("</tr>\n");
  }
  void headRow(std::initializer_list<Text> cells) {
    w_.raw("<tr>");
    for (const Text& c : cells) w_.raw("<th>").tr(c).raw("</th>");
    w_.raw("</tr>\n");
  }

  // The unit as a reader writes it: superscripts, "gradi" in Italian.
  std::string unitText(std::string_view unit) const {
    if (unit.empty()) return "\u2013";
    if (unit == "kN/m3") return "kN/m\u00b3";
    if (unit == "kN/m2") return "kN/m\u00b2";
    if (unit == "degrees") return w_.t({"gradi", "degrees"});
    return std::string(unit);
  }

  void heading() {
    w_.raw("<header>\n<h1>").text(in_.title).raw("</h1>\n");
    w_.raw("<p>").tr({"Calcolo del carico limite di una fondazione superficiale nastriforme",
                      "Limit bearing pressure of a shallow strip foundation"})
        .raw("</p>\n");
    if (!in_.site.empty()) w_.raw("<p>").tr({"Sito: ", "Site: "}).text(in_.site).raw("</p>\n");
    if (!in_.engineer.empty()) w_.raw("<p>").tr({"Progettista: ", "Engineer: "}).text(in_.engineer).raw("</p>\n");
    w_.raw("<p>").tr({"Data del calcolo: ", "Date of the calculation: "}).text(in_.date).raw("</p>\n</header>\n");
  }

  void inputs() {
    section({"Dati di ingresso", "Inputs"});
    w_.raw("<p>").tr({"Valori caratteristici (k), dal file ", "Characteristic values (k), from the file "})
        .raw("<code>").text(in_.caseName).raw("</code>")
        .tr({" con le modifiche della riga di comando.", " with the changes of the command line."}).raw("</p>\n");
    w_.raw("<table>\n");
    headRow({{"Simbolo", "Symbol"}, {"Significato", "Meaning"}, {"Unit\u00e0", "Unit"}, {"Valore (k)", "Value (k)"}});
    for (std::size_t i = 0; i < kInputFields.size(); ++i) {
      const InputField& f = kInputFields[i];
      // A project's loads are its load cases (next section).
      if (in_.project && (f.name == "V" || f.name == "H" || f.name == "ecc")) continue;
      row({std::string(f.name), w_.italian() ? kMeaningsIt[i] : std::string(f.meaning),
           unitText(f.unit), given(in_.input.*f.member)},
          {false, false, false, true});
    }
    if (in_.project && in_.project->cu) {
      row({"cu", w_.t({"resistenza al taglio non drenata", "undrained shear strength"}), unitText("kN/m2"),
           given(*in_.project->cu)},
          {false, false, false, true});
    }
    w_.raw("</table>\n<h3>").tr({"Il file di ingresso, come letto", "The input file, as read"}).raw("</h3>\n<pre>")
        .text(in_.caseBytes)
        .raw("</pre>\n");
  }

  void method() {
    section({"Metodo", "Method"});
    w_.raw("<p>")
        .tr({"Formule di Vesi\u0107 per fondazioni superficiali, come le calcola il programma (\u03c6 = Fi, "
             "c = C, angoli in gradi):",
             "Vesi\u0107's formulas for shallow foundations, as the program computes them (\u03c6 = Fi, "
             "c = C, angles in degrees):"})
        .raw("</p>\n");
    formula("K<sub>p</sub> = (1 + sin \u03c6) / (1 \u2212 sin \u03c6)");
    formula("N<sub>q</sub> = e<sup>\u03c0 tan \u03c6</sup> \u00b7 K<sub>p</sub>");
    formula(std::string("N<sub>c</sub> = (N<sub>q</sub> \u2212 1) \u00b7 cot \u03c6 ") + w_.t({"(0 se c = 0)", "(0 when c = 0)"}));
    formula("N<sub>\u03b3</sub> = 2 (N<sub>q</sub> + 1) tan \u03c6");
    w_.raw("<p>").markup({"Posizione della falda: profonda (Z<sub>w</sub> \u2265 D + B), entro B sotto il piano di posa "
                      "(D \u2264 Z<sub>w</sub> &lt; D + B: peso medio \u03b3<sub>M</sub> su B), sopra il piano di "
                      "posa (Z<sub>w</sub> &lt; D: sovraccarico ridotto e spinta dell'acqua aggiunta).",
                      "Water table: deep (Z<sub>w</sub> \u2265 D + B), within B below the base (D \u2264 "
                      "Z<sub>w</sub> &lt; D + B: mean unit weight \u03b3<sub>M</sub> over B), above the base "
                      "(Z<sub>w</sub> &lt; D: reduced overburden, the water pressure added)."}).raw("</p>\n");
    formula("q<sub>lim</sub> = q N<sub>q</sub> + c N<sub>c</sub> + \u00bd B \u03b3 N<sub>\u03b3</sub>, "
            "q = \u03b3<sub>1</sub> D");
    formula("B\u2033 = B \u2212 2 e; m = (2 + B/L) / (1 + B/L); tan \u03b8 = H / V");
    formula("i<sub>q</sub> = (1 \u2212 tan \u03b8)<sup>m</sup>; i<sub>c</sub> = i<sub>q</sub> \u2212 "
            "(1 \u2212 i<sub>q</sub>) / (N<sub>c</sub> tan \u03c6); i<sub>\u03b3</sub> = "
            "(1 \u2212 tan \u03b8)<sup>m+1</sup>");
    formula("q<sub>lim</sub> = q N<sub>q</sub> i<sub>q</sub> + c N<sub>c</sub> i<sub>c</sub> + \u00bd B\u2033 "
            "\u03b3 N<sub>\u03b3</sub> i<sub>\u03b3</sub>");
    formula("b<sub>q</sub> = cos \u03c9 (1 \u2212 tan \u03c9)<sup>2</sup>; b<sub>c</sub> = b<sub>q</sub> \u2212 "
            "(1 \u2212 b<sub>q</sub>) / (N<sub>c</sub> tan \u03c6); b<sub>\u03b3</sub> = b<sub>q</sub> / cos "
            "\u03c9");
    formula("q<sub>lim</sub> = q N<sub>q</sub> i<sub>q</sub> b<sub>q</sub> + c N<sub>c</sub> i<sub>c</sub> "
            "b<sub>c</sub> + \u00bd B\u2033 \u03b3 N<sub>\u03b3</sub> i<sub>\u03b3</sub> b<sub>\u03b3</sub>");
    formula(std::string("Q<sub>ese</sub> = V / B; Q<sub>ese</sub> &lt; Q<sub>lim</sub>: ") +
            w_.t({"verificato, altrimenti \u201c!!\u201d", "safe, otherwise \u201c!!\u201d"}));
    formula(std::string("\u03c3\u2032<sub>v</sub>, \u03c3\u2032<sub>h</sub> = k<sub>0</sub> \u03c3\u2032<sub>v</sub>, "
                        "\u03c3\u2032<sub>m</sub> = (\u03c3\u2032<sub>v</sub> + \u03c3\u2032<sub>h</sub>) / 2 ") +
            w_.t({"alla profondit\u00e0 D + B/2", "at depth D + B/2"}));
    formula("E = 3500 \u221a\u03c3\u2032<sub>m</sub>; G = E / (2 (1 + \u03bd)); I<sub>r</sub> = G / (c + "
            "\u03c3\u2032<sub>m</sub> tan \u03c6)");
    formula(std::string("I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 B/L) cot(45\u00b0 \u2212 \u03c6/2)</sup>; "
                        "I<sub>r</sub> &gt; I<sub>r,crit</sub>: ") +
            w_.t({"rottura generale", "general shear failure"}));
    if (in_.undrained) {
      w_.raw("<h3>").tr({"Analisi non drenata (tensioni totali, \u03c6 = 0)", "Undrained analysis (total stress, \u03c6 = 0)"})
          .raw("</h3>\n<p>")
          .tr({"EN 1997-1 Appendice D.3, con il fattore di inclinazione del pendio di Vesi\u0107; \u03b3\u2081 \u00e8 il "
               "peso di volume totale, la falda non entra.",
               "EN 1997-1 Annex D.3, with Vesi\u0107's ground-slope factor; \u03b3\u2081 is the total unit weight, "
               "the water table does not enter."})
          .raw("</p>\n");
      formula("N<sub>c</sub> = \u03c0 + 2; q = \u03b3<sub>1</sub> D; s<sub>c</sub> = 1 + 0.2 B\u2033 / L\u2032, "
              "L\u2032 = B / (B/L)");
      formula("i<sub>c</sub> = \u00bd (1 + \u221a(1 \u2212 H / (B\u2033 c<sub>u</sub>))); g<sub>c</sub> = 1 \u2212 "
              "2\u03c9 / (\u03c0 + 2)");
      formula("q<sub>lim</sub> = N<sub>c</sub> c<sub>u</sub> + q; N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> "
              "i<sub>c</sub> + q; N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> i<sub>c</sub> g<sub>c</sub> + q");
    }
    w_.raw("<p>").tr({"Aritmetica: intermedi in precisione estesa (80 bit, mantissa di 64 bit), ogni grandezza "
                      "memorizzata arrotondata a double; l'ordine delle operazioni \u00e8 quello delle formule.",
                      "Arithmetic: intermediates in extended precision (80 bits, 64-bit significand), every stored "
                      "quantity rounded to double; the operations in the order the formulas write."})
        .raw("</p>\n");
  }

  void results() {
    section({"Risultati", "Results"});
    const BearingResults& r = in_.results;
    const FoundationCase& c = in_.input;
    if (in_.failure.code != 0) {
      w_.raw("<p class=\"fail\">")
          .tr({"Il calcolo si interrompe: operazione non valida in ", "The computation stops: a failed operation in "})
          .text(std::string(siteName(in_.failure.site)))
          .text(" (" + std::to_string(in_.failure.code) + ").")
          .raw("</p>\n");
      return;
    }
    w_.raw("<table>\n");
    headRow({{"Condizioni ideali", "Ideal conditions"}, {"", ""}, {"+ ecc. + incl. carico", "+ eccentric, inclined load"},
             {"", ""}, {"+ incl. piano campagna", "+ inclined ground"}, {"", ""}});
    row({"Kp", factor(r.Kp), "B\u2033 [m]", factor(r.Bred), "Bq", factor(r.Bq)}, {false, true, false, true, false, true});
    row({"GamM [kN/m\u00b3]", factor(r.GamM), "m", factor(r.m), "Bc", factor(r.Bc)}, {false, true, false, true, false, true});
    row({"Nq", factor(r.Nq), "TanT", factor(r.TanT), "Bg", factor(r.Bg)}, {false, true, false, true, false, true});
    row({"Nc", factor(r.Nc), "Iq", factor(r.Iq), "Qlim [kN/m\u00b2]", pressure(r.QlimGround)},
        {false, true, false, true, false, true});
    row({"Ng", factor(r.Ng), "Ic", factor(r.Ic), "", ""}, {false, true, false, true});
    row({"Qlim [kN/m\u00b2]", pressure(r.QlimIdeal), "Ig", factor(r.Ig), "", ""}, {false, true, false, true});
    row({"", "", "Qlim [kN/m\u00b2]", pressure(r.QlimLoad), "", ""}, {false, false, false, true});
    row({"", std::string(r.VerdictIdeal), "", std::string(r.VerdictLoad), "", std::string(r.VerdictGround)});
    w_.raw("</table>\n<table>\n");
    row({"Qese [kN/m\u00b2]", pressure(r.Qese), "Ir,crit", pressure(r.IrCrit), "Ir", pressure(r.Ir)},
        {false, true, false, true, false, true});
    row({"SigPv [kN/m\u00b2]", pressure(r.SigPv), "SigPh [kN/m\u00b2]", pressure(r.SigPh), "SigPm [kN/m\u00b2]",
         pressure(r.SigPm)},
        {false, true, false, true, false, true});
    row({"E [kN/m\u00b2]", pressure(r.E), "G [kN/m\u00b2]", pressure(r.G), "", ""}, {false, true, false, true});
    row({"", std::string(r.FailureMode), "", "", "", ""});
    w_.raw("</table>\n<h3>").tr({"Le formule con i loro numeri", "The formulas with their numbers"}).raw("</h3>\n");
    const std::string fi = given(c.Fi);
    const std::string om = given(c.omega);
    formula("K<sub>p</sub> = (1 + sin " + fi + "\u00b0) / (1 \u2212 sin " + fi + "\u00b0) = " + factor(r.Kp));
    formula("N<sub>q</sub> = e<sup>\u03c0 \u00b7 tan " + fi + "\u00b0</sup> \u00b7 " + factor(r.Kp) + " = " +
        factor(r.Nq));
    if (c.C != 0) {
      formula("N<sub>c</sub> = (" + factor(r.Nq) + " \u2212 1) \u00b7 cot " + fi + "\u00b0 = " + factor(r.Nc));
    } else {
      formula("N<sub>c</sub> = 0 (c = 0)");
    }
    formula("N<sub>\u03b3</sub> = 2 \u00b7 (" + factor(r.Nq) + " + 1) \u00b7 tan " + fi + "\u00b0 = " + factor(r.Ng));
    formula("B\u2033 = " + given(c.B) + " \u2212 2 \u00b7 " + given(c.ecc) + " = " + factor(r.Bred) + " m");
    formula("m = (2 + " + given(c.BsuL) + ") / (1 + " + given(c.BsuL) + ") = " + factor(r.m));
    formula("tan \u03b8 = " + given(c.H) + " / " + given(c.V) + " = " + factor(r.TanT));
    formula("i<sub>q</sub> = (1 \u2212 " + factor(r.TanT) + ")<sup>" + factor(r.m) + "</sup> = " + factor(r.Iq));
    formula("i<sub>\u03b3</sub> = (1 \u2212 " + factor(r.TanT) + ")<sup>" + factor(r.m) + " + 1</sup> = " +
        factor(r.Ig));
    formula("b<sub>q</sub> = cos " + om + "\u00b0 \u00b7 (1 \u2212 tan " + om + "\u00b0)<sup>2</sup> = " + factor(r.Bq));
    formula("b<sub>\u03b3</sub> = " + factor(r.Bq) + " / cos " + om + "\u00b0 = " + factor(r.Bg));
    formula("Q<sub>lim</sub>: " + pressure(r.QlimIdeal) + ", " + pressure(r.QlimLoad) + ", " + pressure(r.QlimGround) +
        " kN/m\u00b2");
    formula("Q<sub>ese</sub> = " + given(c.V) + " / " + given(c.B) + " = " + pressure(r.Qese) + " kN/m\u00b2");
    formula("\u03c3\u2032<sub>h</sub> = " + given(c.ko) + " \u00b7 " + pressure(r.SigPv) + " = " + pressure(r.SigPh) +
        "; \u03c3\u2032<sub>m</sub> = (" + pressure(r.SigPv) + " + " + pressure(r.SigPh) + ") / 2 = " +
        pressure(r.SigPm) + " kN/m\u00b2");
    formula("E = 3500 \u00b7 \u221a" + pressure(r.SigPm) + " = " + pressure(r.E) + "; G = " + pressure(r.E) +
        " / (2 \u00b7 (1 + " + given(c.ni) + ")) = " + pressure(r.G) + " kN/m\u00b2");
    formula("I<sub>r</sub> = " + pressure(r.G) + " / (" + given(c.C) + " + " + pressure(r.SigPm) + " \u00b7 tan " + fi +
        "\u00b0) = " + pressure(r.Ir) + "; I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 \u00b7 " +
        given(c.BsuL) + ") cot(45\u00b0 \u2212 " + fi + "\u00b0/2)</sup> = " + pressure(r.IrCrit));
    w_.raw("<p>").tr({"Esito: ", "Outcome: "}).text(std::string(r.VerdictIdeal) + ", " +
                                                       std::string(r.VerdictLoad) + ", " +
                                                       std::string(r.VerdictGround) + "; " +
                                                       std::string(r.FailureMode))
        .raw("</p>\n");
  }
  void undrainedResults() {
    const ReportInput::Undrained& u = *in_.undrained;
    const BearingResults& r = u.results;
    w_.raw("<h3>").tr({"Analisi non drenata", "Undrained analysis"}).text(", c_u = " + given(u.cu) + " kN/m\u00b2")
        .raw("</h3>\n");
    if (u.failure.code != 0) {
      w_.raw("<p class=\"fail\">")
          .tr({"Il calcolo si interrompe in ", "The computation stops at "})
          .text(std::string(siteName(u.failure.site)) + " (" + std::to_string(u.failure.code) + ")")
          .tr({": la base non sopporta il carico orizzontale o un dato non \u00e8 valido.",
               ": the base cannot carry the horizontal load, or an input is not valid."})
          .raw("</p>\n");
      return;
    }
    w_.raw("<table>\n");
    row({"Nc", factor(r.Nc), "B\u2033 [m]", factor(r.Bred), "ic", factor(r.Ic), "gc", factor(r.Bc)},
        {false, true, false, true, false, true, false, true});
    row({"Qlim [kN/m\u00b2]", pressure(r.QlimIdeal), "Qlim [kN/m\u00b2]", pressure(r.QlimLoad), "Qlim [kN/m\u00b2]",
         pressure(r.QlimGround), "Qese", pressure(r.Qese)},
        {false, true, false, true, false, true, false, true});
    row({"", std::string(r.VerdictIdeal), "", std::string(r.VerdictLoad), "", std::string(r.VerdictGround), "", ""});
    w_.raw("</table>\n");
    formula("Q<sub>lim</sub> = " + factor(r.Nc) + " \u00b7 " + given(u.cu) + " + " + given(in_.input.Gam1) + " \u00b7 " +
        given(in_.input.D) + " = " + pressure(r.QlimIdeal) + " kN/m\u00b2");
  }

  // The code and where its partial factors come from.
  void checksSource(const LimitStateOptions& o) {
    w_.raw("<p>").tr({"Codice: ", "Code: "}).text(o.code.name).text(". ");
    // The factors are cited from where they came: a file given by the user is
    // its own source, not the tables of a code.
    if (!in_.factorsFile.empty()) {
      w_.tr({"Fattori parziali dal file ", "Partial factors from the file "})
          .text(in_.factorsFile)
          .text(" (SHA-256 " + in_.factorsDigest + "). ");
    } else if (o.code.name == "ntc2018") {
      w_.tr({"Fattori parziali: NTC 2018 Tab. 6.2.I, 6.2.II, 6.4.I. ", "Partial factors: NTC 2018 Tab. 6.2.I, 6.2.II, 6.4.I. "});
    } else {
      w_.tr({"Fattori parziali: EN 1997-1 Tab. A.3, A.4, A.5. ", "Partial factors: EN 1997-1 Tab. A.3, A.4, A.5. "});
    }
    w_.tr({"Valori di progetto (d) accanto ai caratteristici (k); per le azioni, fattore sfavorevole / favorevole.",
           "Design values (d) beside the characteristic ones (k); for the actions, unfavourable / favourable factor."})
        .raw("</p>\n<table>\n");
  }

  // The partial factors of each combination.
  void factorsTable(const LimitStateOptions& o) {
    headRow({{"Combinazione", "Combination"}, {"\u03b3G1", "\u03b3G1"}, {"\u03b3G2", "\u03b3G2"}, {"\u03b3Q", "\u03b3Q"},
             {"\u03b3\u03c6", "\u03b3\u03c6"}, {"\u03b3c", "\u03b3c"}, {"\u03b3cu", "\u03b3cu"},
             {"\u03b3\u03b3", "\u03b3\u03b3"}, {"\u03b3R,v", "\u03b3R,v"}, {"\u03b3R,h", "\u03b3R,h"}});
    for (const Combination& c : o.code.combinations) {
      row({c.name, given(c.actions.G1Unfavourable) + " / " + given(c.actions.G1Favourable),
           given(c.actions.G2Unfavourable) + " / " + given(c.actions.G2Favourable),
           given(c.actions.QUnfavourable) + " / " + given(c.actions.QFavourable), given(c.soil.phi), given(c.soil.c),
           given(c.soil.cu), given(c.soil.gamma), given(c.resistance.bearing), given(c.resistance.sliding)},
          {false, true, true, true, true, true, true, true, true, true});
    }
  }

  // The design values of each combination beside the characteristic ones.
  void designValuesTable() {
    headRow({{"Combinazione", "Combination"}, {"Fi k / d", "Fi k / d"}, {"C k / d", "C k / d"},
             {"V k / d [kN/m]", "V k / d [kN/m]"}, {"H k / d [kN/m]", "H k / d [kN/m]"},
             {"V fav,d [kN/m]", "V fav,d [kN/m]"}});
    for (const CombinationResult& r : in_.combinations) {
      row({r.combination.name, given(in_.input.Fi) + " / " + factor(r.FiD), given(in_.input.C) + " / " + factor(r.CD),
           given(in_.input.V) + " / " + pressure(r.VD), given(in_.input.H) + " / " + pressure(r.HD),
           pressure(r.VfavD)},
          {false, true, true, true, true, true});
    }
  }

  // Resistance, action and utilisation of each combination; true when all pass.
  bool resultsTable() {
    headRow({{"Combinazione", "Combination"}, {"R v,d", "R v,d"}, {"E v,d", "E v,d"}, {"U v", "U v"},
             {"R h,d", "R h,d"}, {"E h,d", "E h,d"}, {"U h", "U h"}, {"Esito", "Outcome"}});
    const std::size_t governing = governingIndex(in_.combinations);
    const auto opt = [](const std::optional<double>& v, bool ratio) {
      return v ? (ratio ? factor(*v) : pressure(*v)) : std::string("\u2013");
    };
    bool all = true;
    for (std::size_t i = 0; i < in_.combinations.size(); ++i) {
      const CombinationResult& r = in_.combinations[i];
      all = all && r.passes;
      const std::string label = r.combination.name +
                                (in_.undrained ? (r.analysis == Analysis::kUndrained ? w_.t({" (non drenata)", " (undrained)"})
                                                                                     : w_.t({" (drenata)", " (drained)"}))
                                               : "");
      row({label + (i == governing ? " *" : ""), opt(r.RvD, false), pressure(r.EvD), opt(r.Uv, true),
           opt(r.RhD, false), pressure(r.EhD), opt(r.Uh, true),
           r.passes ? w_.t({"verificata", "passes"}) : w_.t({"non verificata", "fails"})},
          {false, true, true, true, true, true, true, false});
    }
    return all;
  }

  // The formulas of the resistances, and the conclusion.
  void checksNotes(const LimitStateOptions& o, bool all) {
    w_.raw("<p>").markup({"* combinazione che governa (utilizzo massimo). R<sub>v,d</sub> = Q<sub>lim,min,d</sub> "
                                 "B\u2033 / \u03b3<sub>R,v</sub>; R<sub>h,d</sub> = V<sub>fav,d</sub> tan(k "
                                 "\u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub>, EN 1997-1 \u00a76.5.3(10) (k = ",
                                 "* governing combination (highest utilisation). R<sub>v,d</sub> = "
                                 "Q<sub>lim,min,d</sub> B\u2033 / \u03b3<sub>R,v</sub>; R<sub>h,d</sub> = "
                                 "V<sub>fav,d</sub> tan(k \u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub>, EN 1997-1 \u00a76.5.3(10) (k = "})
        .text(given(o.baseFriction) + ").")
        .markup({" Il carico verticale \u00e8 preso sia sfavorevole (V<sub>d</sub>) sia favorevole (V<sub>fav,d</sub>) "
                 "con H<sub>d</sub> sfavorevole; E<sub>v,d</sub> \u00e8 quello che governa (EN 1997-1 \u00a72.4.2(9)).",
                 " The vertical load is taken both unfavourable (V<sub>d</sub>) and favourable (V<sub>fav,d</sub>) with "
                 "H<sub>d</sub> unfavourable; E<sub>v,d</sub> is the one that governs (EN 1997-1 \u00a72.4.2(9))."});
    if (in_.undrained) {
      w_.markup(o.interfaceGap
                    ? Text{" Scorrimento in condizioni non drenate: R<sub>h,d</sub> \u2264 0,4 V<sub>fav,d</sub>, acqua o "
                           "aria possono raggiungere il contatto fondazione-terreno (EN 1997-1 \u00a76.5.3(12)).",
                           " Undrained sliding: R<sub>h,d</sub> \u2264 0.4 V<sub>fav,d</sub>, water or air can reach "
                           "the interface (EN 1997-1 \u00a76.5.3(12))."}
                    : Text{" Scorrimento in condizioni non drenate: senza il limite 0,4 V<sub>d</sub> di EN 1997-1 "
                           "\u00a76.5.3(12) (--no-interface-gap: acqua e aria non raggiungono il contatto).",
                           " Undrained sliding: without the limit 0.4 V<sub>d</sub> of EN 1997-1 \u00a76.5.3(12) "
                           "(--no-interface-gap: no water or air reaches the interface)."});
    }
    w_.raw("</p>\n<p class=\"")
        .raw(all ? "pass" : "fail")
        .raw("\">")
        .markup(all ? Text{"Conclusione: E<sub>d</sub> \u2264 R<sub>d</sub> in ogni combinazione: la fondazione \u00e8 "
                       "verificata.",
                       "Conclusion: E<sub>d</sub> \u2264 R<sub>d</sub> in every combination: the foundation passes."}
                : Text{"Conclusione: in almeno una combinazione E<sub>d</sub> &gt; R<sub>d</sub>: la fondazione "
                       "non \u00e8 verificata.",
                       "Conclusion: E<sub>d</sub> &gt; R<sub>d</sub> in at least one combination: the foundation "
                       "fails."})
        .raw("</p>\n");
  }

  void checks() {
    section({"Verifiche agli stati limite", "Limit-state checks"});
    const LimitStateOptions& o = *in_.limitStates;
    checksSource(o);
    factorsTable(o);
    w_.raw("</table>\n<table>\n");
    designValuesTable();
    w_.raw("</table>\n<table>\n");
    const bool all = resultsTable();
    w_.raw("</table>\n");
    checksNotes(o, all);
  }

  void actions() {
    const ReportInput::Project& p = *in_.project;
    section({"Azioni e combinazioni", "Actions and combinations"});
    w_.raw("<p>").tr({"Azioni caratteristiche alla base della fondazione, per metro: V verso il basso, M attorno "
                      "all'asse della base.",
                      "Characteristic actions at the base of the foundation, per metre: V downwards, M about the "
                      "base centre line."})
        .raw("</p>\n<table>\n");
    headRow({{"Azione", "Action"}, {"Tipo", "Kind"}, {"Categoria", "Category"}, {"V [kN/m]", "V [kN/m]"},
             {"H [kN/m]", "H [kN/m]"}, {"M [kNm/m]", "M [kNm/m]"}, {"\u03c80 / \u03c81 / \u03c82",
             "\u03c80 / \u03c81 / \u03c82"}});
    for (const LoadCase& l : p.loads) {
      const bool variable = l.kind == LoadKind::kQ;
      row({l.name, std::string(loadKindName(l.kind)), variable ? l.category : "\u2013", given(l.V), given(l.H),
           given(l.M),
           variable ? given(l.psi.psi0) + " / " + given(l.psi.psi1) + " / " + given(l.psi.psi2) : "\u2013"},
          {false, false, false, true, true, true, false});
    }
    w_.raw("</table>\n<p>")
        .tr({"Combinazioni (NTC 2018 \u00a72.5.3): SLU eq. 2.5.1 con i coefficienti della Tab. 2.6.I, le azioni "
             "permanenti tutte sfavorevoli (G-unf) e tutte favorevoli (G-fav), ciascuna azione variabile a turno "
             "principale (lead-) e le altre con \u03c80, o nessuna (no-Q); SLV eq. 2.5.5 con E nei due versi; "
             "SLE eq. 2.5.2\u20132.5.4 (caratteristica, frequente, quasi permanente). Valori di \u03c8 dalla "
             "Tab. 2.5.I (EN 1990 Tab. A1.1 con i codici EN 1997-1) se l'azione non li d\u00e0.",
             "Combinations (NTC 2018 \u00a72.5.3; EN 1990 \u00a76.4.3.2): SLU (ULS) eq. 2.5.1 (EN 1990 eq. 6.10) "
             "with the factors of Tab. 2.6.I, the permanent actions all unfavourable (G-unf) and all favourable "
             "(G-fav), each variable action leading in turn (lead-) and the others with \u03c80, or none (no-Q); "
             "SLV (seismic) eq. 2.5.5 with E in both senses; SLE (serviceability) eqs. 2.5.2\u20132.5.4. "
             "\u03c8 from NTC 2018 Tab. 2.5.I (EN 1990 Tab. A1.1 under the EN 1997-1 codes) unless the action gives "
             "its own."})
        .raw("</p>\n<table>\n");
    headRow({{"Combinazione", "Combination"}, {"Tipo", "Kind"}, {"Coefficienti", "Factors"},
             {"V d [kN/m]", "V d [kN/m]"}, {"H d [kN/m]", "H d [kN/m]"}, {"M d [kNm/m]", "M d [kNm/m]"},
             {"e d [m]", "e d [m]"}});
    for (std::size_t i = 0; i < p.combinations.size(); ++i) {
      const ActionCombination& c = p.combinations[i];
      row({c.name, std::string(combinationKindName(c.kind)), p.factors[i], pressure(c.VD), pressure(c.HD),
           pressure(c.MD), c.eD ? factor(*c.eD) : std::string("\u2013")},
          {false, false, false, true, true, true, true});
    }
    w_.raw("</table>\n");
  }

  void seismic() {
    const ReportInput::Project& p = *in_.project;
    const SeismicCoefficients& k = *p.seismic;
    section({"Verifica sismica (SLV)", "Seismic check (SLV)"});
    w_.raw("<table>\n");
    if (k.fromSite) {
      const SeismicSite& s = *p.site;
      row({w_.t({"a_g / g (SLV)", "a_g / g (SLV)"}), given(*s.ag)}, {false, true});
      row({"F0", given(*s.F0)}, {false, true});
      row({"T*c [s]", given(*s.TcStar)}, {false, true});
      row({w_.t({"Categoria di sottosuolo", "Subsoil category"}), s.subsoil});
      row({w_.t({"Categoria topografica", "Topographic category"}), s.topography});
      row({"S_S (NTC 2018 Tab. 3.2.IV)", factor(k.SS)}, {false, true});
      row({"S_T (NTC 2018 Tab. 3.2.V)", factor(k.ST)}, {false, true});
      row({"a_max / g = S_S \u00b7 S_T \u00b7 a_g / g", factor(k.amax)}, {false, true});
      row({w_.t({"\u03b2_s (NTC 2018 Tab. 7.11.I, SLV)", "\u03b2_s (NTC 2018 Tab. 7.11.I, SLV)"}), given(k.betaS)},
          {false, true});
    }
    row({w_.t({"k_h = \u03b2_s \u00b7 a_max / g", "k_h = \u03b2_s \u00b7 a_max / g"}), given(k.kh)}, {false, true});
    row({"k_v", given(k.kv)}, {false, true});
    w_.raw("</table>\n<p>")
        .markup({"Effetto inerziale: l'inclinazione e l'eccentricit\u00e0 del carico della combinazione sismica. "
                 "Effetto cinematico (Paolucci e Pecker, 1997; NTC 2018 \u00a77.11.5.3.1, Circolare 2019 "
                 "C7.11.5.3.1): fattori z sui termini N<sub>q</sub>, N<sub>\u03b3</sub> e N<sub>c</sub> del carico "
                 "limite (in condizioni non drenate solo z<sub>c</sub>). Resistenze con \u03b3<sub>R</sub> = 2,3 "
                 "(carico limite) e 1,1 (scorrimento), NTC 2018 Tab. 7.11.II, sui parametri caratteristici.",
                 "Inertial effect: the inclination and eccentricity of the seismic combination's load. Kinematic "
                 "effect (Paolucci and Pecker, 1997; NTC 2018 \u00a77.11.5.3.1, Circolare 2019 C7.11.5.3.1): "
                 "factors z on the N<sub>q</sub>, N<sub>\u03b3</sub> and N<sub>c</sub> terms of the limit pressure "
                 "(undrained: z<sub>c</sub> alone). Resistances with \u03b3<sub>R</sub> = 2.3 (bearing) and 1.1 "
                 "(sliding), NTC 2018 Tab. 7.11.II, on the characteristic parameters."})
        .raw("</p>\n");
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
  }

  // The checks of each SLU and SLV combination: design actions, effective
  // width, limit pressure, resistances and utilisations.
  void projectChecks() {
    section({"Verifiche agli stati limite ultimi (SLU e SLV)", "Ultimate limit-state checks (SLU and SLV)"});
    const LimitStateOptions& o = *in_.limitStates;
    checksSource(o);
    factorsTable(o);
    w_.raw("</table>\n<table>\n");
    headRow({{"Combinazione", "Combination"}, {"V d", "V d"}, {"|H d|", "|H d|"}, {"|e d| [m]", "|e d| [m]"},
             {"B\u2033 [m]", "B\u2033 [m]"}, {"Q lim,d", "Q lim,d"}, {"R v,d", "R v,d"}, {"U v", "U v"},
             {"R h,d", "R h,d"}, {"U h", "U h"}, {"Esito", "Outcome"}});
    const std::size_t governing = governingIndex(in_.combinations);
    const auto opt = [](const std::optional<double>& v, bool ratio) {
      return v ? (ratio ? factor(*v) : pressure(*v)) : std::string("\u2013");
    };
    const bool both = in_.combinations.size() > in_.project->combinations.size();
    bool all = true;
    for (std::size_t i = 0; i < in_.combinations.size(); ++i) {
      const CombinationResult& r = in_.combinations[i];
      if (!r.checked) continue;
      all = all && r.passes;
      const std::string label =
          r.combination.name + (both ? (r.analysis == Analysis::kUndrained ? w_.t({" (non drenata)", " (undrained)"})
                                                                          : w_.t({" (drenata)", " (drained)"}))
                                     : "");
      const bool width = isComputed(site::kBred, r.point.failure);
      row({label + (i == governing ? " *" : ""), pressure(r.VD), pressure(std::fabs(r.HD)),
           r.eD ? factor(std::fabs(*r.eD)) : std::string("\u2013"),
           width ? factor(r.point.results.Bred) : std::string("\u2013"), opt(r.QlimD, false), opt(r.RvD, false),
           opt(r.Uv, true), opt(r.RhD, false), opt(r.Uh, true),
           r.passes ? w_.t({"verificata", "passes"})
                    : w_.t({"non verificata", "fails"}) + (r.failedAt.empty() ? "" : " (" + r.failedAt + ")")},
          {false, true, true, true, true, true, true, true, true, true, false});
    }
    w_.raw("</table>\n<p>")
        .markup({"* combinazione che governa (coefficiente di sfruttamento massimo). Forze in kN/m, pressioni in "
                 "kN/m\u00b2. Ogni combinazione \u00e8 calcolata con i propri V<sub>d</sub>, |H<sub>d</sub>| ed "
                 "eccentricit\u00e0 |e<sub>d</sub>| = |M<sub>d</sub>| / V<sub>d</sub>; B\u2033 = B \u2212 2 "
                 "|e<sub>d</sub>|; R<sub>v,d</sub> = Q<sub>lim,d</sub> B\u2033 / \u03b3<sub>R,v</sub>, "
                 "U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>; R<sub>h,d</sub> = V<sub>d</sub> tan(k "
                 "\u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub>, U<sub>h</sub> = |H<sub>d</sub>| / R<sub>h,d</sub> (k = ",
                 "* governing combination (highest utilisation). Forces in kN/m, pressures in kN/m\u00b2. Each "
                 "combination is computed with its own V<sub>d</sub>, |H<sub>d</sub>| and eccentricity "
                 "|e<sub>d</sub>| = |M<sub>d</sub>| / V<sub>d</sub>; B\u2033 = B \u2212 2 |e<sub>d</sub>|; "
                 "R<sub>v,d</sub> = Q<sub>lim,d</sub> B\u2033 / \u03b3<sub>R,v</sub>, U<sub>v</sub> = "
                 "V<sub>d</sub> / R<sub>v,d</sub>; R<sub>h,d</sub> = V<sub>d</sub> tan(k \u03c6<sub>d</sub>) / "
                 "\u03b3<sub>R,h</sub>, U<sub>h</sub> = |H<sub>d</sub>| / R<sub>h,d</sub> (k = "})
        .text(given(o.baseFriction) + ").");
    if (!in_.drained || both) {
      w_.markup(o.interfaceGap
                    ? Text{" In condizioni non drenate: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / "
                           "\u03b3<sub>R,h</sub>, al pi\u00f9 0,4 V<sub>d</sub> (EN 1997-1 \u00a76.5.3(8), (12)).",
                           " Undrained: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>, at most "
                           "0.4 V<sub>d</sub> (EN 1997-1 \u00a76.5.3(8), (12))."}
                    : Text{" In condizioni non drenate: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / "
                           "\u03b3<sub>R,h</sub> (EN 1997-1 \u00a76.5.3(8)).",
                           " Undrained: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub> "
                           "(EN 1997-1 \u00a76.5.3(8))."});
    }
    w_.raw("</p>\n<p class=\"")
        .raw(all ? "pass" : "fail")
        .raw("\">")
        .markup(all ? Text{"Conclusione: E<sub>d</sub> \u2264 R<sub>d</sub> in ogni combinazione SLU e SLV: la "
                           "fondazione \u00e8 verificata.",
                           "Conclusion: E<sub>d</sub> \u2264 R<sub>d</sub> in every SLU and SLV combination: the "
                           "foundation passes."}
                    : Text{"Conclusione: in almeno una combinazione E<sub>d</sub> &gt; R<sub>d</sub>, o la verifica "
                           "non si pu\u00f2 eseguire: la fondazione non \u00e8 verificata.",
                           "Conclusion: E<sub>d</sub> &gt; R<sub>d</sub> in at least one combination, or the check "
                           "cannot be made: the foundation fails."})
        .raw("</p>\n");
  }

  // The serviceability check: the layers, the stresses under the centre, the
  // settlement of each SLE combination by each method, the verdict.
  void settlements() {
    const SettlementModel& model = *in_.project->settlement;
    section({"Verifiche agli stati limite di esercizio: cedimenti", "Serviceability checks: settlements"});
    w_.raw("<p>").tr({"Stratigrafia sotto il piano di posa (dall'alto); lo strato superiore \u00e8 il terreno della "
                      "verifica del carico limite.",
                      "The layers under the base (from the top); the top layer is the soil of the bearing check."})
        .raw("</p>\n<table>\n");
    headRow({{"Strato", "Layer"}, {"Tipo", "Material"}, {"h [m]", "h [m]"}, {"\u03b3 / \u03b3sat", "\u03b3 / \u03b3sat"},
             {"E / \u03bd", "E / \u03bd"}, {"E oed", "E oed"}, {"Cc / Cr / e0", "Cc / Cr / e0"},
             {"\u03c3\u2032p / OCR", "\u03c3\u2032p / OCR"}, {"cv [m\u00b2/anno]", "cv [m\u00b2/year]"},
             {"qc", "qc"}});
    const auto opt = [](const std::optional<double>& v) { return v ? given(*v) : std::string("\u2013"); };
    for (const Layer& l : model.layers) {
      row({l.name, l.material == LayerMaterial::kFine ? w_.t({"a grana fine", "fine-grained"})
                                                      : w_.t({"a grana grossa", "coarse-grained"}),
           given(l.thickness), given(l.gamma) + " / " + given(l.gammaSat), opt(l.E) + " / " + opt(l.nu), opt(l.Eoed),
           opt(l.Cc) + " / " + opt(l.Cr) + " / " + opt(l.e0),
           l.sigmaP ? given(*l.sigmaP) : l.OCR ? "OCR " + given(*l.OCR) : std::string("\u2013"),
           l.cv ? given(*l.cv) + (l.drainageFaces == 1 ? w_.t({" (1 faccia)", " (1 face)"})
                                                       : w_.t({" (2 facce)", " (2 faces)"}))
                : std::string("\u2013"),
           opt(l.qc)},
          {false, false, true, true, true, true, true, true, true, true});
    }
    w_.raw("</table>\n<p>")
        .markup({"Pressione netta q<sub>net</sub> = V<sub>d</sub> / B\u2033 \u2212 \u03b3<sub>1</sub> D sulla larghezza "
                 "efficace B\u2033 (la larghezza intera senza eccentricit\u00e0). Incremento di tensione sotto il "
                 "centro della striscia (Boussinesq; Poulos e Davis, 1974): \u0394\u03c3<sub>z</sub> = q/\u03c0 "
                 "(\u03b1 + sin \u03b1), \u0394\u03c3<sub>x</sub> = q/\u03c0 (\u03b1 \u2212 sin \u03b1), \u03b1 = "
                 "2 atan(B\u2033 / 2z). Profondit\u00e0 d'influenza dove \u0394\u03c3<sub>z</sub> = ",
                 "Net pressure q<sub>net</sub> = V<sub>d</sub> / B\u2033 \u2212 \u03b3<sub>1</sub> D over the "
                 "effective width B\u2033 (the whole width without eccentricity). Stress increment under the centre of "
                 "the strip (Boussinesq; Poulos and Davis, 1974): \u0394\u03c3<sub>z</sub> = q/\u03c0 (\u03b1 + sin "
                 "\u03b1), \u0394\u03c3<sub>x</sub> = q/\u03c0 (\u03b1 \u2212 sin \u03b1), \u03b1 = 2 atan(B\u2033 / "
                 "2z). Influence depth where \u0394\u03c3<sub>z</sub> = "})
        .text(given(model.options.fraction))
        .markup({" \u03c3\u2032<sub>v0</sub>, o la base degli strati. Cedimento immediato degli strati a grana "
                 "grossa con il metodo della riga, sotto ciascuna combinazione SLE (caratteristica per la verifica); "
                 "consolidazione degli strati a grana fine, edometrica (E<sub>oed</sub> o C<sub>c</sub>, "
                 "C<sub>r</sub>, \u03c3\u2032<sub>p</sub>), sotto la combinazione quasi permanente; tempo di "
                 "consolidazione secondo Terzaghi. Metodi: edometrico (\u0394\u03c3<sub>z</sub> \u0394z / "
                 "E<sub>oed</sub>); elastico in deformazione piana; Schmertmann, Hartman e Brown (1978), striscia "
                 "(E = 3,5 q<sub>c</sub>). NTC 2018 \u00a76.4.2.2.",
                 " \u03c3\u2032<sub>v0</sub>, or the bottom of the layers. Immediate settlement of the "
                 "coarse-grained layers by the method of the row, under each SLE combination (the characteristic "
                 "ones for the check); consolidation of the fine-grained layers, oedometric (E<sub>oed</sub> or "
                 "C<sub>c</sub>, C<sub>r</sub>, \u03c3\u2032<sub>p</sub>), under the quasi-permanent combination; "
                 "time of consolidation after Terzaghi. Methods: oedometric (\u0394\u03c3<sub>z</sub> \u0394z / "
                 "E<sub>oed</sub>); elastic plane strain; Schmertmann, Hartman and Brown (1978), strip "
                 "(E = 3.5 q<sub>c</sub>). NTC 2018 \u00a76.4.2.2, EN 1997-1 \u00a76.6."})
        .raw("</p>\n");
    stressProfile(model);
    w_.raw("<table>\n");
    headRow({{"Combinazione", "Combination"}, {"Metodo", "Method"}, {"q net", "q net"}, {"B\u2033 [m]", "B\u2033 [m]"},
             {"z infl. [m]", "z infl. [m]"}, {"s imm. [mm]", "s imm. [mm]"}, {"s cons. [mm]", "s cons. [mm]"},
             {"s [mm]", "s [mm]"}, {"s amm. [mm]", "s adm. [mm]"}, {"U s", "U s"}, {"t90 [anni]", "t90 [years]"},
             {"Esito", "Outcome"}});
    const auto mm = [](double m) { return formatReal(m * 1000, 0, 1); };
    bool all = true;
    std::string times;
    for (const CombinationResult& r : in_.combinations) {
      for (const SettlementCheck& c : r.settlements) {
        all = all && c.passes;
        const bool ok = c.failedAt.empty();
        row({r.combination.name, std::string(settlementMethodName(c.method)), ok ? pressure(c.immediate.qNet) : "\u2013",
             factor(c.immediate.width), ok ? factor(c.depth) + (c.depthAtBottom ? " *" : "") : "\u2013",
             ok ? mm(c.sImmediate) : "\u2013", ok ? mm(c.sConsolidation) : "\u2013", ok ? mm(c.sTotal) : "\u2013",
             mm(c.sAdm), ok ? factor(c.Us) : "\u2013", c.t90 ? factor(*c.t90) : "\u2013",
             c.passes ? w_.t({"verificata", "passes"}) : w_.t({"non verificata", "fails"})},
            {false, false, true, true, true, true, true, true, true, true, true, false});
        if (times.empty() && !c.atTimes.empty()) {
          times = r.combination.name + ", " + std::string(settlementMethodName(c.method)) + ":";
          for (std::size_t k = 0; k < c.atTimes.size(); ++k) {
            times += " s(" + given(model.options.times[k]) + w_.t({" anni", " years"}) + ") = " + mm(c.atTimes[k]) +
                     " mm" + (k + 1 < c.atTimes.size() ? ";" : ".");
          }
        }
      }
    }
    w_.raw("</table>\n<p>")
        .tr({"* la profondit\u00e0 d'influenza raggiunge la base degli strati (o 4B\u2033 con Schmertmann). ",
             "* the influence depth reaches the bottom of the layers (or 4B\u2033 with Schmertmann). "})
        .text(times)
        .raw("</p>\n<p class=\"")
        .raw(all ? "pass" : "fail")
        .raw("\">")
        .markup(all ? Text{"Conclusione: s \u2264 s<sub>amm</sub> in ogni combinazione SLE: la verifica dei cedimenti "
                           "\u00e8 soddisfatta.",
                           "Conclusion: s \u2264 s<sub>adm</sub> in every SLE combination: the settlement check "
                           "passes."}
                    : Text{"Conclusione: in almeno una combinazione s &gt; s<sub>amm</sub>, o il cedimento non si "
                           "pu\u00f2 calcolare: la verifica dei cedimenti non \u00e8 soddisfatta.",
                           "Conclusion: s &gt; s<sub>adm</sub> in at least one combination, or the settlement cannot "
                           "be computed: the settlement check fails."})
        .raw("</p>\n");
  }

  // Delta sigma_z of the heaviest characteristic SLE combination and
  // sigma'_v0 against the depth below the base.
  void stressProfile(const SettlementModel& model) {
    const SettlementCheck* heaviest = nullptr;
    for (const CombinationResult& r : in_.combinations) {
      for (const SettlementCheck& c : r.settlements) {
        if (c.failedAt.empty() && (heaviest == nullptr || c.immediate.qNet > heaviest->immediate.qNet)) heaviest = &c;
      }
    }
    if (heaviest == nullptr) return;
    const SoilColumn soil = soilColumnOf(in_.input, model.layers);
    const double bottom = columnDepth(soil);
    Chart chart;
    chart.title = w_.t({"Tensioni sotto il centro della fondazione", "Stresses under the centre of the footing"});
    chart.subtitle = "q net = " + pressure(heaviest->immediate.qNet) + " kN/m\u00b2, B\u2033 = " +
                     factor(heaviest->immediate.width) + " m";
    chart.xLabel = w_.t({"profondit\u00e0 sotto il piano di posa z [m]", "depth below the base z [m]"});
    chart.yLabel = w_.t({"tensione [kN/m\u00b2]", "stress [kN/m\u00b2]"});
    ChartSeries dz{"\u0394\u03c3z", "#1f77b4", false, false, {}};
    ChartSeries v0{"\u03c3\u2032v0", "#d62728", false, false, {}};
    ChartSeries part{given(model.options.fraction) + " \u03c3\u2032v0", "#d62728", true, false, {}};
    constexpr int kPoints = 200;
    for (int i = 0; i <= kPoints; ++i) {
      const double z = bottom * i / kPoints;
      dz.points.emplace_back(z, stripStressZ(std::max(0.0, heaviest->immediate.qNet), heaviest->immediate.width, z));
      const double sigma = effectiveOverburden(soil, z);
      v0.points.emplace_back(z, sigma);
      part.points.emplace_back(z, model.options.fraction * sigma);
    }
    chart.series = {dz, v0, part};
    std::string svg = renderChart(chart);
    // Inline in the document: no XML declaration of its own.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    w_.raw("<figure>").raw(svg).raw("</figure>\n");
  }

  static std::string scientific(double v) {
    if (!std::isfinite(v)) return v > 0 ? "\u221e" : v < 0 ? "\u2212\u221e" : "\u2013";
    char text[40];
    std::snprintf(text, sizeof text, "%.4e", v);
    return text;
  }
  static std::string fixed4(double v) {
    if (!std::isfinite(v)) return v > 0 ? "\u221e" : v < 0 ? "\u2212\u221e" : "\u2013";
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
  }

  // The random inputs and their correlations.
  void randomInputs(const ReliabilitySummary& s) {
    w_.raw("<p>").tr({"Variabili aleatorie; gli altri dati restano ai valori caratteristici. La dipendenza \u00e8 una "
                      "copula gaussiana: le correlazioni sono quelle delle normali standard associate.",
                      "Random inputs; the other inputs keep their characteristic values. The dependence is a "
                      "Gaussian copula: the correlations are those of the underlying standard normals."})
        .raw("</p>\n<table>\n");
    headRow({{"Variabile", "Input"}, {"Unit\u00e0", "Unit"}, {"Distribuzione", "Distribution"}});
    for (const auto& v : s.variables) row({v.name, unitText(v.unit), v.distribution});
    w_.raw("</table>\n");
    if (!s.correlations.empty()) {
      w_.raw("<p>").tr({"Correlazioni: ", "Correlations: "});
      for (std::size_t i = 0; i < s.correlations.size(); ++i) w_.text((i ? "; " : "") + s.correlations[i]);
      w_.raw("</p>\n");
    }
  }

  // The failure event, and Monte Carlo's counts and estimates beside FORM's.
  void estimatesTable(const ReliabilitySummary& s) {
    const std::string failure =
        s.limitState == LimitState::kBearing   ? "Qese \u2265 QlimMin"
        : s.limitState == LimitState::kSliding ? "H \u2265 V tan \u03c6"
                                    : std::string("Qese \u2265 QlimMin ") + w_.t({"oppure", "or"}) + " H \u2265 V tan \u03c6";
    w_.raw("<p>").tr({"Rottura di un campione: ", "Failure of a sample: "}).text(failure + ".").raw("</p>\n<table>\n");
    headRow({{"Grandezza", "Quantity"}, {"Monte Carlo", "Monte Carlo"}, {"FORM", "FORM"}});
    const Estimate e = estimateOf(s.counts);
    const bool sampled = s.counts.samples > 0 && e.defined;
    const std::string dash = "\u2013";
    row({w_.t({"Campioni", "Samples"}), std::to_string(s.counts.samples), dash}, {false, true, true});
    row({w_.t({"Rotture", "Failures"}), std::to_string(s.counts.failures), dash}, {false, true, true});
    row({w_.t({"Calcoli non riusciti", "Computation failures"}), std::to_string(s.counts.computationFailures), dash},
        {false, true, true});
    row({w_.t({"Seme", "Seed"}), std::to_string(s.seed), dash}, {false, true, true});
    // FORM's numbers only when it converged; Monte Carlo with no failure only
    // as the one-sided bounds.
    const bool formResult = s.form && s.form->converged;
    const bool bounds = sampled && e.noFailure;
    row({"Pf", bounds ? "\u2264 " + scientific(e.pfHigh) : sampled ? scientific(e.pf) : dash,
         formResult ? scientific(s.form->pf) : dash},
        {false, true, true});
    row({w_.t({"Pf, intervallo al 95% (Clopper\u2013Pearson)", "Pf, 95% interval (Clopper\u2013Pearson)"}),
         sampled ? scientific(e.pfLow) + " \u2013 " + scientific(e.pfHigh) : dash, dash},
        {false, true, true});
    row({"\u03b2", bounds ? "\u2265 " + fixed4(e.betaLow) : sampled ? fixed4(e.beta) : dash,
         formResult ? fixed4(s.form->beta) : dash},
        {false, true, true});
    if (!bounds) {
      row({w_.t({"\u03b2, intervallo al 95%", "\u03b2, 95% interval"}),
           sampled ? fixed4(e.betaLow) + " \u2013 " + fixed4(e.betaHigh) : dash, dash},
          {false, true, true});
      row({w_.t({"Coefficiente di variazione di Pf", "Coefficient of variation of Pf"}),
           sampled ? fixed4(e.cov) : dash, dash},
          {false, true, true});
    }
    if (sampled && s.counts.computationFailures > 0) {
      const Estimate u = upperEstimateOf(s.counts);
      row({w_.t({"Pf_upper (calcoli non riusciti contati come rotture)",
                 "Pf_upper (computation failures counted as failures)"}),
           scientific(u.pf) + " (" + scientific(u.pfLow) + " \u2013 " + scientific(u.pfHigh) + ")", dash},
          {false, true, true});
    }
    w_.raw("</table>\n");
  }

  // FORM's convergence, design point and importance factors.
  void formTable(const FormResult& f, const ReliabilitySummary& s) {
    w_.raw("<p>")
        .text(f.converged ? w_.t({"FORM convergente in ", "FORM converged in "}) + std::to_string(f.iterations) +
                                w_.t({" iterazioni (", " iterations ("}) + std::to_string(f.evaluations) +
                                w_.t({" valutazioni).", " evaluations)."})
                          : w_.t({"FORM NON convergente: ", "FORM DID NOT CONVERGE: "}) + f.reason + ".")
        .raw("</p>\n<table>\n");
    headRow({{"Variabile", "Input"},
             {"Punto di progetto (punto di rottura pi\u00f9 probabile)", "Design point (most probable failure point)"},
             {"\u03b1\u00b2", "\u03b1\u00b2"}});
    for (std::size_t i = 0; i < s.variables.size(); ++i) {
      char value[40];
      std::snprintf(value, sizeof value, "%.6g", f.designPoint[i]);
      row({s.variables[i].name, std::string(value) + " " + unitText(s.variables[i].unit), fixed4(f.importance[i])},
          {false, true, true});
    }
    w_.raw("</table>\n");
  }

  void reliability() {
    section({"Affidabilit\u00e0", "Reliability"});
    const ReliabilitySummary& s = *in_.reliability;
    randomInputs(s);
    estimatesTable(s);
    if (s.form) formTable(*s.form, s);
    const bool sampled = s.counts.samples > 0 && estimateOf(s.counts).defined;
    if (s.targetBeta) {
      // The same verdict as the summary's: on Pf_upper, every method run.
      const bool met = targetVerdict(s).met;
      w_.raw("<p class=\"").raw(met ? "pass" : "fail").raw("\">")
          .text(w_.t({"\u03b2 richiesto ", "Target \u03b2 "}) + s.targetBetaText + ": " +
                (met ? w_.t({"raggiunto", "met"}) : w_.t({"non dimostrato", "not shown"})) +
                (sampled ? w_.t({" (estremo inferiore dell'intervallo Monte Carlo di Pf_upper).",
                                 " (lower end of the Monte Carlo interval of Pf_upper)."})
                         : "."))
          .raw("</p>\n");
    }
    if (!in_.reliabilityChartSvg.empty()) {
      std::string svg = in_.reliabilityChartSvg;
      if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
      w_.raw("<figure>\n").raw(svg).raw("</figure>\n");
    }
  }

  void chart() {
    section({"Grafici", "Charts"});
    std::string svg = *in_.chartSvg;
    // Inline: without the XML declaration of a file of its own.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    w_.raw("<figure>\n").raw(svg).raw("</figure>\n");
  }

  void program() {
    section({"Codice di calcolo", "The program"});
    w_.raw("<table>\n");
    row({w_.t({"Programma", "Program"}), in_.program + " " + in_.version});
    row({w_.t({"Piattaforma", "Platform"}), in_.platform});
    row({w_.t({"Aritmetica", "Arithmetic"}),
         w_.t({"intermedi in precisione estesa x87 (80 bit), double a ogni valore memorizzato",
               "x87 extended intermediates (80 bits), a double at every stored value"})});
    row({w_.t({"Comando", "Command"}), in_.commandLine});
    for (const auto& [name, hash] : in_.fileHashes) row({"SHA-256 " + name, hash});
    w_.raw("</table>\n<p>")
        .tr({"Casi prova risolti e commentati: la cartella examples/ del programma contiene i file di ingresso e il "
             "risultato atteso di ciascuno; il README svolge a mano l'esempio di riferimento (NTC 2018 \u00a710.2).",
             "Solved and commented test cases: the program's examples/ folder holds the input files and the "
             "expected output of each; the README works the reference example by hand (NTC 2018 \u00a710.2)."})
        .raw("</p>\n");
  }

  void warnings() {
    section({"Avvertenze", "Warnings"});
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < in_.warnings.size()) {
      const std::size_t end = in_.warnings.find(';', start);
      list.push_back(in_.warnings.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // A computation that stopped comes first: no verdict of this report
    // stands without it.
    std::vector<std::pair<std::string, FloatFailure>> stops;
    if (in_.failure.code != 0) stops.emplace_back(w_.t({"drenato", "drained"}), in_.failure);
    if (in_.undrained && in_.undrained->failure.code != 0) {
      stops.emplace_back(w_.t({"non drenato", "undrained"}), in_.undrained->failure);
    }
    if (list.empty() && stops.empty()) {
      w_.raw("<p>").tr({"Nessuna avvertenza.", "No warnings."}).raw("</p>\n");
    } else {
      w_.raw("<ul>\n");
      for (const auto& [analysis, failure] : stops) {
        w_.raw("<li class=\"fail\">")
            .text(w_.t({"Il calcolo ", "The "}) + analysis + w_.t({" si \u00e8 interrotto in ", " computation stopped at "}) +
                  std::string(siteName(failure.site)) + w_.t({" (codice ", " (code "}) + std::to_string(failure.code) +
                  w_.t({"): i valori successivi mancano e nessuna verifica ne discende.",
                        "): the values after it are missing and no check follows from them."}))
            .raw("</li>\n");
      }
      for (const std::string& code : list) {
        w_.raw("<li>");
        // The words of the table of warnings; a long number names its field.
        if (const WarningInfo* known = findWarning(code); known == nullptr) {
          w_.text(code);
        } else if (known->warning == Warning::kLongNumber) {
          w_.text(w_.t({known->italian, known->english}) + code.substr(code.find(':') + 1));
        } else {
          w_.tr({known->italian, known->english});
        }
        w_.raw(" <code>").text(code).raw("</code></li>\n");
      }
      w_.raw("</ul>\n");
    }
  }

  const ReportInput& in_;
  Writer w_;
  int number_ = 0;
};

}  // namespace

std::string renderReport(const ReportInput& in) { return Report(in).render(); }

}  // namespace korvanel::study
