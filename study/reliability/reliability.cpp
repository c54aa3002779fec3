// SPDX-License-Identifier: Apache-2.0
#include "study/reliability/reliability.h"

#include <Random123/philox.h>

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "engine/angles.h"
#include "engine/compute.h"
#include "model/fields.h"
#include "runtime/extended.h"
#include "study/core/grid.h"
#include "study/core/values.h"
#include "study/reliability/uniform.h"

namespace korvanel::study {
namespace {

// Computed in double (Boost's default carries double arguments in long
// double): a few ulp are far below any sampling error, and each sample draws
// one quantile per input. An argument out of the domain gives NaN and one
// past the range an infinity, never an exception: the engine then fails the
// sample, as it fails any NaN or infinite input.
namespace policies = boost::math::policies;
using DoublePolicy = policies::policy<policies::promote_double<false>, policies::domain_error<policies::ignore_error>,
                                      policies::overflow_error<policies::ignore_error>,
                                      policies::evaluation_error<policies::ignore_error>>;
const boost::math::normal_distribution<double, DoublePolicy> kStandardNormal;

// Phi(z) and its complement, each where it keeps its precision.
double lowerTail(double z) { return boost::math::cdf(kStandardNormal, z); }
double upperTail(double z) { return boost::math::cdf(boost::math::complement(kStandardNormal, z)); }

// Phi^-1(p) for 0 < p < 1.
double normalQuantile(double p) { return boost::math::quantile(kStandardNormal, p); }

void setField(ReliabilityPoint& point, std::size_t field, double value) {
  if (field != kFieldCu) {
    double FoundationCase::*member = kInputFields[field].member;
    if ((member == &FoundationCase::H || member == &FoundationCase::ecc) && value < 0) {
      value = -value;
      point.negativeTaken = true;
    }
  }
  setFieldValue(point, field, value);
}

// z_i = sum over j <= i of L_ij w_j: the i-th correlated standard normal.
double correlated(const ReliabilityModel& model, const double* w, std::size_t i) {
  const std::size_t n = model.inputs.size();
  double z = 0;
  for (std::size_t j = 0; j <= i; ++j) z += model.cholesky[i * n + j] * w[j];
  return z;
}

// "name(a,b,...)" into its name and parameter texts.
bool splitCall(std::string_view text, std::string_view& name, std::vector<std::string_view>& arguments) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.empty() || text.back() != ')') return false;
  name = text.substr(0, open);
  std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  while (true) {
    const std::size_t comma = inside.find(',');
    arguments.push_back(inside.substr(0, comma));
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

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

double Distribution::fromStandardNormal(double z) const {
  const double a = parameters[0], b = parameters[1];
  switch (kind) {
    case DistributionKind::kNormal:
      return a + b * z;
    case DistributionKind::kLognormal:
      return std::exp(derived[0] + derived[1] * z);
    case DistributionKind::kUniform: {
      // a + (b - a) p, written so that b - a cannot overflow, from the end
      // nearer the sample.
      double x;
      if (z <= 0) {
        const double p = lowerTail(z);
        x = a + (b * p - a * p);
      } else {
        const double q = upperTail(z);
        x = b - (b * q - a * q);
      }
      return std::clamp(x, a, b);
    }
    case DistributionKind::kTruncatedNormal: {
      const double lo = parameters[2], hi = parameters[3];
      // The probability of the untruncated normal below x is
      // Phi(a') + Phi(z) (Phi(b') - Phi(a')). It is formed from below, or
      // its complement from above, on the side where the numbers are small
      // (an interval in the upper tail has Phi near 1): by the interval when
      // it lies on one side of the mean, by the sample when it straddles it.
      const bool fromAbove = lo > a || (hi > a && z > 0);
      constexpr double kBelowOne = 1 - 0x1p-53;
      double x;
      if (!fromAbove) {
        const double p = derived[0] + lowerTail(z) * (derived[1] - derived[0]);
        x = a + b * normalQuantile(std::clamp(p, std::numeric_limits<double>::min(), kBelowOne));
      } else {
        const double q = derived[3] + upperTail(z) * (derived[2] - derived[3]);
        x = a - b * normalQuantile(std::clamp(q, std::numeric_limits<double>::min(), kBelowOne));
      }
      return std::clamp(x, lo, hi);
    }
    case DistributionKind::kGumbel: {
      // Largest values: F(x) = exp(-exp(-(x - location) / scale)).
      const double location = derived[0], scale = derived[1];
      const double minusLogP = z <= 0 ? -std::log(lowerTail(z)) : -std::log1p(-upperTail(z));
      return location - scale * std::log(minusLogP);
    }
  }
  return a;
}

namespace {

// Each kind's check of its parameters and the parameters it derives from
// them, given `usage` ("normal(mean,sd)") for its messages.
bool prepareNormal(Distribution& d, const std::string& usage, std::string& error) {
  if (d.parameters[1] > 0) return true;
  error = usage + ": the standard deviation must be greater than zero";
  return false;
}

bool prepareGumbel(Distribution& d, const std::string& usage, std::string& error) {
  if (!prepareNormal(d, usage, error)) return false;
  // Mean = location + Euler's gamma * scale; sd = pi scale / sqrt 6.
  d.derived[1] = d.parameters[1] * std::sqrt(6.0) / boost::math::constants::pi<double>();
  d.derived[0] = d.parameters[0] - boost::math::constants::euler<double>() * d.derived[1];
  return true;
}

bool prepareLognormal(Distribution& d, const std::string& usage, std::string& error) {
  const double a = d.parameters[0], b = d.parameters[1];
  if (!(a > 0) || !(b > 0)) {
    error = usage + ": the mean and the standard deviation must be greater than zero";
    return false;
  }
  // sigma^2 = ln(1 + (sd / mean)^2), mu = ln mean - sigma^2 / 2.
  const double ratio = b / a;
  const double variance = std::log1p(ratio * ratio);
  d.derived[1] = std::sqrt(variance);
  d.derived[0] = std::log(a) - variance / 2;
  return true;
}

bool prepareUniform(Distribution& d, const std::string& usage, std::string& error) {
  if (d.parameters[0] < d.parameters[1]) return true;
  error = usage + ": lo must be less than hi";
  return false;
}

bool prepareTruncatedNormal(Distribution& d, const std::string& usage, std::string& error) {
  constexpr double kLeastMass = 1e-280;
  const double a = d.parameters[0], b = d.parameters[1], lo = d.parameters[2], hi = d.parameters[3];
  if (!(b > 0) || !(lo < hi)) {
    error = usage + ": sd must be greater than zero and lo less than hi";
    return false;
  }
  const double zlo = (lo - a) / b, zhi = (hi - a) / b;
  d.derived = {lowerTail(zlo), lowerTail(zhi), upperTail(zlo), upperTail(zhi)};
  // The side the samples are formed on must hold the interval's mass.
  const bool fromAbove = lo > a, fromBelow = hi <= a;
  if ((fromAbove && !(d.derived[2] - d.derived[3] > 0)) || (fromBelow && !(d.derived[1] - d.derived[0] > 0)) ||
      (!(d.derived[1] - d.derived[0] > 0) && !(d.derived[2] - d.derived[3] > 0))) {
    error = usage + ": the interval holds no probability of the normal distribution";
    return false;
  }
  // A sample's probability is the interval's mass times a tail of the
  // standard normal down to about 1e-17 (the generator's 53 bits). Below
  // kLeastMass the product leaves the normal doubles, loses its digits and
  // every sample collapses onto the bound: refused, not sampled.
  const double mass = fromAbove ? d.derived[2] - d.derived[3] : fromBelow ? d.derived[1] - d.derived[0] : 1;
  if (mass < kLeastMass) {
    error = usage + ": the interval lies too far in the tail (its probability, below 1e-280, cannot be sampled "
                    "in double precision)";
    return false;
  }
  return true;
}

// The distributions: their words, parameters and preparation.
struct DistributionEntry {
  DistributionInfo info;
  std::size_t count;
  bool (*prepare)(Distribution&, const std::string&, std::string&);
};

constexpr DistributionEntry kDistributions[] = {
    {{DistributionKind::kNormal, "normal", "mean,sd", "normale", "normal"}, 2, prepareNormal},
    {{DistributionKind::kLognormal, "lognormal", "mean,sd", "lognormale", "lognormal"}, 2, prepareLognormal},
    {{DistributionKind::kUniform, "uniform", "lo,hi", "uniforme", "uniform"}, 2, prepareUniform},
    {{DistributionKind::kTruncatedNormal, "truncnormal", "mean,sd,lo,hi", "normale troncata", "truncated normal"}, 4,
     prepareTruncatedNormal},
    {{DistributionKind::kGumbel, "gumbel", "mean,sd", "Gumbel", "Gumbel"}, 2, prepareGumbel},
};

// Each entry's text by `form`, joined as a sentence lists them.
template <class Form>
std::string listed(std::string_view last, Form form) {
  std::string text;
  const std::size_t n = std::size(kDistributions);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) text += i + 1 == n ? last : std::string_view(", ");
    text += form(kDistributions[i].info);
  }
  return text;
}

}  // namespace

