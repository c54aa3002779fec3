// SPDX-License-Identifier: Apache-2.0
// A reliability model's samples: shards, limit states and correlation, a
// sample's inputs and outcome, the uniforms of Monte Carlo and the weights of
// importance sampling, and the estimates of Pf. The distributions, subset
// simulation and FORM have files of their own.
#include "study/reliability/reliability.h"

#include <Random123/philox.h>

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>

#include "engine/angles.h"
#include "engine/compute.h"
#include "model/fields.h"
#include "runtime/extended.h"
#include "study/core/values.h"
#include "study/reliability/standard_normal.h"
#include "study/reliability/uniform.h"


namespace korvanel::study {
namespace {

const boost::math::normal_distribution<double, DoublePolicy> kStandardNormal;

void setField(ReliabilityPoint& point, std::size_t field, double value) {
  if (field < kInputFields.size()) {
    double FoundationCase::*member = kInputFields[field].member;
    if ((member == &FoundationCase::H || member == &FoundationCase::ecc) && value < 0) {
      value = -value;
      point.negativeTaken = true;
    }
  }
  setFieldValue(point, field, value);
}

}  // namespace

double lowerTail(double z) { return boost::math::cdf(kStandardNormal, z); }
double upperTail(double z) { return boost::math::cdf(boost::math::complement(kStandardNormal, z)); }
double normalQuantile(double p) { return boost::math::quantile(kStandardNormal, p); }

double correlated(const ReliabilityModel& model, const double* w, std::size_t i) {
  const std::size_t n = model.inputs.size();
  double z = 0;
  for (std::size_t j = 0; j <= i; ++j) z += model.cholesky[i * n + j] * w[j];
  return z;
}
double betaOfProbability(double p) {
  if (p <= 0) return std::numeric_limits<double>::infinity();
  if (p >= 1) return -std::numeric_limits<double>::infinity();
  // -Phi^-1(p) = Phi^-1(1 - p), computed from p itself (no 1 - p cancellation).
  return boost::math::quantile(boost::math::complement(kStandardNormal, p));
}

double probabilityOfBeta(double beta) { return upperTail(beta); }

std::string_view samplingMethodName(SamplingMethod method) {
  return method == SamplingMethod::kImportance ? "is" : method == SamplingMethod::kSubset ? "subset" : "mc";
}

std::optional<SamplingMethod> samplingMethodNamed(std::string_view name) {
  if (name == "mc") return SamplingMethod::kMonteCarlo;
  if (name == "is") return SamplingMethod::kImportance;
  if (name == "subset") return SamplingMethod::kSubset;
  return std::nullopt;
}

std::uint64_t Shard::first(std::uint64_t samples) const {
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(samples) * (index - 1) / count);
}
std::uint64_t Shard::end(std::uint64_t samples) const {
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(samples) * index / count);
}

bool parseShard(const std::string& text, Shard& shard, std::string& error) {
  const std::size_t slash = text.find('/');
  const auto whole = [](const std::string& digits, std::uint64_t& value) {
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoull(digits);
    return true;
  };
  if (slash == std::string::npos || !whole(text.substr(0, slash), shard.index) ||
      !whole(text.substr(slash + 1), shard.count) || shard.index < 1 || shard.index > shard.count) {
    error = "expected K/N with 1 <= K <= N <= 999999";
    return false;
  }
  return true;
}

std::optional<LimitState> limitStateNamed(std::string_view name) {
  for (const LimitState state : {LimitState::kBearing, LimitState::kSliding, LimitState::kBoth}) {
    if (limitStateName(state) == name) return state;
  }
  return std::nullopt;
}

std::string_view limitStateName(LimitState state) {
  switch (state) {
    case LimitState::kBearing: return "bearing";
    case LimitState::kSliding: return "sliding";
    case LimitState::kBoth: return "both";
  }
  return "bearing";
}

