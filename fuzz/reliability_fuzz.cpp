// SPDX-License-Identifier: Apache-2.0
// What a study reads from outside, on arbitrary bytes: the distribution of a
// --random option, the partial files given to --merge, a --factors file and a
// project file.
//
// The input's first byte picks the reader. A distribution that is accepted
// must give a finite value inside its bounds for every standard normal,
// including the far tails. Merged partial files that are accepted must hold
// consistent counts and print a summary and JSON without failing; each part
// is sealed again first, so that the checks behind its digest are what the
// fuzzer meets. A factors file that is accepted holds only positive factors.
// A project file that is accepted holds finite inputs and loads, and its
// combinations and seismic coefficients can be formed; one refused says why.
// A liquefaction test file accepted holds its readings in range, and the
// check gives a number or a reason at each.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "study/design/combinations.h"
#include "study/design/design_code.h"
#include "study/design/seismic.h"
#include "study/design/settlement.h"
#include "study/project/project.h"
#include "study/project/project_liquefaction.h"
#include "study/reliability/reliability.h"
#include "study/reliability/shard_files.h"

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

void checkProject(std::string_view bytes) {
  korvanel::study::Project project;
  std::string error;
  if (!korvanel::study::readProjectText("p.toml", std::string(bytes), project, error) ||
      !korvanel::study::resolvePsi(project, korvanel::study::PsiTable::kNtc2018, error)) {
    if (error.empty()) std::abort();
    return;
  }
  const korvanel::FoundationCase& in = project.caseFile.input;
  for (const double v : {in.Gam1, in.Gam2, in.GamW, in.omega, in.ko, in.ni, in.ecc, in.V, in.H, in.Fi, in.Zw, in.B,
                         in.D, in.C, in.BsuL}) {
    if (!std::isfinite(v)) std::abort();
  }
  for (const korvanel::study::LoadCase& l : project.loads) {
    if (!std::isfinite(l.V) || !std::isfinite(l.H) || l.name.empty()) std::abort();
  }
  for (const korvanel::study::LoadCase& l : project.loads) {
    if (!std::isfinite(l.M)) std::abort();
  }
  if (!project.loads.empty()) {
    // Every combination is formed from its number; a few thousand of them,
    // the first and the last, are enough to meet each block of the set.
    const korvanel::study::CombinationSet set(project.loads, *korvanel::study::findCode("ntc2018"));
    if (set.size() == 0) std::abort();
    korvanel::study::ActionCombination c;
    for (std::uint64_t k = 0; k < set.size(); k = k < 2048 || k + 2048 >= set.size() ? k + 1 : set.size() - 2048) {
      set.at(k, project.loads, c);
      if (c.loadFactors.size() != project.loads.size() || c.roles.size() != project.loads.size() || c.index != k) {
        std::abort();
      }
    }
  }
  if (project.seismic) {
    const korvanel::study::SeismicCoefficients k = korvanel::study::seismicCoefficients(*project.seismic);
    if (!std::isfinite(k.kh) || k.kh < 0) std::abort();
  }
  // A layered soil's settlement, whatever its numbers: a check that fails
  // says why, and one that passes has a settlement within the limit.
  if (project.settlement) {
    korvanel::study::SoilColumn soil;
    soil.Gam1 = in.Gam1;
    soil.GamW = in.GamW;
    soil.D = in.D;
    soil.Zw = in.Zw;
    soil.layers = project.layers;
    const korvanel::study::StripLoad load = korvanel::study::stripLoad(300, 0.1, in.B, in.D, in.Gam1);
    for (const korvanel::study::SettlementMethod m : project.settlement->methods) {
      const korvanel::study::SettlementCheck c = korvanel::study::checkSettlement(soil, *project.settlement, m, load, load);
      if (c.passes && !(c.sTotal <= project.settlement->sAdm)) std::abort();
    }
  }
}

// A liquefaction check's test file (CPT, or SPT when the selector's bit 16 is
// set): one accepted holds readings in their ranges at increasing depths,
// and the check over a deep sand gives a number or a reason at every one.
void checkTestFile(std::string_view bytes, bool spt) {
  using namespace korvanel::study;
  const PenetrationTest test = spt ? PenetrationTest::kSpt : PenetrationTest::kCpt;
  LiquefactionOptions o;
  o.test = test;
  o.Mw = 6.5;
  std::string message;
  if (!readTestText("t.csv", std::string(bytes), test, o.readings, message)) {
    if (message.rfind("t.csv", 0) != 0) std::abort();
    return;
  }
  if (o.readings.empty() || o.readings.size() > 100000) std::abort();
  for (std::size_t i = 0; i < o.readings.size(); ++i) {
    const TestReading& t = o.readings[i];
    if (!(t.depth >= 0 && t.depth <= 1000) || (i > 0 && !(t.depth > o.readings[i - 1].depth))) std::abort();
  }
  SoilColumn soil;
  soil.Gam1 = 18;
  soil.GamW = 10;
  soil.D = 1;
  soil.Zw = 2;
  Layer sand;
  sand.thickness = 1000;
  sand.gamma = 18.5;
  sand.gammaSat = 19.5;
  soil.layers.push_back(sand);
  const LiquefactionResult r = checkLiquefaction(o, 0.25, soil);
  if (r.points.size() != o.readings.size() || std::isnan(r.IL)) std::abort();
  for (const LiquefactionPoint& p : r.points) {
    if (!std::isfinite(p.sigmaV) || std::isnan(p.FS) || std::isnan(p.CSR)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    checkMerge(rest);
  } else if (data[0] & 2) {
    checkFactors(rest);
  } else if (data[0] & 4) {
    checkProject(rest);
  } else if (data[0] & 8) {
    checkTestFile(rest, (data[0] & 16) != 0);
  } else {
    checkDistribution(rest);
  }
  return 0;
}
