// SPDX-License-Identifier: Apache-2.0
// The whole run in-process on arbitrary standard input. Standard input and
// output are memory files; runProgram returns the status the process would
// end with. Every run must end in one of the defined ways.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "console/console_error.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "runtime/checked.h"
#include "tests/support/run_invariants.h"

namespace {

int memoryFile(const char* name, int target) {
  const int fd = memfd_create(name, 0);
  if (fd < 0 || dup2(fd, target) != target) std::abort();
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int in = memoryFile("run-stdin", STDIN_FILENO);
  static const int out = memoryFile("run-stdout", STDOUT_FILENO);
  if (ftruncate(in, 0) != 0 || pwrite(in, data, size, 0) != static_cast<ssize_t>(size) || lseek(in, 0, SEEK_SET) != 0 ||
      ftruncate(out, 0) != 0 || lseek(out, 0, SEEK_SET) != 0) {
    std::abort();
  }
  // A fresh run: both streams unopened, no pending error.
  korvanel::standardInput() = korvanel::ConsoleInput(STDIN_FILENO);
  korvanel::standardOutput() = korvanel::ConsoleOutput(STDOUT_FILENO);
  korvanel::pendingIoError = 0;

  const int status = korvanel::runProgram();

  std::string output(static_cast<std::size_t>(lseek(out, 0, SEEK_END)), '\0');
  if (pread(out, output.data(), output.size(), 0) != static_cast<ssize_t>(output.size())) std::abort();
  const std::string problem = korvanel::testing::checkRunInvariants(status, output);
  if (!problem.empty()) {
    std::fprintf(stderr, "status %d: %s\n", status, problem.c_str());
    std::abort();
  }
  return 0;
}
