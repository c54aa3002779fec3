// SPDX-License-Identifier: Apache-2.0
#include "console/format_real.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/powers_of_ten.h"
#include "runtime/extended.h"

namespace korvanel {
namespace {

// Magnitudes whose decimal exponent k passes this are written in exponent form;
// that happens exactly from 2^120 on.
constexpr int kLargestFixedExponent = 35;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ull;
constexpr int kStringDigits = 19;  // lead digit and 18 digits

class TextBuilder {
 public:
  void put(char c) { chars_[size_++] = c; }
  void put(std::string_view s) {
    std::memcpy(chars_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  // Right-aligns the text built so far in a field of the given width.
  RealText padded(int width) const {
    RealText out;
    const std::size_t field = static_cast<std::size_t>(width);
    const std::size_t blanks = field > size_ ? field - size_ : 0;
    std::memset(out.chars, ' ', blanks);
    std::memcpy(out.chars + blanks, chars_, size_);
    out.size = blanks + size_;
    return out;
  }

 private:
  char chars_[kRealTextCapacity];
  std::size_t size_ = 0;
};

// The binary exponent of a normal extended value, from its 15-bit field.
int binaryExponent(Extended v) {
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof signAndExponent);
  return (signAndExponent & 0x7FFF) - 16383;
}

Extended divideByPowerOfTen(Extended v, int j) {
  v = v / kPow10Low[j % 32];
  if ((j / 32) % 16 != 0) {
    v = v / kPow10Mid[(j / 32) % 16];
  }
  if (j / 512 != 0) {
    v = v / kPow10High[j / 512];
  }
  return v;
}

// The digit string of v (1 <= v < 16, or v < 10 with k = 0), cut after
// position n: digits[0] is the lead digit, digits[1..18] the rest, then zeros.
// The last position ever used is n = (k + 1) + decimals.
struct DigitString {
  std::uint8_t digits[kLargestFixedExponent + 2 + kMaxDecimals];
};

DigitString cutDigits(Extended v, int n) {
  DigitString s;
  // v * 10^17 < 1.6e18. Adding 2^63 moves it into the binade whose unit in
  // the last place is 1, so that second rounding is the rounding to an integer,
  // ties to even; the integer is then the significand less 2^63.
  const Extended scaled = v * kPow10Low[17];
  const Extended shifted = scaled + 0x1p63L;
  std::uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  std::uint64_t whole = significand - (1ull << 63);
  s.digits[0] = 0;
  if (whole >= kTenTo18) {
    s.digits[0] = 1;
    whole -= kTenTo18;
  }
  for (int p = kStringDigits - 1; p >= 1; --p) {
    s.digits[p] = static_cast<std::uint8_t>(whole % 10);
    whole /= 10;
  }
  if (n >= kStringDigits - 1) {
    std::fill(s.digits + kStringDigits, s.digits + n + 1, std::uint8_t{0});
    return s;
  }
  // Only the digit behind the cut decides; halves go away from zero.
  if (s.digits[n + 1] >= 5) {
    int p = n;
    while (++s.digits[p] == 10 && p > 0) {
      s.digits[p] = 0;
      --p;
    }
  }
  return s;
}

void putFourDigits(TextBuilder& text, int k) {
  text.put(static_cast<char>('0' + (k / 1000) % 10));
  text.put(static_cast<char>('0' + (k / 100) % 10));
  text.put(static_cast<char>('0' + (k / 10) % 10));
  text.put(static_cast<char>('0' + k % 10));
}

}  // namespace

RealText formatRealText(double value, int width, int decimals) {
  width = std::clamp(width, 0, kMaxFieldWidth);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  TextBuilder text;

  if (std::isnan(value)) {
    text.put("Nan");
    return text.padded(width);
  }
  if (std::isinf(value)) {
    text.put(value > 0 ? "+Inf" : "-Inf");
    return text.padded(width);
  }

  const bool negative = std::signbit(value);
  Extended v = std::fabs(static_cast<Extended>(value));

  int k = 0;
  if (v >= 10) {
    for (;;) {
      const int e = binaryExponent(v);
      const int j = (e * 19728) >> 16;
      if (j == 0) {
        break;
      }
      k += j;
      v = divideByPowerOfTen(v, j);
    }
  }

  if (k > kLargestFixedExponent) {
    const int m = std::clamp(width - 8, 2, 18);
    const DigitString s = cutDigits(v, m);
    int start = 1;
    if (s.digits[0] == 1) {
      ++k;
      start = 0;
    }
    text.put(negative ? '-' : ' ');
    text.put(static_cast<char>('0' + s.digits[start]));
    text.put('.');
    for (int p = start + 1; p < start + m; ++p) {
      text.put(static_cast<char>('0' + s.digits[p]));
    }
    text.put("E+");
    putFourDigits(text, k);
    return text.padded(width);
  }

  const int n = (k + 1) + decimals;
  const DigitString s = cutDigits(v, n);
  if (negative) {
    text.put('-');
  }
  for (int p = s.digits[0] == 1 ? 0 : 1; p <= k + 1; ++p) {
    text.put(static_cast<char>('0' + s.digits[p]));
  }
  if (decimals > 0) {
    text.put('.');
    for (int p = k + 2; p <= n; ++p) {
      text.put(static_cast<char>('0' + s.digits[p]));
    }
  }
  return text.padded(width);
}

}  // namespace korvanel
