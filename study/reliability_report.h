// SPDX-License-Identifier: Apache-2.0
// What a reliability run prints: the summary for the engineer, the JSON for
// programs, and the partial counts of a shard, from which --merge rebuilds
// exactly the summary and JSON of the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/reliability.h"

namespace korvanel::study {

// Everything the summary shows; a partial file carries all of it.
struct ReliabilitySummary {
  std::string caseName;
  std::string analysis;    // drained or undrained
  std::string limitState;  // bearing, sliding or both
  struct Variable {
    std::string name, unit, distribution;
  };
  std::vector<Variable> variables;
  std::vector<std::string> correlations;  // "Fi,C=-0.5"
  std::uint64_t seed = 0;
  SampleCounts counts;  // counts.samples: the samples asked for and drawn
  std::optional<double> targetBeta;
  std::optional<FormResult> form;
};

// The summary of `summary.variables` etc. built from a model.
ReliabilitySummary describe(const ReliabilityModel& model, const std::string& caseName);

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
// Reads the partial files and adds them up into `summary`; false with
// `error` when one is malformed, or they are not the N shards of one run.
bool mergePartials(const std::vector<std::pair<std::string, std::string>>& files, ReliabilitySummary& summary,
                   std::string& error);

}  // namespace korvanel::study
