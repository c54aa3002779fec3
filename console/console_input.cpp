// SPDX-License-Identifier: Apache-2.0
#include "console/console_input.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>

#include "console/console_error.h"
#include "console/powers_of_ten.h"
#include "platform/standard_io.h"
#include "runtime/checked.h"

namespace korvanel {
namespace {

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Exponents beyond this are all past the +-5120 bounds; clamping here keeps the
// accumulation from overflowing.
constexpr std::int64_t kExponentSaturation = 1000000000;

// The digits of the mantissa, each taken as v = v * 10, then v = v + d, both
// rounded in extended. While v is an integer below 2^64 both operations are
// exact in the 64-bit significand, so that stretch runs in integer arithmetic;
// the first digit that could leave it continues in extended.
class MantissaAccumulator {
 public:
  void add(int digit) {
    if (!extended_) {
      if (exact_ <= kExactLimit) {
        exact_ = exact_ * 10 + static_cast<unsigned>(digit);
        return;
      }
      v_ = static_cast<Extended>(exact_);
      extended_ = true;
    }
    v_ = v_ * 10;
    v_ = v_ + digit;
  }
  Extended value() const { return extended_ ? v_ : static_cast<Extended>(exact_); }

 private:
  // The largest integer that can take one more digit below 2^64.
  static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;
  std::uint64_t exact_ = 0;
  Extended v_ = 0;
  bool extended_ = false;
};

Extended scaleByPowerOfTen(Extended v, std::int64_t n) {
  if (n >= kPow10Limit) {
    return std::numeric_limits<Extended>::infinity();
  }
  if (n <= -kPow10Limit) {
    return 0;
  }
  const auto k = static_cast<unsigned>(n < 0 ? -n : n);
  const unsigned low = k % 32;
  const unsigned mid = (k / 32) % 16;
  const unsigned high = k / 512;
  if (n > 0) {
    // Multiplications can pass the extended range: checked.
    Ext x = Ext(v) * kPow10Low[low];
    if (mid != 0) {
      x = x * kPow10Mid[mid];
    }
    if (high != 0) {
      x = x * kPow10High[high];
    }
    return x.value();
  }
  if (n < 0) {
    // Divisions only underflow, which is never a failure.
    v = v / kPow10Low[low];
    if (mid != 0) {
      v = v / kPow10Mid[mid];
    }
    if (high != 0) {
      v = v / kPow10High[high];
    }
  }
  return v;
}

}  // namespace

ParsedNumber parseNumber(std::string_view token) {
  std::size_t i = 0;
  const std::size_t size = token.size();
  auto at = [&](std::size_t p) { return static_cast<unsigned char>(token[p]); };

  bool negative = false;
  if (i < size && (at(i) == '+' || at(i) == '-')) {
    negative = at(i) == '-';
    ++i;
  }
  if (i == size) {
    return {};  // empty, or a sign alone
  }

  MantissaAccumulator mantissa;
  std::int64_t fractionDigits = 0;
  while (i < size && isDigit(at(i))) {
    mantissa.add(at(i) - '0');
    ++i;
  }
  if (i < size && at(i) == '.') {
    ++i;
    while (i < size && isDigit(at(i))) {
      mantissa.add(at(i) - '0');
      ++fractionDigits;
      ++i;
    }
  }
  Extended v = mantissa.value();

  std::int64_t exponent = 0;
  if (i < size && (at(i) == 'E' || at(i) == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < size && (at(i) == '+' || at(i) == '-')) {
      negativeExponent = at(i) == '-';
      ++i;
    }
    if (i == size || !isDigit(at(i))) {
      return {};  // exponent letter without digits
    }
    while (i < size && isDigit(at(i))) {
      exponent = exponent * 10 + (at(i) - '0');
      if (exponent > kExponentSaturation) {
        exponent = kExponentSaturation;
      }
      ++i;
    }
    if (negativeExponent) {
      exponent = -exponent;
    }
  }
  if (i != size) {
    return {};  // anything after the number
  }

  v = scaleByPowerOfTen(v, exponent - fractionDigits);
  if (negative) {
    v = -v;
  }
  return {true, v};
}

int ConsoleInput::readByteSlow() {
  if (!open_ && !fromMemory_) {
    if (!platform::isOpen(fd_)) {
      pendingIoError = kCodeNoStandardInput;
      return kEndOfInput;  // the next read tries to open again
    }
    open_ = true;
    pos_ = end_ = 0;
  }
  for (;;) {
    if (pos_ < end_) {
      const unsigned char c = buffer_[pos_];
      if (c == kEndOfInputByte) {
        return kEndOfInput;  // sticky: the position stays on the byte 26
      }
      ++pos_;
      return c;
    }
    pos_ = end_ = 0;
    if (fromMemory_) {
      const std::size_t count = std::min(memory_.size(), kInputBufferSize);
      std::memcpy(buffer_, memory_.data(), count);
      memory_.remove_prefix(count);
      delivered_ += count;
      if (count == 0) {
        buffer_[0] = kEndOfInputByte;
        end_ = 1;
        return kEndOfInput;
      }
      end_ = count;
      continue;
    }
    const long got = platform::readSome(fd_, buffer_, kInputBufferSize);
    if (got < 0) {
      pendingIoError = static_cast<std::int32_t>(-got);
      return kEndOfInput;  // buffer left empty: the next read asks again
    }
    if (got == 0) {
      buffer_[0] = kEndOfInputByte;
      end_ = 1;
      return kEndOfInput;
    }
    end_ = static_cast<std::size_t>(got);
    delivered_ += end_;
  }
}

Extended ConsoleInput::readNumber() {
  int c;
  do {
    c = readByte();
    if (c == kEndOfInput) {
      return 0;
    }
  } while (c <= ' ');
  putBack();
  lastTokenOffset_ = offset();

  char token[kTokenCapacity];
  std::size_t length = 0;
  while (length < kTokenCapacity) {
    c = readByte();
    if (c == kEndOfInput) {
      break;
    }
    if (c <= ' ') {
      putBack();  // the blank or line end is left for skipLine
      break;
    }
    token[length++] = static_cast<char>(c);
  }

  std::memcpy(lastToken_, token, length);
  lastTokenLength_ = length;
  ++tokenCount_;
  const ParsedNumber parsed = parseNumber(std::string_view(token, length));
  if (!parsed.valid) {
    pendingIoError = kCodeMalformedNumber;
    return 0;
  }
  return parsed.value;
}

void ConsoleInput::skipLine() {
  for (;;) {
    // Find the line feed in what is buffered; a byte 26 before it ends the
    // input there and must stay in place as the sticky end of input.
    const unsigned char* start = buffer_ + pos_;
    const std::size_t available = end_ - pos_;
    const void* lineFeed = std::memchr(start, '\n', available);
    const std::size_t span =
        lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - start) + 1
                            : available;
    const void* endMark = std::memchr(start, kEndOfInputByte, span);
    if (endMark != nullptr) {
      pos_ += static_cast<std::size_t>(static_cast<const unsigned char*>(endMark) - start);
      return;
    }
    pos_ += span;
    if (lineFeed != nullptr) {
      return;
    }
    const int c = readByteSlow();  // refill, or end of input
    if (c == kEndOfInput || c == '\n') {
      return;
    }
  }
}

ConsoleInput& standardInput() {
  static ConsoleInput input(platform::kStandardInput);
  return input;
}

}  // namespace korvanel
