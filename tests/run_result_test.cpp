// SPDX-License-Identifier: Apache-2.0
// The calculation report takes the point it describes from what the run
// computed, and computes only what the run did not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/app/cli.h"
#include "study/app/plan.h"
#include "study/app/project_run.h"
#include "study/app/report_input.h"
#include "study/app/run_result.h"

namespace korvanel::study {
namespace {

const std::string kExamples = std::string(KORVANEL_SOURCE_DIR) + "/examples/";

// The plan of `check`/`sweep` ARGS, its case or project read as the run reads it.
struct Parsed {
  Options options;
  Plan plan;
};

void parse(std::vector<std::string> args, Parsed& out) {
  args.insert(args.begin(), "korvanel-study");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_FALSE(parseCommandLine(static_cast<int>(argv.size()), argv.data(), out.options).has_value());
  Project project;
  const bool isProject = out.options.points.casePaths.front().ends_with(".toml");
  if (isProject) {
    ASSERT_TRUE(loadProject(out.options, project).ok());
  }
  std::vector<std::string> notes;
  ASSERT_TRUE(planFromOptions(out.options, out.plan, notes).ok());
  if (isProject) {
    ASSERT_TRUE(planProject(out.options, project, out.plan).ok());
  } else {
    CaseFile c;
    std::string message;
    ASSERT_TRUE(readCaseFile(out.options.points.casePaths.front(), c, message)) << message;
    out.plan.cases.push_back(c);
  }
}

TEST(RunResult, TheReportReadsTheCombinationsOfAProjectTheRunChecked) {
  Parsed p;
  parse({"check", kExamples + "footing-wind.toml"}, p);
  // Computed by the report itself: every combination formed.
  const ReportInput own = reportInput(p.plan, p.options, "", "");
  ASSERT_TRUE(own.project.has_value());
  ASSERT_GT(own.project->formed, 1u);
  ASSERT_GT(own.combinations.size(), 1u);

  // The run's rows, marked: the report shows them, not a computation of its own.
  ReportPoint run;
  run.projectRows = CombinationRows{{own.combinations.front()}, 3};
  run.projectRows->rows.front().Uv = 0.123;
  const ReportInput read = reportInput(p.plan, p.options, "", "", &run);
  EXPECT_EQ(read.project->formed, 3u);
  ASSERT_EQ(read.combinations.size(), 1u);
  EXPECT_EQ(read.combinations.front().Uv, 0.123);
}

TEST(RunResult, TheReportReadsTheCheckAndTheComputationOfOneResultant) {
  Parsed p;
  parse({"check", kExamples + "worked-example.txt", "--code", "ntc2018"}, p);
  const ReportInput own = reportInput(p.plan, p.options, "", "");
  ASSERT_FALSE(own.combinations.empty());
  EXPECT_NEAR(own.results.QlimIdeal, 1202.13, 0.005);  // as the calculator prints it

  ReportPoint run;
  run.combinations = std::vector<CombinationResult>{own.combinations.back()};
  run.drained = PointResult{};
  run.drained->results.QlimIdeal = 1000;
  const ReportInput read = reportInput(p.plan, p.options, "", "", &run);
  ASSERT_EQ(read.combinations.size(), 1u);
  EXPECT_EQ(read.combinations.front().combination.name, own.combinations.back().combination.name);
  EXPECT_EQ(read.results.QlimIdeal, 1000);
  // What the run did not compute (the undrained analysis, the validation
  // cases) the report still computes.
  EXPECT_FALSE(read.validation.empty());
}

}  // namespace
}  // namespace korvanel::study
