// SPDX-License-Identifier: Apache-2.0
// The screen's kernel, included by one source a vector width, each compiled
// for its own instruction set: the draws of a batch, the inputs, and the
// engine's steps up to its verdicts in bounded arithmetic
// (screen_bounded.h), a branch the bound does not make certain marking its
// lane for the exact engine. Internal linkage throughout, as there.
#pragma once

#include <Random123/philox.h>

#include <cstdint>
#include <cstring>

#include "study/reliability/screen.h"
#include "study/reliability/screen_batch.h"
#include "study/reliability/screen_bounded.h"
#include "study/reliability/uniform.h"

namespace korvanel::study::screen {
namespace {

// Wichura's AS241 (PPND16), Applied Statistics 37 (1988) 477-484: the
// standard normal's quantile to about 1e-16, every branch formed and the
// lane's own chosen.
template <class V, class M, int N>
KORVANEL_SCREEN_INLINE V quantile(V p) {
  using L = Lanes<V, N>;
  const auto choose = L::choose;
  const V q = p - 0.5;
  const V r1 = 0.180625 - q * q;
  const V central =
      q *
      (((((((2.5090809287301226727e+3 * r1 + 3.3430575583588128105e+4) * r1 + 6.7265770927008700853e+4) * r1 +
           4.5921953931549871457e+4) * r1 + 1.3731693765509461125e+4) * r1 + 1.9715909503065514427e+3) * r1 +
        1.3314166789178437745e+2) * r1 + 3.3871328727963666080e+0) /
      (((((((5.2264952788528545610e+3 * r1 + 2.8729085735721942674e+4) * r1 + 3.9307895800092710610e+4) * r1 +
           2.1213794301586595867e+4) * r1 + 5.3941960214247511077e+3) * r1 + 6.8718700749205790830e+2) * r1 +
        4.2313330701600911252e+1) * r1 + 1.0);
  const V tail = choose(q < 0, p, 1 - p);
  V r = -M::log(tail);
  r = M::sqrt(r);
  const V r2 = r - 1.6;
  const V near =
      (((((((7.74545014278341407640e-4 * r2 + 2.27238449892691845833e-2) * r2 + 2.41780725177450611770e-1) * r2 +
           1.27045825245236838258e+0) * r2 + 3.64784832476320460504e+0) * r2 + 5.76949722146069140550e+0) * r2 +
        4.63033784615654529590e+0) * r2 + 1.42343711074968357734e+0) /
      (((((((1.05075007164441684324e-9 * r2 + 5.47593808499534494600e-4) * r2 + 1.51986665636164571966e-2) * r2 +
           1.48103976427480074590e-1) * r2 + 6.89767334985100004550e-1) * r2 + 1.67638483018380384940e+0) * r2 +
        2.05319162663775882187e+0) * r2 + 1.0);
  const V r3 = r - 5;
  const V far =
      (((((((2.01033439929228813265e-7 * r3 + 2.71155556874348757815e-5) * r3 + 1.24266094738807843860e-3) * r3 +
           2.65321895265761230930e-2) * r3 + 2.96560571828504891230e-1) * r3 + 1.78482653991729133580e+0) * r3 +
        5.46378491116411436990e+0) * r3 + 6.65790464350110377720e+0) /
      (((((((2.04426310338993978564e-15 * r3 + 1.42151175831644588870e-7) * r3 + 1.84631831751005468180e-5) * r3 +
           7.86869131145613259100e-4) * r3 + 1.48753612908506148525e-2) * r3 + 1.36929880922735805310e-1) * r3 +
        5.99832206555887937690e-1) * r3 + 1.0);
  const V outer = choose(r <= 5, near, far);
  const V signedOuter = choose(q < 0, -outer, outer);
  return choose(L::abs(q) <= 0.425, central, signedOuter);
}

// The engine's steps on a batch, in the arithmetic A: lane by lane with each
// lane's own bound (BoundedArithmetic), once on the batch's intervals
// (IntervalArithmetic), or on the lanes with the batch's bounds
// (PlainArithmetic). Whatever differs between lanes is chosen by masks:
// the steps taken depend on the setup alone.
template <class A>
struct Screen : A {
  using typename A::Bounded;
  using typename A::Mask;
  using A::add;
  using A::addc;
  using A::bad;
  using A::constant;
  using A::constantMinus;
  using A::cos;
  using A::div;
  using A::divc;
  using A::exact;
  using A::exp;
  using A::kPi;
  using A::log;
  using A::mul;
  using A::mulc;
  using A::onlyWhere;
  using A::pick;
  using A::sin;
  using A::stored;
  using A::sub;
  using A::tan;

