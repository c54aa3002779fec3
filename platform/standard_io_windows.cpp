// SPDX-License-Identifier: Apache-2.0
// The standard handles through the Microsoft C runtime (modes, descriptors)
// and Win32 (writes, whose errors the runtime maps too coarsely).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/standard_io.h"

namespace korvanel::platform {

void prepareStandardStreams() {
  // Text mode would turn LF into CR LF on output and stop reading at byte 26
  // by itself; the program writes its own CR LF and applies its own byte-26
  // rule. Windows has no SIGPIPE: a write to a closed pipe fails with EPIPE.
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
}

bool isOpen(int fd) {
  // -1 is an invalid handle; -2 a descriptor with no stream behind it (a
  // program started without standard input).
  const std::intptr_t handle = _get_osfhandle(fd);
  return handle != -1 && handle != -2;
}

bool isConsole(int fd) { return _isatty(fd) != 0; }

long readSome(int fd, void* buffer, std::size_t count) {
  for (;;) {
    const int got = _read(fd, buffer, static_cast<unsigned>(count));
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EPIPE) return 0;  // the runtime's mapping of a broken pipe
    return -static_cast<long>(errno);
  }
}

long writeSome(int fd, const void* bytes, std::size_t count) {
  // WriteFile directly: the runtime's _write turns a reader that went away
  // (ERROR_NO_DATA) into EINVAL. The errors that have a POSIX meaning get the
  // POSIX number, so a run ends with the same status as on Linux.
  const std::intptr_t handle = _get_osfhandle(fd);
  if (handle == -1 || handle == -2) return -EBADF;
  DWORD done = 0;
  const DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
  if (WriteFile(reinterpret_cast<HANDLE>(handle), bytes, chunk, &done, nullptr)) return static_cast<long>(done);
  switch (GetLastError()) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:            // Windows: the reading end has been closed
    case ERROR_PIPE_NOT_CONNECTED:  // the same, as Wine reports it
      return -EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return -ENOSPC;
    case ERROR_ACCESS_DENIED:
      return -EACCES;
    case ERROR_INVALID_HANDLE:
      return -EBADF;
    default:
      return -EIO;
  }
}

void endProcess(int status) { std::_Exit(status); }

}  // namespace korvanel::platform
