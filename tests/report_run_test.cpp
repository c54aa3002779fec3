// SPDX-License-Identifier: Apache-2.0
// The calculation report through the real binary: the calculator's numbers
// with its digits; a document an engineer can file (every design value with
// its formula, one vocabulary of outcomes, no program strings, Italian
// throughout, the validation annex with zero difference); a well-formed
// document that fetches nothing; and, where Chromium is installed, the
// printed PDF: the pages the contents name, no table parted from its note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/csv_table.h"
#include "tests/support/report_files.h"
#include "tests/support/report_text.h"
#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {

const std::string kExamples = KORVANEL_EXAMPLES_DIR;
const std::string kWorked = kExamples + "/worked-example.txt";

std::string fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}
double number(const std::string& s) { return std::stod(s); }

// The numbers of the calculator's report of `caseFile`.
std::vector<std::string> calculatorNumbers(const std::string& caseFile) {
  const RunResult run = runKorvanel(readFile(caseFile) + "\n");
  const std::string report = run.output.substr(run.output.find("_____"));
  std::vector<std::string> tokens;
  std::string token;
  for (const char c : report + " ") {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!token.empty() && token.find_first_of("0123456789") != std::string::npos &&
          token.find_first_not_of("0123456789.-") == std::string::npos) {
        tokens.push_back(token);
      }
      token.clear();
    } else {
      token += c;
    }
  }
  return tokens;
}

// "=R kN/m;U=E/R=U" of row `i` of a check's CSV, as the report's formula
// reads without blanks: the resistance, then the utilisation from it.
std::string utilisationFormula(const Table& t, std::size_t i, const char* r, const char* e, const char* u) {
  const std::string resistance = fixed(number(t.at(i, r)), 2);
  return "=" + resistance + "kN/m;" + std::string(u) + "=" + fixed(number(t.at(i, e)), 2) + "/" + resistance + "=" +
         fixed(number(t.at(i, u)), 3);
}

// Whether `word` stands in `text` as a word of its own (not inside another).
bool hasWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + word.size();
    const bool after = end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
    if (before && after) return true;
  }
  return false;
}

// What no report may show: the calculator's raw outcome texts, the program's
// reason codes, warning codes, and the unit spelt "KN/".
const std::vector<std::string> kProgramStrings = {
    "Qese<Qlim", "Qese>Qlim", "!!", "Ir>Ir,crit", "Ir<Ir,crit", "kh>=tanFi", "Bred<=0", "V_d<=0", "Rv_d<=0",
    "Rh_d<=0", "sublayers>10000", "failed_at", "actions-all-G1", "missing-values", "weaker-layer-within-2B", "KN/"};
// English words that must not appear in an Italian report's own text or charts.
const std::vector<std::string> kEnglishWords = {"failure", "samples", "margin", "width", "load"};

struct Made {
  std::string html, csv;
  int status = -1;
};

Made make(const ScratchDir& dir, const std::string& name, std::vector<std::string> args) {
  args.insert(args.begin(), kStudy);
  args.insert(args.end(), {"--report", dir / (name + ".html")});
  const CommandResult run = runCommand(args);
  Made m;
  m.status = run.exitStatus;
  m.html = readFile(dir / (name + ".html"));
  if (std::ifstream(dir / (name + ".csv")).good()) m.csv = readFile(dir / (name + ".csv"));
  return m;
}