  // Xc = Xq - (1 - Xq) / (tan phi Nc).
  KORVANEL_SCREEN_INLINE Bounded cohesionFactor(Bounded overburden, Bounded tanPhi, Bounded nc) {
    const Bounded complement = constantMinus(1, overburden);
    const Bounded divisor = mul(tanPhi, nc);
    const Bounded correction = div(complement, divisor);
    return sub(overburden, correction);
  }

  // The engine's power: a whole exponent by repeated squaring, in the same
  // order; any other by exp(m ln x) on a base clearly above zero.
  KORVANEL_SCREEN_INLINE Bounded power(Bounded base, bool whole, std::int64_t n, Bounded exponent) {
    if (whole) {
      if (n == 0) return exact(1);
      auto bits = static_cast<std::uint64_t>(n < 0 ? -n : n);
      // The engine's first product is 1 times a power of the base: exact.
      Bounded result = exact(1), p = base;
      bool first = true;
      for (;;) {
        if ((bits & 1u) != 0) {
          result = first ? p : mul(result, p);
          first = false;
        }
        bits >>= 1;
        if (bits == 0) break;
        p = mul(p, p);
      }
      return n < 0 ? div(exact(1), result) : result;
    }
    this->requirePositive(base);
    return exp(mul(exponent, log(base)));
  }

  // Bq = cos omega (1 - tan omega)^2 and Bg = Bq / cos omega.
  KORVANEL_SCREEN_INLINE void ground(Bounded omegaDegrees, Bounded& bq, Bounded& bg) {
    const Bounded omega = divc(mul(kPi, omegaDegrees), 180);
    const Bounded complement = constantMinus(1, tan(omega));
    const Bounded cosOmega = cos(omega);
    bq = stored(mul(cosOmega, mul(complement, complement)));
    bg = stored(div(bq, cosOmega));
  }

  // What depends on fixed inputs alone, once a batch: the inputs (the random
  // ones are written by every run), and the ground's factors when omega is
  // fixed.
  Bounded in[kInputCount];
  Bounded groundBq{}, groundBg{};
  Mask groundBad{};
  KORVANEL_SCREEN_INLINE void prepare(const Setup& setup) {
    for (int f = 0; f < kInputCount; ++f) in[f] = exact(setup.fixed[f]);
    if (setup.random[kOmega]) return;
    bad = Mask{};
    ground(exact(setup.fixed[kOmega]), groundBq, groundBg);
    groundBad = bad;
  }