const DistributionInfo& distributionInfo(DistributionKind kind) {
  for (const DistributionEntry& e : kDistributions) {
    if (e.info.kind == kind) return e.info;
  }
  return kDistributions[0].info;  // every kind has its entry (tested)
}

std::string distributionForms(std::string_view last) {
  return listed(last, [](const DistributionInfo& d) {
    return std::string(d.name) + "(" + std::string(d.parameters) + ")";
  });
}

std::string distributionNames(std::string_view last) {
  return listed(last, [](const DistributionInfo& d) { return std::string(d.name); });
}

bool parseDistribution(std::string_view text, Distribution& out, std::string& error) {
  std::string_view name;
  std::vector<std::string_view> arguments;
  if (!splitCall(text, name, arguments)) {
    error = "expected DIST(PARAMETERS), as normal(32,2)";
    return false;
  }
  const DistributionEntry* entry = nullptr;
  for (const DistributionEntry& e : kDistributions) {
    if (e.info.name == name) entry = &e;
  }
  if (entry == nullptr) {
    error = "no distribution '" + std::string(name) + "'; the distributions are " + distributionNames(" and ");
    return false;
  }
  const std::string usage = std::string(entry->info.name) + "(" + std::string(entry->info.parameters) + ")";
  if (arguments.size() != entry->count) {
    error = "expected " + usage;
    return false;
  }
  Distribution d;
  d.kind = entry->info.kind;
  d.text = std::string(text);
  d.arguments.assign(arguments.begin(), arguments.end());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string why;
    if (!readValue(arguments[i], d.parameters[i], why)) {
      error = usage + ": " + why;
      return false;
    }
  }
  if (!entry->prepare(d, usage, error)) return false;
  if (!std::isfinite(d.derived[0]) || !std::isfinite(d.derived[1])) {
    error = usage + ": the parameters are out of range";
    return false;
  }
  out = std::move(d);
  return true;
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

