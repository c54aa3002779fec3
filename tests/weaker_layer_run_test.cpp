// SPDX-License-Identifier: Apache-2.0
// The bearing of a weaker layer below the first, through the real binary:
// the equivalent strip's numbers against values worked by hand from the
// 2:1 spread and the textbook bearing formulas, which layers are checked,
// and the width search and verdict that follow.
#include <gtest/gtest.h>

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


constexpr long double kPi = 3.14159265358979323846264338327950288L;

long double radians(long double degrees) { return degrees * kPi / 180; }

// A strip on `top` (TOML lines of the top layer, its Fi as [soil] Fi) over
// the layers `below`, with the loads `loads`.
std::string project(const std::string& soil, const std::string& foundation, const std::string& loads,
                    const std::string& layers) {
  return "[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nC = 0\n" + soil +
         "\n[foundation]\n" + foundation + "\n" + loads + "\n[check]\ncode = \"ntc2018\"\n" + layers +
         "[settlement]\ns_adm = 0.05\n";
}

const std::string kSand =
    "[[layer]]\nname = \"sand\"\nmaterial = \"coarse\"\nthickness = 2\ngamma = 19\ngamma_sat = 20\nE_oed = 30000\n";

TEST(WeakerLayer, TheWallFootingOnSandOverSoftClayFailsOnTheClay) {
  // B 1.45 (what the homogeneous check asked for), D 1, 2 m of sand phi 32
  // over 4 m of clay c_u 30; V_d = 1.3 x 150 + 1.5 x 38 + 1.5 x 42 = 315.
  // By hand: B_w = 1.45 + 2 = 3.45; sigma_v = 18 x 1 + 19 x 2 = 56;
  // E_w,d = 315 - 18 x 1 x 1.45 = 288.9; Qlim = (pi + 2) 30 + 56 (i_c = 1,
  // H = 0); R_w,d = (pi + 2) 30 x 3.45 / 2.3 = 231.372; U_w = 1.2486.
  const std::string text = project(
      "Fi = 32\nZw = 20", "B = 1.45\nD = 1",
      "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 150\n[[load]]\nname = \"G2\"\nkind = \"G2\"\nV = 38\n"
      "[[load]]\nname = \"office\"\nkind = \"Q\"\ncategory = \"B\"\nV = 42\n",
      kSand + "Fi = 32\n[[layer]]\nname = \"clay\"\nmaterial = \"fine\"\nthickness = 4\ngamma = 18\n"
              "gamma_sat = 18.5\ncu = 30\nE_oed = 4000\n");
  ScratchDir dir;
  const std::string path = dir.write("wall.toml", text);
  const CommandResult r = study({"check", path, "--report", dir / "r.html", "--csv", "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  const std::size_t g = [&] {
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "governing") == "1") return i;
    }
    return t.rows.size();
  }();
  ASSERT_LT(g, t.rows.size());
  EXPECT_EQ(t.at(g, "combination"), "NTC2018-A1M1R3/G-unf/lead-office");
  EXPECT_EQ(t.at(g, "layer_w"), "clay");
  EXPECT_EQ(t.at(g, "analysis_w"), "undrained");
  EXPECT_EQ(number(t.at(g, "z_w")), 2);
  EXPECT_EQ(number(t.at(g, "B_w")), 3.45);
  EXPECT_NEAR(number(t.at(g, "sigma_v_w")), 56, 1e-12);
  EXPECT_NEAR(number(t.at(g, "Ev_w_d")), 288.9, 1e-12);
  const long double rd = (kPi + 2) * 30 * 3.45L / 2.3L;
  EXPECT_NEAR(number(t.at(g, "Rv_w_d")), static_cast<double>(rd), 1e-11);
  EXPECT_NEAR(number(t.at(g, "Uv_w")), static_cast<double>(288.9L / rd), 1e-12);
  EXPECT_NEAR(number(t.at(g, "Uv_w")), 1.2486, 1e-4);
  // The sand alone carries the footing; the clay fails it, and the
  // combination's utilisation is the clay's.
  EXPECT_LT(number(t.at(g, "Uv")), 0.61);
  EXPECT_EQ(t.at(g, "U"), t.at(g, "Uv_w"));
  EXPECT_EQ(t.at(g, "check"), "fail");
  EXPECT_EQ(t.at(g, "failed_at"), "");
  // The clay gives its strength: nothing is left unchecked to warn about.
  EXPECT_EQ(t.at(g, "warnings").find("weaker-layer-within-2B"), std::string::npos) << t.at(g, "warnings");
  const std::string report = readFile(dir / "r.html");
  for (const char* expected : {"Carico limite su uno strato pi\u00f9 debole",
                           "R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / "
                           "\u03b3<sub>R,v</sub> = (210.25 \u2212 56.00) \u00b7 3.450 / 2.3 = 231.37 kN/m; "
                           "U<sub>w</sub> = 288.90 / 231.37 = 1.249",
                           "<span class=\"fail\">"}) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected;
  }
  // The width search widens the footing until the clay carries it too: at
  // the width found every combination passes, one step narrower does not.
  const CommandResult search = study({"check", path, "--required-width"});
  ASSERT_EQ(search.exitStatus, 0) << search.err;
  const Table found = parseTable(search.out);
  ASSERT_EQ(found.rows.size(), 1u);
  const double width = number(found.at(0, "RequiredB"));
  EXPECT_GT(width, 1.45);
  const auto allPass = [&](double b) {
    char set[32];
    std::snprintf(set, sizeof set, "B=%.2f", b);
    const Table at = parseTable(study({"check", path, "--set", set}).out);
    bool pass = true;
    for (std::size_t i = 0; i < at.rows.size(); ++i) pass = pass && at.at(i, "check") != "fail";
    return pass;
  };
  EXPECT_TRUE(allPass(width));
  EXPECT_FALSE(allPass(width - 0.05));
}

