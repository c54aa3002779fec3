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
      {{"V=100", "H=150", "Fi=70", "omega=0"}, "Rv_d<=0"},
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
    EXPECT_EQ(html.find("R<sub>h,d</sub> \u2264 0,4 V<sub>fav,d</sub>, poich\u00e9 acqua o aria possono raggiungere") !=
                  std::string::npos,
              gap);
    EXPECT_EQ(html.find("senza il limite 0,4 V<sub>fav,d</sub>") != std::string::npos, !gap);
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

}  // namespace
}  // namespace korvanel::testing

namespace korvanel::testing {
namespace {

// The worked example with `extra` arguments, as the argument list of a run.
std::vector<std::string> worked(std::vector<std::string> extra) {
  extra.insert(extra.begin(), kWorked);
  return extra;
}

TEST(StudyInputsAndOutputs, AnOutputThatNamesAnInputIsRefusedAndTheInputKept) {
  ScratchDir dir;
  const std::string original = readFile(kWorked);
  const std::string c1 = dir.write("c1.txt", original);
  const std::string factors = dir.write("ff.json", study({"--print-factors", "ntc2018"}).out);
  std::vector<std::string> parts;
  for (const char* k : {"1/2", "2/2"}) {
    const std::string part = dir / (std::string("p") + k[0] + ".json");
    ASSERT_EQ(study({c1, "--random", "Fi=normal(32,2)", "--samples", "2000", "--shard", k, "--json", part}).exitStatus, 0);
    parts.push_back(part);
  }
  const std::string part1 = readFile(parts[0]);
  const std::vector<std::vector<std::string>> runs = {
      {c1, "--csv", c1},
      {c1, "--random", "Fi=normal(32,2)", "--samples", "10", "--samples-csv", c1},
      {c1, "--factors", factors, "--csv", factors},
      {"--merge", parts[0], parts[1], "--json", parts[0]},
  };
  for (const std::vector<std::string>& args : runs) {
    const CommandResult r = study(args);
    EXPECT_EQ(r.exitStatus, 2) << args.back() << ": " << r.err;
    EXPECT_NE(r.err.find("an input of this run: it would be overwritten"), std::string::npos) << r.err;
  }
  EXPECT_EQ(readFile(c1), original);
  EXPECT_EQ(readFile(parts[0]), part1);
  EXPECT_EQ(readFile(factors), study({"--print-factors", "ntc2018"}).out);
}

TEST(StudyInputsAndOutputs, MergeChecksEachPartAsItIsReadAndSurvivesCraftedParts) {
  ScratchDir dir;
  std::vector<std::string> parts;
  for (const char* k : {"1/3", "2/3", "3/3"}) {
    const std::string part = dir / (std::string("p") + k[0] + ".json");
    ASSERT_EQ(study(worked({"--random", "Fi=normal(28,3)", "--samples", "3000", "--shard", k, "--json", part}))
                  .exitStatus,
              0);
    parts.push_back(part);
  }
  // 400 copies of one part: the second is refused at once.
  std::vector<std::string> copies{"--merge"};
  for (int i = 0; i < 400; ++i) copies.push_back(parts[0]);
  const CommandResult twice = study(copies);
  EXPECT_EQ(twice.exitStatus, 1);
  EXPECT_NE(twice.err.find("shard 1/3 is given twice"), std::string::npos) << twice.err;
  // A count edited by hand is refused by the part's digest.
  std::string text = readFile(parts[1]);
  const std::size_t at = text.find("\"failures\": ");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 12, "5");
  const std::string edited = dir.write("edited.json", text);
  const CommandResult forged = study({"--merge", parts[0], edited, parts[2]});
  EXPECT_EQ(forged.exitStatus, 1);
  EXPECT_NE(forged.err.find("changed after it was written"), std::string::npos) << forged.err;
  // Nesting 100000 deep, in a part and in a factors file: one line, no crash.
  const std::string deep = dir.write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
  const CommandResult merged = study({"--merge", deep});
  EXPECT_EQ(merged.exitStatus, 1);
  EXPECT_NE(merged.err.find("nested more than 64 levels deep"), std::string::npos) << merged.err;
  const CommandResult factors = study(worked({"--factors", deep}));
  EXPECT_EQ(factors.exitStatus, 2);
  EXPECT_NE(factors.err.find("nested more than 64 levels deep"), std::string::npos) << factors.err;
  // The whole merge still gives the run.
  const CommandResult whole = study({"--merge", parts[0], parts[1], parts[2]});
  EXPECT_EQ(whole.exitStatus, 0) << whole.err;
  EXPECT_NE(whole.out.find("samples                3000"), std::string::npos) << whole.out;
}

TEST(StudyInputsAndOutputs, ACasePathThatIsNotUtf8IsWrittenAsValidUtf8) {
  ScratchDir dir;
  const std::string name = dir.write("fondazione-citt\xe0.txt", readFile(kWorked));
  const std::string json = dir / "u.json", part = dir / "p.json";
  const CommandResult run = study({name, "--random", "Fi=normal(32,2)", "--samples", "1000", "--json", json});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(readFile(json).find("citt\xef\xbf\xbd.txt"), std::string::npos) << readFile(json);
  ASSERT_EQ(study({name, "--random", "Fi=normal(32,2)", "--samples", "1000", "--shard", "1/1", "--json", part})
                .exitStatus,
            0);
  EXPECT_EQ(study({"--merge", part}).exitStatus, 0);
}

TEST(StudyInputsAndOutputs, AnOutputThatCannotBeWrittenStopsTheRunBeforeTheComputation) {
  ScratchDir dir;
  // A name the file system takes, but not with the temporary suffix: the
  // temporary file cannot be created. The summary is never printed.
  const std::string json = dir / (std::string(250, 'j') + ".json");
  const CommandResult run = study(worked({"--random", "Fi=normal(32,2)", "--samples", "2000000", "--json", json}));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "") << "the run computed before it found the output unwritable";
  EXPECT_NE(run.err.find("File name too long"), std::string::npos) << run.err;
  const CommandResult chart = study(worked({"--vary", "B=1:4:0.5", "--csv", dir / "s.csv", "--chart",
                                            dir / (std::string(250, 'c') + ".svg")}));
  EXPECT_EQ(chart.exitStatus, 1);
  EXPECT_EQ(readFile(dir / "s.csv"), "") << "the CSV was written before the chart was found unwritable";
}

