// SPDX-License-Identifier: Apache-2.0
// Flush policy through the real binary: statement flush on a terminal, block
// flush into a pipe. The child is driven answer by answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

// Reads what arrives on fd within `millis`, stopping early once `want` bytes came.
std::string readFor(int fd, int millis, std::size_t want = SIZE_MAX) {
  std::string bytes;
  while (bytes.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, millis) <= 0) break;
    char chunk[512];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Returns once the process has consumed everything written to it and sleeps
// in a read of its standard input: all the output it will produce before more
// input comes has been produced. An event, not a time window: false only
// after a generous bound (a stuck or vanished process).
bool waitUntilWaitingForInput(pid_t pid, int inputWriteEnd) {
  const std::string syscallPath = "/proc/" + std::to_string(pid) + "/syscall";
  const std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
  for (int attempt = 0; attempt < 20000; ++attempt) {  // 1 ms apart: 20 s at most
    int pending = 0;
    ::ioctl(inputWriteEnd, FIONREAD, &pending);
    std::ifstream syscall(syscallPath);
    std::string number, firstArgument;
    syscall >> number >> firstArgument;  // "0 0x0 ..." is read(0, ...)
    std::ifstream stat(statPath);
    std::string statLine;
    std::getline(stat, statLine);
    const std::size_t close = statLine.rfind(')');
    const char state = close != std::string::npos && close + 2 < statLine.size() ? statLine[close + 2] : '?';
    if (pending == 0 && number == "0" && firstArgument == "0x0" && state == 'S') return true;
    ::usleep(1000);
  }
  return false;
}

int waitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kAnswers[15] = {"18.5", "18.5", "10", "4",  "0.45", "0.35", "0.1", "550",
                                  "50",   "32",   "10", "2",  "1.5",  "0",    "0"};

// The binary with its standard input and output on pipes that the test holds
// open, so it can be answered line by line.
class PipedRun {
 public:
  PipedRun() {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execl(korvanelPath(), korvanelPath(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~PipedRun() {
    closeInput();
    closeOutput();
    if (pid_ > 0) waitStatus(pid_);
  }
  void answer(int first, int last) {
    for (int i = first; i < last; ++i) {
      const std::string line = std::string(kAnswers[i]) + "\n";
      ASSERT_EQ(::write(input_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
  }
  std::string read(int millis, std::size_t want = SIZE_MAX) { return readFor(output_, millis, want); }
  // What the program wrote before it started to wait for more input.
  std::string readOnceWaiting() {
    EXPECT_TRUE(waitUntilWaitingForInput(pid_, input_)) << "the program never waited for input";
    return readFor(output_, 0);
  }
  void closeInput() { closeFd(input_); }
  void closeOutput() { closeFd(output_); }
  int status() {
    const int result = waitStatus(pid_);
    pid_ = -1;
    return result;
  }

 private:
  static void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

TEST(FlushPolicy, TerminalShowsEachPromptBeforeInputIsGiven) {
  termios raw{};
  cfmakeraw(&raw);  // no echo, no output translation: the bytes as written
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, &raw, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(korvanelPath(), korvanelPath(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string prompts = allPrompts();
  std::string expected = std::string(kHeading) + prompts.substr(0, 16);
  EXPECT_EQ(readFor(master, 20000, expected.size()), expected);
  for (int i = 0; i < 15; ++i) {
    const std::string line = std::string(kAnswers[i]) + "\n";
    ASSERT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    if (i < 14) {
      const std::string next = prompts.substr(16 * static_cast<std::size_t>(i + 1), 16);
      EXPECT_EQ(readFor(master, 20000, next.size()), next) << "prompt " << i + 2;
    }
  }
  // The whole report is on the screen while the program waits for Enter.
  const std::string lastLine = "\tIr>Ir,crit rottura generale\r\n";
  const std::string report = readFor(master, 20000, 1);
  std::string shown = report;
  while (shown.size() < lastLine.size() || shown.compare(shown.size() - lastLine.size(), lastLine.size(), lastLine) != 0) {
    const std::string more = readFor(master, 20000, 1);
    if (more.empty()) break;
    shown += more;
  }
  EXPECT_TRUE(shown.ends_with(lastLine)) << shown;
  ASSERT_EQ(::write(master, "\n", 1), 1);
  EXPECT_EQ(waitStatus(pid), 0);
  ::close(master);
}

TEST(FlushPolicy, PipeGetsNothingBeforeAFullBlock) {
  PipedRun run;
  // Heading and first prompt: 50 bytes, held.
  EXPECT_EQ(run.readOnceWaiting(), "");
  // Five answers bring the output to 34 + 6 * 16 = 130 bytes: one block leaves.
  run.answer(0, 5);
  EXPECT_EQ(run.read(20000, 128), (std::string(kHeading) + allPrompts()).substr(0, 128));
  EXPECT_EQ(run.readOnceWaiting(), "");
  run.answer(5, 15);
  // Only whole blocks have left while the program waits for the final Enter.
  EXPECT_EQ(run.readOnceWaiting().size() % 128, 0u);
  run.closeInput();  // end of input ends the wait: the last partial block follows
  const std::string rest = run.read(20000);
  EXPECT_GT(rest.size(), 0u);
  EXPECT_LT(rest.size(), 128u);
  EXPECT_EQ(run.status(), 0);
}

TEST(FlushPolicy, LostLastBlockIsAFailureNotStatusZero) {
  PipedRun run;
  run.answer(0, 15);
  // The 1030 bytes of the run: eight full blocks leave while the program
  // waits for Enter, six bytes are held for the end.
  EXPECT_EQ(run.read(20000, 1024).size(), 1024u);
  run.closeOutput();  // nobody will take the last six bytes
  run.closeInput();   // end of the final wait
  EXPECT_EQ(run.status(), EPIPE);
}

}  // namespace
}  // namespace korvanel::testing
