#include "study/study_output.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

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
    if (gInUse[i]) platform::removeFile(gPaths[i]);
  }
  std::_Exit(128 + signal);
}

}  // namespace

void removeTemporaryFilesOnSignal() { platform::onTerminationRequest(onTerminatingSignal); }

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (fd_ >= 0) (void)platform::closeFile(fd_);
  if (!temporary_.empty()) platform::removeFile(temporary_.c_str());
  releaseSlot(slot_);
  fd_ = -1;
  slot_ = -1;
  temporary_.clear();
}

bool AtomicFile::open(const std::string& target, std::string& error) {
  target_ = target;
  if (const int failed = platform::createTemporaryBeside(target, fd_, temporary_); failed != 0) {
    fd_ = -1;
    error = target + ": cannot write: " + platform::errorText(failed);
    return false;
  }
  slot_ = claimSlot(temporary_);
  return true;
}

bool AtomicFile::write(const std::string& bytes, std::string& error) {
  if (const int failed = platform::writeAll(fd_, bytes.data(), bytes.size()); failed != 0) {
    error = target_ + ": cannot write: " + platform::errorText(failed);
    return false;
  }
  return true;
}

bool AtomicFile::commit(std::string& error) {
  const int closeFailed = platform::closeFile(fd_);
  fd_ = -1;
  if (closeFailed != 0) {
    error = target_ + ": cannot write: " + platform::errorText(closeFailed);
    return false;
  }
  if (const int failed = platform::replaceFile(temporary_, target_); failed != 0) {
    error = target_ + ": cannot write: " + platform::errorText(failed);
    return false;
  }
  temporary_.clear();
  releaseSlot(slot_);
  slot_ = -1;
  return true;
}

}  // namespace korvanel::study
