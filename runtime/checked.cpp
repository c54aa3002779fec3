// SPDX-License-Identifier: Apache-2.0
#include "runtime/checked.h"

#include <cstdint>

namespace korvanel {
namespace {

thread_local site::Site tSite = 0;
thread_local FloatFailure tFailure;

}  // namespace

void setFloatSite(site::Site where) { tSite = where; }

void resetFloatState() {
  // The default environment: flags clear, all exceptions masked (failures
  // are found by testing flags). Its x87 precision is not the same on every
  // runtime (some Windows runtimes default to 53 bits), so the control words
  // are then set explicitly: x87 at 64-bit precision and round to nearest
  // (0x037F), SSE round to nearest with every exception masked (0x1F80).
  std::fesetenv(FE_DFL_ENV);
  const std::uint16_t x87Control = 0x037F;
  const std::uint32_t sseControl = 0x1F80;
  asm volatile("fldcw %0" : : "m"(x87Control));
  asm volatile("ldmxcsr %0" : : "m"(sseControl));
  tFailure = FloatFailure{};
}

FloatFailure floatFailure() { return tFailure; }

int raisedFailureFlags() { return std::fetestexcept(detail::kFailFlags); }

void raiseFloatFailure(int flags) {
  std::feraiseexcept(flags);
  detail::testFlags();
}

void noteFloatFailure(int flags) {
  if (tFailure.code != 0) {
    return;  // the flags stay raised after the first failure: it alone counts
  }
  // One operation raises at most one of these three, so the order only
  // matters for a state that was already dirty.
  int code = kCodeOverflow;
  if ((flags & FE_INVALID) != 0) {
    code = kCodeInvalidOperation;
  } else if ((flags & FE_DIVBYZERO) != 0) {
    code = kCodeDivisionByZero;
  }
  tFailure = FloatFailure{code, tSite};
}

}  // namespace korvanel
