// SPDX-License-Identifier: Apache-2.0
// A command line, and a project file's [check], into the plan of a run or
// the one line that refuses it: as tables, without running the binary.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "study/app/cli.h"
#include "study/app/plan.h"
#include "study/app/project_run.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::study {
namespace {

const std::string kExamples = std::string(KORVANEL_SOURCE_DIR) + "/examples/";

// The steps of a run up to its plan, as the program takes them: the
// command line, a project file when check names one, the plan's values.
Status planOf(std::vector<std::string> args, Options& options, Plan& plan) {
  args.insert(args.begin(), "korvanel-study");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  if (std::optional<Status> parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data(), options)) {
    return *parsed;
  }
  std::optional<Project> project;
  if (options.command == "check" && isProjectPath(options.points.casePaths.front())) {
    project.emplace();
    if (Status s = loadProject(options, *project); !s.ok()) return s;
  }
  std::vector<std::string> notes;
  if (Status s = planFromOptions(options, plan, notes); !s.ok()) return s;
  if (project) return planProject(options, *project, plan);
  return Status::done();
}

Status refusalOf(const std::vector<std::string>& args) {
  Options options;
  Plan plan;
  return planOf(args, options, plan);
}

TEST(CommandLine, WhatItCannotRunIsRefusedWithOneLine) {
  const std::string worked = kExamples + "worked-example.txt", project = kExamples + "footing-wind.toml";
  struct Row {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Row> rows = {
      {{"check", worked}, "check: --code CODE or --factors FILE gives the partial factors (see --help)"},
      {{"sweep", project}, "sweep: a project file (.toml) is read by check (see --help)"},
      {{"check", worked, "--code", ""}, "--code: an empty value (see --help)"},
      {{"check", worked, "--factors"}, "--factors: 1 required FILE.json missing (see --help)"},
      {{"sweep", worked, "--code", "ntc2018"},
       "sweep: --code is not used by this command (see korvanel-study sweep --help)"},
      {{"sweep"}, "cases: at least one case file is required (see --help)"},
      {{"check", worked, "--code", "ntc2018", "--list-combinations"},
       "--list-combinations: the combinations are generated from a project file's load cases (see --help)"},
      {{"check", project, "--list-combinations", "--report", "r.html"},
       "--list-combinations: the combinations are listed without a check; --report needs the check (see --help)"},
      {{"check", project, "--combinations", "some"}, "--combinations some: governing or all (see --help)"},
      {{"check", project, "--combinations", "all", "--required-width"},
       "--combinations all: --required-width writes the governing combination at the width found (see --help)"},
      {{"check", worked, "--code", "ntc2019"}, "--code ntc2019: the codes are ntc2018, ec7-da1, ec7-da2, ec7-da3"},
      {{"sweep", worked, "--vary", "B=2:1:0.5"}, "--vary B=2:1:0.5: the step must be negative"},
      {{"sweep", worked, "--vary", "Q=1:2:0.5"},
       "--vary Q=1:2:0.5: no field 'Q'; the fields are Gam1 Gam2 GamW omega ko ni ecc V H Fi Zw B D C BsuL cu L"},
      {{"sweep", worked, "--set", "B=abc"}, "--set B=abc: malformed number 'abc'"},
  };
  for (const Row& row : rows) {
    const Status s = refusalOf(row.args);
    std::string line;
    for (const std::string& a : row.args) line += " " + a;
    EXPECT_EQ(s.code, 2) << line;
    EXPECT_EQ(s.message, row.message) << line;
  }
}

TEST(CommandLine, TheRecordHoldsWhatTheLineAsks) {
  const std::string worked = kExamples + "worked-example.txt";
  {
    // A report named and no CSV asked for: no CSV.
    Options o;
    Plan p;
    ASSERT_TRUE(planOf({"sweep", worked, "--report", "r.html"}, o, p).ok());
    EXPECT_EQ(o.command, "sweep");
    EXPECT_TRUE(o.outputs.csvPath.empty());
  }
  {
    // A JSON named: no summary unless asked.
    Options o;
    Plan p;
    ASSERT_TRUE(planOf({"reliability", worked, "--random", "Fi=normal(32,2)", "--json", "out.json"}, o, p).ok());
    EXPECT_FALSE(o.reliability.summary);
    ASSERT_TRUE(p.reliability.has_value());
    EXPECT_EQ(p.reliability->inputs.size(), 1u);
  }
  {
    // The flat form of earlier versions: the command it describes, and its
    // spelling for the note.
    Options o;
    Plan p;
    ASSERT_TRUE(planOf({worked, "--code", "ntc2018"}, o, p).ok());
    EXPECT_EQ(o.command, "check");
    EXPECT_EQ(o.flatSpelling, "korvanel-study check " + worked + " --code ntc2018");
    ASSERT_TRUE(p.limitStates.has_value());
  }
  {
    Options o;
    Plan p;
    ASSERT_TRUE(planOf({"sweep", worked, "--vary", "B=1:2:0.5", "--set", "V=600"}, o, p).ok());
    ASSERT_EQ(p.varies.size(), 1u);
    EXPECT_EQ(p.varies.front().values.values, (std::vector<double>{1, 1.5, 2}));
    ASSERT_EQ(p.sets.size(), 1u);
    EXPECT_EQ(p.sets.front().second, 600);
  }
}

// A value of [check] that cannot be used is refused naming the file, the
// line and the key; the same value on the command line names the option,
// and the command line wins over the file.
TEST(CommandLine, AProjectsCheckValueIsRefusedWhereItWasGiven) {
  const testing::ScratchDir dir;
  std::ifstream in(kExamples + "footing-wind.toml", std::ios::binary);
  std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t check = base.find("[check]\n");
  ASSERT_NE(check, std::string::npos);
  long checkLine = 1;
  for (std::size_t i = 0; i < check; ++i) checkLine += base[i] == '\n' ? 1 : 0;
  const std::string head = base.substr(0, check) + "[check]\n";
  struct Row {
    std::string key;  // written as the [check] table's only line
    std::string message;
  };
  const std::vector<Row> rows = {
      {"code = \"ntc2019\"", "check.code = \"ntc2019\": the codes are ntc2018, ec7-da1, ec7-da2, ec7-da3"},
      {"code = \"ntc2018\"\nanalysis = \"wet\"", "check.analysis = \"wet\": drained, undrained or both"},
      {"code = \"ntc2018\"\nbase_friction = \"3/2\"",
       "check.base_friction = \"3/2\": k is a number or a fraction greater than 0, at most 1 (1 cast in place, 2/3 "
       "smooth precast)"},
      {"code = \"ntc2018\"\npsi = \"x\"", "check.psi: 'x' is not ntc2018 or en1990"},
  };
  for (const Row& row : rows) {
    const std::string path = dir.write("p.toml", head + row.key + "\n");
    // The value's line: the last line of the [check] table.
    long line = checkLine + 1;
    for (const char c : row.key) line += c == '\n' ? 1 : 0;
    const Status s = refusalOf({"check", path});
    EXPECT_EQ(s.code, 2) << row.key;
    EXPECT_EQ(s.message, path + ":" + std::to_string(line) + ": " + row.message) << row.key;
  }
  // The command line names its option, and wins over the file's code.
  const std::string path = dir.write("p.toml", head + "code = \"ntc2019\"\n");
  EXPECT_EQ(refusalOf({"check", path, "--code", "ec7-da9"}).message,
            "--code ec7-da9: the codes are ntc2018, ec7-da1, ec7-da2, ec7-da3");
  EXPECT_TRUE(refusalOf({"check", path, "--code", "ntc2018"}).ok());
}

// The shares of a resultant in [actions], as --actions takes them: refused
// naming the file, the line and the key, not an option never typed.
TEST(CommandLine, AProjectsSharesAreRefusedWhereTheyWereGiven) {
  const testing::ScratchDir dir;
  const std::string soil =
      "[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 32\nC = 0\nZw = 10\n"
      "[foundation]\nB = 2\nD = 1\n[check]\ncode = \"ntc2018\"\n[actions]\nV = 300\n";  // [actions] at line 16
  struct Row {
    std::string shares;
    std::string message;
  };
  const std::vector<Row> rows = {
      {"V_shares = \"G1=0.5,X=0.5\"",
       ":18: actions.V_shares = \"G1=0.5,X=0.5\": 'X=0.5': a share is G1=, G2= or Q= and a number"},
      {"H_shares = \"G1=0.5,Q=0.7\"", ":18: actions.H_shares = \"G1=0.5,Q=0.7\": the shares of H sum to 1"},
      {"V_shares = \"G1=1\"\nH_shares = \"Q=2\"",
       ":19: actions.H_shares = \"Q=2\": Q=2: a share lies between 0 and 1"},
  };
  for (const Row& row : rows) {
    const std::string path = dir.write("p.toml", soil + row.shares + "\n");
    const Status s = refusalOf({"check", path});
    EXPECT_EQ(s.code, 2) << row.shares;
    EXPECT_EQ(s.message, path + row.message) << row.shares;
  }
  // Given on the command line, the same shares name the option.
  EXPECT_EQ(refusalOf({"check", kExamples + "worked-example.txt", "--code", "ntc2018", "--actions", "V:G1=2"}).message,
            "--actions V:G1=2: G1=2: a share lies between 0 and 1");
}

}  // namespace
}  // namespace korvanel::study
