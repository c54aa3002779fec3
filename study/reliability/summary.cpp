// SPDX-License-Identifier: Apache-2.0
#include "study/reliability/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "study/core/json_input.h"
#include "study/core/values.h"
#include "study/reliability/summary_json.h"

namespace korvanel::study {
namespace summary_json {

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

}  // namespace summary_json

using namespace summary_json;

namespace {

std::string line(const std::string& label, const std::string& monteCarlo, const std::string& form = "") {
  char text[256];
  std::snprintf(text, sizeof text, "  %-22s %-28s %s", label.c_str(), monteCarlo.c_str(), form.c_str());
  std::string out = text;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\n";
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
    // FORM's beta: of every design point found, as a series system. Alone
    // it shows nothing: a failure region its searches never reached counts
    // for nothing in it (the small-V region of a load inclined past 45
    // degrees once made beta 4.37 "met" where the exact Pf gives 3.42), so
    // the target is not shown until sampling confirms it.
    any = true;
    const bool sampled = s.counts.samples > 0 || s.subset.has_value();
    const bool formMet = s.form->converged && s.form->beta >= target;
    met = met && formMet && sampled;
    v.text += std::string(v.text.empty() ? "" : "; ") + "FORM " +
              (!s.form->converged ? "no result (not converged)"
               : !formMet         ? "not met"
               : sampled          ? "met"
                                  : "reaches it, not shown until sampling confirms it (FORM misses a failure region "
                                    "its searches do not reach)");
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


}  // namespace korvanel::study
