// SPDX-License-Identifier: Apache-2.0
// Checked extended arithmetic: every operation is one rounded x87 operation,
// followed at once by a test of the failure flags.
//
// A division by zero, an invalid operation (0/0, inf-inf, 0*inf, sqrt or log of
// a negative number) or an overflow (past the extended range, or a value too
// large for the double field it is stored in) is recorded with code 200, 207
// or 205 and the current site. Only the first failure since the last
// resetFloatState() is kept: the operations after it go on with infinities
// and NaN, which change nothing recorded, and the caller reads the record when
// its computation is done. Nothing ends the process and nothing unwinds.
// Underflow and inexact results are ignored.
//
// The record, the current site and the floating-point environment belong to
// the calling thread: computations on several threads do not meet.
//
// Exactness of "the first failing operation" rests on two things:
//  * Each operation reads its operands after the previous flag test and is
//    tested before the next operation starts; the compiler cannot move the
//    arithmetic across the tests (see settle()).
//  * A formula is written as a left-to-right chain. The right operand of an
//    operator must be a named value or a constant: C++ leaves the order of the
//    two operands of `+` unspecified, so `(a*b) + (c*d)` does not compile here
//    and must be split into named steps.
#pragma once

#include <cfenv>
#include <cmath>

#include "runtime/extended.h"
#include "runtime/sites.h"

namespace korvanel {

inline constexpr int kCodeDivisionByZero = 200;
inline constexpr int kCodeOverflow = 205;
inline constexpr int kCodeInvalidOperation = 207;

// The first failed operation: code 0 while none has failed.
struct FloatFailure {
  int code = 0;
  site::Site site = 0;
};

// Names where a failure of the following operations is reported.
void setFloatSite(site::Site where);
// Sets the default environment (extended precision, round to nearest, no flags
// pending) and forgets any recorded failure.
void resetFloatState();
// Returns the first failure since the last resetFloatState().
FloatFailure floatFailure();
// Records a failure for the raised flags, unless one is recorded already.
void noteFloatFailure(int flags);
// Raises `flags` as the failing operation itself would have, and records
// them when each operation is tested: for a failure found by a test rather
// than by the hardware.
void raiseFloatFailure(int flags);
// Returns the failure flags raised since the last resetFloatState(). Nothing
// between may clear them: no C library call that saves and restores the
// environment (MinGW-w64's nearbyintl clears the x87 flags; its expl, logl,
// sinl, cosl and tanl keep them, measured under Wine).
int raisedFailureFlags();

// The engine's first pass is compiled a second time, as its own code, with
// KORVANEL_UNCHECKED_PASS defined: the same operations in the same order on
// the same x87 values, without the memory round trip and the flag test around
// each operation. It lives in namespace korvanel::unchecked, so the two
// compilations never meet; the failure flags it raises are sticky and read
// once at its end.
#if defined(KORVANEL_UNCHECKED_PASS)
#define KORVANEL_PASS_BEGIN namespace unchecked {
#define KORVANEL_PASS_END }
#else
#define KORVANEL_PASS_BEGIN
#define KORVANEL_PASS_END
#endif

KORVANEL_PASS_BEGIN

#if defined(KORVANEL_UNCHECKED_PASS)
// No site is named: a pass that fails is computed again, checked.
inline void setFloatSite(site::Site) {}
#endif

namespace detail {

inline constexpr int kFailFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Forces x to be computed and written to memory before this point and re-read
// after it. The memory clobber keeps it in order with the flag tests, which are
// calls the compiler cannot see into.
template <class T>
[[gnu::always_inline]] inline void settle(T& x) {
#if defined(KORVANEL_UNCHECKED_PASS)
  (void)x;
#else
  asm volatile("" : "+m"(x) : : "memory");
#endif
}

// A double rounded in memory, in both passes: the value stored in a field is
// the double, never the extended value it came from.
template <class T>
[[gnu::always_inline]] inline void roundInMemory(T& x) {
  asm volatile("" : "+m"(x) : : "memory");
}

[[gnu::always_inline]] inline void testFlags() {
#if !defined(KORVANEL_UNCHECKED_PASS)
  const int raised = std::fetestexcept(kFailFlags);
  if (raised != 0) [[unlikely]] {
    noteFloatFailure(raised);
  }
#endif
}

// For the C library's elementary functions, whose flags are not the same on
// every system (MinGW-w64's expl returns infinity for a huge argument and
// sinl NaN for an infinite one without raising anything): an infinite result
// from a finite argument counts as an overflow, a NaN from a non-NaN argument
// as an invalid operation, raised here whether or not the library did. A
// library that raised the right flag already is not changed by this: a
// division by zero (log 0) keeps its code, which takes precedence.
[[gnu::always_inline]] inline void raiseLibraryFailure(Extended x, Extended r) {
  if (__builtin_isinf(r) && __builtin_isfinite(x)) {
    std::feraiseexcept(FE_OVERFLOW);
  } else if (__builtin_isnan(r) && !__builtin_isnan(x)) {
    std::feraiseexcept(FE_INVALID);
  }
}

template <class F>
[[gnu::always_inline]] inline Extended checked1(Extended x, F f) {
  settle(x);
  Extended r = f(x);
  settle(r);
  testFlags();
  settle(r);
  return r;
}

template <class F>
[[gnu::always_inline]] inline Extended checkedLibrary(Extended x, F f) {
  return checked1(x, [f](Extended v) {
    const Extended r = f(v);
    raiseLibraryFailure(v, r);
    return r;
  });
}

template <class F>
[[gnu::always_inline]] inline Extended checked2(Extended x, Extended y, F f) {
  settle(x);
  settle(y);
  Extended r = f(x, y);
  settle(r);
  testFlags();
  settle(r);
  return r;
}

}  // namespace detail

// An extended value taking part in a checked formula.
class Ext {
 public:
  constexpr Ext() = default;
  constexpr Ext(Extended v) : v_(v) {}  // NOLINT: constants and fields widen implicitly
  constexpr Extended value() const { return v_; }

