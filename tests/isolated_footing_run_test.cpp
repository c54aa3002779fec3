// SPDX-License-Identifier: Apache-2.0
// korvanel-study on an isolated footing's project, as an engineer runs it:
// the column footing of the README by hand, the 100/30 combinations it
// forms, the width search at a held L/B, what fails without a base under the
// resultant, and the files refused with their one line.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/csv_table.h"
#include "tests/support/run_binary.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/study_binary.h"

namespace korvanel::testing {
namespace {

const std::string kExample = std::string(KORVANEL_EXAMPLES_DIR) + "/column-footing.toml";

std::string text(double v) {
  std::ostringstream out;
  out << std::setprecision(17) << v;
  return out.str();
}

// The isolated footing's loads written as a strip's: H and M for H_B and
// M_B, the second direction left out.
std::string stripLoads(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.rfind("H_L = ", 0) == 0 || line.rfind("M_L = ", 0) == 0) continue;
    if (line.rfind("H_B = ", 0) == 0) line = "H = " + line.substr(6);
    if (line.rfind("M_B = ", 0) == 0) line = "M = " + line.substr(6);
    out += line + "\n";
  }
  return out;
}

TEST(IsolatedFootingRun, TheColumnFootingByHand) {
  const CommandResult r = study({"check", kExample});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  // The footing's weight, (25 0.6 + 18 0.6) 2.0 2.5 = 129 kN. SLU with the
  // wind leading (NTC 2018 eq. 2.5.1, A1): V_d = 1.3 700 + 1.5 180 + 1.05 250
  // + 1.5 20 + 1.3 129 = 1640.2; H_B,d = 69.75, H_L,d = 13; M_B,d = 175,
  // M_L,d = 32.5: e_B = 0.106694, e_L = 0.019815, B' = 1.786611,
  // L' = 2.460371, A' = 4.395726.
  const std::size_t w = rowWhere(t, "combination", "NTC2018-A1M1R3/G-unf/lead-wind");
  EXPECT_EQ(t.at(w, "governing"), "1");
  EXPECT_EQ(t.at(w, "V_d"), "1640.2");
  EXPECT_EQ(t.at(w, "H_d"), "69.75");
  EXPECT_EQ(t.at(w, "H_L_d"), "13");
  EXPECT_EQ(t.at(w, "M_d"), "175");
  EXPECT_EQ(t.at(w, "L"), "2.5");
  EXPECT_NEAR(number(t.at(w, "B_eff")), 1.786611, 1e-6);
  EXPECT_NEAR(number(t.at(w, "L_eff")), 2.460371, 1e-6);
  EXPECT_NEAR(number(t.at(w, "A_eff")), 4.395726, 1e-6);
  // Vesic (1975): N_q = 23.1768, N_g = 30.2147; s_q = 1 + 0.726155 tan 32 =
  // 1.453752, s_g = 0.709538; H = 70.951, m = 1.420678 cos^2 + 1.579322
  // sin^2 = 1.573996; i_q = (1 - 70.951/1640.2)^m = 0.932763, i_g =
  // 0.892414; Q_lim = 21.6 N_q s_q i_q + 0.5 B' 19 N_g s_g i_g = 678.842 +
  // 324.723 = 1003.565; R_v,d = Q_lim A' / 2.3 = 1917.999, U_v = 0.855162.
  EXPECT_NEAR(number(t.at(w, "Qlim_d")), 1003.565053, 1e-6);
  EXPECT_NEAR(number(t.at(w, "Rv_d")), 1917.99882, 1e-5);
  EXPECT_NEAR(number(t.at(w, "Uv")), 0.8551621527, 1e-9);
  // Sliding on the resultant: R_h,d = 1640.2 tan 32 / 1.1 = 931.737,
  // U_h = 70.951 / 931.737 = 0.076149.
  EXPECT_NEAR(number(t.at(w, "Eh_d")), 70.95112755, 1e-8);
  EXPECT_NEAR(number(t.at(w, "Uh")), 0.07614930692, 1e-10);
  EXPECT_EQ(t.at(w, "check"), "pass");

  // SLV, E_B + 0.3 E_L (NTC 2018 eq. 7.3.10) with the office at psi_2 =
  // 0.3: V_d = 1084. k_h = 0.38 1.2 0.2 = 0.0912; the footing's own inertia
  // k_h W = 0.0912 129 = 11.7648 kN acts with each seismic case, along its
  // direction, at the weight's centroid (75 kN of concrete at 0.3 m, 54 kN
  // of soil at 0.9 m: 71.1 / 129 = 0.551163 m above the base, k_h W z =
  // 6.48432 kNm): H_B = 90 + 15 + 0.3 5 + 11.7648 = 118.2648, H_L = 10 +
  // 0.3 (80 + 11.7648) = 37.52944, M_B = 223 + 6.48432 = 229.48432, M_L =
  // 70 + 0.3 6.48432 = 71.945296 (without the inertia: 106.5, 34, 223, 70).
  // z_q = z_g = (1 - 0.0912 / tan 32)^0.35 = 0.946279; A' = 3.732215;
  // Q_lim = 783.0388, R_v,d = 1270.6387, U_v = 0.853114 (0.823016 without).
  const std::size_t s = rowWhere(t, "combination", "SLV/+EB+0.3EL");
  EXPECT_EQ(t.at(s, "factors"),
            "structure=1 finishes=1 offices=0.3 wind=0 quake-B=1 quake-L=0.3 footing-weight=1");
  EXPECT_EQ(t.at(s, "k_h"), "0.0912");
  EXPECT_NEAR(number(t.at(s, "H_d")), 118.2648, 1e-9);
  EXPECT_NEAR(number(t.at(s, "H_L_d")), 37.52944, 1e-9);
  EXPECT_NEAR(number(t.at(s, "M_d")), 229.48432, 1e-9);
  EXPECT_NEAR(number(t.at(s, "M_L_d")), 71.945296, 1e-9);
  EXPECT_NEAR(number(t.at(s, "z_q")), 0.9462786974, 1e-10);
  EXPECT_NEAR(number(t.at(s, "A_eff")), 3.732214849, 1e-9);
  EXPECT_NEAR(number(t.at(s, "Qlim_d")), 783.0387973, 1e-6);
  EXPECT_NEAR(number(t.at(s, "Uv")), 0.8531142597, 1e-9);
  // Sliding: sqrt(118.2648^2 + 37.52944^2) = 124.0767 on 1084 tan 32 / 1.1.
  EXPECT_NEAR(number(t.at(s, "Eh_d")), 124.0766770, 1e-6);
  EXPECT_NEAR(number(t.at(s, "Uh")), 0.2014950273, 1e-9);
  // The strip's effective width has no meaning here.
  EXPECT_EQ(t.at(s, "Bred"), "");
}

