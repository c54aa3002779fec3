// SPDX-License-Identifier: Apache-2.0
// korvanel-study's inputs and outputs through its real binary: an output
// never replaces an input, one that cannot be written stops the run before
// the computation, a merge checks each part, paths and dates are taken as
// they are meant.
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
    const char* date;  // on the cover, in words; nullptr: refused, today's date
  };
  const Row rows[] = {
      {"0", "<td>1\u00b0 gennaio 1970</td>"},
      {"1797206400", "<td>14 dicembre 2026</td>"},
      {"253402300799", "<td>31 dicembre 9999</td>"},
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
      EXPECT_EQ(html.find("gennaio 1970"), std::string::npos) << row.value;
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
}  // namespace
}  // namespace korvanel::testing