TEST(StudyInputsAndOutputs, PrintedFactorsThatCannotBeWrittenFail) {
  for (const char* redirect : {"> /dev/full", ">&-"}) {
    const CommandResult r = runCommand({"sh", "-c", kStudy + " --print-factors ntc2018 " + redirect});
    EXPECT_EQ(r.exitStatus, 1) << redirect;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  }
}

TEST(StudyInputsAndOutputs, SourceDateEpochIsTakenOnlyAsACountOfSeconds) {
  ScratchDir dir;
  struct Row {
    const char* value;
    const char* date;  // nullptr: refused, today's date
  };
  const Row rows[] = {
      {"0", "1970-01-01"},
      {"253402300799", "9999-12-31"},
      {"garbage", nullptr},
      {"1e9", nullptr},
      {"0x7fffffff", nullptr},
      {"-1", nullptr},
      {"253402300800", nullptr},
      {"99999999999999999999", nullptr},
  };
  for (const Row& row : rows) {
    const std::string report = dir / "r.html";
    const CommandResult r = runCommand(
        {"env", std::string("SOURCE_DATE_EPOCH=") + row.value, kStudy, "sweep", kWorked, "--report", report});
    ASSERT_EQ(r.exitStatus, 0) << row.value << ": " << r.err;
    const std::string html = readFile(report);
    if (row.date != nullptr) {
      EXPECT_NE(html.find(row.date), std::string::npos) << row.value;
      EXPECT_EQ(r.err, "") << row.value;
    } else {
      EXPECT_NE(r.err.find("warning: SOURCE_DATE_EPOCH"), std::string::npos) << row.value << ": " << r.err;
      EXPECT_EQ(html.find("1970-01-01"), std::string::npos) << row.value;
    }
  }
}

TEST(StudyInputsAndOutputs, AReportOfAComputationThatStoppedFailsAndNamesTheStop) {
  ScratchDir dir;
  const CommandResult r = study(worked({"--set", "B=0", "--report", dir / "r.html", "--csv", dir / "r.csv"}));
  EXPECT_EQ(r.exitStatus, 1);
  const std::string html = readFile(dir / "r.html");
  EXPECT_NE(html.find("Il calcolo drenato si \u00e8 interrotto: calcolo interrotto in Qese (codice 200)"),
            std::string::npos);
  EXPECT_EQ(html.find("Nessuna avvertenza"), std::string::npos);
}

TEST(StudyReliabilityOutputs, TheSummaryTellsWhatTheNumbersRestOn) {
  ScratchDir dir;
  // A case file of 12 values: its warning reaches the summary and the JSON.
  std::string twelve;
  {
    const std::string all = readFile(kWorked);
    std::size_t end = 0;
    for (int i = 0; i < 12; ++i) end = all.find('\n', end) + 1;
    twelve = all.substr(0, end);
  }
  const std::string c12 = dir.write("c12.txt", twelve);
  const std::string json = dir / "c12.json";
  const CommandResult r = study({c12, "--random", "Fi=normal(32,2)", "--samples", "1000", "--json", json});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("Warnings of the case: missing-values"), std::string::npos) << r.out;
  EXPECT_NE(readFile(json).find("\"warnings\": [\n    \"missing-values\"\n  ]"), std::string::npos) << readFile(json);
  const CommandResult report =
      study({c12, "--random", "Fi=normal(32,2)", "--samples", "1000", "--report", dir / "c12.html"});
  EXPECT_EQ(report.exitStatus, 0) << report.err;
  EXPECT_NE(readFile(dir / "c12.html").find("Il file di ingresso ha meno di quindici valori"), std::string::npos);
  // Negative samples of H are taken by magnitude, and the summary says so.
  const CommandResult h = study(worked({"--random", "H=normal(0,50)", "--samples", "1000"}));
  EXPECT_EQ(h.exitStatus, 0) << h.err;
  EXPECT_NE(h.out.find("Note: 500 samples drew a negative H or ecc, taken by its magnitude"), std::string::npos)
      << h.out;
  // A fixed negative H is refused as the checks refuse it.
  EXPECT_EQ(study(worked({"--set", "H=-50", "--random", "Fi=normal(32,2)"})).exitStatus, 2);
  // Every margin minus infinity: the chart says why it is empty.
  const CommandResult empty = study(worked({"--random", "ecc=normal(5,0.1)", "--samples", "100", "--chart", dir / "h.svg"}));
  EXPECT_EQ(empty.exitStatus, 0) << empty.err;
  EXPECT_NE(readFile(dir / "h.svg").find("empty: no finite margin"), std::string::npos);
}

