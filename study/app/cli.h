// SPDX-License-Identifier: Apache-2.0
// The command line of korvanel-study: its options, their help, and the plan
// they describe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "study/app/diagnostics.h"
#include "study/app/plan.h"
#include "study/core/status.h"

namespace korvanel::study {

// A command line, in a record for each part of it that a command takes:
// sweep, check and reliability take the points and the outputs; sweep and
// check the width search; check (and project) the limit states; reliability
// (and merge) its own. factors and project add a value each.

// The case files and the grid.
struct PointArgs {
  std::vector<std::string> casePaths;
  std::vector<std::string> setTexts;
  std::vector<std::string> varyTexts;
  std::string analysis;      // --analysis: drained (the default), undrained or both
  std::string analysisFrom;  // where a project's [check] gave it ("p.toml:12: check.analysis"); empty: the option
  unsigned jobs = 1;
};

// The CSV, the chart and the report.
struct OutputArgs {
  std::string csvPath = "-";  // "-": standard output
  bool csvGiven = false;
  std::string chartPath;   // empty: no chart
  std::string reportPath;  // --report: the calculation report (HTML)
  std::string liquefactionCsvPath;  // --liquefaction-csv: a row per test reading
  std::string language = "it";
  std::string title, engineer, site;
};

// --required-width: the smallest width that carries the load.
struct WidthArgs {
  bool requiredWidth = false;
  std::string safetyFactor = "3";
  bool safetyFactorGiven = false;
  std::string widthRange = "0.25:10:0.05";
  // --required-width-for: uls (SLU and SLV, the default) or sle (and the
  // settlement too).
  std::string requiredWidthFor;
  // --aspect: an isolated footing's L / B held in the width search (default
  // the project file's).
  std::string aspect;
};

// The limit-state checks: the code and the shares of the actions, sliding's
// friction and interface; a project's combinations.
struct LimitArgs {
  std::string code;         // --code: a built-in code
  std::string factorsPath;  // --factors: a code from a JSON file
  // Where code, factors, the actions' shares and base friction came from
  // when a project's [check] or [actions] gave them ("p.toml:12:
  // check.code"), for messages; empty: the command line's option.
  std::string codeFrom, factorsFrom;
  // The factors file's name for the report: as the project file writes it
  // (relative to it), or as --factors gives it.
  std::string factorsShown;
  std::vector<std::string> actions;
  std::vector<std::string> actionsFrom;
  std::string baseFriction = "1";
  bool baseFrictionGiven = false;  // on the command line, which then wins over the project's
  std::string baseFrictionFrom;
  bool noInterfaceGap = false;
  // check: print the combinations of a project file's load cases and stop.
  bool listCombinations = false;
  // check --combinations: a project's CSV rows, "governing" or "all".
  std::string combinationRows;
  bool projectGivesCu = false;  // a project file gives cu in its [soil]
};

// Reliability (--random): the random inputs and their correlations, the
// failure event, Monte Carlo and FORM, and their outputs; merge's parts.
struct ReliabilityArgs {
  std::vector<std::string> randomTexts;
  std::vector<std::string> correlationTexts;
  std::string limitState;  // bearing (the default), sliding or both
  std::string samples;     // the default: 1000000
  std::string seed;        // the default: 0
  bool form = false;
  std::string method;  // mc (the default) or is
  std::string targetBeta;
  std::string jsonPath;
  std::string samplesCsvPath;
  std::string shard;                    // K/N
  std::vector<std::string> mergePaths;  // --merge: the partial files of the shards
  // reliability and merge: the summary on standard output. Not beside a
  // named output (--json, --chart, --samples-csv, --report) unless --summary
  // asks for it; the flat form keeps it.
  bool summary = true;
  bool summaryAsked = false;
};

struct Options {
  std::string command;  // sweep, check, reliability, merge, factors or project
  PointArgs points;
  OutputArgs outputs;
  WidthArgs width;
  LimitArgs limits;
  ReliabilityArgs reliability;
  std::string printFactors;  // factors: print this code and stop
  std::string outputPath = "-";  // project: the file to write ('-': standard output)
  std::string flatSpelling;  // the command line in the new spelling, when given in the flat form
};

// `word` as a POSIX shell reads it back: as it is when it holds only safe
// characters, otherwise in single quotes.
std::string shellQuoted(const std::string& word);

// Reads the command line into `options`. Returns nothing to go on, or how
// the run ends: done after --help or --version (printed), a usage error.
std::optional<Status> parseCommandLine(int argc, char** argv, Options& options);

// A command line in the flat form of earlier versions: a note giving its new
// spelling, once the line is known to be valid.
void sayFlatSpelling(const Options& options);

// Fills `plan` with the sets, varies and width search of `options` (not the
// cases, which are read later), or fails with a usage error; `notes`
// receives remarks to print (a range that stops short of TO).
Status planFromOptions(const Options& options, Plan& plan, std::vector<std::string>& notes);

}  // namespace korvanel::study
