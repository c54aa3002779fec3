// SPDX-License-Identifier: Apache-2.0
// korvanel-study's verdicts through its real binary: nothing that fails, or
// cannot be computed, passes; a sign the checks cannot take is refused; each
// verdict is the one its clause asks for, on the wall footing and the worked
// example, with the numbers worked by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/csv_table.h"
#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {

const std::string kWorked = std::string(KORVANEL_EXAMPLES_DIR) + "/worked-example.txt";
const std::string kWall = std::string(KORVANEL_TEST_DATA_DIR) + "/wall-footing.txt";

Table run(const std::vector<std::string>& args) {
  const CommandResult r = study(args);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return parseTable(r.out);
}

TEST(StudyVerdicts, TheWidthSearchCarriesTheLoadOnTheEffectiveWidth) {
  // The wall at B = 3.4: QlimMin = 310.35, B" = 2.8. Qese = 350 / 3.4 =
  // 102.94 lies below QlimMin / 3 = 103.45, which accepted 3.4 m, an
  // effective factor of 310.35 x 2.8 / 350 = 2.48. With V F <= QlimMin B"
  // the search goes on to 3.8 m: 329.71 x 3.2 / 350 = 3.01.
  const Table t = run({kWall, "--required-width", "--width-range", "3:5:0.05"});
  EXPECT_EQ(t.at(0, "RequiredB"), "3.8");
  EXPECT_GE(number(t.at(0, "QlimMin")) * number(t.at(0, "Bred")), 3 * 350.0);
  const Table at34 = run({kWall});
  EXPECT_LT(number(at34.at(0, "QlimMin")) * number(at34.at(0, "Bred")), 3 * 350.0);
  EXPECT_LT(number(at34.at(0, "Qese")), number(at34.at(0, "QlimMin")) / 3) << "the old rule's acceptance";
}

TEST(StudyVerdicts, WallUnderNtc2018WithAVariableThrust) {
  // V = 350 all G1, H = 78 all Q: V_d = 455, V_fav,d = 350, H_d = 117.
  // Bearing with V_fav,d governs: U_v = 1.4128 against 1.3626 with V_d, and
  // the width the checks need grows from 4.1 m to 4.2 m. Sliding with
  // k = 2/3 is tan 20, not 2/3 tan 30: R_h,d = 115.81, U_h = 1.0103, fail.
  const Table wall = run({kWall, "--code", "ntc2018", "--actions", "V:G1=1", "--actions", "H:Q=1"});
  EXPECT_EQ(wall.at(0, "Ev_d"), "350");
  EXPECT_NEAR(number(wall.at(0, "Uv")), 1.4128, 0.00005);
  EXPECT_EQ(wall.at(0, "V"), "350");
  const Table width = run({kWall, "--code", "ntc2018", "--actions", "V:G1=1", "--actions", "H:Q=1",
                           "--required-width", "--width-range", "3:6:0.05"});
  EXPECT_EQ(width.at(0, "RequiredB"), "4.2");
  const Table precast = run({kWall, "--code", "ntc2018", "--actions", "V:G1=1", "--actions", "H:Q=1",
                             "--base-friction", "2/3"});
  EXPECT_NEAR(number(precast.at(0, "Rh_d")), 115.8087, 0.00005);
  EXPECT_NEAR(number(precast.at(0, "Uh")), 1.0103, 0.00005);
  EXPECT_EQ(precast.at(0, "check"), "fail");
}