TEST(IsolatedFootingRun, ListsTheHundredThirtyCombinationsInBothDirections) {
  const CommandResult r = study({"check", kExample, "--list-combinations"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  ASSERT_FALSE(t.rows.empty());
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "combination,kind,factors,V_d,H_d,M_d,e_d,H_L_d,M_L_d,e_L_d");
  std::vector<std::string> slv;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") == "SLV") slv.push_back(t.at(i, "combination"));
  }
  // Both leads, every sign, the office present or absent (the wind's psi_2
  // is 0).
  EXPECT_EQ(slv.size(), 16u);
  const std::size_t m = rowWhere(t, "combination", "SLV/-EL-0.3EB/without-offices");
  EXPECT_EQ(t.at(m, "factors"),
            "structure=1 finishes=1 offices=0 wind=0 quake-B=-0.3 quake-L=-1 footing-weight=1");
  // The list is of the combinations the check takes, the footing's
  // inertia with each seismic case (k_h W = 11.7648 kN, its moment 6.48432
  // kNm): H_L = 10 - (80 + 11.7648), M_L = 25 - (150 + 6.48432) on V = 700 +
  // 180 + 129.
  EXPECT_NEAR(number(t.at(m, "H_L_d")), -81.7648, 1e-12);
  EXPECT_NEAR(number(t.at(m, "M_L_d")), -131.48432, 1e-12);
  // H_B = 15 - 0.3 (90 + 11.7648) and M_B = 40 - 0.3 (180 + 6.48432).
  EXPECT_NEAR(number(t.at(m, "H_d")), -15.52944, 1e-12);
  EXPECT_NEAR(number(t.at(m, "M_d")), -15.945296, 1e-12);
}