TEST(WeakerLayer, ALooserSandBelowIsCheckedDrainedWithTheLoadsInclination) {
  // Sand phi 36 over a looser sand phi 26 at z = 1.5 m, B 2, D 1, water
  // deep; G1 V 400, H 60: V_d = 520, H_d = 78. By hand: B_w = 3.5, D_w =
  // 2.5, sigma_v = 18 + 19 x 1.5 = 46.5, E_w,d = 520 - 36 = 484, the
  // vertical on the strip 484 + 46.5 x 3.5; tan theta = 78 / that, i_q =
  // (1 - tan theta)^2, i_gamma = (1 - tan theta)^3; Nq = e^(pi tan phi)
  // tan^2(45 + phi/2), N_gamma = 2 (Nq + 1) tan phi (Vesic); Qlim = q Nq
  // i_q + B_w/2 gamma N_gamma i_gamma; R_w,d = (Qlim - 46.5) 3.5 / 2.3.
  // With 4 figures: tan theta = 78 / 646.75 = 0.1206, Nq = 11.85, N_gamma =
  // 12.54, Qlim = 426.3 + 268.6 = 694.9, R_w,d = 986.7, U_w = 0.4905.
  const std::string text = project(
      "Fi = 36\nZw = 20", "B = 2\nD = 1", "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 400\nH = 60\n",
      "[[layer]]\nname = \"sand\"\nmaterial = \"coarse\"\nthickness = 1.5\ngamma = 19\ngamma_sat = 20\n"
      "E_oed = 30000\n[[layer]]\nname = \"loose\"\nmaterial = \"coarse\"\nthickness = 6\ngamma = 18\n"
      "gamma_sat = 19\nE_oed = 15000\nFi = 26\n");
  ScratchDir dir;
  const CommandResult r = study({"check", dir.write("p.toml", text)});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  const long double phi = radians(26), tanPhi = std::tan(phi);
  const long double nq = std::exp(kPi * tanPhi) * std::pow(std::tan(kPi / 4 + phi / 2), 2);
  const long double ng = 2 * (nq + 1) * tanPhi;
  const long double vertical = 484 + 46.5L * 3.5L;
  const long double tanTheta = 78 / vertical;
  const long double qlim = 46.5L * nq * std::pow(1 - tanTheta, 2) + 3.5L / 2 * 18 * ng * std::pow(1 - tanTheta, 3);
  const long double rd = (qlim - 46.5L) * 3.5L / 2.3L;
  const std::size_t i = 0;  // G1 unfavourable, the first combination
  ASSERT_EQ(t.at(i, "combination"), "NTC2018-A1M1R3/G-unf");
  EXPECT_EQ(t.at(i, "layer_w"), "loose");
  EXPECT_EQ(t.at(i, "analysis_w"), "drained");
  EXPECT_NEAR(number(t.at(i, "Qlim_w_d")), static_cast<double>(qlim), 1e-11 * static_cast<double>(qlim));
  EXPECT_NEAR(number(t.at(i, "Rv_w_d")), static_cast<double>(rd), 1e-11 * static_cast<double>(rd));
  EXPECT_NEAR(number(t.at(i, "Uv_w")), static_cast<double>(484 / rd), 1e-12);
  EXPECT_NEAR(number(t.at(i, "Uv_w")), 0.4905, 1e-4);
}

