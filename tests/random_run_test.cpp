// Randomized whole runs through the real binary: realistic and extreme cases
// from a fixed seed. Whatever the answers, the run ends in a defined way, and
// the same input always gives the same bytes.
#include <gtest/gtest.h>

#include <array>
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
    for (const auto& range : kRanges) {
      if (chance(0.05)) text += noise();
      text += answer(range[0], range[1]);
      if (chance(0.1)) text += pick({" KN/mc", "\tlabel", " 99 98", "\r"});
      text += chance(0.1) ? "\r\n" : "\n";
    }
    if (chance(0.7)) text += "\n";  // the final Enter, or end of input
    return text;
  }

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
};

TEST(RandomRuns, EveryRunEndsInADefinedWay) {
  CaseGenerator cases(20261213);
  int complete = 0;
  int stopped = 0;
  for (int i = 0; i < 2500; ++i) {
    const std::string input = cases.next();
    const RunResult run = runKorvanel(input);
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
  EXPECT_GT(complete, 1000);
  EXPECT_GT(stopped, 100);
}

}  // namespace
}  // namespace korvanel::testing