bool factorCorrelation(ReliabilityModel& model, std::string& error) {
  const std::size_t n = model.inputs.size();
  Eigen::MatrixXd r = Eigen::MatrixXd::Identity(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n));
  for (const ReliabilityModel::Correlation& c : model.correlations) {
    r(static_cast<Eigen::Index>(c.first), static_cast<Eigen::Index>(c.second)) = c.rho;
    r(static_cast<Eigen::Index>(c.second), static_cast<Eigen::Index>(c.first)) = c.rho;
  }
  const Eigen::LLT<Eigen::MatrixXd> llt(r);
  const Eigen::MatrixXd l = llt.matrixL();
  // A pivot that is zero to rounding is a singular matrix: one input would be
  // a function of the others.
  if (llt.info() != Eigen::Success || l.diagonal().minCoeff() < 1e-8) {
    error = "the correlation matrix is not positive definite";
    return false;
  }
  model.cholesky.assign(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      model.cholesky[i * n + j] = l(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
    }
  }
  return true;
}

void inputsOf(const ReliabilityModel& model, const double* w, ReliabilityPoint& point) {
  for (std::size_t i = 0; i < model.inputs.size(); ++i) {
    setField(point, model.inputs[i].field, model.inputs[i].distribution.fromStandardNormal(correlated(model, w, i)));
  }
}

SampleOutcome evaluateOutcome(const ReliabilityModel& model, const ReliabilityPoint& point) {
  SampleOutcome out;
  out.negativeTaken = point.negativeTaken;
  if (model.limitState != LimitState::kSliding && !(point.input.V > 0 && point.input.H < point.input.V)) {
    // No downward vertical load (uplift, or nothing to press the base
    // down), or one inclined at 45 degrees or more: no bearing resistance to
    // count on. The formulas would give a negative applied pressure, safe
    // beside any limit, or load factors (1 - H/V)^m of a base that is not
    // positive, which for a whole m grow again as V falls.
    out.kind = SampleOutcome::kFailed;
    out.noBearing = true;
    out.margin = -std::numeric_limits<double>::infinity();
    return out;
  }
  BearingResults r;
  // The drained verdict needs the engine up to its verdicts; the failure-mode
  // check after them changes none of them.
  const FloatFailure failure = model.analysis == Analysis::kDrained ? computeThroughVerdicts(point.input, r)
                                                                    : computeAnalysis(model.analysis, point.input, point.cu, r);
  out.negativeTaken = point.negativeTaken;
  if (failure.code != 0) {
    // Stopped with no base under the resultant, or (undrained) at ic: H
    // beyond B" cu, or no adhesion at all (B" cu = 0). These are the footing
    // failing, not the arithmetic; the margin has no finite value.
    const site::Site bredSite = model.analysis == Analysis::kUndrained ? site::kUndrainedBred : site::kBred;
    const bool noBase = isComputed(bredSite, failure) && !(r.Bred > 0);
    const bool noEquilibrium = model.analysis == Analysis::kUndrained && failure.site == site::kUndrainedIc &&
                               (failure.code == kCodeInvalidOperation || failure.code == kCodeDivisionByZero);
    if (noBase || noEquilibrium) {
      out.kind = SampleOutcome::kFailed;
      out.margin = -std::numeric_limits<double>::infinity();
      return out;
    }
    out.kind = SampleOutcome::kError;
    out.code = failure.code;
    return out;
  }
  out.qlimMin = lowestLimit(r);
  out.qese = r.Qese;
  // The calculator's verdict: the applied pressure reaches the lowest limit.
  // A reduced width B - 2 ecc of zero or less leaves no base under the
  // resultant, and a limit pressure of zero or less no bearing at all: the
  // footing fails whatever the sign of the pressure the formulas give, and
  // its margin is taken as minus infinity.
  const bool noBase = r.Bred <= 0 || !(out.qlimMin > 0);
  const bool bearing = noBase || r.Qese >= out.qlimMin;
  const FoundationCase& in = point.input;
  bool sliding = false;
  if (model.limitState != LimitState::kBearing) {
    // The base resists sliding with V tan Fi (no adhesion), as the warning
    // H/V>tanFi of a study row.
    const Extended resistance = static_cast<Extended>(in.V) * std::tan(radiansOf(in.Fi));
    sliding = static_cast<Extended>(in.H) >= resistance;
    if (model.limitState == LimitState::kSliding) {
      out.margin = static_cast<double>(resistance - static_cast<Extended>(in.H));
    }
  }
  if (model.limitState != LimitState::kSliding) {
    out.margin = noBase ? -std::numeric_limits<double>::infinity() : out.qlimMin - out.qese;
  }
  const bool failed = model.limitState == LimitState::kBearing   ? bearing
                      : model.limitState == LimitState::kSliding ? sliding
                                                                 : bearing || sliding;
  out.kind = failed ? SampleOutcome::kFailed : SampleOutcome::kSafe;
  return out;
}

