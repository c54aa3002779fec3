// SPDX-License-Identifier: Apache-2.0
#include "study/app/reliability_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "study/app/diagnostics.h"
#include "study/app/version.h"
#include "study/output/chart_model.h"
#include "study/output/csv.h"
#include "study/output/output_file.h"
#include "study/output/reliability_chart.h"
#include "study/reliability/screen.h"
#include "study/reliability/shard_files.h"
#include "study/run/progress.h"
#include "study/run/runner.h"

namespace korvanel::study {
namespace {

// Samples per unit of parallel work: large enough that handing chunks over
// costs nothing, small enough that two threads share a short run.
constexpr std::uint64_t kChunkSamples = 32768;
// A partial file is a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxPartBytes = std::size_t{1} << 20;
// The first samples fix the histogram's bins before the run.
constexpr std::uint64_t kPilotSamples = 10'000;

// What a shard computed, as a digest: the program, the case as read, the
// sets, and every option that changes a count or a printed value.
std::string modelIdentity(const Plan& plan, const ReliabilitySummary& s) {
  std::string text = std::string(kVersion) + '\n' + plan.cases.front().bytes + '\n';
  for (const auto& [field, value] : plan.sets) text += std::string(studyFieldName(field)) + '=' + shortestText(value) + '\n';
  text += std::string(analysisName(s.analysis)) + '\n' + std::string(limitStateName(s.limitState)) + '\n';
  for (const auto& v : s.variables) text += v.name + '=' + v.distribution + '\n';
  for (const std::string& c : s.correlations) text += c + '\n';
  text += std::to_string(s.seed) + '\n' + std::to_string(s.counts.samples) + '\n' + (s.form ? "form" : "") + '\n';
  if (s.method != SamplingMethod::kMonteCarlo) text += std::string(samplingMethodName(s.method)) + '\n';
  return platform::sha256Hex(text);
}

std::string outcomeText(const SampleOutcome& out) {
  switch (out.kind) {
    case SampleOutcome::kSafe: return "safe";
    case SampleOutcome::kFailed: return "failed";
    case SampleOutcome::kError: return "error " + std::to_string(out.code);
  }
  return "";
}

std::string marginLabel(LimitState state, Language language = Language::kEnglish) {
  if (language == Language::kItalian) {
    return state == LimitState::kSliding ? "g = V tan Fi \u2212 H [kN/m]" : "g = QlimMin \u2212 Qese [kN/m\u00b2]";
  }
  return state == LimitState::kSliding ? "margin V tan Fi - H [kN/m]" : "margin QlimMin - Qese [kN/m2]";
}

// A FORM that did not converge is not a result.
Status formStatus(const ReliabilitySummary& summary) {
  if (!summary.form || summary.form->converged) return Status::done();
  return Status::failed("FORM did not converge: " + summary.form->reason);
}

// The status after the summary: nor is an estimate that does not exist, and
// a target beta that is not shown to be met fails the run. Each reason is a
// line; the last travels as the status's own.
Status resultStatus(const ReliabilitySummary& summary) {
  std::vector<std::string> failures;
  if (const std::string warning = computationFailureWarning(summary.counts); !warning.empty()) say("warning: " + warning);
  if (summary.counts.samples > 0 && !estimateOf(summary.counts).defined) {
    failures.push_back("no sample could be computed: there is no estimate of Pf");
  }
  if (summary.targetBeta) {
    const TargetVerdict verdict = targetVerdict(summary);
    if (!verdict.met) failures.push_back("target beta " + summary.targetBetaText + " not shown to be met: " + verdict.text);
  }
  if (Status form = formStatus(summary); !form.ok()) failures.push_back(form.message);
  if (failures.empty()) return Status::done();
  for (std::size_t i = 0; i + 1 < failures.size(); ++i) say(failures[i]);
  return Status::failed(failures.back());
}

// The case file could not be read into numbers: nothing to sample.
Status caseComputable(const CaseFile& c) {
  if (c.readFailure.code == 0) return Status::done();
  return Status::failed(c.name + ": a value of the case could not be stored (code " +
                        std::to_string(c.readFailure.code) + "): nothing computed");
}

struct SampleChunk {
  SampleCounts counts;
  MarginHistogram histogram;
  std::string rows;  // of --samples-csv
};

// The outputs of a reliability study of one point, inspected and then made
// ready before the samples are drawn: one that cannot be written stops the
// run now, not after the computation.
struct PointOutputs {
  EarlyOutput summary, json, chart, report;
  platform::OutputTarget samplesTarget;
};

Status openPointOutputs(const Options& options, const Plan& plan, PointOutputs& out) {
  const bool sharded = plan.reliability->shard.has_value();
  OutputTargets outputs;
  outputs.addInput("the case file " + plan.cases.front().name, plan.cases.front().name);
  struct Named {
    std::string path;
    std::string label;
    EarlyOutput* early;  // null: streamed (the samples)
    platform::OutputTarget target;
  };
  std::vector<Named> named;
  if (!sharded && options.reliability.summary) named.push_back({"-", "the summary (standard output)", &out.summary, {}});
  named.push_back({options.reliability.jsonPath, "--json " + options.reliability.jsonPath, &out.json, {}});
  named.push_back({options.outputs.chartPath, "--chart " + options.outputs.chartPath, &out.chart, {}});
  named.push_back({options.reliability.samplesCsvPath, "--samples-csv " + options.reliability.samplesCsvPath, nullptr, {}});
  named.push_back({options.outputs.reportPath, "--report " + options.outputs.reportPath, &out.report, {}});
  for (Named& n : named) {
    if (n.path.empty()) continue;
    if (Status s = outputs.add(n.label, n.path, n.target); !s.ok()) return s;
  }
  const CaseFile& c = plan.cases.front();
  if (Status s = caseComputable(c); !s.ok()) return s;
  for (Named& n : named) {
    if (n.path.empty()) continue;
    if (n.early == nullptr) {
      out.samplesTarget = n.target;
    } else if (Status s = n.early->open(n.target, n.path); !s.ok()) {
      return s;
    }
  }
  return Status::done();
}

// The histogram's bins, fixed by the first samples before the run.
MarginHistogram blankHistogram(const ReliabilityModel& model, const ReliabilityPoint& fixed) {
  std::vector<double> pilot;
  ReliabilityPoint drawn;
  for (std::uint64_t i = 0; i < std::min(model.samples, kPilotSamples); ++i) {
    const SampleOutcome out = evaluateSample(model, fixed, i, drawn);
    if (out.kind != SampleOutcome::kError && std::isfinite(out.margin)) pilot.push_back(out.margin);
  }
  return histogramOver(pilot);
}

// The row of --samples-csv of sample `i`.
// Importance sampling adds the sample's weight.
void appendSampleRow(std::string& rows, const ReliabilityModel& model, std::uint64_t i, const ReliabilityPoint& drawn,
                     const SampleOutcome& out, const double* weight = nullptr) {
  rows += std::to_string(i);
  for (const RandomInput& input : model.inputs) {
    rows += ',';
    appendNumber(rows, fieldValue(drawn, input.field));
  }
  if (out.kind == SampleOutcome::kError) {
    rows += ",,,";
  } else {
    for (const double v : {out.qlimMin, out.qese, out.margin}) {
      rows += ',';
      appendNumber(rows, v);
    }
  }
  rows += "," + outcomeText(out);
  if (weight != nullptr) {
    rows += ',';
    appendNumber(rows, *weight);
  }
  rows += '\n';
}

// The samples [from, to) of a point into `counts` and, when given, their
// margins into `histogram`: screened in double precision where the model
// allows it, and each sample the screen cannot decide (or whose margin may
// fall into either of two bins) by the exact engine. Either way the counts
// and bins are the exact engine's.
void countSamples(const ReliabilityModel& model, const ReliabilityPoint& fixed, std::uint64_t from, std::uint64_t to,
                  SampleCounts& counts, MarginHistogram* histogram) {
  screen::Screener screener(model, fixed);
  ReliabilityPoint drawn;
  const auto exactly = [&](std::uint64_t i) {
    const SampleOutcome out = evaluateSample(model, fixed, i, drawn);
    counts.add(out);
    if (histogram != nullptr && out.kind != SampleOutcome::kError) histogram->add(out.margin);
  };
  if (!screener.usable()) {
    for (std::uint64_t i = from; i < to; ++i) exactly(i);
    return;
  }
  for (std::uint64_t batch = from; batch < to; batch += screen::kBatch) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(screen::kBatch, to - batch));
    const screen::Lane* lanes = screener.run(batch, count);
    if (histogram == nullptr) {
      // Only the counts: a decided lane is a sample that failed or not, never
      // one without bearing (V <= 0 and H >= V are the exact engine's). Kept
      // in locals, which the loop carries in registers, and added once.
      std::uint64_t decided = 0, failed = 0, negative = 0;
      for (std::size_t k = 0; k < count; ++k) {
        const screen::Lane& lane = lanes[k];
        if (!lane.decided) {
          exactly(batch + k);
          continue;
        }
        ++decided;
        failed += lane.failed ? 1 : 0;
        negative += lane.negativeTaken ? 1 : 0;
      }
      counts.samples += decided;
      counts.failures += failed;
      counts.negativeTaken += negative;
      continue;
    }
    for (std::size_t k = 0; k < count; ++k) {
      const screen::Lane& lane = lanes[k];
      const bool binned = histogram == nullptr || std::isinf(lane.margin) ||
                          histogram->sameBin(lane.margin - lane.radius, lane.margin + lane.radius);
      if (!lane.decided || !binned) {
        exactly(batch + k);
        continue;
      }
      SampleOutcome out;
      out.kind = lane.failed ? SampleOutcome::kFailed : SampleOutcome::kSafe;
      out.margin = lane.margin;
      out.negativeTaken = lane.negativeTaken;
      counts.add(out);
      if (histogram != nullptr) histogram->add(out.margin);
    }
  }
}

