#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace korvanel::platform {

int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? 0 : _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return errno;
  if (standardInput) _setmode(0, _O_BINARY);
  int error = 0;
  char chunk[65536];
  for (;;) {
    const int got = _read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EPIPE) break;  // a writer that has gone: end of input
      error = errno;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > limit) {
      error = EFBIG;
      break;
    }
  }
  if (!standardInput) _close(fd);
  return error;
}

int createTemporaryBeside(const std::string& target, int& fd, std::string& path) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%u", GetCurrentProcessId(), attempt);
    path = target + suffix;
    fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int writeAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned chunk = count > 0x40000000u ? 0x40000000u : static_cast<unsigned>(count);
    const int n = _write(fd, bytes, chunk);
    if (n < 0) return errno;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

int closeFile(int fd) { return _close(fd) == 0 ? 0 : errno; }

int replaceFile(const std::string& from, const std::string& to) {
  // rename() on Windows refuses an existing target; this replaces it.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

void removeFile(const char* path) { _unlink(path); }

void onTerminationRequest(void (*handler)(int)) {
  for (const int s : {SIGINT, SIGTERM, SIGBREAK}) std::signal(s, handler);
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace korvanel::platform
