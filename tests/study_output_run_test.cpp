// SPDX-License-Identifier: Apache-2.0
// What korvanel-study does to the things its outputs name, and how it ends:
// regular files replaced whole with their mode, links followed, devices and
// FIFOs written in place, a reader that goes away, and signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kWorked = std::string(KORVANEL_EXAMPLES_DIR) + "/worked-example.txt";

// The study's CSV for the worked example over a small grid, as a reference.
const std::vector<std::string> kSmallStudy = {kWorked, "--vary", "B=1:2:0.5"};
std::string referenceCsv() {
  std::vector<std::string> args = kSmallStudy;
  args.insert(args.begin(), kStudy);
  return runCommand(args).out;
}

// A child korvanel-study with its standard output on `stdoutFd` (-1: /dev/null)
// after `prepare` ran in the child (signal dispositions, umask).
pid_t start(const std::vector<std::string>& args, int stdoutFd = -1, const std::function<void()>& prepare = {}) {
  std::vector<std::string> all = args;
  all.insert(all.begin(), kStudy);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = stdoutFd >= 0 ? stdoutFd : ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 2);
    ::signal(SIGPIPE, SIG_DFL);
    if (prepare) prepare();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(StudyOutputs, ARegularFileIsReplacedWholeKeepingItsModeAndALinkIsFollowed) {
  ScratchDir dir;
  const std::string want = referenceCsv();
  // An existing private file stays private (it became 0644).
  const std::string privateFile = dir / "private.csv";
  dir.write("private.csv", "old");
  ::chmod(privateFile.c_str(), 0600);
  // A link to a file: the link stays a link, the file it names gets the bytes.
  const std::string target = dir / "target.csv";
  dir.write("target.csv", "old");
  fs::create_symlink("target.csv", dir / "link.csv");
  // A chain of links to a name that does not exist yet.
  fs::create_symlink("new.csv", dir / "dangling.csv");
  for (const auto& [name, real] : std::vector<std::pair<std::string, std::string>>{
           {privateFile, privateFile}, {dir / "link.csv", target}, {dir / "dangling.csv", dir / "new.csv"}}) {
    std::vector<std::string> args = kSmallStudy;
    args.insert(args.end(), {"--csv", name});
    args.insert(args.begin(), kStudy);
    const CommandResult run = runCommand(args);
    ASSERT_EQ(run.exitStatus, 0) << name << ": " << run.err;
    EXPECT_EQ(readFile(real), want) << name;
  }
  struct stat st {};
  ASSERT_EQ(::stat(privateFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.csv", "link.csv", "new.csv", "private.csv", "target.csv"}))
      << "a temporary file was left behind";
}

TEST(StudyOutputs, ANewFileTakesTheUmaskWithoutTheProcessChangingIt) {
  ScratchDir dir;
  std::vector<std::string> args = kSmallStudy;
  args.insert(args.end(), {"--csv", dir / "new.csv"});
  const pid_t pid = start(args, -1, [] { ::umask(027); });
  const int status = waitFor(pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "new.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(StudyOutputs, ADeviceStaysADevice) {
  // Before: as root, --csv /dev/null replaced the device with a regular file.
  // A private device node keeps the test away from the machine's own.
  ScratchDir dir;
  const std::string node = dir / "null";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "mknod needs root: " << std::strerror(errno);
  }
  std::vector<std::string> args = kSmallStudy;
  args.insert(args.end(), {"--csv", node});
  args.insert(args.begin(), kStudy);
  const CommandResult run = runCommand(args);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  struct stat st {};
  ASSERT_EQ(::lstat(node.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"null"});
}

TEST(StudyOutputs, AFifoAndADescriptorPathAreWrittenInPlace) {
  ScratchDir dir;
  const std::string want = referenceCsv();
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = readFile(fifo); });
  std::vector<std::string> args = kSmallStudy;
  args.insert(args.end(), {"--csv", fifo});
  args.insert(args.begin(), kStudy);
  const CommandResult run = runCommand(args);
  reader.join();
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(got, want);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"fifo"});

  // /dev/stdout is the descriptor itself (a pipe here), not a file to create beside.
  std::vector<std::string> viaDev = kSmallStudy;
  viaDev.insert(viaDev.end(), {"--csv", "/dev/stdout"});
  viaDev.insert(viaDev.begin(), kStudy);
  const CommandResult dev = runCommand(viaDev);
  EXPECT_EQ(dev.exitStatus, 0) << dev.err;
  EXPECT_EQ(dev.out, want);
}

TEST(StudyOutputs, TheChartOnStandardOutputAndOneDestinationNamedTwice) {
  ScratchDir dir;
  const CommandResult chart =
      runCommand({kStudy, kWorked, "--vary", "B=1:2:0.5", "--csv", dir / "a.csv", "--chart", "-"});
  EXPECT_EQ(chart.exitStatus, 0) << chart.err;
  EXPECT_EQ(chart.out.rfind("<?xml", 0), 0u);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.csv"}) << "'-' is standard output, not a file named '-'";

  fs::create_symlink("a.csv", dir / "link.csv");
  fs::create_directory(dir / "sub");
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {dir / "a.csv", dir / "./a.csv"},          // one file, two spellings
      {dir / "link.csv", dir / "a.csv"},         // a link and its target
      {dir / "b.csv", dir / "sub/../b.csv"},     // a new file, two spellings
      {"/dev/stdout", "-"},
  };
  for (const auto& [csv, svg] : pairs) {
    const CommandResult run = runCommand({kStudy, kWorked, "--vary", "B=1,2", "--csv", csv, "--chart", svg});
    EXPECT_EQ(run.exitStatus, 2) << csv << " " << svg;
    EXPECT_NE(run.err.find("name the same destination"), std::string::npos) << run.err;
  }
  EXPECT_EQ(readFile(dir / "a.csv").substr(0, 5), "case,");
}

