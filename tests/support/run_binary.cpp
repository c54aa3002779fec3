// SPDX-License-Identifier: Apache-2.0
#include "tests/support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace korvanel::testing {

namespace {

// A setting of the environment, or "" when it is unset.
const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// This build's korvanel, unless KORVANEL_TEST_PROGRAM names another: the
// Windows build, started by KORVANEL_TEST_LAUNCHER, compared with this one.
const char* korvanelPath() {
  const char* other = setting("KORVANEL_TEST_PROGRAM");
  return *other != '\0' ? other : KORVANEL_BINARY;
}

const char* korvanelLauncher() {
  return *setting("KORVANEL_TEST_PROGRAM") != '\0' ? setting("KORVANEL_TEST_LAUNCHER") : "";
}

const char* referencePath() { return *setting("KORVANEL_TEST_PROGRAM") != '\0' ? KORVANEL_BINARY : ""; }

namespace {

void failHard(const char* what) {
  std::perror(what);
  std::abort();
}

}  // namespace

namespace {

RunResult runOnce(std::string_view input, RunOptions options);

}  // namespace

RunResult runKorvanel(std::string_view input, RunOptions options) {
  RunResult run = runOnce(input, options);
  // Through a launcher (Wine), a start can fail before the program runs: exit
  // status 1 and not one byte written, which korvanel itself never does (it
  // writes its heading first, and 1 is not one of its statuses). Such a start
  // is tried again, twice at most; a failure of the program is never retried.
  for (int retry = 0; retry < 2 && *korvanelLauncher() != '\0' && run.exitStatus == 1 && run.output.empty(); ++retry) {
    std::fprintf(stderr, "%s did not start %s (status 1, no output): starting it again\n", korvanelLauncher(),
                 korvanelPath());
    run = runOnce(input, options);
  }
  return run;
}

namespace {

RunResult runOnce(std::string_view input, RunOptions options) {
  std::signal(SIGPIPE, SIG_IGN);  // the child may exit before taking all input
  int in[2];
  int out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    failHard("pipe2");
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    failHard("fork");
  }
  if (pid == 0) {
    switch (options.input) {
      case InputKind::kPipe:
        ::dup2(in[0], 0);
        break;
      case InputKind::kClosed:
        ::close(0);
        break;
      case InputKind::kDirectory: {
        const int dir = ::open("/", O_RDONLY | O_DIRECTORY);
        ::dup2(dir, 0);
        break;
      }
    }
    switch (options.output) {
      case OutputKind::kPipe:
      case OutputKind::kPipeWithoutReader:
        ::dup2(out[1], 1);
        break;
      case OutputKind::kClosed:
        ::close(1);
        break;
      case OutputKind::kDevFull: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        break;
      }
    }
    // The program sets its own SIGPIPE disposition; start from the default.
    std::signal(SIGPIPE, SIG_DFL);
    if (*korvanelLauncher() != '\0') {
      ::execlp(korvanelLauncher(), korvanelLauncher(), korvanelPath(), static_cast<char*>(nullptr));
    } else {
      ::execl(korvanelPath(), korvanelPath(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (options.output == OutputKind::kPipeWithoutReader) {
    ::close(out[0]);
    out[0] = -1;
  }

  RunResult result;
  std::size_t sent = 0;
  int inFd = in[1];
  if (input.empty()) {
    ::close(inFd);
    inFd = -1;
  }
  int outFd = out[0];
  while (inFd >= 0 || outFd >= 0) {
    pollfd fds[2];
    int count = 0;
    if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
    if (inFd >= 0) fds[count++] = {inFd, POLLOUT, 0};
    if (::poll(fds, static_cast<nfds_t>(count), -1) < 0) {
      if (errno == EINTR) continue;
      failHard("poll");
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == outFd) {
        char chunk[4096];
        const ssize_t got = ::read(outFd, chunk, sizeof chunk);
        if (got <= 0) {
          ::close(outFd);
          outFd = -1;
        } else {
          result.output.append(chunk, static_cast<std::size_t>(got));
        }
      } else {
        const ssize_t put = ::write(inFd, input.data() + sent, input.size() - sent);
        if (put < 0) {
          ::close(inFd);  // the reader is gone
          inFd = -1;
          continue;
        }
        sent += static_cast<std::size_t>(put);
        if (sent == input.size()) {
          ::close(inFd);
          inFd = -1;
        }
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2];
  int out[2];
  int err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    failHard("pipe2");
  }
  const pid_t pid = ::fork();
  if (pid < 0) failHard("fork");
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  CommandResult result;
  std::size_t sent = 0;
  int toChild = in[1];
  if (input.empty()) {
    ::close(toChild);
    toChild = -1;
  }
  int fromOut = out[0];
  int fromErr = err[0];
  while (fromOut >= 0 || fromErr >= 0) {
    pollfd fds[3] = {{toChild, POLLOUT, 0}, {fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      failHard("poll");
    }
    if (toChild >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = ::write(toChild, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 || sent == input.size()) {
        ::close(toChild);
        toChild = -1;
      }
    }
    for (int k = 1; k <= 2; ++k) {
      int& fd = k == 1 ? fromOut : fromErr;
      if (fd < 0 || (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char chunk[65536];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) {
        ::close(fd);
        fd = -1;
        continue;
      }
      (k == 1 ? result.out : result.err).append(chunk, static_cast<std::size_t>(n));
    }
  }
  if (toChild >= 0) ::close(toChild);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace korvanel::testing
