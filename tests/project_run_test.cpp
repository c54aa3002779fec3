// SPDX-License-Identifier: Apache-2.0
// korvanel-study on project files, as an engineer runs it: the combinations
// of the load cases, the checks of each against hand calculations, the
// seismic check, the refusals, and a case file's project file read back.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/csv_table.h"
#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {

const std::string kExamples = KORVANEL_EXAMPLES_DIR;

std::string repeated(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

struct Refusal {
  const char* what;
  std::string text;
  std::string message;  // after the scratch folder's path
};

// Each file refused by check with status 2, nothing on standard output and
// exactly its one line.
void expectRefusals(const std::vector<Refusal>& cases) {
  ScratchDir dir;
  for (const Refusal& c : cases) {
    const std::string path = dir.write("p.toml", c.text);
    const CommandResult r = study({"check", path});
    EXPECT_EQ(r.exitStatus, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, "korvanel-study: " + dir / "" + c.message + "\n") << c.what;
  }
}

TEST(ProjectRun, ListsTheCombinationsOfTheLoadCasesWithoutComputing) {
  const CommandResult r = study({"check", kExamples + "/footing-wind.toml", "--list-combinations"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.err, "korvanel-study: note: 29 combinations\n");
  // NTC 2018 eq. 2.5.1 with Tab. 2.6.I (A1) and Tab. 2.5.I (psi_0 0.7 for
  // offices, 0.6 for wind), then eqs. 2.5.2-2.5.4; by hand in the README.
  // G1 and G2 each unfavourable or favourable, each variable action leading,
  // companion or absent (gamma_Q = 0): G-fav:G1/lead-office is 200 + 1.5 60
  // + 1.5 80 = 410 with 0.9 of the wind.
  EXPECT_EQ(r.out,
            "combination,kind,factors,V_d,H_d,M_d,e_d\n"
            "NTC2018-A1M1R3/G-unf/lead-office,SLU,G1=1.3 G2=1.5 office=1.5 wind=0.9,470,36,54,0.1148936170212766\n"
            "NTC2018-A1M1R3/G-unf/lead-office/without-wind,SLU,G1=1.3 G2=1.5 office=1.5 wind=0,470,0,0,0\n"
            "NTC2018-A1M1R3/G-fav:G2/lead-office,SLU,G1=1.3 G2=0.8 office=1.5 wind=0.9,428,36,54,0.1261682242990654\n"
            "NTC2018-A1M1R3/G-fav:G2/lead-office/without-wind,SLU,G1=1.3 G2=0.8 office=1.5 wind=0,428,0,0,0\n"
            "NTC2018-A1M1R3/G-fav:G1/lead-office,SLU,G1=1 G2=1.5 office=1.5 wind=0.9,410,36,54,0.13170731707317074\n"
            "NTC2018-A1M1R3/G-fav:G1/lead-office/without-wind,SLU,G1=1 G2=1.5 office=1.5 wind=0,410,0,0,0\n"
            "NTC2018-A1M1R3/G-fav/lead-office,SLU,G1=1 G2=0.8 office=1.5 wind=0.9,368,36,54,0.14673913043478262\n"
            "NTC2018-A1M1R3/G-fav/lead-office/without-wind,SLU,G1=1 G2=0.8 office=1.5 wind=0,368,0,0,0\n"
            "NTC2018-A1M1R3/G-unf/lead-wind,SLU,G1=1.3 G2=1.5 office=1.05 wind=1.5,434,60,90,0.2073732718894009\n"
            "NTC2018-A1M1R3/G-unf/lead-wind/without-office,SLU,G1=1.3 G2=1.5 office=0 wind=1.5,350,60,90,0.2571428571428571\n"
            "NTC2018-A1M1R3/G-fav:G2/lead-wind,SLU,G1=1.3 G2=0.8 office=1.05 wind=1.5,392,60,90,0.22959183673469388\n"
            "NTC2018-A1M1R3/G-fav:G2/lead-wind/without-office,SLU,G1=1.3 G2=0.8 office=0 wind=1.5,308,60,90,0.2922077922077922\n"
            "NTC2018-A1M1R3/G-fav:G1/lead-wind,SLU,G1=1 G2=1.5 office=1.05 wind=1.5,374,60,90,0.24064171122994651\n"
            "NTC2018-A1M1R3/G-fav:G1/lead-wind/without-office,SLU,G1=1 G2=1.5 office=0 wind=1.5,290,60,90,0.3103448275862069\n"
            "NTC2018-A1M1R3/G-fav/lead-wind,SLU,G1=1 G2=0.8 office=1.05 wind=1.5,332,60,90,0.2710843373493976\n"
            "NTC2018-A1M1R3/G-fav/lead-wind/without-office,SLU,G1=1 G2=0.8 office=0 wind=1.5,248,60,90,0.3629032258064516\n"
            "NTC2018-A1M1R3/G-unf/no-Q,SLU,G1=1.3 G2=1.5 office=0 wind=0,350,0,0,0\n"
            "NTC2018-A1M1R3/G-fav:G2/no-Q,SLU,G1=1.3 G2=0.8 office=0 wind=0,308,0,0,0\n"
            "NTC2018-A1M1R3/G-fav:G1/no-Q,SLU,G1=1 G2=1.5 office=0 wind=0,290,0,0,0\n"
            "NTC2018-A1M1R3/G-fav/no-Q,SLU,G1=1 G2=0.8 office=0 wind=0,248,0,0,0\n"
            "SLE-characteristic/lead-office,SLE,G1=1 G2=1 office=1 wind=0.6,340,24,36,0.10588235294117647\n"
            "SLE-characteristic/lead-office/without-wind,SLE,G1=1 G2=1 office=1 wind=0,340,0,0,0\n"
            "SLE-characteristic/lead-wind,SLE,G1=1 G2=1 office=0.7 wind=1,316,40,60,0.189873417721519\n"
            "SLE-characteristic/lead-wind/without-office,SLE,G1=1 G2=1 office=0 wind=1,260,40,60,0.23076923076923078\n"
            "SLE-frequent/lead-office,SLE,G1=1 G2=1 office=0.5 wind=0,300,0,0,0\n"
            "SLE-frequent/lead-wind,SLE,G1=1 G2=1 office=0.3 wind=0.2,284,8,12,0.04225352112676056\n"
            "SLE-frequent/lead-wind/without-office,SLE,G1=1 G2=1 office=0 wind=0.2,260,8,12,0.046153846153846156\n"
            "SLE-quasi-permanent,SLE,G1=1 G2=1 office=0.3 wind=0,284,0,0,0\n"
            "SLE-quasi-permanent/without-office,SLE,G1=1 G2=1 office=0 wind=0,260,0,0,0\n");
}

TEST(ProjectRun, WindLeadingWithTheOfficeEmptyGovernsBearingAndSliding) {
  const CommandResult r = study({"check", kExamples + "/footing-wind.toml"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  // Each family's governing combinations and the extremes of its actions.
  ASSERT_EQ(t.rows.size(), 6u);
  std::size_t bearing = 0, sliding = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") != "SLU") {
      EXPECT_EQ(t.at(i, "check"), "") << "SLE has no resistance check";
      continue;
    }
    EXPECT_EQ(t.at(i, "check"), "pass");
    if (number(t.at(i, "Uv")) > number(t.at(bearing, "Uv"))) bearing = i;
    if (number(t.at(i, "Uh")) > number(t.at(sliding, "Uh"))) sliding = i;
  }
  // The office empty (its favourable gamma_Q = 0) leaves the wind's H and M
  // on the smallest V: it governs both checks, a combination a subset of
  // the admissible ones (every variable action always present) never forms.
  EXPECT_EQ(t.at(bearing, "combination"), "NTC2018-A1M1R3/G-fav/lead-wind/without-office");
  EXPECT_EQ(t.at(sliding, "combination"), "NTC2018-A1M1R3/G-fav/lead-wind/without-office");
  EXPECT_EQ(t.at(bearing, "governing"), "1");
  // V_d = 200 + 0.8 60 = 248, H_d = 60, e_d = 90/248 = 0.362903, B" =
  // 2.5 - 2 e_d = 1.774194; U_v = 0.906064 > 0.903244 of G-unf/lead-wind.
  EXPECT_EQ(number(t.at(bearing, "V_d")), 248);
  EXPECT_NEAR(number(t.at(bearing, "Bred")), 1.774194, 1e-6);
  EXPECT_NEAR(number(t.at(bearing, "Uv")), 0.906064, 1e-6);

  // By hand (README): V_d = 434, H_d = 60, e_d = 90/434 = 0.20737,
  // B" = 2.5 - 2 e_d = 2.08525; Iq = (1 - 60/434)^2 = 0.742615, Ig =
  // 0.639946; Qlim = 18 18.4011 0.742615 + 0.5 2.08525 19 22.4023 0.639946
  // = 529.97; R_v,d = 529.97 2.08525 / 2.3 = 480.49; U_v = 0.90324.
  const std::size_t w = rowWhere(t, "combination", "NTC2018-A1M1R3/G-unf/lead-wind");
  EXPECT_NEAR(number(t.at(w, "Bred")), 2.08525, 1e-5);
  EXPECT_NEAR(number(t.at(w, "Qlim_d")), 529.97, 0.01);
  EXPECT_NEAR(number(t.at(w, "Rv_d")), 480.49, 0.01);
  EXPECT_NEAR(number(t.at(w, "Uv")), 0.90324, 1e-5);
  // Sliding with G favourable and the office empty: R_h,d = 248 tan 30 /
  // 1.1 = 130.166; U_h = 60 / 130.166 = 0.46095.
  EXPECT_NEAR(number(t.at(sliding, "Rh_d")), 130.166, 0.001);
  EXPECT_NEAR(number(t.at(sliding, "Uh")), 0.46095, 1e-5);
}

TEST(ProjectRun, SeismicCheckWithTheKinematicFactors) {
  const CommandResult r = study({"check", kExamples + "/footing-seismic.toml"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  // a_max = 1.34 0.25 = 0.335 g, k_h = 0.38 0.335 = 0.1273; z_q = z_g =
  // (1 - 0.1273 / tan 30)^0.35 = 0.916511, z_c = 0.959264. V = 200 + 60 +
  // 0.3 80 = 284, H = 30, e = 45/284, B" = 2.18310; Qlim,E = 18 18.4011
  // 0.916511 0.799891 + 0.5 2.18310 19 22.4023 0.916511 0.715395 = 547.45;
  // R_v,d = 547.45 2.18310 / 2.3 = 519.63 (Tab. 7.11.II), U_v = 0.54654;
  // R_h,d = 284 tan 30 / 1.1 = 149.061, U_h = 0.20126.
  for (const char* name : {"SLV/E+", "SLV/E-"}) {
    const std::size_t i = rowWhere(t, "combination", name);
    EXPECT_EQ(t.at(i, "kind"), "SLV");
    EXPECT_EQ(t.at(i, "factors"), std::string("G1=1 G2=1 office=0.3 wind=0 E=") + (name[5] == '+' ? "1" : "-1"));
    EXPECT_NEAR(number(t.at(i, "k_h")), 0.1273, 1e-15);
    EXPECT_NEAR(number(t.at(i, "z_q")), 0.916511, 1e-6);
    EXPECT_EQ(t.at(i, "z_g"), t.at(i, "z_q"));
    EXPECT_EQ(number(t.at(i, "z_c")), 0.959264);
    EXPECT_NEAR(number(t.at(i, "Bred")), 2.18310, 1e-5);
    EXPECT_NEAR(number(t.at(i, "Qlim_d")), 547.45, 0.01);
    EXPECT_NEAR(number(t.at(i, "Rv_d")), 519.63, 0.01);
    EXPECT_NEAR(number(t.at(i, "Uh")), 0.20126, 1e-5);
    EXPECT_EQ(t.at(i, "check"), "pass");
  }
  EXPECT_EQ(t.at(rowWhere(t, "combination", "SLV/E-"), "H_d"), "-30");
}

TEST(ProjectRun, RequiredWidthIsTheSmallestAtWhichEverySluAndSlvCombinationPasses) {
  const CommandResult r = study({"check", kExamples + "/footing-seismic.toml", "--required-width"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  ASSERT_EQ(t.rows.size(), 1u);
  const double width = number(t.at(0, "RequiredB"));
  // At the width found every check passes; one step narrower one fails.
  char narrower[32];
  std::snprintf(narrower, sizeof narrower, "B=%.2f", width - 0.05);
  const Table below = parseTable(study({"check", kExamples + "/footing-seismic.toml", "--set", narrower}).out);
  bool fails = false;
  for (std::size_t i = 0; i < below.rows.size(); ++i) fails = fails || below.at(i, "check") == "fail";
  EXPECT_TRUE(fails) << width;
  const Table at = parseTable(study({"check", kExamples + "/footing-seismic.toml", "--set",
                                     "B=" + t.at(0, "RequiredB")}).out);
  for (std::size_t i = 0; i < at.rows.size(); ++i) EXPECT_NE(at.at(i, "check"), "fail") << at.at(i, "combination");
}

TEST(ProjectRun, RefusesAFileItCannotUseWithOneLineNamingTheKeyAndItsLine) {
  const std::string base = readFile(kExamples + "/footing-seismic.toml");
  const auto edit = [&](const std::string& from, const std::string& to) { return edited(base, from, to); };
  const std::size_t seismicStart = base.find("[seismic]");
  const std::size_t seismicEnd = base.find("[check]");
  expectRefusals({
      {"unknown key", edit("Zw = 10", "Zw = 10\nZ = 3"), "p.toml:20: unknown key 'Z' in [soil]"},
      {"missing V", edit("kind = \"G2\"\nV = 60", "kind = \"G2\""), "p.toml:31: load 'G2': missing V"},
      {"Q without category", edit("category = \"B\"\n", ""), "p.toml:36: load 'office': missing category"},
      {"wrong type", edit("Fi = 30", "Fi = \"30\""), "p.toml:17: soil.Fi: a number is expected"},
      {"E without [seismic]", base.substr(0, seismicStart) + base.substr(seismicEnd),
       "p.toml:50: load 'E' of kind E needs [seismic] (its kh)"},
      {"k_h at tan phi", edit("Fi = 30", "Fi = 5"),
       "p.toml: kh = 0.1273 reaches tan Fi (Fi = 5): the kinematic factor (1 - kh/tan Fi)^0.35 is undefined, and no "
       "seismic check can be made"},
      {"unknown category", edit("category = \"B\"", "category = \"office\""),
       "p.toml:36: load 'office'.category: 'office' is not a category of NTC 2018 Tab. 2.5.I (A, B, C, D, E, F, G, H, "
       "wind, snow, snow-high, thermal); or give psi0, psi1 and psi2"},
      {"M and h", edit("h = 1.5 ", "M = 60\nh = 1.5 "), "p.toml:49: load 'wind': M or h (M = H h), not both"},
      // An accented letter where a blank may stand, and a table header that
      // starts with a control character: the parser's own error, no more.
      {"accented letter", edit("Fi = 30", "Fi = 30 \u00e9"),
       "p.toml:17: malformed TOML: Error while parsing key-value pair: expected a comment or whitespace, saw "
       "'\u00e9'"},
      {"control character", edit("[foundation]", "[\x04" "foundation]"),
       "p.toml:21: malformed TOML: Error while parsing key: expected bare key starting character or string "
       "delimiter, saw '\\u0004'"},
      {"malformed", edit("[soil]", "[soil"), "p.toml:10: malformed TOML: Error while parsing table header: expected "
                                               "']', saw '\\n'"},
      // What an attacker tried: a header of 150,000 parts overflowed the
      // parser's stack, and arrays nested as deep would too.
      {"deep key", "[a" + repeated(".a", 150000) + "]\n", "p.toml:1: a key of more than 64 parts or 1024 bytes: not a "
                                                         "project file"},
      {"deep dotted key", "x = 1\n" + repeated("b.", 65) + "c = 1\n",
       "p.toml:2: a key of more than 64 parts or 1024 bytes: not a project file"},
      {"deep arrays", "x = " + repeated("[", 100000) + repeated("]", 100000) + "\n",
       "p.toml:1: arrays or inline tables nested more than 64 deep: not a project file"},
      // Names and values reach the terminal with their control characters
      // escaped.
      {"escape in a kind", edit("kind = \"G2\"", "kind = \"G\\u001b[2J\\u0085\""),
       "p.toml:33: load 'G2'.kind: 'G\\u001B[2J\\u0085' is not G1, G2, Q or E"},
      // The smallest TOML integer is refused as the largest is.
      {"smallest integer", edit("Fi = 30", "Fi = -9223372036854775808"),
       "p.toml:17: soil.Fi: -9223372036854775808 is beyond the integers a number holds exactly (2^53)"},
      {"M = H h overflows", edited(edit("H = 40", "H = 1e300"), "h = 1.5 ", "h = 1e10 "),
       "p.toml:48: load 'wind': M = H h = 1e+300 x 1e+10 is beyond the range of a number"},
      // A [check] choice that cannot be used is named by its key.
      {"code by key", edit("code = \"ntc2018\"", "code = \"ntc2019\""),
       "p.toml:66: check.code = \"ntc2019\": the codes are ntc2018, ec7-da1, ec7-da2, ec7-da3"},
      {"analysis by key", edit("code = \"ntc2018\"", "code = \"ntc2018\"\nanalysis = \"wet\""),
       "p.toml:67: check.analysis = \"wet\": drained, undrained or both"},
      // The footing's weight.
      {"thickness above D", edit("BsuL = 0", "BsuL = 0\nthickness = 1.5"),
       "p.toml:25: foundation.thickness: 1.5 m: the footing's thickness is greater than 0 and at most D = 1 m"},
      {"gamma_c alone", edit("BsuL = 0", "BsuL = 0\ngamma_c = 24"),
       "p.toml:25: foundation.gamma_c: the footing's weight needs its thickness (foundation.thickness)"},
      {"source of a Q", edit("category = \"B\"", "category = \"B\"\nsource = \"floor\""),
       "p.toml:40: load 'office'.source: only permanent actions (G1, G2) share a source's factor"},
      // Values no formula can take, each with the units it was likely typed
      // in: water of 1 kN/m3 (t/m3) turned a strip at U 1.25 into 0.73; a
      // pad's slope factor cos(omega) (1 - tan omega)^2 grows again past 45
      // degrees and below 0.
      {"water in t/m3", edit("GamW = 9.81", "GamW = 1"),
       "p.toml:13: soil.GamW: GamW = 1: kN/m3 expected, 9.81 for water; t/m3 x 9.81"},
      {"no water weight", edit("GamW = 9.81", "GamW = 0"),
       "p.toml:13: soil.GamW: GamW = 0: kN/m3 expected, 9.81 for water; t/m3 x 9.81"},
      {"negative water weight", edit("GamW = 9.81", "GamW = -10"),
       "p.toml:13: soil.GamW: GamW = -10: kN/m3 expected, 9.81 for water; t/m3 x 9.81"},
      {"a negative unit weight", edit("Gam1 = 18", "Gam1 = -18"),
       "p.toml:11: soil.Gam1: Gam1 = -18: a unit weight is at least 0, in kN/m3"},
      {"a negative unit weight below", edit("Gam2 = 19", "Gam2 = -19"),
       "p.toml:12: soil.Gam2: Gam2 = -19: a unit weight is at least 0, in kN/m3"},
      {"a negative depth", edit("D = 1.0 ", "D = -1.0 "),
       "p.toml:23: foundation.D: D = -1: the base's depth below the ground is at least 0, in m"},
      {"a slope of 45 degrees", edit("omega = 0 ", "omega = 45 "),
       "p.toml:14: soil.omega: omega = 45: the ground's inclination is at least 0 and below 45 degrees"},
      // Design actions beyond the range of a number were written as inf and
      // checked as such, at status 0.
      {"an overflowing load", edit("V = 200 ", "V = 1.5e308 "),
       "p.toml:26: load 'G1'.V = 1.5e+308: its design actions go beyond the range of a number (kN/m, kNm/m expected)"},
      {"a negative slope", edit("omega = 0 ", "omega = -30 "),
       "p.toml:14: soil.omega: omega = -30: the ground's inclination is at least 0 and below 45 degrees"},
  });
}

TEST(ProjectRun, ChoicesThatCannotGoTogetherAreUsageErrors) {
  ScratchDir dir;
  const std::string wind = kExamples + "/footing-wind.toml";
  const std::string layers = kExamples + "/footing-layers.toml";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"check", wind, "--list-combinations", "--report", dir / "r.html"},
       "--list-combinations: the combinations are listed without a check; --report needs the check (see --help)"},
      {{"check", wind, "--list-combinations", "--required-width"},
       "--list-combinations: the combinations are listed without a check; --required-width needs the check (see "
       "--help)"},
      {{"check", wind, "--combinations", "some"}, "--combinations some: governing or all (see --help)"},
      // The top layer is the soil the bearing check takes.
      {{"check", layers, "--set", "Fi=31"},
       "Fi=31: the top layer 'sand' of " + layers + " gives Fi = 30, the soil the bearing check takes"},
      {{"check", layers, "--vary", "Fi=30,31"}, "Fi: the top layer 'sand' of " + layers + " gives it; it cannot be varied"},
      // An undrained check of a sand; values no formula takes, from the
      // command line as from the file.
      {{"check", layers, "--analysis", "both", "--set", "cu=50"},
       layers + ": the undrained analysis (cu) is a fine soil's, and the soil under the base, the top layer 'sand', "
       "is coarse (material = \"coarse\"): check it drained"},
      {{"check", layers, "--analysis", "undrained", "--set", "cu=50"},
       layers + ": the undrained analysis (cu) is a fine soil's, and the soil under the base, the top layer 'sand', "
       "is coarse (material = \"coarse\"): check it drained"},
      {{"check", wind, "--set", "GamW=1"}, "footing-wind: GamW = 1: kN/m3 expected, 9.81 for water; t/m3 x 9.81"},
      {{"check", wind, "--vary", "omega=0:60:15"},
       "--vary omega: omega = 45: the ground's inclination is at least 0 and below 45 degrees"},
      {{"check", kExamples + "/worked-example.txt", "--code", "ntc2018", "--set", "V=1.5e308"},
       kExamples + "/worked-example.txt: V = 1.5e+308: its design actions go beyond the range of a number (kN/m "
       "expected)"},
      {{"check", kExamples + "/worked-example.txt", "--code", "ntc2018", "--vary", "H=0,-1.7e308"},
       "--vary H: H = -1.7e+308: its design actions go beyond the range of a number (kN/m expected)"},
      {{"check", kExamples + "/worked-example.txt", "--code", "ntc2018", "--set", "D=-1.5"},
       kExamples + "/worked-example.txt: D = -1.5: the base's depth below the ground is at least 0, in m"},
  };
  for (const Case& c : cases) {
    const CommandResult r = study(c.args);
    EXPECT_EQ(r.exitStatus, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err, "korvanel-study: " + c.message + "\n");
  }
  // A project named *.TOML is a project too; a factors file it names is
  // found beside it, whatever the working directory.
  const std::string upper = dir.write("W.TOML", edited(readFile(wind), "code = \"ntc2018\"", "factors = \"f.json\""));
  dir.write("f.json", study({"factors", "ntc2018"}).out);
  const CommandResult r = study({"check", upper});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, study({"check", wind}).out);
  // Its report names the factors file as the project file writes it.
  const std::string html = dir / "r.html";
  ASSERT_EQ(study({"check", upper, "--report", html}).exitStatus, 0);
  const std::string report = readFile(html);
  EXPECT_NE(report.find("SHA-256 <code>f.json</code>"), std::string::npos);
  EXPECT_EQ(report.find(dir / "f.json"), std::string::npos) << "the path the program opened";
}

TEST(ProjectRun, ACaseFileNameThatIsNotUtf8BecomesAProjectCheckReads) {
  ScratchDir dir;
  const std::string name = dir.write("caso\xff\xc3.txt", readFile(kExamples + "/worked-example.txt"));
  const std::string project = dir / "u.toml";
  ASSERT_EQ(study({"project", name, "--output", project}).exitStatus, 0);
  const std::string text = readFile(project);
  EXPECT_NE(text.find("caso\xef\xbf\xbd\xef\xbf\xbd.txt"), std::string::npos);
  const CommandResult r = study({"check", project, "--code", "ntc2018"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
}

TEST(ProjectRun, ACaseFilesProjectFileChecksToTheSameRows) {
  ScratchDir dir;
  const std::string caseFile = kExamples + "/worked-example.txt";
  for (const std::vector<std::string>& actions :
       {std::vector<std::string>{}, std::vector<std::string>{"--actions", "V:G1=0.6,G2=0.1,Q=0.3", "--actions",
                                                             "H:Q=1"}}) {
    std::vector<std::string> convert = {"project", caseFile, "--output", dir / "p.toml"};
    convert.insert(convert.end(), actions.begin(), actions.end());
    const CommandResult written = study(convert);
    ASSERT_EQ(written.exitStatus, 0) << written.err;
    std::vector<std::string> direct = {"check", caseFile, "--code", "ec7-da1"};
    direct.insert(direct.end(), actions.begin(), actions.end());
    const CommandResult expected = study(direct);
    const CommandResult fromProject = study({"check", dir / "p.toml", "--code", "ec7-da1"});
    ASSERT_EQ(fromProject.exitStatus, 0) << fromProject.err;
    EXPECT_EQ(fromProject.out, expected.out);
    EXPECT_EQ(fromProject.err, expected.err);
  }
}

TEST(ProjectRun, TheReportHasTheLoadCasesTheCombinationsAndTheSeismicSection) {
  ScratchDir dir;
  const std::string project = kExamples + "/footing-seismic.toml";
  const Table t = parseTable(study({"check", project}).out);
  for (const char* language : {"it", "en"}) {
    const std::string html = dir / (std::string(language) + ".html");
    const CommandResult r = study({"check", project, "--report", html, "--lang", language});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string report = readFile(html);
    const bool it = std::string(language) == "it";
    for (const char* heading : {it ? "Azioni e combinazioni" : "Actions and combinations",
                                it ? "Azione sismica e verifica allo SLV" : "Seismic action and the SLV check",
                                it ? "Verifiche allo SLU (GEO) e allo SLV" : "Ultimate (GEO) and seismic (SLV) checks"}) {
      EXPECT_NE(report.find(heading), std::string::npos) << language << ": " << heading;
    }
    // The load cases, every combination with its factors, and the site's
    // coefficients.
    for (const char* text : {"<td>office</td><td>Q</td><td>B</td>", "G1=1.3 G2=1.5 office=1.05 wind=1.5 E=0",
                             "S<sub>S</sub> = 1.70 \u2212 0.60 F<sub>0</sub> a<sub>g</sub> / g = 1.70 \u2212 0.60 \u00b7 2.4 \u00b7 0.25",
                             "</td><td class=\"n\">1.340</td><td>NTC 2018 \u00a73.2.3.2.1, Tab. 3.2.IV</td>",
                             "0.1273", "0.9165"}) {
      EXPECT_NE(report.find(text), std::string::npos) << language << ": " << text;
    }
    // Each checked combination's utilisations, as the CSV has them, to three
    // decimals; the SLE ones are listed, not checked. The combinations are
    // named in the report's language.
    for (const char* title : {it ? "<td>A1+M1+R3, G favorevoli, azione principale: wind, senza office"
                                 : "<td>A1+M1+R3, G favourable, leading action: wind, without office",
                              it ? "<td>A1+M1+R3, G favorevoli: G2 (le altre sfavorevoli), azione principale: wind"
                                 : "<td>A1+M1+R3, G favourable: G2 (the others unfavourable), leading action: wind",
                              it ? "<td>SLV, E\u2212</td>" : "<td>SLV, E\u2212</td>",
                              it ? "<td>SLE caratteristica, azione principale: office</td>"
                                 : "<td>SLE characteristic, leading action: office</td>"}) {
      EXPECT_NE(report.find(title), std::string::npos) << language << ": " << title;
    }
    // SLU 20 as in footing-wind.toml, SLV 2 senses x the office present or
    // absent, SLE 9.
    EXPECT_NE(report.find(it ? "Combinazioni formate: 33." : "Combinations formed: 33."), std::string::npos);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "kind") == "SLE") continue;
      char uv[32];
      std::snprintf(uv, sizeof uv, "%.3f", number(t.at(i, "Uv")));
      EXPECT_NE(report.find(std::string("<td class=\"n\">") + uv + "</td>"), std::string::npos)
          << t.at(i, "combination") << " " << uv;
    }
    EXPECT_NE(report.find(it ? "Esito delle verifiche allo SLU (GEO) e allo SLV: <span class=\"pass\">verificata"
                             : "Outcome of the SLU (GEO) and SLV checks: <span class=\"pass\">satisfied"),
              std::string::npos);
    // The project file read is named and hashed, not the project's name.
    EXPECT_NE(report.find("SHA-256 <code>" + project + "</code>"), std::string::npos);
  }
  // A chart of a project's combinations is refused.
  const CommandResult chart = study({"check", project, "--chart", dir / "c.svg"});
  EXPECT_EQ(chart.exitStatus, 2);
}

TEST(ProjectRun, SettlementOfEachSleCombinationByEachMethodWithConsolidation) {
  const CommandResult r = study({"check", kExamples + "/footing-layers.toml"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  std::size_t sle = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    // The clay 3 m below the base is weaker than the sand the bearing check
    // takes, and gives its strength: its bearing is checked, not warned about.
    EXPECT_EQ(t.at(i, "warnings").find("weaker-layer-within-2B"), std::string::npos) << t.at(i, "combination");
    if (t.at(i, "kind") != "SLE") {
      EXPECT_EQ(t.at(i, "layer_w"), "clay") << t.at(i, "combination");
      EXPECT_EQ(t.at(i, "method"), "");
      continue;
    }
    ++sle;
    const std::string method = t.at(i, "method");
    EXPECT_TRUE(method == "oedometric" || method == "schmertmann") << method;
    const double si = number(t.at(i, "s_immediate")), sc = number(t.at(i, "s_consolidation"));
    EXPECT_EQ(number(t.at(i, "s_total")), si + sc);
    EXPECT_EQ(t.at(i, "s_adm"), "0.025");
    EXPECT_EQ(number(t.at(i, "U_s")), number(t.at(i, "s_total")) / 0.025);
    EXPECT_EQ(t.at(i, "check"), number(t.at(i, "s_total")) <= 0.025 ? "pass" : "fail");
    // The clay, 3 m drained on both faces, c_v = 2 m2/year: t90 = 0.848 x
    // 1.5^2 / 2 = 0.954 years.
    EXPECT_NEAR(number(t.at(i, "t90")), 0.954, 1e-12);
    // q_net = V_d / B" - 18 x 1 (no eccentricity under the quasi-permanent
    // combination: 284 / 2.5 - 18 = 95.6 kPa).
    if (t.at(i, "combination") == "SLE-quasi-permanent") {
      EXPECT_NEAR(number(t.at(i, "q_net")), 95.6, 1e-12);
      if (method == "schmertmann") {
        EXPECT_EQ(t.at(i, "z_influence"), "10");
      }
    }
  }
  // The governing SLE combinations (the largest settlement of each method,
  // the extremes of the actions), two methods each.
  EXPECT_EQ(sle, 4u);
  // The consolidation is the quasi-permanent combination's in every row.
  const std::string first = t.at(rowWhere(t, "combination", "SLE-characteristic/lead-office"), "s_consolidation");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") == "SLE") {
      EXPECT_EQ(t.at(i, "s_consolidation"), first);
    }
  }
}

