// SPDX-License-Identifier: Apache-2.0
// Reliability of one point of a study: some inputs are random variables, and
// the probability that the footing fails is estimated by Monte Carlo (with a
// counter-based generator, so any split of the samples gives the same counts)
// and by FORM (the design point in standard normal space).
//
// The random inputs are joined by a Gaussian copula: each input is
// x = F^-1(Phi(z)) of a standard normal z, and the z are correlated with the
// matrix of --correlation, z = L w with L its Cholesky factor and w
// independent standard normals. FORM finds the design point in w; the
// importance of each input is its share of the squared design point in z
// (the classic alpha squared when the inputs are independent).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "study/core/evaluate.h"
#include "study/core/fields.h"
#include "study/reliability/exact_sum.h"

namespace korvanel::study {

enum class DistributionKind { kNormal, kLognormal, kUniform, kTruncatedNormal, kGumbel };

// A marginal distribution, with the parameters as the user gives them.
struct Distribution {
  DistributionKind kind = DistributionKind::kNormal;
  std::array<double, 4> parameters{};  // mean, sd (lo, hi) or lo, hi
  std::string text;                    // as given: "normal(32,2)"
  std::vector<std::string> arguments;  // the parameters as given: "32", "2"
  // Derived once: lognormal mu and sigma of ln x; Gumbel location and scale;
  // the truncated normal's Phi at its standardised bounds, and Phi of their
  // negatives (the upper tail without cancellation).
  std::array<double, 4> derived{};