// The run `run` computed as `shards` shards (parts part1.json ... in `dir`)
// and merged: the merged JSON, empty when a step fails.
std::string mergedShards(const std::vector<std::string>& run, const ScratchDir& dir, int shards) {
  std::vector<std::string> merge = {"merge"};
  for (int k = 1; k <= shards; ++k) {
    std::vector<std::string> args = run;
    const std::string part = dir / ("part" + std::to_string(k) + ".json");
    args.insert(args.end(), {"--shard", std::to_string(k) + "/" + std::to_string(shards), "--json", part});
    if (study(args).exitStatus != 0) return "";
    merge.push_back(part);
  }
  merge.insert(merge.end(), {"--json", dir / "merged.json"});
  if (study(merge).exitStatus != 0) return "";
  return readFile(dir / "merged.json");
}

// The failure counts of the exact engine, pinned from the build before its
// first pass was compiled without the flag tests (fe913ee): a different bit
// in any limit pressure near the limit state moves a count. About 2.6 % of
// the samples fail, so each count rests on thousands of decisions at the
// margin. The same counts, and the same JSON, for the whole run and for its
// shards merged, split in two and in three. The samples now go through the
// double-precision screen first: these are its counts too.
TEST(StudyReliabilityOutputs, TheExactEnginesFailureCountsArePinned) {
  struct Pin {
    const char* seed;
    std::uint64_t millionSamples, hundredThousandSamples;
  };
  const Pin pins[] = {{"1", 26076, 2609}, {"7", 26112, 2595}, {"20261214", 25997, 2678}};
  // Under a sanitizer a tenth of the samples: the same code, ten times the cost each.
  const bool fewer = KORVANEL_SANITIZED;
  const std::string samples = fewer ? "100000" : "1000000";
  ScratchDir dir;
  for (const Pin& pin : pins) {
    const std::vector<std::string> run = {"reliability", kWorked, "--random", "Fi=normal(30,3)", "--random",
                                          "V=normal(600,60)", "--samples", samples, "--seed", pin.seed, "--jobs", "2"};
    const auto with = [&](std::vector<std::string> extra) {
      std::vector<std::string> args = run;
      args.insert(args.end(), extra.begin(), extra.end());
      return study(args);
    };
    ASSERT_EQ(with({"--json", dir / "whole.json"}).exitStatus, 0);
    const std::string whole = readFile(dir / "whole.json");
    const std::uint64_t expected = fewer ? pin.hundredThousandSamples : pin.millionSamples;
    EXPECT_NE(whole.find("\"failures\": " + std::to_string(expected) + ",\n"), std::string::npos)
        << "seed " << pin.seed << "\n" << whole;
    for (const int shards : {2, 3}) {
      EXPECT_EQ(mergedShards(run, dir, shards), whole) << "seed " << pin.seed << ", " << shards << " shards";
    }
  }
}

// A run that writes --samples-csv computes every sample with the exact
// engine; one that does not screens them in double precision first. The two
// must give the same bytes: counts, negative loads taken by magnitude, the
// histogram's every bin, the summary. Inputs that cross the engine's
// branches: a horizontal load of either sign, cohesion present, the water
// table on either side of B below the base.
TEST(StudyReliabilityOutputs, TheScreenedRunIsTheExactRun) {
  ScratchDir dir;
  const std::string samples = KORVANEL_SANITIZED ? "30000" : "300000";
  for (const char* state : {"bearing", "sliding", "both"}) {
    const std::vector<std::string> run = {"reliability", kWorked, "--random", "Fi=normal(30,4)", "--random",
                                          "V=normal(500,120)", "--random", "H=normal(20,40)", "--random",
                                          "C=lognormal(8,6)", "--random", "Zw=normal(3.5,0.6)", "--limit-state",
                                          state, "--samples", samples, "--seed", "5"};
    std::vector<std::string> screened = run, exact = run;
    screened.insert(screened.end(), {"--json", dir / "a.json", "--chart", dir / "a.svg"});
    exact.insert(exact.end(), {"--json", dir / "b.json", "--chart", dir / "b.svg", "--samples-csv", dir / "b.csv"});
    const CommandResult a = study(screened), b = study(exact);
    ASSERT_EQ(a.exitStatus, 0) << state << a.err;
    ASSERT_EQ(b.exitStatus, 0) << state << b.err;
    EXPECT_EQ(a.out, b.out) << state;
    EXPECT_EQ(readFile(dir / "a.json"), readFile(dir / "b.json")) << state;
    EXPECT_EQ(readFile(dir / "a.svg"), readFile(dir / "b.svg")) << state;
    EXPECT_EQ(readFile(dir / "a.json").find("\"negative_taken\": 0,"), std::string::npos) << state;
  }
}