TEST(WeakerLayer, EveryLayerBelowThatGivesItsStrengthIsChecked) {
  // Whatever its depth (the clay 2B = 4 m below the base, and below the 3B
  // that Prandtl's mechanism reaches at phi 45 were once left out) and
  // whatever its strength against the top layer's (a stronger gravel);
  // a layer without a strength is only warned about.
  const auto run = [](const std::string& fi, const std::string& layers, Table& t) {
    ScratchDir dir;
    const std::string text =
        project("Fi = " + fi + "\nZw = 30", "B = 2\nD = 1", "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 300\n", layers);
    const CommandResult r = study({"check", dir.write("p.toml", text)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    t = parseTable(r.out);
  };
  const auto sandOf = [](const std::string& thickness, const std::string& fi) {
    return "[[layer]]\nname = \"sand\"\nmaterial = \"coarse\"\nthickness = " + thickness +
           "\ngamma = 19\ngamma_sat = 20\nE_oed = 30000\nFi = " + fi + "\n";
  };
  const std::string clay =
      "[[layer]]\nname = \"clay\"\nmaterial = \"fine\"\nthickness = 4\ngamma = 18\ngamma_sat = 19\nE_oed = 4000\n";
  const std::string gravel =
      "[[layer]]\nname = \"clay\"\nmaterial = \"coarse\"\nthickness = 4\ngamma = 20\ngamma_sat = 21\nE_oed = "
      "90000\nFi = 40\n";
  struct Case {
    const char* what;
    std::string fi, layers;
    bool checked, warned;
  };
  for (const Case& c : std::vector<Case>{
           {"a clay with c_u within 2B", "32", sandOf("3.9", "32") + clay + "cu = 60\n", true, false},
           {"a clay with c_u below 2B", "32", sandOf("4.1", "32") + clay + "cu = 60\n", true, false},
           {"a clay below 3B", "45", sandOf("6.1", "45") + clay + "cu = 60\n", true, false},
           {"a clay far below", "32", sandOf("40", "32") + clay + "cu = 60\n", true, false},
           {"a stronger gravel", "32", sandOf("1", "32") + gravel, true, false},
           {"a clay with no strength within 2B", "32", sandOf("3", "32") + clay, false, true},
           {"a clay with its drained strength", "32", sandOf("3", "32") + clay + "Fi = 24\nC = 5\n", true, false},
       }) {
    Table t;
    run(c.fi, c.layers, t);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "kind") == "SLE") {
        EXPECT_EQ(t.at(i, "layer_w"), "") << c.what;
        continue;
      }
      EXPECT_EQ(t.at(i, "layer_w"), c.checked ? "clay" : "") << c.what;
      EXPECT_EQ(t.at(i, "warnings").find("weaker-layer-within-2B") != std::string::npos, c.warned) << c.what;
    }
  }
}

TEST(WeakerLayer, ALayerHalfADegreeStrongerWithoutCohesionIsChecked) {
  // A 0.5 m crust (phi 20, c' 40) over a loose soil of phi 20.5 and no
  // cohesion: "stronger" by its friction angle, it was never checked, and the
  // strip passed on the crust alone.
  const std::string text = project(
      "Fi = 20\nZw = 30", "B = 1.5\nD = 0.5", "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 200\n",
      "[[layer]]\nname = \"crust\"\nmaterial = \"fine\"\nthickness = 0.5\ngamma = 19\ngamma_sat = 20\nE_oed = "
      "20000\nFi = 20\nC = 40\n[[layer]]\nname = \"loose\"\nmaterial = \"coarse\"\nthickness = 6\ngamma = 17\n"
      "gamma_sat = 19\nE_oed = 8000\nFi = 20.5\nC = 0\n");
  ScratchDir dir;
  const CommandResult r = study({"check", dir.write("p.toml", edited(text, "C = 0\nFi = 20", "C = 40\nFi = 20"))});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  bool seen = false;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, "kind") != "SLU") continue;
    seen = true;
    EXPECT_EQ(t.at(i, "layer_w"), "loose");
    EXPECT_LT(number(t.at(i, "Uv")), 1);
    EXPECT_GT(number(t.at(i, "Uv_w")), 1);
    EXPECT_EQ(t.at(i, "check"), "fail");
  }
  EXPECT_TRUE(seen);
}

