// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <random>

#include <nettle/sha2.h>

#include "platform/files.h"
#include "platform/standard_io.h"

namespace korvanel::platform {
namespace {

// Whether each signal was ignored when the program started (index: number).
constexpr int kSignalSlots = 65;
bool gStartedIgnored[kSignalSlots];

bool startedIgnored(int signal) { return signal >= 0 && signal < kSignalSlots && gStartedIgnored[signal]; }

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3": the descriptor itself, not
// a reopened file (reopening would start at offset 0, or truncate what a
// shell redirection has written already). Returns -1 for any other path.
int namedDescriptor(const std::string& path) {
  if (path == "-" || path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t length = std::strlen(prefix);
    if (path.compare(0, length, prefix) != 0 || path.size() == length || path.size() > length + 9) continue;
    int fd = 0;
    for (std::size_t i = length; i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9') return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

std::string identityOf(const struct stat& st) {
  return "inode:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

}  // namespace

void prepareProcess() {
  for (int s = 1; s < kSignalSlots; ++s) {
    struct sigaction current {};
    if (::sigaction(s, nullptr, &current) == 0) gStartedIgnored[s] = current.sa_handler == SIG_IGN;
  }
  prepareStandardStreams();
}

int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes, bool regularOnly) {
  const bool standardInput = path == "-" && !regularOnly;
  // O_NONBLOCK: opening a FIFO without a writer does not wait for one.
  const int fd = standardInput ? STDIN_FILENO
                               : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) return errno;
  if (regularOnly) {
    struct stat st {};
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : kNotRegularFile;
    if (error != 0) {
      ::close(fd);
      return error;
    }
  }
  int error = 0;
  char chunk[65536];
  for (;;) {
    // One byte past the limit tells a file that is too large; nothing more
    // is read (an endless device is refused at once).
    const std::size_t room = limit + 1 - bytes.size();
    const ssize_t got = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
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

int inspectOutput(const std::string& path, OutputTarget& target) {
  target = OutputTarget{};
  if (const int fd = namedDescriptor(path); fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    target.kind = OutputTarget::Kind::kDescriptor;
    target.descriptor = fd;
    target.path = path;
    target.identity = identityOf(st);
    return 0;
  }
  if (path.empty()) return ENOENT;
  // Follow the chain of links to the file it ends in; the links stay.
  std::string current = path;
  for (int hops = 0;; ++hops) {
    if (hops > 40) return ELOOP;
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      // A new file: its directory must exist. Two new names are the same
      // destination when their directories are, under the same name.
      char resolved[PATH_MAX];
      if (::realpath(directoryOf(current).c_str(), resolved) == nullptr) return errno;
      const std::size_t slash = current.rfind('/');
      target.kind = OutputTarget::Kind::kReplace;
      target.path = current;
      target.identity = std::string("path:") + resolved + "/" +
                        (slash == std::string::npos ? current : current.substr(slash + 1));
      return 0;
    }
    if (S_ISLNK(st.st_mode)) {
      char link[PATH_MAX];
      const ssize_t length = ::readlink(current.c_str(), link, sizeof link - 1);
      if (length < 0) return errno;
      const std::string next(link, static_cast<std::size_t>(length));
      current = next.front() == '/' ? next : directoryOf(current) + "/" + next;
      if (const int fd = namedDescriptor(current); fd >= 0) return inspectOutput(current, target);
      continue;
    }
    target.path = current;
    target.identity = identityOf(st);
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode)) {
      target.kind = OutputTarget::Kind::kReplace;
      target.exists = true;
      target.mode = st.st_mode & 07777;
      target.owner = st.st_uid;
      target.group = st.st_gid;
    } else {
      target.kind = OutputTarget::Kind::kDirect;
    }
    return 0;
  }
}

int openInPlace(const OutputTarget& target, int& fd) {
  if (target.kind == OutputTarget::Kind::kDescriptor) {
    fd = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3);
  } else {
    // No O_CREAT: the device or FIFO is there; no O_TRUNC: it has no length.
    fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  }
  return fd < 0 ? errno : 0;
}

int createTemporaryBeside(const OutputTarget& target, int& fd, std::string& path) {
  // O_EXCL with mode 0666: the kernel applies the umask, so the process's
  // umask is never changed, not even for a moment.
  // Unpredictable enough that another process does not collide with it;
  // O_EXCL settles any collision that happens anyway.
  std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<std::uint64_t>(::getpid()) << 32) ^ reinterpret_cast<std::uintptr_t>(&target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = ".tmp-";
    std::uint64_t bits = random();
    for (int i = 0; i < 10; ++i, bits /= 36) suffix += kLetters[bits % 36];
    path = target.path + suffix;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) break;
    if (errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  if (target.exists) {
    // The replacement keeps what the file was: its mode, and (as root, who
    // creates files as root) its owner and group.
    if (::geteuid() == 0 && ::fchown(fd, target.owner, target.group) != 0) {
      const int error = errno;
      discardTemporary(fd, path.c_str());
      return error;
    }
    if (::fchmod(fd, static_cast<mode_t>(target.mode)) != 0) {
      const int error = errno;
      discardTemporary(fd, path.c_str());
      return error;
    }
  }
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

int syncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int replaceFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void discardTemporary(int fd, const char* path) {
  if (fd >= 0) ::close(fd);
  ::unlink(path);
}

void onTerminationRequest(void (*handler)(int)) {
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
    if (startedIgnored(s)) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, other);
    ::sigaction(s, &action, nullptr);
  }
}

namespace {
thread_local sigset_t tHeldFrom;
}

void holdTerminationRequests() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
  ::pthread_sigmask(SIG_BLOCK, &set, &tHeldFrom);
}

void releaseTerminationRequests() { ::pthread_sigmask(SIG_SETMASK, &tHeldFrom, nullptr); }

void endBySignal(int signal) {
  // The default action, then the signal again. Inside its handler the signal
  // is blocked, so raising it leaves it pending until it is unblocked here;
  // elsewhere it arrives at once.
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + signal);  // only when the default action does not end the process
}

void endAfterBrokenPipe() {
  if (startedIgnored(SIGPIPE)) _exit(128 + SIGPIPE);
  endBySignal(SIGPIPE);
}

std::string sha256Hex(const std::string& bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : digest) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

std::string errorText(int error) {
  if (error == kNotRegularFile) return "not a regular file (a FIFO, a device or a folder)";
  return std::strerror(error);
}

}  // namespace korvanel::platform
