// Runs the real korvanel binary with chosen standard streams and collects the
// bytes it writes and how it ended.
#pragma once

#include <string>
#include <string_view>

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

// Path of the binary under test, fixed at build time.
const char* korvanelPath();

RunResult runKorvanel(std::string_view input, RunOptions options = {});

// The heading, as the run writes it first.
inline constexpr std::string_view kHeading = "\r\n+++-Korvanel Calcolo Tessaro\r\n\r\n";

// The fifteen prompts, concatenated in dialogue order.
std::string allPrompts();

// "Runtime error" line with its CR LF, as the error stop writes it.
std::string errorLine(int code, unsigned site);

}  // namespace korvanel::testing
