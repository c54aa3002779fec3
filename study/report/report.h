// SPDX-License-Identifier: Apache-2.0
// The calculation report of one design, in Italian or English: one document
// rendered as a self-contained HTML file laid out on its own A4 pages, or
// as an editable Office Open XML (DOCX) file. It holds what NTC 2018
// §6.2.2 and §10.2 and Circolare C10.2 ask of a geotechnical calculation done
// by software: the geotechnical model and the characteristic values, the
// method, the actions and combinations, every design value with its formula
// and numbers, the checks and their outcomes, independent checks for the
// designer's judgement, the program's identification with its validation
// cases computed while the report is made, the warnings, and the signature.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/bearing_results.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"
#include "study/design/combinations.h"
#include "study/design/design_code.h"
#include "study/design/limit_state.h"
#include "study/design/project_check.h"
#include "study/design/seismic.h"
#include "study/output/language.h"
#include "study/report/document.h"
#include "study/reliability/summary.h"

namespace korvanel::study {

// What a validation case validates: the calculator's engine, and each
// capability a report may use on top of it.
enum class ValidationCapability { kCalculator, kKinematic, kUndrained, kCombinations, kSettlement, kReliability };

// A validation case's quantity: the engine's value beside its reference.
struct ValidationRow {
  std::string caseName;   // the example's file name without ".txt", or the case's own name
  std::string quantity;   // the result field: QlimIdeal, QlimLoad, ..., zq, countSLU, ...
  double program = 0;     // as the engine stores it
  std::string reference;  // 20 significant digits
  bool computed = false;  // false when the engine failed on the case
  ValidationCapability capability = ValidationCapability::kCalculator;
  int decimals = 2;       // the digits the report shows
};

struct ReportInput {
  Language language = Language::kItalian;
  std::string title, engineer, site, date;  // the cover; date as YYYY-MM-DD
  std::string projectName;                  // the project's name, or the case file's
  // The designer's own words from the project file ([model]); empty when not given.
  std::string modelDescription, characteristicValues, judgementText;
  // The limit pressure in ideal conditions on the characteristic values, for
  // the independent check of the judgement section.
  struct IdealLimit {
    double value = 0;
    bool undrained = false;
    double cu = 0;
  };
  std::optional<IdealLimit> idealLimit;
  // The validation cases, computed by this binary while the report is made.
  std::vector<ValidationRow> validation;
  std::string caseName;                     // as given on the command line
  FoundationCase input;                     // characteristic, --set applied
  BearingResults results;                   // the calculator's computation of it
  FloatFailure failure;
  std::string warnings;  // ';'-separated, as in the CSV
  // With --code: the code and its combinations, the action shares.
  std::optional<LimitStateOptions> limitStates;
  std::string factorsFile, factorsDigest;  // --factors: the file and its SHA-256
  std::vector<CombinationResult> combinations;
  std::optional<std::string> chartSvg;  // with --vary: the study chart
  // A project file with load cases: the loads, their combinations (in
  // `combinations` once checked), the seismic site and its coefficients.
  // The report then has no characteristic computation of one resultant.
  struct Project {
    std::vector<LoadCase> loads;  // the footing's weight at the project's width
    std::optional<FootingWeight> weight;
    // How many combinations were formed (over every analysis, and in one);
    // `combinations` holds the governing ones and the extremes of each family.
    std::uint64_t formed = 0, perAnalysis = 0;
    std::optional<SeismicSite> site;
    std::optional<SeismicCoefficients> seismic;
    std::optional<double> cu;
    std::optional<SettlementModel> settlement;
    // [liquefaction]: the check at the project's soil, its test file, and
    // the depths that matter for the footing (its base, the reach of its
    // failure surface), below the ground surface.
    std::shared_ptr<const LiquefactionResult> liquefaction;
    std::string liquefactionFile;
    double liquefactionTop = 0, liquefactionBottom = 0;
  };
  std::optional<Project> project;
  // With --analysis undrained or both: the undrained analysis of the case.
  struct Undrained {
    double cu = 0;
    BearingResults results;
    FloatFailure failure;
  };
  std::optional<Undrained> undrained;
  bool drained = true;  // false with --analysis undrained
  // With --random: the reliability of the case, and the histogram of its margin.
  std::optional<ReliabilitySummary> reliability;
  std::string reliabilityChartSvg;
  std::string program, version, platform, commandLine;
  // Who makes the program and where (set when it is built).
  std::string producer, producerAddress;
  std::vector<std::pair<std::string, std::string>> fileHashes;  // name, SHA-256
};

// The formats a report is written in.
enum class ReportFormat { kHtml, kDocx };

// The format a report's path asks for: DOCX for a name ending ".docx" in
// any case, HTML otherwise (standard output included).
ReportFormat reportFormatFor(const std::string& path);

// The report as a document, and rendered.
report::Document buildReport(const ReportInput& in);
std::string renderReport(const ReportInput& in, ReportFormat format = ReportFormat::kHtml);

}  // namespace korvanel::study
