// SPDX-License-Identifier: Apache-2.0
#include "study/app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "model/fields.h"
#include "platform/files.h"
#include "study/app/version.h"
#include "study/core/check_failures.h"
#include "study/design/design_code.h"
#include "study/output/chart_model.h"
#include "study/output/language.h"
#include "study/project/project.h"

namespace korvanel::study {
namespace {

std::string helpFooter() {
  std::string text = "\nFields (case-sensitive), in the order of the lines of a case file:\n";
  for (const InputField& f : kInputFields) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-6s %-8s %s\n", std::string(f.name).c_str(),
                  f.unit.empty() ? "-" : std::string(f.unit).c_str(), std::string(f.meaning).c_str());
    text += line;
  }
  text += "  cu     kN/m2    undrained shear strength (--analysis undrained or both; no line of a case file)\n";
  text +=
      "\nA case file holds the fifteen answers of the calculator, one per line; anything\n"
      "after the number and a blank is ignored, a missing value counts as 0.\n"
      "\nWarnings (CSV column 'warnings', ';'-separated):\n" +
      warningsHelp(WarningScope::kEveryRow) +
      "\nVerdicts (--required-width, --code, --random) take the magnitudes of H and ecc: a\n"
      "negative value from a case file or --set is refused (status 2), one in a --vary\n"
      "grid fails its row with failed_at H<0 or ecc<0, and a random sample is taken by\n"
      "its magnitude. A plain sweep prints the calculator's numbers for any input.\n"
      "--required-width: the smallest width with V F <= QlimMin B\" (the pressure on the\n"
      "effective width B\" = B - 2 ecc; V > 0, B\" > 0).\n"
      "\nLimit-state checks (--code; factors: NTC 2018 Tab. 6.2.I, 6.2.II, 6.4.I; EN 1997-1\n"
      "Tab. A.3, A.4, A.5):\n"
      + builtInCodesHelp() +
      "A row per point and combination: the characteristic inputs, the design values\n"
      "Fi_d C_d V_d H_d Vfav_d (suffix _d: design; Gam1 and Gam2 divided by gamma_gamma),\n"
      "the engine on the design case, then Rv_d Ev_d Uv (bearing, effective width\n"
      "B - 2 ecc, with H_d and V taken as V_d and as Vfav_d: Ev_d is the one that\n"
      "governs, EN 1997-1 2.4.2(9)), Rh_d Eh_d Uh (sliding, delta_d = k Fi_d as an\n"
      "angle, EN 1997-1 6.5.3(10); undrained: Bred cu_d, at most 0.4 Vfav_d unless\n"
      "--no-interface-gap, 6.5.3(12)), check (pass: Uv <= 1 and Uh <= 1) and governing\n"
      "(1: highest utilisation). A check fails, with its reason in failed_at, on\n" +
      checkFailureList(CheckFailureScope::kCheck) + ".\n" + warningsHelp(WarningScope::kCheck) +
      "\nReliability (--random NAME=DIST, one case): Monte Carlo and, with --form, FORM on\n"
      "the engine; the other inputs keep their characteristic values. A sample fails\n"
      "by Qese >= QlimMin (--limit-state sliding: H >= V tan Fi; both: either), when\n"
      "B - 2 ecc <= 0 or QlimMin <= 0, or with no equilibrium (undrained: H > B\" cu).\n"
      "One the engine cannot compute for a numerical reason is counted apart, by its\n"
      "code: Pf is of the others, Pf_upper counts them as failures. A --target-beta\n"
      "verdict is taken on Pf_upper, and a target not shown to be met is status 1.\n"
      "With no failure only the one-sided bounds are given (Pf <=, beta >=).\n"
      "A sample with V <= 0 fails bearing (no downward load), counted apart too.\n"
      "--method is (at least 1000 samples) finds FORM's design points from 2n + 1\n"
      "starts (the mean, each axis both ways at the target beta) and samples a\n"
      "defensive mixture: the inputs' own density (share 0.1) and normals about each\n"
      "design point, each sample weighted by phi(w)/h(w) <= 10. Pf with its standard\n"
      "error and a 95% interval from far fewer samples when Pf is small, given from 30\n"
      "failed samples (else not determined, and no target is met); refused when FORM\n"
      "does not converge. Subset simulation runs beside it (the more pessimistic\n"
      "verdict holds); --method subset runs it alone (--samples: per level, 10000 to\n"
      "100000, default 10000): p0 = 0.1, modified Metropolis, 20 independent replicas\n"
      "whose spread gives the interval (Student's t).\n"
      "Correlations are of the inputs' standard normals (a Gaussian copula). The\n"
      "summary goes to standard output, but not beside a named output unless --summary\n"
      "is given; without --vary: --json, --samples-csv, --chart (histogram of the\n"
      "margin), --report; with --vary: a CSV row per point and --chart of beta.\n"
      "Sample i uses Philox-4x32-10 with counter i and key --seed: the same bytes for\n"
      "any --jobs, and --shard K/N parts --merge into the whole run.\n"
      + warningsHelp(WarningScope::kReliability) +
      "\nOutputs: a regular file (or a new name) is written to a temporary file beside it\n"
      "and renamed over it when complete, keeping its mode; a symbolic link is followed.\n"
      "A device, FIFO, '-' or /dev/stdout is written directly.\n"
      "\nExit status: 0 done; 1 a case file could not be read, holds a malformed number, or\n"
      "one too large to store (its rows record the failure; the other cases are still\n"
      "computed and written), or an output could not be written, or memory ran out, or\n"
      "FORM did not converge, or the target beta is not shown to be met, or a --report's\n"
      "computation stopped, or --merge was given parts that are not the shards of one\n"
      "run or were edited; 2 usage error (an empty value, an option of another job, an\n"
      "output that would replace an input); killed by SIGPIPE (141 in a shell) when the\n"
      "reader of the output went away.\n";
  return text;
}
}  // namespace

