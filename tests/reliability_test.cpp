// SPDX-License-Identifier: Apache-2.0
// The parts of the reliability analysis against independent references: the
// distributions' moments by quadrature, the generator's known-answer vector,
// the Clopper-Pearson bounds of published tables, FORM on a linear limit
// state with a closed-form beta, and the merge of partial counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/fields.h"
#include "study/core/grid.h"
#include "study/reliability/reliability.h"
#include "study/reliability/shard_files.h"
#include "tests/support/worked_example.h"

namespace korvanel::study {
namespace {

Distribution parsed(const std::string& text) {
  Distribution d;
  std::string error;
  EXPECT_TRUE(parseDistribution(text, d, error)) << text << ": " << error;
  return d;
}

// Mean and standard deviation of x(z), z standard normal, by the trapezoidal
// rule over [-12, 12] (exact to rounding for smooth integrands of this kind).
void moments(const Distribution& d, double& mean, double& sd) {
  constexpr int kSteps = 48'000;
  constexpr double kFrom = -12, kTo = 12, kH = (kTo - kFrom) / kSteps;
  long double m1 = 0, m2 = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const double z = kFrom + kH * i;
    const long double weight = (i == 0 || i == kSteps ? 0.5L : 1.0L) * kH * std::exp(-0.5L * z * z) /
                               std::sqrt(2 * 3.14159265358979323846L);
    const long double x = d.fromStandardNormal(z);
    m1 += weight * x;
    m2 += weight * x * x;
  }
  mean = static_cast<double>(m1);
  sd = static_cast<double>(std::sqrt(m2 - m1 * m1));
}

TEST(ReliabilityDistributions, HaveTheMeanAndStandardDeviationTheyAreGiven) {
  // Truncated normal N(10, 2) on [9, 14]: mean mu + sd (phi(a) - phi(b)) / Z,
  // sd from the textbook formula, a = -0.5, b = 2.
  const double phiA = std::exp(-0.125) / std::sqrt(2 * M_PI), phiB = std::exp(-2.0) / std::sqrt(2 * M_PI);
  const double z = 0.5 * (std::erfc(-2 / std::sqrt(2.0)) - std::erfc(0.5 / std::sqrt(2.0)));
  const double truncatedMean = 10 + 2 * (phiA - phiB) / z;
  const double truncatedSd =
      2 * std::sqrt(1 + (-0.5 * phiA - 2 * phiB) / z - ((phiA - phiB) / z) * ((phiA - phiB) / z));
  const struct {
    const char* text;
    double mean, sd;
  } kCases[] = {
      {"normal(32,2)", 32, 2},
      {"lognormal(20,6)", 20, 6},
      {"uniform(-1,3)", 1, 4 / std::sqrt(12.0)},
      {"gumbel(100,30)", 100, 30},
      {"truncnormal(10,2,9,14)", truncatedMean, truncatedSd},
  };
  for (const auto& c : kCases) {
    double mean = 0, sd = 0;
    moments(parsed(c.text), mean, sd);
    EXPECT_NEAR(mean, c.mean, 1e-7 * std::abs(c.mean)) << c.text;
    EXPECT_NEAR(sd, c.sd, 1e-6 * c.sd) << c.text;
  }
}

TEST(ReliabilityDistributions, KeepTheirTailsAndBounds) {
  // Far in the upper tail the complement keeps the precision: the Gumbel
  // quantile at Phi(8) is location - scale ln(-ln(1 - Phi(-8))).
  const Distribution g = parsed("gumbel(100,30)");
  const double scale = 30 * std::sqrt(6.0) / M_PI, location = 100 - 0.57721566490153286 * scale;
  const double q = 0.5 * std::erfc(8 / std::sqrt(2.0));
  EXPECT_NEAR(g.fromStandardNormal(8), location - scale * std::log(q + q * q / 2), 1e-9 * 1000);
  const Distribution t = parsed("truncnormal(10,2,9,14)");
  for (const double z : {-40.0, -8.0, 0.0, 8.0, 40.0}) {
    EXPECT_GE(t.fromStandardNormal(z), 9) << z;
    EXPECT_LE(t.fromStandardNormal(z), 14) << z;
  }
  EXPECT_DOUBLE_EQ(parsed("lognormal(20,6)").fromStandardNormal(0), 20 / std::sqrt(1 + 0.09));
  // A truncation far in the upper tail, where Phi rounds to 1 at both bounds:
  // mean lambda = phi(10) / (1 - Phi(10)), sd sqrt(1 + 10 lambda - lambda^2).
  const long double lambda =
      std::exp(-50.0L) / std::sqrt(2 * 3.14159265358979323846L) / (0.5L * std::erfc(10 / std::sqrt(2.0L)));
  double mean = 0, sd = 0;
  moments(parsed("truncnormal(0,1,10,60)"), mean, sd);
  EXPECT_NEAR(mean, static_cast<double>(lambda), 1e-6);
  EXPECT_NEAR(sd, static_cast<double>(std::sqrt(1 + 10 * lambda - lambda * lambda)), 1e-5);
  // Bounds whose difference does not fit a double.
  const Distribution wide = parsed("uniform(-1e308,1e308)");
  EXPECT_EQ(wide.fromStandardNormal(-40), -1e308);
  EXPECT_EQ(wide.fromStandardNormal(0), 0);
}

TEST(ReliabilityDistributions, RefuseWhatHasNoMeaning) {
  for (const char* text : {"normal(32)", "normal(32,0)", "normal(32,-1)", "lognormal(-1,2)", "uniform(3,3)",
                           "truncnormal(0,1,50,60)", "weibull(1,2)", "normal 32,2", "normal(32,2", "normal(a,2)",
                           "gumbel(1,nan)"}) {
    Distribution d;
    std::string error;
    EXPECT_FALSE(parseDistribution(text, d, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ReliabilityGenerator, IsPhiloxFourByThirtyTwoTen) {
  // The known-answer vector of Random123 (kat_vectors): counter 0, key 0 give
  // 6627e8d5 e169c58d bc57ac4c 9b00dbd8. The first two words make the first
  // uniform, the last two the second.
  double w[2];
  standardNormalsOf(0, 0, 2, w);
  const auto normalOf = [](std::uint64_t word) {
    const double u = (static_cast<double>(word >> 11) + 0.5) * 0x1p-53;
    // Phi^-1 by bisection on erfc: independent of the quantile used.
    double lo = -40, hi = 40;
    for (int i = 0; i < 200; ++i) {
      const double mid = (lo + hi) / 2;
      (0.5 * std::erfc(-mid / std::sqrt(2.0)) < u ? lo : hi) = mid;
    }
    return lo;
  };
  EXPECT_NEAR(w[0], normalOf(0x6627e8d5e169c58dULL), 1e-14);
  EXPECT_NEAR(w[1], normalOf(0xbc57ac4c9b00dbd8ULL), 1e-14);
}

// P(X >= k) for X binomial(n, p), summed term by term in long double.
long double upperTailProbability(std::uint64_t n, std::uint64_t k, long double p) {
  long double sum = 0;
  for (std::uint64_t i = k; i <= n; ++i) {
    sum += std::exp(std::lgamma(n + 1.0L) - std::lgamma(i + 1.0L) - std::lgamma(n - i + 1.0L) + i * std::log(p) +
                    (n - i) * std::log1p(-p));
  }
  return sum;
}

// The bound p with P(X >= k | p) = 0.025 (lower) or P(X <= k | p) = 0.025
// (upper), by bisection: the definition of Clopper and Pearson (1934).
double clopperPearson(std::uint64_t n, std::uint64_t k, bool upper) {
  long double lo = 0, hi = 1;
  for (int i = 0; i < 100; ++i) {
    const long double mid = (lo + hi) / 2;
    const long double tail = upper ? 1 - upperTailProbability(n, k + 1, mid) : upperTailProbability(n, k, mid);
    // The lower tail falls as p grows; the upper tail rises.
    ((upper ? tail > 0.025L : tail < 0.025L) ? lo : hi) = mid;
  }
  return static_cast<double>(lo);
}

SampleCounts counted(std::uint64_t samples, std::uint64_t failures, std::uint64_t computationFailures) {
  SampleCounts c;
  c.samples = samples;
  c.failures = failures;
  c.computationFailures = computationFailures;
  return c;
}

// The weights of importance sampling are added exactly: any order, any
// grouping gives the same sum, and the doubles a partial file carries add up
// to it again.
TEST(ExactSumOfWeights, IsTheSameInAnyOrderAndTravelsAsItsTerms) {
  ExactSum cancelling;
  for (const double x : {1e300, 1.0, -1e300, 0x1p-1074}) cancelling.add(x);
  EXPECT_EQ(cancelling.value(), 1.0);
  EXPECT_EQ(cancelling.terms(), (std::vector<double>{1.0, 0x1p-1074}));
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) values.push_back(std::exp(-0.05 * i) * (1 + 1e-3 * (i % 7)));
  ExactSum forward, backward, split, half;
  for (const double v : values) forward.add(v);
  for (auto it = values.rbegin(); it != values.rend(); ++it) backward.add(*it);
  for (std::size_t i = 0; i < values.size(); ++i) (i % 3 == 0 ? half : split).add(values[i]);
  split.add(half);
  EXPECT_EQ(forward.terms(), backward.terms());
  EXPECT_EQ(forward.terms(), split.terms());
  EXPECT_TRUE(ExactSum::ofTerms(forward.terms()) == forward);
}

// Pf = sum x / n and its standard error by hand: 15 failed samples of
// weight 0.1 and 15 of 0.3 among 60; Pf = 6 / 60 = 0.1, s^2 = (15 x 0.01 +
// 15 x 0.09 - 60 x 0.01) / 59 = 0.9 / 59, SE = sqrt(0.9 / 59 / 60).
TEST(ReliabilityEstimate, ImportanceSamplingsMeanAndStandardError) {
  ExactSum weights, squares;
  for (int i = 0; i < 15; ++i) {
    for (const double w : {0.1, 0.3}) {
      weights.add(w);
      squares.add(w * w);
    }
  }
  const Estimate e = weightedEstimateOf(weights, squares, 60, 30);
  const double se = std::sqrt(0.9 / 59 / 60);
  EXPECT_TRUE(e.determined);
  EXPECT_DOUBLE_EQ(e.pf, 0.1);
  EXPECT_NEAR(e.standardError, se, 1e-15);
  EXPECT_NEAR(e.pfLow, 0.1 - 1.959963984540054 * se, 1e-15);
  EXPECT_NEAR(e.pfHigh, 0.1 + 1.959963984540054 * se, 1e-15);
  EXPECT_NEAR(e.cov, se / 0.1, 1e-14);
  // Fewer than 30 weighted failures, none, or weights that underflow to 0
  // (500 failed samples of weight 0): the standard error stands for no
  // interval, nothing is bounded, and it never says "no failure" of samples
  // that failed.
  struct Case {
    const char* what;
    ExactSum weights;
    std::uint64_t failed;
    bool noFailure;
  };
  ExactSum few;
  for (int i = 0; i < 29; ++i) few.add(0.2);
  for (const Case& c : {Case{"29 failures", few, 29, false}, Case{"none", ExactSum{}, 0, true},
                        Case{"underflow", ExactSum{}, 500, false}}) {
    const Estimate none = weightedEstimateOf(c.weights, c.weights, 1000, c.failed);
    EXPECT_FALSE(none.determined) << c.what;
    EXPECT_EQ(none.noFailure, c.noFailure) << c.what;
    EXPECT_EQ(none.pfLow, 0.0) << c.what;
    EXPECT_EQ(none.pfHigh, 1.0) << c.what;
  }
}

TEST(ReliabilityEstimate, ClopperPearsonBoundsByTheirDefinition) {
  const struct {
    std::uint64_t n, k;
  } kCases[] = {{10, 0}, {10, 10}, {100, 5}, {1000, 50}, {20000, 3}};
  for (const auto& c : kCases) {
    const Estimate e = estimateOf(counted(c.n, c.k, 0));
    const double low = c.k == 0 ? 0 : clopperPearson(c.n, c.k, false);
    const double high = c.k == c.n ? 1 : clopperPearson(c.n, c.k, true);
    EXPECT_NEAR(e.pfLow, low, 1e-9 * std::max(low, 1e-6)) << c.n << " " << c.k;
    EXPECT_NEAR(e.pfHigh, high, 1e-9 * high) << c.n << " " << c.k;
    EXPECT_DOUBLE_EQ(e.betaLow, betaOfProbability(e.pfHigh));
    EXPECT_DOUBLE_EQ(e.betaHigh, betaOfProbability(e.pfLow));
  }
  // The closed forms at the ends.
  EXPECT_NEAR(estimateOf(counted(10, 0, 0)).pfHigh, 1 - std::pow(0.025, 0.1), 1e-12);
  EXPECT_NEAR(estimateOf(counted(10, 10, 0)).pfLow, std::pow(0.025, 0.1), 1e-12);
  // Computation failures are neither safe nor failed: Pf is of the rest.
  const Estimate e = estimateOf(counted(1000, 10, 500));
  EXPECT_DOUBLE_EQ(e.pf, 0.02);
  EXPECT_NEAR(e.beta, 2.0537489106318225, 1e-12);
  EXPECT_NEAR(e.cov, std::sqrt(0.98 / (500 * 0.02)), 1e-15);
  EXPECT_FALSE(estimateOf(counted(1000, 0, 1000)).defined);
  EXPECT_TRUE(std::isinf(estimateOf(counted(1000, 0, 0)).beta));
}

TEST(ReliabilityEstimate, BetaAndProbabilityAreInverse) {
  for (const double beta : {-2.0, 0.0, 1.0, 3.8, 4.2, 7.5, 12.0}) {
    EXPECT_NEAR(betaOfProbability(probabilityOfBeta(beta)), beta, 1e-12 * std::max(1.0, std::abs(beta))) << beta;
  }
  EXPECT_NEAR(probabilityOfBeta(3.8), 7.234804392511999e-05, 1e-18);
}

// The worked example's inputs, for the FORM cases below.
ReliabilityPoint workedExample() {
  ReliabilityPoint p;
  p.input = testing::kWorkedExample;
  return p;
}

ReliabilityModel modelOf(std::vector<std::pair<const char*, const char*>> inputs) {
  ReliabilityModel m;
  for (const auto& [name, text] : inputs) m.inputs.push_back({*findStudyField(name), parsed(text)});
  std::string error;
  EXPECT_TRUE(factorCorrelation(m, error)) << error;
  return m;
}

TEST(ReliabilityForm, SlidingIsLinearInHWithBetaInClosedForm) {
  // Sliding with H random alone: g = V tan Fi - H, linear in H, so beta is
  // (V tan Fi - mu) / sd and the design point is H = V tan Fi.
  ReliabilityModel m = modelOf({{"H", "normal(250,40)"}});
  m.limitState = LimitState::kSliding;
  const FormResult f = runForm(m, workedExample());
  ASSERT_TRUE(f.converged) << f.reason;
  const long double resistance = 550 * std::tan(32 * 3.14159265358979323846L / 180);
  EXPECT_NEAR(f.beta, static_cast<double>((resistance - 250) / 40), 1e-9);
  EXPECT_NEAR(f.designPoint[0], static_cast<double>(resistance), 1e-7);
  EXPECT_DOUBLE_EQ(f.importance[0], 1);
}

TEST(ReliabilityForm, CorrelationEntersThroughTheCholeskyFactor) {
  // H = 250 + 40 z1 and V = 550 + 50 z2 with correlation rho: sliding margin
  // V tan Fi - H is normal with a closed-form mean and sd, so beta is exact.
  for (const double rho : {-0.6, 0.0, 0.7}) {
    ReliabilityModel m = modelOf({{"H", "normal(250,40)"}, {"V", "normal(550,50)"}});
    m.correlations.push_back({0, 1, rho, ""});
    std::string error;
    ASSERT_TRUE(factorCorrelation(m, error));
    m.limitState = LimitState::kSliding;
    const FormResult f = runForm(m, workedExample());
    ASSERT_TRUE(f.converged) << f.reason;
    const double t = std::tan(32 * M_PI / 180);
    const double mean = 550 * t - 250, sd = std::sqrt(40 * 40 + 50 * 50 * t * t - 2 * rho * 40 * 50 * t);
    EXPECT_NEAR(f.beta, mean / sd, 1e-8) << rho;
    EXPECT_NEAR(f.importance[0] + f.importance[1], 1, 1e-12);
  }
}

TEST(ReliabilityForm, SaysWhenItCannotConverge) {
  // The water's unit weight does not matter with the table 10 m down.
  const ReliabilityModel m = modelOf({{"GamW", "normal(10,1)"}});
  const FormResult f = runForm(m, workedExample());
  EXPECT_FALSE(f.converged);
  EXPECT_NE(f.reason.find("does not change"), std::string::npos) << f.reason;
  ASSERT_EQ(f.designPoint.size(), 1u);
}

TEST(ReliabilityForm, CorrelationMatrixMustBePositiveDefinite) {
  ReliabilityModel m = modelOf({{"Fi", "normal(32,2)"}, {"C", "normal(5,1)"}, {"V", "normal(550,55)"}});
  m.correlations = {{0, 1, 0.9, ""}, {1, 2, 0.9, ""}, {0, 2, -0.9, ""}};
  std::string error;
  EXPECT_FALSE(factorCorrelation(m, error));
  EXPECT_NE(error.find("positive definite"), std::string::npos);
}

// Counts of a part: `errors` computation failures, all of code 207.
SampleCounts partCounts(std::uint64_t samples, std::uint64_t failures, std::uint64_t errors) {
  SampleCounts c;
  c.samples = samples;
  c.failures = failures;
  c.computationFailures = errors;
  c.byCode[failureCodeSlot(207)] = errors;
  return c;
}

ReliabilitySummary tenSamples() {
  ReliabilitySummary s;
  s.caseName = "c";
  s.analysis = Analysis::kDrained;
  s.limitState = LimitState::kBearing;
  s.variables = {{"V", "kN/m", "normal(550,55)"}};
  s.counts.samples = 10;
  return s;
}

// Ten samples of importance sampling about one design point, whose region
// the failed weights are credited to.
ReliabilitySummary importanceSummary() {
  ReliabilitySummary s = tenSamples();
  s.method = SamplingMethod::kImportance;
  FormResult point;
  point.converged = true;
  point.beta = 3;
  point.pf = 1.35e-3;
  point.standardPoint = {3};
  point.designPoint = {715};
  point.importance = {1};
  s.form = point;
  s.designPoints = {point};
  s.formStarts = 3;
  return s;
}

// An importance-sampling run's first shard: it carries the subset
// simulation beside it, which no other shard computes.
ReliabilitySummary withSubset(ReliabilitySummary s) {
  s.subset = SubsetResult{};
  return s;
}

// `part` with the text `from` replaced by `to`, sealed again.
std::string edited(std::string part, const std::string& from, const std::string& to) {
  const std::size_t at = part.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) part.replace(at, from.size(), to);
  EXPECT_TRUE(resealPartial(part));
  return part;
}

TEST(ReliabilityMerge, RefusesPartsOfDifferentRunsAndMissingOnes) {
  const ReliabilitySummary s = tenSamples();
  const std::string a = partialJson(s, {1, 2}, partCounts(5, 1, 0), "m");
  const std::string b = partialJson(s, {2, 2}, partCounts(5, 2, 1), "m");
  ReliabilitySummary merged;
  std::string error;
  ASSERT_TRUE(mergePartials({{"a", a}, {"b", b}}, merged, error)) << error;
  EXPECT_EQ(merged.counts.samples, 10u);
  EXPECT_EQ(merged.counts.failures, 3u);
  EXPECT_EQ(merged.counts.computationFailures, 1u);
  EXPECT_EQ(merged.counts.byCode[failureCodeSlot(207)], 1u);
  EXPECT_FALSE(mergePartials({{"a", a}}, merged, error));
  EXPECT_NE(error.find("missing shards: 2/2"), std::string::npos) << error;
  EXPECT_FALSE(mergePartials({{"a", a}, {"b", partialJson(s, {2, 2}, partCounts(5, 2, 1), "other")}}, merged, error));
  EXPECT_NE(error.find("b: a part of another run than a (it differs in the case's content or the program's version)"),
            std::string::npos)
      << error;
  EXPECT_FALSE(mergePartials({{"a", a}, {"b", partialJson(s, {2, 2}, partCounts(4, 2, 1), "m")}}, merged, error));
  EXPECT_FALSE(mergePartials({{"a", a}, {"x", "{\"format\": 3}"}}, merged, error));
  EXPECT_FALSE(mergePartials({{"a", a}, {"x", "not json"}}, merged, error));
  EXPECT_NE(error.find("x: not valid JSON"), std::string::npos) << error;
}

TEST(ReliabilityMerge, AnEditedPartIsRefusedAndTheSameCaseByAnotherPathIsNot) {
  const ReliabilitySummary s = tenSamples();
  const std::string a = partialJson(s, {1, 2}, partCounts(5, 1, 0), "m");
  const std::string b = partialJson(s, {2, 2}, partCounts(5, 2, 1), "m");
  ReliabilitySummary merged;
  std::string error;
  // By hand, failures 2 -> 0: the digest no longer matches.
  std::string forged = b;
  forged.replace(forged.find("\"failures\": 2"), 13, "\"failures\": 0");
  EXPECT_FALSE(mergePartials({{"a", a}, {"b", forged}}, merged, error));
  EXPECT_NE(error.find("b: the part was changed after it was written"), std::string::npos) << error;
  // The same model (the case's bytes) under another name: one run.
  ReliabilitySummary elsewhere = s;
  elsewhere.caseName = "./c";
  ASSERT_TRUE(mergePartials({{"a", a}, {"b", partialJson(elsewhere, {2, 2}, partCounts(5, 2, 1), "m")}}, merged,
                            error))
      << error;
  EXPECT_EQ(merged.caseName, "c");
  // Another target beta is another setting of the same model.
  ReliabilitySummary target = s;
  target.targetBeta = 3.8;
  target.targetBetaText = "3.8";
  EXPECT_FALSE(mergePartials({{"a", a}, {"b", partialJson(target, {2, 2}, partCounts(5, 2, 1), "m")}}, merged, error));
  EXPECT_NE(error.find("b: a part of another run than a (it differs in the target beta)"), std::string::npos) << error;
}

// Weights each within what the counts allow (1/d = 10 a sample, the sums'
// bounds met) but all at once: the parts merged to Pf = 10, interval [10, 1],
// at status 0. An estimate outside [0, 1] is not a run's.
TEST(ReliabilityMerge, AnEstimateThatIsNoProbabilityIsRefused) {
  const ReliabilitySummary s = importanceSummary();
  SampleCounts half;
  SampleOutcome failed;
  failed.kind = SampleOutcome::kFailed;
  for (int i = 0; i < 5; ++i) half.add(failed, 1 / kDefensiveShare);
  const std::string a = partialJson(withSubset(s), {1, 2}, half, "m");
  const std::string b = partialJson(s, {2, 2}, half, "m");
  ReliabilitySummary merged;
  std::string error;
  EXPECT_FALSE(mergePartials({{"a", a}, {"b", b}}, merged, error));
  EXPECT_NE(error.find("the parts give Pf = 10"), std::string::npos) << error;
  EXPECT_NE(error.find("not a probability: they are not the shards of one run"), std::string::npos) << error;
  // The same weights at most 1: a probability, merged.
  SampleCounts fair;
  for (int i = 0; i < 5; ++i) fair.add(failed, 0.5);
  ASSERT_TRUE(mergePartials({{"a", partialJson(withSubset(s), {1, 2}, fair, "m")}, {"b", partialJson(s, {2, 2}, fair, "m")}},
                            merged, error))
      << error;
}

TEST(ReliabilityMerge, CraftedCountsAreRefusedWithoutOverflowOrAbort) {
  // Sealed again, so that the checks behind the digest are what refuses them.
  const ReliabilitySummary s = tenSamples();
  const std::string a = partialJson(s, {1, 2}, partCounts(5, 1, 0), "m");
  const std::string b = partialJson(s, {2, 2}, partCounts(5, 2, 1), "m");
  ReliabilitySummary merged;
  std::string error;
  struct Row {
    const char* from;
    const char* to;
    const char* says;
  };
  const Row rows[] = {
      // Fractions, negative numbers and numbers past 64 bits are not cast.
      {"\"failures\": 2", "\"failures\": 2.5", "'failures' is not a whole number"},
      {"\"failures\": 2", "\"failures\": -5", "'failures' is not a whole number"},
      {"\"failures\": 2", "\"failures\": 2e91", "'failures' is not a whole number"},
      {"\"failures\": 2", "\"failures\": 18446744073709551616", "'failures' is not a whole number"},
      // 2^64 - 1 failures with one computation failure wrapped the sum.
      {"\"failures\": 2", "\"failures\": 18446744073709551615", "inconsistent counts"},
      {"\"computation_failures\": 1", "\"computation_failures\": 2", "inconsistent counts"},
      // A run of 2^64 - 1 samples: past what a run may have.
      {"\"samples\": 10", "\"samples\": 18446744073709551615", "outside what a run can be"},
      {"\"shards\": 2", "\"shards\": 18446744073709551615", "outside what a run can be"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(mergePartials({{"a", a}, {"b", edited(b, row.from, row.to)}}, merged, error)) << row.to;
    EXPECT_NE(error.find(row.says), std::string::npos) << row.to << ": " << error;
  }
  // Nested 100000 deep: refused while parsed, before any recursion.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(mergePartials({{"deep", deep}}, merged, error));
  EXPECT_NE(error.find("nested more than 64 levels deep"), std::string::npos) << error;
}

// Importance sampling's parts: 5 samples each, failed weights 0.5 and 0.7
// in the first, 0.9 in the second (the weights of a mixture with the
// defensive share 0.1 lie in (0, 10]).
SampleCounts weightedPart(std::initializer_list<double> failed) {
  SampleCounts c;
  c.samples = 5;
  c.weighted = true;
  SampleOutcome out;
  out.kind = SampleOutcome::kFailed;
  for (const double w : failed) c.add(out, w, 0);
  out.kind = SampleOutcome::kSafe;
  while (c.samples < 5) c.add(out, 1, 0);
  c.samples = 5;
  return c;
}

TEST(ReliabilityMerge, WeightsThatTheCountsCannotGiveAreRefusedEvenResealed) {
  const ReliabilitySummary s = importanceSummary();
  const std::string a = partialJson(withSubset(s), {1, 2}, weightedPart({0.5, 0.7}), "m");
  const std::string b = partialJson(s, {2, 2}, weightedPart({0.9}), "m");
  ReliabilitySummary merged;
  std::string error;
  ASSERT_TRUE(mergePartials({{"a", a}, {"b", b}}, merged, error)) << error;
  EXPECT_EQ(merged.counts.failures, 3u);
  EXPECT_DOUBLE_EQ(merged.counts.failedWeight.value(), 2.1);
  // Edited and sealed again (the seal is a digest anyone can compute): a
  // failed weight past 10 a failure, squares that one failure cannot give,
  // a weight with no failure, and regions that do not make the whole.
  struct Row {
    const char* what;
    std::string from, to;
  };
  for (const Row& row : std::vector<Row>{
           {"a weight of 1e303", "\"failed\": [\n      0.9\n    ]", "\"failed\": [\n      1e303\n    ]"},
           {"past 10 a failure", "\"failed\": [\n      0.9\n    ]", "\"failed\": [\n      10.5\n    ]"},
           {"squares below the sum's", "\"failed_squares\": [\n      0.81", "\"failed_squares\": [\n      0.01"},
           {"a weight with no failure", "\"error\": []", "\"error\": [\n      0.5\n    ]"},
           {"regions that are not the whole", "\"failed_by_design_point\": [\n      [\n        0.9",
            "\"failed_by_design_point\": [\n      [\n        0.4"},
           {"a region too many", "\"failed_by_design_point\": [\n      [\n        0.9\n      ]\n    ]",
            "\"failed_by_design_point\": [\n      [\n        0.9\n      ],\n      []\n    ]"},
       }) {
    const std::string forged = edited(b, row.from, row.to);
    EXPECT_FALSE(mergePartials({{"a", a}, {"b", forged}}, merged, error)) << row.what;
    EXPECT_NE(error.find("b: weights its counts cannot give"), std::string::npos) << row.what << ": " << error;
  }
}

TEST(ReliabilityEstimate, UnderflowingWeightsMakeNoContradictorySummary) {
  // 500 of 1000 samples failed, every weight underflowed to 0: not "no
  // failure", no interval, and no target met on it.
  ReliabilitySummary s = tenSamples();
  s.method = SamplingMethod::kImportance;
  s.counts = SampleCounts{};
  s.counts.samples = 1000;
  s.counts.failures = 500;
  s.counts.weighted = true;
  s.targetBeta = 3;
  s.targetBetaText = "3";
  const std::string text = summaryText(s);
  EXPECT_EQ(text.find("no failure"), std::string::npos) << text;
  EXPECT_NE(text.find("not determined"), std::string::npos) << text;
  EXPECT_NE(text.find("500 failed samples, their weights underflow to 0"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  const TargetVerdict v = targetVerdict(s);
  EXPECT_FALSE(v.met);
  EXPECT_NE(v.text.find("importance sampling not determined"), std::string::npos) << v.text;
  const std::string json = summaryJson(s);
  EXPECT_NE(json.find("\"pf\": null"), std::string::npos) << json;
  EXPECT_NE(json.find("\"determined\": false"), std::string::npos) << json;
}

TEST(ReliabilityMerge, ACaseNameThatIsNotUtf8IsWrittenAsValidJson) {
  ReliabilitySummary s = tenSamples();
  s.caseName = "fondazione-citt\xe0.txt";
  const std::string part = partialJson(s, {1, 1}, partCounts(10, 1, 0), "m");
  EXPECT_NE(part.find("fondazione-citt\xef\xbf\xbd.txt"), std::string::npos) << part;
  ReliabilitySummary merged;
  std::string error;
  ASSERT_TRUE(mergePartials({{"p", part}}, merged, error)) << error;
  s.counts = merged.counts;
  EXPECT_NE(summaryJson(s).find("citt\xef\xbf\xbd"), std::string::npos);
}

TEST(ReliabilityEstimate, NoFailureGivesOneSidedBoundsAndPfUpperCountsComputationFailures) {
  SampleCounts none = partCounts(1000000, 0, 0);
  const Estimate e = estimateOf(none);
  EXPECT_TRUE(e.noFailure);
  // 1 - 0.025^(1/n): the upper end of the two-sided 95% interval.
  EXPECT_NEAR(e.pfHigh, -std::expm1(std::log(0.025) / 1e6), 1e-15);
  EXPECT_EQ(e.betaLow, betaOfProbability(e.pfHigh));
  EXPECT_TRUE(std::isinf(e.beta));
  const ReliabilitySummary s = [&] {
    ReliabilitySummary x = tenSamples();
    x.counts = none;
    return x;
  }();
  const std::string text = summaryText(s);
  EXPECT_NE(text.find("<= 3.6889e-06"), std::string::npos) << text;
  EXPECT_NE(text.find("no failure in 1000000 samples"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  const SampleCounts some = partCounts(1000, 10, 30);
  EXPECT_EQ(estimateOf(some).pf, 10.0 / 970);
  EXPECT_EQ(upperEstimateOf(some).pf, 40.0 / 1000);
}

TEST(ReliabilityGenerator, EveryUniformLiesStrictlyInsideZeroAndOne) {
  // The last 53-bit word gave (2^53 - 1/2) 2^-53, which rounds to 1: z = inf.
  constexpr std::uint64_t kLast = (std::uint64_t{1} << 53) - 1;
  EXPECT_LT(uniformOfWord(kLast), 1.0);
  EXPECT_GT(uniformOfWord(0), 0.0);
  EXPECT_EQ(uniformOfWord(0), 0x1p-54);
  EXPECT_EQ(uniformOfWord(kLast - 1), (static_cast<double>(kLast - 1) + 0.5) * 0x1p-53);
  EXPECT_LE(uniformOfWord(kLast - 1), uniformOfWord(kLast));
  EXPECT_TRUE(std::isfinite(betaOfProbability(uniformOfWord(kLast)))) << "its normal is finite";
}

}  // namespace
}  // namespace korvanel::study