void uniformsOf(std::uint64_t seed, std::uint64_t index, std::size_t count, double* u) {
  using Philox = r123::Philox4x32;
  const Philox generator;
  const Philox::key_type key = {{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}};
  for (std::size_t block = 0; 2 * block < count; ++block) {
    const Philox::ctr_type counter = {{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32),
                                       static_cast<std::uint32_t>(block), 0}};
    const Philox::ctr_type bits = generator(counter, key);
    for (std::size_t k = 0; k < 2 && 2 * block + k < count; ++k) {
      u[2 * block + k] = uniformOfWords(bits[2 * k], bits[2 * k + 1]);
    }
  }
}

void standardNormalsOf(std::uint64_t seed, std::uint64_t index, std::size_t count, double* w) {
  uniformsOf(seed, index, count, w);
  for (std::size_t i = 0; i < count; ++i) w[i] = normalQuantile(w[i]);
}

double uniformOfWord(std::uint64_t word) {
  return uniformOfWords(static_cast<std::uint32_t>(word >> 21), static_cast<std::uint32_t>(word << 11));
}

std::size_t failureCodeSlot(int code) {
  for (std::size_t i = 0; i < std::size(kFailureCodes); ++i) {
    if (kFailureCodes[i] == code) return i;
  }
  return std::size(kFailureCodes);
}

SampleOutcome evaluateImportanceSample(const ReliabilityModel& model, const ReliabilityPoint& fixed,
                                       const ImportanceDensity& density, std::uint64_t index,
                                       ReliabilityPoint& drawn, double& weight, std::size_t& region) {
  double w[kStudyFieldCount + 1];
  const std::size_t n = model.inputs.size();
  const std::size_t centres = density.centres.size();
  const double d = centres == 0 ? 1.0 : density.defensive;
  // The first n uniforms are the Monte Carlo sample's; one more picks the
  // mixture's component.
  uniformsOf(model.seed, index, n + 1, w);
  const double pick = w[n];
  for (std::size_t i = 0; i < n; ++i) w[i] = normalQuantile(w[i]);
  if (pick >= d) {
    const auto k = std::min(centres - 1, static_cast<std::size_t>((pick - d) / (1 - d) * static_cast<double>(centres)));
    for (std::size_t i = 0; i < n; ++i) w[i] += density.centres[k][i];
  }
  // 1 / (d + (1 - d) / K sum_k exp(a_k)), a_k = w.u_k - |u_k|^2 / 2, the
  // exponentials scaled by the largest so that none overflows alone.
  Extended largest = -std::numeric_limits<Extended>::infinity();
  std::array<Extended, kMostDesignPoints> exponents{};
  region = 0;
  Extended nearest = -std::numeric_limits<Extended>::infinity();
  for (std::size_t k = 0; k < centres; ++k) {
    Extended dot = 0, squared = 0;
    for (std::size_t i = 0; i < n; ++i) {
      dot += static_cast<Extended>(w[i]) * density.centres[k][i];
      squared += static_cast<Extended>(density.centres[k][i]) * density.centres[k][i];
    }
    exponents[k] = dot - squared / 2;
    largest = std::max(largest, exponents[k]);
    const Extended direction = squared > 0 ? dot / std::sqrt(squared) : -std::numeric_limits<Extended>::infinity();
    if (direction > nearest) {
      nearest = direction;
      region = k;
    }
  }
  Extended mixture = d;
  if (centres > 0) {
    Extended scaled = 0;
    for (std::size_t k = 0; k < centres; ++k) scaled += std::exp(exponents[k] - largest);
    mixture += (1 - static_cast<Extended>(d)) / static_cast<Extended>(centres) * scaled * std::exp(largest);
  }
  weight = static_cast<double>(1 / mixture);
  drawn = fixed;
  inputsOf(model, w, drawn);
  return evaluateOutcome(model, drawn);
}

