// SPDX-License-Identifier: Apache-2.0
// The partial counts of a shard, from which --merge rebuilds exactly the
// summary and JSON of the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "study/reliability/reliability.h"
#include "study/reliability/summary.h"

namespace korvanel::study {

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
