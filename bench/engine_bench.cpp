// SPDX-License-Identifier: Apache-2.0
// One whole engine computation, computeFactors through computeRigidityCheck,
// per case.
#include <benchmark/benchmark.h>

#include "model/foundation_case.h"
#include "engine/engine.h"
#include "failuremode/rigidity_check.h"
#include "runtime/checked.h"

namespace {

korvanel::FoundationCase workedExample() {
  korvanel::FoundationCase in;
  in.Gam1 = 18.5;
  in.Gam2 = 18.5;
  in.GamW = 10;
  in.omega = 4;
  in.ko = 0.45;
  in.ni = 0.35;
  in.ecc = 0.1;
  in.V = 550;
  in.H = 50;
  in.Fi = 32;
  in.Zw = 10;
  in.B = 2;
  in.D = 1.5;
  in.C = 0;
  in.BsuL = 0;
  return in;
}

void BM_WholeEngine(benchmark::State& state) {
  korvanel::FoundationCase in = workedExample();
  in.C = static_cast<double>(state.range(0));    // cohesion adds Nc, Ic, Bc
  in.BsuL = static_cast<double>(state.range(1));  // a fractional m goes through exp and log
  korvanel::resetFloatState();
  for (auto _ : state) {
    korvanel::BearingResults r;
    korvanel::computeFactors(in, r);
    korvanel::computeIdealLimit(in, r);
    korvanel::computeLoadLimit(in, r);
    korvanel::computeGroundLimit(in, r);
    korvanel::computeVerdicts(in, r);
    korvanel::computeRigidityCheck(in, r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_WholeEngine)->Args({0, 0})->Args({10, 0})->Args({10, 1});

}  // namespace
