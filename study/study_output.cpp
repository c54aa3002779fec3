#include "study/study_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvanel::study {
namespace {

// Paths a signal handler may unlink: fixed storage, no allocation.
constexpr int kSlots = 4;
constexpr std::size_t kPathCapacity = 4096;
char gPaths[kSlots][kPathCapacity];
std::atomic<bool> gInUse[kSlots];

int claimSlot(const std::string& path) {
  if (path.size() >= kPathCapacity) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (gInUse[i].compare_exchange_strong(expected, true)) {
      std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
      return i;
    }
  }
  return -1;
}

void releaseSlot(int slot) {
  if (slot >= 0) gInUse[slot] = false;
}

extern "C" void onTerminatingSignal(int signal) {
  for (int i = 0; i < kSlots; ++i) {
    if (gInUse[i]) ::unlink(gPaths[i]);
  }
  _exit(128 + signal);
}

}  // namespace

void removeTemporaryFilesOnSignal() {
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, onTerminatingSignal);
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  releaseSlot(slot_);
  fd_ = -1;
  slot_ = -1;
  temporary_.clear();
}

bool AtomicFile::open(const std::string& target, std::string& error) {
  target_ = target;
  std::string pattern = target + ".tmp-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  fd_ = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = target + ": cannot write: " + std::strerror(errno);
    return false;
  }
  temporary_ = path.data();
  slot_ = claimSlot(temporary_);
  // mkostemp makes the file private (0600); the result gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  return true;
}

bool AtomicFile::write(const std::string& bytes, std::string& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = target_ + ": cannot write: " + std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::commit(std::string& error) {
  if (::close(fd_) != 0) {
    fd_ = -1;
    error = target_ + ": cannot write: " + std::strerror(errno);
    return false;
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = target_ + ": cannot write: " + std::strerror(errno);
    return false;
  }
  temporary_.clear();
  releaseSlot(slot_);
  slot_ = -1;
  return true;
}

}  // namespace korvanel::study
