// SPDX-License-Identifier: Apache-2.0
// The marginal distributions of the random inputs: their table, their
// parameters read from "normal(32,2)" and the like, and each one's inverse
// from a standard normal.
#include <boost/math/constants/constants.hpp>
#include <cmath>
#include <iterator>
#include <limits>

#include "study/core/values.h"
#include "study/reliability/reliability.h"
#include "study/reliability/standard_normal.h"

namespace korvanel::study {
namespace {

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

}  // namespace korvanel::study
