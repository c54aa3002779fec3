// SPDX-License-Identifier: Apache-2.0
// korvanel-study's reliability runs through its real binary: the pinned
// failure counts, the screened run against the exact one, importance
// sampling and subset simulation against exact probabilities and long Monte
// Carlo runs, and what a summary says it rests on.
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
  // The subset simulation beside it is the first shard's alone (every shard
  // once repeated it), and the merge takes it whatever the parts' order.
  EXPECT_NE(readFile(dir / "part1.json").find("\"subset\""), std::string::npos);
  EXPECT_EQ(readFile(dir / "part2.json").find("\"subset\""), std::string::npos);
  EXPECT_EQ(readFile(dir / "part3.json").find("\"subset\""), std::string::npos);
  ASSERT_EQ(study({"merge", dir / "part3.json", dir / "part2.json", dir / "part1.json", "--json", dir / "back.json"})
                .exitStatus,
            0);
  EXPECT_EQ(readFile(dir / "back.json"), whole);
  const CommandResult withoutFirst = study({"merge", dir / "part2.json", dir / "part3.json"});
  EXPECT_EQ(withoutFirst.exitStatus, 1);
  EXPECT_NE(withoutFirst.err.find("missing shards: 1/3"), std::string::npos) << withoutFirst.err;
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
// V normal(850, 229.26): the restart along -V at the target lands at V =
// 47.6, below H = 50, where the load leans past 45 degrees and the margin is
// no number. That is a failure region found: its boundary on the way from
// the mean, V = 64.27 (beta 3.4272), is the second design point beside the
// large V's (beta 4.3735). FORM alone once said beta 4.37 "met" at 3.5, and
// importance sampling with 1000 samples an interval 50 times below the
// exact Pf = Phi(-3.4272) + Phi(-4.3735) = 3.11e-4.
TEST(StudyReliabilityOutputs, AStartWhereTheLoadLeansTooFarFindsThatRegion) {
  ScratchDir dir;
  const std::vector<std::string> model = {"reliability", kWorked, "--random", "V=normal(850,229.26)", "--target-beta",
                                          "3.5"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = model;
    args.insert(args.end(), extra.begin(), extra.end());
    return study(args);
  };
  const CommandResult form = with({"--samples", "0", "--form"});
  EXPECT_EQ(form.exitStatus, 1) << form.err;
  for (const char* line : {"  1: beta 3.4272, u* (-3.4272), alpha (-1.0000)", "  2: beta 4.3735, u* (4.3735), alpha (1.0000)",
                           "Target beta 3.5: FORM not met"}) {
    EXPECT_NE(form.out.find(line), std::string::npos) << line << "\n" << form.out;
  }
  // FORM alone never says met: at a target both its points clear, it
  // leaves the verdict to sampling, and exits as a target not shown.
  const CommandResult low = study({"reliability", kWorked, "--random", "V=normal(850,229.26)", "--target-beta", "3",
                                   "--samples", "0", "--form"});
  EXPECT_EQ(low.exitStatus, 1) << low.err;
  EXPECT_NE(low.out.find("Target beta 3: FORM reaches it, not shown until sampling confirms it"), std::string::npos)
      << low.out;
  EXPECT_EQ(low.out.find(" met"), std::string::npos) << low.out;
  // Importance sampling about both points: its interval holds the exact Pf.
  const CommandResult is = with({"--method", "is", "--samples", "1000", "--json", dir / "is.json"});
  EXPECT_EQ(is.exitStatus, 1) << is.err;
  const std::string json = readFile(dir / "is.json");
  const double exact = 0.5 * std::erfc(3.4272345 / std::sqrt(2.0)) + 0.5 * std::erfc(4.3734675 / std::sqrt(2.0));
  EXPECT_LE(jsonNumber(json, "pf_low"), exact) << json;
  EXPECT_GE(jsonNumber(json, "pf_high"), exact) << json;
}

// Two equal regions, Pf = Phi(-5.2001) + Phi(-5.2000) = 1.99e-7 (beta
// 5.07): subset simulation's chains found one of them, its median half the
// Pf, its interval holding it in 3 of seeds 0-14. It never says met at a
// target the exact Pf does not meet.
TEST(StudyReliabilityOutputs, SubsetSimulationNeverMeetsATargetTheExactPfMisses) {
  const int seeds = KORVANEL_SANITIZED ? 3 : 15;
  for (int seed = 0; seed < seeds; ++seed) {
    const CommandResult r = study({"reliability", kWorked, "--random", "V=normal(958.48,171.96)", "--method",
                                   "subset", "--target-beta", "5.1", "--seed", std::to_string(seed), "--jobs", "2"});
    EXPECT_EQ(r.exitStatus, 1) << "seed " << seed << "\n" << r.out;
    EXPECT_EQ(r.out.find("subset simulation met"), std::string::npos) << "seed " << seed << "\n" << r.out;
  }
}

// Subset simulation's replicas on --jobs threads: the same bytes as on one
// (each replica its own stream, summed in order).
TEST(StudyReliabilityOutputs, SubsetReplicasOnThreadsGiveTheSameResult) {
  ScratchDir dir;
  for (const char* method : {"subset", "is"}) {
    std::string first;
    for (const char* jobs : {"1", "2", "3"}) {
      const CommandResult r =
          study({"reliability", kWorked, "--random", "V=normal(850,229.26)", "--method", method, "--samples",
                 std::string(method) == "subset" ? "10000" : "1000", "--jobs", jobs, "--json", dir / "r.json"});
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      const std::string json = readFile(dir / "r.json");
      if (first.empty()) first = json;
      EXPECT_EQ(json, first) << method << " --jobs " << jobs;
    }
  }
}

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
  // Subset simulation alone: its chains grow into one region or the other,
  // and a replica that leaves one of FORM's regions out has half the Pf; so
  // the run shows nothing, and says which region it missed.
  const CommandResult subset = with({"--method", "subset", "--json", dir / "subset.json", "--summary"});
  EXPECT_EQ(subset.exitStatus, 1) << subset.err;
  EXPECT_NE(subset.out.find("does not reach the failure region of design point"), std::string::npos) << subset.out;
  EXPECT_EQ(subset.out.find("subset simulation met"), std::string::npos) << subset.out;
  const std::string subsetJson = readFile(dir / "subset.json");
  const std::string subsetPart = subsetJson.substr(subsetJson.find("\"subset\""));
  EXPECT_NE(subsetPart.find("\"determined\": false"), std::string::npos) << subsetJson;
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
