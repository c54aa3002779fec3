// SPDX-License-Identifier: Apache-2.0
#include "study/app/report_input.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/undrained.h"
#include "platform/files.h"
#include "study/app/diagnostics.h"
#include "study/design/layered_bearing.h"
#include "study/app/validation.h"
#include "study/app/version.h"
#include "study/core/evaluate.h"

namespace korvanel::study {
namespace {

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

}  // namespace

std::string commandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i == 0 ? "" : " ") + shellQuoted(argv[i]);
  return line;
}


ReportInput reportInput(const Plan& plan, const Options& options, const std::string& commandLine,
                        const std::string& svg, const ReportPoint* computed) {
  const ReportPoint none;
  const ReportPoint& run = computed != nullptr ? *computed : none;
  ReportInput in;
  const CaseFile& c = plan.cases.front();
  in.language = languageNamed(options.outputs.language).value_or(Language::kItalian);
  in.title = !options.outputs.title.empty() ? options.outputs.title
             : in.language == Language::kItalian ? "Relazione di calcolo \u2013 fondazione superficiale"
                                                  : "Calculation report \u2013 shallow foundation";
  // The command line names the designer and the site over the project file.
  in.engineer = !options.outputs.engineer.empty() ? options.outputs.engineer : plan.projectDesigner;
  in.site = !options.outputs.site.empty() ? options.outputs.site : plan.projectSite;
  in.date = runDate();
  in.drained = plan.analyses.front() == Analysis::kDrained;
  in.modelDescription = plan.projectModel.description;
  in.characteristicValues = plan.projectModel.characteristicValues;
  in.judgementText = plan.projectModel.judgement;
  // A project is named in its rows by its [project] name; the report names
  // the file it read.
  in.caseName = plan.project || options.points.casePaths.empty() ? options.points.casePaths.front() : c.name;
  in.projectName = c.name;
  in.input = plan.baseInputOf(0);
  // The undrained strength: as set, or the first value of its --vary.
  const std::optional<double> cu = plan.cuOf(0);
  if (plan.project) {
    // A project's load cases: each combination checked, no resultant of
    // its own to compute.
    const ProjectPlan& p = *plan.project;
    in.project = ReportInput::Project{};
    const std::optional<IsolatedFooting>& isolated = plan.limitStates->isolated;
    in.project->loads = p.actions.loadsAt(in.input, isolated ? std::optional<double>(isolated->L) : std::nullopt);
    in.project->weight = p.actions.weight;
    in.project->seismic = p.seismic;
    in.project->cu = cu;
    in.project->site = plan.seismicSite;
    in.limitStates = plan.limitStates;
    in.drained = plan.analyses.front() == Analysis::kDrained;
    CombinationRows rows = run.projectRows ? *run.projectRows
                                           : checkProjectCombinations(in.input, c, *plan.limitStates, p.actions,
                                                                      plan.analyses, cu, p.kh(), p.settlementModel());
    in.project->formed = rows.formed;
    in.project->perAnalysis = p.actions.set.size();
    in.combinations = std::move(rows.rows);
    if (p.settlement) {
      // Every layer's U_w for the report, of the few combinations it shows.
      const SoilColumn soil = soilColumnOf(in.input, p.settlement->layers);
      for (CombinationResult& r : in.combinations) {
        if (!r.weaker) continue;
        // At the width the combination was checked at (the width search's).
        FoundationCase at = in.input;
        at.B = r.point.input.B;
        checkWeakerLayers(at, soil, c, r, &r.layersBelow);
      }
      in.project->settlement = p.settlement;
    }
    if (p.liquefaction) {
      in.project->liquefaction = liquefactionAt(p, in.input);
      in.project->liquefactionFile = p.liquefactionFile;
      in.project->liquefactionTop = in.input.D;
      const bool drained = plan.analyses.front() == Analysis::kDrained;
      in.project->liquefactionBottom = failureBottom(in.input, drained ? in.input.Fi : 0.0);
    }
    for (const CombinationResult& r : in.combinations) {
      std::size_t start = 0;
      while (start < r.point.warnings.size()) {
        const std::size_t end = r.point.warnings.find(';', start);
        const std::string code = r.point.warnings.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (const WarningInfo* known = findWarning(code); known != nullptr && !hasWarning(in.warnings, known->warning)) {
          appendWarning(in.warnings, known->warning);
        }
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
  } else {
    const PointResult point = run.drained ? *run.drained : evaluatePoint(in.input, c, WidthSearch{});
    in.results = point.results;
    in.failure = point.failure;
    in.warnings = point.warnings;
  }
  if (!plan.project && plan.analyses.back() == Analysis::kUndrained && cu) {
    ReportInput::Undrained u;
    u.cu = *cu;
    u.failure = computeUndrainedResults(in.input, *cu, u.results);
    in.undrained = u;
  }
  if (plan.limitStates && !plan.project) {
    in.limitStates = plan.limitStates;
    in.combinations =
        run.combinations ? *run.combinations : checkLimitStates(in.input, c, *plan.limitStates, plan.analyses, cu);
    for (const CombinationResult& r : in.combinations) {
      if (hasWarning(r.point.warnings, Warning::kActionsAllG1) && !hasWarning(in.warnings, Warning::kActionsAllG1)) {
        appendWarning(in.warnings, Warning::kActionsAllG1);
      }
    }
  }
  // The limit pressure in ideal conditions on the characteristic soil, for
  // the report's independent check: of the case's own resultant, or of a
  // unit vertical load (no eccentricity, no inclination) for a project's.
  if (!plan.project && in.failure.code == 0) {
    in.idealLimit = ReportInput::IdealLimit{in.results.QlimIdeal, false, 0};
  } else if (plan.project) {
    FoundationCase unit = in.input;
    unit.V = 1;
    unit.H = 0;
    unit.ecc = 0;
    const bool undrained = !in.drained && cu;
    const PointResult point =
        evaluatePoint(unit, c, WidthSearch{}, undrained ? Analysis::kUndrained : Analysis::kDrained, cu);
    if (point.failure.code == 0) in.idealLimit = ReportInput::IdealLimit{point.results.QlimIdeal, undrained, cu.value_or(0)};
  }
  if (in.undrained && in.undrained->failure.code == 0 && !in.drained) {
    in.idealLimit = ReportInput::IdealLimit{in.undrained->results.QlimIdeal, true, in.undrained->cu};
  }
  in.validation = runValidationCases();
  if (!svg.empty()) in.chartSvg = svg;
  in.program = kProgram;
  in.version = kVersion;
  in.producer = kProducer;
  in.producerAddress = kProducerAddress;
#if defined(_WIN32)
  in.platform = "Windows x86-64, g++ (MinGW-w64) " __VERSION__;
#else
  in.platform = "Linux x86-64, g++ " __VERSION__;
#endif
  in.commandLine = commandLine;
  in.fileHashes.emplace_back(in.caseName, platform::sha256Hex(c.bytes));
  // The factors file as it was read and used, not read again.
  if (!options.limits.factorsPath.empty()) {
    in.factorsFile = options.limits.factorsShown.empty() ? options.limits.factorsPath : options.limits.factorsShown;
    in.factorsDigest = platform::sha256Hex(plan.factorsBytes);
    in.fileHashes.emplace_back(in.factorsFile, in.factorsDigest);
  }
  if (plan.project && plan.project->liquefaction) {
    in.fileHashes.emplace_back(plan.project->liquefactionFile, plan.project->liquefactionDigest);
  }
  return in;
}

}  // namespace korvanel::study