// The Monte Carlo samples [first, end) of one point, in parallel, into the
// counts and histogram, and each sample's row to --samples-csv when asked.
// Importance sampling draws its samples from `density`.
Status drawSamples(const Options& options, const ReliabilityModel& model, const ReliabilityPoint& fixed,
                   const platform::OutputTarget& samplesTarget, SampleCounts& part, MarginHistogram& histogram,
                   bool wantHistogram, const ImportanceDensity& density) {
  const bool importance = model.method == SamplingMethod::kImportance;
  part.weighted = importance;
  if (importance) part.failedWeightByRegion.resize(density.centres.size());
  const std::uint64_t first = model.shard ? model.shard->first(model.samples) : 0;
  const std::uint64_t end = model.shard ? model.shard->end(model.samples) : model.samples;
  const bool wantSamples = !options.reliability.samplesCsvPath.empty();
  OutputFile samplesFile;
  std::string error;
  if (wantSamples) {
    std::string header = "sample";
    for (const RandomInput& input : model.inputs) header += "," + std::string(studyFieldName(input.field));
    header += ",QlimMin,Qese,margin,outcome";
    header += model.method == SamplingMethod::kImportance ? ",weight\n" : "\n";
    if (!samplesFile.open(samplesTarget, options.reliability.samplesCsvPath, error) || !samplesFile.write(header, error)) {
      return writeFailed(samplesFile, error);
    }
  }
  const MarginHistogram blank = histogram;
  const std::uint64_t count = end - first;
  Progress progress(count, "samples");
  std::uint64_t done = 0;
  OrderedRunner<SampleChunk> runner(static_cast<std::size_t>((count + kChunkSamples - 1) / kChunkSamples),
                                    options.points.jobs, windowFor(options.points.jobs));
  const bool complete = runner.run(
      [&](std::size_t index) {
        SampleChunk chunk;
        chunk.histogram = blank;
        const std::uint64_t from = first + static_cast<std::uint64_t>(index) * kChunkSamples;
        const std::uint64_t to = std::min(end, from + kChunkSamples);
        if (importance) {
          // From the mixture about the design points, each sample by the
          // exact engine.
          ReliabilityPoint drawn;
          chunk.counts.failedWeightByRegion.resize(density.centres.size());
          for (std::uint64_t i = from; i < to; ++i) {
            double weight = 0;
            std::size_t region = 0;
            const SampleOutcome out = evaluateImportanceSample(model, fixed, density, i, drawn, weight, region);
            chunk.counts.add(out, weight, region);
            if (wantSamples) appendSampleRow(chunk.rows, model, i, drawn, out, &weight);
          }
          return chunk;
        }
        if (!wantSamples) {
          countSamples(model, fixed, from, to, chunk.counts, wantHistogram ? &chunk.histogram : nullptr);
          return chunk;
        }
        ReliabilityPoint drawn;
        for (std::uint64_t i = from; i < to; ++i) {
          const SampleOutcome out = evaluateSample(model, fixed, i, drawn);
          chunk.counts.add(out);
          if (wantHistogram && out.kind != SampleOutcome::kError) chunk.histogram.add(out.margin);
          appendSampleRow(chunk.rows, model, i, drawn, out);
        }
        return chunk;
      },
      [&](SampleChunk& chunk) {
        part.add(chunk.counts);
        histogram.add(chunk.histogram);
        if (wantSamples && !samplesFile.write(chunk.rows, error)) return false;
        done += chunk.counts.samples;
        progress.update(done);
        return true;
      });
  progress.finish();
  if (!complete || (wantSamples && !samplesFile.commit(error))) return writeFailed(samplesFile, error);
  return Status::done();
}

