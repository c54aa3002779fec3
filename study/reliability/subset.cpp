// SPDX-License-Identifier: Apache-2.0
// Subset simulation (Au and Beck, 2001) for rare failures.
#include <Random123/philox.h>

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "study/reliability/reliability.h"
#include "study/reliability/standard_normal.h"
#include "study/reliability/uniform.h"

namespace korvanel::study {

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
  // Of the design points' directions: whether a failed sample of the last
  // level lies nearer in direction to each than to any other.
  std::vector<bool> regions;
};

// The direction among `directions` nearest to that of `w` (the largest
// alpha_k . w, the first of equals).
std::size_t nearestDirection(const std::vector<std::vector<double>>& directions, const std::vector<double>& w) {
  std::size_t best = 0;
  double bestDot = -std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < directions.size(); ++k) {
    double dot = 0;
    for (std::size_t i = 0; i < w.size(); ++i) dot += directions[k][i] * w[i];
    if (dot > bestDot) {
      bestDot = dot;
      best = k;
    }
  }
  return best;
}

SubsetReplica subsetReplica(const ReliabilityModel& model, const ReliabilityPoint& fixed, std::uint64_t perLevel,
                            int replica, const std::vector<std::vector<double>>& directions) {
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
      r.regions.assign(directions.size(), false);
      if (directions.size() > 1) {
        for (const SubsetState& st : states) {
          if (st.g <= 0) r.regions[nearestDirection(directions, st.w)] = true;
        }
      }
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
                                 std::uint64_t perLevel, int replicas, unsigned jobs,
                                 const std::vector<FormResult>& designPoints) {
  SubsetResult r;
  r.perLevel = perLevel;
  r.replicas = replicas;
  // The directions of FORM's design points, one a failure region.
  std::vector<std::vector<double>> directions;
  for (const FormResult& p : designPoints) {
    double norm = 0;
    for (const double x : p.standardPoint) norm += x * x;
    norm = std::sqrt(norm);
    if (!(norm > 0) || p.standardPoint.size() != model.inputs.size()) continue;
    std::vector<double> alpha = p.standardPoint;
    for (double& x : alpha) x /= norm;
    directions.push_back(std::move(alpha));
  }
  // The replicas are independent, each its own stream of the generator
  // (its key and its number): on `jobs` threads, each replica to one of
  // them, then summed in their order, the same bits as one thread gives.
  std::vector<SubsetReplica> replica(static_cast<std::size_t>(std::max(replicas, 0)));
  const unsigned threads = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(replica.size())));
  const auto share = [&](unsigned t) {
    for (std::size_t k = t; k < replica.size(); k += threads) {
      replica[k] = subsetReplica(model, fixed, perLevel, static_cast<int>(k), directions);
    }
  };
  // This thread takes the first share; one the system cannot start leaves
  // its share to this one too.
  std::vector<std::thread> workers;
  unsigned started = 1;
  for (; started < threads; ++started) {
    try {
      workers.emplace_back(share, started);
    } catch (const std::system_error&) {
      break;
    }
  }
  share(0);
  for (unsigned t = started; t < threads; ++t) share(t);
  for (std::thread& w : workers) w.join();
  long double sum = 0, covSum = 0;
  bool reachedAll = true;
  for (int k = 0; k < replicas; ++k) {
    const SubsetReplica& one = replica[static_cast<std::size_t>(k)];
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
  // A failure region FORM found that a replica's last level does not reach:
  // its chains, grown into the other region, leave this one's share out of
  // that replica's Pf (two equal regions gave half the Pf, the interval
  // holding it in 3 of 15 seeds). Such a run shows nothing.
  // A region whose first-order share is below a hundredth of the estimate
  // moves it by less than its own interval: missing it is no fault.
  const long double estimate = sum / std::max(replicas, 1);
  std::string missed;
  for (std::size_t k = 0; k < directions.size() && directions.size() > 1 && missed.empty(); ++k) {
    if (!(designPoints[k].pf >= 0.01L * estimate)) continue;
    for (int q = 0; q < replicas; ++q) {
      const std::vector<bool>& regions = replica[static_cast<std::size_t>(q)].regions;
      if (k < regions.size() && regions[k]) continue;
      char beta[32];
      std::snprintf(beta, sizeof beta, "%.4f", designPoints[k].beta);
      missed = "replica " + std::to_string(q + 1) + " does not reach the failure region of design point " +
               std::to_string(k + 1) + " (beta " + beta + "): its chains grew into another region";
      break;
    }
  }
  if (!reachedAll) {
    r.reason = "a replica did not reach the failure region in " + std::to_string(kMostSubsetLevels) + " levels";
  } else if (!missed.empty()) {
    r.reason = missed;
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

}  // namespace korvanel::study
