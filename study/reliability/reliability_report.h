// SPDX-License-Identifier: Apache-2.0
// What a reliability run prints: the summary for the engineer, the JSON for
// programs, and the partial counts of a shard, from which --merge rebuilds
// exactly the summary and JSON of the whole run.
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

// The partial counts of a shard: `model` identifies what was computed (the
// case, the sets, the random inputs, ...), so that parts of different runs
// are never merged.
std::string partialJson(const ReliabilitySummary& summary, const Shard& shard, const SampleCounts& part,
                        const std::string& model);
// A part edited on purpose, sealed again with a fresh digest: for the tests
// and the fuzzer of the checks that stand behind the digest. Returns false
// when `text` is not a JSON object.
bool resealPartial(std::string& text);

// The merge of partial files, one at a time: each is checked as it is added
// (its digest, its slice, that it belongs to the run of the first), so that
// the first fault stops the merge and memory stays that of one part.
class PartialMerger {
 public:
  // Adds the part `text` read from `name`; false with `error` set when it is
  // malformed, edited, of another run, or given twice.
  bool add(const std::string& name, const std::string& text, std::string& error);
  // The whole run; false with `error` set when a shard is missing.
  bool finish(ReliabilitySummary& summary, std::string& error);

 private:
  bool started_ = false;
  std::string model_, firstName_;
  std::string runText_;  // the first part's run settings without its case name, for comparison
  // And each of its settings as text, to name the one that differs.
  std::vector<std::pair<std::string, std::string>> runFields_;
  std::uint64_t shards_ = 0, total_ = 0;
  std::vector<bool> seen_;
  SampleCounts sum_;
  ReliabilitySummary summary_;
};

// Reads the partial files and adds them up into `summary`; false with
// `error` when one is malformed, or they are not the N shards of one run.
bool mergePartials(const std::vector<std::pair<std::string, std::string>>& files, ReliabilitySummary& summary,
                   std::string& error);

}  // namespace korvanel::study
