// The dialogue through the real binary, from a pipe: exact bytes and status.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

const std::string kWorkedAnswers =
    "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n0\n0\n";

std::string promptsUpTo(int count) { return allPrompts().substr(0, 16 * static_cast<std::size_t>(count)); }

TEST(Dialogue, HeadingThenFifteenPromptsOnOneLineFromAPipe) {
  const RunResult run = runKorvanel(kWorkedAnswers + "\n");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string prefix = std::string(kHeading) + allPrompts();
  EXPECT_EQ(run.output.substr(0, prefix.size()), prefix);
}

TEST(Dialogue, MalformedNumberAtTheThirdPrompt) {
  const RunResult run = runKorvanel("18\n19\n10,5\n4\n");
  EXPECT_EQ(run.exitStatus, 106);
  EXPECT_EQ(run.output, std::string(kHeading) + promptsUpTo(3) + errorLine(106, 0x283));
}

TEST(Dialogue, UnitGluedToTheNumberIsMalformed) {
  const RunResult run = runKorvanel("18KN/mc\n");
  EXPECT_EQ(run.exitStatus, 106);
  EXPECT_EQ(run.output, std::string(kHeading) + promptsUpTo(1) + errorLine(106, 0x281));
}

TEST(Dialogue, MalformedNumberIsReportedAfterItsLineIsDiscarded) {
  // The line is read to its end before the check: the error comes at the
  // line-read site of the prompt, not the prompt-written site.
  const RunResult run = runKorvanel("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\nabc def\n");
  EXPECT_EQ(run.exitStatus, 106);
  EXPECT_EQ(run.output, std::string(kHeading) + allPrompts() + errorLine(106, 0x28F));
}

TEST(Dialogue, ScalePastTheExtendedRangeFailsAtItsPrompt) {
  const RunResult run = runKorvanel("1\n2\n3\n1e5000\n");
  EXPECT_EQ(run.exitStatus, 205);
  EXPECT_EQ(run.output, std::string(kHeading) + promptsUpTo(4) + errorLine(205, 0x304));
}

TEST(Dialogue, ValueTooLargeForADoubleFailsAtItsPrompt) {
  const RunResult run = runKorvanel("1e400\n");
  EXPECT_EQ(run.exitStatus, 205);
  EXPECT_EQ(run.output, std::string(kHeading) + promptsUpTo(1) + errorLine(205, 0x301));
}

TEST(Dialogue, EndOfInputWritesTheRemainingPromptsWithoutWaiting) {
  // Every value not given is 0; the computation then meets 0/0 at H / V.
  const RunResult run = runKorvanel("18\n19\n");
  EXPECT_EQ(run.exitStatus, 207);
  EXPECT_EQ(run.output, std::string(kHeading) + allPrompts() + errorLine(207, 0x1303));
}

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
