// SPDX-License-Identifier: Apache-2.0
// The calculation report as its sections write it: the Report builds the
// document (document.h) of one design, section by section, each section in
// its own file (scope_section.cpp, model_section.cpp, ..., validation_section.cpp)
// and the frame in report_builder.cpp. Internal to the report library:
// report.h is its interface.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/format_real.h"
#include "model/fields.h"
#include "study/core/check_failures.h"
#include "study/core/warnings.h"
#include "study/design/independent_checks.h"
#include "study/output/csv.h"
#include "study/output/svg.h"
#include "study/report/document.h"
#include "study/report/report.h"

namespace korvanel::study::report {

// A value with the calculator's digits: 3 decimals for factors, ratios,
// lengths and unit weights, 2 for pressures, stresses, moduli and indices.
inline std::string factor(double v) { return formatReal(v, 0, 3); }
inline std::string pressure(double v) { return formatReal(v, 0, 2); }
// An input as given: the shortest text that reads back to the same double.
inline std::string given(double v) { return shortestText(v); }
inline std::string escaped(const std::string& s) { return xmlText(s); }
// Where the program's section number goes, once the sections are numbered:
// markup no escaped text can hold (its '<' is "&lt;"), so that text from
// outside (the designer's words, a title, a path) is printed as it is.
inline constexpr std::string_view kProgramSection = "<span class=\"program-section\">00</span>";

// Four significant decimals, in scientific and in fixed notation; an
// infinity as its sign, NaN as a dash.
inline std::string scientific(double v) {
  if (!std::isfinite(v)) return v > 0 ? "\u221e" : v < 0 ? "\u2212\u221e" : "\u2013";
  char text[40];
  std::snprintf(text, sizeof text, "%.4e", v);
  return text;
}
inline std::string fixed4(double v) {
  if (!std::isfinite(v)) return v > 0 ? "\u221e" : v < 0 ? "\u2212\u221e" : "\u2013";
  char text[40];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

class Report {
 public:
  explicit Report(const ReportInput& in) : in_(in) {}
  Document build();

 private:
  const char* t(const Text& text) const { return pick(in_.language, text); }
  // A date YYYY-MM-DD as a document writes it: "4 gennaio 2027" ("1°" for
  // the first of a month), "4 January 2027"; anything else as it is.
  std::string dateInWords(const std::string& iso) const;
  // A factor with one decimal: "2.3". The report writes every number with
  // the decimal point, in Italian too, as its tables, the CSV files and the
  // calculator do: one separator throughout, stated in the first section.
  std::string oneDecimal(double v) const { return formatReal(v, 0, 1); }
  bool italian() const { return in_.language == Language::kItalian; }

  // -- blocks -------------------------------------------------------------
  Block& add(BlockKind kind, std::string text) {
    Block b;
    b.kind = kind;
    b.text = std::move(text);
    doc_.blocks.push_back(std::move(b));
    return doc_.blocks.back();
  }
  // A numbered section, or an annex (its own title, on a new page): a
  // heading of the contents either way.
  void section(const Text& title) {
    heading(std::to_string(number_ + 1) + ". " + t(title), false);
  }
  void annex(const Text& title) { heading(t(title), true); }
  void heading(const std::string& text, bool annex) {
    Block& b = add(BlockKind::kHeading, escaped(text));
    b.annex = annex;
    b.section = ++number_;
  }
  void subheading(const std::string& text) { add(BlockKind::kSubheading, text); }
  void subheading(const Text& text) { subheading(escaped(t(text))); }
  // A paragraph of the report's own inline text (sub- and superscripts).
  void para(const std::string& text, bool fails = false) { add(BlockKind::kParagraph, text).fails = fails; }
  void para(const Text& text) { para(std::string(t(text))); }
  // Plain text of any length (a project file's own words, or a list the
  // report writes, such as the settlement in time): escaped, its blank lines
  // kept as paragraph breaks, its other line ends as blanks.
  void userText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\n\n", start);
      if (end == std::string::npos) end = text.size();
      std::string paragraph = text.substr(start, end - start);
      while (!paragraph.empty() && (paragraph.front() == '\n' || paragraph.front() == ' ')) paragraph.erase(0, 1);
      while (!paragraph.empty() && (paragraph.back() == '\n' || paragraph.back() == ' ')) paragraph.pop_back();
      // A line end inside a paragraph is the file's wrapping, not the text's.
      std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
      if (!paragraph.empty()) add(BlockKind::kParagraph, escaped(paragraph)).outside = true;
      start = end + 2;
    }
  }
  // A formula, or a formula with its numbers substituted: inline text
  // written here from numbers, not text from outside.
  void formula(const std::string& text) { add(BlockKind::kFormula, text); }
  void figure(const std::string& svgFile, const std::string& caption) {
    Block& b = add(BlockKind::kFigure, escaped(std::string(t({"Figura ", "Figure "})) + std::to_string(++figures_) +
                                               " \u2013 ") + caption);
    b.number = figures_;
    b.svg = svgFile;
  }
  void table(Table table) {
    Block& b = add(BlockKind::kTable, "");
    b.number = ++tables_;
    b.table = std::move(table);
  }
  void blankBox() { add(BlockKind::kBlankBox, ""); }