namespace {

// The uniforms of subset simulation's step `step` of chain `chain` at level
// `level` of replica `replica`: Philox with the run's key and a counter
// whose last word (the replica and the level, with the top bit set) no
// Monte Carlo sample uses.
void subsetUniforms(std::uint64_t seed, int replica, int level, std::uint64_t chain, std::uint64_t step,
                    std::size_t count, double* u) {
  using Philox = r123::Philox4x32;
  const Philox generator;
  const Philox::key_type key = {{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}};
  for (std::size_t block = 0; 2 * block < count; ++block) {
    const Philox::ctr_type counter = {{static_cast<std::uint32_t>(chain),
                                       static_cast<std::uint32_t>(step << 8 | block),
                                       static_cast<std::uint32_t>(chain >> 32),
                                       0x80000000u | static_cast<std::uint32_t>(replica) << 8 |
                                           static_cast<std::uint32_t>(level)}};
    const Philox::ctr_type bits = generator(counter, key);
    for (std::size_t k = 0; k < 2 && 2 * block + k < count; ++k) {
      u[2 * block + k] = uniformOfWords(bits[2 * k], bits[2 * k + 1]);
    }
  }
}

// A state of a chain: its standard normals and its margin (minus infinity
// for a failure with no finite margin, and for one that cannot be computed).
struct SubsetState {
  std::vector<double> w;
  double g = 0;
  std::uint64_t order = 0;  // ties broken by the order of generation
};

}  // namespace

