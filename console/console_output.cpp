// SPDX-License-Identifier: Apache-2.0
#include "console/console_output.h"

#include <algorithm>
#include <cstring>

#include "console/console_error.h"
#include "console/format_real.h"
#include "platform/standard_io.h"

namespace korvanel {

// Opens on first use. A failed attempt leaves open_ false, so append drops its bytes and a later
// append comes back here.
bool ConsoleOutput::open() {
  if (open_) {
    return true;
  }
  if (!platform::isOpen(fd_)) {
    pendingIoError = kCodeNoStandardOutput;  // every later write tries again
    return false;
  }
  statementFlush_ = platform::isConsole(fd_);
  open_ = true;
  fill_ = 0;
  return true;
}

// A single write may take only part of the block: if 100 of 128 bytes go out, the loop offers the
// remaining 28. A negative result carries the error code with its sign reversed.
bool ConsoleOutput::writeBlock(const char* bytes, std::size_t count) {
  while (count > 0) {
    const long done = platform::writeSome(fd_, bytes, count);
    if (done < 0) {
      pendingIoError = static_cast<std::int32_t>(-done);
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
    // With 120 bytes held, a 20-byte text first adds 8, which sends the full block, and then
    // leaves 12 in the buffer.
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
  // statementFlush_ gets its real value only in open(), once the descriptor is known to be a
  // console or not.
  if (open_ && statementFlush_) {
    writeHeld();
  }
}

void ConsoleOutput::writeHeld() {
  if (fill_ > 0) {
    const std::size_t count = fill_;
    // Cleared before the write, so bytes refused here are not sent a second time when runErrorStop
    // calls this again.
    fill_ = 0;
    writeBlock(buffer_, count);
  }
}

ConsoleOutput& standardOutput() {
  static ConsoleOutput output(platform::kStandardOutput);
  return output;
}

}  // namespace korvanel
