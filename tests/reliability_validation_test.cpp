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
#include "study/core/evaluate.h"
#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/worked_example.h"

namespace korvanel::testing {
namespace {

using Json = nlohmann::json;
const std::string kCase = std::string(KORVANEL_SOURCE_DIR) + "/examples/worked-example.txt";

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
  // The message starts with the command's name and names what differs.
  EXPECT_NE(merged.err.find("merge: " + b + ": a part of another run than " + a + " (it differs in the seed)"),
            std::string::npos)
      << merged.err;
  EXPECT_EQ(merged.out, "");
}

TEST(ReliabilityValidation, SummaryShowsBothMethodsAndTheTargetVerdict) {
  // 20000 samples cannot show beta >= 3.8: undecided, which is no pass.
  const CommandResult run = study({kCase, "--random", "Fi=normal(32,2)", "--random", "V=normal(550,55)", "--form",
                                   "--samples", "20000", "--target-beta", "3.8"});
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("target beta 3.8 not shown to be met: Monte Carlo undecided"), std::string::npos) << run.err;
  // No failure in 20000 samples: the one-sided bounds, never "inf".
  EXPECT_EQ(run.out.find("inf"), std::string::npos) << run.out;
  for (const char* text : {"Monte Carlo", "FORM", "Pf                     <= 1.8443e-04",
                           "beta                   >= 3.5614", "no failure in 20000 samples (95% bounds)",
                           "design point (most probable failure point)", "Fi   degrees normal(32,2)",
                           "V    kN/m    normal(550,55)", "Target beta 3.8: Monte Carlo undecided",
                           "every other input: its characteristic value"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
  // With failures, the two-sided interval and the CoV.
  const CommandResult failing = study({kCase, "--random", "Fi=normal(26,3)", "--samples", "20000"});
  ASSERT_EQ(failing.exitStatus, 0) << failing.err;
  for (const char* text : {"Pf 95% interval", "beta 95% interval", "CoV of Pf"}) {
    EXPECT_NE(failing.out.find(text), std::string::npos) << text << "\n" << failing.out;
  }
  // A lower target that both methods clear: met, and status 0.
  const CommandResult met = study({kCase, "--random", "Fi=normal(32,2)", "--random", "V=normal(550,55)", "--form",
                                   "--samples", "20000", "--target-beta", "2"});
  EXPECT_EQ(met.exitStatus, 0) << met.err;
  EXPECT_NE(met.out.find("Target beta 2: Monte Carlo met; FORM met"), std::string::npos) << met.out;
}

TEST(ReliabilityValidation, FormThatCannotConvergeSaysSoAndFails) {
  // The water's unit weight changes nothing with the table 10 m down.
  const CommandResult run = study({kCase, "--random", "GamW=normal(10,1)", "--form", "--samples", "1000"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find("NOT CONVERGED"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("FORM did not converge"), std::string::npos) << run.err;
}

TEST(ReliabilityValidation, NoEquilibriumIsAFailureWithTheExactProbability) {
  // Undrained, V = 60, ecc = 0, cu = normal(60, 10): H = 50 on B" = 2 finds
  // no equilibrium below cu = 25, and above it the limit pressure (about
  // 5.14 x 25 x 0.5 + 27.75 = 92 at the least) stays over Qese = 30. So
  // Pf = Phi((25 - 60) / 10) = Phi(-3.5) = 2.3263e-4 exactly, beta = 3.5:
  // a target of 3.8 is not met. These samples stopped the engine (207 at
  // ic) and were left out of Pf: 0 failures, "met".
  ScratchDir dir;
  const std::string json = dir.path().string() + "/u.json";
  const CommandResult run = study({kCase, "--analysis", "undrained", "--set", "V=60", "--set", "ecc=0", "--random",
                                   "cu=normal(60,10)", "--samples", "1000000", "--target-beta", "3.8", "--json", json});
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("target beta 3.8 not shown to be met: Monte Carlo not met"), std::string::npos) << run.err;
  const Json j = Json::parse(readFile(json));
  const double exact = 2.3262907903552504e-4;
  EXPECT_EQ(j["computation_failures"].get<int>(), 0);
  EXPECT_GT(j["failures"].get<int>(), 150);
  EXPECT_LE(j["pf_low"].get<double>(), exact);
  EXPECT_GE(j["pf_high"].get<double>(), exact);
  EXPECT_LE(j["beta_low"].get<double>(), 3.5);
  EXPECT_GE(j["beta_high"].get<double>(), 3.5);
  EXPECT_FALSE(j["target_met"].get<bool>());
}

TEST(ReliabilityValidation, ComputationFailuresAreCountedApartAndBoundPfFromAbove) {
  // Gam1 = uniform(0, 1e307): q Nq = 1.5 x 23.18 Gam1 overflows a double
  // above about 5.2e306, half the samples (205). They are no footing
  // failing, but a verdict cannot pass on them: Pf_upper counts them.
  ScratchDir dir;
  const std::string json = dir.path().string() + "/o.json";
  const CommandResult run = study({kCase, "--random", "Gam1=uniform(0,1e307)", "--samples", "20000", "--json", json,
                                   "--samples-csv", dir.path().string() + "/o.csv", "--target-beta", "1"});
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  const Json j = Json::parse(readFile(json));
  const double errors = j["computation_failures"].get<double>();
  EXPECT_GT(errors / 20000, 0.4);
  EXPECT_LT(errors / 20000, 0.6);
  EXPECT_EQ(j["computation_failures_by_code"]["205"].get<double>(), errors);
  EXPECT_NE(run.err.find("warning: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("205: "), std::string::npos) << run.err;
  EXPECT_NE(readFile(dir.path().string() + "/o.csv").find(",,,error 205\n"), std::string::npos);
  const double failures = j["failures"].get<double>();
  EXPECT_DOUBLE_EQ(j["pf"].get<double>(), failures / (20000 - errors));
  EXPECT_DOUBLE_EQ(j["pf_upper"].get<double>(), (failures + errors) / 20000);
  EXPECT_NE(run.out.find("Pf_upper"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("computation failures"), std::string::npos) << run.out;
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
            "case,B,samples,failures,computation_failures,computation_failure_codes,Pf,Pf_low,Pf_high,beta,beta_low,"
            "beta_high,cov,Pf_upper,Pf_upper_high,beta_upper_low,beta_form,warnings");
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
  EXPECT_NE(html.find("Analisi di affidabilit\u00e0"), std::string::npos);
  const Json j = Json::parse(readFile(dir.path().string() + "/r.json"));
  char pf[32], beta[32];
  std::snprintf(pf, sizeof pf, "%.4e", j["pf"].get<double>());
  std::snprintf(beta, sizeof beta, "%.4f", j["form"]["beta"].get<double>());
  EXPECT_NE(html.find(pf), std::string::npos) << pf;
  EXPECT_NE(html.find(beta), std::string::npos) << beta;
  EXPECT_NE(html.find("g \u2264 0 (rottura)"), std::string::npos) << "the histogram is in the report, in Italian";
  EXPECT_NE(html.find("campioni per classe"), std::string::npos);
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
      {{"--random", "Fi=normal(32,2)", "--code", "ntc2018"}, "reliability: --code is not used by this command"},
      {{"--json", "x.json"}, "sweep: --json is not used by this command"},
      {{"--random", "Fi=normal(32,2)", "--vary", "B=1,2", "--json", "x.json"}, "--vary excludes --json"},
      {{"--random", "Fi=normal(32,2)", "--csv", "x.csv"}, "--csv requires --vary"},
      {{"--random", "Fi=normal(32,2)", "--vary", "B=1,2", "--report", "r.html"}, "--vary excludes --report"},
      {{"--random", "Fi=normal(32,2)", "--vary", "B=1,2", "--vary", "D=1,2", "--chart", "c.svg"},
       "--chart: beta is drawn against one --vary"},
      {{"--random", "Fi=normal(32,2)", "--shard", "5/4", "--json", "x.json"}, "K/N"},
      {{"--random", "Fi=normal(32,2)", "--shard", "1/2"}, "--shard requires --json"},
      {{"--random", "Fi=normal(32,2)", "--shard", "1/2", "--json", "p.json", "--chart", "c.svg"}, "--chart excludes --shard"},
      {{"--random", "Fi=normal(32,2)", "--samples", "2000000", "--samples-csv", "s.csv"}, "at most 1000000"},
      {{"--random", "Fi=normal(32,2)", "--seed", "-1"}, "a whole number"},
      {{"--random", "Fi=normal(32,2)", "--samples", "6000000000", "--vary", "B=1,2"}, "at most 10000000000"},
      {{"--random", "cu=normal(40,5)", "--analysis", "undrained", "--limit-state", "sliding"}, "drained analysis only"},
      {{"--random", "Fi=normal(32,2)", "--json", "-"}, "the same destination"},
      // Its mass, about 1e-310, leaves no digits for a sample: each fell on 37.6.
      {{"--random", "Fi=truncnormal(0,1,37.6,40)"}, "the interval lies too far in the tail"},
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