TEST(StudyVerdicts, ANegativeHOrEccentricityIsRefusedByAVerdictAndFailsItsGridRow) {
  for (const std::vector<std::string>& verdict :
       {std::vector<std::string>{"--code", "ntc2018"}, std::vector<std::string>{"--required-width"}}) {
    for (const char* set : {"H=-100000", "ecc=-1.5"}) {
      std::vector<std::string> args{kWorked, "--set", set};
      args.insert(args.end(), verdict.begin(), verdict.end());
      const CommandResult r = study(args);
      EXPECT_EQ(r.exitStatus, 2) << set << " " << verdict[0];
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find("is below zero"), std::string::npos) << r.err;
    }
    // Inside a grid, the row of the negative value fails with its reason.
    std::vector<std::string> args{kWorked, "--vary", "H=-10,10"};
    args.insert(args.end(), verdict.begin(), verdict.end());
    const Table t = run(args);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.at(0, "failed_at"), "H<0");
    EXPECT_EQ(t.at(1, "failed_at"), "");
    if (verdict[0] == "--code") {
      EXPECT_EQ(t.at(0, "check"), "fail");
      EXPECT_EQ(t.at(1, "check"), "pass");
    } else {
      EXPECT_EQ(t.at(0, "RequiredB"), "");
      EXPECT_NE(t.at(1, "RequiredB"), "");
    }
  }
  // A plain sweep has no verdict: the calculator's numbers for any sign,
  // with the eccentricity warnings of its magnitude.
  const Table plain = run({kWorked, "--set", "ecc=-1.5"});
  EXPECT_EQ(plain.at(0, "Bred"), "5");
  EXPECT_EQ(plain.at(0, "warnings"), "ecc>B/6;ecc>B/3");
}

