// Console failures through the real binary: missing or broken streams.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

const std::string kAnswers = "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n0\n0\n\n";

TEST(ConsoleFailure, StandardInputClosed) {
  const RunResult run = runKorvanel("", {InputKind::kClosed, OutputKind::kPipe});
  EXPECT_EQ(run.exitStatus, 104);
  EXPECT_EQ(run.output,
            std::string(kHeading) + "Gam1 [KN/mc]  : " + errorLine(104, 0x281));
}

TEST(ConsoleFailure, StandardInputIsADirectory) {
  const RunResult run = runKorvanel("", {InputKind::kDirectory, OutputKind::kPipe});
  EXPECT_EQ(run.exitStatus, EISDIR);
  EXPECT_EQ(run.output,
            std::string(kHeading) + "Gam1 [KN/mc]  : " + errorLine(EISDIR, 0x281));
}

TEST(ConsoleFailure, StandardOutputClosed) {
  const RunResult run = runKorvanel(kAnswers, {InputKind::kPipe, OutputKind::kClosed});
  EXPECT_EQ(run.exitStatus, 105);
  EXPECT_EQ(run.signal, 0);
}

TEST(ConsoleFailure, DiskFull) {
  const RunResult run = runKorvanel(kAnswers, {InputKind::kPipe, OutputKind::kDevFull});
  EXPECT_EQ(run.exitStatus, ENOSPC);
}

TEST(ConsoleFailure, DiskFullWhenOnlyTheErrorStopWrites) {
  // A malformed first answer: the 50 held bytes never reach a full block, and
  // the failed writes of the error stop are ignored.
  const RunResult run = runKorvanel("x\n", {InputKind::kPipe, OutputKind::kDevFull});
  EXPECT_EQ(run.exitStatus, 106);
}

TEST(ConsoleFailure, PipeClosedByItsReader) {
  const RunResult run = runKorvanel(kAnswers, {InputKind::kPipe, OutputKind::kPipeWithoutReader});
  EXPECT_EQ(run.signal, 0) << "SIGPIPE must not kill the process";
  EXPECT_EQ(run.exitStatus, EPIPE);
}

}  // namespace
}  // namespace korvanel::testing
