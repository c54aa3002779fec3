// SPDX-License-Identifier: Apache-2.0
#include "study/reliability_report.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <set>

#include "study/plan.h"

namespace korvanel::study {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPartialMarker = "korvanel-study partial reliability counts";

std::string format(const char* pattern, double value) {
  if (std::isnan(value)) return "-";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}
std::string probability(double p) { return format("%.4e", p); }
std::string index(double beta) { return format("%.4f", beta); }

// A finite double, or null: JSON has no infinity.
Json number(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

std::string line(const std::string& label, const std::string& monteCarlo, const std::string& form = "") {
  char text[256];
  std::snprintf(text, sizeof text, "  %-22s %-28s %s", label.c_str(), monteCarlo.c_str(), form.c_str());
  std::string out = text;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\n";
}

Json formJson(const ReliabilitySummary& s) {
  const FormResult& f = *s.form;
  Json form;
  form["beta"] = number(f.beta);
  form["pf"] = number(f.pf);
  form["converged"] = f.converged;
  form["iterations"] = f.iterations;
  form["evaluations"] = f.evaluations;
  Json point = Json::object(), importance = Json::object();
  for (std::size_t i = 0; i < s.variables.size(); ++i) {
    point[s.variables[i].name] = number(f.designPoint[i]);
    importance[s.variables[i].name] = number(f.importance[i]);
  }
  form["design_point"] = point;
  form["importance"] = importance;
  if (!f.converged) form["reason"] = f.reason;
  return form;
}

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

ReliabilitySummary describe(const ReliabilityModel& model, const std::string& caseName) {
  ReliabilitySummary s;
  s.caseName = caseName;
  s.analysis = model.analysis == Analysis::kUndrained ? "undrained" : "drained";
  s.limitState = std::string(limitStateName(model.limitState));
  for (const RandomInput& input : model.inputs) {
    s.variables.push_back({std::string(studyFieldName(input.field)), std::string(studyFieldUnit(input.field)),
                           input.distribution.text});
  }
  for (const ReliabilityModel::Correlation& c : model.correlations) s.correlations.push_back(c.text);
  s.seed = model.seed;
  s.counts.samples = model.samples;
  s.targetBeta = model.targetBeta;
  return s;
}

std::string computationFailureWarning(const SampleCounts& counts) {
  // More than 0.1% of the samples: integer arithmetic, 1000 e > n.
  if (counts.computationFailures == 0 || counts.computationFailures * 1000 <= counts.samples) return "";
  return std::to_string(counts.computationFailures) + " of " + std::to_string(counts.samples) +
         " samples could not be computed (more than 0.1%): Pf is of the samples that could; see --samples-csv";
}

std::string summaryText(const ReliabilitySummary& s) {
  std::string out = "Reliability of " + s.caseName + ", " + s.analysis + " analysis\n";
  const std::string failure = s.limitState == "bearing"   ? "Qese >= QlimMin (bearing)"
                              : s.limitState == "sliding" ? "H >= V tan Fi (sliding)"
                                                          : "Qese >= QlimMin or H >= V tan Fi (bearing or sliding)";
  out += "Failure: " + failure + "\n";
  out += "Random inputs (every other input: its characteristic value, as in the case)\n";
  std::size_t nameWidth = 4, unitWidth = 1;
  for (const auto& v : s.variables) {
    nameWidth = std::max(nameWidth, v.name.size());
    unitWidth = std::max(unitWidth, v.unit.size());
  }
  for (const auto& v : s.variables) {
    out += "  " + v.name + std::string(nameWidth - v.name.size() + 1, ' ') + (v.unit.empty() ? "-" : v.unit) +
           std::string(unitWidth - (v.unit.empty() ? 1 : v.unit.size()) + 1, ' ') + v.distribution + "\n";
  }
  if (!s.correlations.empty()) {
    out += "Correlation of the inputs' standard normals (Gaussian copula)\n";
    for (const std::string& c : s.correlations) out += "  " + c + "\n";
  }
  const bool sampled = s.counts.samples > 0;
  const Estimate e = estimateOf(s.counts);
  const bool withForm = s.form.has_value();
  out += line("", sampled ? "Monte Carlo" : "", withForm ? "FORM" : "");
  if (sampled) {
    out += line("samples", std::to_string(s.counts.samples));
    out += line("failures", std::to_string(s.counts.failures));
    out += line("computation failures", std::to_string(s.counts.computationFailures));
    out += line("seed", std::to_string(s.seed));
  }
  const std::string formPf = withForm ? probability(s.form->pf) : "";
  const std::string formBeta = withForm ? index(s.form->beta) : "";
  out += line("Pf", sampled && e.defined ? probability(e.pf) : sampled ? "-" : "", formPf);
  if (sampled && e.defined) {
    out += line("Pf 95% interval", "[" + probability(e.pfLow) + ", " + probability(e.pfHigh) + "]");
  }
  out += line("beta", sampled && e.defined ? index(e.beta) : sampled ? "-" : "", formBeta);
  if (sampled && e.defined) {
    out += line("beta 95% interval", "[" + index(e.betaLow) + ", " + index(e.betaHigh) + "]");
    out += line("CoV of Pf", format("%.4f", e.cov));
  }
  if (withForm) {
    const FormResult& f = *s.form;
    out += "FORM: " +
           (f.converged ? "converged in " + std::to_string(f.iterations) + " iterations"
                        : "NOT CONVERGED (" + f.reason + "); the last iterate after " +
                              std::to_string(f.iterations) + " iterations") +
           ", " + std::to_string(f.evaluations) + " evaluations\n";
    out += "  design point (most probable failure point)      alpha^2\n";
    for (std::size_t i = 0; i < s.variables.size(); ++i) {
      const auto& v = s.variables[i];
      std::string value = format("%.6g", f.designPoint[i]) + " " + (v.unit.empty() ? "" : v.unit);
      char text[160];
      std::snprintf(text, sizeof text, "  %-*s %-40s %.4f\n", static_cast<int>(nameWidth), v.name.c_str(),
                    value.c_str(), f.importance[i]);
      out += text;
    }
  }
  if (s.targetBeta) {
    // Met when the whole interval clears the target; not met when it lies
    // below; otherwise more samples are needed to tell.
    const std::string target = index(*s.targetBeta);
    std::string verdict;
    if (sampled && e.defined) {
      verdict = e.betaLow >= *s.targetBeta ? "met" : e.betaHigh < *s.targetBeta ? "not met"
                                                   : "undecided: the 95% interval of beta contains it (more samples)";
      verdict = "Monte Carlo " + verdict;
    }
    if (withForm) {
      verdict += std::string(verdict.empty() ? "" : "; ") + "FORM " + (s.form->beta >= *s.targetBeta ? "met" : "not met");
    }
    out += "Target beta " + target + ": " + (verdict.empty() ? "no estimate" : verdict) + "\n";
  }
  return out;
}

std::string summaryJson(const ReliabilitySummary& s) {
  const Estimate e = estimateOf(s.counts);
  Json j;
  j["samples"] = s.counts.samples;
  j["failures"] = s.counts.failures;
  j["computation_failures"] = s.counts.computationFailures;
  const auto estimate = [&](double value) { return e.defined ? number(value) : Json(nullptr); };
  j["pf"] = estimate(e.pf);
  j["pf_low"] = estimate(e.pfLow);
  j["pf_high"] = estimate(e.pfHigh);
  j["beta"] = estimate(e.beta);
  j["beta_low"] = estimate(e.betaLow);
  j["beta_high"] = estimate(e.betaHigh);
  j["cov"] = estimate(e.cov);
  j["seed"] = s.seed;
  j["form"] = s.form ? formJson(s) : Json(nullptr);
  j["case"] = s.caseName;
  j["analysis"] = s.analysis;
  j["limit_state"] = s.limitState;
  Json random = Json::object();
  for (const auto& v : s.variables) random[v.name] = v.distribution;
  j["random"] = random;
  j["correlation"] = s.correlations;
  j["target_beta"] = s.targetBeta ? Json(*s.targetBeta) : Json(nullptr);
  return j.dump(2) + "\n";
}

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
  Json run;
  run["case"] = s.caseName;
  run["analysis"] = s.analysis;
  run["limit_state"] = s.limitState;
  Json variables = Json::array();
  for (const auto& v : s.variables) variables.push_back({{"name", v.name}, {"unit", v.unit}, {"distribution", v.distribution}});
  run["variables"] = variables;
  run["correlation"] = s.correlations;
  run["seed"] = s.seed;
  run["samples"] = s.counts.samples;
  run["target_beta"] = s.targetBeta ? Json(*s.targetBeta) : Json(nullptr);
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
  } else {
    run["form"] = nullptr;
  }
  j["run"] = run;
  return j.dump(2) + "\n";
}