// A case whose V is too large for a double fails at that line, as at the
// prompt. Every command says so on one line and ends with status 1: the grid
// keeps the failed row as its record, with no design value made up from the
// inputs that were never read, and the reliability run computes nothing.
TEST(StudyVerdicts, ACaseValueTooLargeToStoreIsTheSameFailureInEveryCommand) {
  ScratchDir dir;
  std::string text;
  for (const char* v : {"18", "19", "10", "0", "0", "0", "0", "1e400", "0", "30", "10", "2", "1.5", "0", "0"}) {
    text += std::string(v) + "\n";
  }
  const std::string big = dir.write("big.txt", text);
  const struct {
    std::vector<std::string> args;
    std::size_t rows;
  } kCommands[] = {
      {{"sweep", big}, 1},
      {{"sweep", big, "--required-width"}, 1},
      {{"check", big, "--code", "ntc2018"}, 1},
      {{"reliability", big, "--random", "Fi=normal(30,2)", "--samples", "100"}, 0},
  };
  for (const auto& c : kCommands) {
    const CommandResult r = study(c.args);
    EXPECT_EQ(r.exitStatus, 1) << c.args[0] << r.err;
    EXPECT_NE(r.err.find("big.txt: a value of the case could not be stored (code 205)"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    if (c.rows == 0) {
      EXPECT_EQ(r.out, "") << c.args[0];
      continue;
    }
    const Table t = parseTable(r.out);
    ASSERT_EQ(t.rows.size(), c.rows) << c.args[0];
    EXPECT_EQ(t.at(0, "status"), "205") << c.args[0];
    EXPECT_EQ(t.at(0, "failed_at"), "V") << c.args[0];
    if (c.args[0] == "check") {
      EXPECT_EQ(t.at(0, "check"), "fail");
      for (const char* column : {"Fi_d", "V_d", "Vfav_d", "Rv_d", "Ev_d", "Uv", "Rh_d", "Eh_d", "Uh"}) {
        EXPECT_EQ(t.at(0, column), "") << column;
      }
    }
  }
}

TEST(StudyVerdicts, UpliftAndResistancesWithoutSignFailTheCheck) {
  struct Row {
    std::vector<std::string> sets;
    const char* failedAt;
  };
  const Row rows[] = {
      // H > V: the squared base (1 - H/V)^2 gave R_v,d a sign of its own.
      {{"V=100", "H=150", "Fi=70", "omega=0"}, "H>=V"},
      // H = V exactly, and H = 1.5 V, which passed at U_v 0.016 (i_q = 0.25).
      {{"H=550"}, "H>=V"},
      {{"H=825", "Fi=40"}, "H>=V"},
      // The slope as steep as the friction angle (Fi 32 on the worked
      // example), and steeper.
      {{"omega=32"}, "omega>=Fi"},
      {{"omega=40"}, "omega>=Fi"},
      {{"V=-100"}, "V_d<=0"},
      {{"ecc=1.2"}, "Bred<=0"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args{kWorked, "--code", "ntc2018"};
    for (const std::string& s : row.sets) args.insert(args.end(), {"--set", s});
    const Table t = run(args);
    EXPECT_EQ(t.at(0, "check"), "fail") << row.failedAt;
    EXPECT_EQ(t.at(0, "failed_at"), row.failedAt);
    EXPECT_EQ(t.at(0, "Uv"), "") << row.failedAt;
  }
}

TEST(StudyVerdicts, UndrainedSlidingIsCappedUnlessTheInterfaceIsSealed) {
  // cu = 200: adhesion 1.8 x 200 / 1.1 = 327.27, cap 0.4 x 550 = 220.
  const std::vector<std::string> base{kWorked, "--code", "ntc2018", "--analysis", "undrained", "--set", "cu=200"};
  EXPECT_EQ(run(base).at(0, "Rh_d"), "220");
  std::vector<std::string> sealed = base;
  sealed.push_back("--no-interface-gap");
  EXPECT_NEAR(number(run(sealed).at(0, "Rh_d")), 327.2727, 0.00005);
  // The report says which rule was used.
  ScratchDir dir;
  for (const bool gap : {true, false}) {
    std::vector<std::string> args = gap ? base : sealed;
    args.insert(args.end(), {"--report", dir / "r.html", "--csv", dir / "r.csv"});
    const CommandResult r = study(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string html = readFile(dir / "r.html");
    EXPECT_EQ(html.find("R<sub>h,d</sub> \u2264 0.4 V<sub>fav,d</sub>, poich\u00e9 acqua o aria possono raggiungere") !=
                  std::string::npos,
              gap);
    EXPECT_EQ(html.find("senza il limite 0.4 V<sub>fav,d</sub>") != std::string::npos, !gap);
  }
}

TEST(StudyVerdicts, TheUnitWeightFactorOfAFactorsFileIsAppliedAndTheFileCited) {
  ScratchDir dir;
  const std::string ntc = study({"--print-factors", "ntc2018"}).out;
  std::string heavy = ntc;
  const std::string one = "\"gamma\": 1.0";
  ASSERT_NE(heavy.find(one), std::string::npos) << ntc;
  heavy.replace(heavy.find(one), one.size(), "\"gamma\": 1.25");
  const std::string file = dir.write("heavy.json", heavy);
  const Table plain = run({kWorked, "--factors", dir.write("ntc.json", ntc)});
  const Table factored = run({kWorked, "--factors", file});
  // Gam1_d = 18.5 / 1.25: a lighter soil carries less.
  EXPECT_LT(number(factored.at(0, "Rv_d")), number(plain.at(0, "Rv_d")));
  EXPECT_EQ(factored.at(0, "Gam1"), "18.5") << "the characteristic value is shown as given";
  const CommandResult report = study({kWorked, "--factors", file, "--report", dir / "r.html"});
  ASSERT_EQ(report.exitStatus, 0) << report.err;
  const std::string html = readFile(dir / "r.html");
  EXPECT_NE(html.find("Coefficienti parziali dal file " + file + " (SHA-256 "), std::string::npos);
  EXPECT_EQ(html.find("Tab. A.3"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"n\">1.25</td><td class=\"n\">2.3</td>"), std::string::npos) << "gamma_gamma in the table";
}

TEST(StudyDocumentation, EveryRowsEccentricityWarningsAreListedWithTheGeneralOnes) {
  // ecc>B/3 was listed under --code, yet every row carries it.
  const std::string help = study({"check", "--help"}).out;
  const std::size_t general = help.find("Warnings (CSV column"), code = help.find("Limit-state checks");
  const std::size_t third = help.find("ecc>B/3");
  ASSERT_NE(third, std::string::npos);
  EXPECT_GT(third, general);
  EXPECT_LT(third, code);
  const Table plain = run({kWorked, "--set", "ecc=0.7"});
  EXPECT_EQ(plain.at(0, "warnings"), "ecc>B/6;ecc>B/3");
}

}  // namespace
}  // namespace korvanel::testing
