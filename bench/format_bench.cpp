// SPDX-License-Identifier: Apache-2.0
// formatReal against snprintf("%7.3Lf") and ("%7.2Lf") on the same values: a
// fixed, seeded mix of report-like magnitudes (factors, pressures, moduli).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "console/format_real.h"

namespace {

// Both benchmarks fetch this reference before their timed loops, so the one-time construction
// stays out of the timings, and the fixed seed gives them identical values.
const std::vector<double>& reportValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> exponent(-3, 5);  // 0.001 to 100000
    std::bernoulli_distribution negative(0.1);
    std::vector<double> v(4096);
    // Drawing the exponent uniformly spreads magnitudes evenly over the decades; an exponent of 2
    // with a negative draw gives -100.
    for (double& x : v) x = (negative(rng) ? -1 : 1) * std::pow(10.0, exponent(rng));
    return v;
  }();
  return values;
}

void BM_FormatReal(benchmark::State& state) {
  const int decimals = static_cast<int>(state.range(0));
  const std::vector<double>& values = reportValues();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division, 4096 & 4095 being 0; it must stay one less than
    // the vector's size, a power of two.
    korvanel::RealText text = korvanel::formatRealText(values[i++ & 4095], 7, decimals);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatReal)->Arg(3)->Arg(2);

void BM_SnprintfLf(benchmark::State& state) {
  const char* format = state.range(0) == 3 ? "%7.3Lf" : "%7.2Lf";
  const std::vector<double>& values = reportValues();
  std::size_t i = 0;
  char text[128];
  for (auto _ : state) {
    // The L in the format requires a long double argument, hence the cast.
    const int n = std::snprintf(text, sizeof text, format, static_cast<long double>(values[i++ & 4095]));
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SnprintfLf)->Arg(3)->Arg(2);

}  // namespace