// The chart of the margin's histogram, and what it shows.
// `language`: the chart file's English, or the report's language.
std::string histogramSvg(const ReliabilityModel& model, const CaseFile& c, const SampleCounts& part,
                         const MarginHistogram& histogram, Language language = Language::kEnglish) {
  const auto t = [language](const char* it, const char* en) { return std::string(pick(language, {it, en})); };
  std::string subtitle = std::to_string(part.samples - part.computationFailures) + t(" campioni, ", " samples, ") +
                         std::to_string(part.failures) + t(" in rottura", " failed");
  if (histogram.below + histogram.above > 0) {
    subtitle += ", " + std::to_string(histogram.below + histogram.above) +
                t(" fuori dall'intervallo mostrato", " outside the range shown");
  }
  std::uint64_t shown = histogram.below + histogram.above;
  for (const std::uint64_t n : histogram.bins) shown += n;
  if (shown == 0 && part.samples > 0) {
    // Nothing to draw: the samples that set the axis had no finite margin.
    subtitle += t("; vuoto: nessun valore finito di g tra i campioni che ne fissano l'intervallo (base efficace "
                  "nulla, B \u2212 2 ecc \u2264 0, equilibrio impossibile o calcolo non riuscito)",
                  "; empty: no finite margin among the samples that set its range (each failed with no base under "
                  "the resultant, B - 2 ecc <= 0, or without equilibrium, or could not be computed)");
  }
  if (model.limitState == LimitState::kBoth) {
    subtitle += t("; g del carico limite (rotture per scorrimento non segnate)",
                  "; bearing margin (failures by sliding not marked)");
  }
  return renderChart(histogramChart(histogram,
                                    "korvanel-study: " + baseName(c.name) + t(", affidabilit\u00e0", ", reliability"),
                                    subtitle, marginLabel(model.limitState, language), language));
}