// A grid of ten million points: about a minute of work on two cores, so a run
// that ends within seconds has stopped early.
const std::vector<std::string> kLongStudy = {kWorked, "--vary", "V=100:1099.999:0.001", "--vary", "D=1:10:1",
                                             "--jobs", "2"};

TEST(StudyEnding, AReaderThatGoesAwayEndsTheRunAtOnceAsAFilterEnds) {
  for (const bool ignored : {false, true}) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);  // the child keeps only its copy on 1
    const auto began = Clock::now();
    const pid_t pid = start(kLongStudy, pipeFds[1], [ignored] {
      if (ignored) ::signal(SIGPIPE, SIG_IGN);
    });
    ::close(pipeFds[1]);
    char head[100];
    ASSERT_GT(::read(pipeFds[0], head, sizeof head), 0);
    ::close(pipeFds[0]);  // | head -c 100
    const int status = waitFor(pid);
    // The whole grid takes about a minute here, and ten times that under a
    // sanitizer, whose slower start the bound allows for.
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(KORVANEL_SANITIZED ? 30 : 10))
        << "the workers went on computing";
    if (ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 141) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    }
  }
}

// Waits until a temporary file appears beside `target`; returns its name.
// It appears within a second here; a sanitizer's start, on a machine also
// building the fresh roots beside the tests, can take over ten, which the
// longer bound allows (the wait ends as soon as the file is there).
std::string waitForTemporary(const ScratchDir& dir) {
  for (int i = 0; i < (KORVANEL_SANITIZED ? 3000 : 1000); ++i) {
    for (const std::string& name : dir.names()) {
      if (name.find(".tmp-") != std::string::npos) return name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

TEST(StudyEnding, ASignalRemovesTheTemporaryFileAndEndsTheRunByThatSignal) {
  ScratchDir dir;
  const std::string csv = dir / "study.csv";
  dir.write("study.csv", "old");
  std::vector<std::string> args = kLongStudy;
  args.insert(args.end(), {"--csv", csv});
  const pid_t pid = start(args);
  ASSERT_NE(waitForTemporary(dir), "");
  ::kill(pid, SIGTERM);
  const int status = waitFor(pid);
  // The parent sees the signal (xargs and shells stop on it), not a status 143.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"study.csv"});
  EXPECT_EQ(readFile(csv), "old");
}

TEST(StudyEnding, ASignalIgnoredAtStartStaysIgnored) {
  // nohup: the hang-up must not end the run.
  ScratchDir dir;
  std::vector<std::string> args = kLongStudy;
  args.insert(args.end(), {"--csv", dir / "study.csv"});
  const pid_t pid = start(args, -1, [] { ::signal(SIGHUP, SIG_IGN); });
  ASSERT_NE(waitForTemporary(dir), "");
  ::kill(pid, SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "SIGHUP ended a run that was started with it ignored";
  ::kill(pid, SIGINT);
  const int status = waitFor(pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

TEST(StudyEnding, AThreadThatCannotStartIsOneLineAndNoTemporaryFileIsLeft) {
#if KORVANEL_SANITIZED
  GTEST_SKIP() << "a sanitizer runtime needs more address space than the limit leaves";
#endif
  // 256 threads need 2 GiB of stacks; 300 MiB of address space holds a few.
  ScratchDir dir;
  int errPipe[2];
  ASSERT_EQ(::pipe2(errPipe, O_CLOEXEC), 0);
  const std::vector<std::string> args = {"sweep", kWorked, "--vary", "V=100:1099.999:0.001", "--jobs", "256",
                                         "--csv", dir / "study.csv"};
  const pid_t pid = start(args, -1, [&] {
    const struct rlimit limit {300u << 20, 300u << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    ::dup2(errPipe[1], 2);
  });
  ::close(errPipe[1]);
  std::string err;
  char buffer[256];
  for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
  ::close(errPipe[0]);
  const int status = waitFor(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << err;  // not abort (134)
  // Which runs out first, a thread's stack or the heap, depends on timing.
  EXPECT_TRUE(err.rfind("korvanel-study: cannot start a thread: ", 0) == 0 || err == "korvanel-study: out of memory\n")
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

TEST(StudyEnding, AFullDiskIsOneLineAndStatusOne) {
  const CommandResult run = runCommand({kStudy, "sweep", kWorked, "--vary", "V=100:2500:0.1", "--csv", "/dev/full"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "korvanel-study: /dev/full: cannot write: No space left on device\n");
}

}  // namespace
}  // namespace korvanel::testing
