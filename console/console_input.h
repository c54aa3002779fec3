// SPDX-License-Identifier: Apache-2.0
// The buffered reader of standard input and the number syntax of the prompts.
//
// Input is bytes. Blanks are the bytes 0 to 32 (tab, CR and LF among them);
// the line end is LF; a byte 26 (Ctrl+Z) is end of input for good, whether it
// arrives in the input or the reader puts it into an empty buffer itself when
// the system delivers no bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/extended.h"

namespace korvanel {

inline constexpr std::size_t kInputBufferSize = 128;
inline constexpr std::size_t kTokenCapacity = 64;
inline constexpr int kEndOfInput = -1;
inline constexpr unsigned char kEndOfInputByte = 26;

// Result of parseNumber: a value, or malformed.
struct ParsedNumber {
  bool valid = false;
  Extended value = 0;
};

// Converts one token. Returns malformed unless the token is
//   [+|-] digits* [. digits*] [(E|e) [+|-] digits+]
// with at least one character after the sign. The mantissa digits, leading
// zeros included, are accumulated as v = v*10, v = v+d (each rounded in
// extended); the scale n = exponent - fraction digits then gives infinity for
// n >= 5120, 0 for n <= -5120, and otherwise v times (or divided by) the three
// table powers, one rounding each. A "-" negates last, so "-0" is -0.
// "1e5000" overflows the extended range while scaling: a floating-point failure
// at the current site. An exponent of more than nine digits saturates.
ParsedNumber parseNumber(std::string_view token);

class ConsoleInput {
 public:
  explicit ConsoleInput(int fd) : fd_(fd) {}
  // Reads `bytes` (which must outlive the reader) instead of a descriptor, in
  // the same 128-byte refills, with the same rules: a case file read this way
  // gives exactly the numbers the prompts give for it.
  static ConsoleInput fromMemory(std::string_view bytes) {
    ConsoleInput in(-1);
    in.memory_ = bytes;
    in.fromMemory_ = true;
    return in;
  }

  // Skips blanks and empty lines, collects a token of at most 64 bytes and
  // converts it. At end of input returns 0 and stores nothing; a malformed
  // token stores 106 in pendingIoError and returns 0.
  Extended readNumber();
  // Discards input up to and including the next LF; returns at end of input.
  void skipLine();

  // The last token readNumber collected (at most 64 bytes), and the offset of
  // its first byte in the input.
  std::string_view lastToken() const { return {lastToken_, lastTokenLength_}; }
  std::uint64_t lastTokenOffset() const { return lastTokenOffset_; }
  // How many tokens readNumber has collected (a read at end of input
  // collects none).
  std::uint64_t tokenCount() const { return tokenCount_; }

  // The next byte (0 to 255), or kEndOfInput.
  int readByte() {
    if (pos_ < end_ && buffer_[pos_] != kEndOfInputByte) [[likely]] {
      return buffer_[pos_++];
    }
    return readByteSlow();
  }

 private:
  // Opens the stream, refills the buffer, or reports end of input.
  int readByteSlow();
  void putBack() { --pos_; }

  // The offset in the input of buffer_[pos_].
  std::uint64_t offset() const { return delivered_ - (end_ - pos_); }

  int fd_;
  std::string_view memory_;  // the source when fd_ is -1; shrinks as it is read
  bool fromMemory_ = false;
  std::uint64_t delivered_ = 0;  // bytes taken from the source so far
  char lastToken_[kTokenCapacity] = {};
  std::size_t lastTokenLength_ = 0;
  std::uint64_t lastTokenOffset_ = 0;
  std::uint64_t tokenCount_ = 0;
  bool open_ = false;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  unsigned char buffer_[kInputBufferSize] = {};
};

// The run's reader on file descriptor 0.
ConsoleInput& standardInput();

}  // namespace korvanel
