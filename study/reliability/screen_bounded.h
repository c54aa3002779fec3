// SPDX-License-Identifier: Apache-2.0
// The screen's bounded arithmetic: each quantity a pair (value, bound) of
// vectors of N doubles, the bound on its distance from the exact engine's
// value by the rules of screen.h; `bad` marks the lanes the exact engine
// must compute: a divisor, a logarithm's argument or a stored field that the
// bound does not keep clear of its failing value. Included by the kernel,
// one compilation a vector width: everything here has internal linkage, and
// nothing from the standard library is called, so that no inline function
// compiled for a wider set can stand in for another at link time.
#pragma once

#include <cstdint>

#include "study/reliability/screen.h"

namespace korvanel::study::screen {
namespace {

// The quantities the steps decide on, each by name: an input's sign and
// range (kSiteInput + its number), whether the cohesion is zero, the water
// table's position against the base and against B below it, the width under
// the resultant, the lowest limit pressure, the margins, a fractional
// exponent's base. The interval pass (screen_batch.h) gives each the bound of
// a whole batch.
enum Site : int {
  kSiteInput = 0,
  kSiteCohesion = static_cast<int>(kMaxInputs),
  kSiteWaterTop,
  kSiteWaterBottom,
  kSiteWidth,
  kSiteLimit,
  kSiteBearing,
  kSiteSliding,
  kSiteExponentBase,
  kSiteCount
};

// Every step inlined into the kernel's loop: a step left out of line passes
// its pairs of vectors through memory. Not under ThreadSanitizer, where GCC 12
// stops with an internal error on the steps forced inline (in
// gimple_expand_vec_cond_expr, as on a vector ?:): that build checks the
// threads, not the speed.
#if defined(__SANITIZE_THREAD__)
#define KORVANEL_SCREEN_INLINE inline
#else
#define KORVANEL_SCREEN_INLINE [[gnu::always_inline]] inline
#endif

// What every arithmetic on lanes takes of its vectors: V, a vector of N
// doubles (GCC's vector extension), a value for all lanes, a choice lane by
// lane, the magnitude.
template <class V, int N>
struct Lanes {
  using Mask = decltype(V{} < V{});

  KORVANEL_SCREEN_INLINE static V all(double x) {
    V r{};
    for (int k = 0; k < N; ++k) r[k] = x;
    return r;
  }
  // Lane by lane, a where m is set and b elsewhere: by the bits, as GCC 12
  // under ThreadSanitizer cannot expand a vector ?: (an internal error).
  KORVANEL_SCREEN_INLINE static V choose(Mask m, V a, V b) { return (V)(((Mask)a & m) | ((Mask)b & ~m)); }
  KORVANEL_SCREEN_INLINE static V abs(V x) { return (V)((Mask)x & ~(Mask)all(-0.0)); }
  KORVANEL_SCREEN_INLINE static Mask constant(bool b) { return all(b ? 1.0 : 0.0) != 0; }
  // Lanes [0, N) of w.
  KORVANEL_SCREEN_INLINE static V load(const double* w) {
    V x{};
    for (int k = 0; k < N; ++k) x[k] = w[k];
    return x;
  }

  // What the engine's steps test of a quantity's value, lane by lane: B is
  // the quantity of an arithmetic on lanes, its value in `v`.
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask negative(const B& x) { return x.v < 0; }
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask nonzero(const B& x) { return x.v != 0; }
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask nonPositive(const B& x) { return x.v <= 0; }
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask notPositive(const B& x) { return ~(x.v > 0); }
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask less(const B& a, const B& b) { return a.v < b.v; }
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask lessEqual(const B& a, const B& b) { return a.v <= b.v; }
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask notLess(const B& a, const B& b) { return ~(a.v < b.v); }
  // Finite, and far from any overflow.
  template <class B>
  KORVANEL_SCREEN_INLINE static Mask notFar(const B& x) { return ~(abs(x.v) < 0x1p1000); }
  // The lowest of three values.
  template <class B>
  KORVANEL_SCREEN_INLINE static V lowestValue(const B& a, const B& b, const B& c) {
    const V v = choose(a.v < b.v, a.v, b.v);
    return choose(v < c.v, v, c.v);
  }

