// SPDX-License-Identifier: Apache-2.0
// The calculation report as its sections write it: the page model (blocks
// of known height placed whole on A4 pages), the tables and their measure,
// and the Report. Its layout is defined in report_layout.cpp, its sections
// by kind of report in report_case.cpp, report_checks.cpp, report_project.cpp,
// report_settlements.cpp and report_reliability.cpp, and the closing ones in
// report_annexes.cpp. Internal to the output library: html_report.h is its
// interface.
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
#include "study/output/html_report.h"
#include "study/output/svg.h"
#include "study/output/text_width.h"

namespace korvanel::study::report_html {

// A value with the calculator's digits: 3 decimals for factors, ratios,
// lengths and unit weights, 2 for pressures, stresses, moduli and indices.
inline std::string factor(double v) { return formatReal(v, 0, 3); }
inline std::string pressure(double v) { return formatReal(v, 0, 2); }
// An input as given: the shortest text that reads back to the same double.
inline std::string given(double v) { return shortestText(v); }
inline std::string escaped(const std::string& s) { return xmlText(s); }
// Where the program's section number goes, once the sections are numbered:
// markup no escaped text can hold (its '<' is "&lt;"), so that text from
// outside (the designer's words, a title, a path) is printed as it is. Its
// two digits stand for the number while the block's height is measured.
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

// A distribution as the report's language names it, with its parameters as
// given: "normale (media 32, dev. std. 2)" for "normal(32,2)".

// ---------------------------------------------------------------------------
// The page layout. Chromium cannot number the pages of a table of contents
// (no target-counter), so the report lays out its own pages: every block
// (heading, paragraph, formula, table with its caption and note, figure) has
// a height estimated from the fonts' metrics and the style below, always
// from above, and is placed whole on an A4 page; a block that would pass the
// page's foot starts the next. A table taller than a page is cut between
// rows, its header repeated. The table of contents then knows each section's
// page, and no table is parted from its note.

inline constexpr double kPt = 25.4 / 72;             // mm
inline constexpr double kContentWidth = 178;         // A4 210 mm less 16 mm each side
inline constexpr double kPageBudget = 253;           // of 259 mm (297 less 18 and 20), the rest a reserve
inline constexpr double kBodyLine = 5.0;             // mm: 10.5 pt on 5 mm lines
inline constexpr double kBodyFont = 10.5;
inline constexpr double kTableLine = 4.0;            // mm: 9 pt on 4 mm lines
inline constexpr double kTableFont = 9;
inline constexpr double kCellPadding = 2 * 1.8 + 0.6;  // mm across a cell: padding and border
inline constexpr double kSmallLine = 3.4;            // mm: a wide table's 7.5 pt on 3.4 mm lines
inline constexpr double kSmallFont = 7.5;
inline constexpr double kSmallPadding = 2 * 1.0 + 0.6;
inline constexpr double kSafety = 1.06;              // on every measured width
inline constexpr double kMinimumText = 30;           // mm: a column of text narrowed to fit, unless its words are shorter

// The width in mm of `text` at `em` mm to the em, from the font's advances,
// or a monospaced face's 0.602 em a character; with the safety margin.
double measuredWidth(std::string_view text, double em, Face face, bool mono);
// The lines `plain` takes in `width` mm at `fontPt` in `face`, filled as a
// browser fills them (report_layout.cpp).
int linesFor(std::string_view plain, double width, double fontPt, Face face, bool mono = false);
// The text a reader sees of `html`: tags dropped, entities decoded.
std::string plainOf(std::string_view html);

struct Block {
  std::string html;
  double height = 0;          // mm
  bool keepWithNext = false;  // a heading stays with what follows it
  bool newPage = false;       // starts a page (an annex)
  int section = 0;            // a section's heading: its number
};

// A cell of a table: markup, right-aligned in monospace when numeric.
struct Cell {
  std::string html;
  bool numeric = false;
};

struct Table {
  std::string caption;  // markup, after "Tabella N – "
  std::vector<std::string> head;  // markup
  std::vector<std::vector<Cell>> rows;
  std::string note;  // markup, under the table
};

// The report's style sheet (report_layout.cpp).
extern const char* const kStyle;

class Report {
 public:
  explicit Report(const ReportInput& in) : in_(in) {}
  std::string render();

 private:
  const char* t(const Text& text) const { return pick(in_.language, text); }
  // A date YYYY-MM-DD as a document writes it: "4 gennaio 2027" ("1°" for
  // the first of a month), "4 January 2027"; anything else as it is.
  std::string dateInWords(const std::string& iso) const;
  // A factor with one decimal, in the sentence's language: "2,3" or "2.3".
  std::string oneDecimal(double v) const {
    std::string text = formatReal(v, 0, 1);
    if (italian()) std::replace(text.begin(), text.end(), '.', ',');
    return text;
  }
  bool italian() const { return in_.language == Language::kItalian; }

