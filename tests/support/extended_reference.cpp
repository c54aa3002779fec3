// SPDX-License-Identifier: Apache-2.0
#include "tests/support/extended_reference.h"

#include <mpfr.h>

#include <utility>

namespace korvanel::testing {
namespace {

// The x87 extended format: 64 significand bits; MPFR exponents count the
// significand in [1/2, 1), so the largest finite value is below 2^16384 and
// the smallest subnormal is 2^-16445 = 0.5 * 2^-16444.
constexpr mpfr_prec_t kPrecision = 64;
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;

// One extended value. Every operation rounds once to the extended format.
class X {
 public:
  X() { mpfr_init2(v_, kPrecision); }
  X(double d) : X() { round(mpfr_set_d(v_, d, MPFR_RNDN)); }  // NOLINT: fields widen implicitly
  X(const X& other) : X() { mpfr_set(v_, other.v_, MPFR_RNDN); }
  X& operator=(const X& other) {
    mpfr_set(v_, other.v_, MPFR_RNDN);
    return *this;
  }
  ~X() { mpfr_clear(v_); }

  friend X operator+(const X& a, const X& b) { return apply(mpfr_add, a, b); }
  friend X operator-(const X& a, const X& b) { return apply(mpfr_sub, a, b); }
  friend X operator*(const X& a, const X& b) { return apply(mpfr_mul, a, b); }
  friend X operator/(const X& a, const X& b) { return apply(mpfr_div, a, b); }
  friend X sqrt(const X& a) {
    X r;
    r.round(mpfr_sqrt(r.v_, a.v_, MPFR_RNDN));
    return r;
  }
  friend bool operator<(const X& a, const X& b) { return mpfr_less_p(a.v_, b.v_) != 0; }
  friend bool operator<=(const X& a, const X& b) { return mpfr_lessequal_p(a.v_, b.v_) != 0; }

  // The value stored in a double field: the extended value rounded again.
  double stored() const { return mpfr_get_d(v_, MPFR_RNDN); }

 private:
  template <class Op>
  static X apply(Op op, const X& a, const X& b) {
    X r;
    r.round(op(r.v_, a.v_, b.v_, MPFR_RNDN));
    return r;
  }
  // Brings an exactly rounded 64-bit result into the extended exponent range,
  // with the double rounding a subnormal result gets on the x87.
  void round(int ternary) {
    const mpfr_exp_t savedMin = mpfr_get_emin();
    const mpfr_exp_t savedMax = mpfr_get_emax();
    mpfr_set_emin(kMinExponent);
    mpfr_set_emax(kMaxExponent);
    ternary = mpfr_check_range(v_, ternary, MPFR_RNDN);
    mpfr_subnormalize(v_, ternary, MPFR_RNDN);
    mpfr_set_emin(savedMin);
    mpfr_set_emax(savedMax);
  }

  mpfr_t v_;
};

enum class Water { Deep, WithinB, AboveBase };

Water classify(const FoundationCase& in) {
  if (X(in.Zw) < X(in.D)) return Water::AboveBase;
  if (X(in.B) + X(in.D) <= X(in.Zw)) return Water::Deep;
  return Water::WithinB;
}

// Gam2 over the dry thickness below the base, submerged Gam2 below the water
// table, averaged over the width.
X meanUnitWeight(const FoundationCase& in) {
  const X dry = X(in.Zw) - X(in.D);
  return (dry * X(in.Gam2) + (X(in.Gam2) - X(in.GamW)) * (X(in.B) - dry)) / X(in.B);
}

X overburden(Water water, const FoundationCase& in) {
  if (water != Water::AboveBase) return X(in.Gam1) * X(in.D);
  const X submerged = X(in.D) - X(in.Zw);
  return (X(in.D) - submerged) * X(in.Gam1) + (X(in.Gam1) - X(in.GamW)) * submerged;
}

X selfWeightUnit(Water water, const FoundationCase& in, double GamM) {
  switch (water) {
    case Water::Deep: return X(in.Gam2);
    case Water::WithinB: return X(GamM);
    case Water::AboveBase: break;
  }
  return X(in.Gam2) - X(in.GamW);
}

X plusWater(const X& soil, Water water, const FoundationCase& in) {
  if (water != Water::AboveBase) return soil;
  return soil + (X(in.D) - X(in.Zw)) * X(in.GamW);
}

X verticalStress(const FoundationCase& in) {
  const X half(0.5);
  if (X(in.Zw) < X(in.D)) {
    return X(in.Gam1) * X(in.Zw) + (X(in.Gam1) - X(in.GamW)) * (X(in.D) - X(in.Zw)) +
           (X(in.Gam2) - X(in.GamW)) * half * X(in.B);
  }
  if (half * X(in.B) + X(in.D) <= X(in.Zw)) {
    return X(in.Gam1) * X(in.D) + X(in.Gam2) * half * X(in.B);
  }
  const X dry = X(in.Zw) - X(in.D);
  return X(in.Gam1) * X(in.D) + dry * X(in.Gam2) + (X(in.Gam2) - X(in.GamW)) * (half * X(in.B) - dry);
}

}  // namespace

DerivedFields deriveFields(const FoundationCase& in, const BearingResults& s) {
  DerivedFields d;
  const Water water = classify(in);
  const X half(0.5);
  const X one(1.0);

  d.GamM = water == Water::WithinB ? meanUnitWeight(in).stored() : 0.0;
  const X q = overburden(water, in);
  const X gam = selfWeightUnit(water, in, d.GamM);
  const X cohesion = X(in.C) * X(s.Nc);

  d.QlimIdeal = plusWater(q * X(s.Nq) + cohesion + half * X(in.B) * gam * X(s.Ng), water, in).stored();

  d.Bred = (X(in.B) - X(2.0) * X(in.ecc)).stored();
  d.m = ((X(2.0) + X(in.BsuL)) / (one + X(in.BsuL))).stored();
  d.TanT = (X(in.H) / X(in.V)).stored();
  if (d.m == 2.0) {
    const X base = one - X(d.TanT);
    const X square = base * base;
    d.Iq = square.stored();
    d.Ig = (base * square).stored();
  }
  const double Iq = d.Iq.value_or(s.Iq);
  const double Ig = d.Ig.value_or(s.Ig);
  const X selfWeight = half * X(d.Bred) * gam * X(s.Ng);

  d.QlimLoad = plusWater(q * X(s.Nq) * X(Iq) + cohesion * X(s.Ic) + selfWeight * X(Ig), water, in).stored();
  d.QlimGround = plusWater(q * X(s.Nq) * X(Iq) * X(s.Bq) + cohesion * X(s.Ic) * X(s.Bc) +
                               selfWeight * X(Ig) * X(s.Bg),
                           water, in)
                     .stored();
  d.Qese = (X(in.V) / X(in.B)).stored();

  d.SigPv = verticalStress(in).stored();
  d.SigPh = (X(d.SigPv) * X(in.ko)).stored();
  d.SigPm = ((X(d.SigPv) + X(d.SigPh)) / X(2.0)).stored();
  d.E = (sqrt(X(d.SigPm)) * X(3500.0)).stored();
  d.G = (X(d.E) / ((one + X(in.ni)) * X(2.0))).stored();
  return d;
}

}  // namespace korvanel::testing
