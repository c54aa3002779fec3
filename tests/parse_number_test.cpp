// SPDX-License-Identifier: Apache-2.0
// The token grammar and the exact extended value of each valid token.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "console/console_input.h"
#include "runtime/checked.h"

namespace korvanel {
namespace {

// The 80 bits of an extended value: sign, exponent and significand.
std::string bitsOf(Extended x) {
  unsigned char raw[10];
  std::memcpy(raw, &x, sizeof raw);
  char text[32];
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, raw, 8);
  std::memcpy(&signExponent, raw + 8, 2);
  std::snprintf(text, sizeof text, "%04x:%016llx", signExponent,
                static_cast<unsigned long long>(significand));
  return text;
}

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

struct ValidToken {
  const char* token;
  Extended value;
};

void PrintTo(const ValidToken& t, std::ostream* os) { *os << '"' << t.token << '"'; }

class ValidTokens : public ::testing::TestWithParam<ValidToken> {};

TEST_P(ValidTokens, GiveTheirExactValue) {
  const ParsedNumber parsed = parseNumber(GetParam().token);
  ASSERT_TRUE(parsed.valid);
  EXPECT_EQ(bitsOf(parsed.value), bitsOf(GetParam().value)) << GetParam().token;
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ValidTokens,
    ::testing::Values(
        ValidToken{"12.5", 12.5L}, ValidToken{"-3", -3.0L}, ValidToken{"+4.", 4.0L},
        ValidToken{".5", 0.5L}, ValidToken{"1e3", 1000.0L},
        // One correctly rounded division by an exact power.
        ValidToken{"1E-3", 1e-3L}, ValidToken{"0.1", 0.1L}, ValidToken{"18.5", 18.5L},
        ValidToken{"2.5e+2", 250.0L}, ValidToken{"5.e3", 5000.0L}, ValidToken{"007", 7.0L},
        // No mantissa digits: the value is 0, and a "-" makes it a negative zero.
        ValidToken{".", 0.0L}, ValidToken{"E7", 0.0L}, ValidToken{"+e5", 0.0L},
        ValidToken{"-.", -0.0L}, ValidToken{"-0", -0.0L}, ValidToken{"-0.000e3", -0.0L},
        // Scales past the bounds replace the value whatever the digits were.
        ValidToken{"1e6000", kInf}, ValidToken{"-1e6000", -kInf}, ValidToken{"0e6000", kInf},
        ValidToken{"1e5120", kInf}, ValidToken{"1e-6000", 0.0L}, ValidToken{"-1e-5120", -0.0L},
        ValidToken{"0e5000", 0.0L},
        // Leading zeros of an exponent do not count toward its length.
        ValidToken{"1e00000000000000000003", 1000.0L},
        // Exponents of more than nine digits saturate instead of wrapping.
        ValidToken{"1e2147483648", kInf}, ValidToken{"1e4294967297", kInf},
        ValidToken{"1e99999999999999999999", kInf}, ValidToken{"1e-4294967297", 0.0L},
        // The fraction digits shift the scale: "0.0e5120" scales 0 by 10^5119,
        // which stays 0, where "0e5120" is past the bound and infinite.
        ValidToken{"12.5e-1", 1.25L}, ValidToken{"0.0e5120", 0.0L}));

class MalformedTokens : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedTokens, AreRejected) { EXPECT_FALSE(parseNumber(GetParam()).valid) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(
    Grammar, MalformedTokens,
    ::testing::Values("", "+", "-", "e", "1e", "1e+", "1e-", "1,5", "1.2.3", "--1", "+-1", "12abc",
                      "$1A", "0x1A", "inf", "nan", "1e5x", "1e+-5", "1 2", "1\t", "\x80",
                      "1\xff", std::string("1\0", 2), "1.5E3.0", "E", "..", "-e"));

TEST(ParseNumber, DigitsAccumulateWithOneRoundingPerOperation) {
  // 2^64 + 1 is not representable: the last "v + d" rounds it to even, and
  // the multiplication that follows starts from the rounded value.
  const ParsedNumber parsed = parseNumber("184467440737095516170");
  ASSERT_TRUE(parsed.valid);
  const Extended rounded = 18446744073709551616.0L;  // 2^64
  EXPECT_EQ(bitsOf(parsed.value), bitsOf(rounded * 10.0L));
}

TEST(ParseNumber, TinyValuesAreNoFailure) {
  resetFloatState();
  // Below the double range: stored as 0; just inside it: a subnormal double.
  const double below = store(parseNumber("1e-400").value);
  EXPECT_EQ(below, 0.0);
  EXPECT_FALSE(std::signbit(below));
  const double subnormal = store(parseNumber("1e-310").value);
  EXPECT_EQ(std::fpclassify(subnormal), FP_SUBNORMAL);
  EXPECT_EQ(subnormal, 1e-310);
  EXPECT_TRUE(std::signbit(store(parseNumber("-1e-400").value)));
}

}  // namespace
}  // namespace korvanel
