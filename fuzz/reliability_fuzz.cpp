// SPDX-License-Identifier: Apache-2.0
// What a study reads from outside, on arbitrary bytes: the distribution of a
// --random option, the partial files given to --merge and a --factors file.
//
// The input's first byte picks the reader. A distribution that is accepted
// must give a finite value inside its bounds for every standard normal,
// including the far tails. Merged partial files that are accepted must hold
// consistent counts and print a summary and JSON without failing; each part
// is sealed again first, so that the checks behind its digest are what the
// fuzzer meets. A factors file that is accepted holds only positive factors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "study/design/design_code.h"
#include "study/reliability/reliability.h"
#include "study/reliability/reliability_report.h"

namespace {

void checkDistribution(std::string_view text) {
  korvanel::study::Distribution d;
  std::string error;
  if (!korvanel::study::parseDistribution(text, d, error)) {
    if (error.empty()) std::abort();
    return;
  }
  for (const double z : {-40.0, -8.5, -1.0, 0.0, 1e-300, 2.5, 8.5, 40.0}) {
    const double x = d.fromStandardNormal(z);
    if (std::isnan(x)) std::abort();
    if (d.kind == korvanel::study::DistributionKind::kUniform && (x < d.parameters[0] || x > d.parameters[1])) {
      std::abort();
    }
    if (d.kind == korvanel::study::DistributionKind::kTruncatedNormal &&
        (x < d.parameters[2] || x > d.parameters[3])) {
      std::abort();
    }
  }
}

void checkMerge(std::string_view bytes) {
  // Parts separated by a NUL byte.
  std::vector<std::pair<std::string, std::string>> files;
  std::size_t start = 0;
  while (start <= bytes.size() && files.size() < 8) {
    const std::size_t end = bytes.find('\0', start);
    std::string part(bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    korvanel::study::resealPartial(part);
    files.emplace_back("part" + std::to_string(files.size()), std::move(part));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  korvanel::study::ReliabilitySummary summary;
  std::string error;
  if (!korvanel::study::mergePartials(files, summary, error)) {
    if (error.empty()) std::abort();
    return;
  }
  const korvanel::study::SampleCounts& c = summary.counts;
  if (c.failures > c.samples || c.computationFailures > c.samples || c.failures + c.computationFailures > c.samples) {
    std::abort();
  }
  if (korvanel::study::summaryText(summary).empty() || korvanel::study::summaryJson(summary).empty()) std::abort();
}

void checkFactors(std::string_view bytes) {
  korvanel::study::DesignCode code;
  std::string error;
  if (!korvanel::study::codeFromJson(std::string(bytes), code, error)) {
    if (error.empty()) std::abort();
    return;
  }
  for (const korvanel::study::Combination& c : code.combinations) {
    if (!(c.soil.phi > 0 && c.soil.c > 0 && c.soil.cu > 0 && c.soil.gamma > 0 && c.resistance.bearing > 0 &&
          c.resistance.sliding > 0 && c.actions.QFavourable >= 0)) {
      std::abort();
    }
  }
  if (korvanel::study::codeToJson(code).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    checkMerge(rest);
  } else if (data[0] & 2) {
    checkFactors(rest);
  } else {
    checkDistribution(rest);
  }
  return 0;
}