TEST(ProjectRun, RequiredWidthForSleIncludesTheSettlement) {
  ScratchDir dir;
  std::string text = readFile(kExamples + "/footing-layers.toml");
  const std::size_t at = text.find("s_adm = 0.025");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 13, "s_adm = 0.012");
  const std::string project = dir.write("p.toml", text);
  const auto width = [&](const char* what) {
    const CommandResult r = study({"check", project, "--required-width", "--required-width-for", what});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return number(parseTable(r.out).at(0, "RequiredB"));
  };
  // A tight admissible settlement needs a wider footing than the ULS do.
  const double uls = width("uls"), sle = width("sle");
  EXPECT_GT(sle, uls);
  char narrower[32];
  std::snprintf(narrower, sizeof narrower, "B=%.2f", sle - 0.05);
  const Table below = parseTable(study({"check", project, "--set", narrower}).out);
  bool fails = false;
  for (std::size_t i = 0; i < below.rows.size(); ++i) fails = fails || below.at(i, "check") == "fail";
  EXPECT_TRUE(fails);
  EXPECT_EQ(study({"check", kExamples + "/footing-seismic.toml", "--required-width", "--required-width-for", "sle"})
                .exitStatus,
            2);
  // The row is the check that decided the width: a settlement, close to
  // its limit, not the SLU combination that passed long before.
  const Table decided =
      parseTable(study({"check", project, "--required-width", "--required-width-for", "sle"}).out);
  ASSERT_EQ(decided.rows.size(), 1u);
  EXPECT_EQ(decided.at(0, "kind"), "SLE");
  EXPECT_NE(decided.at(0, "method"), "");
  EXPECT_GT(number(decided.at(0, "U_s")), 0.95);
  EXPECT_LE(number(decided.at(0, "U_s")), 1.0);
  EXPECT_EQ(decided.at(0, "check"), "pass");
  // No width of the range passes: the row fails and the run ends with 1.
  const CommandResult none = study({"check", project, "--required-width", "--required-width-for", "sle",
                                    "--width-range", "0.5:1:0.5"});
  EXPECT_EQ(none.exitStatus, 1);
  EXPECT_EQ(none.err, "korvanel-study: " + project + ": no width of --width-range passes every check (1 of 1 points)\n");
  const Table failed = parseTable(none.out);
  ASSERT_EQ(failed.rows.size(), 1u);
  EXPECT_EQ(failed.at(0, "check"), "fail");
  EXPECT_NE(failed.at(0, "warnings").find("no-width-in-range"), std::string::npos);
}