Status runOnePoint(const Options& options, const Plan& plan, const ReliabilityReportMaker& makeReport) {
  const ReliabilityModel& model = *plan.reliability;
  PointOutputs out;
  if (Status s = openPointOutputs(options, plan, out); !s.ok()) return s;
  const CaseFile& c = plan.cases.front();
  const ReliabilityPoint fixed{plan.pointOf(0)};
  ReliabilitySummary summary = summaryOfModel(model, c.name);
  summary.warnings = evaluatePoint(fixed.input, c, WidthSearch{}, model.analysis, fixed.cu).warnings;
  if (model.form) {
    FormSearch search = searchDesignPoints(model, fixed);
    summary.form = std::move(search.form);
    summary.designPoints = std::move(search.points);
    summary.formStarts = search.starts;
  }
  const bool importance = model.method == SamplingMethod::kImportance;
  const bool subset = model.method == SamplingMethod::kSubset;
  if (importance && !summary.form->converged) {
    return Status::failed("--method is: FORM did not converge (" + summary.form->reason +
                          "): there is no design point to sample about");
  }
  // Subset simulation: alone, or beside importance sampling as a second
  // estimator that needs no design point: computed whole by the first shard
  // alone (the others would repeat it), which the merge takes.
  const bool firstShard = !model.shard || model.shard->index == 1;
  if ((importance && firstShard) || subset) {
    // Every failure region FORM's search finds must be reached by every
    // replica; without --form the search runs for that alone.
    const std::vector<FormResult> points = model.form ? summary.designPoints : searchDesignPoints(model, fixed).points;
    summary.subset = runSubsetSimulation(model, fixed, subset ? model.samples : kSubsetSamplesPerLevel,
                                         kSubsetReplicas, options.points.jobs, points);
  }
  if (subset) summary.counts = SampleCounts{};

  // The histogram of the margins is of samples of the inputs' own
  // distribution: importance sampling has none.
  const bool wantHistogram = !importance && !subset && (!options.outputs.chartPath.empty() || !options.outputs.reportPath.empty());
  MarginHistogram histogram = wantHistogram ? blankHistogram(model, fixed) : MarginHistogram{};
  SampleCounts part;
  ImportanceDensity density;
  if (importance) {
    for (const FormResult& p : summary.designPoints) density.centres.push_back(p.standardPoint);
    density.defensive = kDefensiveShare;
  }
  if (!subset) {
    if (Status s = drawSamples(options, model, fixed, out.samplesTarget, part, histogram, wantHistogram, density);
        !s.ok()) {
      return s;
    }
  }
  if (model.shard) {
    // The partial counts; the estimate and its warnings are the merge's.
    if (Status s = out.json.write(partialJson(summary, *model.shard, part, modelIdentity(plan, summary))); !s.ok()) {
      return s;
    }
    return formStatus(summary);
  }
  summary.counts = part;
  if (out.summary.isOpen()) {
    if (Status s = out.summary.write(summaryText(summary)); !s.ok()) return s;
  }
  if (out.json.isOpen()) {
    if (Status s = out.json.write(summaryJson(summary)); !s.ok()) return s;
  }
  const std::string svg = wantHistogram ? histogramSvg(model, c, part, histogram) : std::string();
  if (out.chart.isOpen()) {
    if (Status s = out.chart.write(svg); !s.ok()) return s;
  }
  if (out.report.isOpen()) {
    const Language language = languageNamed(options.outputs.language).value_or(Language::kItalian);
    const std::string reportSvg = !wantHistogram                  ? std::string()
                                  : language == Language::kEnglish ? svg
                                                                   : histogramSvg(model, c, part, histogram, language);
    if (Status s = out.report.write(makeReport(summary, reportSvg)); !s.ok()) return s;
  }
  return resultStatus(summary);
}