namespace {

// One replica of subset simulation.
struct SubsetReplica {
  double pf = 0, cov = 0;
  int levels = 0;
  bool reached = false;
  std::uint64_t evaluations = 0, lastFailures = 0, computationFailures = 0;
};

SubsetReplica subsetReplica(const ReliabilityModel& model, const ReliabilityPoint& fixed, std::uint64_t perLevel,
                            int replica) {
  SubsetReplica r;
  const std::size_t n = model.inputs.size();
  const double p0 = kSubsetLevelProbability;
  const auto seeds = static_cast<std::size_t>(static_cast<double>(perLevel) * p0);
  const std::size_t chainLength = perLevel / seeds;
  // The samples of every level: the seeds' chains make it whole.
  const std::uint64_t size = seeds * chainLength;
  ReliabilityPoint drawn;
  const auto margin = [&](const std::vector<double>& w) -> double {
    ++r.evaluations;
    drawn = fixed;
    inputsOf(model, w.data(), drawn);
    const SampleOutcome out = evaluateOutcome(model, drawn);
    if (out.kind == SampleOutcome::kError) {
      ++r.computationFailures;
      return -std::numeric_limits<double>::infinity();
    }
    return out.kind == SampleOutcome::kFailed && !(out.margin <= 0) ? -std::numeric_limits<double>::infinity()
                                                                     : out.margin;
  };
  std::vector<SubsetState> states(size);
  for (std::uint64_t i = 0; i < size; ++i) {
    states[i].w.resize(n);
    standardNormalsOf(model.seed, static_cast<std::uint64_t>(replica) * perLevel + i, n, states[i].w.data());
    states[i].g = margin(states[i].w);
    states[i].order = i;
  }
  const auto below = [](const SubsetState& a, const SubsetState& b) {
    return a.g < b.g || (a.g == b.g && a.order < b.order);
  };
  double delta2 = 0;
  double pf = 1;
  std::vector<std::vector<bool>> indicators;  // of the chains of the level just grown
  for (int level = 0;; ++level) {
    std::sort(states.begin(), states.end(), below);
    std::uint64_t failing = 0;
    for (const SubsetState& st : states) failing += st.g <= 0 ? 1 : 0;
    // The indicators g <= limit along each chain of this level, in the
    // order the chains made them.
    const auto markChains = [&](double limit) {
      std::vector<SubsetState> byOrder = states;
      std::sort(byOrder.begin(), byOrder.end(),
                [](const SubsetState& a, const SubsetState& b) { return a.order < b.order; });
      std::size_t at = 0;
      for (std::vector<bool>& chain : indicators) {
        for (std::size_t l = 0; l < chain.size(); ++l) chain[l] = byOrder[at++].g <= limit;
      }
    };
    // The correlation factor of this level's estimate p, from the chains
    // that made it (none at level 0: independent samples): gamma = 2 sum of
    // (1 - k / Ns) rho(k), rho(k) the indicators' correlation k steps apart.
    const auto gammaOf = [&](double p) {
      if (indicators.empty() || !(p > 0) || !(p < 1)) return 0.0;
      const double variance = p * (1 - p);
      double gamma = 0;
      for (std::size_t k = 1; k < chainLength; ++k) {
        double sum = 0;
        std::uint64_t pairs = 0;
        for (const std::vector<bool>& chain : indicators) {
          for (std::size_t l = 0; l + k < chain.size(); ++l) {
            sum += (chain[l] && chain[l + k]) ? 1 : 0;
            ++pairs;
          }
        }
        const double rho = (sum / static_cast<double>(pairs) - p * p) / variance;
        gamma += 2 * (1 - static_cast<double>(k) / static_cast<double>(chainLength)) * rho;
      }
      return gamma;
    };
    if (failing >= seeds || level == kMostSubsetLevels) {
      // The last level: the share of its samples that fail.
      const double p = static_cast<double>(failing) / static_cast<double>(size);
      if (!indicators.empty()) markChains(0);
      if (p > 0) delta2 += (1 - p) / (p * static_cast<double>(size)) * (1 + gammaOf(p));
      pf *= p;
      r.lastFailures = failing;
      r.levels = level + 1;
      r.reached = failing > 0;
      break;
    }
    // The next threshold: midway between the p0 N-th and the next margin.
    const double threshold = states[seeds - 1].g / 2 + states[seeds].g / 2;
    if (!indicators.empty()) markChains(threshold);
    delta2 += (1 - p0) / (p0 * static_cast<double>(size)) * (1 + gammaOf(p0));
    pf *= p0;
    // Chains from the seeds below the threshold, by the modified Metropolis
    // algorithm: each component steps by a standard normal, accepted with
    // the ratio of the densities; the new point kept when below.
    std::vector<SubsetState> next;
    next.reserve(size);
    indicators.assign(seeds, std::vector<bool>(chainLength, false));
    std::vector<double> u(2 * n);
    for (std::size_t c = 0; c < seeds; ++c) {
      SubsetState current = states[c];
      for (std::size_t step = 0; step < chainLength; ++step) {
        if (step > 0) {
          subsetUniforms(model.seed, replica, level + 1, c, step, 2 * n, u.data());
          std::vector<double> candidate = current.w;
          for (std::size_t i = 0; i < n; ++i) {
            const double xi = current.w[i] + normalQuantile(u[i]);
            const double ratio = std::exp((current.w[i] * current.w[i] - xi * xi) / 2);
            if (u[n + i] < ratio) candidate[i] = xi;
          }
          if (candidate != current.w) {
            const double g = margin(candidate);
            if (g <= threshold) {
              current.w = std::move(candidate);
              current.g = g;
            }
          }
        }
        current.order = static_cast<std::uint64_t>(c * chainLength + step);
        next.push_back(current);
      }
    }
    states = std::move(next);
  }
  r.pf = pf;
  r.cov = std::sqrt(delta2);
  return r;
}

}  // namespace