  // Lanes [at, at + the arithmetic's width) of the batch; `w` holds input
  // i's standard normals from w[i * kBatch].
  KORVANEL_SCREEN_INLINE void run(const Setup& setup, const double* w, std::size_t at, Lane* lanes) {
    bad = Mask{};
    Mask negative = constant(false);

    // The standard normals w, correlated as z = L w, then each input.
    Bounded normal[kMaxInputs];
    for (int i = 0; i < setup.inputs; ++i) {
      normal[i] = this->drawn(i, w + static_cast<std::size_t>(i) * kBatch + at);
      Bounded z = exact(0);
      for (int j = 0; j <= i; ++j) z = add(z, mulc(normal[j], setup.cholesky[i * setup.inputs + j]));
      Bounded x = addc(mulc(z, setup.b[i]), setup.a[i]);
      if (setup.lognormal[i]) x = exp(x);
      const int field = setup.field[i];
      const Site site = static_cast<Site>(kSiteInput + i);
      if (field == kH || field == kEcc) {
        // A negative load or eccentricity is taken by its magnitude: the
        // sign must be certain.
        bad |= this->uncertainSign(x, site);
        negative |= this->negative(x);
        x = this->magnitude(x);
      }
      bad |= this->notFar(x);  // finite, and far from any overflow
      in[field] = x;
    }

    if (setup.slidingBox) {
      slidingInBox(setup, negative, at, lanes);
      return;
    }

    // Factors.
    const Bounded phi = divc(mul(kPi, in[kFi]), 180);
    const Bounded sinPhi = sin(phi);
    const Bounded kpAbove = addc(sinPhi, 1);
    const Bounded kpBelow = constantMinus(1, sinPhi);
    const Bounded kp = stored(div(kpAbove, kpBelow));
    const Bounded tanPhi = tan(phi);
    const Bounded nq = stored(mul(exp(mul(tanPhi, kPi)), kp));
    // Without cohesion the engine sets Nc, Ic and Bc to 0 and computes
    // nothing of them: what fails there fails no lane without it, and a
    // point without cohesion skips them here too. With cohesion random, the
    // branch must be certain.
    const bool cohesionless = !setup.random[kC] && setup.fixed[kC] == 0;
    const Mask withCohesion = this->nonzero(in[kC]);
    bad |= this->uncertainZero(in[kC], kSiteCohesion);
    const Bounded zero = exact(0);
    Bounded nc = zero;
    if (!cohesionless) {
      nc = onlyWhere(withCohesion, [&] {
        const Bounded inverse = div(exact(1), tanPhi);
        return stored(mul(inverse, addc(nq, -1)));
      });
    }
    const Bounded ng = stored(mul(tanPhi, mulc(addc(nq, 1), 2)));

    // The water table: above the base, within B below it, or deeper; fixed
    // at the point unless B, D or Zw is random, and then a position within
    // the bounds of a threshold leaves the lane to the engine.
    const Bounded &B = in[kB], &D = in[kD], &Zw = in[kZw];
    Mask above, deep;
    if (setup.water >= 0) {
      above = constant(setup.water == 0);
      deep = constant(setup.water == 2);
    } else {
      above = this->less(Zw, D);
      bad |= this->uncertainOrder(Zw, D, kSiteWaterTop);
      const Bounded bottom = add(B, D);
      deep = ~above & this->lessEqual(bottom, Zw);
      bad |= ~above & this->uncertainOrder(bottom, Zw, kSiteWaterBottom);
    }
    const Mask within = ~above & ~deep;

    // Mean unit weight over B when the table is within it; the overburden
    // at the base, the soil below the table submerged; the unit weight under
    // the base; the water's term when the table is above the base. Only the
    // position's own when it is fixed.
    Bounded q, gam, waterTerm = zero;
    const auto meanUnitWeight = [&] {
      const Bounded dry = sub(Zw, D);
      const Bounded submergedWeight = sub(in[kGam2], in[kGamW]);
      const Bounded wetHeight = sub(B, dry);
      const Bounded wetWeight = mul(submergedWeight, wetHeight);
      const Bounded dryWeight = mul(dry, in[kGam2]);
      return stored(div(add(dryWeight, wetWeight), B));
    };
    const auto overburdenAbove = [&] {
      const Bounded submergedDepth = sub(D, Zw);
      const Bounded dry = mul(sub(D, submergedDepth), in[kGam1]);
      const Bounded wet = mul(sub(in[kGam1], in[kGamW]), submergedDepth);
      return add(dry, wet);
    };
    const auto overburdenDry = [&] { return mul(in[kGam1], D); };
    switch (setup.water) {
      case 0:
        q = overburdenAbove();
        gam = sub(in[kGam2], in[kGamW]);
        waterTerm = mul(sub(D, Zw), in[kGamW]);
        break;
      case 1:
        q = overburdenDry();
        gam = meanUnitWeight();
        break;
      case 2:
        q = overburdenDry();
        gam = in[kGam2];
        break;
      default: {
        const Bounded gamM = onlyWhere(within, meanUnitWeight);
        const Bounded qAbove = overburdenAbove();
        const Bounded qDry = overburdenDry();
        q = pick(above, qAbove, qDry);
        const Bounded submerged = sub(in[kGam2], in[kGamW]);
        gam = pick(deep, in[kGam2], pick(within, gamM, submerged));
        waterTerm = mul(sub(D, Zw), in[kGamW]);
      }
    }
    const auto withWater = [&](Bounded soil) {
      return setup.water > 0 ? soil : pick(above, add(soil, waterTerm), soil);
    };

    // The ideal limit.
    const Bounded overburden = mul(q, nq);
    const Bounded cohesion = mul(in[kC], nc);
    const Bounded firstTerms = cohesionless ? overburden : add(overburden, cohesion);
    const Bounded selfWeight = mul(mul(mulc(B, 0.5), gam), ng);
    const Bounded qlimIdeal = stored(withWater(add(firstTerms, selfWeight)));

    // The eccentric and inclined load.
    const Bounded bred = stored(sub(B, mulc(in[kEcc], 2)));
    const Bounded m = exact(setup.m);
    const Bounded tanT = stored(div(in[kH], in[kV]));
    const Bounded base = constantMinus(1, tanT);
    const Bounded iq = stored(power(base, setup.mWhole, setup.mPower, m));
    Bounded ic = zero;
    if (!cohesionless) ic = onlyWhere(withCohesion, [&] { return stored(cohesionFactor(iq, tanPhi, nc)); });
    const Bounded ig = stored(power(base, setup.mPlusOneWhole, setup.mPlusOnePower, addc(m, 1)));
    const Bounded loadOverburden = mul(overburden, iq);
    const Bounded loadCohesion = mul(cohesion, ic);
    const Bounded loadSelfWeight = mul(mul(mul(mulc(bred, 0.5), gam), ng), ig);
    const Bounded loadFirstTerms = cohesionless ? loadOverburden : add(loadOverburden, loadCohesion);
    const Bounded qlimLoad = stored(withWater(add(loadFirstTerms, loadSelfWeight)));

    // The inclined ground: with omega fixed, Bq and Bg as prepared.
    Bounded bq = groundBq, bg = groundBg;
    if (setup.random[kOmega]) {
      ground(in[kOmega], bq, bg);
    } else {
      bad |= groundBad;
    }
    Bounded bc = zero;
    if (!cohesionless) bc = onlyWhere(withCohesion, [&] { return stored(cohesionFactor(bq, tanPhi, nc)); });
    const Bounded groundOverburden = mul(loadOverburden, bq);
    const Bounded groundFirstTerms = cohesionless ? groundOverburden : add(groundOverburden, mul(loadCohesion, bc));
    const Bounded groundSelfWeight = mul(loadSelfWeight, bg);
    const Bounded qlimGround = stored(withWater(add(groundFirstTerms, groundSelfWeight)));

    const Bounded qese = stored(div(in[kV], B));

    // The lowest limit: its bound the largest of the three.
    const Bounded qlimMin = this->lowest(qlimIdeal, qlimLoad, qlimGround);

    // No base under the resultant, or no bearing at all: certain either way.
    bad |= this->uncertainSign(bred, kSiteWidth) | this->uncertainSign(qlimMin, kSiteLimit);
    // No downward vertical load, or one inclined at 45 degrees or more: no
    // bearing resistance to count on, a failure the exact engine names.
    if (setup.limitState != 1) bad |= this->notPositive(in[kV]) | this->notLess(in[kH], in[kV]);
    const Mask noBase = this->nonPositive(bred) | this->nonPositive(qlimMin);
    const Bounded bearing = sub(qlimMin, qese);
    // Sliding: V tan phi - H, where the limit state takes it.
    const Bounded sliding = setup.limitState == 0 ? zero : sub(mul(in[kV], tanPhi), in[kH]);
    const Mask bearingFails = noBase | this->nonPositive(bearing);
    const Mask bearingUncertain = ~noBase & this->uncertainSign(bearing, kSiteBearing);
    Mask failed, uncertain;
    switch (setup.limitState) {
      case 0:  // bearing
        failed = bearingFails;
        uncertain = bearingUncertain;
        break;
      case 1:  // sliding
        failed = this->nonPositive(sliding);
        uncertain = this->uncertainSign(sliding, kSiteSliding);
        break;
      default:  // either
        failed = bearingFails | this->nonPositive(sliding);
        uncertain = bearingUncertain | this->uncertainSign(sliding, kSiteSliding);
        break;
    }
    const bool slidingMargin = setup.limitState == 1;
    const Bounded& margin = slidingMargin ? sliding : bearing;
    const Site marginSite = slidingMargin ? kSiteSliding : kSiteBearing;
    const Mask noMargin = slidingMargin ? constant(false) : noBase;
    // A bound that is not finite decides nothing.
    uncertain |= this->infiniteBound(margin, marginSite) & ~noMargin;
    bad |= uncertain;
    this->emit(lanes + at, bad, failed, negative, margin, noMargin, marginSite);
  }

