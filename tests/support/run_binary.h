// SPDX-License-Identifier: Apache-2.0
// Runs the real korvanel binary with chosen standard streams and collects the
// bytes it writes and how it ended.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/transcript.h"

namespace korvanel::testing {

enum class InputKind { kPipe, kClosed, kDirectory };
enum class OutputKind { kPipe, kClosed, kDevFull, kPipeWithoutReader };

struct RunOptions {
  InputKind input = InputKind::kPipe;
  OutputKind output = OutputKind::kPipe;
};

struct RunResult {
  std::string output;  // empty unless OutputKind::kPipe
  int exitStatus = -1;  // the exit status, or -1 when killed by a signal
  int signal = 0;
};

// Path of the binary under test: this build's korvanel, or the program that
// the environment's KORVANEL_TEST_PROGRAM names (the Windows build).
const char* korvanelPath();
// The program that starts it, KORVANEL_TEST_LAUNCHER ("" to start it
// directly; "wine" for a Windows build under test on Linux).
const char* korvanelLauncher();
// A second build to compare with, started directly ("" when there is none):
// the Linux build when the binary under test is the Windows one.
const char* referencePath();

RunResult runKorvanel(std::string_view input, RunOptions options = {});

// Any program with arguments: standard input from `input`, both output
// streams collected.
struct CommandResult {
  std::string out;
  std::string err;
  int exitStatus = -1;  // -1 when killed by a signal
};
CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input = {});

}  // namespace korvanel::testing