struct GridChunk {
  SampleCounts counts;
  std::optional<FormResult> form;
};

// The header of a reliability grid's CSV.
std::string gridHeader(const Plan& plan) {
  std::string header = "case";
  for (const Vary& v : plan.varies) header += "," + std::string(studyFieldName(v.field));
  return header + ",samples,failures,computation_failures,computation_failure_codes,Pf,Pf_low,Pf_high,beta,beta_low,"
                  "beta_high,cov,Pf_upper,Pf_upper_high,beta_upper_low,beta_form,warnings\n";
}

// The CSV row of one grid point: its fields, counts, estimates and warnings.
// `unconverged` counts a FORM that did not converge.
void appendGridRow(std::string& out, const Plan& plan, const ReliabilityPoint& fixed, const SampleCounts& counts,
                   const std::optional<FormResult>& form, std::uint64_t& unconverged) {
  const CaseFile& c = plan.cases.front();
  appendField(out, c.name);
  for (const Vary& v : plan.varies) {
    out += ',';
    appendNumber(out, fieldValue(fixed, v.field));
  }
  const Estimate e = estimateOf(counts);
  const Estimate upper = upperEstimateOf(counts);
  for (const std::uint64_t n : {counts.samples, counts.failures, counts.computationFailures}) {
    out += "," + std::to_string(n);
  }
  out += ',';
  appendField(out, failureCodesText(counts));
  // With no failure beta, its upper end and the CoV are infinite: empty,
  // beside the bounds that have meaning.
  for (const double v : {e.pf, e.pfLow, e.pfHigh, e.beta, e.betaLow, e.betaHigh, e.cov}) {
    out += ',';
    if (e.defined && std::isfinite(v)) appendNumber(out, v);
  }
  for (const double v : {upper.pf, upper.pfHigh, upper.betaLow}) {
    out += ',';
    if (upper.defined && std::isfinite(v)) appendNumber(out, v);
  }
  out += ',';
  std::string warnings = c.warnings;
  if (form && form->converged) appendNumber(out, form->beta);
  if (form && !form->converged) {
    appendWarning(warnings, Warning::kFormNotConverged);
    ++unconverged;
  }
  if (!computationFailureWarning(counts).empty()) appendWarning(warnings, Warning::kComputationFailures);
  if (counts.samples > 0 && !e.defined) appendWarning(warnings, Warning::kNoEstimate);
  out += ',';
  appendField(out, warnings);
  out += '\n';
}

