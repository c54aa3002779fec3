// SPDX-License-Identifier: Apache-2.0
#include "study/output/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace korvanel::study {
namespace {

// Paths a signal handler may remove: fixed storage, no allocation.
constexpr int kSlots = 8;
// Counts the terminating null, so the longest path a slot takes is 4095 bytes.
constexpr std::size_t kPathCapacity = 4096;
char gPaths[kSlots][kPathCapacity];
std::atomic<bool> gInUse[kSlots];
// Threads between creating a temporary file and recording it in a slot. A
// handler waits for them: a request that came in between would otherwise
// end the run with the new file left behind. The creating thread itself
// holds the requests meanwhile, so it never waits for itself.
std::atomic<int> gCreating{0};

// Returns the slot's index, or -1 when the path is too long or all eight slots are taken. Callers
// treat -1 as no failure: the file is still written, but a signal will not remove it.
int claimSlot(const std::string& path) {
  if (path.size() >= kPathCapacity) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    // The exchange lets one thread win a free slot. The flag is up before the path is copied; the
    // handler does not read the half-copied path, because open() keeps gCreating above zero during
    // this call.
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
  while (gCreating.load() != 0) {
  }
  removeTemporaryFilesNow();
  platform::endBySignal(signal);
}

}  // namespace

std::string outputName(const std::string& path) { return path == "-" ? "standard output" : path; }

void removeTemporaryFilesOnSignal() { platform::onTerminationRequest(onTerminatingSignal); }

void removeTemporaryFilesNow() {
  for (int i = 0; i < kSlots; ++i) {
    // The slots stay claimed, and -1 stands for the descriptor, which a slot does not record.
    if (gInUse[i]) platform::discardTemporary(-1, gPaths[i]);
  }
}

OutputFile::~OutputFile() { discard(); }

// Can be called repeatedly, and after a successful commit() finds nothing to remove or close.
// Output opened in place is only closed: bytes already written to it stay.
void OutputFile::discard() {
  // Removed before its slot is given up: a request in between removes it
  // again, which does no harm, rather than not at all.
  if (!temporary_.empty()) {
    platform::discardTemporary(fd_, temporary_.c_str());
  } else if (fd_ >= 0) {
    (void)platform::closeFile(fd_);
  }
  releaseSlot(slot_);
  slot_ = -1;
  fd_ = -1;
  temporary_.clear();
}

// Always returns false, so that a caller can return its result directly. The number is kept beside
// the text because writeFailed() tells a broken pipe by it.
bool OutputFile::fail(int error, std::string& text) {
  errorNumber_ = error;
  text = outputName(name_) + ": cannot write: " + platform::errorText(error);
  return false;
}

bool OutputFile::open(const platform::OutputTarget& target, const std::string& name, std::string& error) {
  name_ = name;
  target_ = target;
  if (target.kind != platform::OutputTarget::Kind::kReplace) {
    if (const int failed = platform::openInPlace(target, fd_); failed != 0) {
      fd_ = -1;
      return fail(failed, error);
    }
    return true;
  }
  // Must come before the increment: a handler run on this thread while gCreating is 1 would spin
  // forever. For the same reason the requests are released only after the decrement.
  platform::holdTerminationRequests();
  ++gCreating;
  const int failed = platform::createTemporaryBeside(target, fd_, temporary_);
  if (failed == 0) slot_ = claimSlot(temporary_);
  --gCreating;
  platform::releaseTerminationRequests();
  if (failed != 0) {
    fd_ = -1;
    temporary_.clear();
    return fail(failed, error);
  }
  return true;
}

bool OutputFile::write(std::string_view bytes, std::string& error) {
  if (const int failed = platform::writeAll(fd_, bytes.data(), bytes.size()); failed != 0) return fail(failed, error);
  return true;
}

// The target keeps its old content until replaceFile(), the last step that can fail. After an
// earlier failure temporary_ is still set, so discard() removes the file.
bool OutputFile::commit(std::string& error) {
  if (temporary_.empty()) {
    const int failed = platform::closeFile(fd_);
    fd_ = -1;
    return failed == 0 || fail(failed, error);
  }
  // Synced before the rename, so that the final name does not come to stand for data not yet on
  // disk.
  if (const int failed = platform::syncFile(fd_); failed != 0) return fail(failed, error);
  const int closeFailed = platform::closeFile(fd_);
  // Cleared even when closing failed, so that discard() does not close the same descriptor twice.
  fd_ = -1;
  if (closeFailed != 0) return fail(closeFailed, error);
  if (const int failed = platform::replaceFile(temporary_, target_.path); failed != 0) return fail(failed, error);
  temporary_.clear();
  releaseSlot(slot_);
  slot_ = -1;
  return true;
}

Status writeFailed(const OutputFile& file, const std::string& error) {
  return file.errorNumber() == EPIPE ? Status::brokenPipe() : Status::failed(error);
}

// Compares identities, not path texts. Only inputs already recorded are checked, so addInput() has
// to come first; a refused target is not recorded.
Status OutputTargets::add(const std::string& option, const std::string& path, platform::OutputTarget& target) {
  if (const int failed = platform::inspectOutput(path, target); failed != 0) {
    return Status::failed(outputName(path) + ": cannot write: " + platform::errorText(failed));
  }
  for (const auto& [name, identity] : taken_) {
    if (identity == target.identity) return Status::usage(name + " and " + option + " name the same destination");
  }
  for (const auto& [what, identity] : inputs_) {
    if (identity == target.identity) {
      return Status::usage(option + " names " + what + ", an input of this run: it would be overwritten");
    }
  }
  taken_.emplace_back(option, target.identity);
  return Status::done();
}

void OutputTargets::addInput(const std::string& what, const std::string& path) {
  if (path == "-") return;
  platform::OutputTarget target;
  // An input that cannot be inspected is left out without an error here.
  if (platform::inspectOutput(path, target) != 0) return;
  inputs_.emplace_back(what, target.identity);
}

Status EarlyOutput::open(const platform::OutputTarget& target, const std::string& path) {
  std::string error;
  if (!file_.open(target, path, error)) return writeFailed(file_, error);
  open_ = true;
  return Status::done();
}

// Takes the whole content in one call, since commit() closes the descriptor.
Status EarlyOutput::write(std::string_view bytes) {
  std::string error;
  if (!file_.write(bytes, error) || !file_.commit(error)) return writeFailed(file_, error);
  return Status::done();
}

Status writeOutput(const platform::OutputTarget& target, const std::string& path, std::string_view bytes) {
  OutputFile file;
  std::string error;
  // Stops at the first failure; the destructor of `file` then discards what was begun.
  if (!file.open(target, path, error) || !file.write(bytes, error) || !file.commit(error)) {
    return writeFailed(file, error);
  }
  return Status::done();
}

}  // namespace korvanel::study