TEST(ProjectRun, RefusesALayeredSoilItCannotUse) {
  const std::string base = readFile(kExamples + "/footing-layers.toml");
  const auto edit = [&](const std::string& from, const std::string& to) { return edited(base, from, to); };
  expectRefusals({
      {"a coarse layer without its method's modulus", edit("E_oed = 80000\n", ""),
       "p.toml:126: layer 'gravel': the oedometric method needs E_oed of a coarse-grained layer"},
      {"a clay that cannot consolidate", edit("Cc = 0.25\n", ""),
       "p.toml:110: layer 'clay': a fine-grained layer consolidates: give E_oed, or Cc, Cr, e0 and sigma_p or OCR"},
      {"a negative thickness", edit("thickness = 3     # m", "thickness = -3"),
       "p.toml:102: layer 'sand'.thickness: -3 is not greater than zero"},
      {"a negative modulus", edit("E_oed = 25000", "E_oed = -25000"),
       "p.toml:107: layer 'sand'.E_oed: -25000 is not greater than zero"},
      {"a profile the bearing check does not take", edit("Fi = 30\nC = 0\nE_oed", "Fi = 32\nC = 0\nE_oed"),
       "p.toml:99: layer 'sand': Fi = 32 differs from [soil] Fi = 30: the top layer is the soil the bearing check "
       "takes"},
      {"no admissible settlement", edit("s_adm = 0.025               # m, the structure's limit\n", ""),
       "p.toml:135: settlement: missing s_adm"},
      // Inputs that would make the settlement lie, each refused with its
      // likely mistake: a unit weight in t/m3 below the water table (the
      // gravel, 9 m below the base), a fraction typed as a percentage, a
      // limit in millimetres, a preconsolidation pressure below the
      // overburden at the clay's top (18 x 1 + 19 x 3 = 75 kPa), and two
      // compressibilities of one clay.
      {"a unit weight in t/m3", edit("gamma_sat = 21", "gamma_sat = 2.1"),
       "p.toml:126: layer 'gravel'.gamma_sat: 2.1 kN/m3 is not greater than GamW = 9.81 below the water table (a "
       "unit weight in t/m3?)"},
      {"a percentage", edit("influence_fraction = 0.2 ", "influence_fraction = 20 "),
       "p.toml:138: settlement.influence_fraction: 20 is not below 1: a fraction of sigma'_v0 (0.2 for 20 %)"},
      {"millimetres", edit("s_adm = 0.025 ", "s_adm = 25 "),
       "p.toml:136: settlement.s_adm: 25 m is more than 0.5 m: the admissible settlement is in metres (0.025 for 25 "
       "mm)"},
      {"sigma_p below the overburden", edit("OCR = 1.5 ", "sigma_p = 20 "),
       "p.toml:110: layer 'clay'.sigma_p: 20 kPa is below sigma'_v0 = 75 kPa at the layer's top (OCR < 1)"},
      {"two compressibilities", edit("Cc = 0.25", "E_oed = 5000\nCc = 0.25"),
       "p.toml:110: layer 'clay': E_oed or Cc, Cr and e0, not both: remove E_oed for the e-log sigma' form, or Cc, "
       "Cr and e0 for the constant modulus"},
  });
}

