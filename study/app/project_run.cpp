// SPDX-License-Identifier: Apache-2.0
#include "study/app/project_run.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/fields.h"
#include "engine/angles.h"
#include "platform/files.h"
#include "study/app/diagnostics.h"
#include "study/core/fields.h"
#include "study/core/values.h"
#include "study/design/limit_state.h"
#include "study/output/csv.h"
#include "study/output/output_file.h"

namespace korvanel::study {
namespace {

// The rows of one point that --combinations all writes at most.
constexpr std::uint64_t kMaxAllCombinationRows = std::uint64_t{1} << 14;

// The table of psi a project's variable actions take by default: the
// EN 1990 values under the EN 1997-1 codes, NTC 2018's otherwise.
PsiTable defaultPsiTable(const Options& options) {
  return codeFamily(options.limits.code) == CodeFamily::kEurocode7 ? PsiTable::kEn1990 : PsiTable::kNtc2018;
}

}  // namespace

Status loadProject(Options& options, Project& project) {
  if (options.points.casePaths.size() != 1) {
    return Status::usage("a project file is checked alone: give one project file and no case file");
  }
  std::string message;
  if (!readProjectFile(options.points.casePaths.front(), project, message)) return Status::usage(message);
  const ProjectCheck& c = project.check;
  // The command line wins over the project's [check].
  const std::string& path = options.points.casePaths.front();
  const auto key = [&](long line, const char* name) { return path + ":" + std::to_string(line) + ": check." + name; };
  if (options.limits.code.empty() && options.limits.factorsPath.empty()) {
    options.limits.code = c.code;
    options.limits.factorsPath = c.factors;
    options.limits.factorsShown = c.factorsAsWritten;
    if (!c.code.empty()) options.limits.codeFrom = key(c.codeLine, "code");
    if (!c.factors.empty()) options.limits.factorsFrom = key(c.factorsLine, "factors");
  }
  if (options.limits.code.empty() && options.limits.factorsPath.empty()) {
    return Status::usage(options.points.casePaths.front() +
                         ": no code: give code (or factors) in [check], or --code CODE or --factors FILE");
  }
  if (!options.limits.baseFrictionGiven && !c.baseFriction.empty()) {
    options.limits.baseFriction = c.baseFriction;
    options.limits.baseFrictionFrom = key(c.baseFrictionLine, "base_friction");
  }
  if (options.points.analysis.empty() && !c.analysis.empty()) {
    options.points.analysis = c.analysis;
    options.points.analysisFrom = key(c.analysisLine, "analysis");
  }
  if (c.interfaceGap && !*c.interfaceGap) options.limits.noInterfaceGap = true;
  options.limits.projectGivesCu = project.caseFile.cu.has_value();
  if (project.hasActions) {
    if (!options.limits.actions.empty() && !project.actions.empty()) {
      return Status::usage("--actions: " + options.points.casePaths.front() + " gives the shares in [actions]");
    }
    if (options.limits.actions.empty()) {
      options.limits.actions = project.actions;
      options.limits.actionsFrom = project.actionsFrom;
    }
  } else if (!options.limits.actions.empty()) {
    return Status::usage("--actions: the loads of " + options.points.casePaths.front() + " are its [[load]] tables");
  }
  if (options.limits.listCombinations && project.hasActions) {
    return Status::usage("--list-combinations: the combinations are generated from [[load]] tables, and " +
                         options.points.casePaths.front() + " gives [actions]");
  }
  return Status::done();
}

std::shared_ptr<const LiquefactionResult> liquefactionAt(const ProjectPlan& project, const FoundationCase& input) {
  if (!project.liquefaction || !project.seismic || !project.settlement) return nullptr;
  const SoilColumn soil = soilColumnOf(input, project.settlement->layers);
  LiquefactionOptions options = *project.liquefaction;
  options.levelGround = input.omega == 0;
  return std::make_shared<const LiquefactionResult>(checkLiquefaction(options, project.seismic->amax, soil));
}

Status planProject(const Options& options, Project& project, Plan& plan) {
  plan.cases.push_back(project.caseFile);
  plan.casesRead = true;
  plan.projectSite = project.site;
  plan.projectDesigner = project.designer;
  plan.projectModel = project.model;
  if (project.hasActions) {
    if (!options.width.requiredWidthFor.empty()) {
      return Status::usage("--required-width-for: " + options.points.casePaths.front() + " gives [actions], not load cases");
    }
    return Status::done();
  }
  // The load cases give V, H and the eccentricity of every combination.
  for (std::size_t field = 0; field < kInputFields.size(); ++field) {
    if (!isLoadField(field)) continue;
    const std::string_view name = kInputFields[field].name;
    bool claimed = false;
    for (const auto& [f, value] : plan.sets) claimed = claimed || f == field;
    for (const Vary& v : plan.varies) claimed = claimed || v.field == field;
    if (claimed) {
      return Status::usage(std::string(name) + ": the loads of " + options.points.casePaths.front() +
                           " are its [[load]] tables; it cannot be set or varied");
    }
  }
  // The chart draws one resultant's utilisation against a varied field;
  // a project's combinations are in the CSV and the report.
  if (!options.outputs.chartPath.empty()) {
    return Status::usage("--chart: " + options.points.casePaths.front() +
                         " has load cases; their combinations are written to the CSV and the report, not to a chart");
  }
  const DesignCode& code = plan.limitStates->code;
  std::string message;
  if (!resolvePsi(project, project.check.psi.value_or(defaultPsiTable(options)), message)) {
    return Status::usage(message);
  }
  ProjectPlan p;
  p.actions.loads = project.loads;
  std::optional<double> length;
  if (project.length) {
    // An isolated footing: the rectangle's checks, by the code's own method
    // unless the project names one.
    IsolatedFooting footing;
    footing.L = *project.length;
    footing.depthFactors = project.depthFactors;
    const bool eurocode = codeFamily(options.limits.code) == CodeFamily::kEurocode7;
    const std::string& method = project.check.bearingMethod;
    footing.method = method == "en1997-annex-d" || (method.empty() && eurocode) ? RectangularMethod::kAnnexD
                                                                                 : RectangularMethod::kVesic;
    if (footing.method == RectangularMethod::kAnnexD && footing.depthFactors) {
      return Status::usage(options.points.casePaths.front() + ":" + std::to_string(project.depthFactorsLine) +
                           ": foundation.depth_factors: EN 1997-1 Annex D, the bearing method of " +
                           options.limits.code + ", has no depth factors (check.bearing_method = \"vesic\" takes "
                           "Vesic's)");
    }
    plan.limitStates->isolated = footing;
    length = footing.L;
    const double B = project.caseFile.input.B;
    p.aspect = *project.length == B ? 1.0 : static_cast<double>(static_cast<long double>(*project.length) / B);
    if (!options.width.aspect.empty()) {
      double aspect = 0;
      std::string error;
      if (!readValue(options.width.aspect, aspect, error) || !(aspect >= 1) || !std::isfinite(aspect)) {
        return Status::usage("--aspect " + printable(options.width.aspect) + ": L/B is a number, at least 1");
      }
      p.aspect = aspect;
    }
    for (const auto& [f, value] : plan.sets) {
      if (f == *findInputField("BsuL")) return Status::usage("BsuL: an isolated footing's B/L is B over foundation.L");
    }
    for (const Vary& v : plan.varies) {
      if (v.field == *findInputField("BsuL")) {
        return Status::usage("BsuL: an isolated footing's B/L is B over foundation.L");
      }
    }
  } else if (!options.width.aspect.empty()) {
    return Status::usage("--aspect: " + options.points.casePaths.front() + " is a strip; an isolated footing gives "
                         "foundation.L");
  } else {
    bool claimed = false;
    for (const auto& [f, value] : plan.sets) claimed = claimed || f == kFieldL;
    for (const Vary& v : plan.varies) claimed = claimed || v.field == kFieldL;
    if (claimed) {
      return Status::usage("L: " + options.points.casePaths.front() + " is a strip; an isolated footing gives "
                           "foundation.L");
    }
  }
  if (project.footingWeight) {
    // The footing is at most as thick as it is deep, at every depth the run
    // takes.
    const std::size_t depth = *findInputField("D");
    std::vector<double> depths;
    for (const auto& [f, value] : plan.sets) {
      if (f == depth) depths.push_back(value);
    }
    for (const Vary& v : plan.varies) {
      if (v.field == depth) depths.insert(depths.end(), v.values.values.begin(), v.values.values.end());
    }
    for (const double d : depths) {
      if (!(d >= project.footingWeight->thickness)) {
        return Status::usage("D=" + shortestText(d) + ": " + options.points.casePaths.front() + " gives a footing " +
                             shortestText(project.footingWeight->thickness) + " m thick (foundation.thickness), "
                             "deeper than its base");
      }
    }
    // The footing and the soil on it: a permanent structural action of its
    // own source, its V formed again at each width.
    LoadCase weight;
    weight.name = kFootingWeightName;
    weight.kind = LoadKind::kG1;
    weight.ownWeight = true;
    weight.V = footingWeight(project.caseFile.input, *project.footingWeight, length);
    p.actions.loads.push_back(weight);
    p.actions.weight = project.footingWeight;
  }
  if (project.seismic) {
    // EN 1998-5 has its own seismic bearing check (Annex F), which this
    // program does not make: refused rather than checked under other rules.
    if (codeFamily(options.limits.code) == CodeFamily::kEurocode7) {
      return Status::usage(options.points.casePaths.front() + ": the seismic check is made under NTC 2018 (code ntc2018 "
                           "or a factors file); EN 1998-5 Annex F is not available for " + options.limits.code);
    }
    p.seismic = seismicCoefficients(*project.seismic);
    plan.seismicSite = project.seismic;
    // The footing's own inertia acts with the seismic action where the
    // program forms the footing's weight; on a retaining wall's footing its
    // vertical part too, +-k_v W, either sense with either sense of E.
    if (p.actions.weight) p.actions.kh = p.seismic->kh;
    if (p.actions.weight && project.check.retainingWall && p.seismic->kv > 0) {
      p.actions.kv = p.seismic->kv;
      LoadCase vertical;
      vertical.name = kFootingInertiaName;
      vertical.kind = LoadKind::kE;
      vertical.verticalInertia = true;
      vertical.V = static_cast<double>(static_cast<long double>(p.actions.kv) *
                                       footingWeight(project.caseFile.input, *project.footingWeight, length));
      p.actions.loads.push_back(vertical);
    }
    // With the friction angle fixed, a k_h that reaches tan phi makes the
    // kinematic factor (1 - k_h / tan phi)^0.35 undefined for every
    // combination: said once, before anything is computed. Over a grid of
    // Fi, the points where it happens fail with that reason.
    const std::size_t fi = *findInputField("Fi");
    bool varied = false;
    for (const Vary& v : plan.varies) varied = varied || v.field == fi;
    const double phi = plan.baseInputOf(0).Fi;
    const bool drained = std::find(plan.analyses.begin(), plan.analyses.end(), Analysis::kDrained) != plan.analyses.end();
    if (drained && !varied && p.seismic->kh > 0 &&
        !(static_cast<long double>(p.seismic->kh) < tanl(radiansOf(phi)))) {
      return Status::usage(options.points.casePaths.front() + ": kh = " + shortestText(p.seismic->kh) +
                           " reaches tan Fi (Fi = " + shortestText(phi) +
                           "): the kinematic factor (1 - kh/tan Fi)^0.35 is undefined, and no seismic check can be made");
    }
  }
  if (!project.layers.empty()) {
    // The top layer is the soil the bearing check takes: a value set on the
    // command line must still be the layer's, and one the layer gives
    // cannot be varied without it.
    const Layer& top = project.layers.front();
    // A sand or a gravel drains as it is loaded: the undrained (total
    // stress) check with cu is a fine-grained soil's.
    const bool undrained =
        std::find(plan.analyses.begin(), plan.analyses.end(), Analysis::kUndrained) != plan.analyses.end();
    if (undrained && top.material == LayerMaterial::kCoarse) {
      return Status::usage(printable(options.points.casePaths.front() + ": the undrained analysis (cu) is a fine "
                                     "soil's, and the soil under the base, the top layer '" + top.name +
                                     "', is coarse (material = \"coarse\"): check it drained"));
    }
    const std::pair<const char*, std::optional<double>> given[] = {{"Gam2", top.gamma}, {"Fi", top.Fi}, {"C", top.C}};
    for (const auto& [name, layerValue] : given) {
      if (!layerValue) continue;
      const std::size_t field = *findInputField(name);
      for (const auto& [f, value] : plan.sets) {
        if (f == field && value != *layerValue) {
          return Status::usage(printable(std::string(name) + "=" + shortestText(value) + ": the top layer '" +
                                         top.name + "' of " + options.points.casePaths.front() + " gives " + name + " = " +
                                         shortestText(*layerValue) + ", the soil the bearing check takes"));
        }
      }
      for (const Vary& v : plan.varies) {
        if (v.field == field) {
          return Status::usage(printable(std::string(name) + ": the top layer '" + top.name + "' of " +
                                         options.points.casePaths.front() + " gives it; it cannot be varied"));
        }
      }
    }
  }
  if (project.settlement) {
    p.settlement = SettlementModel{project.layers, *project.settlement, options.width.requiredWidthFor == "sle"};
  }
  p.liquefaction = project.liquefaction;
  if (project.liquefaction) {
    p.liquefactionFile = project.liquefactionPath;
    p.liquefactionDigest = platform::sha256Hex(project.liquefactionBytes);
  }
  if (!options.outputs.liquefactionCsvPath.empty() && !project.liquefaction) {
    return Status::usage("--liquefaction-csv: " + options.points.casePaths.front() + " has no [liquefaction]");
  }
  if (!options.width.requiredWidthFor.empty() && options.width.requiredWidthFor != "uls" && options.width.requiredWidthFor != "sle") {
    return Status::usage("--required-width-for " + options.width.requiredWidthFor + ": uls or sle");
  }
  if (options.width.requiredWidthFor == "sle" && !project.settlement) {
    return Status::usage("--required-width-for sle: " + options.points.casePaths.front() +
                         " has no [[layer]] tables and [settlement] to check the settlement with");
  }
  ResistanceFactors seismicResistance = kSeismicResistance;
  if (project.check.retainingWall) {
    // The base of a retaining wall: its bearing and sliding resistances,
    // and the overturning check (EQU).
    LimitStateOptions& limits = *plan.limitStates;
    if (!options.limits.factorsPath.empty()) {
      return Status::usage(options.points.casePaths.front() + ":" + std::to_string(project.check.structureLine) +
                           ": check.structure = \"retaining-wall\": a factors file gives the resistances of a "
                           "spread foundation; the wall's are those of NTC 2018 Tab. 6.5.I (code = \"ntc2018\") or "
                           "EN 1997-1 Tab. A.13 (an ec7 code)");
    }
    OverturningFactors equ;  // NTC 2018 Tab. 2.6.I (EQU), gamma_R 1.15 (Tab. 6.5.I), 1.0 (Tab. 7.11.III)
    if (codeFamily(options.limits.code) == CodeFamily::kEurocode7) {
      // EN 1997-1 Tab. A.1 (EQU): one G, 1.1 / 0.9; Q 1.5 / 0; E_dst,d <=
      // E_stb,d (§2.4.7.2) with no resistance factor. Bearing and sliding
      // of a wall's base in Tab. A.13 are those of Tab. A.5: unchanged.
      equ = OverturningFactors{1.1, 0.9, 1.1, 0.9, 1.5, 0, 1.0, 1.0};
    } else {
      for (Combination& c : limits.code.combinations) c.resistance = ResistanceFactors{1.4, 1.1};  // Tab. 6.5.I, R3
      seismicResistance = kSeismicWallResistance;
    }
    limits.overturning = equ;
  }
  // Every design action is a sum of factored loads: with the largest
  // factor the code gives (at least 1, and 1.3 for the 100/30 rule's two
  // directions) on every magnitude, a sum that stays a number bounds them
  // all. One that does not would be written as inf and checked as such.
  {
    // EQU's factors are at most 1.5.
    const long double largest = std::max(largestActionFactor(code), 1.5);
    long double bound = 0;
    // The load and key of the largest magnitude, which the message names.
    std::size_t biggest = 0;
    const char* key = "V";
    double value = 0;
    for (std::size_t i = 0; i < p.actions.loads.size(); ++i) {
      const LoadCase& l = p.actions.loads[i];
      const std::pair<const char*, double> values[] = {
          {"V", l.V}, {project.length ? "H_B" : "H", l.H}, {project.length ? "M_B" : "M", l.M}, {"H_L", l.HL},
          {"M_L", l.ML}};
      for (const auto& [name, v] : values) {
        bound = bound + std::fabs(static_cast<long double>(v)) * largest * 1.3L;
        if (std::fabs(v) > std::fabs(value)) {
          value = v;
          biggest = i;
          key = name;
        }
      }
    }
    if (!(bound <= static_cast<long double>(std::numeric_limits<double>::max()))) {
      const LoadCase& l = p.actions.loads[biggest];
      const std::string& path = options.points.casePaths.front();
      const std::string where =
          l.ownWeight || biggest >= project.loadLines.size() ? path
                                                             : path + ":" + std::to_string(project.loadLines[biggest]);
      return Status::usage(printable(where + ": load '" + l.name + "'." + key + " = " + shortestText(value) +
                                     ": its design actions go beyond the range of a number (" +
                                     (project.length ? "kN, kNm" : "kN/m, kNm/m") + " expected)"));
    }
  }
  p.actions.set = CombinationSet(p.actions.loads, code, seismicResistance);
  if (p.actions.set.size() > kMaxCombinations) {
    return Status::usage(options.points.casePaths.front() + ": " + std::to_string(p.actions.loads.size()) +
                         " load cases give more than " + std::to_string(kMaxCombinations) +
                         " combinations: give the permanent loads of one physical source the same source = \"NAME\"");
  }
  // Every combination's row is held until its point is written.
  if (plan.allCombinations && p.actions.set.size() * plan.analyses.size() > kMaxAllCombinationRows) {
    return Status::usage("--combinations all: " + options.points.casePaths.front() + " forms " +
                         std::to_string(p.actions.set.size() * plan.analyses.size()) + " combinations, more than the " +
                         std::to_string(kMaxAllCombinationRows) +
                         " rows of a point this option writes; the default rows hold the governing ones");
  }
  plan.project = std::move(p);
  return Status::done();
}

Status listCombinations(const Options& options, const Plan& plan) {
  const ProjectActions& actions = plan.project->actions;
  const bool isolated = plan.limitStates && plan.limitStates->isolated.has_value();
  std::string text = csvCombinationsHeader(isolated);
  ActionCombination c;
  const FoundationCase input = plan.baseInputOf(0);
  const std::vector<LoadCase> loads =
      actions.loadsAt(input, isolated ? std::optional<double>(plan.limitStates->isolated->L) : std::nullopt);
  std::uint64_t count = actions.set.size();
  for (std::uint64_t i = 0; i < actions.set.size(); ++i) {
    actions.set.at(i, loads, c);
    appendCombinationRow(text, c, factorsText(c, loads), isolated);
  }
  // A retaining wall's overturning combinations, about each edge.
  if (plan.limitStates && plan.limitStates->overturning) {
    for (const CombinationResult& r :
         overturningCombinations(input, loads, *plan.limitStates->overturning, actions.set.size())) {
      ActionCombination equ;
      equ.name = r.combination.name;
      equ.kind = CombinationKind::kEqu;
      equ.VD = r.VD;
      equ.HD = r.HD;
      equ.MD = r.MD;
      equ.eD = r.eD;
      appendCombinationRow(text, equ, factorsText(r.loadFactors, loads), isolated);
      ++count;
    }
  }
  const std::string path = options.outputs.csvPath.empty() ? std::string("-") : options.outputs.csvPath;
  OutputTargets outputs;
  outputs.addInput("the project file " + options.points.casePaths.front(), options.points.casePaths.front());
  platform::OutputTarget target;
  if (Status s = outputs.add(path == "-" ? std::string("standard output") : "--csv " + path, path, target); !s.ok()) {
    return s;
  }
  if (Status s = writeOutput(target, path, text); !s.ok()) return s;
  say("note: " + std::to_string(count) + " combinations");
  return Status::done();
}

Status runProjectCommand(const Options& options) {
  const std::string& path = options.points.casePaths.front();
  CaseFile c;
  std::string message;
  if (!readCaseFile(path, c, message)) return Status::failed(message);
  if (c.readFailure.code != 0) {
    return Status::failed(path + ": a value of the case could not be stored (code " +
                          std::to_string(c.readFailure.code) + "): no project file");
  }
  LimitStateOptions shares;
  for (const std::string& given : options.limits.actions) {
    if (!parseActions(given, shares, message)) return Status::usage("--actions " + given + ": " + message);
  }
  if (!options.limits.code.empty() && findCode(options.limits.code) == nullptr) {
    return Status::usage("--code " + options.limits.code + ": the codes are " + builtInCodeNames(", "));
  }
  OutputTargets outputs;
  outputs.addInput("the case file " + path, path);
  platform::OutputTarget target;
  const std::string name = options.outputPath == "-" ? std::string("standard output") : "--output " + options.outputPath;
  if (Status s = outputs.add(name, options.outputPath, target); !s.ok()) return s;
  return writeOutput(target, options.outputPath, projectToml(c, options.limits.actions, options.limits.code));
}

}  // namespace korvanel::study