void sayFlatSpelling(const Options& options) {
  if (!options.flatSpelling.empty()) {
    say("note: read as '" + options.flatSpelling + "'");
  }
}

std::string shellQuoted(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                              "-_./=:,+%@") == std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

namespace {

// The help text in pieces, each for the commands it concerns.
struct HelpSections {
  std::string fields, warnings, checks, reliability, outputs, exitStatus;
};

HelpSections helpSections() {
  const std::string all = helpFooter();
  const auto between = [&](const char* from, const char* to) {
    const std::size_t a = all.find(from);
    const std::size_t b = to == nullptr ? all.size() : all.find(to);
    return all.substr(a, b - a);
  };
  HelpSections h;
  h.fields = between("\nFields", "\nWarnings");
  h.warnings = between("\nWarnings", "\nLimit-state checks");
  h.checks = between("\nLimit-state checks", "\nReliability");
  h.reliability = between("\nReliability", "\nOutputs");
  h.outputs = between("\nOutputs", "\nExit status");
  h.exitStatus = between("\nExit status", nullptr);
  return h;
}

// The commands, and how the flat form of earlier versions maps onto them.
constexpr const char* kCommands[] = {"sweep", "check", "reliability", "merge", "factors", "project"};

bool isCommand(const std::string& word) {
  for (const char* c : kCommands) {
    if (word == c) return true;
  }
  return false;
}

// The arguments of the flat form (no command word) as the command they
// describe: --print-factors CODE is `factors CODE`, --merge PARTS is `merge
// PARTS`, --random a reliability run, --code or --factors a check, anything
// else a sweep.
std::vector<std::string> commandOfFlatForm(const std::vector<std::string>& args) {
  const auto has = [&](const char* option) {
    const std::string prefix = std::string(option) + "=";
    for (const std::string& a : args) {
      if (a == option || a.rfind(prefix, 0) == 0) return true;
    }
    return false;
  };
  const char* command = has("--print-factors") ? "factors"
                        : has("--merge")       ? "merge"
                        : has("--random")      ? "reliability"
                        : (has("--code") || has("--factors")) ? "check"
                                                              : "sweep";
  std::vector<std::string> out{command};
  const std::string dropped = std::string(command) == "factors" ? "--print-factors"
                              : std::string(command) == "merge" ? "--merge"
                                                                : "";
  for (const std::string& a : args) {
    if (!dropped.empty() && a == dropped) continue;
    if (!dropped.empty() && a.rfind(dropped + "=", 0) == 0) {
      out.push_back(a.substr(dropped.size() + 1));
      continue;
    }
    out.push_back(a);
  }
  return out;
}

// The options more than one command takes, declared once.
void addPointOptions(CLI::App* command, PointArgs& o) {
  command->add_option("cases", o.casePaths, "case files ('-' for standard input)");
  command->add_option("--set", o.setTexts, "NAME=VALUE: override a field for every case")->type_name("NAME=VALUE");
  command
      ->add_option("--vary", o.varyTexts,
                   "NAME=FROM:TO:STEP (inclusive, decimal steps) or NAME=V1,V2,...; up to two, the first "
                   "varying fastest")
      ->type_name("NAME=VALUES");
  command
      ->add_option("--analysis", o.analysis, "drained (the default: the calculator's), undrained (phi = 0 with cu) or both")
      ->type_name("KIND");
  command->add_option("--jobs", o.jobs, "threads (default: the number of processors)")->check(CLI::Range(1u, 256u));
}

void addStudyOutputs(CLI::App* command, OutputArgs& o) {
  command->add_option("--csv", o.csvPath, "write the CSV to FILE ('-': standard output)")->type_name("FILE");
  command->add_option("--chart", o.chartPath, "write an SVG chart to FILE ('-': standard output)")->type_name("FILE.svg");
  command
      ->add_option("--report", o.reportPath,
                   "write the calculation report of the case (HTML, printable; '-': standard output)")
      ->type_name("FILE.html");
  CLI::Option* report = command->get_option("--report");
  command->add_option("--lang", o.language, "the report's language: it (the default) or en")->type_name("LANG")->needs(report);
  command->add_option("--title", o.title, "the report's title")->type_name("TEXT")->needs(report);
  command->add_option("--engineer", o.engineer, "the engineer named in the report")->type_name("NAME")->needs(report);
  command->add_option("--site", o.site, "the site named in the report")->type_name("TEXT")->needs(report);
}

void addWidthSearch(CLI::App* command, WidthArgs& o, const char* rule) {
  CLI::Option* search = command->add_flag("--required-width", o.requiredWidth, rule);
  command
      ->add_option("--width-range", o.widthRange, "FROM:TO:STEP of the width search, widths > 0 (default 0.25:10:0.05)")
      ->type_name("RANGE")
      ->needs(search);
}

}  // namespace