  // The lanes' outcomes: the margin (minus infinity where `noMargin`) and
  // its radius.
  KORVANEL_SCREEN_INLINE static void write(Lane* lanes, Mask undecided, Mask failed, Mask negativeTaken, V margin,
                                           Mask noMargin, V radius) {
    const V m = choose(noMargin, all(-__builtin_inf()), margin);
    for (int k = 0; k < N; ++k) {
      Lane& lane = lanes[k];
      lane.decided = undecided[k] == 0;
      lane.failed = failed[k] != 0;
      lane.negativeTaken = negativeTaken[k] != 0;
      lane.margin = m[k];
      lane.radius = radius[k];
    }
  }
};

// M: V's library functions, sin, cos, tan, exp and log, each lane within
// 4 ulp.
template <class V, class M, int N>
struct BoundedArithmetic : Lanes<V, N> {
  using L = Lanes<V, N>;
  using typename L::Mask;
  using L::abs;
  using L::all;
  using L::choose;
  using L::constant;
  using L::less;
  using L::lessEqual;
  using L::negative;
  using L::nonPositive;
  using L::nonzero;
  using L::notFar;
  using L::notLess;
  using L::notPositive;

  struct Bounded {
    V v, e;
  };

  Mask bad{};
  // pi to double precision: within 2^-53 of it, a further rounding.
  const Bounded kPi = {all(3.141592653589793), all(0x1p-53 * 3.2)};

  KORVANEL_SCREEN_INLINE static V max(V a, V b) { return choose(a > b, a, b); }
  KORVANEL_SCREEN_INLINE static Bounded exact(double x) { return {all(x), V{}}; }

  KORVANEL_SCREEN_INLINE static Bounded add(Bounded a, Bounded b) {
    const V v = a.v + b.v;
    return {v, a.e + b.e + kOp * abs(v) + kTiny};
  }
  KORVANEL_SCREEN_INLINE static Bounded sub(Bounded a, Bounded b) {
    const V v = a.v - b.v;
    return {v, a.e + b.e + kOp * abs(v) + kTiny};
  }
  // With a constant the engine holds exactly (a number of the formula, or a
  // fixed input).
  KORVANEL_SCREEN_INLINE static Bounded addc(Bounded a, double c) {
    const V v = a.v + c;
    return {v, a.e + kOp * abs(v) + kTiny};
  }
  KORVANEL_SCREEN_INLINE static Bounded mulc(Bounded a, double c) {
    const V v = a.v * c;
    return {v, (c < 0 ? -c : c) * a.e + kOp * abs(v) + kTiny};
  }
  KORVANEL_SCREEN_INLINE static Bounded divc(Bounded a, double c) {
    const V v = a.v / c;
    return {v, a.e / (c < 0 ? -c : c) + kOp * abs(v) + kTiny};
  }
  // c - a.
  KORVANEL_SCREEN_INLINE static Bounded constantMinus(double c, Bounded a) {
    const V v = c - a.v;
    return {v, a.e + kOp * abs(v) + kTiny};
  }
  KORVANEL_SCREEN_INLINE static Bounded mul(Bounded a, Bounded b) {
    const V v = a.v * b.v;
    return {v, abs(a.v) * b.e + abs(b.v) * a.e + a.e * b.e + kOp * abs(v) + kTiny};
  }
  KORVANEL_SCREEN_INLINE Bounded div(Bounded a, Bounded b) {
    const V size = abs(b.v);
    // A divisor within a thousandth of its bound of zero: the engine may
    // divide by zero, and the first-order bound no longer holds.
    bad |= ~(b.e * 1000 < size);
    const V v = a.v / b.v;
    return {v, (a.e + abs(v) * b.e) / (size - b.e) + kOp * abs(v) + kTiny};
  }
  // A field the engine stores: it must fit a double with room to spare,
  // or the engine's store overflows.
  KORVANEL_SCREEN_INLINE Bounded stored(Bounded a) {
    bad |= ~(abs(a.v) + a.e < 0x1p1020);
    return a;
  }

