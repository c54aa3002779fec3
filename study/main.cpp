// SPDX-License-Identifier: Apache-2.0
// korvanel-study: the calculator's engine over many cases, for design studies.
//
// Reads case files as the calculator reads its standard input, applies --set
// and --vary, computes every point with the same engine (the same doubles),
// and writes a CSV, a design chart, or the required width of each point.
// This file is the sequence: parse, plan, run, write, and the exit status.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/undrained.h"
#include "model/fields.h"
#include "platform/files.h"
#include "study/chart_model.h"
#include "study/cli.h"
#include "study/csv.h"
#include "study/evaluate.h"
#include "study/html_report.h"
#include "study/limit_state.h"
#include "study/output_file.h"
#include "study/plan.h"
#include "study/progress.h"
#include "study/reliability_run.h"
#include "study/runner.h"
#include "study/version.h"

namespace korvanel::study {
namespace {

constexpr std::size_t kChunkPoints = 512;

struct Chunk {
  std::string csv;
  std::vector<ChartPoint> chart;
};

// Point `i` under the plan's code: a row per combination, or with a width
// search the governing combination at the width found.
void computeDesignPoint(const Plan& plan, std::uint64_t i, const CsvLayout& layout, Chunk& chunk, bool wantChart) {
  const CaseFile& c = plan.caseOf(i);
  FoundationCase characteristic = plan.inputOf(i);
  const std::optional<double> cu = plan.cuOf(i);
  std::vector<CombinationResult> combinations;
  std::optional<double> width;
  if (plan.search.enabled) {
    width = requiredWidthUnderCode(characteristic, c, *plan.limitStates, plan.search.widths, combinations,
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
}

// A verdict (the checks of a code, the width search) is of the magnitudes of
// H and of the eccentricity: a strip resists them alike on either side. A
// negative value from a case file or --set is refused before anything is
// computed; inside a --vary grid it fails its own row.
int refuseSignedLoads(const Plan& plan) {
  if (!plan.limitStates && !plan.search.enabled && !plan.reliability) return 0;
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
      say(plan.cases[k].name + ": " + name + " = " + shortestText(value) + " is below zero: " +
          (plan.limitStates ? "the checks" : plan.reliability ? "the reliability analysis" : "the width search") +
          " take the magnitudes of H and ecc, a strip resisting them alike on either side; give " + name +
          " without its sign");
      return 2;
    }
  }
  return 0;
}

// The date of the run, YYYY-MM-DD (UTC); SOURCE_DATE_EPOCH, when set, fixes it
// (reproducible documents, the convention of reproducible builds).
// Only a decimal count of seconds up to the last second of year 9999 is
// taken; anything else is a warning and the current time.
std::string runDate() {
  constexpr std::uint64_t kLastSecondOf9999 = 253'402'300'799ULL;
  std::time_t now = std::time(nullptr);
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"); fixed != nullptr) {
    const std::string text = fixed;
    std::uint64_t seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits && ec == std::errc() && end == text.data() + text.size() && seconds <= kLastSecondOf9999) {
      now = static_cast<std::time_t>(seconds);
    } else {
      say("warning: SOURCE_DATE_EPOCH '" + text + "' is not a count of seconds from 0 to " +
          std::to_string(kLastSecondOf9999) + ": the report is dated today");
    }
  }
  std::tm utc{};
#if defined(_WIN32)
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &utc) == 0) return "?";
  return text;
}

// The command as typed, each argument quoted for a POSIX shell where needed.
std::string commandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i == 0 ? "" : " ") + shellQuoted(argv[i]);
  return line;
}

