/* SPDX-License-Identifier: Apache-2.0
 * The floor of korvanel-study's Monte Carlo: the worked example's limit state
 * as a minimal C program would compute it, in double, with nothing around it.
 * The same draws as the screen (Random123's Philox-4x32-10, key the seed,
 * counter (sample, input pair); two 32-bit words a 53-bit uniform), the same
 * quantile (Wichura's AS241, every branch formed), the same vector functions
 * of glibc (libmvec), WIDTH lanes (8 built with -mavx512f, 4 with -mavx2; see
 * bench/floor.sh); no error bound, no exact engine, no histogram.
 *
 * Fi ~ normal(32, 2) degrees, V ~ normal(550, 55) kN/m; the rest as
 * examples/worked-example.txt gives them (the water table deep, C = 0, a
 * strip, m = 2). Bearing: V/B >= min(Qlim ideal, load, ground); sliding:
 * H >= V tan Fi; both: either.
 *
 *   floor SAMPLES [bearing|sliding|both]
 * prints the samples, the failures, the seconds and the samples a second.
 */
#define _POSIX_C_SOURCE 199309L
#include <Random123/philox.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kBatch = 64 };
static const double kGam1 = 18.5, kGam2 = 18.5, kEcc = 0.1, kH = 50, kB = 2, kD = 1.5, kOmegaDeg = 4;
static const double kPi = 3.141592653589793;

static void uniforms(uint64_t seed, uint64_t first, double* u) {
  const philox4x32_key_t key = {{(uint32_t)seed, (uint32_t)(seed >> 32)}};
  for (int s = 0; s < kBatch; ++s) {
    const uint64_t index = first + (uint64_t)s;
    const philox4x32_ctr_t counter = {{(uint32_t)index, (uint32_t)(index >> 32), 0, 0}};
    const philox4x32_ctr_t bits = philox4x32_R(philox4x32_rounds, counter, key);
    for (int k = 0; k < 2; ++k) {
      const uint64_t highBits = 0x4330000000000000u | bits.v[2 * k];
      const uint64_t lowBits = 0x4330000000000000u | (bits.v[2 * k + 1] >> 11);
      double high, low;
      memcpy(&high, &highBits, sizeof high);
      memcpy(&low, &lowBits, sizeof low);
      const double word = (high - 0x1p52) * 0x1p21 + (low - 0x1p52);
      const double uniform = (word + 0.5) * 0x1p-53;
      u[k * kBatch + s] = uniform < 1 - 0x1p-53 ? uniform : 1 - 0x1p-53;
    }
  }
}

#if WIDTH == 8
typedef double V __attribute__((vector_size(64)));
typedef long long M __attribute__((vector_size(64)));
#define VEC(f) _ZGVeN8v_##f
#else
typedef double V __attribute__((vector_size(32)));
typedef long long M __attribute__((vector_size(32)));
#define VEC(f) _ZGVdN4v_##f
#endif
V VEC(sin)(V);
V VEC(tan)(V);
V VEC(exp)(V);
V VEC(log)(V);

static V choose(M m, V a, V b) { return (V)(((M)a & m) | ((M)b & ~m)); }

static V root(V x) {
  for (int k = 0; k < WIDTH; ++k) x[k] = __builtin_sqrt(x[k]);
  return x;
}

/* AS241 (PPND16), every branch formed and the lane's own chosen. */
static V quantile(V p) {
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
  const V r = root(-VEC(log)(tail));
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
  return choose(choose(q < 0, -q, q) <= 0.425, central, signedOuter);
}

int main(int argc, char** argv) {
  const uint64_t samples = argc > 1 ? strtoull(argv[1], NULL, 10) : 10000000u;
  const char* name = argc > 2 ? argv[2] : "bearing";
  const int limitState = strcmp(name, "sliding") == 0 ? 1 : strcmp(name, "both") == 0 ? 2 : 0;
  const double omega = kOmegaDeg * kPi / 180;
  const double bq = __builtin_cos(omega) * (1 - __builtin_tan(omega)) * (1 - __builtin_tan(omega));
  const double bg = bq / __builtin_cos(omega);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  double u[2 * kBatch];
  uint64_t failed = 0;
  for (uint64_t first = 0; first < samples; first += kBatch) {
    uniforms(1, first, u);
    for (int at = 0; at < kBatch; at += WIDTH) {
      V pFi, pV;
      memcpy(&pFi, u + at, sizeof pFi);
      memcpy(&pV, u + kBatch + at, sizeof pV);
      const V fi = quantile(pFi) * 2 + 32;
      const V v = quantile(pV) * 55 + 550;
      const V phi = fi * kPi / 180;
      const V t = VEC(tan)(phi);
      M fails = (M)(v != v);
      if (limitState != 1) {
        const V s = VEC(sin)(phi);
        const V nq = VEC(exp)(t * kPi) * ((1 + s) / (1 - s));
        const V ng = t * ((nq + 1) * 2);
        const V overburden = kGam1 * kD * nq;
        const V selfWeight = kB * 0.5 * kGam2 * ng;
        const V ideal = overburden + selfWeight;
        const V base = 1 - kH / v;
        const V iq = base * base;
        const V ig = iq * base;
        const V loadOverburden = overburden * iq;
        const V loadSelfWeight = (kB - 2 * kEcc) * 0.5 * kGam2 * ng * ig;
        const V load = loadOverburden + loadSelfWeight;
        const V ground = loadOverburden * bq + loadSelfWeight * bg;
        V lowest = choose(ideal < load, ideal, load);
        lowest = choose(lowest < ground, lowest, ground);
        fails |= v / kB >= lowest;
      }
      if (limitState != 0) fails |= kH >= v * t;
      for (int k = 0; k < WIDTH; ++k) failed += fails[k] != 0;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = (double)(end.tv_sec - start.tv_sec) + 1e-9 * (double)(end.tv_nsec - start.tv_nsec);
  printf("floor: %llu samples, %llu failures, %.3f s, %.0f samples/s\n", (unsigned long long)samples,
         (unsigned long long)failed, seconds, (double)samples / seconds);
  return 0;
}