// The chart's point of one grid point: beta by Monte Carlo and by FORM.
BetaPoint betaPointOf(const Plan& plan, const ReliabilityPoint& fixed, const SampleCounts& counts,
                      const std::optional<FormResult>& form) {
  BetaPoint p;
  p.x = fieldValue(fixed, plan.varies.front().field);
  if (const Estimate e = estimateOf(counts); e.defined) {
    p.beta = e.beta;
    p.betaLow = e.betaLow;
    p.betaHigh = e.betaHigh;
  }
  if (form && form->converged) p.betaForm = form->beta;
  return p;
}

Status runGrid(const Options& options, const Plan& plan) {
  const ReliabilityModel& model = *plan.reliability;
  OutputTargets outputs;
  outputs.addInput("the case file " + plan.cases.front().name, plan.cases.front().name);
  platform::OutputTarget csvTarget, chartTarget;
  if (Status s = outputs.add("--csv " + options.outputs.csvPath, options.outputs.csvPath, csvTarget); !s.ok()) return s;
  if (!options.outputs.chartPath.empty()) {
    if (Status s = outputs.add("--chart " + options.outputs.chartPath, options.outputs.chartPath, chartTarget); !s.ok()) return s;
  }
  const CaseFile& c = plan.cases.front();
  if (Status s = caseComputable(c); !s.ok()) return s;
  std::string error;
  OutputFile csv;
  if (!csv.open(csvTarget, options.outputs.csvPath, error)) return writeFailed(csv, error);
  std::string pending = gridHeader(plan);

  const std::uint64_t points = plan.gridSize();
  const std::uint64_t perPoint = std::max<std::uint64_t>(1, (model.samples + kChunkSamples - 1) / kChunkSamples);
  std::vector<BetaPoint> chartPoints;
  SampleCounts counts;
  std::optional<FormResult> form;
  std::uint64_t unconverged = 0, done = 0;
  Progress progress(points, "points");
  OrderedRunner<GridChunk> runner(static_cast<std::size_t>(points * perPoint), options.points.jobs, windowFor(options.points.jobs));
  const bool complete = runner.run(
      [&](std::size_t index) {
        GridChunk chunk;
        const std::uint64_t point = index / perPoint, slice = index % perPoint;
        const ReliabilityPoint fixed{plan.pointOf(point)};
        // Every point draws the same samples (common random numbers): the
        // curves of Pf and beta are smooth in the varied field.
        const std::uint64_t from = slice * kChunkSamples, to = std::min(model.samples, from + kChunkSamples);
        countSamples(model, fixed, from, to, chunk.counts, nullptr);
        if (slice == 0 && model.form) chunk.form = searchDesignPoints(model, fixed).form;
        return chunk;
      },
      [&](GridChunk& chunk) {
        counts.add(chunk.counts);
        if (chunk.form) form = std::move(chunk.form);
        if (++done % perPoint != 0) return true;
        const std::uint64_t point = done / perPoint - 1;
        const ReliabilityPoint fixed{plan.pointOf(point)};
        appendGridRow(pending, plan, fixed, counts, form, unconverged);
        if (!options.outputs.chartPath.empty()) chartPoints.push_back(betaPointOf(plan, fixed, counts, form));
        counts = SampleCounts{};
        form.reset();
        progress.update(point + 1);
        if (pending.size() < kFlushBytes) return true;
        const bool written = csv.write(pending, error);
        pending.clear();
        return written;
      });
  progress.finish();
  if (!complete || !csv.write(pending, error) || !csv.commit(error)) return writeFailed(csv, error);
  if (!options.outputs.chartPath.empty()) {
    const Chart chart = betaChart(chartPoints, "korvanel-study: " + baseName(c.name) + ", reliability",
                                  std::to_string(model.samples) + " samples per point, seed " +
                                      std::to_string(model.seed) + ", failure: " +
                                      std::string(limitStateName(model.limitState)),
                                  axisLabel(plan.varies.front().field), model.targetBeta, model.form);
    if (Status s = writeOutput(chartTarget, options.outputs.chartPath, renderChart(chart)); !s.ok()) return s;
  }
  if (unconverged > 0) {
    return Status::failed("FORM did not converge at " + std::to_string(unconverged) + " of " + std::to_string(points) +
                          " points (warning form-not-converged)");
  }
  return Status::done();
}

}  // namespace