namespace {

void addSweep(CLI::App& app, Options& options, const HelpSections& help) {
  CLI::App* sweep = app.add_subcommand("sweep", "the calculator's engine over case files and parameter grids, the "
                                                "required width, CSV and an SVG design chart");
  addPointOptions(sweep, options.points);
  addStudyOutputs(sweep, options.outputs);
  addWidthSearch(sweep, options.width,
                 "find the smallest B of --width-range with V F <= QlimMin B\" at each point (B\" = B - 2 ecc)");
  sweep->add_option("--safety-factor", options.width.safetyFactor, "F > 0 for --required-width and the chart (default 3)")
      ->type_name("F");
  sweep->footer(help.fields + help.warnings + help.outputs + help.exitStatus +
                "\nExample:\n  korvanel-study sweep examples/worked-example.txt --vary B=1:4:0.25 --vary D=1,1.5,2 \\\n"
                "      --csv study.csv --chart study.svg\n");
}

void addCheck(CLI::App& app, Options& options, const HelpSections& help) {
  CLI::App* check = app.add_subcommand("check", "the limit-state checks of bearing and sliding under NTC 2018 or "
                                                "EN 1997-1 (or a factors file), and the width they need");
  addPointOptions(check, options.points);
  addStudyOutputs(check, options.outputs);
  addWidthSearch(check, options.width, "find the smallest B of --width-range at which every combination passes");
  auto* code = check->add_option("--code", options.limits.code, builtInCodeNames())->type_name("CODE");
  auto* factors = check->add_option("--factors", options.limits.factorsPath, "the factors of FILE (JSON, as 'factors' prints)")
                      ->type_name("FILE.json");
  code->excludes(factors);
  factors->excludes(code);
  check->add_option("--actions", options.limits.actions,
                    "LOAD:SHARES, the shares of V or H that are G1, G2 and Q, summing to 1 (default: all G1)")
      ->type_name("V:G1=0.7,Q=0.3");
  check
      ->add_option("--required-width-for", options.width.requiredWidthFor,
                    "uls: every SLU and SLV combination passes (the default); sle: the settlement of a project "
                    "with [[layer]] tables too")
      ->type_name("uls|sle")
      ->needs(check->get_option("--required-width"));
  check
      ->add_option("--liquefaction-csv", options.outputs.liquefactionCsvPath,
                   "the liquefaction check of a project's [liquefaction], a row per test reading ('-': standard "
                   "output)")
      ->type_name("FILE.csv");
  check
      ->add_option("--aspect", options.width.aspect,
                   "an isolated footing's L/B >= 1 held in the width search (default: the project file's; 1: a "
                   "square)")
      ->type_name("L/B")
      ->needs(check->get_option("--required-width"));
  check->add_flag("--list-combinations", options.limits.listCombinations,
                  "print the combinations of a project file's load cases (name, kind, factors, V_d, H_d, M_d, e_d) "
                  "as CSV, their count on standard error, and stop");
  check
      ->add_option("--combinations", options.limits.combinationRows,
                   "a project's CSV rows: governing (the default; each family's governing combinations and the "
                   "extremes of its actions) or all (every combination)")
      ->type_name("governing|all");
  check->add_option("--base-friction", options.limits.baseFriction,
                    "k in delta_d = k Fi_d for sliding, EN 1997-1 6.5.3(10) (default 1, cast in place; 2/3 smooth "
                    "precast)")
      ->type_name("K");
  check->add_flag("--no-interface-gap", options.limits.noInterfaceGap,
                  "undrained sliding without the cap R_h,d <= 0.4 V_d of EN 1997-1 6.5.3(12) (no water or air can "
                  "reach the base)");
  check->footer(help.fields + help.warnings + help.checks + help.outputs + help.exitStatus +
                "\nA case file named *.toml is a project file: the soil, the foundation, the load cases and the "
                "seismic site,\nwhose combinations are generated and checked (see the manual page, Project files).\n"
                "\nExamples:\n  korvanel-study check examples/worked-example.txt --code ntc2018 --actions V:G1=0.7,Q=0.3\n"
                "  korvanel-study check examples/footing-seismic.toml --list-combinations\n");
}

void addReliability(CLI::App& app, Options& options, const HelpSections& help) {
  CLI::App* reliability = app.add_subcommand("reliability", "the probability of failure of one case with random "
                                                            "inputs: Monte Carlo, FORM, shards");
  addPointOptions(reliability, options.points);
  addStudyOutputs(reliability, options.outputs);
  reliability
      ->add_option("--random", options.reliability.randomTexts,
                   "NAME=DIST: a random input; DIST is " + distributionForms(" or ") + " (largest values)")
      ->type_name("NAME=DIST")
      ->required();
  reliability
      ->add_option("--correlation", options.reliability.correlationTexts,
                   "A,B=RHO: the correlation of the standard normals of two random inputs (a Gaussian copula)")
      ->type_name("A,B=RHO");
  reliability
      ->add_option("--limit-state", options.reliability.limitState,
                   "a sample fails by bearing (Qese >= QlimMin, the default), sliding (H >= V tan Fi) or both")
      ->type_name("KIND");
  reliability->add_option("--samples", options.reliability.samples,
                          "samples (default 1000000; --method subset: a level's, default 10000; 0 with --form: FORM "
                          "alone)")
      ->type_name("N");
  reliability->add_option("--seed", options.reliability.seed, "the generator's key, a whole number (default 0)")->type_name("S");
  reliability->add_flag("--form", options.reliability.form, "FORM: the design point, beta and the importance factors");
  reliability
      ->add_option("--method", options.reliability.method,
                   "mc: Monte Carlo (the default); is: importance sampling about FORM's design points, subset "
                   "simulation beside it; subset: subset simulation (one point)")
      ->type_name("M");
  reliability
      ->add_option("--target-beta", options.reliability.targetBeta,
                   "the required reliability index, 0 < BETA <= 10, for a verdict on Pf_upper (EN 1990: 3.8)")
      ->type_name("BETA");
  // A point's outputs, which a grid (--vary: a CSV row a point) has not; a
  // shard's counts go to --json, and the chart, the samples and the report
  // are of the whole run (merge gives its summary).
  CLI::Option* vary = reliability->get_option("--vary");
  CLI::Option* json = reliability->add_option("--json", options.reliability.jsonPath,
                                              "write the result (or a shard's counts) as JSON to FILE")
                          ->type_name("FILE.json")
                          ->excludes(vary);
  CLI::Option* samplesCsv = reliability->add_option("--samples-csv", options.reliability.samplesCsvPath,
                                                    "write each Monte Carlo sample to FILE (CSV)")
                                ->type_name("FILE")
                                ->excludes(vary);
  // A grid writes a CSV row a point; one point writes its summary and report.
  reliability->get_option("--csv")->needs(vary);
  reliability->get_option("--report")->excludes(vary);
  reliability
      ->add_flag("--summary", options.reliability.summaryAsked,
                 "print the summary on standard output beside a named output (without one it is printed anyway)")
      ->excludes(vary);
  reliability
      ->add_option("--shard", options.reliability.shard, "compute the K-th of N slices of the samples; its counts go to --json")
      ->type_name("K/N")
      ->excludes(vary)
      ->needs(json)
      ->excludes(samplesCsv)
      ->excludes(reliability->get_option("--chart"))
      ->excludes(reliability->get_option("--report"))
      ->excludes(reliability->get_option("--summary"));
  reliability->footer(help.fields + help.reliability + help.outputs + help.exitStatus +
                      "\nExample:\n  korvanel-study reliability examples/worked-example.txt --random 'Fi=normal(32,2)' "
                      "--random 'V=normal(550,55)' --form --target-beta 3.8\n");
}

void addMergeAndFactors(CLI::App& app, Options& options, const HelpSections& help) {
  CLI::App* merge = app.add_subcommand("merge", "the parts of the shards of one reliability run into its result");
  merge->add_option("parts", options.reliability.mergePaths, "the --json files of the N shards")->required();
  merge->add_option("--json", options.reliability.jsonPath, "write the run's result as JSON to FILE")->type_name("FILE.json");
  merge->add_flag("--summary", options.reliability.summaryAsked, "print the summary on standard output beside --json");
  merge->footer(help.outputs + help.exitStatus);

  CLI::App* print = app.add_subcommand("factors", "print the partial factors of a code as JSON, the form --factors reads");
  print->add_option("code", options.printFactors, builtInCodeNames())->required();

  CLI::App* project = app.add_subcommand("project", "write the project file (TOML) of a case file, to add its load "
                                                    "cases and check it");
  project->add_option("case", options.points.casePaths, "the case file ('-' for standard input)")->required()->expected(1);
  project->add_option("--actions", options.limits.actions,
                      "LOAD:SHARES, the shares of V or H that are G1, G2 and Q, written to [actions]")
      ->type_name("V:G1=0.7,Q=0.3");
  project->add_option("--code", options.limits.code, "the code written to [check]: " + builtInCodeNames())
      ->type_name("CODE");
  project->add_option("--output", options.outputPath, "write the project file to FILE ('-': standard output, the default)")
      ->type_name("FILE.toml");
  project->footer(help.exitStatus + "\nExample:\n  korvanel-study project examples/worked-example.txt --actions "
                  "V:G1=0.7,Q=0.3 --output footing.toml\n");
}

Status usage(const std::string& message) { return Status::usage(message + " (see --help)"); }

// An option of another command, as CLI11 reports it: the words it did not
// expect, which it lists from the end of the line, put back in order.
Status notUsedByCommand(const std::string& command, const CLI::ExtrasError& e) {
  std::string extra = e.what();
  for (const char* prefix : {"The following argument was not expected: ", "The following arguments were not expected: "}) {
    if (extra.rfind(prefix, 0) == 0) extra = extra.substr(std::string(prefix).size());
  }
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= extra.size();) {
    const std::size_t end = std::min(extra.find(' ', start), extra.size());
    words.insert(words.begin(), extra.substr(start, end - start));
    start = end + 1;
  }
  extra.clear();
  for (const std::string& w : words) extra += (extra.empty() ? "" : " ") + w;
  return Status::usage(command + ": " + extra + " is not used by this command (see korvanel-study " + command +
                       " --help)");
}

