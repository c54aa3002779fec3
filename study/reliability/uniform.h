// SPDX-License-Identifier: Apache-2.0
// The one conversion of Philox's output to a uniform, for every sampler and
// for the screen: two 32-bit words w0, w1 make the 53-bit word
// w = w0 2^21 + (w1 >> 11), and the uniform is (w + 1/2) 2^-53, centred in
// its interval and exact below 2^53 - 1; the last word's 1 - 2^-54 would
// round to 1, whose quantile is infinite, and is kept at 1 - 2^-53. Each
// part reaches a double through the exponent of 2^52, with no conversion
// from a 64-bit integer, so that the compiler can vectorise the screen's
// loop over samples. Internal linkage: each compilation of the screen for
// its instruction set keeps its own.
#pragma once

#include <cstdint>
#include <cstring>

namespace korvanel::study {
namespace {

inline double uniformOfWords(std::uint32_t w0, std::uint32_t w1) {
  const std::uint64_t highBits = 0x4330000000000000u | w0;
  const std::uint64_t lowBits = 0x4330000000000000u | (w1 >> 11);
  double high, low;
  std::memcpy(&high, &highBits, sizeof high);
  std::memcpy(&low, &lowBits, sizeof low);
  const double word = (high - 0x1p52) * 0x1p21 + (low - 0x1p52);
  const double uniform = (word + 0.5) * 0x1p-53;
  return uniform < 1 - 0x1p-53 ? uniform : 1 - 0x1p-53;
}

}  // namespace
}  // namespace korvanel::study
