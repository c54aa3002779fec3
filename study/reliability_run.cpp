// SPDX-License-Identifier: Apache-2.0
#include "study/reliability_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "study/chart_model.h"
#include "study/csv.h"
#include "study/output_file.h"
#include "study/progress.h"
#include "study/reliability_chart.h"
#include "study/runner.h"
#include "study/version.h"


namespace korvanel::study {
namespace {

// Samples per unit of parallel work: large enough that handing chunks over
// costs nothing, small enough that two threads share a short run.
constexpr std::uint64_t kChunkSamples = 4096;
// A partial file is a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxPartBytes = std::size_t{1} << 20;
// The first samples fix the histogram's bins before the run.
constexpr std::uint64_t kPilotSamples = 10'000;

// What a shard computed, as a digest: the program, the case as read, the
// sets, and every option that changes a count or a printed value.
std::string modelIdentity(const Plan& plan, const ReliabilitySummary& s) {
  // The raw bytes of the case go in, so two case files that differ only in layout give different
  // digests. The newline after each item keeps neighbouring values from running together.
  std::string text = std::string(kVersion) + '\n' + plan.cases.front().bytes + '\n';
  for (const auto& [field, value] : plan.sets) text += std::string(studyFieldName(field)) + '=' + shortestText(value) + '\n';
  text += s.analysis + '\n' + s.limitState + '\n';
  for (const auto& v : s.variables) text += v.name + '=' + v.distribution + '\n';
  for (const std::string& c : s.correlations) text += c + '\n';
  // The shard's own number and range stay out, so the shards of one run share a digest. The sample
  // count must be that of the whole run, and of FORM only its presence counts, so `form` has to be
  // set before this is called.
  text += std::to_string(s.seed) + '\n' + std::to_string(s.counts.samples) + '\n' + (s.form ? "form" : "") + '\n';
  return platform::sha256Hex(text);
}

// The last column of the sample list. An error carries its code, so code 3 gives "error 3".
std::string outcomeText(const SampleOutcome& out) {
  switch (out.kind) {
    case SampleOutcome::kSafe: return "safe";
    case SampleOutcome::kFailed: return "failed";
    case SampleOutcome::kError: return "error " + std::to_string(out.code);
  }
  return "";
}

// `kBoth` takes the bearing label, and the chart's subtitle then says that failures by sliding are
// not marked.
std::string marginLabel(LimitState state) {
  return state == LimitState::kSliding ? "margin V tan Fi - H [kN/m]" : "margin QlimMin - Qese [kN/m2]";
}

// The case file could not be read into numbers: nothing to sample.
bool caseComputable(const CaseFile& c) {
  // Both callers ask this after collecting their output targets and before opening one, so a case
  // that cannot be computed ends the run with no output begun.
  if (c.readFailure.code == 0) return true;
  say(c.name + ": a value of the case could not be stored (code " + std::to_string(c.readFailure.code) +
      "): nothing computed");
  return false;
}

// A FORM that did not converge is not a result: 1 after a message.
int formStatus(const ReliabilitySummary& summary) {
  // Without FORM there is nothing to fail, so the status is 0. A shard returns this status
  // directly; the other runs reach it through `resultStatus`.
  if (!summary.form || summary.form->converged) return 0;
  say("FORM did not converge: " + summary.form->reason);
  return 1;
}

// The status after the summary: nor is an estimate that does not exist, and
// a target beta that is not shown to be met fails the run.
int resultStatus(const ReliabilitySummary& summary) {
  int status = 0;
  // This warning is only a message; by itself it leaves the status at 0.
  if (const std::string warning = computationFailureWarning(summary.counts); !warning.empty()) say("warning: " + warning);
  // A run with 0 samples is not a failure here, since it may have asked for FORM alone. Only
  // samples that were drawn and gave no estimate set the status to 1.
  if (summary.counts.samples > 0 && !estimateOf(summary.counts).defined) {
    say("no sample could be computed: there is no estimate of Pf");
    status = 1;
  }
  if (summary.targetBeta) {
    const TargetVerdict verdict = targetVerdict(summary);
    if (!verdict.met) {
      say("target beta " + summary.targetBetaText + " not shown to be met: " + verdict.text);
      status = 1;
    }
  }
  // `formStatus` is called even when the status is already 1, because it also prints why FORM
  // failed. The steps above set `status` rather than return for the same reason: one run reports
  // its several problems together.
  return formStatus(summary) != 0 ? 1 : status;
}

// What a worker hands over for up to `kChunkSamples` samples. Workers fill their own chunk, and
// only the second function given to the runner adds it to the totals.
struct SampleChunk {
  SampleCounts counts;
  MarginHistogram histogram;
  std::string rows;  // of --samples-csv
};

// Runs a study without varied fields, whole or as one shard. Targets are collected and outputs
// opened first, then come FORM, the pilot samples and the parallel run, and the results are
// written last. A shard leaves after its partial counts.
int runOnePoint(const Options& options, const Plan& plan, const ReliabilityReportMaker& makeReport) {
  const ReliabilityModel& model = *plan.reliability;
  const bool sharded = model.shard.has_value();
  OutputTargets outputs;
  outputs.addInput("the case file " + plan.cases.front().name, plan.cases.front().name);
  platform::OutputTarget summaryTarget, jsonTarget, chartTarget, samplesTarget, reportTarget;
  if (!sharded) {
    if (const int s = outputs.add("the summary (standard output)", "-", summaryTarget)) return s;
  }
  if (!options.jsonPath.empty()) {
    if (const int s = outputs.add("--json " + options.jsonPath, options.jsonPath, jsonTarget)) return s;
  }
  if (!options.chartPath.empty()) {
    if (const int s = outputs.add("--chart " + options.chartPath, options.chartPath, chartTarget)) return s;
  }
  if (!options.samplesCsvPath.empty()) {
    if (const int s = outputs.add("--samples-csv " + options.samplesCsvPath, options.samplesCsvPath, samplesTarget)) {
      return s;
    }
  }
  if (!options.reportPath.empty()) {
    if (const int s = outputs.add("--report " + options.reportPath, options.reportPath, reportTarget)) return s;
  }
  const CaseFile& c = plan.cases.front();
  if (!caseComputable(c)) return 1;
  // Every output is made ready before the samples are drawn: one that cannot
  // be written stops the run now, not after the computation.
  EarlyOutput summaryOut, jsonOut, chartOut, reportOut;
  if (!sharded) {
    if (const int s = summaryOut.open(summaryTarget, "-")) return s;
  }
  if (!options.jsonPath.empty()) {
    if (const int s = jsonOut.open(jsonTarget, options.jsonPath)) return s;
  }
  if (!options.chartPath.empty()) {
    if (const int s = chartOut.open(chartTarget, options.chartPath)) return s;
  }
  if (!options.reportPath.empty()) {
    if (const int s = reportOut.open(reportTarget, options.reportPath)) return s;
  }

  // With no varied field the plan has the single point 0. It holds the values that stay fixed;
  // `evaluateSample` puts the point actually drawn into `drawn`.
  const ReliabilityPoint fixed{plan.inputOf(0), plan.cuOf(0)};
  ReliabilitySummary summary = describe(model, c.name);
  summary.warnings = evaluatePoint(fixed.input, c, WidthSearch{}, model.analysis, fixed.cu).warnings;
  if (model.form) summary.form = runForm(model, fixed);

  const std::uint64_t total = model.samples;
  // Samples keep their number in the whole run: a shard covers `first` up to but not including
  // `end` and passes those same numbers to `evaluateSample`. Numbering from 0 in each shard would
  // draw the same samples again.
  const std::uint64_t first = sharded ? model.shard->first(total) : 0;
  const std::uint64_t end = sharded ? model.shard->end(total) : total;
  const bool wantHistogram = !options.chartPath.empty() || !options.reportPath.empty();
  MarginHistogram blank;
  if (wantHistogram) {
    std::vector<double> pilot;
    ReliabilityPoint drawn;
    // The pilot starts at sample 0 and its samples are not counted here, since the run evaluates
    // them again. With 50,000 samples, 0 to 9,999 set the bins and then 0 to 49,999 are counted.
    // Errors and margins that are not finite would spoil the range, so they are left out.
    for (std::uint64_t i = 0; i < std::min(total, kPilotSamples); ++i) {
      const SampleOutcome out = evaluateSample(model, fixed, i, drawn);
      if (out.kind != SampleOutcome::kError && std::isfinite(out.margin)) pilot.push_back(out.margin);
    }
    blank = histogramOver(pilot);
  }

  const bool wantSamples = !options.samplesCsvPath.empty();
  OutputFile samplesFile;
  std::string error;
  if (wantSamples) {
    // The columns must keep the order in which the workers build `chunk.rows`: number, the inputs
    // in the order of `model.inputs`, three results, outcome.
    std::string header = "sample";
    for (const RandomInput& input : model.inputs) header += "," + std::string(studyFieldName(input.field));
    header += ",QlimMin,Qese,margin,outcome\n";
    if (!samplesFile.open(samplesTarget, options.samplesCsvPath, error) || !samplesFile.write(header, error)) {
      return writeFailed(samplesFile, error);
    }
  }

  SampleCounts part;
  MarginHistogram histogram = blank;
  const std::uint64_t count = end - first;
  Progress progress(count);
  std::uint64_t done = 0;
  // The division rounds up so that a last, shorter chunk is not lost: 10,000 samples give 3
  // chunks, of 4096, 4096 and 1808. An empty range gives none.
  OrderedRunner<SampleChunk> runner(static_cast<std::size_t>((count + kChunkSamples - 1) / kChunkSamples),
                                    options.jobs, 4 * static_cast<std::size_t>(options.jobs) + 4);
  const bool complete = runner.run(
      [&](std::size_t index) {
        SampleChunk chunk;
        // Starting from a copy of `blank` gives the chunks the same bins as the total, which is
        // what lets them be added together.
        chunk.histogram = blank;
        // Chunk 2 of a run over samples 0 to 9,999 starts at 8192, and `min` cuts its end from
        // 12,288 to 10,000.
        const std::uint64_t from = first + static_cast<std::uint64_t>(index) * kChunkSamples;
        const std::uint64_t to = std::min(end, from + kChunkSamples);
        ReliabilityPoint drawn;
        for (std::uint64_t i = from; i < to; ++i) {
          const SampleOutcome out = evaluateSample(model, fixed, i, drawn);
          chunk.counts.add(out);
          // Only computation errors are held back. A margin that is not finite still goes to the
          // histogram, although the pilot left such values out when it set the bins.
          if (wantHistogram && out.kind != SampleOutcome::kError) chunk.histogram.add(out.margin);
          if (wantSamples) {
            chunk.rows += std::to_string(i);
            for (const RandomInput& input : model.inputs) {
              chunk.rows += ',';
              appendNumber(chunk.rows, fieldValue(drawn, input.field));
            }
            if (out.kind == SampleOutcome::kError) {
              // Three empty fields stand for QlimMin, Qese and margin, so the outcome stays in its
              // own column.
              chunk.rows += ",,,";
            } else {
              for (const double v : {out.qlimMin, out.qese, out.margin}) {
                chunk.rows += ',';
                appendNumber(chunk.rows, v);
              }
            }
            chunk.rows += "," + outcomeText(out) + "\n";
          }
        }
        return chunk;
      },
      [&](SampleChunk& chunk) {
        // The totals and the sample file are changed here without a lock. This relies on the
        // runner passing the chunks one at a time and in index order, which also puts the rows in
        // sample order.
        part.add(chunk.counts);
        histogram.add(chunk.histogram);
        // Returning false ends the run; `error` then holds the reason, which is reported once the
        // runner has returned.
        if (wantSamples && !samplesFile.write(chunk.rows, error)) return false;
        done += chunk.counts.samples;
        progress.update(done);
        return true;
      });
  progress.finish();
  // The sample list is committed only after the last chunk was written. A run that stopped early
  // returns before `commit`.
  if (!complete || (wantSamples && !samplesFile.commit(error))) return writeFailed(samplesFile, error);

  if (sharded) {
    // The partial counts; the estimate and its warnings are the merge's.
    if (const int s = jsonOut.write(partialJson(summary, *model.shard, part, modelIdentity(plan, summary)))) return s;
    // The partial file is written even when FORM did not converge, but the shard still ends with
    // 1.
    return formStatus(summary);
  }
  // Must stay after the shard branch: until here `summary.counts` is as `describe` left it, and
  // the digest reads its sample count. With the shard's own counts, shards of unequal size would
  // get different digests and could not be merged.
  summary.counts = part;
  // From here the first write that fails ends the run, so the order is also the priority: summary,
  // JSON, chart, report.
  if (const int s = summaryOut.write(summaryText(summary))) return s;
  if (jsonOut.isOpen()) {
    if (const int s = jsonOut.write(summaryJson(summary))) return s;
  }
  // Drawn once and used for both the chart file and the report. It stays empty when neither was
  // asked for.
  std::string svg;
  if (wantHistogram) {
    std::string subtitle = std::to_string(part.samples - part.computationFailures) + " samples, " +
                           std::to_string(part.failures) + " failed";
    if (histogram.below + histogram.above > 0) {
      subtitle += ", " + std::to_string(histogram.below + histogram.above) + " outside the range shown";
    }
    // Counts the margins outside the range as well, so the note about an empty chart appears only
    // if no margin was recorded at all.
    std::uint64_t shown = histogram.below + histogram.above;
    for (const std::uint64_t n : histogram.bins) shown += n;
    if (shown == 0 && part.samples > 0) {
      // Nothing to draw: the samples that set the axis had no finite margin.
      subtitle += "; empty: no finite margin among the samples that set its range (each failed with no base under "
                  "the resultant, B - 2 ecc <= 0, or without equilibrium, or could not be computed)";
    }
    if (model.limitState == LimitState::kBoth) subtitle += "; bearing margin (failures by sliding not marked)";
    svg = renderChart(histogramChart(histogram, "korvanel-study: " + baseName(c.name) + ", reliability", subtitle,
                                     marginLabel(model.limitState)));
  }
  if (chartOut.isOpen()) {
    if (const int s = chartOut.write(svg)) return s;
  }
  if (reportOut.isOpen()) {
    if (const int s = reportOut.write(makeReport(summary, svg))) return s;
  }
  return resultStatus(summary);
}

// One slice of a grid point's samples. `form` is filled only in slice 0, so FORM runs once per
// point.
struct GridChunk {
  SampleCounts counts;
  std::optional<FormResult> form;
};

// Runs a study with varied fields: one CSV row per grid point, and a chart if asked. Workers
// compute slices of points; the second function given to the runner gathers them and writes a row
// when a point is complete.
int runGrid(const Options& options, const Plan& plan) {
  const ReliabilityModel& model = *plan.reliability;
  OutputTargets outputs;
  outputs.addInput("the case file " + plan.cases.front().name, plan.cases.front().name);
  platform::OutputTarget csvTarget, chartTarget;
  if (const int s = outputs.add("--csv " + options.csvPath, options.csvPath, csvTarget)) return s;
  if (!options.chartPath.empty()) {
    if (const int s = outputs.add("--chart " + options.chartPath, options.chartPath, chartTarget)) return s;
  }
  const CaseFile& c = plan.cases.front();
  if (!caseComputable(c)) return 1;

  std::string error;
  OutputFile csv;
  if (!csv.open(csvTarget, options.csvPath, error)) return writeFailed(csv, error);
  // Text waiting to be written. The header travels with the first rows, and what is left after the
  // run is written just before the commit.
  std::string pending = "case";
  for (const Vary& v : plan.varies) pending += "," + std::string(studyFieldName(v.field));
  pending += ",samples,failures,computation_failures,computation_failure_codes,Pf,Pf_low,Pf_high,beta,beta_low,"
             "beta_high,cov,Pf_upper,Pf_upper_high,beta_upper_low,beta_form,warnings\n";

  const std::uint64_t points = plan.gridSize();
  // At least one slice per point, even with 0 samples: a study by FORM alone still needs a chunk
  // to run FORM in and to produce the row.
  const std::uint64_t perPoint = std::max<std::uint64_t>(1, (model.samples + kChunkSamples - 1) / kChunkSamples);
  std::vector<BetaPoint> chartPoints;
  SampleCounts counts;
  std::optional<FormResult> form;
  std::uint64_t unconverged = 0, done = 0;
  Progress progress(points);
  OrderedRunner<GridChunk> runner(static_cast<std::size_t>(points * perPoint), options.jobs,
                                  4 * static_cast<std::size_t>(options.jobs) + 4);
  const bool complete = runner.run(
      [&](std::size_t index) {
        GridChunk chunk;
        // Points lie one after another in the index. With 10,000 samples `perPoint` is 3, so index
        // 7 is slice 1 of point 2 and draws samples 4096 to 8191.
        const std::uint64_t point = index / perPoint, slice = index % perPoint;
        const ReliabilityPoint fixed{plan.inputOf(point), plan.cuOf(point)};
        // Every point draws the same samples (common random numbers): the
        // curves of Pf and beta are smooth in the varied field.
        const std::uint64_t from = slice * kChunkSamples, to = std::min(model.samples, from + kChunkSamples);
        ReliabilityPoint drawn;
        for (std::uint64_t i = from; i < to; ++i) chunk.counts.add(evaluateSample(model, fixed, i, drawn));
        if (slice == 0 && model.form) chunk.form = runForm(model, fixed);
        return chunk;
      },
      [&](GridChunk& chunk) {
        counts.add(chunk.counts);
        if (chunk.form) form = std::move(chunk.form);
        // Slices are only summed until the last one of the point arrives. With 3 slices per point,
        // the sixth chunk completes point 1 (6 / 3 - 1). This holds only if chunks arrive in index
        // order.
        if (++done % perPoint != 0) return true;
        const std::uint64_t point = done / perPoint - 1;
        const ReliabilityPoint fixed{plan.inputOf(point), plan.cuOf(point)};
        appendField(pending, c.name);
        for (const Vary& v : plan.varies) {
          pending += ',';
          appendNumber(pending, fieldValue(fixed, v.field));
        }
        const Estimate e = estimateOf(counts);
        const Estimate upper = upperEstimateOf(counts);
        for (const std::uint64_t n : {counts.samples, counts.failures, counts.computationFailures}) {
          pending += "," + std::to_string(n);
        }
        pending += ',';
        appendField(pending, failureCodesText(counts));
        // With no failure beta, its upper end and the CoV are infinite: empty,
        // beside the bounds that have meaning.
        for (const double v : {e.pf, e.pfLow, e.pfHigh, e.beta, e.betaLow, e.betaHigh, e.cov}) {
          pending += ',';
          if (e.defined && std::isfinite(v)) appendNumber(pending, v);
        }
        for (const double v : {upper.pf, upper.pfHigh, upper.betaLow}) {
          pending += ',';
          if (upper.defined && std::isfinite(v)) appendNumber(pending, v);
        }
        pending += ',';
        // The row starts from the case's own warnings, and those of this point are appended to a
        // copy, so they do not carry over to the next row.
        std::string warnings = c.warnings;
        if (form && form->converged) appendNumber(pending, form->beta);
        // The row is still written, with an empty `beta_form` and a warning. The count makes the
        // whole run end with 1.
        if (form && !form->converged) {
          appendWarning(warnings, Warning::kFormNotConverged);
          ++unconverged;
        }
        if (!computationFailureWarning(counts).empty()) appendWarning(warnings, Warning::kComputationFailures);
        if (counts.samples > 0 && !e.defined) appendWarning(warnings, Warning::kNoEstimate);
        pending += ',';
        appendField(pending, warnings);
        pending += '\n';
        if (!options.chartPath.empty()) {
          BetaPoint p;
          // The chart's axis is the first varied field. `front()` is valid because
          // `runReliabilityStudy` comes here only when `varies` is not empty.
          p.x = fieldValue(fixed, plan.varies.front().field);
          if (e.defined) {
            p.beta = e.beta;
            p.betaLow = e.betaLow;
            p.betaHigh = e.betaHigh;
          }
          if (form && form->converged) p.betaForm = form->beta;
          chartPoints.push_back(p);
        }
        // Both must be emptied before the next point's first slice, or its row would include the
        // samples of this one.
        counts = SampleCounts{};
        form.reset();
        progress.update(point + 1);
        // Rows are gathered into larger writes. A failed write returns false and stops the run,
        // with the reason in `error`.
        if (pending.size() < kFlushBytes) return true;
        const bool written = csv.write(pending, error);
        pending.clear();
        return written;
      });
  progress.finish();
  if (!complete || !csv.write(pending, error) || !csv.commit(error)) return writeFailed(csv, error);
  if (!options.chartPath.empty()) {
    const Chart chart = betaChart(chartPoints, "korvanel-study: " + baseName(c.name) + ", reliability",
                                  std::to_string(model.samples) + " samples per point, seed " +
                                      std::to_string(model.seed) + ", failure: " +
                                      std::string(limitStateName(model.limitState)),
                                  axisLabel(plan.varies.front().field), model.targetBeta, model.form);
    // Written after the CSV is committed, so a failure here leaves the table complete.
    if (const int s = writeOutput(chartTarget, options.chartPath, renderChart(chart))) return s;
  }
  // Reported after the outputs are written. In a grid this alone turns a finished run into status
  // 1: computation failures are only named in the rows, and the target beta is only handed to the
  // chart.
  if (unconverged > 0) {
    say("FORM did not converge at " + std::to_string(unconverged) + " of " + std::to_string(points) +
        " points (warning form-not-converged)");
    return 1;
  }
  return 0;
}

}  // namespace

int runReliabilityStudy(const Options& options, const Plan& plan, const ReliabilityReportMaker& makeReport) {
  return plan.varies.empty() ? runOnePoint(options, plan, makeReport) : runGrid(options, plan);
}

// Draws no samples. It adds up the counts of the parts, then prints and judges the result with the
// same functions as an undivided run.
int runMerge(const Options& options) {
  OutputTargets outputs;
  for (const std::string& path : options.mergePaths) outputs.addInput("the part " + path, path);
  platform::OutputTarget summaryTarget, jsonTarget;
  if (const int s = outputs.add("the summary (standard output)", "-", summaryTarget)) return s;
  if (!options.jsonPath.empty()) {
    if (const int s = outputs.add("--json " + options.jsonPath, options.jsonPath, jsonTarget)) return s;
  }
  // One part at a time, each checked as it is read: the first fault stops
  // the merge, and memory stays that of one part whatever the command line.
  PartialMerger merger;
  std::string error;
  for (const std::string& path : options.mergePaths) {
    std::string text;
    if (const int failed = platform::readWholeFile(path, kMaxPartBytes, text); failed != 0) {
      say(path + ": " + (failed == EFBIG ? "larger than 1 MiB: not a partial file"
                                         : "cannot read: " + platform::errorText(failed)));
      return 1;
    }
    if (!merger.add(path, text, error)) {
      say("--merge: " + error);
      return 1;
    }
  }
  ReliabilitySummary summary;
  // Faults that show only once the parts are together, such as an absent shard, can be found no
  // earlier than here. Nothing has been written yet at this point.
  if (!merger.finish(summary, error)) {
    say("--merge: " + error);
    return 1;
  }
  if (const int s = writeOutput(summaryTarget, "-", summaryText(summary))) return s;
  if (!options.jsonPath.empty()) {
    if (const int s = writeOutput(jsonTarget, options.jsonPath, summaryJson(summary))) return s;
  }
  // The shards reported only on FORM. A missing estimate or an unmet target beta is judged here,
  // on the merged counts.
  return resultStatus(summary);
}

}  // namespace korvanel::study
