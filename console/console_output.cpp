#include "console/console_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/console_error.h"
#include "console/format_real.h"

namespace korvanel {

bool ConsoleOutput::open() {
  if (open_) {
    return true;
  }
  struct stat status;
  if (::fstat(fd_, &status) != 0) {
    pendingIoError = kCodeNoStandardOutput;  // every later write tries again
    return false;
  }
  statementFlush_ = ::isatty(fd_) == 1;
  open_ = true;
  fill_ = 0;
  return true;
}

bool ConsoleOutput::writeBlock(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t done = ::write(fd_, bytes, count);
    if (done < 0) {
      // Interrupted before anything was written: not a failure of the
      // device (see ConsoleInput's read), so the write is simply completed.
      if (errno == EINTR) {
        continue;
      }
      pendingIoError = errno;
      return false;
    }
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
  return true;
}

void ConsoleOutput::append(const char* bytes, std::size_t count) {
  if (!open()) {
    return;
  }
  while (count > 0) {
    const std::size_t take = std::min(count, kOutputBufferSize - fill_);
    std::memcpy(buffer_ + fill_, bytes, take);
    fill_ += take;
    bytes += take;
    count -= take;
    if (fill_ == kOutputBufferSize) {
      fill_ = 0;  // emptied even when the block is refused
      if (!writeBlock(buffer_, kOutputBufferSize)) {
        return;  // the rest of this write is dropped
      }
    }
  }
}

void ConsoleOutput::writeText(std::string_view text) { append(text.data(), text.size()); }

void ConsoleOutput::writeChar(char c) { append(&c, 1); }

void ConsoleOutput::writeReal(double value, int width, int decimals) {
  const RealText text = formatRealText(value, width, decimals);
  append(text.chars, text.size);
}

void ConsoleOutput::endLine() {
  append("\r\n", 2);
  flush();
}

void ConsoleOutput::flush() {
  if (open_ && statementFlush_) {
    writeHeld();
  }
}

void ConsoleOutput::writeHeld() {
  if (fill_ > 0) {
    const std::size_t count = fill_;
    fill_ = 0;
    writeBlock(buffer_, count);
  }
}

ConsoleOutput& standardOutput() {
  static ConsoleOutput output(STDOUT_FILENO);
  return output;
}

}  // namespace korvanel
