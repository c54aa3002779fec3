// SPDX-License-Identifier: Apache-2.0
// The screen's bound for a whole batch at once. Every rule of screen.h
// gives a bound that grows with the magnitudes it reads (|a|, |b|, |v|) and
// shrinks only with a divisor's or a logarithm's argument's size. Evaluated
// once on magnitudes no lane exceeds, and on divisors no lane falls below,
// the same rules give, for each operation of the engine's steps, a bound E
// at least that of every lane (by induction along the steps, each lane's
// inputs bounded by the E before it). Those magnitudes come from interval
// arithmetic over the batch's own range of standard normals: each interval
// holds every lane's double value of its quantity, widened at each step by
// more than the rounding of the lane and of the interval's ends (an ulp, and
// 16 for a library function, which glibc keeps within 4).
//
// So a batch is screened in two passes: IntervalArithmetic runs the steps
// once on intervals, checks the conditions the rules need (a divisor clear of
// zero by a thousand times its bound, and the rest, as the lane-by-lane
// arithmetic checks them) for the whole batch, and records the bound E of
// each quantity the steps decide on (a Site: an input's sign, the water
// table's position, the width under the resultant, the margins); then
// PlainArithmetic runs the steps on the lanes in double alone and takes each
// decision with its site's E, as lane by lane with the lane's own bound,
// which E is at least. A batch whose intervals do not meet the conditions is
// screened lane by lane (screen_bounded.h). The lanes' values, and so their
// margins and verdicts, are those of the lane-by-lane arithmetic, bit for
// bit: the same operations in the same order. What the second pass takes
// from the first is named by its site, not by the order in which the
// operations happen to run.
//
// Internal linkage and no call into the standard library, as in
// screen_bounded.h.
#pragma once

#include <cstdint>

#include "study/reliability/screen.h"
#include "study/reliability/screen_bounded.h"

namespace korvanel::study::screen {
namespace {

// The bound of each site, as the interval pass found it for the batch.
struct SiteBounds {
  double e[kSiteCount] = {};
};

// The interval pass. V and M as in screen_bounded.h: M's functions, on the
// lanes of a vector, evaluate an interval's two ends.
template <class V, class M, int N>
struct IntervalArithmetic {
  static_assert(N >= 2, "an interval's two ends take two lanes");

  struct Interval {
    double lo = 0, hi = 0;
  };
  struct Bounded {
    Interval v;
    double e = 0;
  };
  // What the lanes of a mask may be: some of them true (`may`), all of them
  // (`must`).
  struct Mask {
    bool may = false, must = false;
    Mask operator~() const { return {!must, !may}; }
    Mask operator|(Mask o) const { return {may || o.may, must || o.must}; }
    Mask operator&(Mask o) const { return {may && o.may, must && o.must}; }
    Mask& operator|=(Mask o) { return *this = *this | o; }
  };

  // Set when a condition of the rules may fail in some lane: the batch is
  // then screened lane by lane.
  bool invalid = false;
  // The steps' lane-by-lane decisions are PlainArithmetic's: not kept here.
  Mask bad{};
  SiteBounds* sites = nullptr;
  const double* low = nullptr;   // each input's smallest standard normal in the batch
  const double* high = nullptr;  // and its largest
  const Bounded kPi = {{3.141592653589793, 3.141592653589793}, 0x1p-53 * 3.2};

  static double abs(double x) { return x < 0 ? -x : x; }
  static double max(double a, double b) { return a > b ? a : b; }
  static double min(double a, double b) { return a < b ? a : b; }
  // The largest and the smallest magnitude in an interval.
  static double mag(Interval x) { return max(abs(x.lo), abs(x.hi)); }
  static double mig(Interval x) { return x.lo > 0 ? x.lo : x.hi < 0 ? -x.hi : 0; }
  static Interval widened(Interval x, double relative) {
    return {x.lo - (relative * abs(x.lo) + kTiny), x.hi + (relative * abs(x.hi) + kTiny)};
  }
  static Interval hull(double a, double b, double c, double d) {
    return {min(min(a, b), min(c, d)), max(max(a, b), max(c, d))};
  }
  // f at both ends of x, through the lanes' own library.
  template <class F>
  static Interval ends(Interval x, F f) {
    V in{};
    for (int k = 0; k < N; ++k) in[k] = x.lo;
    in[1] = x.hi;
    const V out = f(in);
    return {out[0], out[1]};
  }