// The report's record: the case with --set applied (not varied), the
// calculator's computation of it, and, under a code, its checks.
ReportInput reportInput(const Plan& plan, const Options& options, int argc, char** argv, const std::string& svg) {
  ReportInput in;
  const CaseFile& c = plan.cases.front();
  in.language = options.language == "en" ? Language::kEnglish : Language::kItalian;
  in.title = !options.title.empty() ? options.title
             : in.language == Language::kItalian ? "Relazione di calcolo \u2013 fondazione superficiale"
                                                  : "Calculation report \u2013 shallow foundation";
  in.engineer = options.engineer;
  in.site = options.site;
  in.date = runDate();
  in.caseName = c.name;
  in.caseBytes = c.bytes;
  in.input = plan.baseInputOf(0);
  const PointResult point = evaluatePoint(in.input, c, WidthSearch{});
  in.results = point.results;
  in.failure = point.failure;
  in.warnings = point.warnings;
  // The undrained strength: as set, or the first value of its --vary.
  const std::optional<double> cu = plan.cuOf(0);
  if (plan.analyses.back() == Analysis::kUndrained && cu) {
    ReportInput::Undrained u;
    u.cu = *cu;
    u.failure = computeUndrainedResults(in.input, *cu, u.results);
    in.undrained = u;
  }
  if (plan.limitStates) {
    in.limitStates = plan.limitStates;
    in.combinations = checkLimitStates(in.input, c, *plan.limitStates, plan.analyses, cu);
    for (const CombinationResult& r : in.combinations) {
      if (hasWarning(r.point.warnings, Warning::kActionsAllG1) && !hasWarning(in.warnings, Warning::kActionsAllG1)) {
        appendWarning(in.warnings, Warning::kActionsAllG1);
      }
    }
  }
  if (!svg.empty()) in.chartSvg = svg;
  in.program = kProgram;
  in.version = kVersion;
#if defined(_WIN32)
  in.platform = "Windows x86-64, g++ (MinGW-w64) " __VERSION__;
#else
  in.platform = "Linux x86-64, g++ " __VERSION__;
#endif
  in.commandLine = commandLine(argc, argv);
  in.fileHashes.emplace_back(c.name, platform::sha256Hex(c.bytes));
  // The factors file as it was read and used, not read again.
  if (!options.factorsPath.empty()) {
    in.factorsFile = options.factorsPath;
    in.factorsDigest = platform::sha256Hex(plan.factorsBytes);
    in.fileHashes.emplace_back(in.factorsFile, in.factorsDigest);
  }
  return in;
}