// What the declarations cannot say: a value must not be empty, check needs
// its factors, a point command needs a case.
std::optional<Status> checkParsed(const CLI::App& app, Options& options) {
  // An empty value is never "not given": --json '' would write nothing and
  // --code '' check nothing, each without a word.
  for (const CLI::App* command : app.get_subcommands()) {
    for (const CLI::Option* option : command->get_options()) {
      for (const std::string& value : option->results()) {
        if (value.empty()) return usage(option->get_name() + ": an empty value");
      }
    }
  }
  const CLI::App* chosen = app.get_subcommands().front();
  options.command = chosen->get_name();
  const auto given = [&](const char* name) {
    return chosen->get_option_no_throw(name) != nullptr && chosen->count(name) > 0;
  };
  options.width.safetyFactorGiven = given("--safety-factor");
  options.outputs.csvGiven = given("--csv");
  options.limits.baseFrictionGiven = given("--base-friction");
  // A project file may name its code; it is read later.
  bool project = false;
  for (const std::string& path : options.points.casePaths) project = project || isProjectPath(path);
  if (project && options.command != "check") {
    return usage(options.command + ": a project file (.toml) is read by check");
  }
  if (options.command == "check" && !project && options.limits.code.empty() && options.limits.factorsPath.empty()) {
    return usage("check: --code CODE or --factors FILE gives the partial factors");
  }
  if (options.limits.listCombinations && !project) {
    return usage("--list-combinations: the combinations are generated from a project file's load cases");
  }
  // Listing computes nothing: no report to write and no width to search.
  if (options.limits.listCombinations && given("--report")) {
    return usage("--list-combinations: the combinations are listed without a check; --report needs the check");
  }
  if (options.limits.listCombinations && given("--required-width")) {
    return usage("--list-combinations: the combinations are listed without a check; --required-width needs the check");
  }
  if (given("--liquefaction-csv") && !project) {
    return usage("--liquefaction-csv: a project file's [liquefaction] check");
  }
  if (given("--aspect") && !project) {
    return usage("--aspect: an isolated footing's, a project file with foundation.L");
  }
  if (given("--combinations")) {
    if (!project) return usage("--combinations: the combinations of a project file's load cases");
    if (options.limits.combinationRows != "all" && options.limits.combinationRows != "governing") {
      return usage("--combinations " + options.limits.combinationRows + ": governing or all");
    }
    if (options.limits.combinationRows == "all" && given("--required-width")) {
      return usage("--combinations all: --required-width writes the governing combination at the width found");
    }
  }
  if (options.command != "merge" && options.command != "factors" && options.points.casePaths.empty()) {
    return usage("cases: at least one case file is required");
  }
  return std::nullopt;
}

}  // namespace