TEST(IsolatedFootingRun, TheWidthSearchHoldsTheRatioOrASquare) {
  struct Case {
    std::vector<std::string> args;
    double ratio;
  };
  const Case cases[] = {{{}, 1.25}, {{"--aspect", "1"}, 1.0}, {{"--aspect", "2"}, 2.0}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check", kExample, "--required-width"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult r = study(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Table t = parseTable(r.out);
    ASSERT_EQ(t.rows.size(), 1u);
    const double B = number(t.at(0, "RequiredB")), L = number(t.at(0, "RequiredL"));
    EXPECT_NEAR(L / B, c.ratio, 1e-12);
    EXPECT_EQ(t.at(0, "check"), "pass");
    EXPECT_EQ(number(t.at(0, "L")), L);
    // One step narrower, at the same ratio, some combination fails.
    ScratchDir dir;
    std::string file = edited(readFile(kExample), "B = 2.0", "B = " + text(B - 0.05));
    file = edited(file, "L = 2.5", "L = " + text((B - 0.05) * c.ratio));
    const CommandResult narrower = study({"check", dir.write("n.toml", file)});
    ASSERT_EQ(narrower.exitStatus, 0) << narrower.err;
    const Table n = parseTable(narrower.out);
    bool fails = false;
    for (std::size_t i = 0; i < n.rows.size(); ++i) fails = fails || n.at(i, "check") == "fail";
    EXPECT_TRUE(fails) << B;
  }
}

TEST(IsolatedFootingRun, TheLengthIsAFieldOfTheCheck) {
  // --vary L: each length's combinations, the footing's weight with it; the
  // project's own length gives the project's rows.
  const CommandResult varied = study({"check", kExample, "--vary", "L=2:3:0.5"});
  ASSERT_EQ(varied.exitStatus, 0) << varied.err;
  const CommandResult own = study({"check", kExample});
  const Table t = parseTable(varied.out), o = parseTable(own.out);
  std::vector<std::string> lengths;
  std::vector<double> utilisations;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "governing") != "1") continue;
    lengths.push_back(t.at(i, "L"));
    utilisations.push_back(number(t.at(i, "U")));
    if (t.at(i, "L") == "2.5") {
      const std::size_t g = rowWhere(o, "combination", t.at(i, "combination"));
      for (const char* column : {"V_d", "A_eff", "Qlim_d", "Uv", "Uh"}) EXPECT_EQ(t.at(i, column), o.at(g, column));
    }
    if (t.at(i, "L") == "2") {
      // (25 0.6 + 18 0.6) 2.0 2.0 = 103.2 kN of the footing's weight at 1.3.
      EXPECT_NE(t.at(i, "factors").find("footing-weight=1.3"), std::string::npos);
      EXPECT_NEAR(number(t.at(i, "V_d")), 1640.2 - 1.3 * 129 + 1.3 * 103.2, 1e-9);
    }
  }
  EXPECT_EQ(lengths, (std::vector<std::string>{"2", "2.5", "3"}));
  ASSERT_EQ(utilisations.size(), 3u);
  EXPECT_GT(utilisations[0], 1);
  EXPECT_GT(utilisations[1], utilisations[2]);
  // Where L has no meaning, or is the width search's to form.
  const std::string strip = std::string(KORVANEL_EXAMPLES_DIR) + "/footing-wind.toml";
  const std::string worked = std::string(KORVANEL_EXAMPLES_DIR) + "/worked-example.txt";
  const std::pair<std::vector<std::string>, std::string> refusals[] = {
      {{"check", strip, "--set", "L=3"}, "L: " + strip + " is a strip; an isolated footing gives foundation.L"},
      {{"sweep", worked, "--set", "L=3"},
       "L: an isolated footing's length, a field of check on a project file with foundation.L"},
      {{"reliability", worked, "--random", "L=normal(3,0.1)"},
       "L: an isolated footing's length, a field of check on a project file with foundation.L"},
      {{"check", kExample, "--set", "L=3", "--required-width"},
       "--required-width: L follows B at the footing's L/B (--aspect); it cannot be set or varied"},
      {{"check", kExample, "--vary", "L=0,2"}, "--vary L=0,2: L is a length greater than zero"},
  };
  for (const auto& [args, message] : refusals) {
    const CommandResult r = study(args);
    EXPECT_EQ(r.exitStatus, 2) << message;
    EXPECT_EQ(r.err, "korvanel-study: " + message + "\n");
  }
}

