// SPDX-License-Identifier: Apache-2.0
// Randomized whole runs through the real binary: realistic and extreme cases
// from a fixed seed. Whatever the answers, the run ends in a defined way, and
// the same input always gives the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <random>
#include <string>

#include "tests/support/run_binary.h"
#include "tests/support/run_invariants.h"

namespace korvanel::testing {
namespace {

class CaseGenerator {
 public:
  explicit CaseGenerator(std::uint64_t seed) : rng_(seed) {}

  std::string next() {
    // Realistic ranges per field, in dialogue order.
    static constexpr std::array<std::array<double, 2>, 15> kRanges = {{
        {14, 22}, {14, 22}, {9.8, 10}, {-30, 30}, {0.3, 1.0}, {0.2, 0.45}, {0, 0.5}, {50, 3000},
        {0, 500}, {15, 45}, {0, 20}, {0.5, 6}, {0.3, 4}, {0, 50}, {0, 1},
    }};
    std::string text;
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
      const auto& range = kRanges[i];
      if (chance(0.05)) text += noise();
      answers_[i] = answer(range[0], range[1]);
      text += answers_[i];
      if (chance(0.1)) text += pick({" KN/mc", "\tlabel", " 99 98", "\r"});
      text += chance(0.1) ? "\r\n" : "\n";
    }
    if (chance(0.7)) text += "\n";  // the final Enter, or end of input
    return text;
  }

  // The answer texts of the last case, in dialogue order.
  const std::array<std::string, 15>& answers() const { return answers_; }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  std::string pick(std::initializer_list<std::string> options) {
    std::uniform_int_distribution<std::size_t> index(0, options.size() - 1);
    return *(options.begin() + index(rng_));
  }
  std::string noise() { return pick({"\n", "   \n", "\t\n", std::string(1, '\0') + " "}); }

  std::string answer(double low, double high) {
    if (chance(0.06)) {
      return pick({"0", "-0", "1e6000", "-1e6000", "1e-400", "1e308", "-1e308", "1e400", "1e5000",
                   "90", "-1", "-2", "89.5", "1e-15", ".", "E7", "1e-310", "4.9e-324",
                   "123456789012345678901234567890123456789012345678901234567890123456789"});
    }
    if (chance(0.004)) return pick({"1,5", "abc", "1e", "--1", "0x10", "\x80"});
    const double value = std::uniform_real_distribution<double>(low, high)(rng_);
    char text[64];
    std::snprintf(text, sizeof text, chance(0.5) ? "%.3f" : "%.6g", value);
    return text;
  }

  std::mt19937_64 rng_;
  std::array<std::string, 15> answers_;
};

// The differences between the Linux build and the Windows (MinGW-w64) build
// that come from the C runtimes' long double functions, all on inputs without
// physical meaning; returns "" for any other difference. The README's Windows
// section lists them and how the builds could be made to agree.
std::string knownPlatformDifference(const std::array<std::string, 15>& answers, int status,
                                    const CommandResult& linux) {
  const double omega = std::strtod(answers[3].c_str(), nullptr);
  const double fi = std::strtod(answers[9].c_str(), nullptr);
  const auto beyond = [](double degrees) { return !std::isfinite(degrees) || std::fabs(degrees) > 1e6; };
  if (beyond(omega) || beyond(fi)) {
    // glibc reduces any finite argument exactly and raises invalid for an
    // infinite one; MinGW-w64's sinl, cosl and tanl do neither.
    return "sine, cosine or tangent of an angle beyond 1e6 degrees or infinite";
  }
  if (std::fmod(std::fabs(omega), 180.0) == 90.0) {
    return "cosine and tangent of omega at 90 degrees, where cos is near 0 (last bits differ)";
  }
  if (status == 0 && linux.exitStatus == 205 && linux.out.ends_with(errorLine(205, 0x1601))) {
    return "e^x past the extended range in IrCrit: MinGW-w64's expl returns infinity without the overflow flag";
  }
  return "";
}

// 2500 by default; KORVANEL_RANDOM_RUNS sets another number (a seeded prefix
// of the same cases), for builds whose runs start slowly.
int runCount() {
  const char* text = std::getenv("KORVANEL_RANDOM_RUNS");
  return text != nullptr ? std::atoi(text) : 2500;
}

TEST(RandomRuns, EveryRunEndsInADefinedWay) {
  CaseGenerator cases(20261213);
  int complete = 0;
  int stopped = 0;
  const int count = runCount();
  int differences = 0;
  int knownDifferences = 0;
  for (int i = 0; i < count; ++i) {
    const std::string input = cases.next();
    const RunResult run = runKorvanel(input);
    if (*referencePath() != '\0') {
      // The same input through the other build: the same bytes and status,
      // except for the documented differences of the math libraries.
      const CommandResult reference = runCommand({referencePath()}, input);
      if (reference.out != run.output || reference.exitStatus != run.exitStatus) {
        const std::string known = knownPlatformDifference(cases.answers(), run.exitStatus, reference);
        std::ostringstream both;
        both << "case " << i << " differs between the builds; input:\n"
             << input << "\nthis build (status " << run.exitStatus << "):\n"
             << run.output << "\nreference build (status " << reference.exitStatus << "):\n"
             << reference.out;
        if (known.empty()) {
          ++differences;
          ADD_FAILURE() << both.str();
        } else {
          ++knownDifferences;
          std::cout << "[ KNOWN    ] " << known << ": " << both.str() << "\n";
        }
      }
    }
    ASSERT_EQ(run.signal, 0) << "case " << i << " killed by a signal; input:\n" << input;
    const std::string problem = checkRunInvariants(run.exitStatus, run.output);
    ASSERT_EQ(problem, "") << "case " << i << " input:\n" << input << "\noutput:\n" << run.output;
    (run.exitStatus == 0 ? complete : stopped)++;
    if (i % 25 == 0) {
      const RunResult again = runKorvanel(input);
      EXPECT_EQ(again.exitStatus, run.exitStatus) << "case " << i;
      EXPECT_EQ(again.output, run.output) << "case " << i;
    }
  }
  // The mix must exercise both endings, mostly complete reports.
  EXPECT_GT(complete, count * 2 / 5);
  EXPECT_GT(stopped, count / 25);
  EXPECT_EQ(differences, 0);
  if (*referencePath() != '\0') {
    std::cout << count << " cases through both builds: " << knownDifferences
              << " differ in the documented ways, " << differences << " otherwise\n";
  }
}

}  // namespace
}  // namespace korvanel::testing