  // Each result's interval and bound must be finite (NaN fails too).
  Bounded checked(Interval v, double e) {
    if (!(v.lo >= -0x1p1022 && v.hi <= 0x1p1022 && v.lo <= v.hi && e < 0x1p1022)) invalid = true;
    return {v, e};
  }
  // An operation rounded once: its interval widened by an ulp (the lane's
  // rounding, and the ends' own), its bound by the rule's kOp |v| + kTiny.
  Bounded rounded(Interval v, double e) {
    const Interval w = widened(v, kOp);
    return checked(w, e + kOp * mag(w) + kTiny);
  }

  static Bounded exact(double x) { return {{x, x}, 0}; }
  Bounded add(Bounded a, Bounded b) { return rounded({a.v.lo + b.v.lo, a.v.hi + b.v.hi}, a.e + b.e); }
  Bounded sub(Bounded a, Bounded b) { return rounded({a.v.lo - b.v.hi, a.v.hi - b.v.lo}, a.e + b.e); }
  Bounded addc(Bounded a, double c) { return rounded({a.v.lo + c, a.v.hi + c}, a.e); }
  Bounded mulc(Bounded a, double c) {
    const Interval v = c < 0 ? Interval{a.v.hi * c, a.v.lo * c} : Interval{a.v.lo * c, a.v.hi * c};
    return rounded(v, abs(c) * a.e);
  }
  Bounded divc(Bounded a, double c) {
    const Interval v = c < 0 ? Interval{a.v.hi / c, a.v.lo / c} : Interval{a.v.lo / c, a.v.hi / c};
    return rounded(v, a.e / abs(c));
  }
  Bounded constantMinus(double c, Bounded a) { return rounded({c - a.v.hi, c - a.v.lo}, a.e); }
  Bounded mul(Bounded a, Bounded b) {
    const Interval v = hull(a.v.lo * b.v.lo, a.v.lo * b.v.hi, a.v.hi * b.v.lo, a.v.hi * b.v.hi);
    return rounded(v, mag(a.v) * b.e + mag(b.v) * a.e + a.e * b.e);
  }
  // The divisor clear of zero in every lane by a thousand times its bound.
  Bounded div(Bounded a, Bounded b) {
    const double size = mig(b.v);
    if (!(b.e * 1000 < size)) invalid = true;
    const Interval w = widened(hull(a.v.lo / b.v.lo, a.v.lo / b.v.hi, a.v.hi / b.v.lo, a.v.hi / b.v.hi), kOp);
    return checked(w, (a.e + mag(w) * b.e) / (size - b.e) + kOp * mag(w) + kTiny);
  }
  Bounded stored(Bounded a) {
    if (!(mag(a.v) + a.e < 0x1p1020)) invalid = true;
    return a;
  }

  // The functions on ranges where they are monotone; beyond them sine and
  // cosine take [-1, 1], and the others leave the batch to the lanes. A
  // lane's value lies within 4 ulp of the function at its argument, the
  // ends' within 4 of it at theirs: kFn (16 ulp) covers both.
  Bounded sin(Bounded a) {
    Interval v{-1, 1};
    if (a.v.lo >= -1.5707963 && a.v.hi <= 1.5707963) v = widened(ends(a.v, M::sin), kFn);
    return checked(v, a.e + kFn * mag(v) + kTiny);
  }
  Bounded cos(Bounded a) {
    Interval v{-1, 1};
    if (a.v.lo >= 0 && a.v.hi <= 3.1415926) {
      const Interval c = ends(a.v, M::cos);
      v = widened({c.hi, c.lo}, kFn);
    }
    return checked(v, a.e + kFn * mag(v) + kTiny);
  }
  Bounded tan(Bounded a) {
    if (!(a.v.lo > -1.5 && a.v.hi < 1.5)) invalid = true;
    const Interval v = widened(ends(a.v, M::tan), kFn);
    const double size = mag(v);
    if (!(size * a.e < 1e-3)) invalid = true;
    return checked(v, 2 * (1 + size * size) * a.e + kFn * size + kTiny);
  }
  Bounded exp(Bounded a) {
    if (!(a.v.hi < 700) || !(a.e < 1e-3)) invalid = true;
    const Interval v = widened(ends(a.v, M::exp), kFn);
    return checked(v, 1.001 * v.hi * a.e + kFn * v.hi + kTiny);
  }
  Bounded log(Bounded a) {
    if (!(a.e * 1000 < a.v.lo)) invalid = true;
    const Interval v = widened(ends(a.v, M::log), kFn);
    return checked(v, 1.001 * a.e / a.v.lo + kFn * mag(v) + kTiny);
  }
  void requirePositive(Bounded base) {
    if (!(base.v.lo > base.e * kSafety)) invalid = true;
  }