std::optional<Status> parseCommandLine(int argc, char** argv, Options& options) {
  CLI::App app{"Design studies on the korvanel bearing-capacity engine: parameter sweeps and the width a load\n"
               "needs, design checks under NTC 2018 and EN 1997-1, reliability by Monte Carlo and FORM, and\n"
               "calculation reports, with exactly the calculator's numbers.",
               kProgram};
  const HelpSections help = helpSections();
  app.footer("\nRun 'korvanel-study COMMAND --help' for the options of a command.\n"
             "The flat form of earlier versions (korvanel-study CASE --code ntc2018, --merge, --print-factors)\n"
             "is still read, as the command it describes, with a note giving the new spelling.\n" +
             help.exitStatus);
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
  app.require_subcommand(1, 1);
  options.points.jobs = std::max(1u, std::thread::hardware_concurrency());
  addSweep(app, options, help);
  addCheck(app, options, help);
  addReliability(app, options, help);
  addMergeAndFactors(app, options, help);

  // The flat form: the command it describes, and a note with its spelling.
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool flat = !args.empty() && !isCommand(args.front()) && args.front() != "--help" &&
                    args.front() != "-h" && args.front() != "--version";
  if (flat) args = commandOfFlatForm(args);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    return Status{app.exit(e), "", false};
  } catch (const CLI::CallForVersion& e) {
    return Status{app.exit(e), "", false};
  } catch (const CLI::ExtrasError& e) {
    // An option of another command: refused by the declarations.
    return notUsedByCommand(args.empty() ? "" : args.front(), e);
  } catch (const CLI::ParseError& e) {
    return usage(e.what());
  }
  if (std::optional<Status> refused = checkParsed(app, options)) return refused;
  // A run whose results go to a named file prints no CSV it was not asked
  // for; the flat form keeps its old output.
  if (!flat && !options.outputs.csvGiven && (options.command == "sweep" || options.command == "check") &&
      (!options.outputs.reportPath.empty() || !options.outputs.chartPath.empty())) {
    options.outputs.csvPath.clear();
  }
  // Nor does a reliability run or a merge print its summary beside a named
  // output unless asked.
  const bool namedOutput = !options.reliability.jsonPath.empty() || !options.outputs.chartPath.empty() ||
                           !options.reliability.samplesCsvPath.empty() || !options.outputs.reportPath.empty();
  options.reliability.summary = flat || !namedOutput || options.reliability.summaryAsked;
  if (flat) {
    options.flatSpelling = kProgram;
    for (const std::string& a : args) options.flatSpelling += " " + shellQuoted(a);
  }
  return std::nullopt;
}
}  // namespace korvanel::study
