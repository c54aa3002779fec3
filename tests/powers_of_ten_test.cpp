// SPDX-License-Identifier: Apache-2.0
// Every power-of-ten table entry is the exact power rounded once to a 64-bit
// significand, ties to even: recomputed here with exact integer arithmetic.
#include "console/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace korvanel {
namespace {

// Little-endian base-2^32 integer, just enough to form 10^k exactly.
using Big = std::vector<std::uint32_t>;

Big powerOfTen(int k) {
  Big n{1};
  for (int i = 0; i < k; ++i) {
    std::uint64_t carry = 0;
    for (auto& limb : n) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * 10 + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
  }
  return n;
}

bool bit(const Big& n, long i) {
  return i >= 0 && (n[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1u;
}

// 10^k rounded to nearest-even with a 64-bit significand.
Extended roundedPowerOfTen(int k) {
  const Big n = powerOfTen(k);
  long top = static_cast<long>(n.size()) * 32 - 1;
  while (!bit(n, top)) --top;
  std::uint64_t significand = 0;
  for (long i = top; i > top - 64; --i) significand = (significand << 1) | (bit(n, i) ? 1 : 0);
  const long roundBit = top - 64;
  bool sticky = false;
  for (long i = roundBit - 1; i >= 0 && !sticky; --i) sticky = bit(n, i);
  int exponent = static_cast<int>(top - 63);
  if (bit(n, roundBit) && (sticky || (significand & 1u))) {
    if (++significand == 0) {  // carried out of 64 bits
      significand = 1ull << 63;
      ++exponent;
    }
  }
  return std::ldexp(static_cast<Extended>(significand), exponent);
}

TEST(PowersOfTen, EveryEntryIsCorrectlyRounded) {
  for (int i = 0; i < 32; ++i) EXPECT_EQ(kPow10Low[i], roundedPowerOfTen(i)) << "10^" << i;
  for (int j = 1; j < 16; ++j)
    EXPECT_EQ(kPow10Mid[j], roundedPowerOfTen(32 * j)) << "10^" << 32 * j;
  for (int m = 1; m < 10; ++m)
    EXPECT_EQ(kPow10High[m], roundedPowerOfTen(512 * m)) << "10^" << 512 * m;
}

}  // namespace
}  // namespace korvanel
