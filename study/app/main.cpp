// SPDX-License-Identifier: Apache-2.0
// korvanel-study: the calculator's engine over many cases, for design studies.
//
// The command line names the job (sweep, check, reliability, merge, factors,
// project); this file runs it and turns how it ended into the exit status.
// The jobs' sequences are points_run (sweep and check, of case files),
// project_run (check of a project file, and project), reliability_run
// (reliability and merge).
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "study/app/cli.h"
#include "study/app/diagnostics.h"
#include "study/app/plan.h"
#include "study/app/points_run.h"
#include "study/app/reliability_run.h"
#include "study/app/project_run.h"
#include "study/app/report_input.h"
#include "study/design/design_code.h"
#include "study/report/report.h"
#include "study/output/output_file.h"

namespace korvanel::study {
namespace {

// factors: a code's partial factors as JSON, to standard output like any
// other output (a write that fails is status 1).
Status runFactors(const Options& options) {
  const DesignCode* found = findCode(options.printFactors);
  if (found == nullptr) {
    return Status::usage("factors " + options.printFactors +
                         ": the codes are " + builtInCodeNames(", ") + " (see --help)");
  }
  OutputTargets outputs;
  platform::OutputTarget target;
  if (Status s = outputs.add("standard output", "-", target); !s.ok()) return s;
  return writeOutput(target, "-", codeToJson(*found));
}

// A reliability study: its one case is read before its outputs are inspected.
Status runReliability(const Options& options, Plan& plan, const std::string& line) {
  CaseFile c;
  std::string message;
  if (!readCaseFile(options.points.casePaths.front(), c, message)) return Status::failed(message);
  plan.cases.push_back(std::move(c));
  if (Status s = refuseSignedLoads(plan); !s.ok()) return s;
  removeTemporaryFilesOnSignal();
  return runReliabilityStudy(options, plan, [&](const ReliabilitySummary& summary, const std::string& svg) {
    ReportInput in = reportInput(plan, options, line, "");
    in.reliability = summary;
    in.reliabilityChartSvg = svg;
    return renderReport(in, reportFormatFor(options.outputs.reportPath));
  });
}

Status runStudy(int argc, char** argv, Options& options) {
  if (std::optional<Status> parsed = parseCommandLine(argc, argv, options)) return std::move(*parsed);
  if (options.command == "factors") return runFactors(options);
  if (options.command == "merge") return runMerge(options);
  if (options.command == "project") return runProjectCommand(options);

  std::optional<Project> project;
  if (options.command == "check" && isProjectPath(options.points.casePaths.front())) {
    project.emplace();
    if (Status s = loadProject(options, *project); !s.ok()) return s;
  }
  Plan plan;
  std::vector<std::string> notes;
  if (Status s = planFromOptions(options, plan, notes); !s.ok()) return s;
  if (project) {
    if (Status s = planProject(options, *project, plan); !s.ok()) return s;
    if (options.limits.listCombinations) return listCombinations(options, plan);
  }
  for (const std::string& note : notes) say("note: " + note);
  const std::string line = commandLine(argc, argv);
  return plan.reliability ? runReliability(options, plan, line) : runPoints(options, plan, line);
}

}  // namespace
}  // namespace korvanel::study

int main(int argc, char** argv) {
  korvanel::platform::prepareProcess();
  // Out of memory, or a thread that could not be started: one line, the
  // workers joined and the temporary files removed on the way out.
  try {
    korvanel::study::Options options;
    const int status = korvanel::study::finish(korvanel::study::runStudy(argc, argv, options));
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