SubsetResult runSubsetSimulation(const ReliabilityModel& model, const ReliabilityPoint& fixed,
                                 std::uint64_t perLevel, int replicas) {
  SubsetResult r;
  r.perLevel = perLevel;
  r.replicas = replicas;
  long double sum = 0, covSum = 0;
  bool reachedAll = true;
  for (int k = 0; k < replicas; ++k) {
    const SubsetReplica one = subsetReplica(model, fixed, perLevel, k);
    r.replicaPf.push_back(one.pf);
    r.replicaLevels.push_back(one.levels);
    r.evaluations += one.evaluations;
    r.lastFailures += one.lastFailures;
    r.computationFailures += one.computationFailures;
    reachedAll = reachedAll && one.reached;
    sum += one.pf;
    covSum += one.cov;
  }
  const long double mean = sum / replicas;
  long double squares = 0;
  for (const double p : r.replicaPf) squares += (p - mean) * (p - mean);
  const long double sd = replicas > 1 ? std::sqrt(squares / (replicas - 1)) : 0.0L;
  const long double se = sd / std::sqrt(static_cast<long double>(replicas));
  r.pf = static_cast<double>(mean);
  r.auBeckCov = static_cast<double>(covSum / replicas);
  r.cov = mean > 0 ? static_cast<double>(se / mean) : std::numeric_limits<double>::infinity();
  if (!reachedAll) {
    r.reason = "a replica did not reach the failure region in " + std::to_string(kMostSubsetLevels) + " levels";
  } else if (r.lastFailures < kLeastWeightedFailures) {
    r.reason = std::to_string(r.lastFailures) + " samples below 0 at the replicas' last levels; an interval needs " +
               std::to_string(kLeastWeightedFailures);
  }
  r.determined = r.reason.empty() && replicas > 1;
  if (r.determined) {
    const boost::math::students_t_distribution<double, DoublePolicy> t(static_cast<double>(replicas - 1));
    const double half = boost::math::quantile(t, 0.975) * static_cast<double>(se);
    r.pfLow = std::max(0.0, r.pf - half);
    r.pfHigh = std::min(1.0, r.pf + half);
  } else {
    r.pfLow = 0;
    r.pfHigh = 1;
  }
  r.beta = betaOfProbability(r.pf);
  r.betaLow = betaOfProbability(r.pfHigh);
  r.betaHigh = betaOfProbability(r.pfLow);
  return r;
}

