// SPDX-License-Identifier: Apache-2.0
// The number reader on arbitrary byte streams, against a slow reference.
//
// The reference works on the whole byte array: input ends at the first byte 26;
// blanks are bytes 0..32; a token is the next run of bytes above 32, at most
// 64 of them; the grammar is checked part by part; the value is the digit
// accumulation and the table scaling written out plainly; skipLine moves past
// the next LF. Every readNumber/skipLine of the real reader must agree.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "console/console_error.h"
#include "console/console_input.h"
#include "console/powers_of_ten.h"
#include "runtime/checked.h"

namespace {

using korvanel::Extended;

enum class Kind { kValue, kMalformed, kOverflow, kEnd };

struct Expected {
  Kind kind;
  Extended value = 0;
};

// [+-]? digits* ("." digits*)? ([eE] [+-]? digits+)?, one character at least
// after the sign: the grammar transcribed, one optional part after another.
bool matchesGrammar(const std::string& t) {
  const auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  const auto sign = [&](std::size_t i) { return i < t.size() && (t[i] == '+' || t[i] == '-'); };
  std::size_t i = 0;
  if (sign(i)) ++i;
  const std::size_t afterSign = i;
  while (digit(i)) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (digit(i)) ++i;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (sign(i)) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  return i == t.size() && t.size() > afterSign;
}

Expected referenceValue(const std::string& token) {
  const bool hasSign = !token.empty() && (token[0] == '+' || token[0] == '-');
  if (!matchesGrammar(token)) return {Kind::kMalformed};

  const std::size_t expAt = token.find_first_of("eE");
  const std::string mantissa = token.substr(hasSign ? 1 : 0, expAt == std::string::npos ? std::string::npos
                                                                                         : expAt - (hasSign ? 1 : 0));
  Extended v = 0;
  long long fractionDigits = 0;
  bool afterPoint = false;
  for (char c : mantissa) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    v = v * 10;
    v = v + (c - '0');
    if (afterPoint) ++fractionDigits;
  }
  long long exponent = 0;
  if (expAt != std::string::npos) {
    std::string digits = token.substr(expAt + 1);
    const bool negative = digits[0] == '-';
    if (digits[0] == '+' || digits[0] == '-') digits.erase(0, 1);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    exponent = digits.size() > 10 ? 10000000000LL : (digits.empty() ? 0 : std::stoll(digits));
    if (negative) exponent = -exponent;
  }
  const long long n = exponent - fractionDigits;
  Kind kind = Kind::kValue;
  if (n >= 5120) {
    v = std::numeric_limits<Extended>::infinity();
  } else if (n <= -5120) {
    v = 0;
  } else {
    const long long k = n < 0 ? -n : n;
    const Extended factors[3] = {korvanel::kPow10Low[k % 32], korvanel::kPow10Mid[(k / 32) % 16],
                                 korvanel::kPow10High[k / 512]};
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && factors[i] == 1) continue;
      const Extended before = v;
      v = n > 0 ? v * factors[i] : (n < 0 ? v / factors[i] : v);
      if (std::isinf(v) && !std::isinf(before)) kind = Kind::kOverflow;
    }
  }
  if (hasSign && token[0] == '-') v = -v;
  return {kind, v};
}

class ReferenceReader {
 public:
  ReferenceReader(const std::uint8_t* data, std::size_t size) {
    const void* stop = std::memchr(data, 26, size);
    end_ = stop != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - data) : size;
    data_ = data;
  }
  Expected readNumber() {
    while (pos_ < end_ && data_[pos_] <= 32) ++pos_;
    if (pos_ == end_) return {Kind::kEnd};
    std::string token;
    while (pos_ < end_ && data_[pos_] > 32 && token.size() < 64) token += static_cast<char>(data_[pos_++]);
    return referenceValue(token);
  }
  void skipLine() {
    while (pos_ < end_ && data_[pos_] != '\n') ++pos_;
    if (pos_ < end_) ++pos_;
  }
  bool atEnd() const { return pos_ == end_; }

 private:
  const std::uint8_t* data_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

bool sameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("reader-input", 0);
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size) || lseek(fd, 0, SEEK_SET) != 0) {
    std::abort();
  }
  korvanel::ConsoleInput in(fd);
  ReferenceReader reference(data, size);

  for (std::size_t step = 0; step <= size + 1; ++step) {
    korvanel::pendingIoError = 0;
    korvanel::resetFloatState();
    const Expected expected = reference.readNumber();
    const Extended got = in.readNumber();
    // Only a scale that passes the extended range may fail, and as an overflow.
    if (const int failure = korvanel::floatFailure().code; failure != 0) {
      if (expected.kind != Kind::kOverflow || failure != korvanel::kCodeOverflow) std::abort();
      return 0;
    }
    switch (expected.kind) {
      case Kind::kOverflow:
        std::abort();  // the reader should have reported it
      case Kind::kMalformed:
        if (korvanel::pendingIoError != korvanel::kCodeMalformedNumber) std::abort();
        break;
      case Kind::kEnd:
        if (korvanel::pendingIoError != 0 || !sameBits(got, 0)) std::abort();
        break;
      case Kind::kValue:
        if (korvanel::pendingIoError != 0 || !sameBits(got, expected.value)) std::abort();
        break;
    }
    korvanel::pendingIoError = 0;  // the malformed code has been checked
    reference.skipLine();
    in.skipLine();
    if (reference.atEnd()) break;
  }
  if (in.readByte() != korvanel::kEndOfInput || korvanel::pendingIoError != 0) std::abort();
  return 0;
}
