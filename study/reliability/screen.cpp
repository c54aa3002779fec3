// SPDX-License-Identifier: Apache-2.0
#include "study/reliability/screen.h"

#include <cmath>
#include <cstdint>

#include "engine/compute.h"
#include "engine/power.h"
#include "engine/water.h"
#include "model/bearing_results.h"
#include "model/fields.h"
#include "study/reliability/reliability.h"
#include <immintrin.h>

#include "study/reliability/screen_kernel.h"

namespace korvanel::study::screen {

#if defined(KORVANEL_SCREEN_AVX2)
void avx512Kernel(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes);
void avx2Kernel(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes);
#endif

namespace {

typedef double V2 __attribute__((vector_size(16)));

// Two lanes, each through the C library's scalar functions: the build for
// systems without glibc's vector functions (Windows).
struct ScalarMath {
  static V2 sin(V2 x) { return V2{std::sin(x[0]), std::sin(x[1])}; }
  static V2 cos(V2 x) { return V2{std::cos(x[0]), std::cos(x[1])}; }
  static V2 tan(V2 x) { return V2{std::tan(x[0]), std::tan(x[1])}; }
  static V2 exp(V2 x) { return V2{std::exp(x[0]), std::exp(x[1])}; }
  static V2 log(V2 x) { return V2{std::log(x[0]), std::log(x[1])}; }
  static V2 sqrt(V2 x) { return V2{std::sqrt(x[0]), std::sqrt(x[1])}; }
};

#if defined(KORVANEL_SCREEN_LIBMVEC)
// glibc's two-lane vector functions, which every x86-64 processor runs.
extern "C" {
V2 _ZGVbN2v_sin(V2);
V2 _ZGVbN2v_cos(V2);
V2 _ZGVbN2v_tan(V2);
V2 _ZGVbN2v_exp(V2);
V2 _ZGVbN2v_log(V2);
}
struct Sse2Math {
  static V2 sin(V2 x) { return _ZGVbN2v_sin(x); }
  static V2 cos(V2 x) { return _ZGVbN2v_cos(x); }
  static V2 tan(V2 x) { return _ZGVbN2v_tan(x); }
  static V2 exp(V2 x) { return _ZGVbN2v_exp(x); }
  static V2 log(V2 x) { return _ZGVbN2v_log(x); }
  static V2 sqrt(V2 x) { return _mm_sqrt_pd(x); }
};
#endif

void scalarKernel(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes) {
  kernel<V2, ScalarMath, 2>(setup, first, count, lanes);
}

}  // namespace

Kernel kernelScalar() { return scalarKernel; }

Kernel kernelSse2() {
#if defined(KORVANEL_SCREEN_LIBMVEC)
  return [](const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes) {
    kernel<V2, Sse2Math, 2>(setup, first, count, lanes);
  };
#else
  return nullptr;
#endif
}

Kernel kernelAvx512() {
#if defined(KORVANEL_SCREEN_AVX2)
  if (__builtin_cpu_supports("avx512f")) return avx512Kernel;
#endif
  return nullptr;
}

Kernel kernelAvx2() {
#if defined(KORVANEL_SCREEN_AVX2)
  if (__builtin_cpu_supports("avx2")) return avx2Kernel;
#endif
  return nullptr;
}

Kernel screenKernel() {
  static const Kernel chosen = [] {
    if (const Kernel k = kernelAvx512()) return k;
    if (const Kernel k = kernelAvx2()) return k;
    if (const Kernel k = kernelSse2()) return k;
    return kernelScalar();
  }();
  return chosen;
}

bool setupOf(const ReliabilityModel& model, const ReliabilityPoint& fixed, Setup& setup) {
  if (model.analysis != Analysis::kDrained || model.inputs.size() > kMaxInputs) return false;
  setup = Setup{};
  // The inputs in the order of FoundationCase's members, as Input numbers them.
  static constexpr double FoundationCase::*kMembers[kInputCount] = {
      &FoundationCase::Gam1, &FoundationCase::Gam2, &FoundationCase::GamW, &FoundationCase::omega,
      &FoundationCase::ko,   &FoundationCase::ni,   &FoundationCase::Fi,   &FoundationCase::V,
      &FoundationCase::H,    &FoundationCase::ecc,  &FoundationCase::D,    &FoundationCase::Zw,
      &FoundationCase::B,    &FoundationCase::C,    &FoundationCase::BsuL};
  for (int f = 0; f < kInputCount; ++f) setup.fixed[f] = fixed.input.*kMembers[f];
  setup.inputs = static_cast<int>(model.inputs.size());
  setup.seed = model.seed;
  for (std::size_t i = 0; i < model.inputs.size(); ++i) {
    const RandomInput& input = model.inputs[i];
    const Distribution& d = input.distribution;
    if (input.field >= kInputFields.size()) return false;  // cu: the undrained analysis only
    int field = -1;
    for (int f = 0; f < kInputCount; ++f) {
      if (kInputFields[input.field].member == kMembers[f]) field = f;
    }
    if (field < 0 || field == kBsuL) return false;
    if (d.kind == DistributionKind::kNormal) {
      setup.a[i] = d.parameters[0];
      setup.b[i] = d.parameters[1];
    } else if (d.kind == DistributionKind::kLognormal) {
      setup.lognormal[i] = true;
      setup.a[i] = d.derived[0];
      setup.b[i] = d.derived[1];
    } else {
      return false;
    }
    setup.field[i] = field;
    setup.random[field] = true;
  }
  for (std::size_t k = 0; k < model.cholesky.size(); ++k) setup.cholesky[k] = model.cholesky[k];

  // m depends on B/L alone: the engine's own bits at the point.
  BearingResults r;
  computeThroughVerdicts(fixed.input, r);
  if (!std::isfinite(r.m)) return false;
  setup.m = r.m;
  setup.mWhole = wholeExponent(r.m, setup.mPower);
  setup.mPlusOneWhole = wholeExponent(static_cast<long double>(r.m) + 1, setup.mPlusOnePower);
  if (!setup.random[kB] && !setup.random[kD] && !setup.random[kZw]) {
    switch (classifyWater(fixed.input.B, fixed.input.D, fixed.input.Zw)) {
      case WaterCase::AboveBase: setup.water = 0; break;
      case WaterCase::WithinB: setup.water = 1; break;
      case WaterCase::Deep: setup.water = 2; break;
    }
  }
  setup.limitState = model.limitState == LimitState::kBearing ? 0 : model.limitState == LimitState::kSliding ? 1 : 2;
  if (setup.limitState == 1) {
    setup.slidingBox = true;
    for (int f = 0; f < kInputCount; ++f) {
      if (setup.random[f]) continue;
      const double x = setup.fixed[f];
      if (!(x >= kBoxLow[f] && x <= kBoxHigh[f])) setup.slidingBox = false;
      if (f == kV && !(std::fabs(x) >= 1e-3)) setup.slidingBox = false;
    }
    // A fixed fractional exponent with 1 - H/V fixed too: the kernel checks
    // its base in the lanes, as for random H or V.
  }
  return true;
}

const Lane* Screener::run(std::uint64_t first, std::size_t count) {
  // Whole vectors: the lanes past `count` are computed and not read.
  constexpr std::size_t kWidest = 8;
  const std::size_t whole = (count + kWidest - 1) / kWidest * kWidest;
  kernel_(setup_, first, whole, lanes_);
  return lanes_;
}

}  // namespace korvanel::study::screen