  // Sliding alone, for a setup whose fixed inputs lie in the box where the
  // engine's steps up to its verdicts cannot fail (see Setup::slidingBox):
  // a lane whose random inputs lie in it too has the engine's outcome from
  // V tan phi - H alone; the others go to the exact engine.
  KORVANEL_SCREEN_INLINE void slidingInBox(const Setup& setup, Mask negative, std::size_t at, Lane* lanes) {
    for (int i = 0; i < setup.inputs; ++i) {
      const int f = setup.field[i];
      const Bounded& x = in[f];
      const Site site = static_cast<Site>(kSiteInput + i);
      bad |= ~this->certainlyWithin(x, kBoxLow[f], kBoxHigh[f], site);
      // |V| at least a thousandth: H/V and V/B stay finite.
      if (f == kV) {
        bad |= ~(this->certainlyWithin(x, 1e-3, kBoxHigh[f], site) |
                 this->certainlyWithin(x, kBoxLow[f], -1e-3, site));
      }
    }
    const Bounded phi = divc(mul(kPi, in[kFi]), 180);
    const Bounded tanPhi = tan(phi);
    // A fractional exponent m takes the logarithm of 1 - H/V: kept above
    // zero.
    if (!setup.mWhole || !setup.mPlusOneWhole) {
      const Bounded base = constantMinus(1, div(in[kH], in[kV]));
      bad |= this->baseNearZero(base, kSiteExponentBase);
    }
    const Bounded sliding = sub(mul(in[kV], tanPhi), in[kH]);
    const Mask failed = this->nonPositive(sliding);
    bad |= this->uncertainSign(sliding, kSiteSliding) | this->infiniteBound(sliding, kSiteSliding);
    this->emit(lanes + at, bad, failed, negative, sliding, constant(false), kSiteSliding);
  }
};

// The uniforms of samples [first, first + count), input i of sample s at
// u[i * kBatch + s]: Random123's Philox-4x32-10 (its C interface, whose
// functions are static) with counter (index, block) and key `seed`, each two
// 32-bit words a 53-bit word centred in its interval, exactly as the engine's
// path draws them (uniformsOf in reliability.cpp). A loop over the samples,
// so that the compiler can run it a vector of samples at a time.
inline void uniformsOf(std::uint64_t seed, std::uint64_t first, std::size_t count, int inputs, double* u) {
  const philox4x32_key_t key = {{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}};
  for (int block = 0; 2 * block < inputs; ++block) {
    double* const even = u + static_cast<std::size_t>(2 * block) * kBatch;
    double* const odd = 2 * block + 1 < inputs ? even + kBatch : even;  // a lone last input: written twice
    for (std::size_t s = 0; s < count; ++s) {
      const std::uint64_t index = first + s;
      const philox4x32_ctr_t counter = {{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32),
                                         static_cast<std::uint32_t>(block), 0}};
      const philox4x32_ctr_t bits = philox4x32_R(philox4x32_rounds, counter, key);
      double pair[2];
      for (int k = 0; k < 2; ++k) pair[k] = uniformOfWords(bits.v[2 * k], bits.v[2 * k + 1]);
      even[s] = pair[0];
      odd[s] = 2 * block + 1 < inputs ? pair[1] : pair[0];
    }
  }
}

// The screen of samples [first, first + count): their standard normals,
// then the engine's steps on the batch's bounds where its intervals meet the
// rules' conditions, else lane by lane.
template <class V, class M, int N>
void kernel(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes) {
  double w[kMaxInputs * kBatch];
  uniformsOf(setup.seed, first, count, setup.inputs, w);
  // The standard normals in place of their uniforms, and each input's range
  // over the batch.
  double low[kMaxInputs], high[kMaxInputs];
  for (int i = 0; i < setup.inputs; ++i) {
    double* const column = w + static_cast<std::size_t>(i) * kBatch;
    V lowest = Lanes<V, N>::all(__builtin_inf()), highest = -lowest;
    for (std::size_t at = 0; at < count; at += N) {
      V p{};
      for (int k = 0; k < N; ++k) p[k] = column[at + static_cast<std::size_t>(k)];
      const V x = quantile<V, M, N>(p);
      for (int k = 0; k < N; ++k) column[at + static_cast<std::size_t>(k)] = x[k];
      lowest = Lanes<V, N>::choose(x < lowest, x, lowest);
      highest = Lanes<V, N>::choose(x > highest, x, highest);
    }
    low[i] = lowest[0];
    high[i] = highest[0];
    for (int k = 1; k < N; ++k) {
      low[i] = lowest[k] < low[i] ? lowest[k] : low[i];
      high[i] = highest[k] > high[i] ? highest[k] : high[i];
    }
  }
  if (setup.batchBound) {
    SiteBounds sites;
    Screen<IntervalArithmetic<V, M, N>> intervals;
    intervals.sites = &sites;
    intervals.low = low;
    intervals.high = high;
    intervals.prepare(setup);
    intervals.run(setup, w, 0, lanes);
    if (!intervals.invalid) {
      Screen<PlainArithmetic<V, M, N>> s;
      s.sites = &sites;
      s.prepare(setup);
      for (std::size_t at = 0; at < count; at += N) s.run(setup, w, at, lanes);
      return;
    }
  }
  Screen<BoundedArithmetic<V, M, N>> s;
  s.prepare(setup);
  for (std::size_t at = 0; at < count; at += N) s.run(setup, w, at, lanes);
}

}  // namespace
}  // namespace korvanel::study::screen

#undef KORVANEL_SCREEN_INLINE
