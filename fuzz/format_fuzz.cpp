// SPDX-License-Identifier: Apache-2.0
// formatReal on arbitrary double bit patterns, widths 0..40, decimals 0..20.
//
// Every output must have the documented shape and equal a slow reference built
// from the definition:
//  * below 10 in magnitude, with integer arithmetic: the exact product by
//    10^17 rounded to 64 significant bits (ties to even), then to an integer
//    (ties to even), then cut at the decimals with halves away from zero;
//  * at every magnitude, with MPFR at the 64-bit significand: the divisions by
//    the table powers of ten (each power and each quotient rounded once), then
//    the same digit string and cut, in fixed or exponent form.
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/format_real.h"

namespace {

using u128 = unsigned __int128;

int bitLength(u128 x) {
  int bits = 0;
  while (x != 0) {
    ++bits;
    x >>= 1;
  }
  return bits;
}

// x / 2^shift, rounded to nearest, ties to even.
u128 shiftRoundEven(u128 x, int shift) {
  if (shift <= 0) return x;
  if (shift >= 127) return 0;
  const u128 quotient = x >> shift;
  const u128 remainder = x & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// Fixed-point text of a finite |value| < 10, from the definition.
std::string referenceBelowTen(double value, int width, int decimals) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ull << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : (fraction | (1ull << 52));
  const int e = biased == 0 ? -1074 : biased - 1075;  // |value| = m * 2^e

  // m * 10^17 exactly, rounded to 64 significant bits: q * 2^(shift + e).
  u128 q = u128{m} * 100000000000000000ull;
  int shift = 0;
  const int length = bitLength(q);
  if (length > 64) {
    shift = length - 64;
    q = shiftRoundEven(q, shift);
    if (bitLength(q) > 64) {
      q >>= 1;
      ++shift;
    }
  }
  const int scale = shift + e;
  const u128 n = scale >= 0 ? q << scale : shiftRoundEven(q, -scale);

  // n is the magnitude in units of 10^-17; cut at `decimals`.
  u128 units = n;
  if (decimals < 17) {
    u128 divisor = 1;
    for (int i = 0; i < 17 - decimals; ++i) divisor *= 10;
    units = n / divisor;
    const u128 next = (n / (divisor / 10)) % 10;
    if (next >= 5) ++units;
  }
  const std::size_t decimalsShown = static_cast<std::size_t>(decimals);
  const std::size_t fractionDigits = std::min<std::size_t>(decimalsShown, 17);
  std::string digits;  // least significant first, then reversed
  for (u128 x = units; x != 0; x /= 10) digits.push_back(static_cast<char>('0' + x % 10));
  while (digits.size() < fractionDigits + 1) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  std::string text = std::signbit(value) ? "-" : "";
  text += digits.substr(0, digits.size() - fractionDigits);
  if (decimals > 0) {
    text += '.';
    text += digits.substr(digits.size() - fractionDigits);
    text.append(decimalsShown - fractionDigits, '0');
  }
  const std::size_t field = static_cast<std::size_t>(width);
  return text.size() < field ? std::string(field - text.size(), ' ') + text : text;
}

// One extended value in MPFR: 64-bit significand, rounding to nearest even.
// The values here stay far inside the extended exponent range.
class Extended64 {
 public:
  Extended64() { mpfr_init2(v_, 64); }
  ~Extended64() { mpfr_clear(v_); }
  Extended64(const Extended64&) = delete;
  Extended64& operator=(const Extended64&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

// v = v / 10^i with 10^i first rounded to the table entry.
void divideByTablePower(Extended64& v, unsigned long i) {
  Extended64 power;
  mpfr_ui_pow_ui(power.get(), 10, i, MPFR_RNDN);
  mpfr_div(v.get(), v.get(), power.get(), MPFR_RNDN);
}

// The text of a finite value at any magnitude, from the definition: divide by
// 10^j, j = floor(e * 19728 / 2^16) for the binary exponent e, until j is 0
// (k sums the j); the digit string is round(v * 10^17) with its lead digit and
// 18 digits, then zeros; fixed form up to k = 35, exponent form above.
std::string referenceAnyMagnitude(double value, int width, int decimals) {
  Extended64 v;
  mpfr_set_d(v.get(), std::fabs(value), MPFR_RNDN);
  int k = 0;
  if (mpfr_cmp_ui(v.get(), 10) >= 0) {
    for (;;) {
      const long e = mpfr_get_exp(v.get()) - 1;  // v in [2^e, 2^(e+1))
      const long j = (e * 19728) >> 16;
      if (j == 0) break;
      k += static_cast<int>(j);
      // The table applies 10^j as 10^(j mod 32), 10^(32 ((j / 32) mod 16)),
      // 10^(512 (j / 512)), one rounded division each, the last two when not 1.
      divideByTablePower(v, static_cast<unsigned long>(j % 32));
      if ((j / 32) % 16 != 0) divideByTablePower(v, static_cast<unsigned long>(32 * ((j / 32) % 16)));
      if (j / 512 != 0) divideByTablePower(v, static_cast<unsigned long>(512 * (j / 512)));
    }
  }
  Extended64 scaled;
  Extended64 ten17;
  mpfr_ui_pow_ui(ten17.get(), 10, 17, MPFR_RNDN);
  mpfr_mul(scaled.get(), v.get(), ten17.get(), MPFR_RNDN);
  mpfr_rint(scaled.get(), scaled.get(), MPFR_RNDN);
  char whole[32];
  mpfr_sprintf(whole, "%.0Rf", scaled.get());
  // The digit string: position 0 the lead digit (0 or 1), then 18 digits.
  std::string digits(19 - std::min<std::size_t>(std::strlen(whole), 19), '0');
  digits += whole;

  const bool exponentForm = k > 35;
  const int m = std::clamp(width - 8, 2, 18);
  const int n = exponentForm ? m : (k + 1) + decimals;  // the last position kept
  if (static_cast<int>(digits.size()) < n + 2) digits.append(static_cast<std::size_t>(n + 2) - digits.size(), '0');
  digits.resize(static_cast<std::size_t>(n) + 2);
  // Only the digit behind the cut decides; halves go away from zero.
  if (digits[static_cast<std::size_t>(n) + 1] >= '5') {
    int p = n;
    while (p > 0 && digits[static_cast<std::size_t>(p)] == '9') digits[static_cast<std::size_t>(p--)] = '0';
    ++digits[static_cast<std::size_t>(p)];
  }
  std::string text;
  if (exponentForm) {
    const int start = digits[0] == '1' ? 0 : 1;
    text.push_back(std::signbit(value) ? '-' : ' ');
    text += digits[static_cast<std::size_t>(start)];
    text += '.';
    text += digits.substr(static_cast<std::size_t>(start) + 1, static_cast<std::size_t>(m) - 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E+%04d", k + (start == 0 ? 1 : 0));
    text += exponent;
  } else {
    if (std::signbit(value)) text.push_back('-');
    text += digits.substr(digits[0] == '1' ? 0 : 1, static_cast<std::size_t>(digits[0] == '1' ? k + 2 : k + 1));
    if (decimals > 0) {
      text += '.';
      text += digits.substr(static_cast<std::size_t>(k) + 2, static_cast<std::size_t>(decimals));
    }
  }
  const std::size_t field = static_cast<std::size_t>(width);
  return text.size() < field ? std::string(field - text.size(), ' ') + text : text;
}

bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The documented shape of the text without its padding.
bool hasShape(double value, int width, int decimals, const std::string& body) {
  if (std::isnan(value)) return body == "Nan";
  if (std::isinf(value)) return body == (value > 0 ? "+Inf" : "-Inf");
  if (std::fabs(value) >= 0x1p120) {
    const std::size_t m = static_cast<std::size_t>(std::clamp(width - 8, 2, 18));
    return body.size() == m + 8 && body[0] == (std::signbit(value) ? '-' : ' ') && allDigits(body.substr(1, 1)) &&
           body[2] == '.' && allDigits(body.substr(3, m - 1)) && body.substr(m + 2, 2) == "E+" &&
           allDigits(body.substr(m + 4, 4)) && body.substr(m + 4, 4) >= "0036";
  }
  std::string rest = body;
  if (std::signbit(value) != (!rest.empty() && rest[0] == '-')) return false;
  if (rest[0] == '-') rest.erase(0, 1);
  const std::size_t point = rest.find('.');
  if (decimals == 0) return point == std::string::npos && allDigits(rest);
  return point != std::string::npos && allDigits(rest.substr(0, point)) &&
         rest.size() - point - 1 == static_cast<std::size_t>(decimals) && allDigits(rest.substr(point + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const int width = data[8] % 41;
  const int decimals = data[9] % 21;

  const korvanel::RealText text = korvanel::formatRealText(value, width, decimals);
  const std::string out(text.view());
  if (out.size() > korvanel::kRealTextCapacity) std::abort();
  const std::size_t blanks = out.find_first_not_of(' ');
  // Padding only up to the width; a positive exponent form keeps its own blank.
  const bool exponentForm = std::isfinite(value) && std::fabs(value) >= 0x1p120;
  const std::size_t bodyStart = exponentForm && !std::signbit(value) ? blanks - 1 : blanks;
  const std::string body = out.substr(bodyStart);
  if (out.size() != std::max<std::size_t>(static_cast<std::size_t>(width), body.size())) std::abort();
  if (!hasShape(value, width, decimals, body)) std::abort();
  if (std::isfinite(value) && std::fabs(value) < 10 && out != referenceBelowTen(value, width, decimals)) std::abort();
  if (std::isfinite(value) && out != referenceAnyMagnitude(value, width, decimals)) {
    std::fprintf(stderr, "%a %d %d: '%s', reference '%s'\n", value, width, decimals, out.c_str(),
                 referenceAnyMagnitude(value, width, decimals).c_str());
    std::abort();
  }
  return 0;
}
