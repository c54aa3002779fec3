// SPDX-License-Identifier: Apache-2.0
// The options of a command line into its plan: the fields set, varied and
// random, the width search, the code's checks, the analyses and the
// reliability model, each refused with one line naming the option.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "model/fields.h"
#include "platform/files.h"
#include "study/app/cli.h"
#include "study/core/values.h"
#include "study/design/design_code.h"
#include "study/output/chart_model.h"

namespace korvanel::study {
namespace {

struct UsageError {
  std::string message;
};

[[noreturn]] void usageFail(const std::string& message) { throw UsageError{message}; }

// "NAME=TEXT" split at the first '='; the name must be an input field.
std::pair<std::size_t, std::string> fieldAssignment(const std::string& option, const std::string& given) {
  const std::size_t eq = given.find('=');
  if (eq == std::string::npos) usageFail(option + " " + given + ": expected NAME=VALUE");
  const std::string name = given.substr(0, eq);
  const std::optional<std::size_t> field = findStudyField(name);
  if (!field) {
    std::string list;
    for (std::size_t f = 0; f < kStudyFieldCount; ++f) list += (list.empty() ? "" : " ") + std::string(studyFieldName(f));
    usageFail(option + " " + given + ": no field '" + name + "'; the fields are " + list);
  }
  return {*field, given.substr(eq + 1)};
}

// A whole number of decimal digits that fits 64 bits.
bool readCount(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// --correlation: the correlations of the random inputs' standard normals,
// and their Cholesky factor.
void planCorrelations(const Options& options, ReliabilityModel& model) {
  std::string why;
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (const std::string& given : options.reliability.correlationTexts) {
    const std::size_t eq = given.find('=');
    const std::size_t comma = given.find(',');
    if (eq == std::string::npos || comma == std::string::npos || comma > eq) {
      usageFail("--correlation " + given + ": expected A,B=RHO");
    }
    const auto inputIndex = [&](const std::string& name) {
      for (std::size_t i = 0; i < model.inputs.size(); ++i) {
        if (studyFieldName(model.inputs[i].field) == name) return i;
      }
      usageFail("--correlation " + given + ": " + name + " is not a random input (--random " + name + "=...)");
    };
    ReliabilityModel::Correlation c;
    c.first = inputIndex(given.substr(0, comma));
    c.second = inputIndex(given.substr(comma + 1, eq - comma - 1));
    c.text = given;
    if (c.first == c.second) usageFail("--correlation " + given + ": an input with itself");
    if (!readValue(given.substr(eq + 1), c.rho, why)) usageFail("--correlation " + given + ": " + why);
    if (!(c.rho > -1 && c.rho < 1)) usageFail("--correlation " + given + ": RHO must lie strictly between -1 and 1");
    const std::pair<std::size_t, std::size_t> pair{std::min(c.first, c.second), std::max(c.first, c.second)};
    if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) {
      usageFail("--correlation " + given + ": the pair is given twice");
    }
    pairs.push_back(pair);
    model.correlations.push_back(std::move(c));
  }
  if (!factorCorrelation(model, why)) usageFail("--correlation: " + why);
}

// What a sample fails by, how many are drawn, FORM and the target beta.
void planSampling(const Options& options, ReliabilityModel& model) {
  std::string why;
  if (options.reliability.limitState == "sliding") {
    model.limitState = LimitState::kSliding;
  } else if (options.reliability.limitState == "both") {
    model.limitState = LimitState::kBoth;
  } else if (!options.reliability.limitState.empty() && options.reliability.limitState != "bearing") {
    usageFail("--limit-state " + options.reliability.limitState + ": bearing, sliding or both");
  }
  if (!options.reliability.samples.empty() && !readCount(options.reliability.samples, model.samples)) {
    usageFail("--samples " + options.reliability.samples + ": a whole number of samples");
  }
  const bool samplesGiven = !options.reliability.samples.empty();
  if (!options.reliability.seed.empty() && !readCount(options.reliability.seed, model.seed)) {
    usageFail("--seed " + options.reliability.seed + ": a whole number from 0 to 18446744073709551615");
  }
  model.form = options.reliability.form;
  if (!options.reliability.method.empty()) {
    const std::optional<SamplingMethod> method = samplingMethodNamed(options.reliability.method);
    if (!method) {
      usageFail("--method " + options.reliability.method + ": mc (Monte Carlo), is (importance sampling) or subset (subset "
                "simulation)");
    }
    model.method = *method;
  }
  if (model.method == SamplingMethod::kSubset) {
    // The samples of each level; the levels are sequential and kept whole
    // in memory, so their number is bounded.
    if (!samplesGiven) model.samples = kSubsetSamplesPerLevel;
    if (model.samples < kSubsetSamplesPerLevel || model.samples > kMostSubsetSamplesPerLevel) {
      usageFail("--method subset --samples " + std::to_string(model.samples) + ": from " +
                std::to_string(kSubsetSamplesPerLevel) + " to " + std::to_string(kMostSubsetSamplesPerLevel) +
                " samples a level");
    }
  }
  if (model.method == SamplingMethod::kImportance) {
    // The samples are drawn about FORM's design points; an interval needs
    // 30 weighted failures, which fewer than 1000 samples hardly give.
    model.form = true;
    if (model.samples < kLeastImportanceSamples) {
      usageFail("--method is --samples " + std::to_string(model.samples) + ": at least " +
                std::to_string(kLeastImportanceSamples) + " samples");
    }
  }
  if (!options.reliability.targetBeta.empty()) {
    double beta = 0;
    if (!readValue(options.reliability.targetBeta, beta, why)) usageFail("--target-beta " + options.reliability.targetBeta + ": " + why);
    // Beyond 10 the probability (7.6e-24) is below anything a sample or the
    // tail of the normal distribution in double can tell.
    if (!(beta > 0) || beta > 10) usageFail("--target-beta " + options.reliability.targetBeta + ": beta lies above 0, at most 10");
    model.targetBeta = beta;
    model.targetBetaText = options.reliability.targetBeta;
  }
  if (model.samples == 0 && !model.form) usageFail("--samples 0: nothing to compute without --form");
}

// The random inputs and what goes with them: the analysis, the size of the
// run, the outputs of one point or of a grid, the shard.
void planReliability(const Options& options, Plan& plan) {
  ReliabilityModel& model = *plan.reliability;
  planCorrelations(options, model);
  planSampling(options, model);
  std::string why;
  if (plan.analyses.size() != 1) usageFail("--random: one analysis at a time (--analysis drained or undrained)");
  model.analysis = plan.analyses.front();
  if (model.analysis == Analysis::kUndrained && model.limitState != LimitState::kBearing) {
    usageFail("--limit-state " + options.reliability.limitState + ": sliding is checked in the drained analysis only");
  }
  if (model.form && model.limitState == LimitState::kBoth) {
    usageFail(std::string(model.method == SamplingMethod::kImportance ? "--method is" : "--form") +
              ": a system of two limit states has no single design point; --limit-state bearing or sliding");
  }
  if (model.method != SamplingMethod::kMonteCarlo) {
    const std::string method = "--method " + std::string(samplingMethodName(model.method));
    if (!plan.varies.empty()) usageFail(method + ": one point (no --vary)");
    if (!options.outputs.chartPath.empty()) {
      usageFail("--chart: the histogram of the margin is of Monte Carlo samples; " + method + " has none");
    }
  }
  if (model.method == SamplingMethod::kSubset) {
    if (!options.reliability.shard.empty()) usageFail("--method subset: its levels follow one another: one run, no --shard");
    if (!options.reliability.samplesCsvPath.empty()) usageFail("--method subset: no --samples-csv (its samples are chains)");
  }
  if (options.points.casePaths.size() != 1) usageFail("--random: a reliability study is of one case file");
  std::uint64_t points = 0;
  std::vector<std::size_t> sizes{static_cast<std::size_t>(std::min<std::uint64_t>(model.samples, SIZE_MAX))};
  for (const Vary& v : plan.varies) sizes.push_back(v.values.values.size());
  if (!countPoints(1, sizes, kMaxStudyPoints, points)) {
    usageFail("--samples " + std::to_string(model.samples) + ": at most " + std::to_string(kMaxStudyPoints) +
              " samples over all the points of the study");
  }
  // Beta is charted against one field.
  if (!options.outputs.chartPath.empty() && plan.varies.size() > 1) usageFail("--chart: beta is drawn against one --vary");
  constexpr std::uint64_t kMaxSampleRows = 1'000'000;
  if (!options.reliability.samplesCsvPath.empty() && model.samples > kMaxSampleRows) {
    usageFail("--samples-csv: at most " + std::to_string(kMaxSampleRows) + " samples are listed (--samples)");
  }
  if (!options.reliability.shard.empty()) {
    Shard shard;
    if (!parseShard(options.reliability.shard, shard, why)) usageFail("--shard " + options.reliability.shard + ": " + why);
    model.shard = shard;
  }
}

}  // namespace

namespace {

// The fields a command line gives values to: each once, by --set, --vary or
// --random.
class FieldClaims {
 public:
  void claim(std::size_t field, const std::string& option, const std::string& given) {
    if (used_[field]) usageFail(option + " " + given + ": " + std::string(studyFieldName(field)) + " is given twice");
    used_[field] = true;
  }
  bool used(std::size_t field) const { return used_[field]; }