TEST(Report, HoldsEveryNumberOfTheCalculatorsReportWithItsDigits) {
  ScratchDir dir;
  const std::string html = dir / "relazione.html";
  const CommandResult run = runCommand({kStudy, kWorked, "--report", html, "--csv", dir / "a.csv", "--engineer",
                                        "Ing. Rossi & Figli <studio>"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string doc = readFile(html);
  const std::string text = reportText(doc);
  const std::vector<std::string> tokens = calculatorNumbers(kWorked);
  ASSERT_GE(tokens.size(), 25u);
  for (const std::string& token : tokens) EXPECT_NE(text.find(token), std::string::npos) << token;
  for (const char* heading :
       {"Indice", "1. Premessa e normativa di riferimento", "2. Modello geotecnico e valori caratteristici",
        "3. Metodo di calcolo", "4. Confronto con i valori caratteristici (non \u00e8 una verifica secondo NTC 2018)",
        "5. Giudizio motivato di accettabilit\u00e0 dei risultati", "6. Codice di calcolo", "7. Avvertenze",
        "Allegato A \u2013 Validazione del codice di calcolo", "Timbro", "Firma"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
  const std::string compact = compactText(text);
  EXPECT_NE(compact.find("Nq=e\u03c0\u00b7tan32\u00b0\u00b73.255=23.177"), std::string::npos)
      << "Nq with its numbers substituted";
  // The calculator's outcome in words, and the failure mode.
  EXPECT_NE(compact.find("Qese=275.00<Qlim,min=785.63kN/m\u00b2"), std::string::npos);
  EXPECT_NE(compact.find("Ir>Ir,crit:rotturagenerale"), std::string::npos);
  EXPECT_NE(doc.find("Ing. Rossi &amp; Figli &lt;studio&gt;"), std::string::npos) << "the name is escaped";
  // Self-contained: no script, nothing fetched from another file or host.
  for (const char* outside : {"src=", "href=", "url(", "@import", "<script", "<link", "<img"}) {
    EXPECT_EQ(doc.find(outside), std::string::npos) << outside;
  }
  const CommandResult lint = runCommand({"/usr/bin/xmllint", "--noout", html});
  if (lint.exitStatus != 127) {
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }
}

// The three footings of a first reading (a clay with c_u, a reliability
// analysis, a study over V) and the worked project, in Italian: complete and
// in one language.
TEST(Report, ReadsAsAFileableItalianDocument) {
  ScratchDir dir;
  const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
      {"clay", {kExamples + "/cohesive-soil.txt", "--analysis", "both", "--set", "cu=60", "--code", "ntc2018", "--csv",
                dir / "clay.csv"}},
      {"reliability", {"reliability", kWorked, "--random", "Fi=normal(32,2)", "--random", "V=normal(500,50)",
                       "--samples", "20000", "--form", "--target-beta", "2.5"}},
      {"study", {kWorked, "--code", "ntc2018", "--vary", "V=300:700:100", "--csv", dir / "study.csv"}},
      {"project", {"check", kExamples + "/footing-layers.toml", "--csv", dir / "project.csv"}},
  };
  std::map<std::string, Made> made;
  for (const auto& [name, args] : runs) {
    SCOPED_TRACE(name);
    const Made& m = made[name] = make(dir, name, args);
    ASSERT_EQ(m.status, 0);
    const std::string own = reportOwnText(m.html);
    for (const std::string& word : kEnglishWords) EXPECT_FALSE(hasWord(own, word)) << word;
    for (const std::string& raw : kProgramStrings) EXPECT_EQ(m.html.find(raw), std::string::npos) << raw;
    // One decimal separator, the point, in the text as in the tables: no
    // digit, comma, digit anywhere the report writes.
    const std::string ownText = reportText(own);
    for (std::size_t c = ownText.find(','); c != std::string::npos; c = ownText.find(',', c + 1)) {
      const bool decimalComma = c > 0 && c + 1 < ownText.size() && std::isdigit(static_cast<unsigned char>(ownText[c - 1])) &&
                                std::isdigit(static_cast<unsigned char>(ownText[c + 1]));
      EXPECT_FALSE(decimalComma) << ownText.substr(c < 40 ? 0 : c - 40, 80);
    }
    EXPECT_NE(compactText(ownText).find("Inumerisonoscritticonilpuntocomeseparatoredecimale"), std::string::npos);
    const std::string compact = compactText(reportText(m.html));
    // Cover and contents, the judgement, the program's identity, the signature.
    for (const char* part : {"RELAZIONEDICALCOLOGEOTECNICA", "Indice", "Giudiziomotivatodiaccettabilit\u00e0",
                             "stimaditipoTerzaghi", "Produttore", "Licenza", "SHA-256", "AllegatoA", "Timbro", "Firma"}) {
      EXPECT_NE(compact.find(part), std::string::npos) << part;
    }
    // The validation annex, computed now: zero difference in every case.
    EXPECT_NE(compact.find("differenzanullaallecifreriportateinognicasoprova"), std::string::npos);
  }

  // The clay: c_u among the inputs; each combination's limit pressure,
  // effective width and resistance with their formula, as the CSV has them.
  {
    const Made& m = made["clay"];
    const std::string compact = compactText(reportText(m.html));
    EXPECT_NE(compact.find("curesistenzaaltaglionondrenatakN/m\u00b260"), std::string::npos);
    EXPECT_NE(compact.find("(non\u00e8unaverificasecondoNTC2018)"), std::string::npos);
    const Table t = parseTable(m.csv);
    ASSERT_EQ(t.rows.size(), 2u);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      const double qlim = std::min({number(t.at(i, "QlimIdeal")), number(t.at(i, "QlimLoad")), number(t.at(i, "QlimGround"))});
      const std::string rv = fixed(qlim, 2) + "\u00b7" + fixed(number(t.at(i, "Bred")), 3) + "/2.3" +
                             utilisationFormula(t, i, "Rv_d", "Ev_d", "Uv");
      EXPECT_NE(compact.find(rv), std::string::npos) << rv;
      const std::string rh = utilisationFormula(t, i, "Rh_d", "Eh_d", "Uh");
      EXPECT_NE(compact.find(rh), std::string::npos) << rh;
    }
    EXPECT_NE(compact.find("A1+M1+R3(drenata)"), std::string::npos);
    EXPECT_NE(compact.find("A1+M1+R3(nondrenata)"), std::string::npos);
    EXPECT_NE(compact.find("EsitodellaverificaalloSLU(GEO):nonverificata"), std::string::npos);
    EXPECT_EQ(m.html.find("EN 1997-1 Tab"), std::string::npos) << "an NTC report cites NTC's tables alone";
    EXPECT_EQ(m.html.find("Tab. A.3"), std::string::npos);
  }
  // The project: the governing combination's Q_lim,d and B'' with its
  // R_v,d (the others of the rows are in the table, not in formulas).
  {
    const Made& m = made["project"];
    const std::string compact = compactText(reportText(m.html));
    const Table t = parseTable(m.csv);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "kind") == "SLE" || t.at(i, "governing") != "1") continue;
      const std::string rv = fixed(number(t.at(i, "Qlim_d")), 2) + "\u00b7" + fixed(number(t.at(i, "Bred")), 3) + "/";
      EXPECT_NE(compact.find(rv), std::string::npos) << t.at(i, "combination") << " " << rv;
      const std::string uv = utilisationFormula(t, i, "Rv_d", "Ev_d", "Uv");
      EXPECT_NE(compact.find(uv), std::string::npos) << t.at(i, "combination") << " " << uv;
    }
    EXPECT_NE(compact.find("Azioniecombinazioni"), std::string::npos);
    EXPECT_NE(compact.find("VerifichealloSLU(GEO)ealloSLV"), std::string::npos);
    EXPECT_NE(compact.find("VerificaalloSLE:cedimenti"), std::string::npos);
    EXPECT_NE(compact.find("coefficientedisfruttamento"), std::string::npos);
  }
}

