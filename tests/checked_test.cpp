// SPDX-License-Identifier: Apache-2.0
// Failure detection of the checked arithmetic: the code of the first failing
// operation, at the site in force, never defeated by reordering.
#include "runtime/checked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <thread>

namespace korvanel {
namespace {

// Values the optimiser cannot see through.
Extended opaque(Extended x) {
  volatile Extended v = x;
  return v;
}

// The record after running `body` from a clean state.
template <class Body>
FloatFailure failureOf(Body body) {
  resetFloatState();
  body();
  return floatFailure();
}

TEST(Checked, EachFailureKindHasItsCode) {
  const Ext zero = opaque(0);
  const Ext one = opaque(1);
  const Ext huge = opaque(1e4000L);
  struct Row {
    const char* name;
    FloatFailure failure;
    int code;
  };
  const Row rows[] = {
      {"1 / 0", failureOf([&] { (void)(one / zero); }), 200},
      {"0 / 0", failureOf([&] { (void)(zero / zero); }), 207},
      {"huge * huge", failureOf([&] { (void)(huge * huge); }), 205},
      {"sqrt(-1)", failureOf([&] { (void)sqrt(Ext(opaque(-1))); }), 207},
      {"log(-1)", failureOf([&] { (void)log(Ext(opaque(-1))); }), 207},
      {"exp(20000)", failureOf([&] { (void)exp(Ext(opaque(20000))); }), 205},
      // A finite extended value too large for the double field it is stored in.
      {"store(1e400)", failureOf([&] { (void)store(Ext(opaque(1e400L))); }), 205},
  };
  for (const Row& row : rows) EXPECT_EQ(row.failure.code, row.code) << row.name;
}

TEST(Checked, LibraryResultsThatFailWithoutAFlagStillFail) {
  // Some runtimes return infinity or NaN from their elementary functions
  // without raising anything (MinGW-w64's expl, sinl of infinity).
  const auto silent = [](Extended value) {
    return [value](Extended) {
      std::feclearexcept(FE_ALL_EXCEPT);
      return value;
    };
  };
  const Ext one = opaque(1);
  const FloatFailure overflow = failureOf([&] { (void)detail::checkedLibrary(one.value(), silent(std::numeric_limits<Extended>::infinity())); });
  const FloatFailure invalid = failureOf([&] {
    (void)detail::checkedLibrary(one.value(), silent(std::numeric_limits<Extended>::quiet_NaN()));
  });
  EXPECT_EQ(overflow.code, 205);
  EXPECT_EQ(invalid.code, 207);
}

TEST(Checked, AFailureFoundByATestIsRaisedForAPassThatTestsAtItsEnd) {
  // A failure the code finds itself (the logarithm of a negative number in
  // power) must reach the flags, which the unchecked first pass reads at its
  // end, as well as the record of the checked pass, at the site in force.
  resetFloatState();
  setFloatSite(0x1304);
  raiseFloatFailure(FE_INVALID);
  EXPECT_NE(raisedFailureFlags() & FE_INVALID, 0);
  EXPECT_EQ(floatFailure().code, 207);
  EXPECT_EQ(floatFailure().site, 0x1304u);
  resetFloatState();
  EXPECT_EQ(raisedFailureFlags(), 0);
}

TEST(Checked, FirstFailingOperationWinsWithItsSite) {
  const Ext zero = opaque(0);
  const Ext one = opaque(1);
  // 1/0 is infinite; infinity times 0 would be invalid, but the division came first.
  const FloatFailure cot = failureOf([&] {
    setFloatSite(0x1101);
    const Ext infinite = one / zero;
    setFloatSite(0x1102);
    (void)(infinite * zero);
  });
  EXPECT_EQ(cot.code, 200);
  EXPECT_EQ(cot.site, 0x1101u);
  // Two independent statements: the compiler may not hoist the second, which
  // would fail differently, above the test of the first.
  const FloatFailure divisionFirst = failureOf([&] {
    setFloatSite(1);
    const Ext first = one / zero;
    setFloatSite(2);
    const Ext second = zero / zero;
    (void)first;
    (void)second;
  });
  EXPECT_EQ(divisionFirst.code, 200);
  EXPECT_EQ(divisionFirst.site, 1u);
  const FloatFailure invalidFirst = failureOf([&] {
    setFloatSite(1);
    const Ext first = zero / zero;
    setFloatSite(2);
    const Ext second = one / zero;
    (void)first;
    (void)second;
  });
  EXPECT_EQ(invalidFirst.code, 207);
  EXPECT_EQ(invalidFirst.site, 1u);
  // A reset forgets the record.
  resetFloatState();
  EXPECT_EQ(floatFailure().code, 0);
}

TEST(Checked, EachThreadHasItsOwnRecordAndSite) {
  const Ext zero = opaque(0);
  FloatFailure other;
  resetFloatState();
  setFloatSite(0x1303);
  std::thread worker([&] {
    resetFloatState();
    setFloatSite(0x1607);
    (void)(zero / zero);
    other = floatFailure();
  });
  worker.join();
  EXPECT_EQ(other.code, 207);
  EXPECT_EQ(other.site, 0x1607u);
  EXPECT_EQ(floatFailure().code, 0) << "a failure on another thread leaked into this one";
  (void)(Ext(opaque(1)) / zero);
  EXPECT_EQ(floatFailure().site, 0x1303u) << "the other thread's site leaked into this one";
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
// The environment every result is defined in: x87 precision control at 64
// bits, x87 and SSE rounding to nearest.
bool environmentIsExact() {
  std::uint16_t x87Control = 0;
  std::uint32_t sseControl = 0;
  asm volatile("fnstcw %0" : "=m"(x87Control));
  asm volatile("stmxcsr %0" : "=m"(sseControl));
  const bool extendedPrecision = ((x87Control >> 8) & 3u) == 3u;
  const bool x87Nearest = ((x87Control >> 10) & 3u) == 0u;
  const bool sseNearest = ((sseControl >> 13) & 3u) == 0u;
  return extendedPrecision && x87Nearest && sseNearest && std::fegetround() == FE_TONEAREST;
}

TEST(FloatEnvironment, ResetSetsExtendedPrecisionAndRoundToNearestFromAnyStart) {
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
    EXPECT_EQ(environmentIsExact(), row.exact) << row.name;
    resetFloatState();
    EXPECT_TRUE(environmentIsExact()) << "reset after " << row.name;
    // And the arithmetic follows: 1 + 2^-63 is exact only at 64 bits.
    volatile Extended one = 1;
    volatile Extended tiny = 0x1p-63L;
    EXPECT_NE(one + tiny, one) << "reset after " << row.name;
  }
}

}  // namespace
}  // namespace korvanel