 private:
  std::vector<bool> used_ = std::vector<bool>(kStudyFieldCount, false);
};

// The undrained strength is a strength: a value of zero or less has no meaning.
void checkCu(std::size_t field, const std::string& option, const std::string& given, double value) {
  if (field == kFieldCu && !(value > 0)) usageFail(option + " " + given + ": cu must be greater than zero");
  if (field == kFieldL && !(value > 0 && std::isfinite(value))) {
    usageFail(option + " " + given + ": L is a length greater than zero");
  }
}

// --set, --vary and --random into the plan.
void planFields(const Options& options, Plan& plan, std::vector<std::string>& notes, FieldClaims& claims) {
  for (const std::string& given : options.points.setTexts) {
    const auto [field, text] = fieldAssignment("--set", given);
    claims.claim(field, "--set", given);
    double value = 0;
    std::string why;
    if (!readValue(text, value, why)) usageFail("--set " + given + ": " + why);
    checkCu(field, "--set", given, value);
    plan.sets.emplace_back(field, value);
  }
  if (options.points.varyTexts.size() > 2) usageFail("--vary: at most two fields can vary");
  for (const std::string& given : options.points.varyTexts) {
    const auto [field, text] = fieldAssignment("--vary", given);
    claims.claim(field, "--vary", given);
    Vary vary;
    vary.field = field;
    std::string why;
    const bool ok = text.find(':') != std::string::npos ? expandRange(text, kMaxValuesPerVary, vary.values, why)
                                                        : expandList(text, kMaxValuesPerVary, vary.values, why);
    if (!ok) usageFail("--vary " + given + ": " + why);
    for (const double v : vary.values.values) checkCu(field, "--vary", given, v);
    if (!vary.values.stopsShortAt.empty()) {
      notes.push_back("--vary " + given + ": the steps stop at " + vary.values.stopsShortAt);
    }
    plan.varies.push_back(std::move(vary));
  }
  for (const std::string& given : options.reliability.randomTexts) {
    const auto [field, text] = fieldAssignment("--random", given);
    claims.claim(field, "--random", given);
    RandomInput input;
    input.field = field;
    std::string why;
    if (!parseDistribution(text, input.distribution, why)) usageFail("--random " + given + ": " + why);
    if (!plan.reliability) plan.reliability.emplace();
    plan.reliability->inputs.push_back(std::move(input));
  }
}

// --safety-factor, --required-width and --width-range.
void planWidthSearch(const Options& options, Plan& plan, const FieldClaims& claims) {
  std::string why;
  if (!readPositive(options.width.safetyFactor, plan.search.safetyFactor, why)) usageFail("--safety-factor: " + why);
  plan.search.enabled = options.width.requiredWidth;
  plan.allCombinations = options.limits.combinationRows == "all";
  if (!options.width.requiredWidth) return;
  if (claims.used(*findInputField("B"))) usageFail("--required-width: B is the unknown; it cannot be set or varied");
  ValueList widths;
  if (!expandRange(options.width.widthRange, kMaxValuesPerVary, widths, why)) {
    usageFail("--width-range " + options.width.widthRange + ": " + why);
  }
  for (std::size_t i = 0; i < widths.values.size(); ++i) {
    if (!(widths.values[i] > 0)) {
      usageFail("--width-range " + options.width.widthRange + ": the widths must be greater than zero (" + widths.texts[i] +
                ")");
    }
  }
  // The search looks for the smallest width, whichever way the range runs.
  plan.search.widths = std::move(widths.values);
  std::sort(plan.search.widths.begin(), plan.search.widths.end());
}

// What a message names a choice by: the project file's key where the
// project gave it, else the option and its value.
std::string origin(const std::string& from, const char* option, const std::string& value) {
  return from.empty() ? std::string(option) + " " + value : from + " = \"" + value + "\"";
}

// --code or --factors, with --actions, --base-friction and --no-interface-gap.
void planLimitStates(const Options& options, Plan& plan) {
  if (options.limits.code.empty() && options.limits.factorsPath.empty()) return;
  LimitStateOptions limit;
  std::string why;
  if (!options.limits.code.empty()) {
    const DesignCode* code = findCode(options.limits.code);
    if (code == nullptr) {
      usageFail(origin(options.limits.codeFrom, "--code", options.limits.code) + ": the codes are " + builtInCodeNames(", "));
    }
    limit.code = *code;
  } else {
    std::string text;
    if (const int failed = platform::readWholeFile(options.limits.factorsPath, 1u << 20, text, true); failed != 0) {
      usageFail(origin(options.limits.factorsFrom, "--factors", options.limits.factorsPath) + ": cannot read: " +
                platform::errorText(failed));
    }
    if (!codeFromJson(text, limit.code, why)) {
      usageFail(origin(options.limits.factorsFrom, "--factors", options.limits.factorsPath) + ": " + why);
    }
    plan.factorsBytes = std::move(text);
  }
  for (std::size_t k = 0; k < options.limits.actions.size(); ++k) {
    // A project's shares are named by their file, line and key, without
    // the "V:" that --actions writes before them.
    const std::string& given = options.limits.actions[k];
    const std::string from = k < options.limits.actionsFrom.size() ? options.limits.actionsFrom[k] : std::string();
    if (!parseActions(given, limit, why)) {
      usageFail((from.empty() ? "--actions " + given : origin(from, "", given.substr(2))) + ": " + why);
    }
  }
  if (!parseBaseFriction(options.limits.baseFriction, limit.baseFriction, why)) {
    usageFail(origin(options.limits.baseFrictionFrom, "--base-friction", options.limits.baseFriction) + ": " + why);
  }
  limit.interfaceGap = !options.limits.noInterfaceGap;
  plan.limitStates = std::move(limit);
}

// --analysis, and cu given exactly when the undrained analysis reads it.
void planAnalyses(const Options& options, Plan& plan, const FieldClaims& claims) {
  if (options.points.analysis == "undrained") {
    plan.analyses = {Analysis::kUndrained};
  } else if (options.points.analysis == "both") {
    plan.analyses = {Analysis::kDrained, Analysis::kUndrained};
  } else if (!options.points.analysis.empty() && options.points.analysis != "drained") {
    usageFail(origin(options.points.analysisFrom, "--analysis", options.points.analysis) + ": drained, undrained or both");
  }
  plan.analysisColumns = !options.points.analysis.empty();
  const bool undrained = plan.analyses.back() == Analysis::kUndrained;
  if (undrained && !claims.used(kFieldCu) && !options.limits.projectGivesCu) {
    usageFail(origin(options.points.analysisFrom, "--analysis", options.points.analysis) +
              ": the undrained analysis needs cu (--set cu=... or --vary cu=...)");
  }
  if (!undrained && claims.used(kFieldCu)) usageFail("cu is the undrained strength: give --analysis undrained or both");
}

// What the outputs can show: one analysis a chart, one case a report.
void checkOutputs(const Options& options, const Plan& plan) {
  if (!options.outputs.chartPath.empty() && plan.analyses.size() > 1) {
    usageFail("--chart: a chart shows one analysis; give --analysis drained or undrained");
  }
  if (!options.outputs.reportPath.empty()) {
    if (options.points.casePaths.size() != 1) usageFail("--report: a report is of one case file");
    if (!languageNamed(options.outputs.language)) usageFail("--lang " + options.outputs.language + ": it or en");
  }
}

// The size of the study, the chart's limits, and standard input read once.
void checkStudySize(const Options& options, const Plan& plan) {
  std::vector<std::size_t> sizes;
  for (const Vary& v : plan.varies) sizes.push_back(v.values.values.size());
  std::uint64_t points = 0;
  if (!countPoints(options.points.casePaths.size(), sizes, kMaxStudyPoints, points)) {
    std::string count = "more than 18446744073709551615";
    long double exact = static_cast<long double>(options.points.casePaths.size());
    for (const std::size_t n : sizes) exact *= static_cast<long double>(n);
    if (exact < 1.8e19L) count = std::to_string(static_cast<unsigned long long>(exact));
    usageFail("the study has " + count + " points; at most " + std::to_string(kMaxStudyPoints) +
              " are computed: use fewer or coarser --vary values");
  }
  // A reliability study of one point charts the histogram of its margin.
  if (!options.outputs.chartPath.empty() && !(plan.reliability && plan.varies.empty())) {
    if (const std::string refusal = chartRefusal(plan.varies, options.points.casePaths.size()); !refusal.empty()) {
      usageFail("--chart: " + refusal);
    }
    if (plan.limitStates && !plan.search.enabled) {
      if (plan.varies.size() != 1) usageFail("--chart with --code: the utilisations against one --vary");
      if (plan.limitStates->code.combinations.size() > kMaxChartCombinations) {
        usageFail("--chart: at most " + std::to_string(kMaxChartCombinations) + " combinations in a chart");
      }
    }
  }
  if (std::count(options.points.casePaths.begin(), options.points.casePaths.end(), "-") > 1) {
    usageFail("standard input ('-') can be read only once");
  }
}

}  // namespace

Status planFromOptions(const Options& options, Plan& plan, std::vector<std::string>& notes) {
  try {
    FieldClaims claims;
    planFields(options, plan, notes, claims);
    if (claims.used(kFieldL)) {
      // An isolated footing's length: only a project file's pad has one.
      bool project = false;
      for (const std::string& path : options.points.casePaths) project = project || isProjectPath(path);
      if (!project || options.command != "check") {
        usageFail("L: an isolated footing's length, a field of check on a project file with foundation.L");
      }
      if (options.width.requiredWidth) {
        usageFail("--required-width: L follows B at the footing's L/B (--aspect); it cannot be set or varied");
      }
    }
    planWidthSearch(options, plan, claims);
    planLimitStates(options, plan);
    planAnalyses(options, plan, claims);
    checkOutputs(options, plan);
    if (plan.reliability) planReliability(options, plan);
    checkStudySize(options, plan);
  } catch (const UsageError& e) {
    return Status::usage(e.message);
  }
  return Status::done();
}

}  // namespace korvanel::study