TEST(ProjectRun, OneRunReportsTheUltimateSeismicAndServiceabilityChecks) {
  ScratchDir dir;
  for (const char* language : {"it", "en"}) {
    const std::string html = dir / (std::string(language) + ".html");
    const CommandResult r = study({"check", kExamples + "/footing-layers.toml", "--report", html, "--lang", language});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string report = readFile(html);
    const bool it = std::string(language) == "it";
    for (const char* heading :
         {it ? "Verifiche allo SLU (GEO) e allo SLV" : "Ultimate (GEO) and seismic (SLV) checks",
          it ? "Azione sismica e verifica allo SLV" : "Seismic action and the SLV check",
          it ? "Verifica allo SLE: cedimenti" : "Serviceability limit state: settlements",
          it ? "Esito della verifica dei cedimenti (SLE): <span class=\"pass\">verificata"
             : "Outcome of the settlement check (SLS): <span class=\"pass\">satisfied",
          it ? "Carico limite su uno strato pi\u00f9 debole" : "Bearing on a weaker layer", "<svg"}) {
      EXPECT_NE(report.find(heading), std::string::npos) << language << ": " << heading;
    }
  }
}

// The designer's words: the site and designer on the cover (the command line
// names them over the file), the model, the choice of the characteristic
// values and the judgement as the file gives them; an unknown key of [model]
// is refused like any other.
TEST(ProjectRun, TheReportCarriesTheDesignersOwnWords) {
  ScratchDir dir;
  const std::string project = kExamples + "/footing-layers.toml";
  const std::string html = dir / "r.html";
  ASSERT_EQ(study({"check", project, "--report", html}).exitStatus, 0);
  const std::string report = readFile(html);
  for (const char* text : {"<td>Ing. Maria Esempio</td>", "<td>Comune di Esempio (XX), via delle Prove 1</td>",
                           "3 m di sabbia medio-densa (strato 1, il terreno della verifica del carico limite)",
                           "\u03c6\u2032k = 30\u00b0, stima cautelativa del valore medio",
                           "i risultati sono ritenuti accettabili.",
                           // The settlement in time, each time in its number.
                           "s(0.5 anni) = ", "s(1 anno) = ", "s(5 anni) = "}) {
    EXPECT_NE(report.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(report.find("Da compilare a cura del progettista"), std::string::npos);
  // The words are printed as written, whatever they hold: a placeholder of
  // the report's own is not one in the designer's text.
  {
    std::string words = readFile(project);
    const std::string marker = "i risultati sono ritenuti accettabili.";
    const std::size_t at = words.find(marker);
    ASSERT_NE(at, std::string::npos);
    words.insert(at + marker.size(), " Vedi {program} e <span class=\\\"program-section\\\">00</span>.");
    const std::string own = dir.write("own.toml", words);
    ASSERT_EQ(study({"check", own, "--report", html}).exitStatus, 0);
    const std::string printed = readFile(html);
    EXPECT_NE(printed.find("accettabili. Vedi {program} e "
                           "&lt;span class=&quot;program-section&quot;&gt;00&lt;/span&gt;."),
              std::string::npos);
  }
  ASSERT_EQ(study({"check", project, "--report", html, "--engineer", "Ing. Altro"}).exitStatus, 0);
  EXPECT_NE(readFile(html).find("<td>Ing. Altro</td>"), std::string::npos);
  EXPECT_EQ(readFile(html).find("Maria Esempio"), std::string::npos);

  const std::string base = readFile(project);
  const auto lineAt = [&](std::size_t at) { return std::to_string(1 + std::count(base.begin(), base.begin() + at, '\n')); };
  const std::size_t model = base.find("[model]\n");
  const std::size_t judgement = base.find("judgement = \"\"\"");
  const std::size_t closing = base.find("\"\"\"", judgement + 15);
  expectRefusals({
      {"an unknown key of [model]", base.substr(0, model) + "[model]\nsummary = \"x\"\n" + base.substr(model + 8),
       "p.toml:" + lineAt(model + 8) + ": unknown key 'summary' in [model]"},
      {"an empty text", base.substr(0, judgement) + "judgement = \"\"" + base.substr(closing + 3),
       "p.toml:" + lineAt(judgement) + ": model.judgement: an empty value"},
  });
}

// A strip footing's project with the soil of `soil` (TOML lines) and the
// load tables `loads`.
std::string projectWith(const std::string& foundation, const std::string& loads, const std::string& soil = "") {
  return "[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 30\nC = 0\nZw = 10\n" + soil +
         "\n[foundation]\n" + foundation + "\n" + loads + "\n[check]\ncode = \"ntc2018\"\n";
}

TEST(ProjectRun, AFavourableVariableActionLeftOutFailsTheFootingItsPresencePassed) {
  // An office floor (category B) and wind at 2 m on B = 2.85 m: with the
  // office always present the governing U was 0.978. Empty (gamma_Q = 0,
  // Tab. 2.6.I): V_d = 200, H_d = 1.5 x 50 = 75, M_d = 150, e_d = 0.75,
  // B" = 1.35 m; Iq = (1 - 75/200)^2 = 0.390625, Ig = 0.244141; Q_lim,d =
  // 18 x 18.401 x 0.390625 + 0.5 x 1.35 x 19 x 22.402 x 0.244141 = 199.53;
  // R_v,d = 199.53 x 1.35 / 2.3 = 117.12; U_v = 200 / 117.12 = 1.708.
  ScratchDir dir;
  const std::string p = dir.write("office.toml", projectWith("B = 2.85\nD = 1",
      "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 200\n"
      "[[load]]\nname = \"office\"\nkind = \"Q\"\ncategory = \"B\"\nV = 150\n"
      "[[load]]\nname = \"wind\"\nkind = \"Q\"\ncategory = \"wind\"\nV = 0\nH = 50\nh = 2\n"));
  const CommandResult r = study({"check", p});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  std::size_t governing = t.rows.size();
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "governing") == "1") governing = i;
  }
  ASSERT_LT(governing, t.rows.size());
  EXPECT_EQ(t.at(governing, "combination"), "NTC2018-A1M1R3/G-fav/lead-wind/without-office");
  EXPECT_EQ(t.at(governing, "factors"), "G1=1 office=0 wind=1.5");
  EXPECT_EQ(number(t.at(governing, "e_d")), 0.75);
  EXPECT_NEAR(number(t.at(governing, "Qlim_d")), 199.53, 0.01);
  EXPECT_NEAR(number(t.at(governing, "Uv")), 1.708, 0.0005);
  EXPECT_EQ(t.at(governing, "check"), "fail");
  // The width it needs, from the width search: 3.50 m.
  const CommandResult w = study({"check", p, "--required-width"});
  ASSERT_EQ(w.exitStatus, 0) << w.err;
  EXPECT_EQ(parseTable(w.out).at(0, "RequiredB"), "3.5");
}