SampleOutcome evaluateSample(const ReliabilityModel& model, const ReliabilityPoint& fixed, std::uint64_t index,
                             ReliabilityPoint& drawn) {
  double w[kStudyFieldCount];
  standardNormalsOf(model.seed, index, model.inputs.size(), w);
  drawn = fixed;
  inputsOf(model, w, drawn);
  return evaluateOutcome(model, drawn);
}

Estimate estimateOf(const SampleCounts& counts) {
  if (counts.weighted) {
    return weightedEstimateOf(counts.failedWeight, counts.failedWeightSquares,
                              counts.samples - counts.computationFailures, counts.failures);
  }
  return estimateOf(counts.failures, counts.samples - counts.computationFailures);
}

Estimate upperEstimateOf(const SampleCounts& counts) {
  if (counts.weighted) {
    ExactSum weights = counts.failedWeight, squares = counts.failedWeightSquares;
    weights.add(counts.errorWeight);
    squares.add(counts.errorWeightSquares);
    return weightedEstimateOf(weights, squares, counts.samples, counts.failures + counts.computationFailures);
  }
  return estimateOf(counts.failures + counts.computationFailures, counts.samples);
}

Estimate weightedEstimateOf(const ExactSum& weights, const ExactSum& squares, std::uint64_t samples,
                            std::uint64_t failed) {
  Estimate e;
  if (samples == 0) return e;
  e.defined = true;
  e.noFailure = failed == 0;
  e.determined = failed >= kLeastWeightedFailures && !weights.isZero() && std::isfinite(weights.value());
  const long double n = static_cast<long double>(samples);
  const long double mean = weights.value() / n;
  e.pf = static_cast<double>(mean);
  // The samples' variance of x: (sum x^2 - n mean^2) / (n - 1), never below 0.
  const long double spread = samples > 1 ? (squares.value() - n * mean * mean) / (n - 1) : 0.0L;
  e.standardError = static_cast<double>(std::sqrt(std::max(spread, 0.0L) / n));
  if (!e.determined) {
    // Too few weighted failures, or none: importance sampling bounds nothing.
    e.pfLow = 0;
    e.pfHigh = 1;
    e.cov = std::numeric_limits<double>::infinity();
  } else {
    e.pfLow = std::max(0.0, e.pf - 1.959963984540054 * e.standardError);
    e.pfHigh = std::min(1.0, e.pf + 1.959963984540054 * e.standardError);
    e.cov = e.standardError / e.pf;
  }
  e.beta = betaOfProbability(e.pf);
  e.betaLow = betaOfProbability(e.pfHigh);
  e.betaHigh = betaOfProbability(e.pfLow);
  return e;
}

Estimate estimateOf(std::uint64_t k, std::uint64_t n) {
  Estimate e;
  if (n == 0) return e;
  e.defined = true;
  e.noFailure = k == 0;
  e.pf = static_cast<double>(k) / static_cast<double>(n);
  // Clopper-Pearson: each bound leaves 2.5% of the binomial beyond it.
  using Binomial = boost::math::binomial_distribution<double>;
  e.pfLow = k == 0 ? 0.0 : Binomial::find_lower_bound_on_p(static_cast<double>(n), static_cast<double>(k), 0.025);
  e.pfHigh = k == n ? 1.0 : Binomial::find_upper_bound_on_p(static_cast<double>(n), static_cast<double>(k), 0.025);
  e.beta = betaOfProbability(e.pf);
  e.betaLow = betaOfProbability(e.pfHigh);
  e.betaHigh = betaOfProbability(e.pfLow);
  // CoV of the mean of n Bernoulli trials: sqrt((1 - Pf) / (n Pf)).
  e.cov = k == 0 ? std::numeric_limits<double>::infinity()
                 : std::sqrt((1 - e.pf) / (static_cast<double>(n) * e.pf));
  return e;
}


}  // namespace korvanel::study
