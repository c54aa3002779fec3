// SPDX-License-Identifier: Apache-2.0
// What a reliability run prints: the summary for the engineer and the JSON
// for programs (shard_files.h: the partial counts a shard writes and the
// merge that rebuilds them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/reliability/reliability.h"

namespace korvanel::study {

// Everything the summary shows; a partial file carries all of it.
struct ReliabilitySummary {
  std::string caseName;
  Analysis analysis = Analysis::kDrained;
  LimitState limitState = LimitState::kBearing;
  struct Variable {
    std::string name, unit, distribution;
  };
  std::vector<Variable> variables;
  std::vector<std::string> correlations;  // "Fi,C=-0.5"
  std::uint64_t seed = 0;
  SamplingMethod method = SamplingMethod::kMonteCarlo;
  SampleCounts counts;  // counts.samples: the samples asked for and drawn
  std::optional<double> targetBeta;
  std::string targetBetaText;  // as given on the command line
  // FORM's answer: the most probable design point, with (for several) the
  // first-order probability of them all; and every design point found, by
  // beta, from `formStarts` starts.
  std::optional<FormResult> form;
  std::vector<FormResult> designPoints;
  int formStarts = 0;
  // Subset simulation: with importance sampling, beside it; or alone.
  std::optional<SubsetResult> subset;
  std::string warnings;  // the case's, ';'-separated as in a CSV row
};

// The verdict on the target beta: Monte Carlo on the conservative bound
// Pf_upper (met when the whole 95% interval of its beta clears the target,
// not met when it lies below, otherwise undecided), FORM on its beta when it
// converged. `met` only when every method run says met.
struct TargetVerdict {
  std::string text;  // "Monte Carlo met; FORM met"
  bool met = false;
};
TargetVerdict targetVerdict(const ReliabilitySummary& summary);

// "205: 3, 207: 1": the computation failures by the engine's code.
std::string failureCodesText(const SampleCounts& counts);

// The part of a summary a model gives: the case, the analysis, the limit
// state, the variables and correlations, the seed, the method, the samples
// and the target; the run adds the counts and the estimates.
ReliabilitySummary summaryOfModel(const ReliabilityModel& model, const std::string& caseName);

// The text for standard output, LF-terminated lines, aligned.
std::string summaryText(const ReliabilitySummary& summary);
// The JSON document (one object, LF-terminated).
std::string summaryJson(const ReliabilitySummary& summary);

// Whether the fraction of samples that failed to compute is worth a warning
// (more than 0.1%), and the warning.
std::string computationFailureWarning(const SampleCounts& counts);

}  // namespace korvanel::study
