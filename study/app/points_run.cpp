// SPDX-License-Identifier: Apache-2.0
#include "study/app/points_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "model/fields.h"
#include "platform/files.h"
#include "study/app/diagnostics.h"
#include "study/app/report_input.h"
#include "study/app/run_result.h"
#include "study/core/evaluate.h"
#include "study/core/fields.h"
#include "study/design/layered_bearing.h"
#include "study/design/limit_state.h"
#include "study/output/chart_model.h"
#include "study/output/csv.h"
#include "study/report/report.h"
#include "study/output/output_file.h"
#include "study/run/progress.h"
#include "study/run/runner.h"

namespace korvanel::study {
namespace {

constexpr std::size_t kChunkPoints = 512;

struct Chunk {
  std::string csv;
  std::vector<ChartPoint> chart;
  std::uint64_t noWidth = 0;  // a project's points at which no width of the range passes
  ReportPoint reportPoint;    // of the chunk that holds the report's point
};

// Point `i` under the plan's code: a row per combination, or with a width
// search the governing combination at the width found. `forReport`: the
// point is the report's, its combinations kept for it.
void computeCodePoint(const Plan& plan, std::uint64_t i, const CsvLayout& layout, Chunk& chunk, bool wantChart,
                      bool forReport) {
  const CaseFile& c = plan.caseOf(i);
  const StudyPoint point = plan.pointOf(i);
  FoundationCase characteristic = point.input;
  const std::optional<double> cu = point.cu;
  std::vector<CombinationResult> combinations;
  std::optional<double> width;
  if (plan.search.enabled) {
    width = requiredWidthUnderCode(characteristic, c, *plan.limitStates, plan.search, combinations,
                                   plan.analyses, cu);
    if (width) characteristic.B = *width;
  } else {
    combinations = checkLimitStates(characteristic, c, *plan.limitStates, plan.analyses, cu);
  }
  const std::size_t governing = governingIndex(combinations);
  for (std::size_t k = 0; k < combinations.size(); ++k) {
    if (plan.search.enabled && k != governing) continue;
    appendDesignRow(chunk.csv, c.name, characteristic, cu, combinations[k], k == governing, width, layout);
  }
  if (wantChart) chunk.chart.push_back(chartPointOf(plan.gridIndexOf(i), combinations, width));
  if (forReport && !plan.search.enabled) chunk.reportPoint.combinations = std::move(combinations);
}

// Point `i` of a project with load cases: the governing rows of each
// family (with --combinations all, every combination), or with a width
// search the governing one at the width found. `forReport` as above.
void computeProjectPoint(const Plan& plan, std::uint64_t i, const CsvLayout& layout, Chunk& chunk, bool forReport) {
  const CaseFile& c = plan.caseOf(i);
  const StudyPoint point = plan.pointOf(i);
  const ProjectPlan& project = *plan.project;
  FoundationCase characteristic = point.input;
  CombinationRows results;
  std::optional<double> width;
  // The loads at the point's own width (the rows of a width search are
  // written below, at the width found).
  // An isolated footing's length, the point's when set or varied; the
  // liquefaction check at the point's soil.
  LimitStateOptions pointLimits;
  const bool ownLength = plan.limitStates->isolated && point.L;
  const bool own = ownLength || project.liquefaction;
  if (own) {
    pointLimits = *plan.limitStates;
    if (ownLength) pointLimits.isolated->L = *point.L;
    pointLimits.liquefaction = liquefactionAt(project, characteristic);
  }
  const LimitStateOptions& limits = own ? pointLimits : *plan.limitStates;
  const std::optional<double> length =
      limits.isolated ? std::optional<double>(limits.isolated->L) : std::nullopt;
  const std::vector<LoadCase> loads = project.actions.loadsAt(characteristic, length);
  const auto append = [&](const CombinationResult& r, bool governing) {
    const std::string factors = factorsText(r.loadFactors, loads);
    if (r.settlements.empty()) {
      appendProjectRow(chunk.csv, c.name, characteristic, point.cu, r, factors, governing, width, layout);
    }
    for (const SettlementCheck& s : r.settlements) {
      appendProjectRow(chunk.csv, c.name, characteristic, point.cu, r, factors, false, width, layout, &s);
    }
  };
  if (plan.search.enabled) {
    width = requiredWidthForProject(characteristic, c, limits, project.actions, plan.search, results,
                                    plan.analyses, point.cu, project.kh(), project.settlementModel(),
                                    project.aspect);
    std::optional<double> lengthFound = length;
    if (width) {
      characteristic.B = *width;
      if (length && project.aspect) lengthFound = lengthAtAspect(*width, *project.aspect);
    }
    if (results.rows.empty()) return;
    // The row that decided the width: the highest utilisation, a settlement
    // check's U_s among them when the search takes the settlement.
    CombinationResult decider = results.rows[governingIndex(results.rows)];
    std::optional<SettlementCheck> settlement;
    const SettlementModel* model = project.settlementModel();
    if (model != nullptr && model->inWidthSearch) {
      double highest = decider.utilisation();
      for (const CombinationResult& r : results.rows) {
        for (const SettlementCheck& s : r.settlements) {
          if (s.utilisation() > highest) {
            highest = s.utilisation();
            decider = r;
            settlement = s;
          }
        }
      }
    }
    // No width of the range carries the load: the row, at the case's own
    // width, fails whatever it holds there.
    if (!width) {
      decider.passes = false;
      if (settlement) settlement->passes = false;
      ++chunk.noWidth;
    }
    appendProjectRow(chunk.csv, c.name, characteristic, point.cu, decider,
                     factorsText(decider.loadFactors, project.actions.loadsAt(characteristic, lengthFound)),
                     true, width, layout, settlement ? &*settlement : nullptr);
    return;
  }
  if (plan.allCombinations) {
    // Every combination written as it is checked; the rows returned are the
    // governing ones, as without the option.
    results = checkProjectCombinations(characteristic, c, limits, project.actions, plan.analyses,
                                       point.cu, project.kh(), project.settlementModel(), append);
  } else {
    results = checkProjectCombinations(characteristic, c, limits, project.actions, plan.analyses,
                                       point.cu, project.kh(), project.settlementModel());
    const std::size_t governing = governingIndex(results.rows);
    for (std::size_t k = 0; k < results.rows.size(); ++k) append(results.rows[k], k == governing);
  }
  if (forReport) chunk.reportPoint.projectRows = std::move(results);
}

// Point `i` without a code: a row per analysis. `forReport` as above: the
// report shows the drained computation at the case's own width.
void computePoint(const Plan& plan, std::uint64_t i, const CsvLayout& layout, Chunk& chunk, bool wantChart,
                  bool forReport) {
  const CaseFile& c = plan.caseOf(i);
  const StudyPoint fields = plan.pointOf(i);
  for (const Analysis analysis : plan.analyses) {
    PointResult point = evaluatePoint(fields.input, c, plan.search, analysis, fields.cu);
    appendCsvRow(chunk.csv, c.name, point, layout);
    // A chart shows one analysis.
    if (wantChart) chunk.chart.push_back(chartPointOf(plan.gridIndexOf(i), point));
    if (forReport && !plan.search.enabled && analysis == Analysis::kDrained) chunk.reportPoint.drained = std::move(point);
  }
}

// Where the outputs of the run go, inspected before anything is read or
// computed; none may replace an input.
struct PointOutputs {
  platform::OutputTarget csvTarget, chartTarget, reportTarget, liquefactionTarget;
  bool wantCsv = false, wantChart = false, wantReport = false, wantLiquefaction = false;
  OutputFile csv;
  EarlyOutput chart, report, liquefaction;
};

Status inspectOutputs(const Options& options, const Plan& plan, PointOutputs& out) {
  OutputTargets outputs;
  for (const std::string& path : options.points.casePaths) outputs.addInput("the case file " + path, path);
  // The CPT or SPT file a project names is an input of the run as the
  // project itself is.
  if (plan.project && !plan.project->liquefactionFile.empty()) {
    outputs.addInput("the test file " + plan.project->liquefactionFile, plan.project->liquefactionFile);
  }
  if (!options.limits.factorsPath.empty()) outputs.addInput("the factors file " + options.limits.factorsPath, options.limits.factorsPath);
  // No CSV when the results go to a named chart or report and none was asked for.
  out.wantCsv = !options.outputs.csvPath.empty();
  out.wantChart = !options.outputs.chartPath.empty();
  out.wantReport = !options.outputs.reportPath.empty();
  if (out.wantCsv) {
    if (Status s = outputs.add("--csv " + options.outputs.csvPath, options.outputs.csvPath, out.csvTarget); !s.ok()) return s;
  }
  if (out.wantChart) {
    if (Status s = outputs.add("--chart " + options.outputs.chartPath, options.outputs.chartPath, out.chartTarget); !s.ok()) return s;
  }
  if (out.wantReport) {
    if (Status s = outputs.add("--report " + options.outputs.reportPath, options.outputs.reportPath, out.reportTarget); !s.ok()) {
      return s;
    }
  }
  out.wantLiquefaction = !options.outputs.liquefactionCsvPath.empty();
  if (out.wantLiquefaction) {
    const std::string& path = options.outputs.liquefactionCsvPath;
    if (Status s = outputs.add("--liquefaction-csv " + path, path, out.liquefactionTarget); !s.ok()) return s;
  }
  return Status::done();
}

// Makes the outputs ready before the computation (the report only when
// there is a case to report).
Status openOutputs(const Options& options, const Plan& plan, PointOutputs& out) {
  std::string error;
  if (out.wantCsv && !out.csv.open(out.csvTarget, options.outputs.csvPath, error)) return writeFailed(out.csv, error);
  if (out.wantChart) {
    if (Status s = out.chart.open(out.chartTarget, options.outputs.chartPath); !s.ok()) return s;
  }
  if (out.wantReport && !plan.cases.empty()) {
    if (Status s = out.report.open(out.reportTarget, options.outputs.reportPath); !s.ok()) return s;
  }
  if (out.wantLiquefaction) {
    if (Status s = out.liquefaction.open(out.liquefactionTarget, options.outputs.liquefactionCsvPath); !s.ok()) return s;
  }
  return Status::done();
}

// Reads every case file into the plan. One that cannot be read, or holds a
// value that cannot be stored, is a line, and the run goes on with the
// others; returns 1 when any could not be read whole.
int readCases(const Options& options, Plan& plan) {
  int status = 0;
  for (const std::string& path : options.points.casePaths) {
    CaseFile c;
    std::string message;
    if (!readCaseFile(path, c, message)) {
      say(message);
      status = 1;
      continue;
    }
    // A value the calculator cannot store (too large for a double) stops
    // the case at its line, as at the prompt: its rows record the failure,
    // and the run, like one whose case file cannot be read, is no result.
    if (c.readFailure.code != 0) {
      say(c.name + ": a value of the case could not be stored (code " + std::to_string(c.readFailure.code) +
          "): its rows record the failure");
      status = 1;
    }
    plan.cases.push_back(std::move(c));
  }
  return status;
}

// Computes every point in parallel into the CSV, in order, and into
// `result` the chart's points when `collectChart`, and the report's point
// when the run computes it as the report shows it.
Status computePoints(const Options& options, const Plan& plan, PointOutputs& out, bool collectChart,
                     RunResult& result) {
  const CsvLayout layout{plan.search.enabled, plan.analysisColumns,
                         plan.limitStates && plan.limitStates->overturning.has_value(),
                         plan.project && plan.project->settlement.has_value(),
                         plan.project && plan.limitStates->isolated.has_value()};
  std::string pending = plan.project       ? csvProjectHeader(layout)
                        : plan.limitStates ? csvDesignHeader(layout)
                                           : csvHeader(layout);
  std::string error;
  const auto flush = [&](bool force) {
    if (!force && pending.size() < kFlushBytes) return true;
    const bool written = !out.wantCsv || out.csv.write(pending, error);
    pending.clear();
    return written;
  };
  const std::uint64_t total = plan.pointCount();
  Progress progress(total, "points");
  // A project's point forms up to 2^20 combinations: one point a chunk.
  const std::uint64_t chunkPoints = plan.project ? 1 : kChunkPoints;
  OrderedRunner<Chunk> runner(static_cast<std::size_t>((total + chunkPoints - 1) / chunkPoints), options.points.jobs,
                              windowFor(options.points.jobs));
  std::uint64_t done = 0, noWidth = 0;
  // The report describes the first case with the sets alone: point 0 of a
  // run without a grid.
  const bool keepReportPoint = out.report.isOpen() && plan.varies.empty();
  // A point under a code is several rows: the points per chunk stay 512.
  const bool complete = runner.run(
      [&](std::size_t index) {
        Chunk chunk;
        const std::uint64_t begin = static_cast<std::uint64_t>(index) * chunkPoints;
        const std::uint64_t end = std::min<std::uint64_t>(total, begin + chunkPoints);
        for (std::uint64_t i = begin; i < end; ++i) {
          const bool forReport = keepReportPoint && i == 0;
          if (plan.project) {
            computeProjectPoint(plan, i, layout, chunk, forReport);
          } else if (plan.limitStates) {
            computeCodePoint(plan, i, layout, chunk, collectChart, forReport);
          } else {
            computePoint(plan, i, layout, chunk, collectChart, forReport);
          }
        }
        return chunk;
      },
      [&](Chunk& chunk) {
        pending += chunk.csv;
        noWidth += chunk.noWidth;
        if (!flush(false)) return false;
        result.chartPoints.insert(result.chartPoints.end(), chunk.chart.begin(), chunk.chart.end());
        // The chunks arrive in order: the report's point is in the first.
        if (done == 0) result.reportPoint = std::move(chunk.reportPoint);
        done = std::min(total, done + chunkPoints);
        progress.update(done);
        return true;
      });
  progress.finish();
  if (!complete || !flush(true) || (out.wantCsv && !out.csv.commit(error))) return writeFailed(out.csv, error);
  result.pointsWithoutWidth = noWidth;
  return Status::done();
}

}  // namespace

namespace {

// Why the design actions of the load field `field` at `value` would not be
// numbers under factors up to `largest`, or "".
std::string overflowingLoad(std::size_t field, double value, long double largest) {
  const std::string_view name = studyFieldName(field);
  if (name != "V" && name != "H") return "";
  const long double design = std::fabs(static_cast<long double>(value)) * largest;
  if (design <= static_cast<long double>(std::numeric_limits<double>::max())) return "";
  return std::string(name) + " = " + shortestText(value) +
         ": its design actions go beyond the range of a number (kN/m expected)";
}

// A design check takes no value that no formula of it can: water's unit
// weight in t/m3, a negative depth or unit weight, a slope of 45 degrees or
// more, a load whose design actions leave the range of a number. A case's
// own value, --set and every value of --vary alike.
Status refuseUnphysicalInputs(const Plan& plan) {
  if (!plan.limitStates) return Status::done();
  const long double largest = std::max(largestActionFactor(plan.limitStates->code), 1.5);
  for (std::size_t k = 0; k < plan.cases.size(); ++k) {
    if (plan.cases[k].readFailure.code != 0) continue;
    const FoundationCase input = plan.baseInputOf(k);
    for (std::size_t field = 0; field < kInputFields.size(); ++field) {
      bool varied = false;
      for (const Vary& v : plan.varies) varied = varied || v.field == field;
      if (varied) continue;
      const std::string why = unphysicalValue(field, input.*kInputFields[field].member);
      if (!why.empty()) return Status::usage(printable(plan.cases[k].name + ": " + why));
      const std::string over = overflowingLoad(field, input.*kInputFields[field].member, largest);
      if (!over.empty()) return Status::usage(printable(plan.cases[k].name + ": " + over));
    }
  }
  for (const Vary& v : plan.varies) {
    for (const double value : v.values.values) {
      std::string why = unphysicalValue(v.field, value);
      if (why.empty()) why = overflowingLoad(v.field, value, largest);
      if (!why.empty()) return Status::usage("--vary " + std::string(studyFieldName(v.field)) + ": " + why);
    }
  }
  return Status::done();
}

}  // namespace

// A verdict is of the magnitudes of H and of the eccentricity: a strip
// resists them alike on either side. A negative value from a case file or
// --set is refused before anything is computed; inside a --vary grid it
// fails its own row.
Status refuseSignedLoads(const Plan& plan) {
  if (!plan.limitStates && !plan.search.enabled && !plan.reliability) return Status::done();
  if (Status s = refuseUnphysicalInputs(plan); !s.ok()) return s;
  for (std::size_t k = 0; k < plan.cases.size(); ++k) {
    if (plan.cases[k].readFailure.code != 0) continue;
    const FoundationCase input = plan.baseInputOf(k);
    for (const char* name : {"H", "ecc"}) {
      const std::size_t field = *findInputField(name);
      bool varied = false;
      for (const Vary& v : plan.varies) varied = varied || v.field == field;
      // A random one is sampled, and a negative sample taken by its magnitude.
      if (plan.reliability) {
        for (const RandomInput& r : plan.reliability->inputs) varied = varied || r.field == field;
      }
      const double value = input.*kInputFields[field].member;
      if (varied || !(value < 0)) continue;
      return Status::usage(plan.cases[k].name + ": " + name + " = " + shortestText(value) + " is below zero: " +
                           (plan.limitStates    ? "the checks take"
                            : plan.reliability ? "the reliability analysis takes"
                                               : "the width search takes") +
                           " the magnitudes of H and ecc, a strip resisting them alike on either side; give " +
                           name + " without its sign");
    }
  }
  return Status::done();
}

Status runPoints(const Options& options, Plan& plan, const std::string& commandLine) {
  PointOutputs out;
  if (Status s = inspectOutputs(options, plan, out); !s.ok()) return s;
  // The report shows the study chart when there is one to draw.
  const bool chartForReport = out.wantReport && !plan.project && !plan.varies.empty() && plan.analyses.size() == 1 &&
                              chartRefusal(plan.varies, 1).empty() &&
                              !(plan.limitStates && !plan.search.enabled && plan.varies.size() != 1);
  const bool collectChart = out.wantChart || chartForReport;

  int status = plan.casesRead ? 0 : readCases(options, plan);
  if (Status s = refuseSignedLoads(plan); !s.ok()) return s;
  if (out.wantChart && plan.cases.empty()) return Status::failed("no chart: the case could not be read");

  removeTemporaryFilesOnSignal();
  if (Status s = openOutputs(options, plan, out); !s.ok()) return s;
  RunResult result;
  if (Status s = computePoints(options, plan, out, collectChart, result); !s.ok()) return s;
  const std::vector<ChartPoint>& chartPoints = result.chartPoints;

  const std::string svg =
      collectChart && !plan.cases.empty()
          ? renderChart(buildChart(plan, plan.search, plan.limitStates ? &*plan.limitStates : nullptr, chartPoints,
                                   options.width.safetyFactorGiven))
          : std::string();
  if (out.wantChart) {
    if (Status s = out.chart.write(svg); !s.ok()) return s;
  }
  if (out.report.isOpen()) {
    // The report's chart speaks the report's language.
    const Language language = languageNamed(options.outputs.language).value_or(Language::kItalian);
    const std::string reportSvg =
        !chartForReport || plan.cases.empty() ? std::string()
        : language == Language::kEnglish      ? svg
                                              : renderChart(buildChart(plan, plan.search,
                                                                       plan.limitStates ? &*plan.limitStates : nullptr,
                                                                       chartPoints, options.width.safetyFactorGiven, language));
    const ReportInput in = reportInput(plan, options, commandLine, reportSvg, &result.reportPoint);
    if (Status s = out.report.write(renderReport(in, reportFormatFor(options.outputs.reportPath))); !s.ok()) return s;
    // A report of a computation that stopped is written, with the failure
    // named in its warnings, but is no result.
    if (in.failure.code != 0 || (in.undrained && in.undrained->failure.code != 0)) {
      return Status::failed(options.outputs.reportPath + ": the computation of the case stopped (code " +
                            std::to_string(in.failure.code != 0 ? in.failure.code : in.undrained->failure.code) +
                            "): the report names the failure");
    }
  }
  if (out.liquefaction.isOpen() && plan.project) {
    // The project's own point: its soil, and the reach of its footing's
    // failure surface at its width.
    const FoundationCase input = plan.baseInputOf(0);
    const std::shared_ptr<const LiquefactionResult> r = liquefactionAt(*plan.project, input);
    const bool drained = plan.analyses.front() == Analysis::kDrained;
    const double bottom = failureBottom(input, drained ? input.Fi : 0.0);
    if (Status s = out.liquefaction.write(liquefactionCsv(*r, input.D, bottom)); !s.ok()) return s;
  }
  // A project whose width search found nothing is not designed: its rows
  // say fail, and the run says so.
  if (result.pointsWithoutWidth != 0) {
    return Status::failed(options.points.casePaths.front() + ": no width of --width-range passes every check (" +
                          std::to_string(result.pointsWithoutWidth) + " of " + std::to_string(plan.pointCount()) +
                          " points)");
  }
  return Status{status, "", false};
}

}  // namespace korvanel::study