TEST(IsolatedFootingRun, ACombinationWithoutASoundBearingFailsWithItsReason) {
  // A moment along L that puts the resultant past the footing's end: the
  // combination has no effective footing, whatever its bearing would be. A
  // horizontal resultant as large as V: the inclination factors' base
  // 1 - H/(V + A' c' cot phi) is not positive. A slope as steep as phi_d:
  // the pad's cos(omega) (1 - tan omega)^2 gave a capacity at any angle.
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* reason;
  };
  const Case cases[] = {
      {"the resultant past the end", "M_L = 25", "M_L = 2500", "Ared<=0"},
      {"H_B past V", "H_B = 15", "H_B = 2500", "H>=V"},
      {"H_L past V", "H_L = 10", "H_L = 2500", "H>=V"},
      {"a slope steeper than phi", "omega = 0", "omega = 33", "omega>=Fi"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const std::string file = edited(readFile(kExample), c.from, c.to);
    const CommandResult r = study({"check", dir.write("p.toml", file), "--combinations", "all"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Table t = parseTable(r.out);
    bool seen = false;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "failed_at") != c.reason) continue;
      seen = true;
      EXPECT_EQ(t.at(i, "check"), "fail") << c.what;
      EXPECT_EQ(t.at(i, "Uv"), "") << c.what;
    }
    EXPECT_TRUE(seen) << c.what;
  }
}