TEST(ProjectRun, EachPermanentActionTakesItsOwnSide) {
  // G1 (V 150, H 105) unfavourable with G2 (V 200) favourable: sliding
  // R_h,d = (1.3 x 150 + 0.8 x 200) tan 22 / 1.1 = 355 x 0.404026 / 1.1 =
  // 130.39; U_h = 1.3 x 105 / 130.39 = 1.047, a failure that both sides
  // together (0.922 with both unfavourable) never showed.
  ScratchDir dir;
  const std::string text = edited(projectWith("B = 6\nD = 1",
                                              "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 150\nH = 105\n"
                                              "[[load]]\nname = \"G2\"\nkind = \"G2\"\nV = 200\n"),
                                  "Fi = 30", "Fi = 22");
  const std::string p = dir.write("g.toml", text);
  const Table t = parseTable(study({"check", p}).out);
  const std::size_t i = rowWhere(t, "combination", "NTC2018-A1M1R3/G-fav:G2");
  EXPECT_EQ(number(t.at(i, "V_d")), 355);
  EXPECT_NEAR(number(t.at(i, "Rh_d")), 130.39, 0.01);
  EXPECT_NEAR(number(t.at(i, "Uh")), 1.0468, 0.0001);
  EXPECT_EQ(t.at(i, "check"), "fail");
  EXPECT_EQ(t.at(i, "governing"), "1");
  // Named as one source, they take one side together: that combination is
  // not formed, and sliding passes.
  const std::string one = dir.write(
      "one.toml", edited(edited(text, "kind = \"G1\"", "kind = \"G1\"\nsource = \"frame\""), "kind = \"G2\"",
                         "kind = \"G2\"\nsource = \"frame\""));
  const CommandResult list = study({"check", one, "--list-combinations"});
  EXPECT_EQ(list.err, "korvanel-study: note: 3 combinations\n");
  EXPECT_EQ(list.out.find("G-fav:"), std::string::npos) << list.out;
}