// The number after "key": in a JSON document, NaN when absent.
double jsonNumber(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return std::nan("");
  return std::stod(json.substr(at + key.size() + 4));
}

// Importance sampling on a case whose Pf is known exactly: the worked
// example without H, so that QlimMin does not depend on V, fails when
// V >= B QlimMin = 2 * 990.1746992144837 = 1980.3493984289674 kN/m (the
// engine's QlimMin at H = 0). With V normal(1000, s), s = 980.349.../5.199,
// Pf = Phi(-5.199) = 1.0018e-7. The exact Pf lies in the 95% interval, the
// CoV is under 0.1 from 10^5 samples, and the bytes are the same for any
// --jobs and any split into shards.
TEST(StudyReliabilityOutputs, ImportanceSamplingFindsARareExactPf) {
  ScratchDir dir;
  std::string caseText = readFile(kWorked);
  const std::size_t h = caseText.find("50       H");
  ASSERT_NE(h, std::string::npos);
  caseText.replace(h, 2, "0 ");
  const std::string file = dir.write("h0.txt", caseText);
  const std::vector<std::string> run = {"reliability", file, "--random", "V=normal(1000,188.56499296575637)",
                                        "--method", "is", "--samples", "100000"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    args.insert(args.end(), extra.begin(), extra.end());
    return study(args);
  };
  ASSERT_EQ(with({"--json", dir / "one.json", "--jobs", "1"}).exitStatus, 0);
  const std::string whole = readFile(dir / "one.json");
  const double exact = 0.5 * std::erfc(5.199 / std::sqrt(2.0));
  EXPECT_LE(jsonNumber(whole, "pf_low"), exact) << whole;
  EXPECT_GE(jsonNumber(whole, "pf_high"), exact) << whole;
  EXPECT_LE(jsonNumber(whole, "cov"), 0.1) << whole;
  EXPECT_NE(whole.find("\"method\": \"is\""), std::string::npos);
  ASSERT_EQ(with({"--json", dir / "two.json", "--jobs", "2"}).exitStatus, 0);
  EXPECT_EQ(readFile(dir / "two.json"), whole);
  for (const int shards : {2, 3}) EXPECT_EQ(mergedShards(run, dir, shards), whole) << shards << " shards";
  // A Monte Carlo part and an importance-sampling part are never one run.
  ASSERT_EQ(study({"reliability", file, "--random", "V=normal(1000,188.56499296575637)", "--samples", "100000",
                   "--shard", "2/2", "--json", dir / "mc.json"})
                .exitStatus,
            0);
  const CommandResult mixed = study({"merge", dir / "part1.json", dir / "mc.json"});
  EXPECT_EQ(mixed.exitStatus, 1);
  // The summary names the method, and the target verdict is importance sampling's.
  const CommandResult summary = with({"--target-beta", "5.3"});
  EXPECT_EQ(summary.exitStatus, 1);
  EXPECT_NE(summary.out.find("Importance sampling          FORM"), std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find("Target beta 5.3: importance sampling not met; subset simulation not met; FORM not met"),
            std::string::npos)
      << summary.out;
  // Subset simulation, beside it, finds the exact Pf within its interval too.
  const std::string subset = whole.substr(whole.find("\"subset\""));
  EXPECT_LE(jsonNumber(subset, "pf_low"), exact) << subset;
  EXPECT_GE(jsonNumber(subset, "pf_high"), exact) << subset;
  // So does the report, which has no histogram of the margin to show.
  ASSERT_EQ(with({"--report", dir / "r.html"}).exitStatus, 0);
  const std::string report = readFile(dir / "r.html");
  EXPECT_NE(report.find("<th>Campionamento per importanza</th>"), std::string::npos);
  EXPECT_NE(report.find("Errore standard di P"), std::string::npos);
  EXPECT_EQ(report.find("Clopper"), std::string::npos);
  EXPECT_EQ(report.find("<svg"), std::string::npos);
}

