// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/standard_io.h"

namespace korvanel::platform {

void prepareStandardStreams() {
  // POSIX streams carry bytes unchanged already; only SIGPIPE must not kill.
  std::signal(SIGPIPE, SIG_IGN);
}

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

bool isConsole(int fd) { return ::isatty(fd) == 1; }

long readSome(int fd, void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, count);
    if (got >= 0) return static_cast<long>(got);
    // A read cut short by a signal is not a console failure: nothing was
    // read and the device reported nothing. The program installs no signal
    // handler, so this arises only when a host adds one (a debugger, an
    // in-process harness); completing the call is what SA_RESTART would do.
    if (errno == EINTR) continue;
    if (errno == EPIPE) return 0;  // a writer that closed its end
    return -static_cast<long>(errno);
  }
}

long writeSome(int fd, const void* bytes, std::size_t count) {
  for (;;) {
    const ssize_t done = ::write(fd, bytes, count);
    if (done >= 0) return static_cast<long>(done);
    // Interrupted before anything was written: completed, as for a read.
    if (errno == EINTR) continue;
    return -static_cast<long>(errno);
  }
}

void endProcess(int status) { _exit(status); }

}  // namespace korvanel::platform