namespace {

using Eigen::VectorXd;

// FORM by the improved HL-RF iteration (Zhang and Der Kiureghian, 1995) in the
// space of independent standard normals w: the limit state and its gradient
// by central differences, a step along the HL-RF direction shortened until
// a merit function falls, and the importance factors at the design point.
class FormSolver {
 public:
  FormSolver(const ReliabilityModel& model, const ReliabilityPoint& fixed, FormResult& result)
      : model_(model), fixed_(fixed), result_(result), n_(static_cast<Eigen::Index>(model.inputs.size())) {}

  // The margin at `w`; false, with the reason, when the engine fails there.
  bool limit(const VectorXd& w, double& value) {
    ++result_.evaluations;
    ReliabilityPoint point = fixed_;
    inputsOf(model_, w.data(), point);
    const SampleOutcome out = evaluateOutcome(model_, point);
    if (out.kind == SampleOutcome::kError) {
      result_.reason = "the computation fails (code " + std::to_string(out.code) + ") at an iterate";
      return false;
    }
    value = out.margin;
    return true;
  }

  // The gradient at `w` by central differences.
  bool gradient(const VectorXd& w, VectorXd& grad) {
    grad.setZero(n_);  // a gradient cut short by a failure is never read as numbers
    for (Eigen::Index j = 0; j < n_; ++j) {
      // The step grows tenfold, up to kMaxStep, until the inputs move.
      double step = kStep;
      VectorXd up = w, down = w;
      for (;;) {
        up[j] = w[j] + step;
        down[j] = w[j] - step;
        if (step >= kMaxStep || moved(up, down)) break;
        step *= 10;
      }
      double gUp = 0, gDown = 0;
      if (!limit(up, gUp) || !limit(down, gDown)) return false;
      if (!std::isfinite(gUp) || !std::isfinite(gDown)) {
        result_.reason = "the footing has no finite margin beside an iterate (no base under the resultant, or no "
                         "equilibrium)";
        return false;
      }
      grad[j] = (gUp - gDown) / (2 * step);
    }
    return true;
  }

  // A gradient of zero at `w`: failure out of reach of a bounded input held
  // at its bound, or a limit state that does not depend on the inputs at all.
  std::string flatReason(const VectorXd& w) const {
    ReliabilityPoint point = fixed_;
    inputsOf(model_, w.data(), point);
    for (const RandomInput& input : model_.inputs) {
      const Distribution& d = input.distribution;
      const bool bounded = d.kind == DistributionKind::kUniform || d.kind == DistributionKind::kTruncatedNormal;
      if (!bounded) continue;
      const double lo = d.kind == DistributionKind::kUniform ? d.parameters[0] : d.parameters[2];
      const double hi = d.kind == DistributionKind::kUniform ? d.parameters[1] : d.parameters[3];
      const double x = fieldValue(point, input.field);
      if (x <= lo || x >= hi) {
        return "failure cannot be reached within the bounds of the inputs: " +
               std::string(studyFieldName(input.field)) + " (" + d.text + ") reaches its bound and the limit state " +
               "is still safe";
      }
    }
    return "the limit state does not change with the random inputs";
  }

  // One iHLRF step from `w` (margin `g`, gradient `grad` of norm `norm`):
  // the HL-RF direction, then a step that lowers the merit function
  // m = |w|^2 / 2 + c |g|, with c > |w| / |grad g|. False when the engine
  // fails or the margin along the direction is not finite.
  bool step(VectorXd& w, double& g, const VectorXd& grad, double norm) {
    const VectorXd d = ((grad.dot(w) - g) / (norm * norm)) * grad - w;
    const double c = 2 * std::max(w.norm(), 1.0) / norm;
    const double merit = w.dot(w) / 2 + c * std::abs(g);
    const double slope = (w + c * (g > 0 ? 1.0 : g < 0 ? -1.0 : 0.0) * grad).dot(d);
    double length = 1;
    VectorXd next;
    double gNext = 0;
    for (int halving = 0;; ++halving) {
      next = w + length * d;
      if (!limit(next, gNext)) return false;
      // A step beyond the base (no reduced width) is too long.
      const bool accepted =
          std::isfinite(gNext) && next.dot(next) / 2 + c * std::abs(gNext) - merit <= 0.5 * length * slope;
      if (accepted || halving == kMaxHalvings) break;
      length /= 2;
    }
    if (!std::isfinite(gNext)) {
      result_.reason = "the footing has no finite margin along the search direction (no base under the resultant, "
                       "or no equilibrium)";
      return false;
    }
    w = next;
    g = gNext;
    return true;
  }

