// SPDX-License-Identifier: Apache-2.0
// The Monte Carlo screen against the exact engine, in every vector width
// built here. A lane the screen decides must carry the engine's outcome, and
// its margin must lie within the bound it computed (the bound before the
// safety factor): over the 2500 pinned cases of the engine sweep, a million
// random cases from ordinary to hostile, and samples of random inputs drawn
// the way the Monte Carlo draws them. Each test prints the largest
// |screen - engine| / bound it met: the margin of safety of the bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/fields.h"
#include "study/reliability/reliability.h"
#include "study/reliability/screen.h"
#include "tests/support/engine_sweep_format.h"
#include "tests/support/worked_example.h"

namespace korvanel::study {
namespace {

struct NamedKernel {
  const char* name;
  screen::Kernel kernel;
};

std::vector<NamedKernel> kernels() {
  std::vector<NamedKernel> all;
  for (const NamedKernel k : {NamedKernel{"avx512", screen::kernelAvx512()}, NamedKernel{"avx2", screen::kernelAvx2()},
                              NamedKernel{"sse2", screen::kernelSse2()}, NamedKernel{"scalar", screen::kernelScalar()}}) {
    if (k.kernel != nullptr) all.push_back(k);
  }
  return all;
}

// What a kernel did over a set of cases.
struct Tally {
  std::uint64_t lanes = 0, decided = 0, wrong = 0;
  double worst = 0;  // the largest |screen - engine| / bound
};

// Lane `lane` of a kernel against the engine's outcome of the same inputs.
void compare(const screen::Lane& lane, const SampleOutcome& exact, Tally& tally, const std::string& what) {
  ++tally.lanes;
  if (!lane.decided) return;
  ++tally.decided;
  const bool agrees = exact.kind != SampleOutcome::kError && lane.failed == (exact.kind == SampleOutcome::kFailed) &&
                      lane.negativeTaken == exact.negativeTaken;
  const bool bothInfinite = std::isinf(lane.margin) && lane.margin == exact.margin;
  double ratio = 0;
  if (!bothInfinite) ratio = std::abs(lane.margin - exact.margin) / (lane.radius / screen::kSafety);
  if (!agrees || !(ratio <= 1)) {
    if (++tally.wrong <= 10) {
      ADD_FAILURE() << what << ": screen " << (lane.failed ? "failed" : "safe") << " margin " << lane.margin
                    << " radius " << lane.radius << "; engine kind " << exact.kind << " code " << exact.code
                    << " margin " << exact.margin;
    }
    return;
  }
  tally.worst = std::max(tally.worst, ratio);
}

// One fixed case through a kernel (every lane the same) and the engine.
void checkCase(const NamedKernel& k, const FoundationCase& c, LimitState state, Tally& tally, const std::string& what) {
  ReliabilityModel model;
  model.limitState = state;
  ReliabilityPoint point;
  point.input = c;
  screen::Setup setup;
  if (!screen::setupOf(model, point, setup)) return;  // m not finite: no screen
  screen::Lane lanes[screen::kBatch];
  k.kernel(setup, 0, 8, lanes);
  compare(lanes[0], evaluateOutcome(model, point), tally, what);
}

void report(const char* kernel, const char* set, const Tally& t) {
  std::printf("%s, %s: %llu lanes, %llu decided, largest error / bound %.3g\n", kernel, set,
              static_cast<unsigned long long>(t.lanes), static_cast<unsigned long long>(t.decided), t.worst);
}

TEST(Screen, AgreesWithTheEngineOnEveryPinnedCase) {
  std::ifstream file(KORVANEL_TEST_DATA_DIR "/engine_sweep.txt");
  std::vector<FoundationCase> cases;
  std::string text;
  while (std::getline(file, text)) {
    if (text.empty() || text[0] == '#') continue;
    if (const auto parsed = testing::parseSweepLine(text)) cases.push_back(parsed->in);
  }
  ASSERT_EQ(cases.size(), 2500u);
  for (const NamedKernel& k : kernels()) {
    Tally tally;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      for (const LimitState state : {LimitState::kBearing, LimitState::kSliding, LimitState::kBoth}) {
        checkCase(k, cases[i], state, tally, std::string(k.name) + ", pinned case " + std::to_string(i));
      }
    }
    report(k.name, "pinned sweep", tally);
    EXPECT_EQ(tally.wrong, 0u) << k.name;
    // Realistic cases are decided: a screen that gives up is no screen.
    EXPECT_GT(tally.decided, tally.lanes * 99 / 100) << k.name;
  }
}

// Cases over ranges wider than any design, with the edges the engine fails
// or turns at: Fi near 0 and 90, H near V and beyond, the water table at the
// base and at B below it, eccentricity near B/2, ground near 45 degrees,
// cohesion present or not, B/L other than 0.
FoundationCase randomCase(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto between = [&](double a, double b) { return a + (b - a) * unit(rng); };
  const auto often = [&](double p) { return unit(rng) < p; };
  FoundationCase c;
  c.Gam1 = between(12, 24);
  c.Gam2 = between(12, 24);
  c.GamW = often(0.5) ? 10 : 9.81;
  c.omega = often(0.3) ? 0 : often(0.1) ? between(44.9, 45.1) : between(-30, 40);
  c.ko = 0.5;
  c.ni = 0.3;
  c.Fi = often(0.05) ? between(0, 0.01) : often(0.05) ? between(89.9, 90) : between(0, 50);
  c.V = often(0.02) ? between(-10, 10) : between(1, 5000);
  c.H = often(0.1) ? c.V * between(0.99, 1.01) : c.V * between(-0.5, 1.2);
  c.B = between(0.2, 6);
  c.ecc = often(0.1) ? c.B / 2 * between(0.999, 1.001) : between(-0.2, 0.6) * c.B;
  c.D = often(0.1) ? 0 : between(0, 4);
  const double where = unit(rng);
  c.Zw = where < 0.1 ? c.D : where < 0.2 ? c.B + c.D : between(0, 12);
  c.C = often(0.5) ? 0 : between(0, 200);
  c.BsuL = often(0.8) ? 0 : between(0, 1);
  return c;
}

TEST(Screen, AgreesWithTheEngineOnAMillionRandomCases) {
  // Under a sanitizer a tenth: the same code, ten times the cost each.
  const int count = KORVANEL_SANITIZED ? 100'000 : 1'000'000;
  for (const NamedKernel& k : kernels()) {
    std::mt19937_64 rng(20261214);
    Tally tally;
    // The widest kernel takes all of them, the others a tenth.
    const int cases = k.kernel == screen::screenKernel() ? count : count / 10;
    for (int i = 0; i < cases; ++i) {
      const FoundationCase c = randomCase(rng);
      const auto state = static_cast<LimitState>(i % 3);
      checkCase(k, c, state, tally, std::string(k.name) + ", random case " + std::to_string(i));
    }
    report(k.name, "random cases", tally);
    EXPECT_EQ(tally.wrong, 0u) << k.name;
    EXPECT_GT(tally.decided, tally.lanes / 2) << k.name;
  }
}

// Random inputs as the Monte Carlo draws them, correlated, with the water
// table crossing its thresholds, a load that changes sign and a lognormal
// cohesion: each lane against the engine's sample of the same index.
TEST(Screen, AgreesWithTheEngineOnDrawnSamples) {
  struct Input {
    const char* name;
    const char* distribution;
  };
  const std::vector<Input> inputs = {{"Fi", "normal(30,4)"}, {"V", "normal(500,120)"}, {"H", "normal(20,40)"},
                                     {"C", "lognormal(8,6)"}, {"Zw", "normal(3.5,0.6)"}, {"B", "normal(2,0.2)"},
                                     {"omega", "normal(5,3)"},  {"ecc", "normal(0.1,0.15)"}};
  const int samples = KORVANEL_SANITIZED ? 20'000 : 200'000;
  for (const NamedKernel& k : kernels()) {
    for (const LimitState state : {LimitState::kBearing, LimitState::kSliding, LimitState::kBoth}) {
      ReliabilityModel model;
      model.limitState = state;
      model.seed = 20261214;
      for (const Input& input : inputs) {
        RandomInput r;
        r.field = *findInputField(input.name);
        std::string error;
        ASSERT_TRUE(parseDistribution(input.distribution, r.distribution, error)) << error;
        model.inputs.push_back(r);
      }
      model.correlations.push_back({0, 4, -0.5, "Fi,C=-0.5"});
      model.correlations.push_back({1, 2, 0.3, "V,H=0.3"});
      std::string error;
      ASSERT_TRUE(factorCorrelation(model, error)) << error;
      ReliabilityPoint fixed;
      fixed.input = testing::kWorkedExample;
      fixed.input.D = 1.5;
      // Each batch bounded as a whole, and lane by lane.
      for (const bool batchBound : {true, false}) {
        screen::Setup setup;
        ASSERT_TRUE(screen::setupOf(model, fixed, setup));
        setup.batchBound = batchBound;
        const std::string what = std::string(limitStateName(state)) + (batchBound ? ", batch" : ", lanes");
        Tally tally;
        std::vector<screen::Lane> lanes(screen::kBatch);
        ReliabilityPoint drawn;
        for (int first = 0; first < samples; first += static_cast<int>(screen::kBatch)) {
          k.kernel(setup, static_cast<std::uint64_t>(first), screen::kBatch, lanes.data());
          for (std::size_t s = 0; s < screen::kBatch; ++s) {
            const std::uint64_t index = static_cast<std::uint64_t>(first) + s;
            compare(lanes[s], evaluateSample(model, fixed, index, drawn), tally,
                    std::string(k.name) + ", " + what + ", sample " + std::to_string(index));
          }
        }
        report(k.name, what.c_str(), tally);
        EXPECT_EQ(tally.wrong, 0u) << k.name << ", " << what;
        EXPECT_GT(tally.decided, tally.lanes * 9 / 10) << k.name << ", " << what;
      }
    }
  }
}

// The bound of a whole batch against each lane's own, on the same samples:
// the lanes' margins are the same bits; a lane the batch decides, its own
// bound decides too, with the same outcome, and the batch's radius is at
// least the lane's. Models from ordinary to hostile (inputs that cross zero
// and the friction angle's ends), where batches fall back to the lanes.
TEST(Screen, TheBoundOfABatchIsAtLeastEachLanesOwn) {
  struct Model {
    const char* name;
    std::vector<std::pair<const char*, const char*>> inputs;
    bool ordinary;  // the batch's bound decides nearly every lane the lanes' do
  };
  const std::vector<Model> models = {
      {"worked example", {{"Fi", "normal(32,2)"}, {"V", "normal(550,55)"}}, true},
      {"five inputs",
       {{"Fi", "normal(32,2)"}, {"C", "lognormal(5,1)"}, {"V", "normal(550,55)"}, {"H", "normal(50,10)"},
        {"Zw", "normal(2.5,0.5)"}},
       true},
      {"eight inputs",
       {{"Fi", "normal(30,4)"}, {"V", "normal(500,120)"}, {"H", "normal(20,40)"}, {"C", "lognormal(8,6)"},
        {"Zw", "normal(3.5,0.6)"}, {"B", "normal(2,0.2)"}, {"omega", "normal(5,3)"}, {"ecc", "normal(0.1,0.15)"}},
       false},
      {"hostile", {{"Fi", "normal(45,25)"}, {"V", "normal(100,150)"}, {"H", "normal(50,100)"}}, false},
  };
  const int batches = KORVANEL_SANITIZED ? 4 : 40;
  for (const NamedKernel& k : kernels()) {
    for (const Model& m : models) {
      for (const LimitState state : {LimitState::kBearing, LimitState::kSliding, LimitState::kBoth}) {
        ReliabilityModel model;
        model.limitState = state;
        model.seed = 4012027;
        for (const auto& [field, distribution] : m.inputs) {
          RandomInput r;
          r.field = *findInputField(field);
          std::string error;
          ASSERT_TRUE(parseDistribution(distribution, r.distribution, error)) << error;
          model.inputs.push_back(r);
        }
        std::string error;
        ASSERT_TRUE(factorCorrelation(model, error)) << error;
        ReliabilityPoint fixed;
        fixed.input = testing::kWorkedExample;
        screen::Setup batch;
        ASSERT_TRUE(screen::setupOf(model, fixed, batch));
        screen::Setup lane = batch;
        lane.batchBound = false;
        std::vector<screen::Lane> byBatch(screen::kBatch), byLane(screen::kBatch);
        std::uint64_t decidedByBatch = 0, decidedByLane = 0, wrong = 0;
        int boundAsAWhole = 0;  // batches whose lanes share one radius: the batch's bound decided them
        for (int b = 0; b < batches; ++b) {
          const auto first = static_cast<std::uint64_t>(b) * screen::kBatch;
          k.kernel(batch, first, screen::kBatch, byBatch.data());
          k.kernel(lane, first, screen::kBatch, byLane.data());
          bool shared = true;
          for (const screen::Lane& x : byBatch) shared = shared && x.radius == byBatch.front().radius;
          boundAsAWhole += shared ? 1 : 0;
          for (std::size_t s = 0; s < screen::kBatch; ++s) {
            const screen::Lane &x = byBatch[s], &y = byLane[s];
            decidedByBatch += x.decided ? 1 : 0;
            decidedByLane += y.decided ? 1 : 0;
            const bool sameMargin = (std::isnan(x.margin) && std::isnan(y.margin)) ||
                                    std::memcmp(&x.margin, &y.margin, sizeof x.margin) == 0;
            const bool dominated = !x.decided || (y.decided && x.failed == y.failed &&
                                                  x.negativeTaken == y.negativeTaken && x.radius >= y.radius);
            if ((!sameMargin || !dominated) && ++wrong <= 10) {
              ADD_FAILURE() << k.name << ", " << m.name << ", " << limitStateName(state) << ", sample "
                            << first + s << ": batch " << x.decided << " " << x.failed << " " << x.margin << " +- "
                            << x.radius << "; lane " << y.decided << " " << y.failed << " " << y.margin << " +- "
                            << y.radius;
            }
          }
        }
        std::printf("%s, %s, %s: %llu decided by the batch's bound, %llu by the lanes'\n", k.name, m.name,
                    limitStateName(state).data(), static_cast<unsigned long long>(decidedByBatch),
                    static_cast<unsigned long long>(decidedByLane));
        EXPECT_EQ(wrong, 0u);
        if (m.ordinary) {
          EXPECT_EQ(boundAsAWhole, batches) << k.name << ", " << m.name;
          EXPECT_GE(decidedByBatch * 1000, decidedByLane * 999) << k.name << ", " << m.name;
        }
      }
    }
  }
}

// Under sliding alone the screen computes V tan phi - H only, on the claim
// that inside its box of inputs the engine cannot fail before its verdicts.
// Cases at the box's corners (magnitudes log-uniform up to its bounds, every
// sign, Fi and omega at their edges, B/L up to 1000, fractional m with H
// near V): each kernel decides nearly all and agrees with the engine.
TEST(Screen, UnderSlidingTheEngineCannotFailInsideTheBox) {
  std::mt19937_64 rng(15122026);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto magnitude = [&](double smallest, double largest) {
    const double m = smallest * std::pow(largest / smallest, unit(rng));
    return unit(rng) < 0.5 ? -m : m;
  };
  const auto edge = [&](double low, double high) {
    const double r = unit(rng);
    return r < 0.2 ? low : r < 0.4 ? high : low + (high - low) * unit(rng);
  };
  const int count = KORVANEL_SANITIZED ? 20'000 : 200'000;
  std::uint64_t inBox = 0;
  for (const NamedKernel& k : kernels()) {
    Tally tally;
    const int cases = k.kernel == screen::screenKernel() ? count : count / 10;
    for (int i = 0; i < cases; ++i) {
      FoundationCase c;
      c.Gam1 = magnitude(1e-3, 1e3);
      c.Gam2 = magnitude(1e-3, 1e3);
      c.GamW = magnitude(1e-3, 1e3);
      c.omega = edge(-44, 44);
      c.ko = 0.5;
      c.ni = 0.3;
      c.Fi = edge(1e-3, 85);
      c.V = magnitude(1e-3, 1e9);
      c.H = unit(rng) < 0.2 ? c.V * (1 - 2e-6 * unit(rng)) : magnitude(1e-6, 1e9);
      c.ecc = magnitude(1e-6, 1e3);
      c.D = magnitude(1e-6, 1e3);
      c.Zw = magnitude(1e-6, 1e3);
      c.B = std::fabs(magnitude(1e-3, 1e3));
      c.C = unit(rng) < 0.3 ? 0 : magnitude(1e-6, 1e6);
      c.BsuL = unit(rng) < 0.5 ? 0 : std::fabs(magnitude(1e-6, 1e3));
      ReliabilityModel model;
      model.limitState = LimitState::kSliding;
      ReliabilityPoint point;
      point.input = c;
      screen::Setup setup;
      if (!screen::setupOf(model, point, setup) || !setup.slidingBox) continue;
      ++inBox;
      // A lane the kernel decides is one the engine computes without
      // failing (compare counts an engine failure as wrong); it leaves to
      // the engine only a fractional m with 1 - H/V near or below zero.
      const SampleOutcome exact = evaluateOutcome(model, point);
      screen::Lane lanes[screen::kBatch];
      k.kernel(setup, 0, 8, lanes);
      compare(lanes[0], exact, tally, std::string(k.name) + ", box case " + std::to_string(i));
    }
    report(k.name, "sliding box", tally);
    EXPECT_EQ(tally.wrong, 0u) << k.name;
    // A tenth of the cases put H within 2e-6 of V, half of them with a
    // fractional m: left to the engine.
    EXPECT_GT(tally.decided, tally.lanes * 4 / 5) << k.name;
  }
  EXPECT_GT(inBox, static_cast<std::uint64_t>(count / 2));
}

TEST(Screen, TakesOnlyWhatItComputes) {
  ReliabilityPoint fixed;
  fixed.input = testing::kWorkedExample;
  const auto takes = [&](const char* field, const char* distribution, Analysis analysis) {
    ReliabilityModel model;
    model.analysis = analysis;
    RandomInput r;
    r.field = field == std::string("cu") ? kFieldCu : *findInputField(field);
    std::string error;
    EXPECT_TRUE(parseDistribution(distribution, r.distribution, error)) << error;
    model.inputs.push_back(r);
    factorCorrelation(model, error);
    screen::Setup setup;
    return screen::setupOf(model, fixed, setup);
  };
  EXPECT_TRUE(takes("Fi", "normal(32,2)", Analysis::kDrained));
  EXPECT_TRUE(takes("C", "lognormal(10,2)", Analysis::kDrained));
  EXPECT_FALSE(takes("Fi", "uniform(28,34)", Analysis::kDrained));
  EXPECT_FALSE(takes("BsuL", "normal(0.5,0.1)", Analysis::kDrained));
  EXPECT_FALSE(takes("cu", "normal(50,5)", Analysis::kUndrained));
}

}  // namespace
}  // namespace korvanel::study