TEST(WeakerLayer, TheVerdictIsContinuousAsALayerMovesDown) {
  // A clay moved down across 2B (2 m under a 1 m strip) in 1 cm steps: U
  // changes by little at each step, and never jumps to a pass (it did at
  // exactly 2.00 m, from U_w 1.011 to U 0.943).
  double last = 0;
  for (int cm = 180; cm <= 220; ++cm) {
    const std::string thickness = std::to_string(cm / 100) + "." + (cm % 100 < 10 ? "0" : "") + std::to_string(cm % 100);
    const std::string text = project(
        "Fi = 32\nZw = 30", "B = 1\nD = 1", "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 97\n",
        "[[layer]]\nname = \"sand\"\nmaterial = \"coarse\"\nthickness = " + thickness +
            "\ngamma = 19\ngamma_sat = 20\nE_oed = 30000\nFi = 32\n[[layer]]\nname = \"clay\"\nmaterial = \"fine\"\n"
            "thickness = 4\ngamma = 18\ngamma_sat = 19\nE_oed = 4000\ncu = 12\n");
    ScratchDir dir;
    const CommandResult r = study({"check", dir.write("p.toml", text)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Table t = parseTable(r.out);
    double u = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "governing") == "1") u = number(t.at(i, "U"));
    }
    ASSERT_GT(u, 0) << thickness;
    if (cm > 180) {
      EXPECT_LT(std::fabs(u - last), 0.02) << thickness << ": " << last << " to " << u;
    }
    last = u;
  }
}

TEST(WeakerLayer, AStrengthTheBearingCheckCannotUseIsRefused) {
  ScratchDir dir;
  const std::string base = project("Fi = 32\nZw = 20", "B = 2\nD = 1",
                                   "[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = 300\n",
                                   kSand + "[[layer]]\nname = \"clay\"\nmaterial = \"fine\"\nthickness = 4\n"
                                           "gamma = 18\ngamma_sat = 19\nE_oed = 4000\n");
  const auto edit = [&](const std::string& from, const std::string& to) {
    std::string text = base;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Refusal {
    const char* what;
    std::string text, message;
  };
  for (const Refusal& c : std::vector<Refusal>{
           {"c_u of a coarse layer", edit("E_oed = 30000\n", "E_oed = 30000\ncu = 40\n"),
            "p.toml:28: layer 'sand'.cu: only a fine-grained layer has an undrained strength (cu)"},
           {"no undrained strength", edit("E_oed = 4000\n", "E_oed = 4000\ncu = 0\n"),
            "p.toml:35: layer 'clay'.cu: 0 is not greater than zero"},
           {"an angle out of range", edit("E_oed = 4000\n", "E_oed = 4000\nFi = 95\n"),
            "p.toml:35: layer 'clay'.Fi: 95 is not an angle of friction from 0 up to 90 degrees"},
           {"a negative cohesion", edit("E_oed = 4000\n", "E_oed = 4000\nC = -5\n"),
            "p.toml:35: layer 'clay'.C: -5 is below zero"},
           {"the top layer's c_u without [soil] cu",
            edit("material = \"coarse\"\nthickness = 2\ngamma = 19\ngamma_sat = 20\nE_oed = 30000\n",
                 "material = \"fine\"\nthickness = 2\ngamma = 19\ngamma_sat = 20\nE_oed = 30000\ncu = 40\n"),
            "p.toml:21: layer 'sand': cu = 40 without [soil] cu: the top layer is the soil the bearing check takes"},
       }) {
    const std::string path = dir.write("p.toml", c.text);
    const CommandResult r = study({"check", path});
    EXPECT_EQ(r.exitStatus, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, "korvanel-study: " + dir / "" + c.message + "\n") << c.what;
  }
}

}  // namespace
}  // namespace korvanel::testing