TEST(ProjectRun, TheWaterLiftsAndTheEarthquakeShakesTheFootingsOwnWeight) {
  // footing-seismic.toml with a footing 0.5 m thick (W = 25 2.5 0.5 + 18 2.5
  // 0.5 = 53.75 kN/m, at 0.5 (31.25 0.25 + 22.5 0.75) / 53.75 = 0.459302 m
  // above the base) and the water table 0.4 m down (0.6 m above the base).
  // The bearing check keeps the total V: its limit pressure holds the water
  // pressure at the base.
  const std::string base = readFile(kExamples + "/footing-seismic.toml");
  ScratchDir dir;
  const std::string p =
      dir.write("p.toml", edited(edited(base, "BsuL = 0", "BsuL = 0\nthickness = 0.5"), "Zw = 10 ", "Zw = 0.4 "));
  const CommandResult r = study({"check", p});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  // SLV: the footing's inertia k_h W = 0.1273 53.75 = 6.842375 kN/m with E,
  // its moment 6.842375 0.459302 = 3.142721 kNm/m: H_d = 30 + 6.842375, M_d
  // = 45 + 3.142721, E in either sense (without it: 30 and 45).
  const std::size_t plus = rowWhere(t, "combination", "SLV/E+");
  const std::size_t minus = rowWhere(t, "combination", "SLV/E-");
  EXPECT_NEAR(number(t.at(plus, "H_d")), 36.842375, 1e-9);
  EXPECT_NEAR(number(t.at(minus, "H_d")), -36.842375, 1e-9);
  EXPECT_NEAR(number(t.at(plus, "M_d")), 45 + 6.842375 * (31.25 * 0.25 + 22.5 * 0.75) / 53.75, 1e-9);
  // Sliding with the uplift: U = 9.81 0.6 2.5 = 14.715 kN/m on the base,
  // with the weight's factor; the SLU with G unfavourable (1.3) and the
  // office leading: V_d = 1.3 (200 + 53.75) + 1.5 60 + 1.5 80 = 539.875,
  // V'_d = 539.875 - 1.3 14.715 = 520.7455, R_h,d = V'_d tan 30 / 1.1 =
  // 273.32 (283.36 with the uplift left out).
  const std::size_t slu = rowWhere(t, "combination", "NTC2018-A1M1R3/G-unf/lead-office");
  EXPECT_NEAR(number(t.at(slu, "V_d")), 1.3 * 253.75 + 1.5 * 60 + 1.5 * 80, 1e-9);
  EXPECT_NEAR(number(t.at(slu, "Rh_d")), (1.3 * 253.75 + 1.5 * 60 + 1.5 * 80 - 1.3 * 14.715) * std::tan(M_PI / 6) / 1.1,
              1e-9);
  // The report says what was added, and shows the seismic case as given.
  ASSERT_EQ(study({"check", p, "--csv", "/dev/null", "--report", dir / "r.html"}).exitStatus, 0);
  const std::string html = readFile(dir / "r.html");
  EXPECT_NE(html.find("Sottospinta dell'acqua sulla base"), std::string::npos);
  EXPECT_NE(html.find("= 14.71 kN/m"), std::string::npos);
  EXPECT_NE(html.find("Inerzia della fondazione e del terreno di ricoprimento allo SLV"), std::string::npos);
  EXPECT_NE(html.find("= 6.84 kN/m"), std::string::npos);
}

