// SPDX-License-Identifier: Apache-2.0
// korvanel-study: the calculator's engine over many cases, for design studies.
//
// Reads case files as the calculator reads its standard input, applies --set
// and --vary, computes every point with the same engine (the same doubles),
// and writes a CSV, a design chart, or the required width of each point.
// This file is the sequence: parse, plan, run, write, and the exit status.
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "study/chart_model.h"
#include "study/cli.h"
#include "study/csv.h"
#include "study/evaluate.h"
#include "study/limit_state.h"
#include "study/output_file.h"
#include "study/plan.h"
#include "study/progress.h"
#include "study/runner.h"

namespace korvanel::study {
namespace {

constexpr std::size_t kChunkPoints = 512;
constexpr std::size_t kFlushBytes = std::size_t{1} << 16;

void say(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str()); }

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

// A write that failed: a reader that has gone ends the program as a filter
// ends, quietly; any other failure is one line and status 1.
int writeFailed(const OutputFile& file, const std::string& error) {
  if (file.errorNumber() == EPIPE) {
    removeTemporaryFilesNow();
    platform::endAfterBrokenPipe();
  }
  say(error);
  return 1;
}

int runStudy(int argc, char** argv) {
  Options options;
  if (const int status = parseCommandLine(argc, argv, options); status >= 0) return status;

  Plan plan;
  std::vector<std::string> notes;
  std::string error;
  if (!planFromOptions(options, plan, notes, error)) {
    say(error);
    return 2;
  }
  for (const std::string& note : notes) say("note: " + note);

  // Where the outputs go, before anything is read or computed.
  platform::OutputTarget csvTarget, chartTarget;
  if (const int failed = platform::inspectOutput(options.csvPath, csvTarget); failed != 0) {
    say(outputName(options.csvPath) + ": cannot write: " + platform::errorText(failed));
    return 1;
  }
  const bool wantChart = !options.chartPath.empty();
  if (wantChart) {
    if (const int failed = platform::inspectOutput(options.chartPath, chartTarget); failed != 0) {
      say(outputName(options.chartPath) + ": cannot write: " + platform::errorText(failed));
      return 1;
    }
    if (chartTarget.identity == csvTarget.identity) {
      say("--csv " + options.csvPath + " and --chart " + options.chartPath + " name the same destination");
      return 2;
    }
  }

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
  if (wantChart && plan.cases.empty()) {
    say("no chart: the case could not be read");
    return 1;
  }

  removeTemporaryFilesOnSignal();
  OutputFile csv;
  if (!csv.open(csvTarget, options.csvPath, error)) return writeFailed(csv, error);
  const CsvLayout layout{plan.search.enabled, plan.analysisColumns};
  std::string pending = plan.limitStates ? csvDesignHeader(layout) : csvHeader(layout);
  const auto flush = [&](bool force) {
    if (!force && pending.size() < kFlushBytes) return true;
    const bool written = csv.write(pending, error);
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
            computeDesignPoint(plan, i, layout, chunk, wantChart);
            continue;
          }
          const FoundationCase input = plan.inputOf(i);
          const std::optional<double> cu = plan.cuOf(i);
          for (const Analysis analysis : plan.analyses) {
            const PointResult point = evaluatePoint(input, c, plan.search, analysis, cu);
            appendCsvRow(chunk.csv, c.name, point, layout);
            // A chart shows one analysis.
            if (wantChart) chunk.chart.push_back(chartPointOf(plan.gridIndexOf(i), point));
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
  if (!complete || !flush(true) || !csv.commit(error)) return writeFailed(csv, error);

  if (wantChart) {
    OutputFile chart;
    const std::string svg = renderChart(buildChart(plan, chartPoints, options.safetyFactorGiven));
    if (!chart.open(chartTarget, options.chartPath, error) || !chart.write(svg, error) || !chart.commit(error)) {
      return writeFailed(chart, error);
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
    return korvanel::study::runStudy(argc, argv);
  } catch (const std::bad_alloc&) {
    korvanel::study::say("out of memory");
  } catch (const std::system_error& e) {
    korvanel::study::say(std::string("cannot start a thread: ") + e.what());
  }
  return 1;
}
