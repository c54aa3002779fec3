// SPDX-License-Identifier: Apache-2.0
// korvanel-study's commands through its real binary: the flat form of
// earlier versions read as its command, what a run prints beside a named
// output, and every example of the README as written.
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