  // Iterates from `start` until converged or stopped; `w` and `grad` are
  // the last iterate and its gradient (empty when it could not be formed).
  void iterate(const VectorXd& start, VectorXd& w, VectorXd& grad) {
    w = start;
    double g = 0;
    bool ok = limit(w, g) && gradient(w, grad);
    const double scale = std::max(std::abs(g), std::numeric_limits<double>::min());
    while (ok) {
      const double norm = grad.norm();
      if (!std::isfinite(norm)) {
        result_.reason = "the gradient of the limit state is not finite";
        return;
      }
      if (!(norm > 0)) {
        result_.reason = flatReason(w);
        return;
      }
      // Converged: g is zero to 1e-9 of its value at the mean, and the point
      // lies on the gradient's line through the origin to 1e-7.
      const VectorXd alpha = -grad / norm;
      if (std::abs(g) <= kLimitTolerance * scale &&
          (w - alpha.dot(w) * alpha).norm() <= kDirectionTolerance * std::max(1.0, w.norm())) {
        result_.converged = true;
        return;
      }
      if (result_.iterations == kMaxIterations) {
        result_.reason = "no convergence in " + std::to_string(kMaxIterations) + " iterations";
        return;
      }
      if (!step(w, g, grad, norm)) return;
      ++result_.iterations;
      ok = gradient(w, grad);
    }
  }

  // Beta, Pf, the importance factors and the design point of iterate `w`.
  void finish(const VectorXd& w, const VectorXd& grad) {
    if (grad.size() == n_ && grad.norm() > 0) {
      const VectorXd alpha = -grad / grad.norm();
      result_.beta = alpha.dot(w);
    } else {
      result_.beta = w.norm();
    }
    // The importance of each input: its share of the squared distance of the
    // design point in the space of the correlated standard normals z = L w.
    // Without correlation z = w = beta alpha, and these are the classic alpha
    // squared; with it they stay one per input whatever the order of the
    // inputs (OpenTURNS calls them the elliptical importance factors).
    VectorXd z(n_);
    for (Eigen::Index i = 0; i < n_; ++i) z[i] = correlated(model_, w.data(), static_cast<std::size_t>(i));
    const double squared = z.squaredNorm();
    for (Eigen::Index i = 0; i < n_; ++i) result_.importance.push_back(squared > 0 ? z[i] * z[i] / squared : 0.0);
    result_.pf = probabilityOfBeta(result_.beta);
    result_.standardPoint.assign(w.data(), w.data() + n_);
    ReliabilityPoint point = fixed_;
    inputsOf(model_, w.data(), point);
    for (const RandomInput& input : model_.inputs) result_.designPoint.push_back(fieldValue(point, input.field));
  }

 private:
  // Central differences in standard normal space: a step of 1e-5 balances the
  // truncation error (h^2) against the engine's rounding (1e-16 / h).
  static constexpr double kStep = 1e-5;
  static constexpr double kMaxStep = 0.1;
  static constexpr double kResolvable = 1e-9;
  static constexpr int kMaxIterations = 100;
  static constexpr int kMaxHalvings = 40;
  static constexpr double kLimitTolerance = 1e-9;
  static constexpr double kDirectionTolerance = 1e-7;