  // -- blocks -------------------------------------------------------------
  void add(std::string html, double height, bool keepWithNext = false) {
    Block b;
    b.html = std::move(html);
    b.height = height;
    b.keepWithNext = keepWithNext;
    blocks_.push_back(std::move(b));
  }
  // A numbered section, or an annex (its own title, on a new page): a
  // heading of the contents either way.
  void section(const Text& title) {
    heading(std::to_string(number_ + 1) + ". " + t(title), false);
  }
  void annex(const Text& title) { heading(t(title), true); }
  void heading(const std::string& text, bool newPage) {
    ++number_;
    titles_.push_back(text);
    Block b;
    b.html = "<h2 id=\"s" + std::to_string(number_) + "\">" + escaped(text) + "</h2>\n";
    b.height = 5 + 2.5 + 1 + 6.5 * linesFor(text, kContentWidth, 13, Face::kSerif);
    b.keepWithNext = true;
    b.newPage = newPage;
    b.section = number_;
    blocks_.push_back(std::move(b));
  }
  void subheading(const std::string& html) {
    add("<h3>" + html + "</h3>\n", 3 + 1.5 + 5.5 * linesFor(plainOf(html), kContentWidth, 11, Face::kSerif), true);
  }
  void subheading(const Text& text) { subheading(escaped(t(text))); }
  // A paragraph of the report's own markup (sub- and superscripts).
  void para(const std::string& html, const char* cls = nullptr) {
    add(std::string("<p") + (cls ? std::string(" class=\"") + cls + "\"" : "") + ">" + html + "</p>\n",
        2 + kBodyLine * linesFor(plainOf(html), kContentWidth, kBodyFont, Face::kSerif));
  }
  void para(const Text& text) { para(std::string(t(text))); }
  // Plain text of any length (a project file's own words, or a list the
  // report writes, such as the settlement in time): escaped, its blank lines
  // kept as paragraph breaks, its other line ends as blanks, cut into blocks
  // that fit a page.
  void userText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\n\n", start);
      if (end == std::string::npos) end = text.size();
      std::string paragraph = text.substr(start, end - start);
      while (!paragraph.empty() && (paragraph.front() == '\n' || paragraph.front() == ' ')) paragraph.erase(0, 1);
      while (!paragraph.empty() && (paragraph.back() == '\n' || paragraph.back() == ' ')) paragraph.pop_back();
      // A paragraph longer than a page would not fit a block: cut at a line.
      while (!paragraph.empty()) {
        std::size_t cut = paragraph.size();
        while (cut > 1 &&
               linesFor(paragraph.substr(0, cut), kContentWidth, kBodyFont, Face::kSerif) * kBodyLine > kPageBudget / 2) {
          cut /= 2;
          // At a blank if there is one, never inside a character.
          const std::size_t blank = paragraph.rfind(' ', cut);
          if (blank != std::string::npos && blank > 0) cut = blank;
          while (cut > 1 && (static_cast<unsigned char>(paragraph[cut]) & 0xC0) == 0x80) --cut;
        }
        std::string piece = paragraph.substr(0, cut);
        paragraph.erase(0, cut);
        // A line end inside a paragraph is the file's wrapping, not the text's.
        std::replace(piece.begin(), piece.end(), '\n', ' ');
        add("<p>" + escaped(piece) + "</p>\n", 2 + kBodyLine * linesFor(piece, kContentWidth, kBodyFont, Face::kSerif));
      }
      start = end + 2;
    }
  }
  // A formula, or a formula with its numbers substituted: markup written
  // here from numbers, not text from outside.
  void formula(const std::string& html) {
    add("<p class=\"f\">" + html + "</p>\n",
        1 + kBodyLine * linesFor(plainOf(html), kContentWidth - 4, kBodyFont, Face::kSerif));
  }
  void figure(const std::string& svgFile, const std::string& caption) {
    std::string svg = svgFile;
    // Inline in the document: no XML declaration of its own.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    double width = 800, height = 500;
    const std::size_t viewBox = svg.find("viewBox=\"");
    if (viewBox != std::string::npos) {
      std::sscanf(svg.c_str() + viewBox + 9, "%*f %*f %lf %lf", &width, &height);
    }
    ++figures_;
    const std::string label = std::string(t({"Figura ", "Figure "})) + std::to_string(figures_) + " \u2013 ";
    add("<figure>" + svg + "<figcaption>" + escaped(label) + caption + "</figcaption></figure>\n",
        4 + kContentWidth * height / width + 1 + 4.5 * linesFor(label + plainOf(caption), kContentWidth, 9.5, Face::kSerif));
  }
  void table(const Table& table);
  // The widths of the columns (mm) at `font` pt with `padding` mm across a
  // cell; `squeezed` when numbers had to be narrowed below their width.
  static std::vector<double> columnWidths(const Table& table, double font, double padding, bool& squeezed);

  std::string layout();
  std::string cover();
  std::string contents(const std::vector<int>& sectionPages);

  // -- sections -----------------------------------------------------------
  void scope();
  void model();
  void inputsTable();
  void method();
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
  void overturning();
  void weakerLayers();
  void weakerLayerFormula(const CombinationResult& r);

  const ReportInput& in_;
  std::vector<Block> blocks_;
  std::vector<std::string> titles_;
  int number_ = 0, tables_ = 0, figures_ = 0, programSection_ = 0;
};

}  // namespace korvanel::study::report_html
