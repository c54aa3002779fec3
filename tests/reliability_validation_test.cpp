// SPDX-License-Identifier: Apache-2.0
// The reliability analysis through the real korvanel-study binary: a case
// whose probability of failure is known exactly, the same bytes for any
// number of threads and any split into shards, and the outputs and refusals
// an engineer meets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "study/evaluate.h"
#include "tests/support/run_binary.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/worked_example.h"

namespace korvanel::testing {
namespace {

using Json = nlohmann::json;
const std::string kStudy = KORVANEL_STUDY_BINARY;
const std::string kCase = std::string(KORVANEL_SOURCE_DIR) + "/examples/worked-example.txt";

CommandResult study(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kStudy);
  return runCommand(arguments);
}

std::string shortest(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// The worked example fails by bearing exactly when V reaches V*: the smallest
// double V at which the engine gives Qese >= QlimMin, found by bisection.
double thresholdLoad() {
  FoundationCase c = kWorkedExample;
  const auto fails = [&](double v) {
    c.V = v;
    BearingResults r;
    return computeResults(c, r).code == 0 && r.Qese >= study::lowestLimit(r);
  };
  double safe = 550, failing = 5000;
  EXPECT_FALSE(fails(safe));
  EXPECT_TRUE(fails(failing));
  while (std::nextafter(safe, failing) != failing) {
    const double mid = safe + (failing - safe) / 2;
    (fails(mid) ? failing : safe) = mid;
  }
  return failing;
}

TEST(ReliabilityValidation, OnlyVRandomMatchesTheExactProbability) {
  // V normal with its mean two standard deviations below V*: Pf is
  // 1 - Phi((V* - mu) / sd), and FORM's beta is (V* - mu) / sd.
  const double vStar = thresholdLoad();
  const double sd = 55;
  const double mean = std::stod(shortest(vStar - 2 * sd));
  const long double beta = (static_cast<long double>(vStar) - mean) / sd;
  const double pf = static_cast<double>(0.5L * std::erfc(beta / std::sqrt(2.0L)));
  ScratchDir dir;
  const std::string json = dir.path().string() + "/v.json";
  const CommandResult run = study({kCase, "--random", "V=normal(" + shortest(mean) + "," + shortest(sd) + ")",
                                   "--samples", "200000", "--seed", "11", "--form", "--json", json, "--jobs", "2"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Json j = Json::parse(readFile(json));
  EXPECT_LE(j["pf_low"].get<double>(), pf);
  EXPECT_GE(j["pf_high"].get<double>(), pf);
  EXPECT_EQ(j["samples"], 200000);
  ASSERT_TRUE(j["form"]["converged"].get<bool>());
  EXPECT_NEAR(j["form"]["beta"].get<double>(), static_cast<double>(beta), 1e-6 * static_cast<double>(beta));
  EXPECT_NEAR(j["form"]["design_point"]["V"].get<double>(), vStar, 1e-9 * vStar);
  EXPECT_DOUBLE_EQ(j["form"]["importance"]["V"].get<double>(), 1);
  EXPECT_NEAR(j["form"]["pf"].get<double>(), pf, 1e-6 * pf);
}

const std::vector<std::string> kTwoInputs = {kCase,          "--random", "Fi=normal(32,2)", "--random",
                                             "V=normal(550,55)", "--correlation", "Fi,V=-0.3", "--form",
                                             "--samples",        "30001",       "--seed", "42"};

std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST(ReliabilityValidation, SameBytesForAnyThreadsAndAnySplit) {
  ScratchDir dir;
  std::string summary, json, samples;
  for (const char* jobs : {"1", "2", "7"}) {
    const CommandResult run =
        study(with(kTwoInputs, {"--jobs", jobs, "--json", dir.path().string() + "/r.json", "--samples-csv", dir.path().string() + "/s.csv"}));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    if (summary.empty()) {
      summary = run.out;
      json = readFile(dir.path().string() + "/r.json");
      samples = readFile(dir.path().string() + "/s.csv");
      continue;
    }
    EXPECT_EQ(run.out, summary) << "--jobs " << jobs;
    EXPECT_EQ(readFile(dir.path().string() + "/r.json"), json) << "--jobs " << jobs;
    EXPECT_EQ(readFile(dir.path().string() + "/s.csv"), samples) << "--jobs " << jobs;
  }
  // Four shards, and three, each merged: the unsharded run's bytes.
  for (const int shards : {4, 3}) {
    std::vector<std::string> merge = {"--merge"};
    for (int k = 1; k <= shards; ++k) {
      const std::string part = dir.path().string() + "/part" + std::to_string(k) + ".json";
      const CommandResult run = study(
          with(kTwoInputs, {"--shard", std::to_string(k) + "/" + std::to_string(shards), "--json", part, "--jobs", "2"}));
      ASSERT_EQ(run.exitStatus, 0) << run.err;
      EXPECT_EQ(run.out, "");
      merge.push_back(part);
    }
    // Any order of the parts.
    std::swap(merge[1], merge.back());
    const CommandResult merged = study(with(merge, {"--json", dir.path().string() + "/merged.json"}));
    ASSERT_EQ(merged.exitStatus, 0) << merged.err;
    EXPECT_EQ(merged.out, summary) << shards << " shards";
    EXPECT_EQ(readFile(dir.path().string() + "/merged.json"), json) << shards << " shards";
  }
  // The samples list agrees with the counts.
  const Json j = Json::parse(json);
  std::istringstream lines(samples);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "sample,Fi,V,QlimMin,Qese,margin,outcome");
  std::size_t rows = 0, failed = 0;
  while (std::getline(lines, line)) {
    ++rows;
    failed += line.size() > 7 && line.compare(line.size() - 7, 7, ",failed") == 0;
  }
  EXPECT_EQ(rows, 30001u);
  EXPECT_EQ(failed, j["failures"].get<std::size_t>());
  for (const char* key : {"samples", "failures", "computation_failures", "pf", "pf_low", "pf_high", "beta",
                          "beta_low", "beta_high", "cov", "seed", "form"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  for (const char* key : {"beta", "pf", "converged", "iterations", "evaluations", "design_point", "importance"}) {
    EXPECT_TRUE(j["form"].contains(key)) << key;
  }
  EXPECT_NEAR(j["form"]["importance"]["Fi"].get<double>() + j["form"]["importance"]["V"].get<double>(), 1, 1e-12);
}

TEST(ReliabilityValidation, ShardsOfDifferentRunsAreNotMerged) {
  ScratchDir dir;
  const std::string a = dir.path().string() + "/a.json", b = dir.path().string() + "/b.json";
  ASSERT_EQ(study(with(kTwoInputs, {"--shard", "1/2", "--json", a})).exitStatus, 0);
  std::vector<std::string> other = kTwoInputs;
  other.back() = "43";  // another seed
  ASSERT_EQ(study(with(other, {"--shard", "2/2", "--json", b})).exitStatus, 0);
  const CommandResult merged = study({"--merge", a, b});
  EXPECT_EQ(merged.exitStatus, 1);
  EXPECT_NE(merged.err.find("different run"), std::string::npos) << merged.err;
  EXPECT_EQ(merged.out, "");
}

TEST(ReliabilityValidation, SummaryShowsBothMethodsAndTheTargetVerdict) {
  const CommandResult run = study({kCase, "--random", "Fi=normal(32,2)", "--random", "V=normal(550,55)", "--form",
                                   "--samples", "20000", "--target-beta", "3.8"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* text : {"Monte Carlo", "FORM", "Pf 95% interval", "beta 95% interval", "CoV of Pf",
                           "design point (most probable failure point)", "Fi   degrees normal(32,2)",
                           "V    kN/m    normal(550,55)", "Target beta 3.8000: ", "every other input: its characteristic value"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

TEST(ReliabilityValidation, FormThatCannotConvergeSaysSoAndFails) {
  // The water's unit weight changes nothing with the table 10 m down.
  const CommandResult run = study({kCase, "--random", "GamW=normal(10,1)", "--form", "--samples", "1000"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find("NOT CONVERGED"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("FORM did not converge"), std::string::npos) << run.err;
}

TEST(ReliabilityValidation, ComputationFailuresAreCountedApartAndWarned) {
  // Undrained, cu random: below H / B' = 50 / 1.8 kPa the engine refuses the
  // inclination factor (207), about a fifth of the samples.
  ScratchDir dir;
  const CommandResult run = study({kCase, "--analysis", "undrained", "--random", "cu=normal(40,15)", "--samples",
                                   "20000", "--json", dir.path().string() + "/u.json", "--samples-csv", dir.path().string() + "/u.csv"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Json j = Json::parse(readFile(dir.path().string() + "/u.json"));
  const double share = j["computation_failures"].get<double>() / 20000;
  EXPECT_GT(share, 0.17);
  EXPECT_LT(share, 0.22);
  EXPECT_NE(run.err.find("warning: "), std::string::npos) << run.err;
  EXPECT_NE(readFile(dir.path().string() + "/u.csv").find(",,,error 207\n"), std::string::npos);
  const double n = 20000 - j["computation_failures"].get<double>();
  EXPECT_DOUBLE_EQ(j["pf"].get<double>(), j["failures"].get<double>() / n);
}

TEST(ReliabilityValidation, GridRowsAndCharts) {
  ScratchDir dir;
  const CommandResult run =
      study({kCase, "--random", "Fi=normal(32,2)", "--random", "V=normal(550,55)", "--form", "--samples", "4000",
             "--vary", "B=1:2:0.25", "--target-beta", "3.8", "--chart", dir.path().string() + "/beta.svg", "--jobs", "3"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "case,B,samples,failures,computation_failures,Pf,Pf_low,Pf_high,beta,beta_low,beta_high,cov,beta_form,"
            "warnings");
  double previous = -1e9;
  int rows = 0;
  while (std::getline(lines, line)) {
    ++rows;
    // beta_form rises with the width.
    const std::size_t end = line.rfind(','), start = line.rfind(',', end - 1);
    const double betaForm = std::stod(line.substr(start + 1, end - start - 1));
    EXPECT_GT(betaForm, previous) << line;
    previous = betaForm;
  }
  EXPECT_EQ(rows, 5);
  const std::string svg = readFile(dir.path().string() + "/beta.svg");
  EXPECT_NE(svg.find("target beta 3.80"), std::string::npos);
  EXPECT_NE(svg.find("beta (FORM)"), std::string::npos);
  const CommandResult lint = runCommand({"xmllint", "--noout", dir.path().string() + "/beta.svg"});
  if (lint.exitStatus != 127 && lint.exitStatus != -1) {
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }
}

TEST(ReliabilityValidation, HistogramAndReportSection) {
  ScratchDir dir;
  const CommandResult run = study({kCase, "--random", "Fi=normal(32,2)", "--random", "V=normal(550,55)", "--form",
                                   "--samples", "50000", "--chart", dir.path().string() + "/h.svg", "--report",
                                   dir.path().string() + "/r.html", "--json", dir.path().string() + "/r.json"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string svg = readFile(dir.path().string() + "/h.svg");
  EXPECT_NE(svg.find("failure (margin &lt;= 0)"), std::string::npos);
  EXPECT_NE(svg.find("margin QlimMin - Qese [kN/m2]"), std::string::npos);
  const std::string html = readFile(dir.path().string() + "/r.html");
  EXPECT_NE(html.find("Affidabilit\u00e0"), std::string::npos);
  const Json j = Json::parse(readFile(dir.path().string() + "/r.json"));
  char pf[32], beta[32];
  std::snprintf(pf, sizeof pf, "%.4e", j["pf"].get<double>());
  std::snprintf(beta, sizeof beta, "%.4f", j["form"]["beta"].get<double>());
  EXPECT_NE(html.find(pf), std::string::npos) << pf;
  EXPECT_NE(html.find(beta), std::string::npos) << beta;
  EXPECT_NE(html.find("failure (margin &lt;= 0)"), std::string::npos) << "the histogram is in the report";
  const CommandResult lint = runCommand({"xmllint", "--noout", dir.path().string() + "/r.html"});
  if (lint.exitStatus != 127 && lint.exitStatus != -1) {
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }
}

TEST(ReliabilityValidation, RefusesWhatItCannotDo) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } kCases[] = {
      {{"--random", "Fi=normal(32,0)"}, "standard deviation must be greater than zero"},
      {{"--random", "Fi=normal(32,2)", "--set", "Fi=30"}, "Fi is given twice"},
      {{"--random", "Fi=normal(32,2)", "--correlation", "Fi,V=0.5"}, "V is not a random input"},
      {{"--random", "Fi=normal(32,2)", "--random", "C=normal(5,1)", "--correlation", "Fi,C=1"}, "strictly between"},
      {{"--random", "Fi=normal(32,2)", "--samples", "0"}, "nothing to compute without --form"},
      {{"--random", "Fi=normal(32,2)", "--form", "--limit-state", "both"}, "no single design point"},
      {{"--random", "Fi=normal(32,2)", "--limit-state", "tilt"}, "bearing, sliding or both"},
      {{"--random", "Fi=normal(32,2)", "--code", "ntc2018"}, "not with --code"},
      {{"--json", "x.json"}, "go with --random"},
      {{"--random", "Fi=normal(32,2)", "--vary", "B=1,2", "--json", "x.json"}, "not with --vary"},
      {{"--random", "Fi=normal(32,2)", "--csv", "x.csv"}, "--csv: a reliability study of one point"},
      {{"--random", "Fi=normal(32,2)", "--shard", "5/4", "--json", "x.json"}, "K/N"},
      {{"--random", "Fi=normal(32,2)", "--shard", "1/2"}, "go to --json"},
      {{"--random", "Fi=normal(32,2)", "--samples", "2000000", "--samples-csv", "s.csv"}, "at most 1000000"},
      {{"--random", "Fi=normal(32,2)", "--seed", "-1"}, "a whole number"},
      {{"--random", "Fi=normal(32,2)", "--samples", "6000000000", "--vary", "B=1,2"}, "at most 10000000000"},
      {{"--random", "cu=normal(40,5)", "--analysis", "undrained", "--limit-state", "sliding"}, "drained analysis only"},
      {{"--random", "Fi=normal(32,2)", "--json", "-"}, "the same destination"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> arguments = {kCase};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult run = study(arguments);
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(run.exitStatus, 2) << shown << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
}

}  // namespace
}  // namespace korvanel::testing