  // Computed as every lane computes it, whatever `where`: a condition it
  // fails counts only when some lane may take the value.
  template <class F>
  Bounded onlyWhere(Mask where, F compute) {
    const bool before = invalid;
    invalid = false;
    const Bounded value = compute();
    invalid = before || (invalid && where.may);
    return pick(where, value, exact(0));
  }
  static Bounded pick(Mask m, Bounded a, Bounded b) {
    if (m.must) return a;
    if (!m.may) return b;
    return {{min(a.v.lo, b.v.lo), max(a.v.hi, b.v.hi)}, max(a.e, b.e)};
  }

  static Mask constant(bool b) { return {b, b}; }
  Bounded drawn(int input, const double*) {
    const Interval v{low[input], high[input]};
    return checked(v, kQuantile * mag(v) + kTiny);
  }
  static Bounded magnitude(Bounded x) {
    if (x.v.lo >= 0) return x;
    if (x.v.hi <= 0) return {{-x.v.hi, -x.v.lo}, x.e};
    return {{0, mag(x.v)}, x.e};
  }
  static Mask negative(Bounded x) { return {x.v.lo < 0, x.v.hi < 0}; }
  static Mask nonzero(Bounded x) { return {!(x.v.lo == 0 && x.v.hi == 0), x.v.lo > 0 || x.v.hi < 0}; }
  static Mask nonPositive(Bounded x) { return {x.v.lo <= 0, x.v.hi <= 0}; }
  static Mask notPositive(Bounded x) { return nonPositive(x); }
  static Mask less(Bounded a, Bounded b) { return {a.v.lo < b.v.hi, a.v.hi < b.v.lo}; }
  static Mask lessEqual(Bounded a, Bounded b) { return {a.v.lo <= b.v.hi, a.v.hi <= b.v.lo}; }
  static Mask notLess(Bounded a, Bounded b) { return ~less(a, b); }
  static Bounded lowest(Bounded a, Bounded b, Bounded c) {
    return {{min(a.v.lo, min(b.v.lo, c.v.lo)), min(a.v.hi, min(b.v.hi, c.v.hi))}, max(a.e, max(b.e, c.e))};
  }

  // The decisions: the bound each site takes, for the lane pass.
  void record(Site site, double e) { sites->e[site] = max(sites->e[site], e); }
  static Mask notFar(Bounded) { return {}; }
  Mask uncertainSign(Bounded x, Site site) { return record(site, x.e), Mask{}; }
  Mask uncertainOrder(Bounded a, Bounded b, Site site) { return record(site, a.e + b.e), Mask{}; }
  Mask uncertainZero(Bounded x, Site site) { return record(site, x.e), Mask{}; }
  Mask baseNearZero(Bounded x, Site site) { return record(site, x.e), Mask{}; }
  Mask infiniteBound(Bounded x, Site site) { return record(site, x.e), Mask{}; }
  Mask certainlyWithin(Bounded x, double, double, Site site) { return record(site, x.e), Mask{true, true}; }
  void emit(Lane*, Mask, Mask, Mask, Bounded margin, Mask, Site site) { record(site, margin.e); }
};

// The lane pass: the lane-by-lane arithmetic's values, operation for
// operation, and its decisions with the bounds of the interval pass, whose
// conditions held for the whole batch.
template <class V, class M, int N>
struct PlainArithmetic : Lanes<V, N> {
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
    V v;
  };

  Mask bad{};
  const SiteBounds* sites = nullptr;
  const Bounded kPi = {all(3.141592653589793)};