// The validation annex holds a case for each capability the report used, and
// none for what it did not use.
TEST(Report, TheValidationAnnexCoversWhatTheReportUsed) {
  ScratchDir dir;
  struct Run {
    std::string name;
    std::vector<std::string> args;
    bool kinematic, undrained, combinations, settlement, reliability = false;
  };
  for (const Run& r : std::vector<Run>{
           {"case", {kWorked, "--code", "ntc2018", "--csv", dir / "a.csv"}, false, false, false, false},
           {"clay", {kExamples + "/cohesive-soil.txt", "--analysis", "both", "--set", "cu=60", "--code", "ntc2018",
                     "--csv", dir / "b.csv"},
            false, true, false, false},
           {"seismic", {"check", kExamples + "/footing-seismic.toml", "--csv", dir / "c.csv"}, true, false, true, false},
           // The clay below is checked by the weaker layer's own method, which
           // the program's tests validate (weaker_layer_mpmath), not the
           // footing's undrained analysis.
           {"layers", {"check", kExamples + "/footing-layers.toml", "--csv", dir / "d.csv"}, true, false, true, true},
           {"reliability", {"reliability", kWorked, "--random", "Fi=normal(32,2)", "--samples", "1000", "--form"},
            false, false, false, false, true}}) {
    SCOPED_TRACE(r.name);
    const Made m = make(dir, r.name, r.args);
    ASSERT_EQ(m.status, 0);
    const std::string annex = m.html.substr(m.html.rfind("Allegato A \u2013 Validazione"));
    EXPECT_NE(annex.find("<code>worked-example</code>"), std::string::npos);
    EXPECT_EQ(annex.find("<code>kinematic-worked-example</code>") != std::string::npos, r.kinematic);
    EXPECT_EQ(annex.find("<code>undrained-inclined-ground</code>") != std::string::npos, r.undrained);
    EXPECT_EQ(annex.find("<code>combinations-footing-seismic</code>") != std::string::npos, r.combinations);
    EXPECT_EQ(annex.find("<code>settlement-three-layers</code>") != std::string::npos, r.settlement);
    EXPECT_EQ(annex.find("<code>form-worked-example-sliding</code>") != std::string::npos, r.reliability);
    EXPECT_NE(compactText(reportText(annex)).find("differenzanullaallecifreriportateinognicasoprova"),
              std::string::npos);
  }
}