int runStudy(int argc, char** argv, Options& options) {
  if (const int status = parseCommandLine(argc, argv, options); status >= 0) return status;

  if (options.command == "merge") return runMerge(options);

  Plan plan;
  std::vector<std::string> notes;
  std::string error;
  if (!planFromOptions(options, plan, notes, error)) {
    say(error);
    return 2;
  }
  for (const std::string& note : notes) say("note: " + note);

  if (plan.reliability) {
    // One case file; the reliability sequence inspects its outputs before
    // it computes anything.
    CaseFile c;
    std::string message;
    if (!readCaseFile(options.casePaths.front(), c, message)) {
      say(message);
      return 1;
    }
    plan.cases.push_back(std::move(c));
    if (const int s = refuseSignedLoads(plan)) return s;
    removeTemporaryFilesOnSignal();
    return runReliabilityStudy(options, plan, [&](const ReliabilitySummary& summary, const std::string& svg) {
      ReportInput in = reportInput(plan, options, argc, argv, "");
      in.reliability = summary;
      in.reliabilityChartSvg = svg;
      return renderReport(in);
    });
  }

  // Where the outputs go, before anything is read or computed; none may
  // replace an input.
  OutputTargets outputs;
  for (const std::string& path : options.casePaths) outputs.addInput("the case file " + path, path);
  if (!options.factorsPath.empty()) outputs.addInput("the factors file " + options.factorsPath, options.factorsPath);
  platform::OutputTarget csvTarget, chartTarget, reportTarget;
  // No CSV when the results go to a named chart or report and none was asked for.
  const bool wantCsv = !options.csvPath.empty();
  if (wantCsv) {
    if (const int s = outputs.add("--csv " + options.csvPath, options.csvPath, csvTarget)) return s;
  }
  const bool wantChart = !options.chartPath.empty();
  if (wantChart) {
    if (const int s = outputs.add("--chart " + options.chartPath, options.chartPath, chartTarget)) return s;
  }
  const bool wantReport = !options.reportPath.empty();
  if (wantReport) {
    if (const int s = outputs.add("--report " + options.reportPath, options.reportPath, reportTarget)) return s;
  }
  // The report shows the study chart when there is one to draw.
  const bool chartForReport = wantReport && !plan.varies.empty() && plan.analyses.size() == 1 &&
                              chartRefusal(plan.varies, 1).empty() &&
                              !(plan.limitStates && !plan.search.enabled && plan.varies.size() != 1);
  const bool collectChart = wantChart || chartForReport;

  int status = 0;
  for (const std::string& path : options.casePaths) {
    CaseFile c;
    std::string message;
    if (!readCaseFile(path, c, message)) {
      say(message);
      status = 1;
      continue;
    }
    plan.cases.push_back(std::move(c));
  }
  if (const int s = refuseSignedLoads(plan)) return s;
  if (wantChart && plan.cases.empty()) {
    say("no chart: the case could not be read");
    return 1;
  }

  removeTemporaryFilesOnSignal();
  OutputFile csv;
  if (wantCsv && !csv.open(csvTarget, options.csvPath, error)) return writeFailed(csv, error);
  EarlyOutput chartOut, reportOut;
  if (wantChart) {
    if (const int s = chartOut.open(chartTarget, options.chartPath)) return s;
  }
  if (wantReport && !plan.cases.empty()) {
    if (const int s = reportOut.open(reportTarget, options.reportPath)) return s;
  }
  const CsvLayout layout{plan.search.enabled, plan.analysisColumns};
  std::string pending = plan.limitStates ? csvDesignHeader(layout) : csvHeader(layout);
  const auto flush = [&](bool force) {
    if (!force && pending.size() < kFlushBytes) return true;
    const bool written = !wantCsv || csv.write(pending, error);
    pending.clear();
    return written;
  };

  const std::uint64_t total = plan.pointCount();
  std::vector<ChartPoint> chartPoints;
  Progress progress(total);
  OrderedRunner<Chunk> runner(static_cast<std::size_t>((total + kChunkPoints - 1) / kChunkPoints), options.jobs,
                              4 * static_cast<std::size_t>(options.jobs) + 4);
  std::uint64_t done = 0;
  // A point under a code is several rows: the points per chunk stay 512.
  const bool complete = runner.run(
      [&](std::size_t index) {
        Chunk chunk;
        const std::uint64_t begin = static_cast<std::uint64_t>(index) * kChunkPoints;
        const std::uint64_t end = std::min<std::uint64_t>(total, begin + kChunkPoints);
        for (std::uint64_t i = begin; i < end; ++i) {
          const CaseFile& c = plan.caseOf(i);
          if (plan.limitStates) {
            computeDesignPoint(plan, i, layout, chunk, collectChart);
            continue;
          }
          const FoundationCase input = plan.inputOf(i);
          const std::optional<double> cu = plan.cuOf(i);
          for (const Analysis analysis : plan.analyses) {
            const PointResult point = evaluatePoint(input, c, plan.search, analysis, cu);
            appendCsvRow(chunk.csv, c.name, point, layout);
            // A chart shows one analysis.
            if (collectChart) chunk.chart.push_back(chartPointOf(plan.gridIndexOf(i), point));
          }
        }
        return chunk;
      },
      [&](Chunk& chunk) {
        pending += chunk.csv;
        if (!flush(false)) return false;
        chartPoints.insert(chartPoints.end(), chunk.chart.begin(), chunk.chart.end());
        done = std::min(total, done + kChunkPoints);
        progress.update(done);
        return true;
      });
  progress.finish();
  if (!complete || !flush(true) || (wantCsv && !csv.commit(error))) return writeFailed(csv, error);

  const std::string svg = collectChart && !plan.cases.empty()
                              ? renderChart(buildChart(plan, chartPoints, options.safetyFactorGiven))
                              : std::string();
  if (wantChart) {
    if (const int s = chartOut.write(svg)) return s;
  }
  if (reportOut.isOpen()) {
    const ReportInput in = reportInput(plan, options, argc, argv, chartForReport ? svg : "");
    if (const int s = reportOut.write(renderReport(in))) return s;
    // A report of a computation that stopped is written, with the failure
    // named in its warnings, but is no result.
    if (in.failure.code != 0 || (in.undrained && in.undrained->failure.code != 0)) {
      say(options.reportPath + ": the computation of the case stopped (code " +
          std::to_string(in.failure.code != 0 ? in.failure.code : in.undrained->failure.code) +
          "): the report names the failure");
      status = 1;
    }
  }
  return status;
}

}  // namespace
}  // namespace korvanel::study

int main(int argc, char** argv) {
  korvanel::platform::prepareProcess();
  // Out of memory, or a thread that could not be started: one line, the
  // workers joined and the temporary files removed on the way out.
  try {
    korvanel::study::Options options;
    const int status = korvanel::study::runStudy(argc, argv, options);
    // The flat form of earlier versions: its new spelling, after the run, and
    // not after a usage error (whose one line says all).
    if (status != 2) korvanel::study::sayFlatSpelling(options);
    return status;
  } catch (const std::bad_alloc&) {
    korvanel::study::say("out of memory");
  } catch (const std::system_error& e) {
    korvanel::study::say(std::string("cannot start a thread: ") + e.what());
  } catch (const std::exception& e) {
    // Whatever a library throws ends the run with one line, never an abort.
    korvanel::study::say(std::string("stopped: ") + e.what());
  }
  return 1;
}