Status runReliabilityStudy(const Options& options, const Plan& plan, const ReliabilityReportMaker& makeReport) {
  return plan.varies.empty() ? runOnePoint(options, plan, makeReport) : runGrid(options, plan);
}

Status runMerge(const Options& options) {
  OutputTargets outputs;
  for (const std::string& path : options.reliability.mergePaths) outputs.addInput("the part " + path, path);
  platform::OutputTarget summaryTarget, jsonTarget;
  if (options.reliability.summary) {
    if (Status s = outputs.add("the summary (standard output)", "-", summaryTarget); !s.ok()) return s;
  }
  if (!options.reliability.jsonPath.empty()) {
    if (Status s = outputs.add("--json " + options.reliability.jsonPath, options.reliability.jsonPath, jsonTarget); !s.ok()) return s;
  }
  // One part at a time, each checked as it is read: the first fault stops
  // the merge, and memory stays that of one part whatever the command line.
  PartialMerger merger;
  std::string error;
  for (const std::string& path : options.reliability.mergePaths) {
    std::string text;
    if (const int failed = platform::readWholeFile(path, kMaxPartBytes, text); failed != 0) {
      return Status::failed(path + ": " + (failed == EFBIG ? "larger than 1 MiB: not a partial file"
                                                          : "cannot read: " + platform::errorText(failed)));
    }
    if (!merger.add(path, text, error)) return Status::failed("merge: " + error);
  }
  ReliabilitySummary summary;
  if (!merger.finish(summary, error)) return Status::failed("merge: " + error);
  if (options.reliability.summary) {
    if (Status s = writeOutput(summaryTarget, "-", summaryText(summary)); !s.ok()) return s;
  }
  if (!options.reliability.jsonPath.empty()) {
    if (Status s = writeOutput(jsonTarget, options.reliability.jsonPath, summaryJson(summary)); !s.ok()) return s;
  }
  return resultStatus(summary);
}

}  // namespace korvanel::study