  // Whether the physical inputs at `a` and `b` differ by more than the
  // engine's arithmetic can miss: an input whose standard deviation is tiny
  // beside its value moves by less than that over kStep.
  bool moved(const VectorXd& a, const VectorXd& b) const {
    ReliabilityPoint pa = fixed_, pb = fixed_;
    inputsOf(model_, a.data(), pa);
    inputsOf(model_, b.data(), pb);
    for (const RandomInput& input : model_.inputs) {
      const double xa = fieldValue(pa, input.field), xb = fieldValue(pb, input.field);
      if (std::abs(xa - xb) > kResolvable * std::max(std::abs(xa), std::abs(xb))) return true;
    }
    return false;
  }

  const ReliabilityModel& model_;
  const ReliabilityPoint& fixed_;
  FormResult& result_;
  Eigen::Index n_;
};

}  // namespace

FormResult runFormFrom(const ReliabilityModel& model, const ReliabilityPoint& fixed, const std::vector<double>& start) {
  FormResult result;
  FormSolver solver(model, fixed, result);
  VectorXd w, grad;
  VectorXd from = VectorXd::Zero(static_cast<Eigen::Index>(model.inputs.size()));
  for (std::size_t i = 0; i < start.size() && i < model.inputs.size(); ++i) from[static_cast<Eigen::Index>(i)] = start[i];
  solver.iterate(from, w, grad);
  solver.finish(w, grad);
  return result;
}

FormResult runForm(const ReliabilityModel& model, const ReliabilityPoint& fixed) {
  return runFormFrom(model, fixed, {});
}

FormSearch searchDesignPoints(const ReliabilityModel& model, const ReliabilityPoint& fixed) {
  const std::size_t n = model.inputs.size();
  FormSearch search;
  std::vector<FormResult> found;
  found.push_back(runForm(model, fixed));
  // The axes at the distance of the target (or of the first design point,
  // at least 3): a failure region the search from the mean does not lead to
  // lies in some direction, and a start beyond it on that side finds it.
  const double distance = model.targetBeta          ? *model.targetBeta
                          : found.front().converged ? std::max(3.0, std::abs(found.front().beta))
                                                    : 3.0;
  for (std::size_t i = 0; i < n; ++i) {
    for (const double sense : {1.0, -1.0}) {
      std::vector<double> start(n, 0.0);
      start[i] = sense * distance;
      found.push_back(runFormFrom(model, fixed, start));
    }
  }
  search.starts = static_cast<int>(found.size());
  int evaluations = 0;
  for (const FormResult& f : found) evaluations += f.evaluations;
  // One design point a direction: the nearer of two whose directions are
  // within about 8 degrees (cos 0.99).
  const auto norm = [](const std::vector<double>& u) {
    double sum = 0;
    for (const double x : u) sum += x * x;
    return std::sqrt(sum);
  };
  for (const FormResult& f : found) {
    if (!f.converged) continue;
    bool merged = false;
    for (FormResult& p : search.points) {
      const double a = norm(f.standardPoint), b = norm(p.standardPoint);
      double dot = 0;
      for (std::size_t i = 0; i < n; ++i) dot += f.standardPoint[i] * p.standardPoint[i];
      const bool same = (a < 1e-6 && b < 1e-6) || (a >= 1e-6 && b >= 1e-6 && dot >= 0.99 * a * b);
      if (!same) continue;
      // The same point found again: the earlier start's stands unless the
      // later is nearer by more than the iteration's own tolerance (its last
      // digits depend on the start, and on the C library's last bits).
      merged = true;
      if (f.beta < p.beta - 1e-9 * std::max(1.0, std::abs(p.beta))) p = f;
      break;
    }
    if (!merged) search.points.push_back(f);
  }
  std::stable_sort(search.points.begin(), search.points.end(),
                   [](const FormResult& x, const FormResult& y) { return x.beta < y.beta; });
  if (search.points.empty()) {
    // None converged: the search from the mean says why.
    search.form = found.front();
  } else {
    search.form = search.points.front();
    // First order, the regions as a series system: Pf <= sum of Phi(-beta_k).
    // One point keeps its own beta, not the round trip through Pf.
    if (search.points.size() > 1) {
      double pf = 0;
      for (const FormResult& p : search.points) pf += p.pf;
      search.form.pf = std::min(pf, 1.0);
      search.form.beta = betaOfProbability(search.form.pf);
    }
  }
  search.form.evaluations = evaluations;
  return search;
}

}  // namespace korvanel::study