TEST(ProjectRun, AWallsFootingShakesUpAndDownUnderTheEarthquake) {
  // The wall footing with a base 0.5 m thick (W = (25 0.5 + 18 0.5) 2.85 =
  // 61.275 kN/m) on the site of a_g 0.2 (k_h 0.0912, k_v = k_h / 2 =
  // 0.0456): under SLV its vertical inertia +-k_v W = 2.79414 kN/m in either
  // sense with either sense of E (NTC 2018 7.11.6.2.1), and, overturning,
  // upwards; its horizontal inertia k_h W = 5.58828 kN/m with E.
  ScratchDir dir;
  std::string text = edited(readFile(kExamples + "/wall-footing.toml"), "D = 1\n", "D = 1\nthickness = 0.5\n");
  text = edited(text, "[check]",
                "[[load]]\nname = \"quake\"\nkind = \"E\"\nV = 0\nH = 20\nM = 30\n[seismic]\nag = 0.2\nF0 = 2.5\n"
                "Tc_star = 0.3\nsubsoil = \"B\"\ntopography = \"T1\"\n[check]");
  const std::string p = dir.write("wall.toml", text);
  const CommandResult r = study({"check", p, "--combinations", "all"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  const std::size_t up = rowWhere(t, "combination", "SLV/E+/kv-"), down = rowWhere(t, "combination", "SLV/E+/kv+");
  EXPECT_NE(t.at(up, "factors").find("footing-inertia-v=-1"), std::string::npos) << t.at(up, "factors");
  EXPECT_NEAR(number(t.at(down, "V_d")) - number(t.at(up, "V_d")), 2 * 0.0456 * 61.275, 1e-9);
  EXPECT_EQ(t.at(down, "H_d"), t.at(up, "H_d"));
  // H_d = 73 + 0.3 15.4 + 20 + 5.58828 (the wall's thrust, the surcharge's at
  // psi_2, the structure's and the footing's inertia).
  EXPECT_NEAR(number(t.at(down, "H_d")), 73 + 0.3 * 15.4 + 20 + 0.0912 * 61.275, 1e-9);
  for (const char* name : {"SLV/E-/kv+", "SLV/E-/kv-", "SLV/E+/kv+/without-surcharge"}) {
    EXPECT_LT(rowWhere(t, "combination", name), t.rows.size()) << name;
  }
  // Overturning under the earthquake lifts the footing and shakes it along.
  const std::size_t equ = rowWhere(t, "combination", "EQU-SLV/E+/edge+");
  EXPECT_NE(t.at(equ, "factors").find("footing-inertia-v=-1"), std::string::npos);
  EXPECT_NEAR(number(t.at(equ, "H_d")), number(t.at(down, "H_d")), 1e-9);
  // The name is the program's own.
  const CommandResult named = study({"check", dir.write("n.toml", edited(text, "name = \"quake\"",
                                                                        "name = \"footing-inertia-v\""))});
  EXPECT_EQ(named.exitStatus, 2);
  EXPECT_NE(named.err.find("the name footing-inertia-v is the vertical inertia of a wall's footing"),
            std::string::npos)
      << named.err;
}

TEST(ProjectRun, TheFootingsWeightFollowsTheWidth) {
  // Undrained clay, c_u = 50: Q_lim = (pi + 2) 50 + 18 x 1 = 275.08 kN/m2
  // (no eccentricity, no inclination, a strip), R_v,d = 275.08 B / 2.3 =
  // 119.60 B. A column of 200 kN/m: V_d = 1.3 x 200 = 260 <= 119.60 B
  // needs B >= 2.174, 2.20 m. With the footing (t = 0.5 m, gamma_c = 25)
  // and the soil on it: V_d = 1.3 (200 + 25 x 0.5 B + 18 x 0.5 B) = 260 +
  // 27.95 B <= 119.60 B needs B >= 2.837, 2.85 m.
  ScratchDir dir;
  const std::string loads = "[[load]]\nname = \"column\"\nkind = \"G1\"\nV = 200\n";
  const std::string soil = "cu = 50\n";
  std::string bare = projectWith("B = 2\nD = 1", loads, soil);
  bare.replace(bare.find("code = \"ntc2018\""), 16, "code = \"ntc2018\"\nanalysis = \"undrained\"");
  const std::string without = dir.write("without.toml", bare);
  const std::string with = dir.write("with.toml", edited(bare, "D = 1", "D = 1\nthickness = 0.5"));
  const auto width = [&](const std::string& p) {
    const CommandResult r = study({"check", p, "--required-width"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return parseTable(r.out);
  };
  const Table a = width(without), b = width(with);
  EXPECT_EQ(a.at(0, "RequiredB"), "2.2");
  EXPECT_EQ(b.at(0, "RequiredB"), "2.85");
  EXPECT_EQ(b.at(0, "factors"), "column=1.3 footing-weight=1.3");
  // At 2.85 m: V_d = 1.3 (200 + 21.5 x 2.85) = 339.6575.
  EXPECT_NEAR(number(b.at(0, "V_d")), 339.6575, 1e-9);
  // Without a thickness, the rows say that V must include the weight.
  EXPECT_NE(a.at(0, "warnings").find("footing-weight-in-V"), std::string::npos);
  EXPECT_EQ(b.at(0, "warnings").find("footing-weight-in-V"), std::string::npos);
  // The footing is no thicker than its base is deep, whatever D the run takes.
  const CommandResult shallow = study({"check", with, "--set", "D=0.4"});
  EXPECT_EQ(shallow.exitStatus, 2);
  EXPECT_EQ(shallow.err, "korvanel-study: D=0.4: " + with + " gives a footing 0.5 m thick (foundation.thickness), "
                         "deeper than its base\n");
  // A load may not take the weight's name.
  const std::string clash = dir.write("clash.toml", edited(readFile(with), "name = \"column\"", "name = \"footing-weight\""));
  const CommandResult r = study({"check", clash});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "korvanel-study: " + clash + ":17: load 'footing-weight': the name footing-weight is the footing's "
                   "own weight (foundation.thickness)\n");
}


TEST(ProjectRun, TheBaseOfARetainingWall) {
  const std::string wall = kExamples + "/wall-footing.toml";
  const CommandResult r = study({"check", wall});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  // The listing holds the overturning (EQU) combinations too, about each
  // edge, with the factors and actions the check takes.
  const CommandResult list = study({"check", wall, "--list-combinations"});
  ASSERT_EQ(list.exitStatus, 0) << list.err;
  const Table listed = parseTable(list.out);
  const std::size_t equ = rowWhere(listed, "combination", "EQU/lead-surcharge/edge+");
  EXPECT_EQ(listed.at(equ, "kind"), "EQU");
  EXPECT_EQ(listed.at(equ, "factors"), "wall=0.9 thrust=1.1 surcharge=1.5");
  EXPECT_EQ(list.err, "korvanel-study: note: " + std::to_string(listed.rows.size()) + " combinations\n");
  EXPECT_EQ(rowWhere(t, "combination", "EQU/lead-surcharge/edge+") < t.rows.size(), true);
  // The wall's weight favourable (1.0), the thrust unfavourable (1.3), the
  // surcharge leading (1.5): V_d = 241.3 + 1.5 x 19 = 269.8, H_d = 1.3 x 73
  // + 1.5 x 15.4 = 118, M_d = -62.4 + 1.3 x 121.691 + 1.5 x 28 = 137.7983,
  // e_d = 0.5107; R_v,d with gamma_R = 1.4 (NTC 2018 Tab. 6.5.I).
  const std::size_t g = rowWhere(t, "combination", "NTC2018-A1M1R3/G-fav:wall/lead-surcharge");
  EXPECT_EQ(t.at(g, "governing"), "1");
  EXPECT_EQ(t.at(g, "factors"), "wall=1 thrust=1.3 surcharge=1.5");
  EXPECT_EQ(number(t.at(g, "V_d")), 269.8);
  EXPECT_EQ(number(t.at(g, "H_d")), 118);
  EXPECT_NEAR(number(t.at(g, "M_d")), 137.7983, 1e-9);
  EXPECT_NEAR(number(t.at(g, "Rv_d")), number(t.at(g, "Qlim_d")) * number(t.at(g, "Bred")) / 1.4, 1e-9);
  EXPECT_GE(number(t.at(g, "Uv")), 0.97);
  EXPECT_LE(number(t.at(g, "Uv")), 1.0);
  // Sliding with gamma_R = 1.1: R_h,d = 269.8 tan 31.5 / 1.1 = 150.30.
  EXPECT_NEAR(number(t.at(g, "Rh_d")), 150.30, 0.005);
  // Overturning about the edge a positive M turns the base to, B/2 = 1.425:
  // the wall -62.4 - 241.3 x 1.425 = -406.2525 holds (0.9), the thrust
  // 121.691 overturns (1.1), the surcharge 28 - 19 x 1.425 = 0.925
  // overturns (1.5): M_stb,d = 365.62725, M_dst,d = 135.2476, U_o =
  // 135.2476 / (365.62725 / 1.15) = 0.42539 (Tab. 2.6.I EQU, Tab. 6.5.I).
  const std::size_t o = rowWhere(t, "combination", "EQU/lead-surcharge/edge+");
  EXPECT_EQ(t.at(o, "kind"), "EQU");
  EXPECT_EQ(t.at(o, "factors"), "wall=0.9 thrust=1.1 surcharge=1.5");
  EXPECT_NEAR(number(t.at(o, "Mstb_d")), 365.62725, 1e-9);
  EXPECT_NEAR(number(t.at(o, "Mdst_d")), 135.2476, 1e-9);
  EXPECT_NEAR(number(t.at(o, "Uo")), 0.425392, 1e-6);
  EXPECT_EQ(t.at(o, "check"), "pass");
  // The surcharge's weight on the heel as a load of its own: absent while
  // its thrust acts, it leaves V_d = 241.3 under the same H_d, and the base
  // fails.
  ScratchDir dir;
  const std::string split = dir.write(
      "split.toml", edited(readFile(wall), "V = 19        # its weight on the heel\nH = 15.4      # its thrust\nM = 28",
                           "V = 0\nH = 15.4\nh = 2.5\n\n[[load]]\nname = \"heel\"\nkind = \"Q\"\ncategory = \"G\"\n"
                           "V = 19\nM = -10.5"));
  const Table s = parseTable(study({"check", split}).out);
  std::size_t governing = 0;
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    if (s.at(i, "governing") == "1") governing = i;
  }
  EXPECT_EQ(s.at(governing, "combination"), "NTC2018-A1M1R3/G-fav:wall/lead-surcharge/without-heel");
  EXPECT_EQ(number(s.at(governing, "V_d")), 241.3);
  EXPECT_GE(number(s.at(governing, "Uv")), 1.2);
  EXPECT_EQ(s.at(governing, "check"), "fail");
  // The report cites the wall's resistances and says what it does not check.
  const std::string html = dir / "wall.html";
  ASSERT_EQ(study({"check", wall, "--report", html}).exitStatus, 0);
  const std::string report = readFile(html);
  for (const char* text : {"Tab. 6.5.I: carico limite 1.4, scorrimento 1.1, ribaltamento 1.15", "Ribaltamento (EQU)",
                           "non \u00e8 verificata da questo programma", "<td class=\"n\">0.425</td>"}) {
    EXPECT_NE(report.find(text), std::string::npos) << text;
  }
  // Under SLV (a seismic thrust E of H 30 at M 45): bearing with gamma_R =
  // 1.2 (Tab. 7.11.III); overturning with the factors 1, psi_2 = 0.3 on the
  // surcharge (category G) and E overturning: M_dst,d = 121.691 + 0.3 x
  // 0.925 + 45 = 166.9685, M_stb,d = 406.2525, U_o = 166.9685 / 406.2525 =
  // 0.410997 (gamma_R = 1.0).
  const std::string seismic = dir.write(
      "seismic.toml", edited(readFile(wall), "[check]", "[[load]]\nname = \"E\"\nkind = \"E\"\nV = 0\nH = 30\nM = 45\n\n"
                                                       "[seismic]\nkh = 0.1\n\n[check]"));
  const Table e = parseTable(study({"check", seismic, "--combinations", "all"}).out);
  const std::size_t slv = rowWhere(e, "combination", "SLV/E+");
  EXPECT_NEAR(number(e.at(slv, "Rv_d")), number(e.at(slv, "Qlim_d")) * number(e.at(slv, "Bred")) / 1.2, 1e-9);
  const std::size_t eq = rowWhere(e, "combination", "EQU-SLV/E+/edge+");
  EXPECT_EQ(e.at(eq, "factors"), "wall=1 thrust=1 surcharge=0.3 E=1");
  EXPECT_NEAR(number(e.at(eq, "Mdst_d")), 166.9685, 1e-9);
  EXPECT_NEAR(number(e.at(eq, "Mstb_d")), 406.2525, 1e-9);
  EXPECT_NEAR(number(e.at(eq, "Uo")), 0.410997, 1e-6);
  // A factors file has no wall's resistances.
  const std::string factors = dir.write("f.json", study({"factors", "ntc2018"}).out);
  const CommandResult refused = study({"check", wall, "--factors", factors});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.err.find("check.structure = \"retaining-wall\": a factors file gives the resistances of a spread "
                             "foundation"),
            std::string::npos)
      << refused.err;
}

// On a strong soil the wall's overturning governs: its row is in the
// overturning table, so the table of bearing and sliding marks no row as
// governing and does not explain a mark it does not show.
TEST(ProjectRun, TheGoverningMarkIsExplainedOnlyWhereARowHasIt) {
  ScratchDir dir;
  std::string wall = readFile(kExamples + "/wall-footing.toml");
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"C = 0\n", "C = 100\n"}, {"Fi = 31.5", "Fi = 40"}, {"h = 1.667", "h = 3"}}) {
    ASSERT_NE(wall.find(from), std::string::npos) << from;
    wall.replace(wall.find(from), from.size(), to);
  }
  const std::string project = dir.write("wall.toml", wall);
  const Table t = parseTable(study({"check", project}).out);
  EXPECT_EQ(t.at(rowWhere(t, "combination", "EQU/lead-surcharge/edge+"), "governing"), "1");
  const std::string html = dir / "r.html";
  ASSERT_EQ(study({"check", project, "--report", html}).exitStatus, 0);
  const std::string report = readFile(html);
  const std::size_t at = report.find("Verifica delle combinazioni SLU e SLV che governano");
  ASSERT_NE(at, std::string::npos);
  const std::string table = report.substr(at, report.find("</div>", at) - at);
  EXPECT_EQ(table.find(" *</td>"), std::string::npos);
  EXPECT_EQ(table.find("* combinazione che governa"), std::string::npos);
  EXPECT_NE(table.find("Forze in kN/m"), std::string::npos);
}

