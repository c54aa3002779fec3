// SPDX-License-Identifier: Apache-2.0
#include "study/reliability/reliability_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "study/core/grid.h"
#include "study/core/json_input.h"
#include "study/core/values.h"

namespace korvanel::study {
namespace {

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

// A double as a partial file carries it exactly: a number, or the text of
// an infinity (JSON has none); and back.
Json exactNumber(double v) {
  if (std::isfinite(v)) return Json(v);
  return Json(std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf");
}
double numberOfExact(const Json& j) {
  if (j.is_number()) return j.get<double>();
  const std::string text = j.get<std::string>();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

// Subset simulation's result: in a summary, its estimate null when it is not
// determined (and no infinity); in a partial file (`exact`), every double as
// it is, for the merge to print what the unsharded run prints.
Json subsetJson(const SubsetResult& r, bool exact) {
  const auto plain = [&](double v) { return exact ? exactNumber(v) : number(v); };
  const auto estimate = [&](double v) { return exact || r.determined ? plain(v) : Json(nullptr); };
  Json subset;
  subset["determined"] = r.determined;
  subset["pf"] = estimate(r.pf);
  subset["pf_low"] = estimate(r.pfLow);
  subset["pf_high"] = estimate(r.pfHigh);
  subset["beta"] = estimate(r.beta);
  subset["beta_low"] = estimate(r.betaLow);
  subset["beta_high"] = estimate(r.betaHigh);
  subset["cov"] = estimate(r.cov);
  subset["au_beck_cov"] = plain(r.auBeckCov);
  subset["samples_per_level"] = r.perLevel;
  subset["replicas"] = r.replicas;
  Json replicaPf = Json::array();
  for (const double p : r.replicaPf) replicaPf.push_back(plain(p));
  subset["replica_pf"] = replicaPf;
  subset["replica_levels"] = r.replicaLevels;
  subset["evaluations"] = r.evaluations;
  subset["last_failures"] = r.lastFailures;
  subset["computation_failures"] = r.computationFailures;
  subset["reason"] = r.reason;
  return subset;
}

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
  // The last iterate of a search that did not converge is no estimate.
  form["beta"] = f.converged ? number(f.beta) : Json(nullptr);
  form["pf"] = f.converged ? number(f.pf) : Json(nullptr);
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

ReliabilitySummary summaryOfModel(const ReliabilityModel& model, const std::string& caseName) {
  ReliabilitySummary s;
  s.caseName = caseName;
  s.analysis = model.analysis;
  s.limitState = model.limitState;
  for (const RandomInput& input : model.inputs) {
    s.variables.push_back({std::string(studyFieldName(input.field)), std::string(studyFieldUnit(input.field)),
                           input.distribution.text});
  }
  for (const ReliabilityModel::Correlation& c : model.correlations) s.correlations.push_back(c.text);
  s.seed = model.seed;
  s.method = model.method;
  s.counts.samples = model.samples;
  s.targetBeta = model.targetBeta;
  s.targetBetaText = model.targetBetaText;
  return s;
}

std::string failureCodesText(const SampleCounts& counts) {
  std::string text;
  for (std::size_t i = 0; i < counts.byCode.size(); ++i) {
    if (counts.byCode[i] == 0) continue;
    const std::string code = i < std::size(kFailureCodes) ? std::to_string(kFailureCodes[i]) : "other";
    text += (text.empty() ? "" : ", ") + code + ": " + std::to_string(counts.byCode[i]);
  }
  return text;
}

TargetVerdict targetVerdict(const ReliabilitySummary& s) {
  TargetVerdict v;
  if (!s.targetBeta) return v;
  const double target = *s.targetBeta;
  bool met = true, any = false;
  // A sampling estimate's verdict: met when the whole 95% interval of beta
  // clears the target, not met when it lies below, else undecided; and
  // none from an estimate that is not determined.
  const auto verdictOf = [&](const std::string& method, bool determined, const std::string& why, double betaLow,
                             double betaHigh, const char* more) {
    any = true;
    std::string verdict;
    if (!determined) {
      verdict = "not determined (" + why + ")";
    } else if (betaLow >= target) {
      verdict = "met";
    } else if (betaHigh < target) {
      verdict = "not met";
    } else {
      verdict = std::string("undecided: the 95% interval of beta contains it (") + more + ")";
    }
    met = met && verdict == "met";
    v.text += (v.text.empty() ? "" : "; ") + method + " " + verdict;
  };
  if (s.counts.samples > 0) {
    const Estimate upper = upperEstimateOf(s.counts);
    verdictOf(s.method == SamplingMethod::kImportance ? "importance sampling" : "Monte Carlo", upper.determined,
              std::to_string(s.counts.failures + s.counts.computationFailures) + " failed samples; an interval needs " +
                  std::to_string(kLeastWeightedFailures) + " with weight",
              upper.betaLow, upper.betaHigh, "more samples");
  }
  if (s.subset) {
    // The more pessimistic of the estimators run decides: every one must
    // show the target met.
    const SubsetResult& r = *s.subset;
    verdictOf("subset simulation", r.determined, r.reason, r.betaLow, r.betaHigh, "more samples a level");
  }
  if (s.form) {
    // FORM's beta: of every design point found, as a series system.
    any = true;
    const bool formMet = s.form->converged && s.form->beta >= target;
    met = met && formMet;
    v.text += std::string(v.text.empty() ? "" : "; ") + "FORM " +
              (!s.form->converged ? "no result (not converged)" : formMet ? "met" : "not met");
  }
  v.met = any && met;
  return v;
}

std::string computationFailureWarning(const SampleCounts& counts) {
  // More than 0.1% of the samples: integer arithmetic, 1000 e > n.
  if (counts.computationFailures == 0 || counts.computationFailures * 1000 <= counts.samples) return "";
  return std::to_string(counts.computationFailures) + " of " + std::to_string(counts.samples) +
         " samples could not be computed (more than 0.1%; " + failureCodesText(counts) +
         "): Pf is of the samples that could, Pf_upper counts them as failures; see --samples-csv";
}

namespace {

// The widest name of the random inputs (at least "name"), for the columns.
std::size_t nameWidthOf(const ReliabilitySummary& s) {
  std::size_t width = 4;
  for (const auto& v : s.variables) width = std::max(width, v.name.size());
  return width;
}

// The failure event, the random inputs and their correlations.
std::string inputsText(const ReliabilitySummary& s) {
  const std::string failure = s.limitState == LimitState::kBearing   ? "Qese >= QlimMin (bearing)"
                              : s.limitState == LimitState::kSliding ? "H >= V tan Fi (sliding)"
                                                          : "Qese >= QlimMin or H >= V tan Fi (bearing or sliding)";
  std::string out = "Failure: " + failure + "\n";
  out += "Random inputs (every other input: its characteristic value, as in the case)\n";
  const std::size_t nameWidth = nameWidthOf(s);
  std::size_t unitWidth = 1;
  for (const auto& v : s.variables) unitWidth = std::max(unitWidth, v.unit.size());
  for (const auto& v : s.variables) {
    out += "  " + v.name + std::string(nameWidth - v.name.size() + 1, ' ') + (v.unit.empty() ? "-" : v.unit) +
           std::string(unitWidth - (v.unit.empty() ? 1 : v.unit.size()) + 1, ' ') + v.distribution + "\n";
  }
  if (!s.correlations.empty()) {
    out += "Correlation of the inputs' standard normals (Gaussian copula)\n";
    for (const std::string& c : s.correlations) out += "  " + c + "\n";
  }
  return out;
}

// The table of Monte Carlo's counts and estimates beside FORM's.
std::string estimatesText(const ReliabilitySummary& s) {
  const bool sampled = s.counts.samples > 0;
  const Estimate e = estimateOf(s.counts);
  const bool withForm = s.form.has_value();
  const bool formResult = withForm && s.form->converged;
  const bool weighted = s.method == SamplingMethod::kImportance;
  std::string out = line("", !sampled ? "" : weighted ? "Importance sampling" : "Monte Carlo", withForm ? "FORM" : "");
  if (sampled) {
    out += line("samples", std::to_string(s.counts.samples));
    out += line(weighted ? "failed samples" : "failures", std::to_string(s.counts.failures));
    const std::string codes = failureCodesText(s.counts);
    out += line("computation failures",
                std::to_string(s.counts.computationFailures) + (codes.empty() ? "" : " (" + codes + ")"));
    out += line("seed", std::to_string(s.seed));
  }
  const std::string formPf = !withForm ? "" : formResult ? probability(s.form->pf) : "-";
  const std::string formBeta = !withForm ? "" : formResult ? index(s.form->beta) : "-";
  if (sampled && e.defined && weighted && !e.determined) {
    // Too few weighted failures: no interval, and no Pf to lean on.
    out += line("Pf", "not determined", formPf);
    out += line("", std::to_string(s.counts.failures) + " failed samples" +
                        (s.counts.failures > 0 && s.counts.failedWeight.isZero() ? ", their weights underflow to 0" : "") +
                        "; an interval needs " + std::to_string(kLeastWeightedFailures) + " with weight");
    out += line("beta", "not determined", formBeta);
  } else if (sampled && e.defined && e.noFailure) {
    // No failure: only the one-sided bounds of the interval have meaning.
    out += line("Pf", "<= " + probability(e.pfHigh), formPf);
    out += line("beta", ">= " + index(e.betaLow), formBeta);
    out += line("", "no failure in " + std::to_string(s.counts.samples - s.counts.computationFailures) +
                        " samples (95% bounds)");
  } else {
    out += line("Pf", sampled && e.defined ? probability(e.pf) : sampled ? "-" : "", formPf);
    if (sampled && e.defined) {
      out += line("Pf 95% interval", "[" + probability(e.pfLow) + ", " + probability(e.pfHigh) + "]");
      if (weighted) out += line("standard error of Pf", probability(e.standardError));
    }
    out += line("beta", sampled && e.defined ? index(e.beta) : sampled ? "-" : "", formBeta);
    if (sampled && e.defined) {
      out += line("beta 95% interval", "[" + index(e.betaLow) + ", " + index(e.betaHigh) + "]");
      out += line("CoV of Pf", format("%.4f", e.cov));
    }
  }
  if (sampled && s.counts.computationFailures > 0) {
    // Every sample that could not be computed taken as a failure.
    const Estimate u = upperEstimateOf(s.counts);
    out += line("Pf_upper", probability(u.pf) + " [" + probability(u.pfLow) + ", " + probability(u.pfHigh) + "]");
    out += line("beta from Pf_upper", index(u.beta) + " [" + index(u.betaLow) + ", " + index(u.betaHigh) + "]");
  }
  return out;
}

// Subset simulation's replicas and estimate.
std::string subsetText(const ReliabilitySummary& s) {
  const SubsetResult& r = *s.subset;
  std::string out = "Subset simulation (Au and Beck 2001; p0 = " + format("%.2g", kSubsetLevelProbability) + ", " +
                    std::to_string(r.perLevel) + " samples a level, modified Metropolis; " +
                    std::to_string(r.replicas) + " independent replicas)\n";
  std::string levels;
  for (const int l : r.replicaLevels) levels += (levels.empty() ? "" : " ") + std::to_string(l);
  out += line("levels of each replica", levels);
  out += line("evaluations", std::to_string(r.evaluations));
  out += line("failures at the last", std::to_string(r.lastFailures));
  if (r.computationFailures > 0) {
    out += line("computation failures", std::to_string(r.computationFailures) + " (counted as failures)");
  }
  if (!r.determined) {
    out += line("Pf", "not determined");
    out += line("", r.reason);
    return out;
  }
  out += line("Pf", probability(r.pf));
  out += line("Pf 95% interval", "[" + probability(r.pfLow) + ", " + probability(r.pfHigh) + "]");
  out += line("beta", index(r.beta));
  out += line("beta 95% interval", "[" + index(r.betaLow) + ", " + index(r.betaHigh) + "]");
  out += line("CoV of Pf", format("%.4f", r.cov));
  out += line("Au and Beck's CoV", format("%.4f", r.auBeckCov) + " a replica (levels taken as independent)");
  out += "  (Pf the mean of the replicas, its interval from their spread with Student's t)\n";
  return out;
}

// FORM's design points: beta, the point in the standard normals, alpha,
// and importance sampling's share of Pf from each region.
std::string designPointsText(const ReliabilitySummary& s) {
  std::string out = "Design points (FORM from " + std::to_string(s.formStarts) + " starts: the mean and each axis both ways)\n";
  const bool shares = s.method == SamplingMethod::kImportance && !s.counts.failedWeight.isZero();
  for (std::size_t k = 0; k < s.designPoints.size(); ++k) {
    const FormResult& p = s.designPoints[k];
    // u* = beta alpha: alpha points from the mean to the design point where
    // the mean is safe.
    std::string u, alpha;
    for (std::size_t i = 0; i < p.standardPoint.size(); ++i) {
      u += (i == 0 ? "" : ", ") + format("%.4f", p.standardPoint[i]);
      alpha += (i == 0 ? "" : ", ") + format("%.4f", p.beta != 0 ? p.standardPoint[i] / p.beta : 0.0);
    }
    out += "  " + std::to_string(k + 1) + ": beta " + index(p.beta) + ", u* (" + u + "), alpha (" + alpha + ")";
    if (shares && k < s.counts.failedWeightByRegion.size()) {
      out += ", share of Pf " + format("%.4f", s.counts.failedWeightByRegion[k].value() / s.counts.failedWeight.value());
    }
    out += "\n";
  }
  return out;
}

// FORM's iterations, design point and importance factors.
std::string formText(const ReliabilitySummary& s) {
  const FormResult& f = *s.form;
  std::string out = "FORM: " +
                    (f.converged ? "converged in " + std::to_string(f.iterations) + " iterations"
                                 : "NOT CONVERGED (" + f.reason + "); the last iterate after " +
                                       std::to_string(f.iterations) + " iterations") +
                    ", " + std::to_string(f.evaluations) + " evaluations\n";
  if (s.designPoints.size() > 1) {
    out += "  " + std::to_string(s.designPoints.size()) +
           " design points: Pf and beta of FORM are the first order of them all, sum of Phi(-beta_k)\n";
  }
  out += "  design point (most probable failure point)      alpha^2\n";
  const std::size_t nameWidth = nameWidthOf(s);
  for (std::size_t i = 0; i < s.variables.size(); ++i) {
    const auto& v = s.variables[i];
    std::string value = format("%.6g", f.designPoint[i]) + " " + (v.unit.empty() ? "" : v.unit);
    char text[160];
    std::snprintf(text, sizeof text, "  %-*s %-40s %.4f\n", static_cast<int>(nameWidth), v.name.c_str(),
                  value.c_str(), f.importance[i]);
    out += text;
  }
  return out;
}

}  // namespace

std::string summaryText(const ReliabilitySummary& s) {
  std::string out = "Reliability of " + s.caseName + ", " + std::string(analysisName(s.analysis)) + " analysis\n";
  out += inputsText(s);
  if (s.method == SamplingMethod::kImportance) {
    out += "Importance sampling: the standard normals drawn from a defensive mixture, the inputs' own density\n"
           "(share " + format("%.2g", kDefensiveShare) + ") and normals about each of FORM's " +
           std::to_string(s.designPoints.size()) + " design point" + (s.designPoints.size() == 1 ? "" : "s") +
           " u_k, each sample weighted by phi(w)/h(w) <= " + format("%.3g", 1 / kDefensiveShare) + ";\n"
           "Pf -+ 1.96 standard errors is its 95% interval, given from " + std::to_string(kLeastWeightedFailures) +
           " failed samples\n";
  }
  if (s.counts.samples > 0 || !s.subset) out += estimatesText(s);
  if (s.subset) out += subsetText(s);
  if (s.form) out += formText(s);
  if (!s.designPoints.empty()) out += designPointsText(s);
  if (s.counts.noBearing > 0) {
    out += "Note: " + std::to_string(s.counts.noBearing) +
           " samples drew V <= 0 or H >= V and count as failures (no downward load, or one inclined at 45\n"
           "degrees or more: no bearing resistance to count on)\n";
  }
  if (s.counts.negativeTaken > 0) {
    out += "Note: " + std::to_string(s.counts.negativeTaken) +
           " samples drew a negative H or ecc, taken by its magnitude (a strip resists either side alike)\n";
  }
  if (!s.warnings.empty()) out += "Warnings of the case: " + s.warnings + "\n";
  if (s.targetBeta) {
    const TargetVerdict v = targetVerdict(s);
    out += "Target beta " + s.targetBetaText + ": " + (v.text.empty() ? "no estimate" : v.text) + "\n";
  }
  return out;
}

std::string summaryJson(const ReliabilitySummary& s) {
  const Estimate e = estimateOf(s.counts);
  const Estimate u = upperEstimateOf(s.counts);
  Json j;
  j["samples"] = s.counts.samples;
  j["failures"] = s.counts.failures;
  j["computation_failures"] = s.counts.computationFailures;
  Json codes = Json::object();
  for (std::size_t i = 0; i < s.counts.byCode.size(); ++i) {
    if (s.counts.byCode[i] == 0) continue;
    codes[i < std::size(kFailureCodes) ? std::to_string(kFailureCodes[i]) : "other"] = s.counts.byCode[i];
  }
  j["computation_failures_by_code"] = codes;
  // Pf and beta with their intervals, null where nothing was computed. With
  // no failure beta (and the CoV) are infinite: null, beside beta_low.
  const auto estimate = [&](const std::string& pf, const std::string& beta, const Estimate& x) {
    const auto value = [&](double v) { return x.defined && x.determined ? number(v) : Json(nullptr); };
    j[pf] = value(x.pf);
    j[pf + "_low"] = value(x.pfLow);
    j[pf + "_high"] = value(x.pfHigh);
    j[beta] = value(x.beta);
    j[beta + "_low"] = value(x.betaLow);
    j[beta + "_high"] = value(x.betaHigh);
  };
  estimate("pf", "beta", e);
  j["cov"] = e.defined && e.determined ? number(e.cov) : Json(nullptr);
  if (s.method == SamplingMethod::kImportance) {
    j["method"] = samplingMethodName(s.method);
    j["determined"] = e.defined && e.determined;
    j["pf_standard_error"] = e.defined && e.determined ? number(e.standardError) : Json(nullptr);
    j["defensive_share"] = kDefensiveShare;
    Json shares = Json::array();
    for (const ExactSum& w : s.counts.failedWeightByRegion) {
      shares.push_back(s.counts.failedWeight.isZero() ? Json(nullptr) : number(w.value() / s.counts.failedWeight.value()));
    }
    j["pf_share_by_design_point"] = shares;
  }
  estimate("pf_upper", "beta_upper", u);
  j["seed"] = s.seed;
  if (s.subset) j["subset"] = subsetJson(*s.subset, false);
  j["form"] = s.form ? formJson(s) : Json(nullptr);
  j["case"] = s.caseName;
  j["analysis"] = analysisName(s.analysis);
  j["limit_state"] = limitStateName(s.limitState);
  Json random = Json::object();
  for (const auto& v : s.variables) random[v.name] = v.distribution;
  j["random"] = random;
  j["correlation"] = s.correlations;
  j["negative_taken"] = s.counts.negativeTaken;
  j["no_bearing"] = s.counts.noBearing;
  Json warnings = Json::array();
  for (std::size_t start = 0; start < s.warnings.size();) {
    const std::size_t end = std::min(s.warnings.find(';', start), s.warnings.size());
    warnings.push_back(s.warnings.substr(start, end - start));
    start = end + 1;
  }
  j["warnings"] = warnings;
  j["target_beta"] = s.targetBeta ? Json(*s.targetBeta) : Json(nullptr);
  if (s.targetBeta) {
    const TargetVerdict v = targetVerdict(s);
    j["target_met"] = v.met;
  }
  return dumpJson(j);
}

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
    // bytes).
    run.erase("case");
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
  summary = summary_;
  summary.counts = sum_;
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