// The two-variable case of the worked example, with its inputs correlated:
// importance sampling from 10^5 samples against Monte Carlo from 10^8 (10^7
// under a sanitizer), within their combined 95% intervals.
TEST(StudyReliabilityOutputs, ImportanceSamplingAgreesWithALongMonteCarlo) {
  ScratchDir dir;
  const std::vector<std::string> model = {"reliability", kWorked, "--random", "Fi=normal(32,2)", "--random",
                                          "V=normal(550,55)", "--correlation", "Fi,V=0.3", "--jobs", "2"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = model;
    args.insert(args.end(), extra.begin(), extra.end());
    return study(args);
  };
  ASSERT_EQ(with({"--method", "is", "--samples", "100000", "--json", dir / "is.json"}).exitStatus, 0);
  const std::string mcSamples = KORVANEL_SANITIZED ? "10000000" : "100000000";
  ASSERT_EQ(with({"--samples", mcSamples, "--json", dir / "mc.json"}).exitStatus, 0);
  const std::string is = readFile(dir / "is.json"), mc = readFile(dir / "mc.json");
  const double pfIs = jsonNumber(is, "pf"), seIs = jsonNumber(is, "pf_standard_error");
  const double pfMc = jsonNumber(mc, "pf"), n = std::stod(mcSamples);
  const double seMc = std::sqrt(pfMc * (1 - pfMc) / n);
  EXPECT_LE(std::abs(pfIs - pfMc), 1.96 * std::sqrt(seIs * seIs + seMc * seMc)) << is << mc;
  EXPECT_LE(jsonNumber(is, "cov"), 0.1) << is;
}

// The worked example with V alone random, normal(958.6, 229.26), fails in
// two regions: large V (bearing, V >= 1852.66, beta 3.8998) and small V
// (the load's inclination H/V, V <= 64.3, beta 3.9009; V <= 0 and H >= V
// among it). FORM from the mean finds only the first. Searched from 2n + 1
// = 3 starts, both are found; importance sampling about both (and the
// inputs' own density) agrees with a long Monte Carlo, and no method says
// the target beta 3.85 (Pf 5.9e-5) is met: Pf is about 9.6e-5.
TEST(StudyReliabilityOutputs, TwoFailureRegionsAreBothFoundAndTheTargetIsNotMet) {
  ScratchDir dir;
  const std::vector<std::string> model = {"reliability", kWorked, "--random", "V=normal(958.6,229.26)",
                                          "--target-beta", "3.85", "--jobs", "2"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = model;
    args.insert(args.end(), extra.begin(), extra.end());
    return study(args);
  };
  const std::string mcSamples = KORVANEL_SANITIZED ? "2000000" : "10000000";
  const CommandResult mc = with({"--samples", mcSamples, "--json", dir / "mc.json", "--summary"});
  EXPECT_EQ(mc.exitStatus, 1) << mc.err;
  EXPECT_NE(mc.out.find("Target beta 3.85: Monte Carlo not met"), std::string::npos) << mc.out;
  const CommandResult is = with({"--method", "is", "--samples", "100000", "--json", dir / "is.json", "--summary"});
  EXPECT_EQ(is.exitStatus, 1) << is.err;
  // The verdict is the more pessimistic of the estimators: subset
  // simulation, beside importance sampling, does not say met either.
  EXPECT_NE(is.out.find("Target beta 3.85: importance sampling not met; subset simulation "), std::string::npos)
      << is.out;
  EXPECT_NE(is.out.find("; FORM not met"), std::string::npos) << is.out;
  EXPECT_EQ(is.out.find("subset simulation met"), std::string::npos) << is.out;
  for (const char* line : {"Design points (FORM from 3 starts: the mean and each axis both ways)",
                           "  1: beta 3.8998, u* (3.8998), alpha (1.0000), share of Pf 0.5",
                           "  2: beta 3.9009, u* (-3.9009), alpha (-1.0000), share of Pf 0.4"}) {
    EXPECT_NE(is.out.find(line), std::string::npos) << line << "\n" << is.out;
  }
  const std::string mcJson = readFile(dir / "mc.json"), isJson = readFile(dir / "is.json");
  const double pfIs = jsonNumber(isJson, "pf");
  EXPECT_GE(pfIs, jsonNumber(mcJson, "pf_low")) << isJson << mcJson;
  EXPECT_LE(pfIs, jsonNumber(mcJson, "pf_high")) << isJson << mcJson;
  EXPECT_GT(jsonNumber(mcJson, "pf_low"), 8e-5) << mcJson;
  // Subset simulation alone: both regions within its interval, no target met.
  const CommandResult subset = with({"--method", "subset", "--json", dir / "subset.json", "--summary"});
  EXPECT_EQ(subset.exitStatus, 1) << subset.err;
  const std::string subsetJson = readFile(dir / "subset.json");
  const std::string subsetPart = subsetJson.substr(subsetJson.find("\"subset\""));
  EXPECT_LE(jsonNumber(subsetPart, "pf_low"), pfIs) << subsetJson;
  EXPECT_GE(jsonNumber(subsetPart, "pf_high"), pfIs) << subsetJson;
  EXPECT_GT(jsonNumber(subsetPart, "pf"), 8e-5) << subsetJson;
  EXPECT_LE(jsonNumber(subsetPart, "pf_low"), jsonNumber(mcJson, "pf_high")) << subsetJson << mcJson;
  EXPECT_GE(jsonNumber(subsetPart, "pf_high"), jsonNumber(mcJson, "pf_low")) << subsetJson << mcJson;
  // FORM's Pf is the first order of both regions: Phi(-3.8998) + Phi(-3.9009).
  const double formPf = 0.5 * std::erfc(3.8998 / std::sqrt(2.0)) + 0.5 * std::erfc(3.9009 / std::sqrt(2.0));
  EXPECT_NEAR(jsonNumber(isJson.substr(isJson.find("\"form\"")), "pf"), formPf, 1e-3 * formPf) << isJson;
}