  void cover();

  // -- sections -----------------------------------------------------------
  void scope();
  void model();
  void inputsTable();
  void method();
  void arithmetic();
  void characteristicComparison();
  void undrainedComparison();
  void checks();
  void actions();
  void seismic();
  void projectChecks();
  void settlements();
  void stressProfile(const SettlementModel& model);
  // The settlement check with the largest U_s (one that cannot be computed
  // first of all), and its combination.
  std::pair<const CombinationResult*, const SettlementCheck*> governingSettlement() const;
  void reliability();
  void randomInputs(const ReliabilitySummary& s);
  std::string distributionText(const std::string& given) const;
  void estimatesTable(const ReliabilitySummary& s);
  void formTable(const FormResult& f, const ReliabilitySummary& s);
  void subsetTable(const SubsetResult& r);
  void charts();
  void judgement();
  void program();
  void warnings();
  void validation();
  void signature();

  // -- helpers ------------------------------------------------------------
  std::string unitText(std::string_view unit) const {
    if (unit.empty()) return "\u2013";
    if (unit == "kN/m3") return "kN/m\u00b3";
    if (unit == "kN/m2") return "kN/m\u00b2";
    if (unit == "degrees") return "\u00b0";
    return std::string(unit);
  }
  std::string verdict(bool passes) const {
    return passes ? std::string("<span class=\"pass\">") + t({"verificata", "satisfied"}) + "</span>"
                  : std::string("<span class=\"fail\">") + t({"non verificata", "not satisfied"}) + "</span>";
  }
  // The name a reader gives a combination of a code: A1+M1+R3 for NTC 2018's.
  std::string combinationName(const std::string& name) const {
    if (name.rfind("NTC2018-", 0) == 0) {
      std::string sets = name.substr(8);
      for (const char letter : {'M', 'R'}) {
        const std::size_t at = sets.find(letter);
        if (at != std::string::npos && at > 0) sets.insert(at, "+");
      }
      return sets;
    }
    return name;
  }
  // A project's combination as the engineer reads it: the action set, the
  // side of the permanent sources, the leading and the absent variable
  // actions ("A1+M1+R3, G sfavorevoli, azione principale: wind").
  std::string combinationTitle(const CombinationResult& r) const;
  std::string loadLabel(const LoadCase& l) const {
    return l.ownWeight ? t({"peso proprio fondazione e terreno di ricoprimento",
                            "weight of the footing and of the soil on it"})
                       : l.name;
  }
  // Whether a project's rows are of both analyses.
  bool bothAnalyses() const {
    bool drained = false, undrained = false;
    for (const CombinationResult& r : in_.combinations) {
      (r.analysis == Analysis::kDrained ? drained : undrained) = true;
    }
    return in_.project && drained && undrained;
  }
  // A combination's load factors, "G1=1.3 office=1.05", the footing's
  // weight named in the report's language.
  std::string factorsLabel(const std::vector<double>& factors) const {
    std::string out;
    const std::vector<LoadCase>& loads = in_.project->loads;
    for (std::size_t i = 0; i < loads.size() && i < factors.size(); ++i) {
      if (!out.empty()) out += ' ';
      out += (loads[i].ownWeight ? std::string(t({"peso proprio", "footing weight"})) : loads[i].name) + "=" +
             shortestText(factors[i]);
    }
    return out;
  }
  // A variable action's category as the code's table names it: the letter
  // of the use category, or the climatic action in the report's language.
  std::string categoryName(const std::string& key) const {
    if (key == "wind") return t({"vento", "wind"});
    if (key == "snow") return t({"neve (a quota \u2264 1000 m s.l.m.)", "snow (at most 1000 m above sea level)"});
    if (key == "snow-high") return t({"neve (a quota > 1000 m s.l.m.)", "snow (above 1000 m)"});
    if (key == "thermal") return t({"variazioni termiche", "temperature"});
    return key;
  }
  std::string settlementMethodLabel(SettlementMethod m) const {
    switch (m) {
      case SettlementMethod::kOedometric: return t({"edometrico", "oedometric"});
      case SettlementMethod::kElastic: return t({"elastico", "elastic"});
      case SettlementMethod::kSchmertmann: return "Schmertmann";
    }
    return "";
  }
  std::string analysisName(Analysis a) const {
    return a == Analysis::kUndrained ? t({"non drenata", "undrained"}) : t({"drenata", "drained"});
  }
  // Why a check has no verdict, in words.
  std::string reasonText(const std::string& failedAt, const FloatFailure& failure) const;
  bool ntc() const {
    return in_.limitStates && in_.factorsFile.empty() && in_.limitStates->code.family == CodeFamily::kNtc2018;
  }
  bool eurocode() const {
    return in_.limitStates && in_.factorsFile.empty() && in_.limitStates->code.family == CodeFamily::kEurocode7;
  }
  std::string codeName() const;
  // Where the partial factors come from, other than NTC 2018's tables: EN
  // 1997-1 Annex A, or the --factors file with its SHA-256.
  std::string factorsOrigin() const {
    if (eurocode()) {
      return std::string(t({"Coefficienti parziali di EN 1997-1 Appendice A (Tab. A.3, A.4, A.5), ",
                            "Partial factors of EN 1997-1 Annex A (Tab. A.3, A.4, A.5), "})) +
             codeName() + ".";
    }
    return std::string(t({"Coefficienti parziali dal file ", "Partial factors from the file "})) + in_.factorsFile +
           " (SHA-256 " + in_.factorsDigest + ").";
  }
  // The combinations checked against a resistance, and whether all pass.
  bool allPass() const {
    bool any = false;
    for (const CombinationResult& r : in_.combinations) {
      if (!r.checked) continue;
      any = true;
      if (!r.passes) return false;
    }
    return any;
  }
  void combinationFormulas(const CombinationResult& r, const Combination& c, bool project);
  // An isolated footing (isolated_sections.cpp).
  bool isolated() const { return in_.limitStates && in_.limitStates->isolated.has_value(); }
  double footingLength() const;
  bool vesicMethod() const;
  void isolatedMethod();
  void isolatedFormulas(const CombinationResult& r, const Combination& c);
  void footingPlan();
  void liquefaction();
  void rigidityFormula(const BearingResults& f);
  void resultsTable();
  void overturning();
  void weakerLayers();
  void weakerLayerFormula(const CombinationResult& r);

  const ReportInput& in_;
  Document doc_;
  int number_ = 0, tables_ = 0, figures_ = 0, programSection_ = 0;
};

}  // namespace korvanel::study::report