  // |sin'| and |cos'| are at most 1.
  KORVANEL_SCREEN_INLINE static Bounded sin(Bounded a) {
    const V v = M::sin(a.v);
    return {v, a.e + kFn * abs(v) + kTiny};
  }
  KORVANEL_SCREEN_INLINE static Bounded cos(Bounded a) {
    const V v = M::cos(a.v);
    return {v, a.e + kFn * abs(v) + kTiny};
  }
  // tan' = 1 + tan^2, whose relative change over the interval is about
  // 2 |tan| ea: kept below a thousandth, twice the derivative bounds it.
  KORVANEL_SCREEN_INLINE Bounded tan(Bounded a) {
    const V v = M::tan(a.v);
    bad |= ~(abs(v) * a.e < 1e-3);
    return {v, 2 * (1 + v * v) * a.e + kFn * abs(v) + kTiny};
  }
  // exp(a +- ea) = exp(a) exp(+-ea); |exp(ea) - 1| <= 1.001 ea for ea <= 1e-3.
  KORVANEL_SCREEN_INLINE Bounded exp(Bounded a) {
    const V v = M::exp(a.v);
    bad |= ~(a.e < 1e-3);
    return {v, 1.001 * v * a.e + kFn * v + kTiny};
  }
  // log' = 1 / a, kept within a thousandth over the interval.
  KORVANEL_SCREEN_INLINE Bounded log(Bounded a) {
    bad |= ~(a.e * 1000 < a.v);
    const V v = M::log(a.v);
    return {v, 1.001 * a.e / a.v + kFn * abs(v) + kTiny};
  }

  // The fractional power's base: clearly above zero, or the lane is the
  // engine's.
  KORVANEL_SCREEN_INLINE void requirePositive(Bounded base) { bad |= ~(base.v > base.e * kSafety); }

  // Whether x certainly lies in [low, high], the bound widened by kSafety.
  KORVANEL_SCREEN_INLINE static Mask certainlyWithin(Bounded x, double low, double high, Site) {
    const V reach = x.e * kSafety;
    return (x.v - reach >= low) & (x.v + reach <= high);
  }

  // A quantity the engine computes only in the lanes `where`: elsewhere 0,
  // and what would fail in it marks only those lanes.
  template <class F>
  KORVANEL_SCREEN_INLINE Bounded onlyWhere(Mask where, F compute) {
    const Mask outside = bad;
    bad = Mask{};
    const Bounded value = pick(where, compute(), exact(0));
    bad = outside | (bad & where);
    return value;
  }

  KORVANEL_SCREEN_INLINE static Bounded pick(Mask m, Bounded a, Bounded b) {
    return {choose(m, a.v, b.v), choose(m, a.e, b.e)};
  }

  // Input i's standard normals of lanes [at, at + N), from AS241 in double.
  KORVANEL_SCREEN_INLINE static Bounded drawn(int, const double* w) {
    const V x = L::load(w);
    return {x, kQuantile * abs(x) + kTiny};
  }
  KORVANEL_SCREEN_INLINE static Bounded magnitude(Bounded x) { return {abs(x.v), x.e}; }
  // The decisions, each with the quantity's own bound (the site names it for
  // the batch's bound of screen_batch.h). The sign of x, or of a - b, not
  // made certain by the bound:
  KORVANEL_SCREEN_INLINE static Mask uncertainSign(Bounded x, Site) { return ~(abs(x.v) > x.e * kSafety); }
  KORVANEL_SCREEN_INLINE static Mask uncertainOrder(Bounded a, Bounded b, Site) {
    return ~(abs(a.v - b.v) > (a.e + b.e) * kSafety);
  }
  // Whether x is zero, not made certain: exact, or clearly away from zero.
  KORVANEL_SCREEN_INLINE static Mask uncertainZero(Bounded x, Site) {
    return ~(x.e == 0 || abs(x.v) > x.e * kSafety);
  }
  // A fractional exponent's base 1 - H/V, kept above 1e-6.
  KORVANEL_SCREEN_INLINE static Mask baseNearZero(Bounded x, Site) { return ~(x.v - x.e * kSafety >= 1e-6); }
  KORVANEL_SCREEN_INLINE static Mask infiniteBound(Bounded x, Site) { return ~(x.e * kSafety < __builtin_inf()); }
  // The lowest of three: its bound the largest of theirs.
  KORVANEL_SCREEN_INLINE static Bounded lowest(Bounded a, Bounded b, Bounded c) {
    return {L::lowestValue(a, b, c), max(a.e, max(b.e, c.e))};
  }
  // The lanes' outcomes, each with its own radius.
  KORVANEL_SCREEN_INLINE static void emit(Lane* lanes, Mask undecided, Mask failed, Mask negativeTaken, Bounded margin,
                                          Mask noMargin, Site) {
    L::write(lanes, undecided, failed, negativeTaken, margin.v, noMargin, margin.e * kSafety);
  }
};

}  // namespace
}  // namespace korvanel::study::screen
