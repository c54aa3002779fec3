// SPDX-License-Identifier: Apache-2.0
// A small MPFR number for the tests' independent references: at the x87
// extended precision (64-bit significand) by default, or at a chosen higher
// precision; each operation rounds once, to nearest, ties to even.
#pragma once

#include <mpfr.h>

namespace korvanel::testing {

class Mp {
 public:
  explicit Mp(long double x, mpfr_prec_t precision = 64) {
    mpfr_init2(v_, precision);
    mpfr_set_ld(v_, x, MPFR_RNDN);
  }
  Mp(const Mp& other) {
    mpfr_init2(v_, mpfr_get_prec(other.v_));
    mpfr_set(v_, other.v_, MPFR_RNDN);
  }
  Mp& operator=(const Mp& other) {
    mpfr_set_prec(v_, mpfr_get_prec(other.v_));
    mpfr_set(v_, other.v_, MPFR_RNDN);
    return *this;
  }
  ~Mp() { mpfr_clear(v_); }
  Mp operator*(const Mp& o) const { return apply(o, mpfr_mul); }
  Mp operator+(const Mp& o) const { return apply(o, mpfr_add); }
  Mp operator/(const Mp& o) const { return apply(o, mpfr_div); }
  Mp operator-(const Mp& o) const { return apply(o, mpfr_sub); }
  double toDouble() const { return mpfr_get_d(v_, MPFR_RNDN); }
  mpfr_ptr get() { return v_; }

 private:
  Mp apply(const Mp& o, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)) const {
    Mp r(0, mpfr_get_prec(v_));
    f(r.v_, v_, o.v_, MPFR_RNDN);
    return r;
  }
  mpfr_t v_;
};

}  // namespace korvanel::testing
