// SPDX-License-Identifier: Apache-2.0
// parseNumber against strtold on the same tokens: short decimals as typed at
// the prompts, exponents, and long digit strings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_input.h"

namespace {

// The index is unchecked: kind must be 0, 1 or 2, as the registered Args are. The 30-digit token
// in the last set exceeds 64 bits, so parseNumber has to leave its integer arithmetic for extended
// there.
const std::vector<std::string>& tokens(int kind) {
  static const std::vector<std::vector<std::string>> sets = {
      {"18.5", "0.45", "10", "4", "0.35", "0.1", "550", "50", "32", "2", "1.5", "0", "19", "-3"},
      {"1e3", "2.5e+2", "1E-3", "5.e3", "1.5e-7", "6.02e23", "9.81e0", "1e-310"},
      {"123456789012345678901234567890", "3.14159265358979323846264338327950288",
       "0.000000000000000000012345678901234567", "98765432109876543210.0123456789"},
  };
  return sets[static_cast<std::size_t>(kind)];
}

void BM_ParseNumber(benchmark::State& state) {
  const std::vector<std::string>& set = tokens(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    // The sets hold 14, 8 and 4 tokens, so the index wraps by remainder instead of a mask; the
    // loop below pays the same cost.
    const std::string& token = set[i++ % set.size()];
    korvanel::ParsedNumber parsed = korvanel::parseNumber(token);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_ParseNumber)->Arg(0)->Arg(1)->Arg(2);

void BM_Strtold(benchmark::State& state) {
  const std::vector<std::string>& set = tokens(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& token = set[i++ % set.size()];
    char* end = nullptr;
    // strtold needs a terminated string, which c_str supplies. Both the value and the end pointer
    // are then kept observable, so the call cannot be optimised away.
    long double value = std::strtold(token.c_str(), &end);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_Strtold)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
