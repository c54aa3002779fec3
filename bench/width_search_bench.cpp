// SPDX-License-Identifier: Apache-2.0
// The width search by bisection against the scan of every width, side by
// side: the worked example carried with F = 3, under NTC 2018, and a project
// of eight load cases with the footing's weight; the default widths 0.25 to
// 10 m by 0.05. The counters are the engine computations (one a combination
// under a code) and the widths tried, per search.
#include <benchmark/benchmark.h>

#include <vector>

#include "study/core/evaluate.h"
#include "study/design/design_code.h"
#include "study/design/limit_state.h"
#include "study/design/project_check.h"
#include "tests/support/worked_example.h"

namespace {

using namespace korvanel;
using namespace korvanel::study;

// The README's worked example with the load V.
FoundationCase workedExample(double V) {
  FoundationCase in = korvanel::testing::kWorkedExample;
  in.V = V;
  return in;
}

WidthSearch searchOf(bool scan, WidthSearchTally& tally) {
  WidthSearch search;
  search.enabled = true;
  for (int i = 0; i <= 195; ++i) search.widths.push_back(0.25 + 0.05 * i);
  search.scanEveryWidth = scan;
  search.tally = &tally;
  return search;
}

void report(benchmark::State& state, const WidthSearchTally& tally) {
  const double searches = static_cast<double>(state.iterations());
  state.counters["evaluations"] = static_cast<double>(tally.evaluations) / searches;
  state.counters["widths"] = static_cast<double>(tally.widths) / searches;
}

// A = 0 the scan, 1 the bisection; the load V = 550 kN/m (found at 1.35 m)
// or 2000 (at 4.95 m).
void BM_CaseWidth(benchmark::State& state) {
  WidthSearchTally tally;
  const WidthSearch search = searchOf(state.range(0) == 0, tally);
  const FoundationCase in = workedExample(static_cast<double>(state.range(1)));
  const CaseFile caseFile;
  for (auto _ : state) benchmark::DoNotOptimize(evaluatePoint(in, caseFile, search).requiredB);
  report(state, tally);
}
BENCHMARK(BM_CaseWidth)->ArgsProduct({{0, 1}, {550, 2000}});

void BM_CodeWidth(benchmark::State& state) {
  WidthSearchTally tally;
  const WidthSearch search = searchOf(state.range(0) == 0, tally);
  const FoundationCase in = workedExample(static_cast<double>(state.range(1)));
  const CaseFile caseFile;
  LimitStateOptions options;
  options.code = *findCode("ntc2018");
  for (auto _ : state) {
    std::vector<CombinationResult> results;
    benchmark::DoNotOptimize(requiredWidthUnderCode(in, caseFile, options, search, results));
  }
  report(state, tally);
}
BENCHMARK(BM_CodeWidth)->ArgsProduct({{0, 1}, {550, 2000}});

// The projects of bench/combinations.sh: N loads, a quarter of them
// permanent (each its own source), the rest variable actions of six
// categories with H at 1.5 m; 16 loads form 418,448 combinations.
ProjectActions loadsOf(int n) {
  ProjectActions actions;
  const char* categories[] = {"B", "wind", "snow", "C", "A", "thermal"};
  const int permanent = (n + 3) / 4;
  for (int i = 0; i < n; ++i) {
    LoadCase l;
    l.name = (i < permanent ? "g" : "q") + std::to_string(i);
    if (i < permanent) {
      l.kind = i % 2 == 0 ? LoadKind::kG1 : LoadKind::kG2;
      l.V = 150 + 10 * i;
      l.H = 5 * i;
    } else {
      const int k = i - permanent;
      l.kind = LoadKind::kQ;
      l.category = categories[k % 6];
      l.psi = *tablePsi(PsiTable::kNtc2018, l.category);
      l.V = 20 + 7 * k;
      l.H = 3 * k;
      l.M = l.H * 1.5;
    }
    actions.loads.push_back(l);
  }
  actions.set = CombinationSet(actions.loads, *findCode("ntc2018"));
  return actions;
}

// A project's search stays a scan (see requiredWidthForProject); the loads.
void BM_ProjectWidth(benchmark::State& state) {
  WidthSearchTally tally;
  const WidthSearch search = searchOf(true, tally);
  FoundationCase in = workedExample(0);
  in.Gam1 = 18;
  in.Gam2 = 19;
  in.omega = 0;
  in.ko = 0.5;
  in.ni = 0.3;
  in.H = in.ecc = 0;
  in.B = 3;
  in.D = 1;
  const ProjectActions actions = loadsOf(static_cast<int>(state.range(0)));
  const CaseFile caseFile;
  LimitStateOptions options;
  options.code = *findCode("ntc2018");
  for (auto _ : state) {
    CombinationRows rows;
    benchmark::DoNotOptimize(requiredWidthForProject(in, caseFile, options, actions, search, rows,
                                                     {Analysis::kDrained}, std::nullopt, 0));
  }
  report(state, tally);
}
BENCHMARK(BM_ProjectWidth)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