// Under bearing, a sample with no downward load, or one inclined at 45
// degrees or more (H = 50 >= V), fails: the screened run counts exactly
// what the exact engine's sample by sample does, and says how many.
TEST(StudyReliabilityOutputs, NoDownwardLoadOrALoadInclinedPast45DegreesFailsBearing) {
  ScratchDir dir;
  const std::vector<std::string> run = {"reliability", kWorked, "--random", "V=normal(60,60)", "--samples", "20000",
                                        "--jobs", "2"};
  std::vector<std::string> screened = run, exact = run;
  screened.insert(screened.end(), {"--json", dir / "screened.json"});
  exact.insert(exact.end(), {"--json", dir / "exact.json", "--samples-csv", dir / "samples.csv"});
  study(screened);
  study(exact);
  const std::string json = readFile(dir / "screened.json");
  std::istringstream rows(readFile(dir / "samples.csv"));
  std::string row;
  std::getline(rows, row);
  ASSERT_EQ(row, "sample,V,QlimMin,Qese,margin,outcome");
  std::uint64_t noBearing = 0, failures = 0;
  while (std::getline(rows, row)) {
    const std::size_t comma = row.find(',');
    const double v = std::stod(row.substr(comma + 1));
    const bool failed = row.size() > 7 && row.compare(row.size() - 7, 7, ",failed") == 0;
    failures += failed ? 1 : 0;
    if (!(v > 0) || v <= 50) {
      ++noBearing;
      EXPECT_TRUE(failed) << row;
    }
  }
  EXPECT_GT(noBearing, 5000u);
  EXPECT_EQ(jsonNumber(json, "no_bearing"), static_cast<double>(noBearing)) << json;
  EXPECT_EQ(jsonNumber(json, "failures"), static_cast<double>(failures)) << json;
  EXPECT_EQ(json, readFile(dir / "exact.json"));
}

TEST(StudyReliabilityOutputs, ImportanceSamplingAndSubsetSimulationNeedEnoughSamples) {
  struct Row {
    std::vector<std::string> extra;
    std::string message;
  };
  for (const Row& row : std::vector<Row>{
           {{"--method", "is", "--samples", "1"}, "--method is --samples 1: at least 1000 samples"},
           {{"--method", "is", "--samples", "999"}, "--method is --samples 999: at least 1000 samples"},
           {{"--method", "subset", "--samples", "9999"},
            "--method subset --samples 9999: from 10000 to 100000 samples a level"},
           {{"--method", "subset", "--samples", "100001"},
            "--method subset --samples 100001: from 10000 to 100000 samples a level"},
           {{"--method", "subset", "--shard", "1/2", "--json", "p.json"},
            "--method subset: its levels follow one another: one run, no --shard"},
       }) {
    std::vector<std::string> args = {"reliability", kWorked, "--random", "V=normal(550,55)"};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    const CommandResult r = study(args);
    EXPECT_EQ(r.exitStatus, 2) << row.message;
    EXPECT_EQ(r.err, "korvanel-study: " + row.message + "\n") << r.err;
  }
}

TEST(StudyReliabilityOutputs, ImportanceSamplingNeedsADesignPoint) {
  const auto refused = [](std::vector<std::string> extra, const std::string& message) {
    std::vector<std::string> args = {"reliability", kWorked, "--method", "is", "--samples", "1000"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CommandResult r = study(args);
    EXPECT_NE(r.exitStatus, 0) << message;
    EXPECT_NE((r.out + r.err).find(message), std::string::npos) << r.out << r.err;
  };
  refused({"--random", "V=uniform(100,200)"}, "--method is: FORM did not converge (failure cannot be reached");
  refused({"--random", "V=normal(550,55)", "--limit-state", "both"}, "--method is: a system of two limit states");
  refused({"--random", "V=normal(550,55)", "--vary", "B=1,2"}, "--method is: one point (no --vary)");
  refused({"--random", "V=normal(550,55)", "--chart", "x.svg"}, "--method is has none");
  refused({"--random", "V=normal(550,55)", "--method", "x"}, "");
}

TEST(StudyReliabilityOutputs, FormWithoutAResultWritesNoBetaAndSaysWhy) {
  ScratchDir dir;
  const std::string json = dir / "f.json";
  // Failure lies at V = 1513, beyond the uniform's 200.
  const CommandResult bounded = study(worked({"--random", "V=uniform(100,200)", "--form", "--samples", "0", "--json", json}));
  EXPECT_EQ(bounded.exitStatus, 1);
  EXPECT_NE(bounded.out.find("failure cannot be reached within the bounds of the inputs: V (uniform(100,200))"),
            std::string::npos)
      << bounded.out;
  const std::string text = readFile(json);
  EXPECT_NE(text.find("\"beta\": null,\n    \"pf\": null,\n    \"converged\": false"), std::string::npos) << text;
  // A standard deviation far below the difference step: FORM still sees V.
  const CommandResult small = study(worked({"--random", "V=normal(550,1e-9)", "--random", "Fi=normal(32,2)", "--form",
                                            "--samples", "0"}));
  EXPECT_EQ(small.exitStatus, 0) << small.out << small.err;
  EXPECT_NE(small.out.find("FORM: converged"), std::string::npos) << small.out;
}

}  // namespace
}  // namespace korvanel::testing