  KORVANEL_SCREEN_INLINE static Bounded exact(double x) { return {all(x)}; }
  KORVANEL_SCREEN_INLINE static Bounded add(Bounded a, Bounded b) { return {a.v + b.v}; }
  KORVANEL_SCREEN_INLINE static Bounded sub(Bounded a, Bounded b) { return {a.v - b.v}; }
  KORVANEL_SCREEN_INLINE static Bounded addc(Bounded a, double c) { return {a.v + c}; }
  KORVANEL_SCREEN_INLINE static Bounded mulc(Bounded a, double c) { return {a.v * c}; }
  KORVANEL_SCREEN_INLINE static Bounded divc(Bounded a, double c) { return {a.v / c}; }
  KORVANEL_SCREEN_INLINE static Bounded constantMinus(double c, Bounded a) { return {c - a.v}; }
  KORVANEL_SCREEN_INLINE static Bounded mul(Bounded a, Bounded b) { return {a.v * b.v}; }
  KORVANEL_SCREEN_INLINE static Bounded div(Bounded a, Bounded b) { return {a.v / b.v}; }
  KORVANEL_SCREEN_INLINE static Bounded stored(Bounded a) { return a; }
  KORVANEL_SCREEN_INLINE static Bounded sin(Bounded a) { return {M::sin(a.v)}; }
  KORVANEL_SCREEN_INLINE static Bounded cos(Bounded a) { return {M::cos(a.v)}; }
  KORVANEL_SCREEN_INLINE static Bounded tan(Bounded a) { return {M::tan(a.v)}; }
  KORVANEL_SCREEN_INLINE static Bounded exp(Bounded a) { return {M::exp(a.v)}; }
  KORVANEL_SCREEN_INLINE static Bounded log(Bounded a) { return {M::log(a.v)}; }
  KORVANEL_SCREEN_INLINE static void requirePositive(Bounded) {}

  template <class F>
  KORVANEL_SCREEN_INLINE static Bounded onlyWhere(Mask where, F compute) {
    return pick(where, compute(), exact(0));
  }
  KORVANEL_SCREEN_INLINE static Bounded pick(Mask m, Bounded a, Bounded b) { return {choose(m, a.v, b.v)}; }

  KORVANEL_SCREEN_INLINE static Bounded drawn(int, const double* w) { return {L::load(w)}; }
  KORVANEL_SCREEN_INLINE static Bounded magnitude(Bounded x) { return {abs(x.v)}; }
  KORVANEL_SCREEN_INLINE static Bounded lowest(Bounded a, Bounded b, Bounded c) { return {L::lowestValue(a, b, c)}; }

  KORVANEL_SCREEN_INLINE double bound(Site site) const { return sites->e[site]; }
  KORVANEL_SCREEN_INLINE Mask uncertainSign(Bounded x, Site site) const {
    return ~(abs(x.v) > all(bound(site) * kSafety));
  }
  KORVANEL_SCREEN_INLINE Mask uncertainOrder(Bounded a, Bounded b, Site site) const {
    return ~(abs(a.v - b.v) > all(bound(site) * kSafety));
  }
  // Exact in every lane (a fixed input), or clearly away from zero.
  KORVANEL_SCREEN_INLINE Mask uncertainZero(Bounded x, Site site) const {
    return bound(site) == 0 ? constant(false) : ~(abs(x.v) > all(bound(site) * kSafety));
  }
  KORVANEL_SCREEN_INLINE Mask baseNearZero(Bounded x, Site site) const {
    return ~(x.v - all(bound(site) * kSafety) >= all(1e-6));
  }
  KORVANEL_SCREEN_INLINE Mask infiniteBound(Bounded, Site site) const {
    return constant(!(bound(site) * kSafety < __builtin_inf()));
  }
  KORVANEL_SCREEN_INLINE Mask certainlyWithin(Bounded x, double low, double high, Site site) const {
    const V reach = all(bound(site) * kSafety);
    return (x.v - reach >= all(low)) & (x.v + reach <= all(high));
  }
  KORVANEL_SCREEN_INLINE void emit(Lane* lanes, Mask undecided, Mask failed, Mask negativeTaken, Bounded margin,
                                   Mask noMargin, Site site) const {
    L::write(lanes, undecided, failed, negativeTaken, margin.v, noMargin, all(bound(site) * kSafety));
  }
};

}  // namespace
}  // namespace korvanel::study::screen
