// SPDX-License-Identifier: Apache-2.0
// Console failures through the real binary: missing or broken streams.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

const std::string kAnswers = "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n0\n0\n\n";

struct StreamFailure {
  const char* name;
  std::string input;
  RunOptions streams;
  int status;
  // The whole output, where the run's output can be read back.
  std::optional<std::string> output;
};

void PrintTo(const StreamFailure& row, std::ostream* os) { *os << row.name; }

class ConsoleFailure : public ::testing::TestWithParam<StreamFailure> {};

TEST_P(ConsoleFailure, StatusAndOutput) {
  const StreamFailure& row = GetParam();
  const RunResult run = runKorvanel(row.input, row.streams);
  EXPECT_EQ(run.signal, 0) << "no signal may end the run (SIGPIPE included)";
  EXPECT_EQ(run.exitStatus, row.status);
  if (row.output) {
    EXPECT_EQ(run.output, *row.output);
  }
}

const std::string kFirstPrompt = std::string(kHeading) + "Gam1 [KN/mc]  : ";

INSTANTIATE_TEST_SUITE_P(
    Rows, ConsoleFailure,
    ::testing::Values(
        StreamFailure{"StandardInputClosed", "", {InputKind::kClosed, OutputKind::kPipe}, 104,
                      kFirstPrompt + errorLine(104, 0x281)},
        StreamFailure{"StandardInputIsADirectory", "", {InputKind::kDirectory, OutputKind::kPipe}, EISDIR,
                      kFirstPrompt + errorLine(EISDIR, 0x281)},
        StreamFailure{"StandardOutputClosed", kAnswers, {InputKind::kPipe, OutputKind::kClosed}, 105, std::nullopt},
        StreamFailure{"DiskFull", kAnswers, {InputKind::kPipe, OutputKind::kDevFull}, ENOSPC, std::nullopt},
        // A malformed first answer: the 50 held bytes never reach a full block,
        // and the failed writes of the error stop are ignored.
        StreamFailure{"DiskFullWhenOnlyTheErrorStopWrites", "x\n", {InputKind::kPipe, OutputKind::kDevFull}, 106,
                      std::nullopt},
        StreamFailure{"PipeClosedByItsReader", kAnswers, {InputKind::kPipe, OutputKind::kPipeWithoutReader}, EPIPE,
                      std::nullopt}),
    [](const ::testing::TestParamInfo<StreamFailure>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvanel::testing