TEST(ProjectRun, TheSettlementInTimeIsOfTheCheckThatGoverns) {
  // An office that pushes sideways (V 10, H 30) and a wind that bears down
  // (V 150): the first SLE row is the office's (the largest |H_d|/V_d), the
  // largest settlement the wind's (V_d 417). The report's settlement in time
  // and its stress chart are of the wind's.
  ScratchDir dir;
  std::string text = readFile(kExamples + "/footing-layers.toml");
  text = edited(text, "category = \"B\"\nV = 80", "category = \"B\"\nV = 10\nH = 30");
  text = edited(text, "category = \"wind\"\nV = 0", "category = \"wind\"\nV = 150");
  const std::string project = dir.write("p.toml", text);
  const std::string html = dir / "r.html";
  const CommandResult r = study({"check", project, "--report", html, "--csv", "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  std::size_t first = t.rows.size(), governing = t.rows.size();
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "U_s").empty()) continue;
    if (first == t.rows.size()) first = i;
    if (governing == t.rows.size() || number(t.at(i, "U_s")) > number(t.at(governing, "U_s"))) governing = i;
  }
  ASSERT_LT(governing, t.rows.size());
  EXPECT_EQ(t.at(first, "combination"), "SLE-characteristic/lead-office");
  EXPECT_EQ(t.at(governing, "combination"), "SLE-characteristic/lead-wind");
  EXPECT_EQ(t.at(governing, "method"), "oedometric");
  const std::string report = readFile(html);
  EXPECT_NE(report.find("della verifica che governa (SLE caratteristica, azione principale: wind, edometrico): "
                        "s(0.5 anni)"),
            std::string::npos);
  // The chart's net pressure is the wind's: 417 / B" - 18.
  char qnet[64];
  std::snprintf(qnet, sizeof qnet, "q net = %.2f kN/m\u00b2", number(t.at(governing, "q_net")));
  EXPECT_NE(report.find(qnet), std::string::npos) << qnet;
}

TEST(ProjectRun, ASoftClayConsolidatesOverItsWholeThickness) {
  // 6 m of sand over 10 m of normally consolidated clay (Cc 0.5, e0 1.3),
  // the water table at the base, B 2, D 1, V 260: the 20 % rule ends the
  // influence depth 1.7 m into the clay, where it counted 35.9 mm; the clay
  // consolidates in full (EN 1997-1 §6.6.2(6): not for very soft soils).
  // By hand, in 40 sub-layers of 0.25 m: q = 260/2 - 18 = 112, sigma'_v0 =
  // 18 + 10 x 6 + 8 (z - 6), dsigma_z = q/pi (alpha + sin alpha), alpha =
  // 2 atan(1/z); s = sum 0.25/2.3 x 0.5 log10((sigma'_v0 + dsigma_z) /
  // sigma'_v0).
  const std::string project =
      "[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 32\nC = 0\nZw = 1\n"
      "[foundation]\nB = 2\nD = 1\n[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 260\n[check]\ncode = \"ntc2018\"\n"
      "[[layer]]\nname = \"sand\"\nmaterial = \"coarse\"\nthickness = 6\ngamma = 19\ngamma_sat = 20\nE_oed = 30000\n"
      "[[layer]]\nname = \"clay\"\nmaterial = \"fine\"\nthickness = 10\ngamma = 18\ngamma_sat = 18\nCc = 0.5\nCr = 0.05\n"
      "e0 = 1.3\nOCR = 1\n[settlement]\ns_adm = 0.05\n";
  long double expected = 0;
  for (int k = 0; k < 40; ++k) {
    const long double z = 6.125L + 0.25L * k;
    const long double sigma = 18 + 10 * 6 + 8 * (z - 6);
    const long double alpha = 2 * std::atan(1 / z);
    const long double dz = 112 / 3.14159265358979323846L * (alpha + std::sin(alpha));
    expected += 0.25L / 2.3L * 0.5L * std::log10((sigma + dz) / sigma);
  }
  ScratchDir dir;
  const Table t = parseTable(study({"check", dir.write("p.toml", project)}).out);
  std::size_t sle = t.rows.size();
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") == "SLE") sle = i;
  }
  ASSERT_LT(sle, t.rows.size());
  EXPECT_NEAR(number(t.at(sle, "s_consolidation")), static_cast<double>(expected), 1e-12 * static_cast<double>(expected));
  EXPECT_NEAR(number(t.at(sle, "s_consolidation")), 0.11350, 0.00001);
  EXPECT_EQ(t.at(sle, "check"), "fail");
  EXPECT_EQ(t.at(sle, "warnings").find("softer-layer-below-influence-depth"), std::string::npos);
  // The same clay 14 m down, wholly below the influence depth (7.5 m) but
  // softer than the sand above: taken in, and the rows say so.
  const Table deep = parseTable(study({"check", dir.write("deep.toml", edited(project, "thickness = 6", "thickness = 14"))}).out);
  for (std::size_t i = 0; i < deep.rows.size(); ++i) {
    if (deep.at(i, "kind") != "SLE") continue;
    EXPECT_LT(number(deep.at(i, "z_influence")), 14);
    EXPECT_GT(number(deep.at(i, "s_consolidation")), 0.03);
    EXPECT_NE(deep.at(i, "warnings").find("softer-layer-below-influence-depth"), std::string::npos);
  }
}

TEST(ProjectRun, AClayWithItsUndrainedModulusSettlesAtOnceToo) {
  // One clay layer, 5 m, E_u = 10 MPa, under a strip 2 m wide: q = 200/2 -
  // 18 x 1 = 82 kPa. At constant volume (nu = 0.5) eps_z = 0.75/E_u
  // (dsigma_z - dsigma_x), and the difference of Boussinesq's closed-form
  // integrals is q/pi 2a ln(1 + H^2/a^2), a = B/2: s_u = 0.75/10000 x 82/pi
  // x 2 x ln 26 = 12.757 mm.
  const std::string project =
      "[soil]\nGam1 = 18\nGam2 = 18\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 25\nC = 0\nZw = 10\n"
      "[foundation]\nB = 2\nD = 1\n[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 200\n[check]\ncode = \"ntc2018\"\n"
      "[[layer]]\nname = \"clay\"\nmaterial = \"fine\"\nthickness = 5\ngamma = 18\ngamma_sat = 19\nE_oed = 1e9\n"
      "E_u = 10000\n[settlement]\ns_adm = 0.05\nmethods = [\"oedometric\", \"elastic\"]\n";
  ScratchDir dir;
  const CommandResult r = study({"check", dir.write("p.toml", project), "--report", dir / "r.html", "--csv", "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  const double expected = 0.75 / 10000 * 82 / 3.14159265358979323846 * 2 * std::log(26.0);
  int rows = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") != "SLE") continue;
    ++rows;
    // No coarse layer: the immediate settlement is the clay's, by either method.
    EXPECT_NEAR(number(t.at(i, "s_immediate")), expected, 1e-12) << t.at(i, "method");
  }
  EXPECT_EQ(rows, 2);
  EXPECT_NE(readFile(dir / "r.html").find("0.75 / E<sub>u</sub>"), std::string::npos);
  // Without E_u the report says the clays' undrained settlement is left out;
  // a coarse layer has no E_u.
  const std::string without = dir.write("w.toml", edited(project, "E_u = 10000\n", ""));
  ASSERT_EQ(study({"check", without, "--report", dir / "w.html"}).exitStatus, 0);
  EXPECT_NE(readFile(dir / "w.html").find("non \u00e8 compreso: nessuno strato ne indica il modulo non drenato"),
            std::string::npos);
  const CommandResult coarse =
      study({"check", dir.write("c.toml", edited(project, "material = \"fine\"", "material = \"coarse\""))});
  EXPECT_EQ(coarse.exitStatus, 2);
  EXPECT_NE(coarse.err.find("layer 'clay'.E_u: only a fine-grained layer settles undrained (E_u)"), std::string::npos)
      << coarse.err;
}

TEST(ProjectRun, TheWorkALayeredFileAsksForIsBounded) {
  ScratchDir dir;
  std::string many = readFile(kExamples + "/footing-layers.toml");
  const std::size_t at = many.find("[settlement]");
  std::string extra;
  for (int i = 0; i < 1000; ++i) {
    extra += "[[layer]]\nname = \"g" + std::to_string(i) +
             "\"\nmaterial = \"coarse\"\nthickness = 1\ngamma = 20\ngamma_sat = 21\nE_oed = 80000\nqc = 20000\n";
  }
  many.insert(at, extra);
  const CommandResult layers = study({"check", dir.write("many.toml", many)});
  EXPECT_EQ(layers.exitStatus, 2);
  EXPECT_NE(layers.err.find(": more than 1000 [[layer]] tables\n"), std::string::npos) << layers.err;
  // The clay, 3 m, in sub-layers of 1e-6 m: 3 million.
  const CommandResult thin = study(
      {"check", dir.write("thin.toml", edited(readFile(kExamples + "/footing-layers.toml"), "times = [", "sublayer = 1e-6\ntimes = ["))});
  EXPECT_EQ(thin.exitStatus, 2);
  EXPECT_NE(thin.err.find("settlement.sublayer: 1e-06 m makes more than 1000000 sub-layers of the fine layers"),
            std::string::npos)
      << thin.err;
}

}  // namespace
}  // namespace korvanel::testing