TEST(Report, TheEnglishReportIsCompleteToo) {
  ScratchDir dir;
  const Made m = make(dir, "en", {kWorked, "--code", "ntc2018", "--lang", "en", "--vary", "V=300:700:100", "--csv",
                                  dir / "en.csv"});
  ASSERT_EQ(m.status, 0);
  const std::string text = reportText(m.html);
  for (const char* expected :
       {"Contents", "4. Comparison with the characteristic values (not a check under NTC 2018 or EN 1997-1)",
        "5. Ultimate limit state (GEO): bearing and sliding", "6. Charts", "Annex A \u2013 Validation of the program",
        "A1+M1+R3", "614.84", "1.163", "312.43", "0.208", "not satisfied", "Stamp", "Signature", "utilisation"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_NE(m.html.find("<svg"), std::string::npos);
  EXPECT_EQ(m.html.find("<?xml version", 10), std::string::npos) << "the chart inline, without its declaration";
  for (const std::string& raw : kProgramStrings) EXPECT_EQ(m.html.find(raw), std::string::npos) << raw;
}

TEST(Report, TheUndrainedAnalysisShowsItsFormulasAndValues) {
  ScratchDir dir;
  const Made m = make(dir, "clay", {kExamples + "/cohesive-soil.txt", "--analysis", "both", "--set", "cu=50", "--code",
                                    "ec7-da1", "--csv", dir / "a.csv"});
  ASSERT_EQ(m.status, 0);
  const std::string compact = compactText(reportText(m.html));
  // (pi + 2) 50 + 19 x 1 = 276.08, as the CSV's undrained QlimIdeal.
  for (const char* expected : {"Analisinondrenata,cu=50", "Qlim=5.142\u00b750+19\u00b71=276.08kN/m\u00b2",
                               "DA1-2(nondrenata)", "EN1997-1AppendiceD.3"}) {
    EXPECT_NE(compact.find(expected), std::string::npos) << expected;
  }
}

// The text between `before` (found from `from`) and the next `after`, and
// where it ends; npos when absent.
std::string between(const std::string& s, const std::string& before, const std::string& after, std::size_t& from) {
  const std::size_t start = s.find(before, from);
  if (start == std::string::npos) {
    from = std::string::npos;
    return "";
  }
  const std::size_t end = s.find(after, start + before.size());
  from = end;
  return end == std::string::npos ? "" : s.substr(start + before.size(), end - start - before.size());
}

// Each combination's limit pressure computed again from the factors the
// report prints for it: the worked example under EN 1997-1 DA1, whose two
// combinations take two friction angles (water deep,
// c = 0, gamma = 18.5 kN/m^3, q = gamma_1 D = 27.75 kN/m^2, B = 2 m,
// B" = 1.8 m), by the formulas the method section states.
TEST(Report, EachCombinationsLimitPressureComesFromItsPrintedFactors) {
  ScratchDir dir;
  const Made m = make(dir, "factors", {"check", kWorked, "--code", "ec7-da1", "--csv", dir / "f.csv"});
  ASSERT_EQ(m.status, 0);
  const auto number = [&](const std::string& text, const std::string& label, std::size_t& at) {
    return std::stod(between(text, label + " = ", label == "b<sub>\u03b3</sub>" ? ";" : ",", at));
  };
  int checked = 0;
  for (std::size_t from = m.html.find("<p class=\"f\">q = "); from != std::string::npos;
       from = m.html.find("<p class=\"f\">q = ", from + 1)) {
    const std::string line = m.html.substr(from, m.html.find("</p>", from) - from);
    if (line.find("i<sub>q</sub>") == std::string::npos) continue;
    std::size_t at = 0;
    // The overburden as printed: gamma_1 D = 18.5 x 1.5, the water deep.
    const double q = std::stod(between(line, "q = ", " ", at));
    EXPECT_EQ(q, 27.75) << line;
    at = 0;
    const double nq = number(line, "N<sub>q</sub>", at), ng = number(line, "N<sub>\u03b3</sub>", at);
    at = 0;
    const double iq = number(line, "i<sub>q</sub>", at);
    at = line.find("i<sub>\u03b3</sub>");
    const double ig = std::stod(between(line, "i<sub>\u03b3</sub> = ", " ", at));
    at = 0;
    const double bq = number(line, "b<sub>q</sub>", at), bg = number(line, "b<sub>\u03b3</sub>", at);
    at = line.find("min(");
    const std::string lows = between(line, "min(", ")", at);
    double ideal = 0, load = 0, ground = 0;
    ASSERT_EQ(std::sscanf(lows.c_str(), "%lf, %lf, %lf", &ideal, &load, &ground), 3) << lows;
    // Each factor is printed to 3 decimals: the pressures agree to about a
    // thousandth of their size.
    EXPECT_NEAR(q * nq + 0.5 * 2 * 18.5 * ng, ideal, 2e-3 * ideal) << line;
    EXPECT_NEAR(q * nq * iq + 0.5 * 1.8 * 18.5 * ng * ig, load, 2e-3 * load) << line;
    EXPECT_NEAR(q * nq * iq * bq + 0.5 * 1.8 * 18.5 * ng * ig * bg, ground, 2e-3 * ground) << line;
    // The failure mechanism on the design angle (printed before the factors),
    // c = 0: I_r scales with 1 / tan phi_d from the calculator's 358.25 at
    // 32 degrees, I_r,crit = 1/2 exp(3.3 cot(45 - phi_d / 2)) for a strip.
    const std::size_t name = m.html.rfind("atan(tan 32\u00b0 / ", from);
    ASSERT_NE(name, std::string::npos);
    std::size_t cursor = name;
    const double phi = std::stod(between(m.html, ") = ", "\u00b0", cursor)) * M_PI / 180;
    const std::size_t rigidity = m.html.find("<p class=\"f\">I<sub>r</sub> = ", from);
    ASSERT_NE(rigidity, std::string::npos);
    const std::string mode = m.html.substr(rigidity, m.html.find("</p>", rigidity) - rigidity);
    cursor = 0;
    const double ir = std::stod(between(mode, "I<sub>r</sub> = ", " ", cursor));
    cursor = 0;
    const double irCrit = std::stod(between(mode, "I<sub>r,crit</sub> = ", ":", cursor));
    EXPECT_NEAR(ir, 358.25 * std::tan(32 * M_PI / 180) / std::tan(phi), 1e-3 * ir) << mode;
    EXPECT_NEAR(irCrit, 0.5 * std::exp(3.3 / std::tan(M_PI / 4 - phi / 2)), 2e-3 * irCrit) << mode;
    EXPECT_NE(mode.find(ir > irCrit ? "&gt; I<sub>r,crit</sub>" : "\u2264 I<sub>r,crit</sub>"), std::string::npos);
    EXPECT_NE(mode.find(ir > irCrit ? "rottura generale" : "rottura locale"), std::string::npos) << mode;
    ++checked;
  }
  EXPECT_GT(checked, 1);
  // With the water above the base: the effective overburden, by hand
  // 18 x 0.5 + (18 - 10) x 0.5 = 13, and the water's pressure 10 x 0.5 = 5
  // added to the limit pressure.
  const Made w = make(dir, "water", {"check", kExamples + "/water-above-base.txt", "--code", "ntc2018", "--csv",
                                      dir / "w.csv"});
  ASSERT_EQ(w.status, 0);
  EXPECT_NE(w.html.find("<p class=\"f\">q = 13.00 kN/m\u00b2, u = \u03b3<sub>w</sub> (D \u2212 Z<sub>w</sub>) = "
                        "5.00 kN/m\u00b2 (sommata al carico limite); N<sub>q</sub> = "),
            std::string::npos);
}

// An isolated footing's report: the column footing by hand (README), each
// printed limit pressure computed again from its printed factors, the plan
// with the effective area, and no strip's word or unit where the pad's
// belong.
// A negative component of the horizontal force is squared in brackets (it
// read sqrt(69.75^2 + -13.00^2)).
TEST(Report, ANegativeComponentIsSquaredInBrackets) {
  ScratchDir dir;
  const std::string project =
      dir.write("neg.toml", edited(readFile(kExamples + "/column-footing.toml"), "H_L = 10", "H_L = -10"));
  const Made m = make(dir, "neg", {"check", project, "--csv", dir / "neg.csv"});
  ASSERT_EQ(m.status, 0);
  EXPECT_NE(m.html.find("\u221a(69.75<sup>2</sup> + (-13.00)<sup>2</sup>) = 70.95 kN"), std::string::npos);
}

TEST(Report, AnIsolatedFootingShowsItsEffectiveAreaAndFactorsWithTheirNumbers) {
  ScratchDir dir;
  const Made m = make(dir, "pad", {"check", kExamples + "/column-footing.toml", "--csv", dir / "pad.csv"});
  ASSERT_EQ(m.status, 0);
  const std::string compact = compactText(reportText(m.html));
  for (const char* expected :
       {"Plintodifondazione(fondazionesuperficialeisolata):caricolimiteeverifiche", "Llunghezzadelplintom2.5",
        "V[kN]HB[kN]HL[kN]MB[kNm]ML[kNm]", "quake-BEsismalungoB09001800",
        "regoladel100/30(NTC2018\u00a77.3.5,eq.7.3.10",
        "(25\u00b70.6+18\u00b7(1.2\u22120.6))\u00b72\u00b72.5=129.00kN",
        "SLV,+quake-B+0.3quake-L",
        // The governing combination by hand.
        "eB=MB,d/Vd=175.00/1640.20=0.107m;eL=ML,d/Vd=32.50/1640.20=0.020m",
        "B\u22122|eB|=2\u22122\u00b70.107=1.787m,L\u22122|eL|=2.5\u22122\u00b70.020=2.460m;A\u2032=B\u2032L\u2032="
        "1.787\u00b72.460=4.396m\u00b2",
        "Rv,d=Qlim,dA\u2032/\u03b3R,v=1003.57\u00b74.396/2.3=1918.00kN;Uv=1640.20/1918.00=0.855",
        "Hd=\u221a(69.752+13.002)=70.95kN;Rh,d=Vdtan(k\u03c6d)/\u03b3R,h=1640.20\u00b7tan(1\u00b732.000\u00b0)/1.1="
        "931.74kN;Uh=70.95/931.74=0.076",
        "1.787\u00d72.4601003.571918.000.855", "A\u2032=1.787\u00d72.460=4.396m\u00b2",
        "Figura1\u2013Piantadelplinto", "EN1997-1:2004,Progettazionegeotecnica,Parte1,AppendiceD"}) {
    EXPECT_NE(compact.find(expected), std::string::npos) << expected;
  }
  // A strip's words and units belong nowhere in a pad's report.
  for (const char* absent : {"nastriforme", "kN/m;", "kN/m ", "B\u2033", "per metro"}) {
    EXPECT_EQ(reportText(m.html).find(absent), std::string::npos) << absent;
  }
  // Each printed Q_lim,d from its printed factors: q N_q s_q i_q b_q z_q +
  // 1/2 B' 19 N_g s_g i_g b_g z_g (c = 0, water deep, Gam2 = 19).
  int checked = 0;
  for (std::size_t from = m.html.find("<p class=\"f\">q = "); from != std::string::npos;
       from = m.html.find("<p class=\"f\">q = ", from + 1)) {
    const std::string line = m.html.substr(from, m.html.find("</p>", from) - from);
    const auto value = [&](const std::string& label) {
      std::size_t at = line.find(label + " = ");
      EXPECT_NE(at, std::string::npos) << label << " in " << line;
      return at == std::string::npos ? 0.0 : std::stod(line.substr(at + label.size() + 3));
    };
    const double z = line.find("z<sub>q</sub>") == std::string::npos ? 1.0 : value("z<sub>q</sub>");
    const std::size_t area = m.html.rfind("A\u2032 = B\u2032 L\u2032 = ", from);
    ASSERT_NE(area, std::string::npos);
    const double bp = std::stod(m.html.substr(area + std::string("A\u2032 = B\u2032 L\u2032 = ").size()));
    const double qlim = value("q") * value("N<sub>q</sub>") * value("s<sub>q</sub>") * value("i<sub>q</sub>") *
                            value("b<sub>q</sub>") * z +
                        0.5 * bp * 19 * value("N<sub>\u03b3</sub>") * value("s<sub>\u03b3</sub>") *
                            value("i<sub>\u03b3</sub>") * value("b<sub>\u03b3</sub>") * z;
    EXPECT_NEAR(qlim, value("Q<sub>lim,d</sub>"), 3e-3 * qlim) << line;
    ++checked;
  }
  EXPECT_GE(checked, 3);
  // On layers: the weaker layer on its equivalent rectangle and the
  // settlement under the effective area.
  const std::string layered =
      readFile(kExamples + "/column-footing.toml") +
      "\n[[layer]]\nname = \"sand\"\nmaterial = \"coarse\"\nthickness = 1.5\ngamma = 19\ngamma_sat = 20\nFi = 32\n"
      "C = 0\nE_oed = 30000\n\n[[layer]]\nname = \"silty-clay\"\nmaterial = \"fine\"\nthickness = 4\ngamma = 18.5\n"
      "gamma_sat = 19.5\nFi = 26\nC = 8\nE_oed = 6000\n\n[settlement]\ns_adm = 0.05\n";
  const Made l = make(dir, "layers", {"check", dir.write("layers.toml", layered), "--csv", dir / "l.csv"});
  ASSERT_EQ(l.status, 0);
  const std::string text = compactText(reportText(l.html));
  for (const char* expected : {"Bw\u00d7Lw=(B\u2032+z)\u00d7(L\u2032+z)", "B\u2032\u00d7L\u2032[m]",
                               "qnet=Vd/A\u2032\u2212\u03b31D", "Holl"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  const Table t = parseTable(readFile(dir / "l.csv"));
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") != "SLE") continue;
    // The settlement table's row of each SLE combination: its effective area.
    const std::string area = fixed(number(t.at(i, "B_eff")), 3) + "\u00d7" + fixed(number(t.at(i, "L_eff")), 3);
    EXPECT_NE(text.find(area), std::string::npos) << area;
  }
}

// The legends and titles of every chart in `html` carry their measured width
// and stay inside the picture.
void expectChartTextsInside(const std::string& html) {
  std::size_t charts = 0, texts = 0;
  for (std::size_t at = html.find("<svg "); at != std::string::npos; at = html.find("<svg ", at + 1)) {
    ++charts;
    std::size_t cursor = at;
    const double width = std::stod(between(html, "viewBox=\"0 0 ", " ", cursor));
    const std::string picture = html.substr(at, html.find("</svg>", at) - at);
    for (const char* kind : {"legend", "title", "subtitle"}) {
      const std::string open = std::string("<text class=\"") + kind + "\" x=\"";
      for (std::size_t t = picture.find(open); t != std::string::npos; t = picture.find(open, t + 1)) {
        ++texts;
        const std::string element = picture.substr(t, picture.find('>', t) - t);
        std::size_t c = 0;
        const double x = std::stod(between(element, "x=\"", "\"", c));
        c = 0;
        const std::string length = between(element, "textLength=\"", "\"", c);
        ASSERT_FALSE(length.empty()) << element;
        EXPECT_LE(x + std::stod(length), width) << element;
      }
    }
  }
  EXPECT_GT(charts, 0u);
  EXPECT_GT(texts, 2 * charts) << "every chart's texts are measured";
}

TEST(Report, ChartTextsAreMeasuredAndStayInside) {
  ScratchDir dir;
  // A combination name wider than the right margin puts the legend under the plot.
  const Made study = make(dir, "study", {kWorked, "--code", "ntc2018", "--vary", "V=300:700:100", "--csv", dir / "s.csv"});
  ASSERT_EQ(study.status, 0);
  expectChartTextsInside(study.html);
  EXPECT_NE(study.html.find("Uv carico limite, NTC2018-A1M1R3"), std::string::npos);
  const Made reliability = make(dir, "r", {"reliability", kWorked, "--random", "Fi=normal(32,2)", "--samples", "5000"});
  ASSERT_EQ(reliability.status, 0);
  expectChartTextsInside(reliability.html);
  // The bars filled, dark for the failures: they read apart in black and white.
  EXPECT_NE(reliability.html.find("fill-opacity=\"0.8\""), std::string::npos);
  EXPECT_NE(reliability.html.find("fill-opacity=\"0.25\""), std::string::npos);
}

// The text of page `page` of `pdf`.
std::string pageText(const std::string& pdf, int page) {
  return runCommand({"/usr/bin/pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}).out;
}

TEST(Report, PrintsToA4WithThePagesTheContentsNameAndNoTablePartedFromItsNote) {
  const char* chromium = "/usr/bin/chromium";
  if (::access(chromium, X_OK) != 0 || ::access("/usr/bin/pdftotext", X_OK) != 0) {
    GTEST_SKIP() << "chromium and poppler-utils are not installed (scripts/install-dependencies --report)";
  }
  ScratchDir dir;
  // Words longer than a line: a judgement of 3000 characters and a title of
  // 300, each without a blank, printed whole.
  std::string project = readFile(kExamples + "/footing-layers.toml");
  const std::size_t judgement = project.find("judgement = \"\"\"");
  ASSERT_NE(judgement, std::string::npos);
  std::string word, title(300, 'T');
  for (int k = 0; k < 300; ++k) word += "abcdefghij";
  project = project.substr(0, judgement) + "judgement = \"" + word + "\"" +
            project.substr(project.find("\"\"\"", judgement + 15) + 3);
  const std::string longWords = dir.write("long.toml", project);
  // The settlement in time at 300 times: a list longer than a page.
  std::string times = readFile(kExamples + "/footing-layers.toml");
  const std::size_t list = times.find("times = [0.5, 1, 5]");
  ASSERT_NE(list, std::string::npos);
  std::string many = "times = [";
  for (int k = 1; k <= 300; ++k) many += std::to_string(k) + (k < 300 ? ", " : "]");
  times.replace(list, std::string("times = [0.5, 1, 5]").size(), many);
  const std::string manyTimes = dir.write("times.toml", times);
  // 160 load cases of one structure: a combination's row of factors is
  // taller than a page.
  const std::string manyLoads = dir.write("loads.toml", manyLoadsProject(kExamples));
  for (const auto& [name, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"worked", {kWorked, "--code", "ntc2018", "--csv", dir / "a.csv"}},
           {"project", {"check", kExamples + "/footing-layers.toml", "--csv", dir / "p.csv"}},
           {"long", {"check", longWords, "--title", title, "--csv", dir / "l.csv"}},
           {"times", {"check", manyTimes, "--csv", dir / "t.csv"}},
           {"loads", {"check", manyLoads, "--csv", dir / "m.csv"}}}) {
    SCOPED_TRACE(name);
    const Made m = make(dir, name, args);
    ASSERT_EQ(m.status, 0);
    const std::string html = dir / (name + ".html");
    const std::string pdf = dir / (name + ".pdf");
    const CommandResult print =
        runCommand({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--user-data-dir=" + (dir / "profile"), "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                    "file://" + html});
    ASSERT_EQ(print.exitStatus, 0) << print.err;
    const CommandResult info = runCommand({"/usr/bin/pdfinfo", pdf});
    const std::size_t at = info.out.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info.out;
    const int pages = std::stoi(info.out.substr(at + 6));
    // As many printed pages as the report laid out: no page overflowed.
    std::size_t laidOut = 0;
    for (std::size_t p = m.html.find("<div class=\"page"); p != std::string::npos; p = m.html.find("<div class=\"page", p + 1)) {
      ++laidOut;
    }
    EXPECT_EQ(static_cast<std::size_t>(pages), laidOut);
    // Each heading of the contents on the page it names.
    const std::size_t toc = m.html.find("<div class=\"page toc\">");
    const std::string contents = m.html.substr(toc, m.html.find("</div>", toc) - toc);
    int entries = 0;
    for (std::size_t cursor = 0;;) {
      std::string heading = between(contents, "<tr><td>", "</td>", cursor);
      if (cursor == std::string::npos) break;
      const std::string page = between(contents, "<td class=\"n\">", "</td>", cursor);
      if (cursor == std::string::npos) break;
      ++entries;
      heading = heading.substr(0, std::min<std::size_t>(heading.size(), 25));
      EXPECT_NE(compactText(pageText(pdf, std::stoi(page))).find(compactText(heading)), std::string::npos)
          << heading << " on page " << page;
    }
    EXPECT_GE(entries, 7);
    // Each table's caption and its note on one page.
    int notes = 0;
    for (std::size_t from = m.html.find("<p class=\"cap\">"); from != std::string::npos;
         from = m.html.find("<p class=\"cap\">", from + 1)) {
      const std::string block = m.html.substr(from, m.html.find("</div>", from) - from);
      std::size_t c = 0;
      const std::string caption = between(block, "<p class=\"cap\">", " \u2013", c);
      c = 0;
      std::string note = between(block, "<p class=\"note\">", "</p>", c);
      if (c == std::string::npos || block.find("(segue)") != std::string::npos) continue;
      note = note.substr(0, note.find('<'));
      const std::string noteStart = compactText(note.substr(0, std::min<std::size_t>(note.size(), 20)));
      bool together = false;
      for (int p = 3; p <= pages && !together; ++p) {
        const std::string text = compactText(pageText(pdf, p));
        together = text.find(compactText(caption) + "\u2013") != std::string::npos &&
                   text.find(noteStart) != std::string::npos;
      }
      ++notes;
      EXPECT_TRUE(together) << caption << " and its note \"" << note << "\"";
    }
    EXPECT_GE(notes, 3);
    // The signature on the last page.
    EXPECT_NE(pageText(pdf, pages).find("Firma"), std::string::npos);
    if (name == "long") {
      std::string all;
      for (int p = 1; p <= pages; ++p) all += compactText(pageText(pdf, p));
      all.erase(std::remove(all.begin(), all.end(), '\f'), all.end());
      EXPECT_NE(all.find(word), std::string::npos) << "the judgement, cut";
      EXPECT_NE(compactText(pageText(pdf, 1)).find(title), std::string::npos) << "the title, cut";
    }
    if (name == "loads") {
      std::string all;
      for (int p = 1; p <= pages; ++p) all += compactText(pageText(pdf, p));
      EXPECT_NE(all.find("trave-159=1.3"), std::string::npos) << "a combination's factors, cut";
      EXPECT_NE(all.find("trave-159=1office=0"), std::string::npos) << "a combination's factors, cut";
    }
    if (name == "times") {
      std::string all;
      for (int p = 1; p <= pages; ++p) all += compactText(pageText(pdf, p));
      EXPECT_NE(all.find("s(300anni)="), std::string::npos) << "the settlement in time, cut";
    }
  }
}

}  // namespace
}  // namespace korvanel::testing