 private:
  Extended v_ = 0;
};

#define KORVANEL_EXT_OPERATOR(op)                                                        \
  [[gnu::always_inline]] inline Ext operator op(Ext a, const Ext& b) {                   \
    return detail::checked2(a.value(), b.value(), [](Extended x, Extended y) { return x op y; }); \
  }                                                                                      \
  [[gnu::always_inline]] inline Ext operator op(Ext a, Extended b) {                     \
    return detail::checked2(a.value(), b, [](Extended x, Extended y) { return x op y; }); \
  }                                                                                      \
  Ext operator op(Ext a, Ext&& b) = delete;

KORVANEL_EXT_OPERATOR(+)
KORVANEL_EXT_OPERATOR(-)
KORVANEL_EXT_OPERATOR(*)
KORVANEL_EXT_OPERATOR(/)
#undef KORVANEL_EXT_OPERATOR

inline Ext sin(Ext a) { return detail::checkedLibrary(a.value(), [](Extended x) { return sinl(x); }); }
inline Ext cos(Ext a) { return detail::checkedLibrary(a.value(), [](Extended x) { return cosl(x); }); }
inline Ext tan(Ext a) { return detail::checkedLibrary(a.value(), [](Extended x) { return tanl(x); }); }
inline Ext exp(Ext a) { return detail::checkedLibrary(a.value(), [](Extended x) { return expl(x); }); }
inline Ext log(Ext a) { return detail::checkedLibrary(a.value(), [](Extended x) { return logl(x); }); }
inline Ext atan(Ext a) { return detail::checkedLibrary(a.value(), [](Extended x) { return atanl(x); }); }
// The square root is the x87 instruction itself: correctly rounded, and an
// invalid operation for a negative operand on every platform (some C
// runtimes' sqrtl return NaN for it without raising the flag).
inline Ext sqrt(Ext a) {
  return detail::checked1(a.value(), [](Extended x) {
    asm("fsqrt" : "+t"(x));
    return x;
  });
}

// Rounds to double as a field is stored; a finite value beyond the double range
// is an overflow.
[[gnu::always_inline]] inline double store(Ext a) {
  Extended x = a.value();
  detail::settle(x);
  double d = static_cast<double>(x);
  detail::roundInMemory(d);
  detail::testFlags();
  detail::settle(d);
  return d;
}

KORVANEL_PASS_END

// Exact test for zero; a negative zero counts as zero.
constexpr bool isZero(double x) { return x == 0.0; }

}  // namespace korvanel