namespace korvanel::testing {
namespace {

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

namespace korvanel::testing {
namespace {

TEST(StudyCommands, TheFlatFormIsReadAsItsCommandWithTheSameBytesAndANote) {
  ScratchDir dir;
  struct Row {
    std::vector<std::string> flat, command;
    const char* spelled;  // the start of the note's new spelling
  };
  const std::string part = dir / "p.json";
  ASSERT_EQ(study({"reliability", kWorked, "--random", "Fi=normal(28,3)", "--samples", "2000", "--shard", "1/1", "--json",
                   part})
                .exitStatus,
            0);
  const Row rows[] = {
      {{kWorked, "--vary", "B=1:2:0.5"}, {"sweep", kWorked, "--vary", "B=1:2:0.5"}, "sweep "},
      {{kWorked, "--code", "ntc2018", "--actions", "H:Q=1"}, {"check", kWorked, "--code", "ntc2018", "--actions", "H:Q=1"},
       "check "},
      {{kWorked, "--random", "Fi=normal(28,3)", "--samples", "2000"},
       {"reliability", kWorked, "--random", "Fi=normal(28,3)", "--samples", "2000"}, "reliability "},
      {{"--merge", part}, {"merge", part}, "merge "},
      {{"--print-factors", "ec7-da1"}, {"factors", "ec7-da1"}, "factors ec7-da1"},
  };
  for (const Row& row : rows) {
    const CommandResult flat = study(row.flat), command = study(row.command);
    EXPECT_EQ(flat.exitStatus, 0) << row.spelled << flat.err;
    EXPECT_EQ(flat.exitStatus, command.exitStatus) << row.spelled;
    EXPECT_EQ(flat.out, command.out) << row.spelled;
    EXPECT_EQ(command.err, "") << row.spelled;
    EXPECT_EQ(flat.err.rfind(std::string("korvanel-study: note: read as 'korvanel-study ") + row.spelled, 0), 0u)
        << flat.err;
    EXPECT_EQ(std::count(flat.err.begin(), flat.err.end(), '\n'), 1) << flat.err;
  }
}

TEST(StudyCommands, ARunWhoseResultsGoToANamedFilePrintsNoCsvItWasNotAskedFor) {
  ScratchDir dir;
  const CommandResult report = study({"check", kWorked, "--code", "ntc2018", "--report", dir / "r.html"});
  EXPECT_EQ(report.exitStatus, 0) << report.err;
  EXPECT_EQ(report.out, "");
  EXPECT_NE(readFile(dir / "r.html").find("A1+M1+R3"), std::string::npos);
  const CommandResult chart = study({"sweep", kWorked, "--vary", "B=1:3:0.5", "--chart", dir / "c.svg"});
  EXPECT_EQ(chart.exitStatus, 0) << chart.err;
  EXPECT_EQ(chart.out, "");
  // Asked for, it is written; and the flat form keeps printing it.
  const CommandResult both = study({"sweep", kWorked, "--vary", "B=1:3:0.5", "--chart", dir / "c.svg", "--csv", "-"});
  EXPECT_EQ(both.out.rfind("case,Gam1,", 0), 0u);
  const CommandResult flat = study({kWorked, "--vary", "B=1:3:0.5", "--chart", dir / "c.svg"});
  EXPECT_EQ(flat.out, both.out);
}

TEST(StudyCommands, AReliabilityRunOrMergePrintsItsSummaryBesideANamedOutputOnlyWhenAsked) {
  ScratchDir dir;
  const std::vector<std::string> run = {"reliability", kWorked, "--random", "Fi=normal(32,2)", "--samples", "2000"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    args.insert(args.end(), extra.begin(), extra.end());
    return study(args);
  };
  const CommandResult plain = with({});
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  EXPECT_EQ(plain.out.rfind("Reliability of ", 0), 0u);
  const CommandResult json = with({"--json", dir / "r.json"});
  EXPECT_EQ(json.exitStatus, 0) << json.err;
  EXPECT_EQ(json.out, "");
  const CommandResult asked = with({"--json", dir / "r.json", "--summary"});
  EXPECT_EQ(asked.out, plain.out);
  // The JSON alone on standard output, no longer "the same destination".
  const CommandResult toOutput = with({"--json", "-"});
  EXPECT_EQ(toOutput.exitStatus, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out, readFile(dir / "r.json"));
  // A merge likewise; the flat form keeps printing the summary.
  ASSERT_EQ(with({"--shard", "1/1", "--json", dir / "part.json"}).exitStatus, 0);
  EXPECT_EQ(study({"merge", dir / "part.json", "--json", dir / "all.json"}).out, "");
  EXPECT_EQ(study({"merge", dir / "part.json", "--json", dir / "all.json", "--summary"}).out, plain.out);
  EXPECT_EQ(study({"--merge", dir / "part.json", "--json", dir / "all.json"}).out, plain.out);
  EXPECT_EQ(readFile(dir / "all.json"), readFile(dir / "r.json"));
  EXPECT_EQ(with({"--vary", "B=1,2", "--summary"}).exitStatus, 2);
}

}  // namespace
}  // namespace korvanel::testing

namespace korvanel::testing {
namespace {

// The korvanel-study commands of the README's sh blocks, continuation lines
// joined and comments dropped.
std::vector<std::string> readmeCommands() {
  std::istringstream readme(readFile(std::string(KORVANEL_EXAMPLES_DIR) + "/../README.md"));
  std::vector<std::string> commands;
  std::string line, joined;
  bool block = false;
  while (std::getline(readme, line)) {
    if (line.rfind("```", 0) == 0) {
      block = line == "```sh";
      continue;
    }
    if (!block) continue;
    if (!line.empty() && line.back() == '\\') {
      joined += line.substr(0, line.size() - 1);
      continue;
    }
    line = joined + line;
    joined.clear();
    if (const std::size_t comment = line.find("  #"); comment != std::string::npos) line.resize(comment);
    for (const char* start : {"korvanel-study ", "build/study/korvanel-study "}) {
      if (line.rfind(start, 0) == 0) commands.push_back(line.substr(std::string(start).size()));
    }
  }
  return commands;
}

TEST(StudyCommands, EveryReadmeExampleRunsAsWrittenAndItsFlatFormWritesTheSameFiles) {
  const std::string examples = KORVANEL_EXAMPLES_DIR;
  std::size_t ran = 0;
  for (std::string command : readmeCommands()) {
    // The shards' parts and a case of the reader's own are not in the tree.
    if (command.find("part-") != std::string::npos || command.find("case.txt") != std::string::npos) continue;
    for (std::size_t at = 0; (at = command.find("examples/", at)) != std::string::npos; at += examples.size() + 1) {
      command.replace(at, 9, examples + "/");
    }
    const std::string word = command.substr(0, command.find(' '));
    std::string flat = command.substr(word.size());
    if (word == "merge") flat = " --merge" + flat;
    if (word == "factors") flat = " --print-factors" + flat;
    ScratchDir spelled, old;
    const CommandResult a = runCommand({"sh", "-c", "cd " + spelled.path().string() + " && " + kStudy + " " + command});
    ++ran;
    EXPECT_EQ(a.exitStatus, 0) << command << "\n" << a.err;
#if KORVANEL_SANITIZED
    // Under a sanitizer each example runs once: the flat form reads the same
    // options into the same code, and its million samples would double the
    // slowest test of the sanitizer builds without reaching any other code.
    continue;
#endif
    const CommandResult b = runCommand({"sh", "-c", "cd " + old.path().string() + " && " + kStudy + flat});
    EXPECT_EQ(b.exitStatus, a.exitStatus) << flat << "\n" << b.err;
    EXPECT_NE(b.err.find("korvanel-study: note: read as 'korvanel-study " + word), std::string::npos) << b.err;
    // The same files; a report records the command line as typed.
    ASSERT_EQ(spelled.names(), old.names()) << command;
    for (const std::string& name : spelled.names()) {
      if (name.size() > 5 && name.substr(name.size() - 5) == ".html") continue;
      EXPECT_EQ(readFile(spelled / name), readFile(old / name)) << command << ": " << name;
    }
    // The same standard output, but where the new spelling prints no CSV
    // that a chart or a report made unasked, and no summary beside a named
    // output of a reliability run or a merge.
    const auto has = [&](const char* option) { return command.find(option) != std::string::npos; };
    const bool named = ((word == "sweep" || word == "check") && !has("--csv") && (has("--chart") || has("--report"))) ||
                       ((word == "reliability" || word == "merge") && !has("--vary") && !has("--summary") &&
                        (has("--json") || has("--chart") || has("--samples-csv") || has("--report")));
    if (named) {
      EXPECT_EQ(a.out, "") << command;
    } else {
      EXPECT_EQ(a.out, b.out) << command;
    }
  }
  EXPECT_GE(ran, 8u) << "the README's examples were not found";
}

}  // namespace
}  // namespace korvanel::testing