  // x = F^-1(Phi(z)), computed where the tail is kept to full precision.
  double fromStandardNormal(double z) const;
};

// Reads "normal(32,2)" and the like. Returns false with `error` set.
bool parseDistribution(std::string_view text, Distribution& out, std::string& error);

// The distributions, in one table: the name --random takes, its parameters
// in the order given ("mean,sd"), and its name in the report.
struct DistributionInfo {
  DistributionKind kind;
  std::string_view name;
  std::string_view parameters;
  const char* italian;
  const char* english;
};
const DistributionInfo& distributionInfo(DistributionKind kind);
// "normal(mean,sd), ..., `last` gumbel(mean,sd)", for the help.
std::string distributionForms(std::string_view last);
// "normal, lognormal, ..., `last` gumbel", for a refusal.
std::string distributionNames(std::string_view last);

// Which event is a failure of a sample.
enum class LimitState {
  kBearing,  // Qese >= QlimMin: the calculator's verdict, equality unfavourable
  kSliding,  // H >= V tan Fi
  kBoth,     // either of them
};
std::string_view limitStateName(LimitState state);
// The limit state of that name (bearing, sliding or both), or nothing.
std::optional<LimitState> limitStateNamed(std::string_view name);

// How the samples are drawn: from the inputs' own distribution (Monte
// Carlo), or from standard normals centred on FORM's design point, each
// weighted by the ratio of the two densities (importance sampling).
enum class SamplingMethod { kMonteCarlo, kImportance, kSubset };
std::string_view samplingMethodName(SamplingMethod method);  // "mc", "is", "subset"
std::optional<SamplingMethod> samplingMethodNamed(std::string_view name);

struct RandomInput {
  std::size_t field = 0;  // a study field (an input, or cu)
  Distribution distribution;
};

// A shard: the K-th of N slices of the sample indices 0 .. samples-1,
// [samples*(K-1)/N, samples*K/N).
struct Shard {
  std::uint64_t index = 1, count = 1;  // K and N, 1 <= K <= N
  std::uint64_t first(std::uint64_t samples) const;
  std::uint64_t end(std::uint64_t samples) const;
};
bool parseShard(const std::string& text, Shard& shard, std::string& error);

struct ReliabilityModel {
  std::vector<RandomInput> inputs;
  // Pairs of inputs (indices into `inputs`) with the correlation of their
  // standard normals; the rest are independent.
  struct Correlation {
    std::size_t first = 0, second = 0;
    double rho = 0;
    std::string text;  // as given: "Fi,C=-0.5"
  };
  std::vector<Correlation> correlations;
  std::vector<double> cholesky;  // lower factor, row-major, inputs.size() squared
  LimitState limitState = LimitState::kBearing;
  Analysis analysis = Analysis::kDrained;
  std::uint64_t samples = 1'000'000;
  std::uint64_t seed = 0;
  bool form = false;
  SamplingMethod method = SamplingMethod::kMonteCarlo;
  std::optional<double> targetBeta;
  std::string targetBetaText;  // as given
  std::optional<Shard> shard;  // --shard: this run's slice of the samples
};

// Builds the Cholesky factor of the correlation matrix; false with `error`
// when the matrix is not positive definite.
bool factorCorrelation(ReliabilityModel& model, std::string& error);

// The outcome of one set of inputs. A computation that stops for a physical
// reason is a failure of the footing (kFailed, margin minus infinity): no
// base under the resultant (B - 2 ecc <= 0), or no equilibrium (undrained,
// H > B" cu); and, when bearing is checked, no downward vertical load (V <=
// 0: no bearing resistance to count on, as the limit-state check fails
// V_d <= 0) or a load inclined at 45 degrees or more (H >= V: the load
// factors' base 1 - H/V is not positive, and no bearing is left), counted
// apart too (`noBearing`). One that stops for a numerical reason (an overflow, an input
// outside the model's domain) is kError, counted apart and, in the
// conservative bound, as a failure.
struct SampleOutcome {
  enum Kind { kSafe, kFailed, kError } kind = kSafe;
  int code = 0;  // the engine's failure code when kError
  double qlimMin = 0, qese = 0;
  double margin = 0;  // of the limit state charted: QlimMin - Qese, or V tan Fi - H for sliding
  bool negativeTaken = false;  // a sampled H or ecc was negative, taken by its magnitude
  bool noBearing = false;  // failed with V <= 0 or H >= V (bearing)
};

// The fixed part of a point: its case with the sets and the grid values.
struct ReliabilityPoint : StudyPoint {
  bool negativeTaken = false;  // inputsOf took a negative H or ecc by its magnitude
};

// The physical inputs of independent standard normals `w` (size inputs.size()).
// A strip resists H and the eccentricity alike on either side: a negative
// sample of either is taken by its magnitude.
void inputsOf(const ReliabilityModel& model, const double* w, ReliabilityPoint& point);
// Computes a point and classifies it.
SampleOutcome evaluateOutcome(const ReliabilityModel& model, const ReliabilityPoint& point);
// Sample `index`: its standard normals w from Philox-4x32-10 with counter
// (index, block) and key `seed`, then its inputs and outcome.
SampleOutcome evaluateSample(const ReliabilityModel& model, const ReliabilityPoint& fixed, std::uint64_t index,
                             ReliabilityPoint& drawn);
// The density importance sampling draws the standard normals w from: a
// defensive mixture (Hesterberg, "Weighted average importance sampling and
// defensive mixture distributions", Technometrics 37(2), 1995) of the
// inputs' own density, share `defensive`, and normals of unit variance
// centred on each design point u_k, the rest shared equally:
//   h(w) = d phi(w) + (1 - d) / K sum_k phi(w - u_k).
// A sample's weight phi(w) / h(w) = 1 / (d + (1 - d) / K sum_k exp(w.u_k -
// |u_k|^2 / 2)) is at most 1 / d: no weight is unbounded, and a failure
// region no design point leads to is still sampled at share d.
struct ImportanceDensity {
  std::vector<std::vector<double>> centres;  // u_k, at most kMostDesignPoints
  double defensive = 0.1;
  double largestWeight() const { return 1 / defensive; }
};
inline constexpr double kDefensiveShare = 0.1;
// The fewest samples importance sampling draws.
inline constexpr std::uint64_t kLeastImportanceSamples = 1000;

// Importance sample `index` (Melchers, Structural Reliability Analysis and
// Prediction, 2nd ed., 1999): the uniforms of the counter, n standard
// normals e and one more uniform c; from the inputs' own density when c <
// d, else about the centre k = floor((c - d) / (1 - d) K), w = u_k + e. Its
// weight as above, and `region`: the design point whose direction the
// sample lies nearest (the largest w.u_k / |u_k|), to which a failure's
// weight is credited.
SampleOutcome evaluateImportanceSample(const ReliabilityModel& model, const ReliabilityPoint& fixed,
                                       const ImportanceDensity& density, std::uint64_t index,
                                       ReliabilityPoint& drawn, double& weight, std::size_t& region);
// The independent standard normals of sample `index` (the first step above).
void standardNormalsOf(std::uint64_t seed, std::uint64_t index, std::size_t count, double* w);
// The uniforms they are the quantiles of.
void uniformsOf(std::uint64_t seed, std::uint64_t index, std::size_t count, double* u);
// The uniform of a 53-bit word, centred in its interval and strictly inside
// (0, 1): the last word would round to 1 and is kept just below it.
double uniformOfWord(std::uint64_t word);

// The engine's failure codes of the samples that could not be computed,
// counted each apart (and any other code in the last).
inline constexpr int kFailureCodes[] = {200, 205, 207};
inline constexpr std::size_t kFailureCodeSlots = std::size(kFailureCodes) + 1;
std::size_t failureCodeSlot(int code);

// Counts of a set of samples; sums of shards are the counts of the whole.
// Importance sampling adds up, besides, the weights of the samples that
// failed and of those that could not be computed, and their squares, each
// exactly: the same bits for any split.
struct SampleCounts {
  std::uint64_t samples = 0, failures = 0, computationFailures = 0;
  std::array<std::uint64_t, kFailureCodeSlots> byCode{};  // computationFailures by code
  std::uint64_t negativeTaken = 0;  // samples with a negative H or ecc, taken by magnitude
  std::uint64_t noBearing = 0;  // of the failures, those with V <= 0 or H >= V
  bool weighted = false;            // importance sampling: the sums below
  ExactSum failedWeight, failedWeightSquares, errorWeight, errorWeightSquares;
  // The failed weight credited to each design point's region.
  std::vector<ExactSum> failedWeightByRegion;
  void add(const SampleOutcome& out, double weight, std::size_t region = 0) {
    add(out);
    weighted = true;
    if (out.kind == SampleOutcome::kFailed) {
      failedWeight.add(weight);
      failedWeightSquares.add(weight * weight);
      if (failedWeightByRegion.size() <= region) failedWeightByRegion.resize(region + 1);
      failedWeightByRegion[region].add(weight);
    } else if (out.kind == SampleOutcome::kError) {
      errorWeight.add(weight);
      errorWeightSquares.add(weight * weight);
    }
  }
  void add(const SampleOutcome& out) {
    ++samples;
    if (out.kind == SampleOutcome::kError) {
      ++computationFailures;
      ++byCode[failureCodeSlot(out.code)];
    }
    if (out.kind == SampleOutcome::kFailed) ++failures;
    if (out.negativeTaken) ++negativeTaken;
    if (out.noBearing) ++noBearing;
  }
  void add(const SampleCounts& other) {
    samples += other.samples;
    failures += other.failures;
    computationFailures += other.computationFailures;
    for (std::size_t i = 0; i < byCode.size(); ++i) byCode[i] += other.byCode[i];
    negativeTaken += other.negativeTaken;
    noBearing += other.noBearing;
    addWeights(other);
  }
  void addWeights(const SampleCounts& other) {
    weighted = weighted || other.weighted;
    failedWeight.add(other.failedWeight);
    failedWeightSquares.add(other.failedWeightSquares);
    errorWeight.add(other.errorWeight);
    errorWeightSquares.add(other.errorWeightSquares);
    if (failedWeightByRegion.size() < other.failedWeightByRegion.size()) {
      failedWeightByRegion.resize(other.failedWeightByRegion.size());
    }
    for (std::size_t k = 0; k < other.failedWeightByRegion.size(); ++k) {
      failedWeightByRegion[k].add(other.failedWeightByRegion[k]);
    }
  }
};

// The estimate from k failures in n samples: Pf = k / n, its 95%
// Clopper-Pearson interval, beta = -Phi^-1(Pf) with the interval mapped, and
// the coefficient of variation of the estimator. With no failure, beta and
// the CoV are infinite and only the one-sided bounds Pf <= pfHigh and beta >=
// betaLow have meaning (`noFailure`).
//
// Importance sampling estimates Pf = (sum of the failed samples' weights) / n
// with the standard error of that mean, s / sqrt n, s^2 the samples' variance
// of weight x failed; the 95% interval is Pf -+ 1.96 standard errors (its
// lower end at least 0). The standard error of a few weighted failures is
// itself too uncertain to stand for an interval: with fewer than
// kLeastWeightedFailures failed samples, or weights that underflow to a sum
// of 0, the estimate is not `determined` and bounds nothing (its upper end
// is 1), and no target can be met on it.
inline constexpr std::uint64_t kLeastWeightedFailures = 30;
struct Estimate {
  bool defined = false;  // n > 0
  bool noFailure = false;  // k == 0
  bool determined = true;  // importance sampling: enough failed samples with weight for an interval
  double pf = 0, pfLow = 0, pfHigh = 0;
  double beta = 0, betaLow = 0, betaHigh = 0;
  double cov = 0;
  double standardError = 0;  // importance sampling's
};
Estimate estimateOf(std::uint64_t failures, std::uint64_t samples);
// Pf among the samples that could be computed.
Estimate estimateOf(const SampleCounts& counts);
// The conservative bound: every sample that could not be computed counted as
// a failure, Pf_upper = (failures + computation failures) / samples. The
// verdict on a target beta is taken on it.
Estimate upperEstimateOf(const SampleCounts& counts);
// Importance sampling's estimate from the sums of the weights x and of their
// squares over n samples.
// `failed`: how many samples the weights are of.
Estimate weightedEstimateOf(const ExactSum& weights, const ExactSum& squares, std::uint64_t samples,
                            std::uint64_t failed);

// FORM by the improved HL-RF iteration (Zhang and Der Kiureghian, 1995).
struct FormResult {
  bool converged = false;
  std::string reason;  // why not, when not converged
  double beta = 0, pf = 0;  // of the last iterate: meaningful only when converged
  int iterations = 0, evaluations = 0;
  std::vector<double> designPoint;  // physical units, per random input
  std::vector<double> standardPoint;  // the same in the independent standard normals w
  std::vector<double> importance;   // alpha squared, per random input, summing to 1
};
FormResult runForm(const ReliabilityModel& model, const ReliabilityPoint& fixed);
// The same from `start` in the independent standard normals.
FormResult runFormFrom(const ReliabilityModel& model, const ReliabilityPoint& fixed, const std::vector<double>& start);

// Every design point that matters: FORM from the mean and from each axis
// both ways at the target beta (or at the first design point's distance, at
// least 3), 2n + 1 starts for n inputs; the converged ones, one a direction
// (the nearer of two within cos 0.99), by beta. `form` is the most probable
// point with, for several, the first-order probability of the series
// system, Pf = sum of Phi(-beta_k), and its beta; its evaluations are the
// search's.
inline constexpr std::size_t kMostDesignPoints = 2 * kStudyFieldCount + 1;  // one a start
struct FormSearch {
  FormResult form;
  std::vector<FormResult> points;
  int starts = 0;
};
FormSearch searchDesignPoints(const ReliabilityModel& model, const ReliabilityPoint& fixed);

// Subset simulation (Au and Beck, "Estimation of small failure
// probabilities in high dimensions by subset simulation", Probabilistic
// Engineering Mechanics 16(4), 2001): the failure event as a chain of
// nested events g <= b_1 > ... > b_m = 0, each with a conditional
// probability near p0 = 0.1. Level 0 is Monte Carlo; each further level
// grows, from the p0 N samples below its threshold, Markov chains of 1/p0
// states by the modified Metropolis algorithm (a standard normal step in
// each component, accepted with the ratio of the standard normal densities;
// the new point kept when it lies below the threshold). Pf = p0^(m-1) P_m.
// Au and Beck's own coefficient of variation neglects the correlation
// between the levels and, for chains that move little, falls well below the
// spread of the estimates, and with two failure regions a replica may lose
// one; so the run is made of R independent replicas
// (20) and Pf is their mean with the 95% interval mean -+ t(0.975, R - 1) s /
// sqrt R from their own spread (at least 0), its CoV s / (mean sqrt R);
// Au and Beck's estimate of each replica's CoV is kept beside it. Replica r
// takes the Monte Carlo samples r N .. (r + 1) N - 1 of the run's counters
// for its level 0, and Philox with the run's key and counters of its own
// (replica, level, chain, step) for its chains: the result is the same for
// any --jobs. A sample the engine cannot compute counts as below every
// threshold (a failure, conservatively). The interval is given when every
// replica reached the failure region within 20 levels with, in all, 30
// samples below 0 at their last levels.
struct SubsetResult {
  bool determined = false;
  std::string reason;  // why not determined
  std::uint64_t perLevel = 0;
  int replicas = 0;
  std::vector<double> replicaPf;   // each replica's estimate
  std::vector<int> replicaLevels;  // and its number of levels
  std::uint64_t evaluations = 0, lastFailures = 0, computationFailures = 0;
  double pf = 0, pfLow = 0, pfHigh = 1, cov = 0;
  double auBeckCov = 0;  // the mean over the replicas of Au and Beck's estimate
  double beta = 0, betaLow = 0, betaHigh = 0;
};
inline constexpr double kSubsetLevelProbability = 0.1;
inline constexpr int kMostSubsetLevels = 20;
inline constexpr int kSubsetReplicas = 20;
inline constexpr std::uint64_t kSubsetSamplesPerLevel = 10'000;
inline constexpr std::uint64_t kMostSubsetSamplesPerLevel = 100'000;
// The replicas run on `jobs` threads, with the same result as on one. With
// two or more `designPoints` (FORM's, one a failure region), a replica whose
// last level holds no failure in the directions of one of them leaves the
// result not determined.
SubsetResult runSubsetSimulation(const ReliabilityModel& model, const ReliabilityPoint& fixed,
                                 std::uint64_t perLevel, int replicas = kSubsetReplicas, unsigned jobs = 1,
                                 const std::vector<FormResult>& designPoints = {});

// -Phi^-1(p) and Phi(-b), accurate in the far tail.
double betaOfProbability(double p);
double probabilityOfBeta(double beta);

}  // namespace korvanel::study