bool mergePartials(const std::vector<std::pair<std::string, std::string>>& files, ReliabilitySummary& summary,
                   std::string& error) {
  std::string model;
  Json run;
  std::uint64_t shards = 0, total = 0;
  std::set<std::uint64_t> seen;
  SampleCounts sum;
  for (const auto& [name, text] : files) {
    try {
      const Json j = Json::parse(text);
      if (!j.is_object() || j.value("format", "") != kPartialMarker) {
        error = name + ": not a partial file of korvanel-study --shard";
        return false;
      }
      const std::uint64_t shard = whole(j, "shard"), count = whole(j, "shards");
      const std::uint64_t samples = whole(j.at("run"), "samples");
      if (model.empty()) {
        model = j.at("model").get<std::string>();
        run = j.at("run");
        shards = count;
        total = samples;
      } else if (j.at("model").get<std::string>() != model || j.at("run") != run || count != shards) {
        error = name + ": a shard of a different run (case, inputs, seed or number of shards differ)";
        return false;
      }
      const Shard slice{shard, count};
      if (shard < 1 || shard > count || whole(j, "first") != slice.first(total) ||
          whole(j, "samples") != slice.end(total) - slice.first(total)) {
        error = name + ": the shard's slice of the samples is not " + std::to_string(shard) + "/" + std::to_string(count);
        return false;
      }
      if (!seen.insert(shard).second) {
        error = name + ": shard " + std::to_string(shard) + "/" + std::to_string(count) + " is given twice";
        return false;
      }
      SampleCounts part;
      part.samples = whole(j, "samples");
      part.failures = whole(j, "failures");
      part.computationFailures = whole(j, "computation_failures");
      if (part.failures + part.computationFailures > part.samples) {
        error = name + ": more failures than samples";
        return false;
      }
      sum.add(part);
    } catch (const Json::exception& e) {
      error = name + ": malformed partial file (" + e.what() + ")";
      return false;
    } catch (const NotWhole& e) {
      error = name + ": malformed partial file ('" + e.key + "' is not a whole number)";
      return false;
    }
  }
  if (seen.size() != shards) {
    std::string missing;
    for (std::uint64_t k = 1; k <= shards && missing.size() < 200; ++k) {
      if (seen.count(k) == 0) missing += (missing.empty() ? "" : ", ") + std::to_string(k) + "/" + std::to_string(shards);
    }
    error = "missing shards: " + missing;
    return false;
  }
  try {
    ReliabilitySummary s;
    s.caseName = run.at("case").get<std::string>();
    s.analysis = run.at("analysis").get<std::string>();
    s.limitState = run.at("limit_state").get<std::string>();
    for (const Json& v : run.at("variables")) {
      s.variables.push_back({v.at("name").get<std::string>(), v.at("unit").get<std::string>(),
                             v.at("distribution").get<std::string>()});
    }
    s.correlations = run.at("correlation").get<std::vector<std::string>>();
    s.seed = whole(run, "seed");
    if (!run.at("target_beta").is_null()) s.targetBeta = run.at("target_beta").get<double>();
    if (!run.at("form").is_null()) {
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
      if (form.designPoint.size() != s.variables.size() || form.importance.size() != s.variables.size()) {
        error = "malformed partial file (the FORM result does not match the inputs)";
        return false;
      }
      s.form = std::move(form);
    }
    s.counts = sum;
    if (sum.samples != total) {
      error = "the shards hold " + std::to_string(sum.samples) + " samples, not " + std::to_string(total);
      return false;
    }
    summary = std::move(s);
  } catch (const Json::exception& e) {
    error = std::string("malformed partial file (") + e.what() + ")";
    return false;
  } catch (const NotWhole& e) {
    error = "malformed partial file ('" + e.key + "' is not a whole number)";
    return false;
  }
  return true;
}

}  // namespace korvanel::study
