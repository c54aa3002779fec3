// SPDX-License-Identifier: Apache-2.0
// The dialogue through the real binary, from a pipe: exact bytes and status.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

std::string promptsUpTo(int count) { return allPrompts().substr(0, 16 * static_cast<std::size_t>(count)); }

// A dialogue that stops early: the heading, the prompts written so far, then
// one error line with the status and the site of the prompt that failed.
struct EarlyStop {
  const char* name;
  const char* input;
  int prompts;  // written before the stop
  int status;
  unsigned site;
};

void PrintTo(const EarlyStop& row, std::ostream* os) { *os << row.name; }

class DialogueStop : public ::testing::TestWithParam<EarlyStop> {};

TEST_P(DialogueStop, HeadingPromptsThenOneErrorLine) {
  const EarlyStop& row = GetParam();
  const RunResult run = runKorvanel(row.input);
  EXPECT_EQ(run.exitStatus, row.status);
  EXPECT_EQ(run.output, std::string(kHeading) + promptsUpTo(row.prompts) + errorLine(row.status, row.site));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DialogueStop,
    ::testing::Values(
        EarlyStop{"CommaAsDecimalSeparator", "18\n19\n10,5\n4\n", 3, 106, 0x283},
        EarlyStop{"UnitGluedToTheNumber", "18KN/mc\n", 1, 106, 0x281},
        // The line is read to its end before the check: the error comes at the
        // line-read site of the prompt, not the prompt-written site.
        EarlyStop{"ReportedAfterTheLineIsDiscarded", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\nabc def\n", 15,
                  106, 0x28F},
        // Conversion failures come at the prompt's value site, before the rest
        // of the line is read.
        EarlyStop{"ScalePastTheExtendedRange", "1\n2\n3\n1e5000\n", 4, 205, 0x304},
        EarlyStop{"ValueTooLargeForADouble", "1e400\n", 1, 205, 0x301},
        // Every value not given is 0: all prompts are written without waiting,
        // then the computation meets 0/0 at H / V.
        EarlyStop{"EndOfInputAfterTwoValues", "18\n19\n", 15, 207, 0x1303}),
    [](const ::testing::TestParamInfo<EarlyStop>& row) { return std::string(row.param.name); });

TEST(Dialogue, BlankLinesAndTabsBetweenAnswersAreSkipped) {
  const RunResult plain = runKorvanel(
      "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n0\n0\n");
  const RunResult padded = runKorvanel(
      "\n  18.5 KN/mc\r\n\t18.5\r\n\n\n10 10 10\n4\n0.45\n0.35\n.1\n5.5e2\n+50\n32\n1e1\n2\n1.5\n-0\n0");
  EXPECT_EQ(plain.exitStatus, 0);
  EXPECT_EQ(padded.exitStatus, 0);
  EXPECT_EQ(padded.output, plain.output);
}

}  // namespace
}  // namespace korvanel::testing
