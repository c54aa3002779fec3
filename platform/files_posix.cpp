#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace korvanel::platform {

int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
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
  if (!standardInput) ::close(fd);
  return error;
}

int createTemporaryBeside(const std::string& target, int& fd, std::string& path) {
  std::string pattern = target + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  path = name.data();
  // mkostemp makes the file private (0600); the result gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return 0;
}

int writeAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int replaceFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void removeFile(const char* path) { ::unlink(path); }

void onTerminationRequest(void (*handler)(int)) {
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, handler);
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace korvanel::platform
