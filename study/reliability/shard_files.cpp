// SPDX-License-Identifier: Apache-2.0
#include "study/reliability/shard_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "study/core/grid.h"
#include "study/core/json_input.h"
#include "study/core/values.h"
#include "study/reliability/summary_json.h"

namespace korvanel::study {

using namespace summary_json;

namespace {

constexpr const char* kPartialMarker = "korvanel-study partial reliability counts";

// A whole number of a partial file. nlohmann converts any number to an
// integer type with a plain cast, which for a fraction or a value out of
// range is undefined; so the type is checked first.
struct NotWhole {
  std::string key;
};
std::uint64_t whole(const Json& object, const char* key) {
  const Json& value = object.at(key);
  if (!value.is_number_unsigned()) throw NotWhole{key};
  return value.get<std::uint64_t>();
}
int smallCount(const Json& object, const char* key) {
  const std::uint64_t value = whole(object, key);
  if (value > 1'000'000'000) throw NotWhole{key};
  return static_cast<int>(value);
}

}  // namespace

namespace {

// The run's settings in a partial file: all but the counts.
Json runJson(const ReliabilitySummary& s) {
  Json run;
  run["case"] = s.caseName;
  run["analysis"] = analysisName(s.analysis);
  run["limit_state"] = limitStateName(s.limitState);
  Json variables = Json::array();
  for (const auto& v : s.variables) variables.push_back({{"name", v.name}, {"unit", v.unit}, {"distribution", v.distribution}});
  run["variables"] = variables;
  run["correlation"] = s.correlations;
  run["seed"] = s.seed;
  run["samples"] = s.counts.samples;
  // Monte Carlo's parts carry no method, as before there was another.
  if (s.method == SamplingMethod::kImportance) run["method"] = samplingMethodName(s.method);
  run["target_beta"] = s.targetBeta ? Json(s.targetBetaText) : Json(nullptr);
  run["warnings"] = s.warnings;
  // Every shard computes it whole: the same exact doubles in each part.
  if (s.subset) run["subset"] = subsetJson(*s.subset, true);
  if (s.form) {
    const FormResult& f = *s.form;
    Json form;
    form["converged"] = f.converged;
    form["reason"] = f.reason;
    // Exact doubles: a merge prints what the unsharded run prints.
    form["beta"] = f.beta;
    form["pf"] = f.pf;
    form["iterations"] = f.iterations;
    form["evaluations"] = f.evaluations;
    form["design_point"] = f.designPoint;
    form["importance"] = f.importance;
    run["form"] = form;
    // Every design point the search found, exact doubles too.
    Json points = Json::array();
    for (const FormResult& p : s.designPoints) {
      points.push_back({{"beta", p.beta},
                        {"pf", p.pf},
                        {"iterations", p.iterations},
                        {"evaluations", p.evaluations},
                        {"standard_point", p.standardPoint},
                        {"design_point", p.designPoint},
                        {"importance", p.importance}});
    }
    run["design_points"] = points;
    run["form_starts"] = s.formStarts;
  } else {
    run["form"] = nullptr;
  }
  return run;
}

// The digest that seals a partial file: of everything in it but the digest,
// as written (compact), so that an edit of any count or setting is seen.
std::string sealOf(const Json& part) {
  Json unsealed = part;
  unsealed.erase("digest");
  return platform::sha256Hex(unsealed.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The most samples a run may have, as the run itself allows.
constexpr std::uint64_t kMaxRunSamples = kMaxStudyPoints;
constexpr std::uint64_t kMaxShards = 999'999;

bool addChecked(std::uint64_t& sum, std::uint64_t value) { return !__builtin_add_overflow(sum, value, &sum); }

}  // namespace

std::string partialJson(const ReliabilitySummary& s, const Shard& shard, const SampleCounts& part,
                        const std::string& model) {
  Json j;
  j["format"] = kPartialMarker;
  j["model"] = model;
  j["shard"] = shard.index;
  j["shards"] = shard.count;
  j["first"] = shard.first(s.counts.samples);
  j["samples"] = part.samples;
  j["failures"] = part.failures;
  j["computation_failures"] = part.computationFailures;
  j["computation_failures_by_code"] = part.byCode;
  j["negative_taken"] = part.negativeTaken;
  j["no_bearing"] = part.noBearing;
  if (s.method == SamplingMethod::kImportance) {
    // Each exact sum as the doubles that add up to it.
    Json byRegion = Json::array();
    for (const ExactSum& w : part.failedWeightByRegion) byRegion.push_back(w.terms());
    j["weights"] = {{"failed", part.failedWeight.terms()},
                    {"failed_squares", part.failedWeightSquares.terms()},
                    {"error", part.errorWeight.terms()},
                    {"error_squares", part.errorWeightSquares.terms()},
                    {"failed_by_design_point", byRegion},
                    {"largest_weight", 1 / kDefensiveShare}};
  }
  j["run"] = runJson(s);
  j["digest"] = sealOf(j);
  return dumpJson(j);
}

bool resealPartial(std::string& text) {
  Json j;
  std::string error;
  if (!parseJsonInput(text, j, error) || !j.is_object()) return false;
  j["digest"] = sealOf(j);
  text = dumpJson(j);
  return true;
}

namespace {

// `text` as a partial file whose digest matches its contents; false with
// `error` set otherwise.
bool readSealed(const std::string& name, const std::string& text, Json& j, std::string& error) {
  if (!parseJsonInput(text, j, error)) {
    error = name + ": " + error;
    return false;
  }
  if (!j.is_object() || !j.contains("format") || j["format"] != kPartialMarker) {
    error = name + ": not a partial file of korvanel-study --shard";
    return false;
  }
  if (!j.contains("digest") || !j["digest"].is_string() || j["digest"].get<std::string>() != sealOf(j)) {
    error = name + ": the part was changed after it was written (its digest does not match its counts and "
                   "settings)";
    return false;
  }
  return true;
}

// The run's description in the first part: the summary's settings, and
// FORM's result (every shard computes the same).
bool summaryOfRun(const std::string& name, const Json& run, const std::string& caseName, ReliabilitySummary& summary,
                  std::string& error) {
  summary = ReliabilitySummary{};
  summary.caseName = caseName;
  const std::optional<Analysis> analysis = analysisNamed(run.at("analysis").get<std::string>());
  const std::optional<LimitState> limitState = limitStateNamed(run.at("limit_state").get<std::string>());
  if (!analysis || !limitState) {
    error = name + ": malformed partial file (no such analysis or limit state)";
    return false;
  }
  summary.analysis = *analysis;
  summary.limitState = *limitState;
  for (const Json& v : run.at("variables")) {
    summary.variables.push_back({v.at("name").get<std::string>(), v.at("unit").get<std::string>(),
                                 v.at("distribution").get<std::string>()});
  }
  summary.correlations = run.at("correlation").get<std::vector<std::string>>();
  summary.seed = whole(run, "seed");
  if (run.contains("method")) {
    const std::optional<SamplingMethod> method = samplingMethodNamed(run.at("method").get<std::string>());
    if (!method) {
      error = name + ": malformed partial file (no such sampling method)";
      return false;
    }
    summary.method = *method;
  }
  summary.warnings = run.at("warnings").get<std::string>();
  if (run.contains("subset")) {
    const Json& j = run.at("subset");
    SubsetResult r;
    r.determined = j.at("determined").get<bool>();
    r.reason = j.at("reason").get<std::string>();
    r.perLevel = whole(j, "samples_per_level");
    r.replicas = smallCount(j, "replicas");
    for (const Json& p : j.at("replica_pf")) r.replicaPf.push_back(numberOfExact(p));
    const Json& levels = j.at("replica_levels");
    if (!levels.is_array() || levels.size() > 1000) throw NotWhole{"replica_levels"};
    for (const Json& l : levels) {
      if (!l.is_number_unsigned() || l.get<std::uint64_t>() > kMostSubsetLevels + 1) throw NotWhole{"replica_levels"};
      r.replicaLevels.push_back(static_cast<int>(l.get<std::uint64_t>()));
    }
    r.evaluations = whole(j, "evaluations");
    r.lastFailures = whole(j, "last_failures");
    r.computationFailures = whole(j, "computation_failures");
    for (const auto& [key, field] : {std::pair<const char*, double*>{"pf", &r.pf}, {"pf_low", &r.pfLow},
                                     {"pf_high", &r.pfHigh}, {"cov", &r.cov}, {"au_beck_cov", &r.auBeckCov},
                                     {"beta", &r.beta}, {"beta_low", &r.betaLow}, {"beta_high", &r.betaHigh}}) {
      *field = numberOfExact(j.at(key));
    }
    if (r.replicas > 1000 || r.replicaPf.size() != static_cast<std::size_t>(r.replicas) ||
        r.replicaLevels.size() != r.replicaPf.size() || !(r.pfLow <= r.pf && r.pf <= r.pfHigh)) {
      error = name + ": malformed partial file (a subset simulation its replicas cannot give)";
      return false;
    }
    summary.subset = std::move(r);
  }
  if (!run.at("target_beta").is_null()) {
    summary.targetBetaText = run.at("target_beta").get<std::string>();
    double target = 0;
    std::string why;
    if (!readValue(summary.targetBetaText, target, why)) throw NotWhole{"target_beta"};
    summary.targetBeta = target;
  }
  if (run.at("form").is_null()) return true;
  const Json& f = run.at("form");
  FormResult form;
  form.converged = f.at("converged").get<bool>();
  form.reason = f.at("reason").get<std::string>();
  form.beta = f.at("beta").get<double>();
  form.pf = f.at("pf").get<double>();
  form.iterations = smallCount(f, "iterations");
  form.evaluations = smallCount(f, "evaluations");
  form.designPoint = f.at("design_point").get<std::vector<double>>();
  form.importance = f.at("importance").get<std::vector<double>>();
  if (form.designPoint.size() != summary.variables.size() || form.importance.size() != summary.variables.size()) {
    error = name + ": malformed partial file (the FORM result does not match the inputs)";
    return false;
  }
  summary.form = std::move(form);
  const Json& points = run.at("design_points");
  if (!points.is_array() || points.size() > kMostDesignPoints) throw NotWhole{"design_points"};
  for (const Json& p : points) {
    FormResult point;
    point.converged = true;
    point.beta = p.at("beta").get<double>();
    point.pf = p.at("pf").get<double>();
    point.iterations = smallCount(p, "iterations");
    point.evaluations = smallCount(p, "evaluations");
    point.standardPoint = p.at("standard_point").get<std::vector<double>>();
    point.designPoint = p.at("design_point").get<std::vector<double>>();
    point.importance = p.at("importance").get<std::vector<double>>();
    const std::size_t n = summary.variables.size();
    if (point.standardPoint.size() != n || point.designPoint.size() != n || point.importance.size() != n) {
      error = name + ": malformed partial file (a design point does not match the inputs)";
      return false;
    }
    summary.designPoints.push_back(std::move(point));
  }
  summary.formStarts = smallCount(run, "form_starts");
  return true;
}

// An exact sum of a partial file: at most 48 finite doubles, none below 0.
struct NotASum {
  std::string key;
};
ExactSum sumOf(const Json& weights, const char* key) {
  const Json& terms = weights.at(key);
  if (!terms.is_array() || terms.size() > 48) throw NotASum{key};
  std::vector<double> values;
  for (const Json& t : terms) {
    if (!t.is_number()) throw NotASum{key};
    values.push_back(t.get<double>());
  }
  const ExactSum sum = ExactSum::ofTerms(values);
  if (!std::isfinite(sum.value()) || sum.value() < 0) throw NotASum{key};
  return sum;
}

// Whether a part's weights are what its counts allow. A sample's weight lies
// in (0, 1/d]; so k weights sum to at most k/d, their squares to at most
// k/d^2, and (Cauchy-Schwarz) the square of their sum is at most k times
// the sum of their squares; no weight without a sample; the regions' sums
// add up exactly to the failed weight. The seal (a digest anyone can
// compute again) shows a part was not damaged, not that it was not made up:
// these bounds keep a forged part from moving the estimate beyond what its
// counts could give.
bool weightsAgree(const SampleCounts& part) {
  const long double largest = 1 / kDefensiveShare;
  const auto within = [&](const ExactSum& sum, const ExactSum& squares, std::uint64_t k) {
    const long double n = static_cast<long double>(k);
    const long double x = sum.value(), x2 = squares.value();
    if (k == 0) return sum.isZero() && squares.isZero();
    return x <= n * largest && x2 <= n * largest * largest && x * x <= n * x2 * (1 + 1e-9L);
  };
  ExactSum regions;
  for (const ExactSum& r : part.failedWeightByRegion) regions.add(r);
  return within(part.failedWeight, part.failedWeightSquares, part.failures) &&
         within(part.errorWeight, part.errorWeightSquares, part.computationFailures) &&
         (part.failedWeightByRegion.empty() ? part.failedWeight.isZero() : regions == part.failedWeight);
}

// A part's counts, checked to add up: no more failures than samples, and
// the failures by code summing to the computation failures.
bool countsOfPart(const std::string& name, const Json& j, SampleCounts& part, std::string& error) {
  if (j.contains("weights")) {
    const Json& w = j.at("weights");
    if (!w.is_object()) throw NotASum{"weights"};
    part.weighted = true;
    part.failedWeight = sumOf(w, "failed");
    part.failedWeightSquares = sumOf(w, "failed_squares");
    part.errorWeight = sumOf(w, "error");
    part.errorWeightSquares = sumOf(w, "error_squares");
    const Json& byRegion = w.at("failed_by_design_point");
    if (!byRegion.is_array() || byRegion.size() > kMostDesignPoints) throw NotASum{"failed_by_design_point"};
    for (const Json& terms : byRegion) part.failedWeightByRegion.push_back(sumOf(Json{{"t", terms}}, "t"));
    if (!w.at("largest_weight").is_number() || w.at("largest_weight").get<double>() != 1 / kDefensiveShare) {
      throw NotASum{"largest_weight"};
    }
  }
  part.samples = whole(j, "samples");
  part.failures = whole(j, "failures");
  part.computationFailures = whole(j, "computation_failures");
  part.negativeTaken = whole(j, "negative_taken");
  part.noBearing = whole(j, "no_bearing");
  const Json& codes = j.at("computation_failures_by_code");
  if (!codes.is_array() || codes.size() != part.byCode.size()) throw NotWhole{"computation_failures_by_code"};
  std::uint64_t byCode = 0;
  for (std::size_t i = 0; i < part.byCode.size(); ++i) {
    if (!codes[i].is_number_unsigned()) throw NotWhole{"computation_failures_by_code"};
    part.byCode[i] = codes[i].get<std::uint64_t>();
    if (!addChecked(byCode, part.byCode[i])) throw NotWhole{"computation_failures_by_code"};
  }
  std::uint64_t failed = part.failures;
  if (!addChecked(failed, part.computationFailures) || failed > part.samples || byCode != part.computationFailures ||
      part.negativeTaken > part.samples || part.noBearing > part.failures) {
    error = name + ": inconsistent counts (more failures than samples, or codes that do not add up)";
    return false;
  }
  if (part.weighted && !weightsAgree(part)) {
    error = name + ": weights its counts cannot give (each weight lies between 0 and " +
            format("%.3g", 1 / kDefensiveShare) + ", and the regions' sums make the whole)";
    return false;
  }
  return true;
}

}  // namespace

bool PartialMerger::add(const std::string& name, const std::string& text, std::string& error) {
  try {
    Json j;
    if (!readSealed(name, text, j, error)) return false;
    const std::uint64_t shard = whole(j, "shard"), count = whole(j, "shards");
    Json run = j.at("run");
    if (!run.is_object()) throw NotWhole{"run"};
    const std::uint64_t samples = whole(run, "samples");
    if (count < 1 || count > kMaxShards || shard < 1 || shard > count || samples > kMaxRunSamples) {
      error = name + ": shard " + std::to_string(shard) + "/" + std::to_string(count) + " of " +
              std::to_string(samples) + " samples is outside what a run can be (at most " +
              std::to_string(kMaxShards) + " shards and " + std::to_string(kMaxRunSamples) + " samples)";
      return false;
    }
    const std::string model = j.at("model").get<std::string>();
    const std::string caseName = run.at("case").get<std::string>();
    // The case by its name is no part of the run's identity: the same file
    // given by another path is the same case (the model digest holds its
    // bytes). The subset simulation beside importance sampling is the first
    // shard's alone: taken from it, wherever it comes in the list.
    run.erase("case");
    Json subsetPart;
    if (run.contains("subset")) {
      subsetPart = run.at("subset");
      run.erase("subset");
    }
    const bool carriesSubset = !subsetPart.is_null();
    if (carriesSubset != (shard == 1) && run.value("method", std::string()) == "is") {
      error = name + (carriesSubset ? ": shard " + std::to_string(shard) + " carries a subset simulation, which the "
                                                                              "first shard alone computes"
                                    : ": the first shard carries no subset simulation");
      return false;
    }
    const std::string runText = run.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [key, value] : run.items()) {
      fields.emplace_back(key, value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    if (!started_) {
      started_ = true;
      model_ = model;
      runText_ = runText;
      runFields_ = fields;
      firstName_ = name;
      shards_ = count;
      total_ = samples;
      seen_.assign(static_cast<std::size_t>(count), false);
      if (!summaryOfRun(name, run, caseName, summary_, error)) return false;
    } else if (model != model_ || count != shards_ || runText != runText_) {
      // Name what differs: a setting of the run, the number of shards, or
      // else what only the model's digest holds (the case's content and the
      // program's version).
      std::string differs;
      const auto label = [](const std::string& key) -> std::string {
        if (key == "method") return "the sampling method";
        if (key == "samples") return "the number of samples";
        if (key == "variables") return "the random inputs";
        if (key == "correlation") return "the correlations";
        if (key == "limit_state") return "the limit state";
        if (key == "target_beta") return "the target beta";
        if (key == "warnings") return "the case's warnings";
        if (key == "form" || key == "design_points" || key == "form_starts") return "FORM";
        return "the " + key;
      };
      std::vector<std::string> keys;
      for (const auto& f : fields) keys.push_back(f.first);
      for (const auto& f : runFields_) keys.push_back(f.first);
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      for (const std::string& key : keys) {
        const auto find = [&](const std::vector<std::pair<std::string, std::string>>& in) {
          for (const auto& f : in) {
            if (f.first == key) return f.second;
          }
          return std::string();
        };
        if (find(fields) == find(runFields_)) continue;
        const std::string what = label(key);
        if (differs.find(what) == std::string::npos) differs += (differs.empty() ? "" : ", ") + what;
      }
      if (count != shards_) differs += std::string(differs.empty() ? "" : ", ") + "the number of shards";
      if (differs.empty()) differs = "the case's content or the program's version";
      error = name + ": a part of another run than " + firstName_ + " (it differs in " + differs + ")";
      return false;
    }
    if (carriesSubset) {
      Json withSubset = run;
      withSubset["subset"] = subsetPart;
      ReliabilitySummary first;
      if (!summaryOfRun(name, withSubset, caseName, first, error)) return false;
      summary_.subset = std::move(first.subset);
    }
    const Shard slice{shard, count};
    if (whole(j, "first") != slice.first(total_) || whole(j, "samples") != slice.end(total_) - slice.first(total_)) {
      error = name + ": the shard's slice of the samples is not " + std::to_string(shard) + "/" + std::to_string(count);
      return false;
    }
    if (seen_[static_cast<std::size_t>(shard - 1)]) {
      error = name + ": shard " + std::to_string(shard) + "/" + std::to_string(count) + " is given twice";
      return false;
    }
    seen_[static_cast<std::size_t>(shard - 1)] = true;
    SampleCounts part;
    if (!countsOfPart(name, j, part, error)) return false;
    SampleCounts sum = sum_;
    if (!addChecked(sum.samples, part.samples) || !addChecked(sum.failures, part.failures) ||
        !addChecked(sum.computationFailures, part.computationFailures) ||
        !addChecked(sum.negativeTaken, part.negativeTaken) || !addChecked(sum.noBearing, part.noBearing) ||
        sum.samples > total_) {
      error = name + ": the shards hold more samples than the run";
      return false;
    }
    for (std::size_t i = 0; i < part.byCode.size(); ++i) sum.byCode[i] += part.byCode[i];
    if (part.weighted != (summary_.method == SamplingMethod::kImportance)) {
      error = name + ": the part's weights do not match its sampling method";
      return false;
    }
    if (part.weighted && part.failedWeightByRegion.size() != summary_.designPoints.size()) {
      error = name + ": weights its counts cannot give (a sum for each of the " +
              std::to_string(summary_.designPoints.size()) + " design points)";
      return false;
    }
    sum.addWeights(part);
    sum_ = sum;
  } catch (const Json::exception& e) {
    error = name + ": malformed partial file (" + e.what() + ")";
    return false;
  } catch (const NotWhole& e) {
    error = name + ": malformed partial file ('" + e.key + "' is not a whole number)";
    return false;
  } catch (const NotASum& e) {
    error = name + ": malformed partial file ('" + e.key + "' is not a sum of weights)";
    return false;
  }
  return true;
}

bool PartialMerger::finish(ReliabilitySummary& summary, std::string& error) {
  if (!started_) {
    error = "no partial file";
    return false;
  }
  std::string missing;
  std::uint64_t absent = 0;
  for (std::uint64_t k = 1; k <= shards_; ++k) {
    if (seen_[static_cast<std::size_t>(k - 1)]) continue;
    if (++absent <= 20) missing += (missing.empty() ? "" : ", ") + std::to_string(k) + "/" + std::to_string(shards_);
  }
  if (absent > 0) {
    error = "missing shards: " + missing + (absent > 20 ? " and " + std::to_string(absent - 20) + " more" : "");
    return false;
  }
  if (sum_.samples != total_) {
    error = "the shards hold " + std::to_string(sum_.samples) + " samples, not " + std::to_string(total_);
    return false;
  }
  if (summary_.method == SamplingMethod::kImportance && !summary_.subset) {
    error = "the first shard's subset simulation is missing";
    return false;
  }
  summary = summary_;
  summary.counts = sum_;
  // A probability lies in [0, 1], and its interval about it: parts whose
  // sums give anything else (resealed parts merged to Pf = 10, interval
  // [10, 1]) are not the shards of one run.
  const auto probability = [](double p) { return p >= 0 && p <= 1; };
  for (const Estimate& e : {estimateOf(summary.counts), upperEstimateOf(summary.counts)}) {
    if (!e.defined) continue;
    if (!probability(e.pf) || !probability(e.pfLow) || !probability(e.pfHigh) || !(e.pfLow <= e.pfHigh)) {
      error = "the parts give Pf = " + shortestText(e.pf) + ", interval [" + shortestText(e.pfLow) + ", " +
              shortestText(e.pfHigh) + "], not a probability: they are not the shards of one run";
      return false;
    }
  }
  if (summary.subset && (!probability(summary.subset->pf) || !probability(summary.subset->pfLow) ||
                         !probability(summary.subset->pfHigh))) {
    error = "the subset simulation's Pf is not a probability: the parts are not the shards of one run";
    return false;
  }
  if (summary.form && !(summary.form->pf >= 0 && summary.form->pf <= 1)) {
    error = "FORM's Pf is not a probability: the parts are not the shards of one run";
    return false;
  }
  return true;
}

bool mergePartials(const std::vector<std::pair<std::string, std::string>>& files, ReliabilitySummary& summary,
                   std::string& error) {
  PartialMerger merger;
  for (const auto& [name, text] : files) {
    if (!merger.add(name, text, error)) return false;
  }
  return merger.finish(summary, error);
}


}  // namespace korvanel::study
