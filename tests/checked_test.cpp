// Failure detection of the checked arithmetic: the code of the first failing
// operation, at the site in force, never defeated by reordering.
#include "runtime/checked.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>

namespace korvanel {
namespace {

// Values the optimiser cannot see through.
Extended opaque(Extended x) {
  volatile Extended v = x;
  return v;
}

[[noreturn]] void reportAndExit(int code, site::Site where) {
  std::fprintf(stderr, "failure %d at %08X\n", code, where);
  _exit(code);
}

class CheckedDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    resetFloatState();
    setFloatFailureHandler(reportAndExit);
  }
  void TearDown() override { setFloatFailureHandler(nullptr); }
};

TEST_F(CheckedDeathTest, EachFailureKindHasItsCode) {
  const Ext zero = opaque(0);
  const Ext one = opaque(1);
  const Ext huge = opaque(1e4000L);
  EXPECT_EXIT(
      {
        setFloatSite(0x1101);
        (void)(one / zero);
      },
      ::testing::ExitedWithCode(200), "failure 200 at 00001101");
  EXPECT_EXIT((void)(zero / zero), ::testing::ExitedWithCode(207), "failure 207");
  EXPECT_EXIT((void)(huge * huge), ::testing::ExitedWithCode(205), "failure 205");
  EXPECT_EXIT((void)sqrt(Ext(opaque(-1))), ::testing::ExitedWithCode(207), "failure 207");
  EXPECT_EXIT((void)log(Ext(opaque(-1))), ::testing::ExitedWithCode(207), "failure 207");
  EXPECT_EXIT((void)exp(Ext(opaque(20000))), ::testing::ExitedWithCode(205), "failure 205");
  // A finite extended value too large for the double field it is stored in.
  EXPECT_EXIT((void)store(Ext(opaque(1e400L))), ::testing::ExitedWithCode(205), "failure 205");
}

TEST_F(CheckedDeathTest, FirstFailingOperationWins) {
  const Ext zero = opaque(0);
  const Ext one = opaque(1);
  // 1/0 is infinite; infinity times 0 would be invalid, but the division came first.
  EXPECT_EXIT(
      {
        Ext cot = one / zero;
        (void)(cot * zero);
      },
      ::testing::ExitedWithCode(200), "");
  // Two independent statements: the compiler may not hoist the second, which
  // would fail differently, above the test of the first.
  EXPECT_EXIT(
      {
        setFloatSite(1);
        Ext first = one / zero;
        setFloatSite(2);
        Ext second = zero / zero;
        (void)first;
        (void)second;
      },
      ::testing::ExitedWithCode(200), "failure 200 at 00000001");
  EXPECT_EXIT(
      {
        setFloatSite(1);
        Ext first = zero / zero;
        setFloatSite(2);
        Ext second = one / zero;
        (void)first;
        (void)second;
      },
      ::testing::ExitedWithCode(207), "failure 207 at 00000001");
}

TEST(Checked, UnderflowAndInexactNeverFail) {
  resetFloatState();
  const Ext tiny = opaque(1e-4000L);
  const Ext third = Ext(opaque(1)) / 3.0L;
  EXPECT_EQ((tiny * tiny).value(), 0.0L);
  EXPECT_EQ(store(Ext(opaque(1e-320L))), 1e-320);
  EXPECT_EQ(store(Ext(opaque(1e-400L))), 0.0);
  EXPECT_EQ(third.value(), 1.0L / 3.0L);
  // Infinities are values, not failures, as long as no operation misuses them.
  EXPECT_EQ(store(Ext(std::numeric_limits<Extended>::infinity()) / 2.0L),
            std::numeric_limits<double>::infinity());
}

TEST(Checked, OperationsRoundOnceInExtended) {
  resetFloatState();
  const Ext a = opaque(1);
  const Ext b = opaque(0x1p-64L);
  // 1 + 2^-64 ties to even in the 64-bit significand; a double sum would too,
  // but 1 + 3*2^-65 shows the extended rounding.
  EXPECT_EQ((a + b).value(), 1.0L);
  EXPECT_EQ((a + opaque(0x3p-65L)).value(), 1.0L + 0x1p-63L);
  // Storing rounds to double once, to nearest even.
  EXPECT_EQ(store(Ext(opaque(1.0L + 0x1p-53L))), 1.0);
  EXPECT_EQ(store(Ext(opaque(1.0L + 0x3p-54L))), 1.0 + 0x1p-52);
  // A negative zero stays negative through a store.
  EXPECT_TRUE(std::signbit(store(Ext(opaque(-0.0L)))));
}

// The environment check at start: any precision other than 64 bits, or any
// rounding mode other than to nearest (x87 or SSE), is refused.
TEST(FloatEnvironment, OnlyExtendedPrecisionAndRoundToNearestPass) {
  const auto setX87 = [](std::uint16_t precisionBits, std::uint16_t roundingBits) {
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    control = static_cast<std::uint16_t>((control & ~0x0F00u) | (precisionBits << 8) | (roundingBits << 10));
    asm volatile("fldcw %0" : : "m"(control));
  };
  const auto setSseRounding = [](std::uint32_t roundingBits) {
    std::uint32_t control = 0;
    asm volatile("stmxcsr %0" : "=m"(control));
    control = (control & ~0x6000u) | (roundingBits << 13);
    asm volatile("ldmxcsr %0" : : "m"(control));
  };
  struct Row {
    const char* name;
    std::uint16_t x87Precision, x87Rounding;
    std::uint32_t sseRounding;
    bool exact;
  };
  const Row rows[] = {
      {"64-bit, nearest", 3, 0, 0, true},
      {"53-bit precision (some Windows runtimes)", 2, 0, 0, false},
      {"24-bit precision", 0, 0, 0, false},
      {"x87 rounding down", 3, 1, 0, false},
      {"x87 rounding toward zero", 3, 3, 0, false},
      {"SSE rounding up", 3, 0, 2, false},
  };
  for (const Row& row : rows) {
    resetFloatState();
    setX87(row.x87Precision, row.x87Rounding);
    setSseRounding(row.sseRounding);
    EXPECT_EQ(floatEnvironmentIsExact(), row.exact) << row.name;
    resetFloatState();
    EXPECT_TRUE(floatEnvironmentIsExact()) << "reset after " << row.name;
  }
}

}  // namespace
}  // namespace korvanel