TEST(IsolatedFootingRun, ARowCarriesTheWarningsAStripsWould) {
  // Each edit, and the warning some row of it must carry (a pad's rows
  // carried none of them).
  struct Case {
    const char* from;
    const char* to;
    const char* warning;
  };
  const Case cases[] = {
      {"M_B = 40", "M_B = 500", "ecc>B/6"},   // e_B = 500 / 1000 or so: beyond B/6 = 0.33 m
      {"M_B = 40", "M_B = 800", "ecc>B/3"},
      {"M_L = 25", "M_L = 600", "ecc>B/6"},   // along L: beyond L/6 = 0.42 m
      {"H_B = 15", "H_B = 900", "H/V>tanFi"},
      {"omega = 0", "omega = 33", "omega>=Fi"},
      {"Zw = 8", "Zw = -0.5", "Zw<0"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const CommandResult r =
        study({"check", dir.write("p.toml", edited(readFile(kExample), c.from, c.to)), "--combinations", "all"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Table t = parseTable(r.out);
    bool seen = false;
    for (std::size_t i = 0; i < t.rows.size(); ++i) seen = seen || t.at(i, "warnings").find(c.warning) != std::string::npos;
    EXPECT_TRUE(seen) << c.from << " -> " << c.to << ": " << c.warning;
  }
  // The column footing as it stands carries none of them.
  const Table t = parseTable(study({"check", kExample, "--combinations", "all"}).out);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    for (const char* w : {"ecc>B/6", "H/V>tanFi", "omega>=Fi", "Zw<0"}) {
      EXPECT_EQ(t.at(i, "warnings").find(w), std::string::npos) << t.at(i, "combination") << " " << w;
    }
  }
}

TEST(IsolatedFootingRun, RefusesWhatAnIsolatedFootingCannotTake) {
  const std::string base = readFile(kExample);
  struct Refusal {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string strip = edited(base, "L = 2.5\n", "");
  const Refusal cases[] = {
      {"L < B", edited(base, "L = 2.5", "L = 1.5"),
       "p.toml:22: foundation.L: 1.5 m: the length is at least B = 2 m (name the shorter side B)"},
      {"BsuL with L", edited(base, "L = 2.5", "L = 2.5\nBsuL = 0.8"),
       "p.toml:23: foundation.BsuL: an isolated footing's B/L is B over L; give L or BsuL, not both"},
      {"depth factors of a strip",
       edited(edited(base, "L = 2.5\n", ""), "thickness = 0.6", "thickness = 0.6\ndepth_factors = true"),
       "p.toml:24: foundation.depth_factors: an isolated footing's (foundation.L); a strip's bearing takes none"},
      {"depth factors not a boolean", edited(base, "L = 2.5", "L = 2.5\ndepth_factors = 1"),
       "p.toml:23: foundation.depth_factors: true or false is expected"},
      {"H on an isolated footing", edited(base, "H_B = 15", "H = 15"),
       "p.toml:30: load 'structure'.H: on an isolated footing give H_B, H_L, M_B and M_L (kN, kNm)"},
      {"H_L on a strip", edited(strip, "M_L = 25", "M = 25"),
       "p.toml:29: load 'structure'.H_B: an isolated footing's (foundation.L); a strip takes H and M (or h), "
       "per metre"},
      {"direction on a strip", stripLoads(strip),
       "p.toml:56: load 'quake-B'.direction: a seismic load (E) on an isolated footing (foundation.L) has a "
       "direction"},
      {"direction of a G1", edited(base, "kind = \"G1\"", "kind = \"G1\"\ndirection = \"B\""),
       "p.toml:29: load 'structure'.direction: a seismic load (E) on an isolated footing (foundation.L) has a "
       "direction"},
      {"direction not B or L", edited(base, "direction = \"L\"", "direction = \"X\""),
       "p.toml:67: load 'quake-L'.direction: 'X' is not B or L"},
      {"two E along B", edited(base, "direction = \"L\"", "direction = \"B\""),
       "p.toml:64: load 'quake-L': one load of kind E, or one with direction B and one with direction L"},
      {"an E with and one without a direction", edited(base, "direction = \"L\"\n", ""),
       "p.toml:64: load 'quake-L': one load of kind E, or one with direction B and one with direction L"},
      {"an unknown method", edited(base, "code = \"ntc2018\"", "code = \"ntc2018\"\nbearing_method = \"hansen\""),
       "p.toml:81: check.bearing_method: 'hansen' is not vesic or en1997-annex-d"},
      {"Annex D with depth factors",
       edited(edited(base, "L = 2.5", "L = 2.5\ndepth_factors = true"), "code = \"ntc2018\"",
              "code = \"ntc2018\"\nbearing_method = \"en1997-annex-d\""),
       "p.toml:23: foundation.depth_factors: EN 1997-1 Annex D has no depth factors (check.bearing_method = "
       "\"en1997-annex-d\")"},
      {"a retaining wall's base", edited(base, "code = \"ntc2018\"", "code = \"ntc2018\"\nstructure = \"retaining-wall\""),
       "p.toml:81: check.structure: a retaining wall's base is a strip; give no foundation.L"},
  };
  ScratchDir dir;
  for (const Refusal& c : cases) {
    const std::string path = dir.write("p.toml", c.text);
    const CommandResult r = study({"check", path});
    EXPECT_EQ(r.exitStatus, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, "korvanel-study: " + dir / "" + c.message + "\n") << c.what;
  }
  // Under EN 1997-1 Annex D is the code's own method, which has no depth
  // factors; the aspect is an isolated footing's, at least 1.
  const std::string ec7 = edited(base.substr(0, base.find("[[load]]\nname = \"quake-B\"")), "L = 2.5",
                                 "L = 2.5\ndepth_factors = true") +
                          "[check]\ncode = \"ec7-da1\"\n";
  const std::string ec7Path = dir.write("ec7.toml", ec7);
  CommandResult r = study({"check", ec7Path});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "korvanel-study: " + ec7Path + ":23: foundation.depth_factors: EN 1997-1 Annex D, the bearing "
                   "method of ec7-da1, has no depth factors (check.bearing_method = \"vesic\" takes Vesic's)\n");
  r = study({"check", kExample, "--required-width", "--aspect", "0.8"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "korvanel-study: --aspect 0.8: L/B is a number, at least 1\n");
  r = study({"check", std::string(KORVANEL_EXAMPLES_DIR) + "/footing-wind.toml", "--required-width", "--aspect", "1"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "korvanel-study: --aspect: " + std::string(KORVANEL_EXAMPLES_DIR) +
                       "/footing-wind.toml is a strip; an isolated footing gives foundation.L\n");
  r = study({"check", std::string(KORVANEL_EXAMPLES_DIR) + "/worked-example.txt", "--code", "ntc2018",
             "--required-width", "--aspect", "1"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "korvanel-study: --aspect: an isolated footing's, a project file with foundation.L (see --help)\n");
}

}  // namespace
}  // namespace korvanel::testing
