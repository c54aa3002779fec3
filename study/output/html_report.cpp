// SPDX-License-Identifier: Apache-2.0
#include "study/output/html_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "console/format_real.h"
#include "model/fields.h"
#include "study/core/check_failures.h"
#include "study/core/warnings.h"
#include "study/design/independent_checks.h"
#include "study/output/csv.h"
#include "study/output/svg.h"
#include "study/output/text_width.h"

namespace korvanel::study {
namespace {

// A value with the calculator's digits: 3 decimals for factors, ratios,
// lengths and unit weights, 2 for pressures, stresses, moduli and indices.
std::string factor(double v) { return formatReal(v, 0, 3); }
std::string pressure(double v) { return formatReal(v, 0, 2); }
// An input as given: the shortest text that reads back to the same double.
std::string given(double v) { return shortestText(v); }
std::string escaped(const std::string& s) { return xmlText(s); }

// ---------------------------------------------------------------------------
// The page layout. Chromium cannot number the pages of a table of contents
// (no target-counter), so the report lays out its own pages: every block
// (heading, paragraph, formula, table with its caption and note, figure) has
// a height estimated from the fonts' metrics and the style below, always
// from above, and is placed whole on an A4 page; a block that would pass the
// page's foot starts the next. A table taller than a page is cut between
// rows, its header repeated. The table of contents then knows each section's
// page, and no table is parted from its note.

constexpr double kPt = 25.4 / 72;             // mm
constexpr double kContentWidth = 178;         // A4 210 mm less 16 mm each side
constexpr double kPageBudget = 253;           // of 259 mm (297 less 18 and 20), the rest a reserve
constexpr double kBodyLine = 5.0;             // mm: 10.5 pt on 5 mm lines
constexpr double kBodyFont = 10.5;
constexpr double kTableLine = 4.0;            // mm: 9 pt on 4 mm lines
constexpr double kTableFont = 9;
constexpr double kCellPadding = 2 * 1.8 + 0.6;  // mm across a cell: padding and border
constexpr double kSmallLine = 3.4;            // mm: a wide table's 7.5 pt on 3.4 mm lines
constexpr double kSmallFont = 7.5;
constexpr double kSmallPadding = 2 * 1.0 + 0.6;
constexpr double kSafety = 1.06;              // on every measured width
constexpr double kMinimumText = 30;           // mm: a column of text narrowed to fit, unless its words are shorter

// The width in mm of `text` at `em` mm to the em, from the font's advances,
// or a monospaced face's 0.602 em a character; with the safety margin.
double measuredWidth(std::string_view text, double em, Face face, bool mono) {
  if (mono) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<double>(n) * 0.602 * em * kSafety;
  }
  return textWidthEm(text, face) * em * kSafety;
}

// The lines `plain` takes in `width` mm at `fontPt` in `face`, filled as a
// browser fills them: a line breaks at a blank or after a hyphen (not after a
// slash before a letter), and a piece wider than the line is cut wherever it
// must be.
int linesFor(std::string_view plain, double width, double fontPt, Face face, bool mono = false) {
  const double em = fontPt * kPt;
  const auto measure = [&](std::string_view w) { return measuredWidth(w, em, face, mono); };
  const double space = measure(" ");
  int lines = 1;
  double used = 0;
  bool blank = false;  // a blank before the next piece
  std::size_t start = 0;
  while (start < plain.size()) {
    std::size_t end = plain.find_first_of(" \n-", start);
    const bool separator = end != std::string_view::npos;
    if (!separator) end = plain.size();
    const char at = separator ? plain[end] : ' ';
    // A hyphen stays with the piece before it.
    const std::size_t pieceEnd = separator && at == '-' ? end + 1 : end;
    double w = measure(plain.substr(start, pieceEnd - start));
    const double gap = blank ? space : 0;
    if (used > 0 && used + gap + w > width) {
      ++lines;
      used = 0;
    }
    while (w > width) {  // a long piece cut across lines
      ++lines;
      w -= width;
    }
    used += (used > 0 ? gap : 0) + w;
    if (separator && at == '\n') {
      ++lines;
      used = 0;
    }
    blank = separator && at == ' ';
    start = pieceEnd + (separator && (at == ' ' || at == '\n') ? 1 : 0);
  }
  return lines;
}

// The text a reader sees of `html`: tags dropped, entities decoded.
std::string plainOf(std::string_view html) {
  std::string text;
  bool tag = false;
  for (const char c : html) {
    if (c == '<') tag = true;
    if (!tag) text += c;
    if (c == '>') tag = false;
  }
  for (const auto& [entity, ch] : std::array<std::pair<const char*, const char*>, 4>{
           {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}}) {
    const std::string e = entity;
    for (std::size_t at = text.find(e); at != std::string::npos; at = text.find(e, at + 1)) text.replace(at, e.size(), ch);
  }
  return text;
}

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

constexpr const char* kStyle = R"(
body { font-family: "DejaVu Serif", Georgia, serif; font-size: 10.5pt; line-height: 5mm; color: #111;
       max-width: 178mm; margin: 0 auto; padding: 0; }
.page { break-after: page; }
.page:last-child { break-after: auto; }
h1 { font-size: 20pt; line-height: 9mm; margin: 0 0 4mm 0; }
h2 { font-size: 13pt; line-height: 6.5mm; margin: 5mm 0 2.5mm 0; border-bottom: 1px solid #999; break-after: avoid; }
h3 { font-size: 11pt; line-height: 5.5mm; margin: 3mm 0 1.5mm 0; break-after: avoid; }
p { margin: 0 0 2mm 0; }
sub, sup { line-height: 0; }
p.f { margin: 0 0 1mm 4mm; }
div.t { margin: 2mm 0 3mm 0; break-inside: avoid; }
p.cap { font-size: 9.5pt; line-height: 4.5mm; font-weight: bold; margin: 0 0 1mm 0; }
p.note { font-size: 9pt; line-height: 4mm; margin: 1mm 0 0 0; }
table { border-collapse: collapse; table-layout: fixed; width: 100%; font-size: 9pt; line-height: 4mm; }
th, td { border: 0.3mm solid #999; padding: 0.3mm 1.8mm; text-align: left; vertical-align: top;
         overflow-wrap: anywhere; }
th { background: #e8e8e8; }
td.n { text-align: right; font-family: "DejaVu Sans Mono", monospace; }
table.s { font-size: 7.5pt; line-height: 3.4mm; }
table.s th, table.s td { padding: 0.3mm 1mm; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt; overflow-wrap: anywhere; }
.pass { font-weight: bold; }
.fail { font-weight: bold; text-decoration: underline; }
figure { margin: 2mm 0; break-inside: avoid; }
figure svg { width: 100%; height: auto; display: block; }
figcaption { font-size: 9.5pt; line-height: 4.5mm; font-weight: bold; margin-top: 1mm; }
.cover { text-align: center; padding-top: 30mm; }
.cover p.kind { font-size: 12pt; letter-spacing: 0.5mm; margin-bottom: 20mm; }
.cover table { width: 140mm; margin: 25mm auto 0 auto; font-size: 10.5pt; line-height: 5mm; }
.cover td { text-align: left; padding: 1.5mm 2mm; }
.toc td { border: none; border-bottom: 0.2mm dotted #999; padding: 1mm 1mm; font-size: 10.5pt; line-height: 5mm; }
.toc td.n { width: 15mm; }
.sign td { height: 30mm; vertical-align: top; }
@page { size: A4; margin: 18mm 16mm 20mm 16mm;
        @bottom-center { content: counter(page) " / " counter(pages); font-size: 9pt; } }
)";

class Report {
 public:
  explicit Report(const ReportInput& in) : in_(in) {}
  std::string render();

 private:
  const char* t(const Text& text) const { return pick(in_.language, text); }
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
  // Text from outside (a project file's own words): escaped, its blank lines
  // kept as paragraph breaks, its other line ends as blanks.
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

std::vector<double> Report::columnWidths(const Table& table, double font, double padding, bool& squeezed) {
  const std::size_t n = table.head.size();
  const double em = font * kPt;
  squeezed = false;
  // What a column needs without wrapping (`natural`), and its longest word
  // (`least`): a column of numbers never wraps a number, its heading may
  // wrap between words.
  std::vector<double> natural(n, 8), least(n, 8);
  std::vector<bool> numeric(n, !table.rows.empty());
  const auto longestWord = [&](const std::string& plain, double scale) {
    double widest = 0;
    std::size_t start = 0;
    while (start <= plain.size()) {
      std::size_t end = plain.find(' ', start);
      if (end == std::string::npos) end = plain.size();
      widest = std::max(widest, textWidthEm(std::string_view(plain).substr(start, end - start), Face::kSerif) * em * scale);
      start = end + 1;
    }
    return widest * kSafety + padding;
  };
  for (const auto& row : table.rows) {
    for (std::size_t j = 0; j < n; ++j) numeric[j] = numeric[j] && j < row.size() && row[j].numeric;
  }
  for (std::size_t j = 0; j < n; ++j) {
    const std::string plain = plainOf(table.head[j]);
    // Headings are bold: a tenth and a half wider than the regular face.
    least[j] = std::max(least[j], longestWord(plain, 1.15));
    if (!numeric[j]) natural[j] = std::max(natural[j], textWidthEm(plain, Face::kSerif) * em * 1.15 * kSafety + padding);
  }
  for (const auto& row : table.rows) {
    for (std::size_t j = 0; j < n && j < row.size(); ++j) {
      const std::string plain = plainOf(row[j].html);
      const double w = measuredWidth(plain, em, Face::kSerif, row[j].numeric) + padding;
      natural[j] = std::max(natural[j], w);
      // A verdict is bold.
      least[j] = std::max(least[j], row[j].numeric ? w : longestWord(plain, 1.15));
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (numeric[j]) natural[j] = std::max(natural[j], least[j]);
  }
  double sum = 0;
  for (const double w : natural) sum += w;
  std::vector<double> widths(n);
  if (sum <= kContentWidth) {
    for (std::size_t j = 0; j < n; ++j) widths[j] = natural[j] * kContentWidth / sum;
    return widths;
  }
  // Too wide: columns of numbers and columns narrower than a fair share keep
  // their width; the others share the rest in proportion to what they would
  // take, never below their longest word.
  std::vector<bool> fixed = numeric;
  double room = kContentWidth;
  for (std::size_t j = 0; j < n; ++j) {
    if (fixed[j]) room -= natural[j];
  }
  for (bool changed = true; changed;) {
    changed = false;
    std::size_t open = 0;
    for (std::size_t j = 0; j < n; ++j) open += fixed[j] ? 0 : 1;
    if (open == 0) break;
    const double share = room / static_cast<double>(open);
    for (std::size_t j = 0; j < n; ++j) {
      if (!fixed[j] && natural[j] <= share) {
        fixed[j] = true;
        room -= natural[j];
        changed = true;
      }
    }
  }
  double wide = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (!fixed[j]) wide += natural[j];
  }
  for (std::size_t j = 0; j < n; ++j) {
    widths[j] = fixed[j] ? natural[j] : std::max(least[j], std::max(room, 0.0) * natural[j] / wide);
  }
  // Whatever the least widths ask beyond the page is taken back from the
  // text columns first (a long name breaks anywhere), then from all; the
  // wrapping estimate follows the widths as printed.
  double total = 0, text = 0;
  for (std::size_t j = 0; j < n; ++j) {
    total += widths[j];
    if (!numeric[j]) text += widths[j] - std::min(widths[j], std::min(least[j], kMinimumText));
  }
  if (total > kContentWidth && text > 0) {
    const double cut = std::min(1.0, (total - kContentWidth) / text);
    for (std::size_t j = 0; j < n; ++j) {
      if (!numeric[j]) widths[j] -= cut * (widths[j] - std::min(widths[j], std::min(least[j], kMinimumText)));
    }
    total = 0;
    for (const double w : widths) total += w;
  }
  if (total > kContentWidth) {
    squeezed = true;
    for (double& w : widths) w *= kContentWidth / total;
  }
  return widths;
}

void Report::table(const Table& table) {
  ++tables_;
  // A table too wide for its numbers at 9 pt is set at 7.5 pt, closer.
  bool squeezed = false;
  std::vector<double> widths = columnWidths(table, kTableFont, kCellPadding, squeezed);
  const bool small = squeezed;
  if (small) widths = columnWidths(table, kSmallFont, kSmallPadding, squeezed);
  const double font = small ? kSmallFont : kTableFont;
  const double line = small ? kSmallLine : kTableLine;
  const double padding = small ? kSmallPadding : kCellPadding;
  const auto rowHeight = [&](const std::vector<std::string>& plain, const std::vector<bool>& numeric, bool head) {
    int lines = 1;
    for (std::size_t j = 0; j < plain.size() && j < widths.size(); ++j) {
      lines = std::max(lines, linesFor(plain[j], widths[j] - padding, font * (head ? 1.15 : 1), Face::kSerif, numeric[j]));
    }
    return line * lines + 0.6 + 0.3;
  };
  std::string colgroup = "<colgroup>";
  for (const double w : widths) {
    char width[32];
    std::snprintf(width, sizeof width, "%.2f", 100 * w / kContentWidth);
    colgroup += std::string("<col style=\"width:") + width + "%\"/>";
  }
  colgroup += "</colgroup>\n";
  std::string headHtml = "<tr>";
  std::vector<std::string> headPlain;
  for (const std::string& h : table.head) {
    headHtml += "<th>" + h + "</th>";
    headPlain.push_back(plainOf(h));
  }
  headHtml += "</tr>\n";
  const double headHeight = rowHeight(headPlain, std::vector<bool>(headPlain.size(), false), true);
  const std::string label = std::string(t({"Tabella ", "Table "})) + std::to_string(tables_);
  const std::string caption = escaped(label) + " \u2013 " + table.caption;
  const double captionHeight = 1 + 4.5 * linesFor(plainOf(caption), kContentWidth, 9.5, Face::kSerif);
  const double noteHeight =
      table.note.empty() ? 0 : 1 + kTableLine * linesFor(plainOf(table.note), kContentWidth, kTableFont, Face::kSerif);
  std::vector<std::string> rowsHtml;
  std::vector<double> rowHeights;
  for (const auto& row : table.rows) {
    std::string html = "<tr>";
    std::vector<std::string> plain;
    std::vector<bool> numeric;
    for (const Cell& c : row) {
      html += (c.numeric ? "<td class=\"n\">" : "<td>") + c.html + "</td>";
      plain.push_back(plainOf(c.html));
      numeric.push_back(c.numeric);
    }
    rowsHtml.push_back(html + "</tr>\n");
    rowHeights.push_back(rowHeight(plain, numeric, false));
  }
  // One block a page at most; a part after the first says it continues.
  std::size_t next = 0;
  bool first = true;
  do {
    double height = 5 + captionHeight + headHeight;
    std::string body;
    std::size_t end = next;
    while (end < rowsHtml.size()) {
      const bool last = end + 1 == rowsHtml.size();
      const double more = rowHeights[end] + (last ? noteHeight : 0);
      if (end > next && height + more > kPageBudget) break;
      height += more;
      body += rowsHtml[end];
      ++end;
    }
    std::string html = "<div class=\"t\"><p class=\"cap\">" + caption +
                       (first ? "" : escaped(t({" (segue)", " (continued)"}))) + "</p>\n<table" +
                       (small ? " class=\"s\"" : "") + ">" + colgroup +
                       headHtml + body + "</table>\n";
    if (end == rowsHtml.size() && !table.note.empty()) html += "<p class=\"note\">" + table.note + "</p>\n";
    html += "</div>\n";
    add(std::move(html), height);
    next = end;
    first = false;
  } while (next < rowsHtml.size());
}

std::string Report::layout() {
  // Page 1 the cover, page 2 the contents; the blocks from page 3.
  std::vector<std::vector<const Block*>> pages(1);
  std::vector<int> sectionPages(static_cast<std::size_t>(number_) + 1, 0);
  double used = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const Block& b = blocks_[i];
    double need = b.height;
    // A heading with the first block after it (or a part of that block
    // that fits: a heading is never the last line of a page).
    for (std::size_t k = i; k < blocks_.size() && blocks_[k].keepWithNext && k + 1 < blocks_.size(); ++k) {
      need += std::min(blocks_[k + 1].height, kPageBudget / 2);
    }
    if (!pages.back().empty() && (b.newPage || used + need > kPageBudget)) {
      pages.emplace_back();
      used = 0;
    }
    pages.back().push_back(&b);
    used += b.height;
    if (b.section > 0) sectionPages[static_cast<std::size_t>(b.section)] = static_cast<int>(pages.size()) + 2;
  }
  std::string html = cover() + contents(sectionPages);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    html += "<div class=\"page\">\n";
    for (const Block* b : pages[p]) html += b->html;
    html += "</div>\n";
  }
  return html;
}

std::string Report::contents(const std::vector<int>& sectionPages) {
  std::string html = "<div class=\"page toc\">\n<h2>" + escaped(t({"Indice", "Contents"})) + "</h2>\n<table>\n";
  html += "<colgroup><col style=\"width:88%\"/><col style=\"width:12%\"/></colgroup>\n";
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    html += "<tr><td>" + escaped(titles_[i]) + "</td><td class=\"n\">" +
            std::to_string(sectionPages[i + 1]) + "</td></tr>\n";
  }
  return html + "</table>\n</div>\n";
}

std::string Report::codeName() const {
  if (!in_.limitStates) return "";
  if (!in_.factorsFile.empty()) return t({"coefficienti parziali dal file ", "partial factors from the file "}) + in_.factorsFile;
  const DesignCode& code = in_.limitStates->code;
  if (code.family != CodeFamily::kFile) return t({code.italian, code.english});
  return code.name;
}

std::string Report::reasonText(const std::string& failedAt, const FloatFailure& failure) const {
  // A sign refused is named only when the engine did not stop first.
  const CheckFailureInfo* reason = findCheckFailure(failedAt);
  const bool sign = reason != nullptr &&
                    (reason->failure == CheckFailure::kNegativeH || reason->failure == CheckFailure::kNegativeEcc);
  if (reason != nullptr && !sign) return t({reason->italian, reason->english});
  if (failedAt.rfind(kWeakerLayerFailurePrefix, 0) == 0) {
    const std::string where = failedAt.substr(kWeakerLayerFailurePrefix.size());
    return std::string(t({"carico limite dello strato pi\u00f9 debole non calcolabile (",
                          "the weaker layer's limit pressure cannot be computed ("})) +
           (where == checkFailureCode(CheckFailure::kKinematicFactorUndefined)
                ? std::string("k<sub>h</sub> \u2265 tan \u03c6")
                : escaped(where)) +
           ")";
  }
  if (failure.code != 0) {
    return std::string(t({"calcolo interrotto in ", "computation stopped at "})) + escaped(std::string(siteName(failure.site))) +
           t({" (codice ", " (code "}) + std::to_string(failure.code) + ")";
  }
  if (!failedAt.empty()) {
    const CheckFailureInfo& refused = checkFailureInfo(CheckFailure::kNegativeH);
    return t({refused.italian, refused.english});
  }
  return "";
}

std::string Report::cover() {
  std::string html = "<div class=\"page cover\">\n<p class=\"kind\">" +
                     escaped(t({"RELAZIONE DI CALCOLO GEOTECNICA", "GEOTECHNICAL CALCULATION REPORT"})) + "</p>\n<h1>" +
                     escaped(in_.title) + "</h1>\n<p>" +
                     escaped(t({"Fondazione superficiale nastriforme: carico limite e verifiche",
                                "Shallow strip foundation: bearing resistance and checks"})) +
                     "</p>\n<table>\n<colgroup><col style=\"width:30%\"/><col style=\"width:70%\"/></colgroup>\n";
  const auto line = [&](const Text& label, const std::string& value) {
    html += "<tr><th>" + escaped(t(label)) + "</th><td>" + escaped(value.empty() ? "\u2013" : value) + "</td></tr>\n";
  };
  line({"Progetto", "Project"}, in_.projectName);
  line({"Sito", "Site"}, in_.site);
  line({"Progettista", "Designer"}, in_.engineer);
  line({"Data", "Date"}, in_.date);
  line({"Norma", "Code"}, in_.limitStates ? codeName()
                                          : t({"nessuna: confronto con i valori caratteristici",
                                               "none: comparison with the characteristic values"}));
  line({"Codice di calcolo", "Program"}, in_.program + " " + in_.version);
  return html + "</table>\n</div>\n";
}

void Report::scope() {
  section({"Premessa e normativa di riferimento", "Scope and references"});
  std::string text = t({"La presente relazione riporta il calcolo del carico limite della fondazione superficiale "
                        "nastriforme descritta nel seguito",
                        "This report gives the bearing resistance of the shallow strip foundation described below"});
  if (in_.project) {
    text += t({", le combinazioni delle azioni e le verifiche geotecniche agli stati limite",
               ", the combinations of actions and the geotechnical limit-state checks"});
  } else if (in_.limitStates) {
    text += t({" e la verifica geotecnica allo stato limite ultimo (GEO)",
               " and its geotechnical ultimate limit-state (GEO) check"});
  } else {
    text += t({" e il confronto tra la pressione applicata e il carico limite con i valori caratteristici, che non "
               "\u00e8 una verifica secondo NTC 2018",
               " and the comparison of the applied pressure with the limit pressure on the characteristic values, "
               "which is not a check under NTC 2018 or EN 1997-1"});
  }
  if (in_.reliability) text += t({", con un'analisi di affidabilit\u00e0", ", with a reliability analysis"});
  text += t({". I calcoli sono eseguiti con il codice di calcolo identificato al \u00a7", ". The computations are made "
             "by the program identified in \u00a7"});
  para(escaped(text) + "{program}.");
  std::vector<std::string> refs;
  if (ntc()) {
    refs.push_back(t({"D.M. 17 gennaio 2018, Aggiornamento delle \u00abNorme tecniche per le costruzioni\u00bb "
                      "(NTC 2018): \u00a72.5 e \u00a72.6 (azioni e combinazioni), \u00a76.2 e \u00a76.4.2 "
                      "(fondazioni superficiali, Tab. 6.2.I, 6.2.II, 6.4.I), \u00a710.2 (elaborazioni con codici "
                      "di calcolo)",
                      "Italian building code NTC 2018 (D.M. 17 January 2018): \u00a72.5 and \u00a72.6 (actions and "
                      "combinations), \u00a76.2 and \u00a76.4.2 (shallow foundations, Tab. 6.2.I, 6.2.II, 6.4.I), "
                      "\u00a710.2 (calculations by computer)"}));
    if (in_.project && in_.project->seismic) {
      refs.back() += t({"; \u00a73.2 e \u00a77.11 (azione sismica, Tab. 3.2.IV, 3.2.V, 7.11.I, 7.11.II)",
                        "; \u00a73.2 and \u00a77.11 (seismic action, Tab. 3.2.IV, 3.2.V, 7.11.I, 7.11.II)"});
    }
    refs.push_back(t({"Circolare 21 gennaio 2019, n. 7 C.S.LL.PP., Istruzioni per l'applicazione delle NTC 2018 "
                      "(C6.4.2, C10.2)",
                      "Circolare 21 January 2019, n. 7 C.S.LL.PP., instructions for NTC 2018 (C6.4.2, C10.2)"}));
  } else if (eurocode()) {
    refs.push_back(t({"EN 1990:2002, Criteri generali di progettazione strutturale (\u00a76.4.3, Tab. A1.1, A1.2)",
                      "EN 1990:2002, Basis of structural design (\u00a76.4.3, Tab. A1.1, A1.2)"}));
    refs.push_back(t({"EN 1997-1:2004, Progettazione geotecnica, Parte 1 (\u00a72.4, \u00a76, Appendice A: Tab. A.3, "
                      "A.4, A.5; Appendice D)",
                      "EN 1997-1:2004, Geotechnical design, Part 1 (\u00a72.4, \u00a76, Annex A: Tab. A.3, A.4, A.5; "
                      "Annex D)"}));
  } else if (!in_.factorsFile.empty()) {
    refs.push_back(std::string(t({"Coefficienti parziali dal file ", "Partial factors from the file "})) + in_.factorsFile +
                   " (SHA-256 " + in_.factorsDigest + ")");
  }
  refs.push_back(t({"Vesi\u0107 A. S. (1975), Bearing capacity of shallow foundations, in Winterkorn e Fang (a cura "
                    "di), Foundation Engineering Handbook, cap. 3 (fattori di capacit\u00e0 portante, inclinazione del "
                    "carico e del piano campagna, indice di rigidezza)",
                    "Vesi\u0107 A. S. (1975), Bearing capacity of shallow foundations, in Winterkorn and Fang (eds.), "
                    "Foundation Engineering Handbook, ch. 3 (bearing capacity, load and ground inclination factors, "
                    "rigidity index)"}));
  if (in_.project && in_.project->settlement) {
    refs.push_back(t({"Poulos H. G., Davis E. H. (1974), Elastic solutions for soil and rock mechanics; Schmertmann "
                      "J. H., Hartman J. P., Brown P. R. (1978), Improved strain influence factor diagrams (cedimenti)",
                      "Poulos H. G., Davis E. H. (1974), Elastic solutions for soil and rock mechanics; Schmertmann "
                      "J. H., Hartman J. P., Brown P. R. (1978), Improved strain influence factor diagrams "
                      "(settlements)"}));
  }
  if (in_.project && in_.project->seismic) {
    refs.push_back(t({"Paolucci R., Pecker A. (1997), Seismic bearing capacity of shallow strip foundations on dry "
                      "soils (fattori cinematici)",
                      "Paolucci R., Pecker A. (1997), Seismic bearing capacity of shallow strip foundations on dry "
                      "soils (kinematic factors)"}));
  }
  for (const std::string& r : refs) para("\u2013 " + escaped(r));
}

void Report::model() {
  section({"Modello geotecnico e valori caratteristici", "Geotechnical model and characteristic values"});
  subheading(Text{"Modello geotecnico", "Geotechnical model"});
  if (!in_.modelDescription.empty()) {
    userText(in_.modelDescription);
  } else {
    para(Text{"Il file di ingresso non descrive il modello geotecnico: terreno omogeneo sotto il piano di posa, con i "
              "parametri della tabella seguente. La descrizione del modello (NTC 2018 \u00a76.2.2) \u00e8 a cura del "
              "progettista.",
              "The input file does not describe the geotechnical model: homogeneous soil under the base, with the "
              "parameters of the table below. Describing the model (NTC 2018 \u00a76.2.2) is the designer's task."});
  }
  subheading(Text{"Scelta dei valori caratteristici", "Choice of the characteristic values"});
  if (!in_.characteristicValues.empty()) {
    userText(in_.characteristicValues);
  } else {
    para(Text{"Il file di ingresso non indica come sono stati scelti i valori caratteristici (NTC 2018 \u00a76.2.2): "
              "i valori della tabella sono assunti come tali dal progettista.",
              "The input file does not say how the characteristic values were chosen (NTC 2018 \u00a76.2.2): the "
              "designer takes the values of the table as such."});
  }
  inputsTable();
}

void Report::inputsTable() {
  Table tab;
  tab.caption = escaped(t({"Dati di ingresso (valori caratteristici), dal file ",
                           "Inputs (characteristic values), from the file "})) +
                "<code>" + escaped(in_.caseName) + "</code>";
  tab.head = {escaped(t({"Simbolo", "Symbol"})), escaped(t({"Significato", "Meaning"})), escaped(t({"Unit\u00e0", "Unit"})),
              escaped(t({"Valore", "Value"}))};
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    const InputField& f = kInputFields[i];
    const StudyFieldText& text = studyFieldText(i);
    // A project's loads are its load cases (section on the actions).
    if (in_.project && text.load) continue;
    tab.rows.push_back({{text.symbol}, {escaped(t({text.italian, text.english}))}, {escaped(unitText(f.unit))},
                        {given(in_.input.*f.member), true}});
  }
  std::optional<double> cu;
  if (in_.project && in_.project->cu) cu = in_.project->cu;
  if (in_.undrained) cu = in_.undrained->cu;
  if (cu) {
    const StudyFieldText& text = studyFieldText(kFieldCu);
    tab.rows.push_back({{text.symbol}, {escaped(t({text.italian, text.english}))},
                        {escaped(unitText(std::string(studyFieldUnit(kFieldCu))))}, {given(*cu), true}});
  }
  tab.note = escaped(t({"Valori come letti dal file di ingresso, con le variazioni indicate nel comando (\u00a7",
                        "The values as read from the input file, with the changes the command gives (\u00a7"})) +
             "{program}).";
  table(tab);
}

void Report::method() {
  section({"Metodo di calcolo", "Method"});
  para(escaped(t({"Carico limite con le formule di Vesi\u0107 per fondazioni superficiali (\u03c6 = \u03c6\u2032, c = c\u2032, "
                  "angoli in gradi):",
                  "Limit pressure by Vesi\u0107's formulas for shallow foundations (\u03c6 = \u03c6\u2032, c = c\u2032, "
                  "angles in degrees):"})));
  formula("K<sub>p</sub> = (1 + sin \u03c6) / (1 \u2212 sin \u03c6); N<sub>q</sub> = e<sup>\u03c0 tan \u03c6</sup> "
          "\u00b7 K<sub>p</sub>");
  formula(std::string("N<sub>c</sub> = (N<sub>q</sub> \u2212 1) \u00b7 cot \u03c6 ") + t({"(0 se c = 0)", "(0 when c = 0)"}) +
          "; N<sub>\u03b3</sub> = 2 (N<sub>q</sub> + 1) tan \u03c6");
  para(t({"Posizione della falda: profonda (Z<sub>w</sub> \u2265 D + B); entro la profondit\u00e0 B sotto il piano di "
          "posa (D \u2264 Z<sub>w</sub> &lt; D + B: peso di volume medio \u03b3<sub>M</sub> sulla profondit\u00e0 B); "
          "sopra il piano di posa (Z<sub>w</sub> &lt; D: sovraccarico efficace ridotto, e al carico limite si somma "
          "la pressione dell'acqua \u03b3<sub>w</sub> (D \u2212 Z<sub>w</sub>)).",
          "Water table: deep (Z<sub>w</sub> \u2265 D + B); within the depth B below the base (D \u2264 "
          "Z<sub>w</sub> &lt; D + B: mean unit weight \u03b3<sub>M</sub> over the depth B); above the base "
          "(Z<sub>w</sub> &lt; D: reduced effective overburden, and the water pressure \u03b3<sub>w</sub> (D \u2212 "
          "Z<sub>w</sub>) added to the limit pressure)."}));
  formula("Q<sub>lim</sub> = q N<sub>q</sub> + c N<sub>c</sub> + \u00bd B \u03b3 N<sub>\u03b3</sub>, "
          "q = \u03b3<sub>1</sub> D " + std::string(t({"(condizioni ideali)", "(ideal conditions)"})));
  formula("B\u2033 = B \u2212 2 e; m = (2 + B/L) / (1 + B/L); tan \u03b8 = H / V");
  formula("i<sub>q</sub> = (1 \u2212 tan \u03b8)<sup>m</sup>; i<sub>c</sub> = i<sub>q</sub> \u2212 "
          "(1 \u2212 i<sub>q</sub>) / (N<sub>c</sub> tan \u03c6); i<sub>\u03b3</sub> = "
          "(1 \u2212 tan \u03b8)<sup>m+1</sup>");
  formula("Q<sub>lim</sub> = q N<sub>q</sub> i<sub>q</sub> + c N<sub>c</sub> i<sub>c</sub> + \u00bd B\u2033 "
          "\u03b3 N<sub>\u03b3</sub> i<sub>\u03b3</sub> " +
          std::string(t({"(carico eccentrico e inclinato)", "(eccentric and inclined load)"})));
  formula("b<sub>q</sub> = cos \u03c9 (1 \u2212 tan \u03c9)<sup>2</sup>; b<sub>c</sub> = b<sub>q</sub> \u2212 "
          "(1 \u2212 b<sub>q</sub>) / (N<sub>c</sub> tan \u03c6); b<sub>\u03b3</sub> = b<sub>q</sub> / cos \u03c9");
  formula("Q<sub>lim</sub> = q N<sub>q</sub> i<sub>q</sub> b<sub>q</sub> + c N<sub>c</sub> i<sub>c</sub> "
          "b<sub>c</sub> + \u00bd B\u2033 \u03b3 N<sub>\u03b3</sub> i<sub>\u03b3</sub> b<sub>\u03b3</sub> " +
          std::string(t({"(piano campagna inclinato)", "(inclined ground)"})));
  formula(std::string("Q<sub>lim,min</sub> = min(Q<sub>lim</sub>) ") +
          t({"dei tre valori; pressione applicata Q<sub>ese</sub> = V / B", "of the three; applied pressure "
             "Q<sub>ese</sub> = V / B"}));
  para(t({"Meccanismo di rottura (indice di rigidezza di Vesi\u0107), con le tensioni efficaci alla profondit\u00e0 D + "
          "B/2:",
          "Failure mechanism (Vesi\u0107's rigidity index), with the effective stresses at the depth D + B/2:"}));
  formula("\u03c3\u2032<sub>h</sub> = k<sub>0</sub> \u03c3\u2032<sub>v</sub>; \u03c3\u2032<sub>m</sub> = "
          "(\u03c3\u2032<sub>v</sub> + \u03c3\u2032<sub>h</sub>) / 2; E = 3500 \u221a\u03c3\u2032<sub>m</sub>; "
          "G = E / (2 (1 + \u03bd)); I<sub>r</sub> = G / (c + \u03c3\u2032<sub>m</sub> tan \u03c6)");
  formula(std::string("I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 B/L) cot(45\u00b0 \u2212 \u03c6/2)</sup>; "
                      "I<sub>r</sub> &gt; I<sub>r,crit</sub>: ") +
          t({"rottura generale; altrimenti rottura locale o per punzonamento",
             "general shear failure; otherwise local or punching shear"}));
  if (in_.undrained || (in_.project && !in_.drained) || (in_.project && in_.project->cu && bothAnalyses())) {
    subheading(Text{"Analisi non drenata (tensioni totali, \u03c6 = 0)", "Undrained analysis (total stress, \u03c6 = 0)"});
    para(std::string(eurocode() ? t({"EN 1997-1 Appendice D.3, con il fattore di inclinazione del piano campagna di "
                                 "Vesi\u0107; \u03b3<sub>1</sub> \u00e8 il peso di volume totale.",
                                 "EN 1997-1 Annex D.3, with Vesi\u0107's ground-inclination factor; \u03b3<sub>1</sub> "
                                 "is the total unit weight."})
                            : t({"Formula di Prandtl con i fattori di forma e d'inclinazione del carico di Brinch "
                                 "Hansen (1970) e il fattore d'inclinazione del piano campagna di Vesi\u0107; "
                                 "\u03b3<sub>1</sub> \u00e8 il peso di volume totale.",
                                 "Prandtl's formula with Brinch Hansen's (1970) shape and load-inclination factors "
                                 "and Vesi\u0107's ground-inclination factor; \u03b3<sub>1</sub> is the total unit "
                                 "weight."})) +
         t({" In tensioni totali la posizione della falda non interviene.", " In total stress the water table plays no part."}));
    formula("N<sub>c</sub> = \u03c0 + 2; q = \u03b3<sub>1</sub> D; s<sub>c</sub> = 1 + 0.2 B\u2033 / L\u2032, "
            "L\u2032 = B / (B/L)");
    formula("i<sub>c</sub> = \u00bd (1 + \u221a(1 \u2212 H / (B\u2033 c<sub>u</sub>))); g<sub>c</sub> = 1 \u2212 "
            "2\u03c9 / (\u03c0 + 2)");
    formula("Q<sub>lim</sub> = N<sub>c</sub> c<sub>u</sub> + q; N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> "
            "i<sub>c</sub> + q; N<sub>c</sub> c<sub>u</sub> s<sub>c</sub> i<sub>c</sub> g<sub>c</sub> + q");
  }
  para(t({"Aritmetica: grandezze intermedie in precisione estesa (80 bit, mantissa di 64 bit), ogni grandezza "
          "memorizzata arrotondata a double (64 bit); le operazioni nell'ordine in cui le formule le scrivono.",
          "Arithmetic: intermediates in extended precision (80 bits, 64-bit significand), every stored quantity "
          "rounded to double (64 bits); the operations in the order the formulas write them."}));
}

void Report::characteristicComparison() {
  section({"Confronto con i valori caratteristici (non \u00e8 una verifica secondo NTC 2018)",
           "Comparison with the characteristic values (not a check under NTC 2018 or EN 1997-1)"});
  const BearingResults& r = in_.results;
  const FoundationCase& c = in_.input;
  para(t({"Il carico limite e la pressione applicata calcolati con i valori caratteristici, senza coefficienti "
          "parziali: \u00e8 il calcolo del programma korvanel, riportato con le sue cifre.",
          "The limit pressure and the applied pressure computed on the characteristic values, without partial "
          "factors: the calculator korvanel's computation, with its digits."}));
  if (in_.failure.code != 0) {
    para(std::string(t({"Il calcolo si interrompe: ", "The computation stops: "})) + reasonText("", in_.failure) + ".", "fail");
    return;
  }
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  Table tab;
  tab.caption = escaped(t({"Fattori e carico limite nelle tre condizioni (valori caratteristici)",
                           "Factors and limit pressure in the three conditions (characteristic values)"}));
  tab.head = {escaped(t({"Condizioni ideali", "Ideal conditions"})), "", escaped(t({"Carico eccentrico e inclinato",
              "Eccentric and inclined load"})), "", escaped(t({"Piano campagna inclinato", "Inclined ground"})), ""};
  tab.rows = {
      {{"K<sub>p</sub>"}, n(factor(r.Kp)), {"B\u2033 [m]"}, n(factor(r.Bred)), {"b<sub>q</sub>"}, n(factor(r.Bq))},
      {{"\u03b3<sub>M</sub> [kN/m\u00b3]"}, n(factor(r.GamM)), {"m"}, n(factor(r.m)), {"b<sub>c</sub>"}, n(factor(r.Bc))},
      {{"N<sub>q</sub>"}, n(factor(r.Nq)), {"tan \u03b8"}, n(factor(r.TanT)), {"b<sub>\u03b3</sub>"}, n(factor(r.Bg))},
      {{"N<sub>c</sub>"}, n(factor(r.Nc)), {"i<sub>q</sub>"}, n(factor(r.Iq)), {""}, {""}},
      {{"N<sub>\u03b3</sub>"}, n(factor(r.Ng)), {"i<sub>c</sub>"}, n(factor(r.Ic)), {""}, {""}},
      {{""}, {""}, {"i<sub>\u03b3</sub>"}, n(factor(r.Ig)), {""}, {""}},
      {{"Q<sub>lim</sub> [kN/m\u00b2]"}, n(pressure(r.QlimIdeal)), {"Q<sub>lim</sub> [kN/m\u00b2]"},
       n(pressure(r.QlimLoad)), {"Q<sub>lim</sub> [kN/m\u00b2]"}, n(pressure(r.QlimGround))},
  };
  const auto compare = [&](double qlim) {
    return Cell{r.Qese < qlim ? "Q<sub>ese</sub> &lt; Q<sub>lim</sub>" : "Q<sub>ese</sub> \u2265 Q<sub>lim</sub>"};
  };
  tab.rows.push_back({{""}, compare(r.QlimIdeal), {""}, compare(r.QlimLoad), {""}, compare(r.QlimGround)});
  tab.note = t({"Q<sub>ese</sub> = V / B = ", "Q<sub>ese</sub> = V / B = "}) + pressure(r.Qese) + " kN/m\u00b2.";
  table(tab);
  Table stress;
  stress.caption = escaped(t({"Tensioni, rigidezza e meccanismo di rottura", "Stresses, stiffness and failure mechanism"}));
  stress.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Valore", "Value"})), escaped(t({"Grandezza", "Quantity"})),
                 escaped(t({"Valore", "Value"}))};
  stress.rows = {
      {{"\u03c3\u2032<sub>v</sub> [kN/m\u00b2]"}, n(pressure(r.SigPv)), {"\u03c3\u2032<sub>h</sub> [kN/m\u00b2]"}, n(pressure(r.SigPh))},
      {{"\u03c3\u2032<sub>m</sub> [kN/m\u00b2]"}, n(pressure(r.SigPm)), {"E [kN/m\u00b2]"}, n(pressure(r.E))},
      {{"G [kN/m\u00b2]"}, n(pressure(r.G)), {"I<sub>r</sub>"}, n(pressure(r.Ir))},
      {{"I<sub>r,crit</sub>"}, n(pressure(r.IrCrit)), {""}, {""}},
  };
  const bool general = r.Ir > r.IrCrit;
  stress.note = general ? t({"I<sub>r</sub> &gt; I<sub>r,crit</sub>: rottura generale.",
                             "I<sub>r</sub> &gt; I<sub>r,crit</sub>: general shear failure."})
                        : t({"I<sub>r</sub> \u2264 I<sub>r,crit</sub>: rottura locale o per punzonamento; il carico "
                             "limite di rottura generale non \u00e8 a favore di sicurezza.",
                             "I<sub>r</sub> \u2264 I<sub>r,crit</sub>: local or punching shear; the general-shear "
                             "limit pressure is not on the safe side."});
  table(stress);
  subheading(Text{"Formule con i valori sostituiti", "Formulas with their values"});
  const std::string fi = given(c.Fi);
  const std::string om = given(c.omega);
  formula("K<sub>p</sub> = (1 + sin " + fi + "\u00b0) / (1 \u2212 sin " + fi + "\u00b0) = " + factor(r.Kp));
  formula("N<sub>q</sub> = e<sup>\u03c0 \u00b7 tan " + fi + "\u00b0</sup> \u00b7 " + factor(r.Kp) + " = " + factor(r.Nq));
  if (c.C != 0) {
    formula("N<sub>c</sub> = (" + factor(r.Nq) + " \u2212 1) \u00b7 cot " + fi + "\u00b0 = " + factor(r.Nc));
  } else {
    formula("N<sub>c</sub> = 0 (c = 0)");
  }
  formula("N<sub>\u03b3</sub> = 2 \u00b7 (" + factor(r.Nq) + " + 1) \u00b7 tan " + fi + "\u00b0 = " + factor(r.Ng));
  formula("B\u2033 = " + given(c.B) + " \u2212 2 \u00b7 " + given(c.ecc) + " = " + factor(r.Bred) + " m; m = (2 + " +
          given(c.BsuL) + ") / (1 + " + given(c.BsuL) + ") = " + factor(r.m));
  formula("tan \u03b8 = " + given(c.H) + " / " + given(c.V) + " = " + factor(r.TanT) + "; i<sub>q</sub> = (1 \u2212 " +
          factor(r.TanT) + ")<sup>" + factor(r.m) + "</sup> = " + factor(r.Iq) + "; i<sub>\u03b3</sub> = (1 \u2212 " +
          factor(r.TanT) + ")<sup>" + factor(r.m) + " + 1</sup> = " + factor(r.Ig));
  formula("b<sub>q</sub> = cos " + om + "\u00b0 \u00b7 (1 \u2212 tan " + om + "\u00b0)<sup>2</sup> = " + factor(r.Bq) +
          "; b<sub>\u03b3</sub> = " + factor(r.Bq) + " / cos " + om + "\u00b0 = " + factor(r.Bg));
  formula("Q<sub>lim</sub>: " + pressure(r.QlimIdeal) + "; " + pressure(r.QlimLoad) + "; " + pressure(r.QlimGround) +
          " kN/m\u00b2; Q<sub>lim,min</sub> = " + pressure(lowestLimit(r)) + " kN/m\u00b2");
  formula("Q<sub>ese</sub> = " + given(c.V) + " / " + given(c.B) + " = " + pressure(r.Qese) + " kN/m\u00b2");
  formula("\u03c3\u2032<sub>h</sub> = " + given(c.ko) + " \u00b7 " + pressure(r.SigPv) + " = " + pressure(r.SigPh) +
          "; \u03c3\u2032<sub>m</sub> = (" + pressure(r.SigPv) + " + " + pressure(r.SigPh) + ") / 2 = " +
          pressure(r.SigPm) + " kN/m\u00b2");
  formula("E = 3500 \u00b7 \u221a" + pressure(r.SigPm) + " = " + pressure(r.E) + "; G = " + pressure(r.E) +
          " / (2 \u00b7 (1 + " + given(c.ni) + ")) = " + pressure(r.G) + " kN/m\u00b2");
  formula("I<sub>r</sub> = " + pressure(r.G) + " / (" + given(c.C) + " + " + pressure(r.SigPm) + " \u00b7 tan " + fi +
          "\u00b0) = " + pressure(r.Ir) + "; I<sub>r,crit</sub> = \u00bd e<sup>(3.3 \u2212 0.45 \u00b7 " + given(c.BsuL) +
          ") cot(45\u00b0 \u2212 " + fi + "\u00b0/2)</sup> = " + pressure(r.IrCrit));
  const double lowest = lowestLimit(r);
  para((r.Qese < lowest
            ? std::string(t({"Esito del confronto: Q<sub>ese</sub> = ", "Outcome of the comparison: Q<sub>ese</sub> = "})) +
                  pressure(r.Qese) + " &lt; Q<sub>lim,min</sub> = " + pressure(lowest) + " kN/m\u00b2"
            : std::string(t({"Esito del confronto: Q<sub>ese</sub> = ", "Outcome of the comparison: Q<sub>ese</sub> = "})) +
                  pressure(r.Qese) + " \u2265 Q<sub>lim,min</sub> = " + pressure(lowest) + " kN/m\u00b2") +
       t({". Il confronto non applica coefficienti parziali e non \u00e8 una verifica secondo NTC 2018",
          ". The comparison applies no partial factors and is not a check under NTC 2018 or EN 1997-1"}) +
       (in_.limitStates ? t({": la verifica \u00e8 nella sezione seguente.", ": the check is in the next section."})
                        : t({"; nessuna verifica secondo norma \u00e8 stata richiesta.", "; no code check was asked for."})));
}

void Report::undrainedComparison() {
  const ReportInput::Undrained& u = *in_.undrained;
  const BearingResults& r = u.results;
  subheading(std::string(t({"Analisi non drenata, c<sub>u</sub> = ", "Undrained analysis, c<sub>u</sub> = "})) + given(u.cu) +
             " kN/m\u00b2");
  if (u.failure.code != 0) {
    para(std::string(t({"Il calcolo si interrompe (", "The computation stops ("})) + reasonText("", u.failure) +
             t({"): la base non sopporta il carico orizzontale o un dato non \u00e8 valido.",
                "): the base cannot carry the horizontal load, or an input is not valid."}),
         "fail");
    return;
  }
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  Table tab;
  tab.caption = escaped(t({"Analisi non drenata (valori caratteristici)", "Undrained analysis (characteristic values)"}));
  tab.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Condizioni ideali", "Ideal conditions"})),
              escaped(t({"Carico eccentrico e inclinato", "Eccentric and inclined load"})),
              escaped(t({"Piano campagna inclinato", "Inclined ground"}))};
  tab.rows = {{{"N<sub>c</sub>"}, n(factor(r.Nc)), n(factor(r.Nc)), n(factor(r.Nc))},
              {{"B\u2033 [m]"}, {"\u2013"}, n(factor(r.Bred)), n(factor(r.Bred))},
              {{"i<sub>c</sub>"}, {"\u2013"}, n(factor(r.Ic)), n(factor(r.Ic))},
              {{"g<sub>c</sub>"}, {"\u2013"}, {"\u2013"}, n(factor(r.Bc))},
              {{"Q<sub>lim</sub> [kN/m\u00b2]"}, n(pressure(r.QlimIdeal)), n(pressure(r.QlimLoad)), n(pressure(r.QlimGround))}};
  tab.note = "Q<sub>ese</sub> = " + pressure(r.Qese) + " kN/m\u00b2; Q<sub>lim,min</sub> = " + pressure(lowestLimit(r)) +
             " kN/m\u00b2 (" + (r.Qese < lowestLimit(r) ? "Q<sub>ese</sub> &lt; Q<sub>lim,min</sub>" :
                                                        "Q<sub>ese</sub> \u2265 Q<sub>lim,min</sub>") + ").";
  table(tab);
  formula("Q<sub>lim</sub> = " + factor(r.Nc) + " \u00b7 " + given(u.cu) + " + " + given(in_.input.Gam1) + " \u00b7 " +
          given(in_.input.D) + " = " + pressure(r.QlimIdeal) + " kN/m\u00b2");
}

// The design values and resistances of one combination, with their numbers.
void Report::combinationFormulas(const CombinationResult& r, const Combination& c, bool project) {
  const std::string name = (project ? combinationTitle(r) : combinationName(r.combination.name)) +
                           (r.analysis == Analysis::kUndrained ? std::string(" (") + analysisName(r.analysis) + ")" : "");
  std::string line = "<b>" + escaped(name) + "</b>: ";
  if (r.analysis == Analysis::kDrained) {
    line += "\u03c6<sub>d</sub> = atan(tan " + given(in_.input.Fi) + "\u00b0 / " + given(c.soil.phi) + ") = " +
            factor(r.FiD) + "\u00b0; c<sub>d</sub> = " + given(in_.input.C) + " / " + given(c.soil.c) + " = " +
            factor(r.CD) + " kN/m\u00b2";
  } else if (r.cuD) {
    const double cu = in_.undrained ? in_.undrained->cu : in_.project && in_.project->cu ? *in_.project->cu : 0;
    line += "c<sub>u,d</sub> = " + given(cu) + " / " + given(c.soil.cu) + " = " + factor(*r.cuD) + " kN/m\u00b2";
  }
  if (!project && in_.limitStates) {
    const Shares& v = in_.limitStates->V;
    line += "; V<sub>d</sub> = " + given(in_.input.V) + " \u00b7 (" + given(v.G1) + " \u00b7 " +
            given(c.actions.G1Unfavourable) + " + " + given(v.G2) + " \u00b7 " + given(c.actions.G2Unfavourable) + " + " +
            given(v.Q) + " \u00b7 " + given(c.actions.QUnfavourable) + ") = " + pressure(r.VD) + " kN/m";
    line += "; V<sub>fav,d</sub> = " + pressure(r.VfavD) + " kN/m; H<sub>d</sub> = " + pressure(r.HD) + " kN/m";
  }
  formula(line);
  const bool width = isComputed(site::kBred, r.point.failure);
  const double e = r.eD ? std::fabs(*r.eD) : in_.input.ecc;
  std::string bearing;
  if (width) {
    bearing = "B\u2033 = " + given(in_.input.B) + " \u2212 2 \u00b7 " + factor(e) + " = " + factor(r.point.results.Bred) + " m";
  }
  if (r.QlimD && r.RvD && r.Uv) {
    bearing += "; R<sub>v,d</sub> = Q<sub>lim,d</sub> B\u2033 / \u03b3<sub>R,v</sub> = " + pressure(*r.QlimD) + " \u00b7 " +
               factor(r.point.results.Bred) + " / " + given(c.resistance.bearing) + " = " + pressure(*r.RvD) +
               " kN/m; U<sub>v</sub> = " + pressure(r.EvD) + " / " + pressure(*r.RvD) + " = " + factor(*r.Uv);
  }
  if (!bearing.empty()) formula(bearing);
  if (r.RhD && r.Uh) {
    std::string sliding;
    if (r.analysis == Analysis::kDrained) {
      // A project's combination carries its own V_d, favourable sources
      // included; the case file's check takes the favourable V.
      sliding = std::string("R<sub>h,d</sub> = ") + (project ? "V<sub>d</sub>" : "V<sub>fav,d</sub>") +
                " tan(k \u03c6<sub>d</sub>) / \u03b3<sub>R,h</sub> = " +
                pressure(r.VfavD) + " \u00b7 tan(" + given(in_.limitStates->baseFriction) + " \u00b7 " + factor(r.FiD) +
                "\u00b0) / " + given(c.resistance.sliding) + " = " + pressure(*r.RhD) + " kN/m";
    } else if (r.slidingCapped) {
      sliding = std::string("R<sub>h,d</sub> = 0.4 ") + (project ? "V<sub>d</sub>" : "V<sub>fav,d</sub>") +
                " = 0.4 \u00b7 " + pressure(r.VfavD) + " = " + pressure(*r.RhD) + " kN/m";
    } else if (r.cuD) {
      sliding = "R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub> = " + factor(r.point.results.Bred) +
                " \u00b7 " + factor(*r.cuD) + " / " + given(c.resistance.sliding) + " = " + pressure(*r.RhD) + " kN/m";
    }
    sliding += "; U<sub>h</sub> = " + pressure(std::fabs(r.EhD)) + " / " + pressure(*r.RhD) + " = " + factor(*r.Uh);
    formula(sliding);
  }
  if (r.weaker) weakerLayerFormula(r);
  const std::string reason = reasonText(r.failedAt, r.point.failure);
  if (!reason.empty()) formula(std::string(t({"Nessuna resistenza: ", "No resistance: "})) + reason + ".");
}

void Report::weakerLayerFormula(const CombinationResult& r) {
  const WeakerLayerBearing& w = *r.weaker;
  const BearingResults& b = w.point.results;
  const double effective = static_cast<double>(static_cast<Extended>(w.width) - w.z);
  std::string line = std::string(t({"Strato pi\u00f9 debole \u00ab", "Weaker layer \u00ab"})) + escaped(w.name) +
                     "\u00bb (" + escaped(analysisName(w.analysis)) + "), z = " + given(w.z) +
                     " m: B<sub>w</sub> = B\u2033 + z = " + factor(effective) + " + " + given(w.z) + " = " +
                     factor(w.width) + " m; D<sub>w</sub> = D + z = " + factor(w.depth) + " m; \u03c3<sub>v</sub> = " +
                     pressure(w.sigmaV) + " kN/m\u00b2; E<sub>w,d</sub> = V<sub>d</sub> \u2212 \u03b3<sub>1</sub> D "
                     "B\u2033 = " + pressure(r.VD) + " \u2212 " + given(in_.input.Gam1) + " \u00b7 " +
                     given(in_.input.D) + " \u00b7 " + factor(effective) + " = " + pressure(w.ED) + " kN/m";
  formula(line);
  if (!w.QlimD || !w.RD) return;
  std::string limit;
  if (w.analysis == Analysis::kUndrained) {
    limit = "Q<sub>lim,w,d</sub> = (\u03c0 + 2) c<sub>u,d</sub> i<sub>c</sub> g<sub>c</sub> + \u03c3<sub>v</sub> = " +
            factor(b.Nc) + " \u00b7 " + factor(*w.cuD) + " \u00b7 " + factor(b.Ic) + " \u00b7 " + factor(b.Bc) +
            " + " + pressure(w.sigmaV);
  } else {
    limit = "\u03c6<sub>d</sub> = " + factor(w.FiD) + "\u00b0, c<sub>d</sub> = " + factor(w.CD) +
            " kN/m\u00b2: N<sub>q</sub> = " + factor(b.Nq) + ", N<sub>c</sub> = " + factor(b.Nc) +
            ", N<sub>\u03b3</sub> = " + factor(b.Ng) + ", tan \u03b8 = " + given(w.point.input.H) + " / " +
            pressure(w.VD) + " = " + factor(b.TanT) + ", i<sub>q</sub> = " + factor(b.Iq) + "; Q<sub>lim,w,d</sub>";
  }
  if (r.kh) limit += t({" (con i coefficienti cinematici)", " (with the kinematic factors)"});
  limit += " = " + pressure(*w.QlimD) + " kN/m\u00b2";
  formula(limit);
  std::string resistance = "R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / "
                           "\u03b3<sub>R,v</sub> = (" + pressure(*w.QlimD) + " \u2212 " + pressure(w.sigmaV) + ") \u00b7 " +
                           factor(w.width) + " / " + given(r.combination.resistance.bearing) + " = " + pressure(*w.RD) +
                           " kN/m";
  if (w.U) resistance += "; U<sub>w</sub> = " + pressure(w.ED) + " / " + pressure(*w.RD) + " = " + factor(*w.U);
  formula(resistance);
}

// The bearing of the weaker layers below the first: the method, their
// strength and the combinations' checks.
void Report::weakerLayers() {
  const SettlementModel& model = *in_.project->settlement;
  bool any = false;
  for (const CombinationResult& r : in_.combinations) any = any || r.weaker.has_value();
  subheading(Text{"Carico limite su uno strato pi\u00f9 debole", "Bearing on a weaker layer"});
  para(t({"Uno strato sotto il primo, il cui tetto \u00e8 entro la profondit\u00e0 raggiunta dalla superficie di "
          "rottura (quella del meccanismo di Prandtl nello strato superiore, non meno di 2B), \u00e8 verificato se "
          "ne \u00e8 data la resistenza ed \u00e8 pi\u00f9 debole dello strato superiore (\u03c6 minore, o "
          "\u03c6 non maggiore e c minore, o c<sub>u</sub> data, o a grana fine sotto uno strato a grana grossa). "
          "Il carico netto della fondazione, E<sub>w,d</sub> = V<sub>d</sub> \u2212 \u03b3<sub>1</sub> D B\u2033, "
          "si diffonde con pendenza 2:1 (verticale:orizzontale; Holtz e Kovacs, 1981) fino al tetto dello strato, "
          "alla profondit\u00e0 z sotto il piano di posa: una fondazione equivalente di larghezza B<sub>w</sub> = "
          "B\u2033 + z e profondit\u00e0 D<sub>w</sub> = D + z, con la pressione verticale totale \u03c3<sub>v</sub> "
          "a quella quota. Il carico limite Q<sub>lim,w,d</sub> \u00e8 quello del programma con i parametri di "
          "progetto dello strato: in condizioni drenate con \u03c6<sub>d</sub> e c<sub>d</sub>, in condizioni non "
          "drenate (\u03c0 + 2) c<sub>u,d</sub> i<sub>c</sub> g<sub>c</sub> + \u03c3<sub>v</sub> (EN 1997-1, "
          "Appendice D.3), con |H<sub>d</sub>| e la componente verticale E<sub>w,d</sub> + \u03c3<sub>v</sub> "
          "B<sub>w</sub>. Il peso del terreno grava sulla fondazione equivalente quanto il sovraccarico \u03c3<sub>v</sub> "
          "la sostiene e non \u00e8 una resistenza da dividere per \u03b3<sub>R</sub>: R<sub>w,d</sub> = "
          "(Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / \u03b3<sub>R,v</sub>, U<sub>w</sub> = "
          "E<sub>w,d</sub> / R<sub>w,d</sub>, nelle stesse combinazioni SLU e SLV, con gli stessi coefficienti. Il "
          "coefficiente U<sub>v</sub> di ogni combinazione \u00e8 il maggiore tra quello della fondazione e "
          "U<sub>w</sub>.",
          "A layer below the first whose top lies within the depth the failure surface reaches (that of Prandtl's "
          "mechanism in the top layer, not less than 2B) is checked when its strength is given and it is weaker "
          "than the top layer (a lower \u03c6, or \u03c6 not higher with a lower c, or c<sub>u</sub> given, or "
          "fine-grained under a coarse-grained top layer). The footing's net load, E<sub>w,d</sub> = V<sub>d</sub> "
          "\u2212 \u03b3<sub>1</sub> D B\u2033, spreads at 2:1 (vertical:horizontal; Holtz and Kovacs, 1981) to the "
          "layer's top, at the depth z below the base: an equivalent footing of width B<sub>w</sub> = B\u2033 + z "
          "and depth D<sub>w</sub> = D + z, with the total vertical stress \u03c3<sub>v</sub> at that level. Its "
          "limit pressure Q<sub>lim,w,d</sub> is the program's with the layer's design parameters: drained with "
          "\u03c6<sub>d</sub> and c<sub>d</sub>, undrained (\u03c0 + 2) c<sub>u,d</sub> i<sub>c</sub> "
          "g<sub>c</sub> + \u03c3<sub>v</sub> (EN 1997-1 Annex D.3), with |H<sub>d</sub>| and the vertical "
          "E<sub>w,d</sub> + \u03c3<sub>v</sub> B<sub>w</sub>. The soil's weight loads the equivalent footing as much "
          "as the overburden \u03c3<sub>v</sub> holds it, and is no resistance to divide by \u03b3<sub>R</sub>: "
          "R<sub>w,d</sub> = (Q<sub>lim,w,d</sub> \u2212 \u03c3<sub>v</sub>) B<sub>w</sub> / \u03b3<sub>R,v</sub>, "
          "U<sub>w</sub> = E<sub>w,d</sub> / R<sub>w,d</sub>, in the same SLU and SLV combinations with the same "
          "factors. Each combination's U<sub>v</sub> is the higher of the footing's and U<sub>w</sub>."}));
  Table strength;
  strength.caption = escaped(t({"Resistenza degli strati (valori caratteristici)", "Strength of the layers (characteristic values)"}));
  strength.head = {escaped(t({"Strato", "Layer"})), escaped(t({"Tetto z [m]", "Top z [m]"})), "\u03c6\u2032 [\u00b0]",
                   "c\u2032 [kN/m\u00b2]", "c<sub>u</sub> [kN/m\u00b2]"};
  const auto opt = [](const std::optional<double>& v) { return v ? given(*v) : std::string("\u2013"); };
  Extended top = 0;
  for (const Layer& l : model.layers) {
    strength.rows.push_back({{escaped(l.name)}, {given(static_cast<double>(top)), true}, {opt(l.Fi), true},
                             {opt(l.C), true}, {opt(l.cu), true}});
    top += l.thickness;
  }
  table(strength);
  if (!any) {
    para(t({"Nessuno strato pi\u00f9 debole di cui sia data la resistenza \u00e8 entro la profondit\u00e0 della "
            "superficie di rottura.",
            "No weaker layer whose strength is given lies within the depth of the failure surface."}));
    return;
  }
  Table rows;
  rows.caption = escaped(t({"Carico limite sullo strato pi\u00f9 debole nelle combinazioni che governano",
                            "Bearing on the weaker layer in the governing combinations"}));
  rows.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Strato", "Layer"})), "z [m]",
               "B<sub>w</sub> [m]", "\u03c3<sub>v</sub> [kN/m\u00b2]", "Q<sub>lim,w,d</sub> [kN/m\u00b2]",
               "E<sub>w,d</sub>", "R<sub>w,d</sub>", "U<sub>w</sub>"};
  const bool both = bothAnalyses();
  for (const CombinationResult& r : in_.combinations) {
    if (!r.weaker) continue;
    const WeakerLayerBearing& w = *r.weaker;
    const std::string label =
        escaped(combinationTitle(r)) + (both ? " (" + escaped(analysisName(r.analysis)) + ")" : "");
    rows.rows.push_back({{label}, {escaped(w.name) + " (" + escaped(analysisName(w.analysis)) + ")"},
                         {given(w.z), true}, {factor(w.width), true}, {pressure(w.sigmaV), true},
                         {w.QlimD ? pressure(*w.QlimD) : std::string("\u2013"), true}, {pressure(w.ED), true},
                         {w.RD ? pressure(*w.RD) : std::string("\u2013"), true},
                         {w.U && w.failedAt.empty() ? factor(*w.U) : std::string("\u2013"), true}});
  }
  rows.note = t({"Forze in kN/m. Per ogni combinazione, lo strato e l'analisi con U<sub>w</sub> massimo.",
                 "Forces in kN/m. For each combination, the layer and analysis with the highest U<sub>w</sub>."});
  table(rows);
}

std::string Report::combinationTitle(const CombinationResult& r) const {
  const std::vector<LoadCase>& loads = in_.project->loads;
  const std::string& name = r.combination.name;
  std::string out;
  switch (r.kind) {
    case CombinationKind::kSlu: out = combinationName(name.substr(0, name.find('/'))); break;
    case CombinationKind::kSlv: out = "SLV"; break;
    case CombinationKind::kEqu:
      out = std::string(r.seismicEqu ? "EQU (SLV)" : "EQU") +
            (r.edge > 0 ? t({", spigolo dal lato di M > 0", ", edge on the side of M > 0"})
                        : t({", spigolo dal lato di M < 0", ", edge on the side of M < 0"}));
      break;
    case CombinationKind::kSle:
      out = r.sle == SleKind::kCharacteristic ? t({"SLE caratteristica", "SLE characteristic"})
            : r.sle == SleKind::kFrequent     ? t({"SLE frequente", "SLE frequent"})
                                              : t({"SLE quasi permanente", "SLE quasi-permanent"});
      break;
  }
  std::vector<std::string> favourable, absent;
  std::string lead;
  bool permanent = false, allFavourable = true, variables = false;
  for (std::size_t i = 0; i < loads.size() && i < r.roles.size(); ++i) {
    const LoadCase& l = loads[i];
    const LoadRole role = r.roles[i];
    if (l.kind == LoadKind::kG1 || l.kind == LoadKind::kG2) {
      permanent = true;
      if (role == LoadRole::kFavourable) {
        const std::string label = l.source.empty() ? loadLabel(l) : l.source;
        if (std::find(favourable.begin(), favourable.end(), label) == favourable.end()) favourable.push_back(label);
      } else {
        allFavourable = false;
      }
    }
    if (l.kind == LoadKind::kQ) variables = true;
    if (role == LoadRole::kLeading) lead = l.name;
    if (role == LoadRole::kAbsent) absent.push_back(l.name);
    if (role == LoadRole::kPositive || role == LoadRole::kNegative) {
      if (out.find(" E") == std::string::npos) out += role == LoadRole::kPositive ? ", E+" : ", E\u2212";
    }
  }
  const auto list = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
  };
  if (r.kind == CombinationKind::kSlu && permanent) {
    out += favourable.empty() ? t({", G sfavorevoli", ", G unfavourable"})
           : allFavourable    ? t({", G favorevoli", ", G favourable"})
                              : std::string(t({", G favorevoli: ", ", G favourable: "})) + list(favourable) +
                                 t({" (le altre sfavorevoli)", " (the others unfavourable)"});
  }
  if (!lead.empty()) {
    out += std::string(t({", azione principale: ", ", leading action: "})) + lead;
  } else if (r.kind == CombinationKind::kSlu && variables) {
    out += t({", senza Q", ", no Q"});
  }
  if (!absent.empty()) out += std::string(t({", senza ", ", without "})) + list(absent);
  return out;
}

void Report::checks() {
  section({"Verifica allo SLU (GEO): carico limite e scorrimento", "Ultimate limit state (GEO): bearing and sliding"});
  const LimitStateOptions& o = *in_.limitStates;
  std::string intro;
  if (ntc()) {
    intro = t({"Approccio 2, combinazione A1+M1+R3 (NTC 2018 \u00a76.4.2.1): coefficienti parziali delle azioni "
               "(Tab. 6.2.I), dei parametri del terreno (Tab. 6.2.II) e delle resistenze (Tab. 6.4.I).",
               "Approach 2, combination A1+M1+R3 (NTC 2018 \u00a76.4.2.1): partial factors on the actions "
               "(Tab. 6.2.I), the soil parameters (Tab. 6.2.II) and the resistances (Tab. 6.4.I)."});
  } else {
    intro = factorsOrigin();
  }
  para(escaped(intro) + escaped(t({" Il carico V \u00e8 ripartito in G1, G2 e Q secondo le quote ",
                                   " The load V is shared among G1, G2 and Q as "})) +
       "G1 " + given(o.V.G1) + ", G2 " + given(o.V.G2) + ", Q " + given(o.V.Q) +
       escaped(t({"; il carico H secondo ", "; the load H as "})) + "G1 " + given(o.H.G1) + ", G2 " + given(o.H.G2) + ", Q " +
       given(o.H.Q) + ".");
  Table factors;
  factors.caption = escaped(t({"Coefficienti parziali", "Partial factors"}));
  factors.head = {escaped(t({"Combinazione", "Combination"})), "\u03b3<sub>G1</sub>", "\u03b3<sub>G2</sub>",
                  "\u03b3<sub>Q</sub>", "\u03b3<sub>\u03c6\u2032</sub>", "\u03b3<sub>c\u2032</sub>", "\u03b3<sub>cu</sub>",
                  "\u03b3<sub>\u03b3</sub>", "\u03b3<sub>R,v</sub>", "\u03b3<sub>R,h</sub>"};
  for (const Combination& c : o.code.combinations) {
    factors.rows.push_back({{escaped(combinationName(c.name))},
                            {given(c.actions.G1Unfavourable) + " / " + given(c.actions.G1Favourable), true},
                            {given(c.actions.G2Unfavourable) + " / " + given(c.actions.G2Favourable), true},
                            {given(c.actions.QUnfavourable) + " / " + given(c.actions.QFavourable), true},
                            {given(c.soil.phi), true}, {given(c.soil.c), true}, {given(c.soil.cu), true},
                            {given(c.soil.gamma), true}, {given(c.resistance.bearing), true},
                            {given(c.resistance.sliding), true}});
  }
  factors.note = t({"Per le azioni: coefficiente per effetto sfavorevole / favorevole. \u03b3<sub>\u03c6\u2032</sub> "
                    "si applica a tan \u03c6\u2032.",
                    "For the actions: factor for an unfavourable / favourable effect. \u03b3<sub>\u03c6\u2032</sub> "
                    "applies to tan \u03c6\u2032."});
  table(factors);

  Table design;
  design.caption = escaped(t({"Valori caratteristici (k) e di progetto (d)", "Characteristic (k) and design (d) values"}));
  design.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Analisi", "Analysis"})),
                 "\u03c6\u2032 k / d [\u00b0]", "c\u2032 k / d [kN/m\u00b2]", "c<sub>u</sub> k / d [kN/m\u00b2]",
                 "V k / d [kN/m]", "V<sub>fav,d</sub> [kN/m]", "H k / d [kN/m]"};
  for (const CombinationResult& r : in_.combinations) {
    const bool undrained = r.analysis == Analysis::kUndrained;
    design.rows.push_back(
        {{escaped(combinationName(r.combination.name))}, {escaped(analysisName(r.analysis))},
         {undrained ? "\u2013" : given(in_.input.Fi) + " / " + factor(r.FiD), !undrained},
         {undrained ? "\u2013" : given(in_.input.C) + " / " + factor(r.CD), !undrained},
         {undrained && r.cuD && in_.undrained ? given(in_.undrained->cu) + " / " + factor(*r.cuD) : "\u2013", undrained},
         {given(in_.input.V) + " / " + pressure(r.VD), true}, {pressure(r.VfavD), true},
         {given(in_.input.H) + " / " + pressure(r.HD), true}});
  }
  table(design);

  Table results;
  results.caption = escaped(t({"Verifica di ciascuna combinazione", "Check of each combination"}));
  results.head = {escaped(t({"Combinazione", "Combination"})), "e<sub>d</sub> [m]", "B\u2033 [m]",
                  "Q<sub>lim,d</sub> [kN/m\u00b2]", "R<sub>v,d</sub>", "E<sub>v,d</sub>", "U<sub>v</sub>",
                  "R<sub>h,d</sub>", "E<sub>h,d</sub>", "U<sub>h</sub>", escaped(t({"Esito", "Outcome"}))};
  const std::size_t governing = governingIndex(in_.combinations);
  const auto opt = [](const std::optional<double>& v, bool ratio) {
    return Cell{v ? (ratio ? factor(*v) : pressure(*v)) : std::string("\u2013"), true};
  };
  for (std::size_t i = 0; i < in_.combinations.size(); ++i) {
    const CombinationResult& r = in_.combinations[i];
    const bool width = isComputed(site::kBred, r.point.failure);
    results.rows.push_back(
        {{escaped(combinationName(r.combination.name)) +
          (in_.undrained ? " (" + escaped(analysisName(r.analysis)) + ")" : "") + (i == governing ? " *" : "")},
         {factor(in_.input.ecc), true}, {width ? factor(r.point.results.Bred) : "\u2013", true}, opt(r.QlimD, false),
         opt(r.RvD, false), {pressure(r.EvD), true}, opt(r.Uv, true), opt(r.RhD, false), {pressure(r.EhD), true},
         opt(r.Uh, true), {verdict(r.passes)}});
  }
  results.note = t({"* combinazione che governa (coefficiente di sfruttamento U = E<sub>d</sub> / R<sub>d</sub> "
                    "massimo). Forze in kN/m. Il carico verticale \u00e8 preso sia sfavorevole (V<sub>d</sub>) sia "
                    "favorevole (V<sub>fav,d</sub>) con H<sub>d</sub> sfavorevole; E<sub>v,d</sub> \u00e8 quello che "
                    "governa.",
                    "* governing combination (highest utilisation U = E<sub>d</sub> / R<sub>d</sub>). Forces in kN/m. "
                    "The vertical load is taken both unfavourable (V<sub>d</sub>) and favourable (V<sub>fav,d</sub>) "
                    "with H<sub>d</sub> unfavourable; E<sub>v,d</sub> is the one that governs."});
  table(results);
  subheading(Text{"Formule con i valori sostituiti", "Formulas with their values"});
  for (const CombinationResult& r : in_.combinations) combinationFormulas(r, r.combination, false);
  if (in_.undrained) {
    para(o.interfaceGap
             ? t({"Scorrimento in condizioni non drenate: R<sub>h,d</sub> \u2264 0,4 V<sub>fav,d</sub>, poich\u00e9 acqua "
                  "o aria possono raggiungere il contatto fondazione-terreno.",
                  "Undrained sliding: R<sub>h,d</sub> \u2264 0.4 V<sub>fav,d</sub>, as water or air can reach the "
                  "interface."})
             : t({"Scorrimento in condizioni non drenate senza il limite 0,4 V<sub>fav,d</sub>: acqua e aria non "
                  "raggiungono il contatto fondazione-terreno.",
                  "Undrained sliding without the limit 0.4 V<sub>fav,d</sub>: no water or air reaches the interface."}));
  }
  const bool all = allPass();
  para(std::string(t({"Esito della verifica allo SLU (GEO): ", "Outcome of the ULS (GEO) check: "})) + verdict(all) +
       (all ? t({" (E<sub>d</sub> \u2264 R<sub>d</sub> in ogni combinazione).",
                 " (E<sub>d</sub> \u2264 R<sub>d</sub> in every combination)."})
            : t({" (in almeno una combinazione E<sub>d</sub> &gt; R<sub>d</sub>, o la verifica non si pu\u00f2 eseguire).",
                 " (E<sub>d</sub> &gt; R<sub>d</sub> in at least one combination, or the check cannot be made)."})));
}

void Report::actions() {
  const ReportInput::Project& p = *in_.project;
  section({"Azioni e combinazioni", "Actions and combinations"});
  para(t({"Azioni caratteristiche alla base della fondazione, per metro di fondazione: V verso il basso, H orizzontale, "
          "M attorno all'asse della base.",
          "Characteristic actions at the base of the foundation, per metre of footing: V downwards, H horizontal, M "
          "about the base centre line."}));
  Table loads;
  loads.caption = escaped(t({"Azioni caratteristiche", "Characteristic actions"}));
  loads.head = {escaped(t({"Azione", "Action"})), escaped(t({"Tipo", "Kind"})), escaped(t({"Categoria", "Category"})),
                "V [kN/m]", "H [kN/m]", "M [kNm/m]", "\u03c8<sub>0</sub> / \u03c8<sub>1</sub> / \u03c8<sub>2</sub>"};
  for (const LoadCase& l : p.loads) {
    const bool variable = l.kind == LoadKind::kQ;
    loads.rows.push_back({{escaped(loadLabel(l))}, {escaped(std::string(loadKindName(l.kind)))},
                          {variable ? escaped(l.category) : "\u2013"}, {given(l.V), true}, {given(l.H), true},
                          {given(l.M), true},
                          {variable ? given(l.psi.psi0) + " / " + given(l.psi.psi1) + " / " + given(l.psi.psi2)
                                    : "\u2013",
                           true}});
  }
  loads.note = escaped(t({"G1: permanenti strutturali; G2: permanenti non strutturali; Q: variabili; E: azione sismica.",
                          "G1: permanent structural; G2: permanent non-structural; Q: variable; E: seismic action."}));
  table(loads);
  const std::string count = std::to_string(p.perAnalysis);
  para(std::string(ntc() || !in_.factorsFile.empty()
           ? t({"Combinazioni (NTC 2018 \u00a72.5.3): SLU eq. 2.5.1 con i coefficienti della Tab. 2.6.I; ciascuna "
                "sorgente di azioni permanenti con il proprio coefficiente, sfavorevole o favorevole (le azioni di una "
                "stessa sorgente insieme; ogni azione \u00e8 una sorgente a s\u00e9 se non ne indica una); ciascuna "
                "azione variabile principale, di accompagnamento (\u03c8<sub>0</sub>) o assente (\u03b3<sub>Q</sub> "
                "= 0 se favorevole), ogni azione variabile a turno principale e nessuna; SLV eq. 2.5.5 con E nei due "
                "versi e ciascuna azione variabile presente (\u03c8<sub>2</sub>) o assente; SLE eq. 2.5.2\u20132.5.4 "
                "(caratteristica, frequente, quasi permanente) con ciascuna azione variabile presente o assente. "
                "Coefficienti \u03c8 dalla Tab. 2.5.I, se l'azione non li indica. Combinazioni formate: ",
                "Combinations (NTC 2018 \u00a72.5.3): SLU (ultimate) eq. 2.5.1 with the factors of Tab. 2.6.I; each "
                "source of permanent actions with its own factor, unfavourable or favourable (the actions of one "
                "source together; each action is a source of its own unless it names one); each variable action "
                "leading, accompanying (\u03c8<sub>0</sub>) or absent (\u03b3<sub>Q</sub> = 0 where favourable), each "
                "leading in turn and none; SLV (seismic) eq. 2.5.5 with E in both senses and each variable action "
                "present (\u03c8<sub>2</sub>) or absent; SLE (serviceability) eqs. 2.5.2\u20132.5.4 (characteristic, "
                "frequent, quasi-permanent) with each variable action present or absent. \u03c8 from Tab. 2.5.I "
                "unless the action gives its own. Combinations formed: "})
           : t({"Combinazioni (EN 1990 \u00a76.4.3.2, \u00a76.5.3 e A1.3.1(4)): SLU eq. 6.10 con i coefficienti "
                "dell'insieme di azioni dell'approccio; ciascuna sorgente di azioni permanenti con il proprio "
                "coefficiente, sfavorevole o favorevole; ciascuna azione variabile principale, di accompagnamento "
                "(\u03c8<sub>0</sub>) o assente, ogni azione variabile a turno principale e nessuna; SLE eq. "
                "6.14b\u20136.16b con ciascuna azione variabile presente o assente. Coefficienti \u03c8 dalla Tab. "
                "A1.1 (valori raccomandati), se l'azione non li indica. Combinazioni formate: ",
                "Combinations (EN 1990 \u00a76.4.3.2, \u00a76.5.3 and A1.3.1(4)): ULS eq. 6.10 with the factors of "
                "the approach's action set; each source of permanent actions with its own factor, unfavourable or "
                "favourable; each variable action leading, accompanying (\u03c8<sub>0</sub>) or absent, each leading "
                "in turn and none; SLS eqs. 6.14b\u20136.16b with each variable action present or absent. \u03c8 "
                "from Tab. A1.1 (recommended values) unless the action gives its own. Combinations formed: "})) +
       count + t({". Una combinazione con gli stessi coefficienti di un'altra \u00e8 formata una volta sola.",
                  ". A combination with the factors of another is formed once."}));
  if (p.weight) {
    para(std::string(t({"Peso proprio fondazione e terreno di ricoprimento (azione permanente G1, sorgente a s\u00e9, "
                        "ricalcolata a ogni larghezza): \u03b3<sub>c</sub> B t + \u03b3<sub>1</sub> B (D \u2212 t) = ",
                        "Weight of the footing and of the soil on it (permanent action G1, a source of its own, formed "
                        "again at each width): \u03b3<sub>c</sub> B t + \u03b3<sub>1</sub> B (D \u2212 t) = "})) +
         given(p.weight->gammaC) + " \u00b7 " + given(in_.input.B) + " \u00b7 " + given(p.weight->thickness) + " + " +
         given(in_.input.Gam1) + " \u00b7 " + given(in_.input.B) + " \u00b7 (" + given(in_.input.D) + " \u2212 " +
         given(p.weight->thickness) + ") = " + pressure(footingWeight(in_.input, *p.weight)) + " kN/m.");
  } else {
    para(t({"Il peso proprio della fondazione e del terreno di ricoprimento non \u00e8 indicato a parte "
            "([foundation] thickness): le azioni V lo comprendono.",
            "The weight of the footing and of the soil on it is not given on its own ([foundation] thickness): the "
            "actions V include it."}));
  }
  Table combos;
  combos.caption = escaped(t({"Combinazioni che governano e valori estremi delle azioni",
                              "Governing combinations and extremes of the actions"}));
  combos.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Tipo", "Kind"})),
                 escaped(t({"Coefficienti delle azioni", "Action factors"})), "V<sub>d</sub> [kN/m]", "H<sub>d</sub> [kN/m]",
                 "M<sub>d</sub> [kNm/m]", "e<sub>d</sub> [m]"};
  const Analysis first = in_.combinations.empty() ? Analysis::kDrained : in_.combinations.front().analysis;
  for (const CombinationResult& c : in_.combinations) {
    if (c.analysis != first) continue;
    combos.rows.push_back({{escaped(combinationTitle(c))}, {escaped(std::string(combinationKindName(c.kind)))},
                           {escaped(factorsLabel(c.loadFactors))}, {pressure(c.VD), true}, {pressure(c.HD), true},
                           {pressure(c.MD), true}, {c.eD ? factor(*c.eD) : std::string("\u2013"), true}});
  }
  combos.note = t({"Per ciascuna famiglia (SLU, SLV, SLE): le combinazioni con il coefficiente di sfruttamento "
                   "massimo e quelle con V<sub>d</sub> massimo e minimo, |H<sub>d</sub>| / V<sub>d</sub> massimo e "
                   "|e<sub>d</sub>| massima; il file CSV con --combinations all le riporta tutte. V<sub>d</sub>, "
                   "H<sub>d</sub>, M<sub>d</sub>: somme delle azioni per i loro coefficienti; e<sub>d</sub> = "
                   "M<sub>d</sub> / V<sub>d</sub>.",
                   "For each family (SLU, SLV, SLE): the combinations with the highest utilisation and those with the "
                   "largest and smallest V<sub>d</sub>, the largest |H<sub>d</sub>| / V<sub>d</sub> and the largest "
                   "|e<sub>d</sub>|; the CSV file with --combinations all holds them all. V<sub>d</sub>, H<sub>d</sub>, "
                   "M<sub>d</sub>: the sums of the actions times their factors; e<sub>d</sub> = M<sub>d</sub> / "
                   "V<sub>d</sub>."});
  table(combos);
}

void Report::seismic() {
  const ReportInput::Project& p = *in_.project;
  const SeismicCoefficients& k = *p.seismic;
  section({"Azione sismica e verifica allo SLV", "Seismic action and the SLV check"});
  Table site;
  site.caption = escaped(t({"Parametri sismici (SLV)", "Seismic parameters (SLV)"}));
  site.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Valore", "Value"})), escaped(t({"Fonte", "Source"}))};
  if (k.fromSite) {
    const SeismicSite& s = *p.site;
    site.rows.push_back({{"a<sub>g</sub> / g"}, {given(*s.ag), true}, {escaped(t({"pericolosit\u00e0 del sito", "site hazard"}))}});
    site.rows.push_back({{"F<sub>0</sub>"}, {given(*s.F0), true}, {escaped(t({"pericolosit\u00e0 del sito", "site hazard"}))}});
    site.rows.push_back({{"T*<sub>C</sub> [s]"}, {given(*s.TcStar), true}, {escaped(t({"pericolosit\u00e0 del sito", "site hazard"}))}});
    site.rows.push_back({{escaped(t({"Categoria di sottosuolo", "Subsoil category"}))}, {escaped(s.subsoil)}, {"NTC 2018 \u00a73.2.2"}});
    site.rows.push_back({{escaped(t({"Categoria topografica", "Topographic category"}))}, {escaped(s.topography)}, {"NTC 2018 \u00a73.2.2"}});
    site.rows.push_back({{"S<sub>S</sub>"}, {factor(k.SS), true}, {"NTC 2018 Tab. 3.2.IV"}});
    site.rows.push_back({{"S<sub>T</sub>"}, {factor(k.ST), true}, {"NTC 2018 Tab. 3.2.V"}});
    site.rows.push_back({{"a<sub>max</sub> / g = S<sub>S</sub> S<sub>T</sub> a<sub>g</sub> / g"}, {factor(k.amax), true}, {"NTC 2018 \u00a77.11.3.5.2"}});
    site.rows.push_back({{"\u03b2<sub>s</sub>"}, {given(k.betaS), true}, {"NTC 2018 Tab. 7.11.I"}});
  }
  site.rows.push_back({{"k<sub>h</sub> = \u03b2<sub>s</sub> a<sub>max</sub> / g"}, {given(k.kh), true}, {"NTC 2018 \u00a77.11.3.5.2"}});
  site.rows.push_back({{"k<sub>v</sub> = \u00b1 0,5 k<sub>h</sub>"}, {given(k.kv), true},
                       {escaped(t({"riportato; i fattori cinematici non lo usano", "reported; the kinematic factors do not use it"}))}});
  table(site);
  const bool wall = in_.limitStates && in_.limitStates->overturning;
  para(std::string(t({"Effetto inerziale: l'inclinazione e l'eccentricit\u00e0 del carico della combinazione sismica. "
                      "Effetto cinematico (Paolucci e Pecker, 1997; NTC 2018 \u00a77.11.5.3.1, Circolare 2019 "
                      "C7.11.5.3.1): fattori z sui termini N<sub>q</sub>, N<sub>\u03b3</sub> e N<sub>c</sub> del carico "
                      "limite (in condizioni non drenate solo z<sub>c</sub>). ",
                      "Inertial effect: the inclination and eccentricity of the seismic combination's load. Kinematic "
                      "effect (Paolucci and Pecker, 1997; NTC 2018 \u00a77.11.5.3.1, Circolare 2019 C7.11.5.3.1): "
                      "factors z on the N<sub>q</sub>, N<sub>\u03b3</sub> and N<sub>c</sub> terms of the limit pressure "
                      "(undrained: z<sub>c</sub> alone). "})) +
       (wall ? t({"Resistenze della fondazione del muro di sostegno con \u03b3<sub>R</sub> = ",
                  "Resistances of the retaining wall's base with \u03b3<sub>R</sub> = "}) +
                   oneDecimal(kSeismicWallResistance.bearing) + t({" (carico limite), ", " (bearing), "}) +
                   oneDecimal(kSeismicWallResistance.sliding) + t({" (scorrimento) e ", " (sliding) and "}) +
                   oneDecimal(in_.limitStates->overturning->seismicResistance) +
                   t({" (ribaltamento), NTC 2018 Tab. 7.11.III, sui parametri caratteristici.",
                      " (overturning), NTC 2018 Tab. 7.11.III, on the characteristic parameters."})
             : t({"Resistenze con \u03b3<sub>R</sub> = ", "Resistances with \u03b3<sub>R</sub> = "}) +
                   oneDecimal(kSeismicResistance.bearing) + t({" (carico limite) e ", " (bearing) and "}) +
                   oneDecimal(kSeismicResistance.sliding) +
                   t({" (scorrimento), NTC 2018 Tab. 7.11.II, sui parametri caratteristici.",
                      " (sliding), NTC 2018 Tab. 7.11.II, on the characteristic parameters."})));
  const std::string kh = given(k.kh);
  const std::string fi = given(in_.input.Fi);
  for (const CombinationResult& r : in_.combinations) {
    if (r.kind != CombinationKind::kSlv || !r.QlimD) continue;
    if (r.analysis == Analysis::kDrained) {
      formula("z<sub>q</sub> = z<sub>\u03b3</sub> = (1 \u2212 " + kh + " / tan " + fi + "\u00b0)<sup>0.35</sup> = " +
              formatReal(r.kinematic.zq, 0, 4));
    }
    formula("z<sub>c</sub> = 1 \u2212 0.32 \u00b7 " + kh + " = " + formatReal(r.kinematic.zc, 0, 4));
    break;
  }
}

void Report::overturning() {
  subheading(Text{"Ribaltamento (EQU)", "Overturning (EQU)"});
  para(std::string(ntc() ? t({"Ribaltamento della fondazione attorno a ciascuno spigolo (NTC 2018 \u00a76.5.3.1.1, "
                             "Tab. 2.6.I colonna EQU): il momento di ciascuna azione attorno allo spigolo, s M \u2212 V "
                             "B/2, \u00e8 ribaltante se positivo e stabilizzante se negativo; le azioni permanenti con "
                             "\u03b3<sub>G1</sub> 1,1 / 0,9 e \u03b3<sub>G2</sub> 1,5 / 0,8 (le azioni di una stessa "
                             "sorgente insieme), le variabili ribaltanti con 1,5 (principale) o 1,5 \u03c8<sub>0</sub>, "
                             "quelle stabilizzanti escluse; SLV con coefficienti 1, E nei due versi, \u03c8<sub>2</sub> "
                             "Q. U<sub>o</sub> = M<sub>dst,d</sub> / (M<sub>stb,d</sub> / \u03b3<sub>R</sub>), "
                             "\u03b3<sub>R</sub> = 1,15 (Tab. 6.5.I) e 1,0 allo SLV (Tab. 7.11.III).",
                             "Overturning of the base about each edge (NTC 2018 \u00a76.5.3.1.1, Tab. 2.6.I, EQU "
                             "column): each action's moment about the edge, s M \u2212 V B/2, overturns when positive "
                             "and holds when negative; permanent actions with \u03b3<sub>G1</sub> 1.1 / 0.9 and "
                             "\u03b3<sub>G2</sub> 1.5 / 0.8 (the actions of one source together), overturning variable "
                             "actions with 1.5 (leading) or 1.5 \u03c8<sub>0</sub>, those that hold left out; SLV with "
                             "factors 1, E both ways, \u03c8<sub>2</sub> Q. U<sub>o</sub> = M<sub>dst,d</sub> / "
                             "(M<sub>stb,d</sub> / \u03b3<sub>R</sub>), \u03b3<sub>R</sub> = 1.15 (Tab. 6.5.I) and 1.0 "
                             "under SLV (Tab. 7.11.III)."})
                        : t({"Ribaltamento della fondazione attorno a ciascuno spigolo (EN 1997-1 \u00a72.4.7.2, Tab. "
                             "A.1): \u03b3<sub>G,dst</sub> 1,1, \u03b3<sub>G,stb</sub> 0,9, \u03b3<sub>Q,dst</sub> 1,5, "
                             "\u03b3<sub>Q,stb</sub> 0; E<sub>dst,d</sub> \u2264 E<sub>stb,d</sub>, U<sub>o</sub> = "
                             "M<sub>dst,d</sub> / M<sub>stb,d</sub> (\u03b3<sub>R</sub> = 1).",
                             "Overturning of the base about each edge (EN 1997-1 \u00a72.4.7.2, Tab. A.1): "
                             "\u03b3<sub>G,dst</sub> 1.1, \u03b3<sub>G,stb</sub> 0.9, \u03b3<sub>Q,dst</sub> 1.5, "
                             "\u03b3<sub>Q,stb</sub> 0; E<sub>dst,d</sub> \u2264 E<sub>stb,d</sub>, U<sub>o</sub> = "
                             "M<sub>dst,d</sub> / M<sub>stb,d</sub> (\u03b3<sub>R</sub> = 1)."})));
  Table table;
  table.caption = escaped(t({"Verifica a ribaltamento", "Overturning check"}));
  table.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Coefficienti delle azioni", "Action factors"})),
                "M<sub>stb,d</sub> [kNm/m]", "M<sub>dst,d</sub> [kNm/m]", "\u03b3<sub>R</sub>", "U<sub>o</sub>",
                escaped(t({"Esito", "Outcome"}))};
  for (const CombinationResult& r : in_.combinations) {
    if (r.kind != CombinationKind::kEqu) continue;
    table.rows.push_back({{escaped(combinationTitle(r))}, {escaped(factorsLabel(r.loadFactors))},
                          {r.MstbD ? pressure(*r.MstbD) : std::string("\u2013"), true},
                          {r.MdstD ? pressure(*r.MdstD) : std::string("\u2013"), true}, {given(r.gammaRo), true},
                          {r.Uo ? factor(*r.Uo) : std::string("\u2013"), true}, {verdict(r.passes)}});
  }
  table.note = t({"s = +1 attorno allo spigolo dal lato verso cui un momento M positivo fa ruotare la base, \u22121 "
                  "attorno all'altro; per ciascuna famiglia (statica, SLV) le tre combinazioni con U<sub>o</sub> massimo.",
                  "s = +1 about the edge toward which a positive M turns the base, \u22121 about the other; for each "
                  "family (static, SLV) the three combinations with the highest U<sub>o</sub>."});
  this->table(table);
}

void Report::projectChecks() {
  section({"Verifiche allo SLU (GEO) e allo SLV", "Ultimate (GEO) and seismic (SLV) checks"});
  const LimitStateOptions& o = *in_.limitStates;
  const bool wall = o.overturning.has_value();
  if (ntc() && wall) {
    para(t({"Fondazione di un muro di sostegno, approccio 2 (NTC 2018 \u00a76.5.3.1.1): combinazioni SLU A1+M1+R3, "
            "coefficienti dei parametri del terreno (Tab. 6.2.II) e delle resistenze dei muri di sostegno (Tab. "
            "6.5.I: carico limite 1,4, scorrimento 1,1, ribaltamento 1,15); combinazioni SLV con M1 e i coefficienti "
            "della Tab. 7.11.III. La stabilit\u00e0 globale del complesso opera-terreno (combinazione A2+M2+R2, "
            "\u00a76.5.3.1.1) non \u00e8 verificata da questo programma.",
            "The base of a retaining wall, Approach 2 (NTC 2018 \u00a76.5.3.1.1): SLU combinations A1+M1+R3, the "
            "factors of the soil parameters (Tab. 6.2.II) and the resistances of retaining walls (Tab. 6.5.I: bearing "
            "1.4, sliding 1.1, overturning 1.15); SLV combinations with M1 and the factors of Tab. 7.11.III. The "
            "global stability of the wall and the ground (combination A2+M2+R2, \u00a76.5.3.1.1) is not checked by "
            "this program."}));
  } else if (ntc()) {
    para(t({"Approccio 2 (NTC 2018 \u00a76.4.2.1): combinazioni SLU A1+M1+R3, coefficienti dei parametri del terreno "
            "(Tab. 6.2.II) e delle resistenze (Tab. 6.4.I); combinazioni SLV con M1 e i coefficienti della Tab. "
            "7.11.II.",
            "Approach 2 (NTC 2018 \u00a76.4.2.1): SLU combinations A1+M1+R3, the factors of the soil parameters "
            "(Tab. 6.2.II) and of the resistances (Tab. 6.4.I); SLV combinations with M1 and the factors of Tab. "
            "7.11.II."}));
  } else {
    para(escaped(factorsOrigin()));
  }
  Table factors;
  factors.caption = escaped(t({"Coefficienti parziali dei parametri e delle resistenze",
                               "Partial factors of the parameters and resistances"}));
  factors.head = {escaped(t({"Insieme", "Set"})), "\u03b3<sub>\u03c6\u2032</sub>", "\u03b3<sub>c\u2032</sub>",
                  "\u03b3<sub>cu</sub>", "\u03b3<sub>\u03b3</sub>", "\u03b3<sub>R,v</sub>", "\u03b3<sub>R,h</sub>"};
  for (const Combination& c : o.code.combinations) {
    factors.rows.push_back({{escaped(combinationName(c.name))}, {given(c.soil.phi), true}, {given(c.soil.c), true},
                            {given(c.soil.cu), true}, {given(c.soil.gamma), true}, {given(c.resistance.bearing), true},
                            {given(c.resistance.sliding), true}});
  }
  if (in_.project->seismic) {
    factors.rows.push_back({{"SLV"}, {"1", true}, {"1", true}, {"1", true}, {"1", true},
                            {given(wall ? kSeismicWallResistance.bearing : kSeismicResistance.bearing), true},
                            {given(wall ? kSeismicWallResistance.sliding : kSeismicResistance.sliding), true}});
  }
  factors.note = t({"Coefficienti delle azioni: Tabella delle combinazioni. \u03b3<sub>\u03c6\u2032</sub> si applica a tan "
                    "\u03c6\u2032.",
                    "Action factors: the table of combinations. \u03b3<sub>\u03c6\u2032</sub> applies to tan \u03c6\u2032."});
  table(factors);
  Table results;
  results.caption = escaped(t({"Verifica delle combinazioni SLU e SLV che governano", "Check of the governing SLU and SLV combinations"}));
  results.head = {escaped(t({"Combinazione", "Combination"})), "V<sub>d</sub>", "|H<sub>d</sub>|", "|e<sub>d</sub>| [m]",
                  "B\u2033 [m]", "Q<sub>lim,d</sub> [kN/m\u00b2]", "R<sub>v,d</sub>", "U<sub>v</sub>", "R<sub>h,d</sub>",
                  "U<sub>h</sub>", escaped(t({"Esito", "Outcome"}))};
  const std::size_t governing = governingIndex(in_.combinations);
  const auto opt = [](const std::optional<double>& v, bool ratio) {
    return Cell{v ? (ratio ? factor(*v) : pressure(*v)) : std::string("\u2013"), true};
  };
  const bool both = bothAnalyses();
  for (std::size_t i = 0; i < in_.combinations.size(); ++i) {
    const CombinationResult& r = in_.combinations[i];
    if (!r.checked || r.kind == CombinationKind::kEqu) continue;
    const std::string label =
        escaped(combinationTitle(r)) + (both ? " (" + escaped(analysisName(r.analysis)) + ")" : "");
    const bool width = isComputed(site::kBred, r.point.failure);
    const std::string reason = reasonText(r.failedAt, r.point.failure);
    results.rows.push_back({{label + (i == governing ? " *" : "")}, {pressure(r.VD), true}, {pressure(std::fabs(r.HD)), true},
                            {r.eD ? factor(std::fabs(*r.eD)) : std::string("\u2013"), true},
                            {width ? factor(r.point.results.Bred) : std::string("\u2013"), true}, opt(r.QlimD, false),
                            opt(r.RvD, false), opt(r.Uv, true), opt(r.RhD, false), opt(r.Uh, true),
                            {verdict(r.passes) + (reason.empty() ? "" : " (" + reason + ")")}});
  }
  const std::string formed = std::to_string(in_.project->formed);
  results.note = std::string(t({"Su ", "Of "})) + formed + t({" combinazioni formate e verificate, le righe "
                    "riportano per ciascuna famiglia le tre con il coefficiente di sfruttamento massimo, quelle con "
                    "U<sub>v</sub> e U<sub>h</sub> massimi e i valori estremi delle azioni. ",
                    " combinations formed and checked, the rows hold for "
                    "each family the three with the highest utilisation, those with the highest U<sub>v</sub> and "
                    "U<sub>h</sub> and the extremes of the actions. "}) + t({
                    "* combinazione che governa (coefficiente di sfruttamento massimo). Forze in kN/m. Ogni combinazione "
                    "\u00e8 calcolata con i propri V<sub>d</sub>, |H<sub>d</sub>| ed eccentricit\u00e0 |e<sub>d</sub>| = "
                    "|M<sub>d</sub>| / V<sub>d</sub>; U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>, U<sub>h</sub> = "
                    "|H<sub>d</sub>| / R<sub>h,d</sub>.",
                    "* governing combination (highest utilisation). Forces in kN/m. Each combination is computed with its "
                    "own V<sub>d</sub>, |H<sub>d</sub>| and eccentricity |e<sub>d</sub>| = |M<sub>d</sub>| / "
                    "V<sub>d</sub>; U<sub>v</sub> = V<sub>d</sub> / R<sub>v,d</sub>, U<sub>h</sub> = |H<sub>d</sub>| / "
                    "R<sub>h,d</sub>."});
  table(results);
  if (in_.project->settlement) weakerLayers();
  subheading(Text{"Formule con i valori sostituiti", "Formulas with their values"});
  para(in_.project->settlement
           ? t({"Per ciascuna famiglia e analisi, la combinazione che governa il carico limite (U<sub>v</sub> "
                "massimo, quello dello strato pi\u00f9 debole compreso) e quella che governa lo scorrimento "
                "(U<sub>h</sub> massimo).",
                "For each family and analysis, the combination that governs bearing (highest U<sub>v</sub>, the "
                "weaker layer's included) and the one that governs sliding (highest U<sub>h</sub>)."})
           : t({"Per ciascuna famiglia e analisi, la combinazione che governa il carico limite (U<sub>v</sub> "
                "massimo) e quella che governa lo scorrimento (U<sub>h</sub> massimo).",
                "For each family and analysis, the combination that governs bearing (highest U<sub>v</sub>) and the "
                "one that governs sliding (highest U<sub>h</sub>)."}));
  for (const Analysis analysis : {Analysis::kDrained, Analysis::kUndrained}) {
    for (const CombinationKind kind : {CombinationKind::kSlu, CombinationKind::kSlv}) {
      const CombinationResult* bearing = nullptr;
      const CombinationResult* sliding = nullptr;
      for (const CombinationResult& r : in_.combinations) {
        if (!r.checked || r.kind != kind || r.analysis != analysis) continue;
        if (bearing == nullptr || r.bearingUtilisation() > bearing->bearingUtilisation()) bearing = &r;
        if (sliding == nullptr || r.slidingUtilisation() > sliding->slidingUtilisation()) sliding = &r;
      }
      if (bearing != nullptr) combinationFormulas(*bearing, bearing->combination, true);
      if (sliding != nullptr && sliding != bearing) combinationFormulas(*sliding, sliding->combination, true);
    }
  }
  if (!in_.drained || both) {
    para(o.interfaceGap
             ? t({"In condizioni non drenate: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>, al pi\u00f9 "
                  "0,4 V<sub>d</sub>.",
                  "Undrained: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>, at most 0.4 V<sub>d</sub>."})
             : t({"In condizioni non drenate: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>.",
                  "Undrained: R<sub>h,d</sub> = B\u2033 c<sub>u,d</sub> / \u03b3<sub>R,h</sub>."}));
  }
  if (wall) overturning();
  const bool all = allPass();
  para(std::string(t({"Esito delle verifiche allo SLU (GEO) e allo SLV: ", "Outcome of the SLU (GEO) and SLV checks: "})) +
       verdict(all) +
       (all ? t({" (E<sub>d</sub> \u2264 R<sub>d</sub> in ogni combinazione).", " (E<sub>d</sub> \u2264 R<sub>d</sub> in every combination)."})
            : t({" (in almeno una combinazione E<sub>d</sub> &gt; R<sub>d</sub>, o la verifica non si pu\u00f2 eseguire).",
                 " (E<sub>d</sub> &gt; R<sub>d</sub> in at least one combination, or the check cannot be made)."})));
}

void Report::settlements() {
  const SettlementModel& model = *in_.project->settlement;
  section({"Verifica allo SLE: cedimenti", "Serviceability limit state: settlements"});
  para(t({"Stratigrafia sotto il piano di posa (dall'alto); lo strato superiore \u00e8 il terreno della verifica del "
          "carico limite.",
          "The layers under the base (from the top); the top layer is the soil of the bearing check."}));
  Table layers;
  layers.caption = escaped(t({"Stratigrafia e parametri di deformabilit\u00e0 (valori caratteristici)",
                              "Layers and their deformation parameters (characteristic values)"}));
  layers.head = {escaped(t({"Strato", "Layer"})), escaped(t({"Terreno", "Soil"})), "h [m]",
                 "\u03b3 / \u03b3<sub>sat</sub> [kN/m\u00b3]", "E [kN/m\u00b2] / \u03bd", "E<sub>oed</sub> [kN/m\u00b2]",
                 "C<sub>c</sub> / C<sub>r</sub> / e<sub>0</sub>", "\u03c3\u2032<sub>p</sub> [kN/m\u00b2] / OCR",
                 t({"c<sub>v</sub> [m\u00b2/anno]", "c<sub>v</sub> [m\u00b2/year]"}), "q<sub>c</sub> [kN/m\u00b2]"};
  const auto opt = [](const std::optional<double>& v) { return v ? given(*v) : std::string("\u2013"); };
  for (const Layer& l : model.layers) {
    layers.rows.push_back(
        {{escaped(l.name)},
         {escaped(l.material == LayerMaterial::kFine ? t({"a grana fine", "fine-grained"})
                                                     : t({"a grana grossa", "coarse-grained"}))},
         {given(l.thickness), true}, {given(l.gamma) + " / " + given(l.gammaSat), true},
         {l.Eu ? "E<sub>u</sub> " + given(*l.Eu) + " / 0.5" : opt(l.E) + " / " + opt(l.nu), true},
         {opt(l.Eoed), true}, {opt(l.Cc) + " / " + opt(l.Cr) + " / " + opt(l.e0), true},
         {l.sigmaP ? given(*l.sigmaP) : l.OCR ? "OCR " + given(*l.OCR) : std::string("\u2013"), true},
         {l.cv ? given(*l.cv) + (l.drainageFaces == 1 ? t({" (1 faccia)", " (1 face)"}) : t({" (2 facce)", " (2 faces)"}))
               : std::string("\u2013"),
          true},
         {opt(l.qc), true}});
  }
  table(layers);
  Table options;
  options.caption = escaped(t({"Opzioni del calcolo dei cedimenti", "Options of the settlement computation"}));
  options.head = {escaped(t({"Opzione", "Option"})), escaped(t({"Valore", "Value"}))};
  std::string methods;
  for (const SettlementMethod m : model.options.methods) {
    methods += (methods.empty() ? "" : ", ") + std::string(settlementMethodLabel(m));
  }
  std::string times;
  for (const double y : model.options.times) times += (times.empty() ? "" : ", ") + given(y);
  options.rows = {
      {{t({"Cedimento ammissibile s<sub>amm</sub>", "Admissible settlement s<sub>adm</sub>"})},
       {formatReal(model.options.sAdm * 1000, 0, 1) + " mm", true}},
      {{escaped(t({"Metodi", "Methods"}))}, {escaped(methods)}},
      {{t({"Profondit\u00e0 d'influenza: \u0394\u03c3<sub>z</sub> / \u03c3\u2032<sub>v0</sub>",
           "Influence depth: \u0394\u03c3<sub>z</sub> / \u03c3\u2032<sub>v0</sub>"})},
       {given(model.options.fraction), true}},
      {{escaped(t({"Spessore dei sottostrati [m]", "Sub-layer thickness [m]"}))}, {given(model.options.sublayer), true}},
      {{escaped(t({"Base rigida (metodo elastico)", "Rigid base (elastic method)"}))},
       {escaped(model.options.rigidBase ? t({"s\u00ec", "yes"}) : t({"no", "no"}))}},
      {{escaped(t({"Tempo per il fattore di creep di Schmertmann [anni]", "Time of Schmertmann's creep factor [years]"}))},
       {given(model.options.creepYears), true}},
      {{escaped(t({"Tempi del decorso dei cedimenti [anni]", "Times of the settlement history [years]"}))},
       {times.empty() ? "\u2013" : times, true}},
  };
  table(options);
  para(std::string(t({"Pressione netta q<sub>net</sub> = V<sub>d</sub> / B\u2033 \u2212 \u03b3<sub>1</sub> D sulla larghezza "
          "efficace B\u2033 (la larghezza intera senza eccentricit\u00e0). Incremento di tensione sotto il centro "
          "della striscia (Boussinesq; Poulos e Davis, 1974): \u0394\u03c3<sub>z</sub> = q/\u03c0 (\u03b1 + sin "
          "\u03b1), \u0394\u03c3<sub>x</sub> = q/\u03c0 (\u03b1 \u2212 sin \u03b1), \u03b1 = 2 atan(B\u2033 / 2z). "
          "Cedimento immediato degli strati a grana grossa sotto ciascuna combinazione SLE (la caratteristica per la "
          "verifica); consolidazione degli strati a grana fine, edometrica (E<sub>oed</sub> o C<sub>c</sub>, "
          "C<sub>r</sub>, \u03c3\u2032<sub>p</sub>), sotto la combinazione quasi permanente, per l'intero spessore di "
          "ogni strato il cui tetto \u00e8 entro la profondit\u00e0 d'influenza e di ogni strato sottostante pi\u00f9 "
          "deformabile di quelli che lo sovrastano (la regola del 20 % non vale per i terreni molto deformabili, EN "
          "1997-1 \u00a76.6.2(6)); tempo di consolidazione secondo Terzaghi. Metodi: edometrico (\u0394\u03c3<sub>z</sub> \u0394z / E<sub>oed</sub>); elastico in "
          "deformazione piana; Schmertmann, Hartman e Brown (1978), striscia (E = 3,5 q<sub>c</sub>). ",
          "Net pressure q<sub>net</sub> = V<sub>d</sub> / B\u2033 \u2212 \u03b3<sub>1</sub> D over the effective "
          "width B\u2033 (the whole width without eccentricity). Stress increment under the centre of the strip "
          "(Boussinesq; Poulos and Davis, 1974): \u0394\u03c3<sub>z</sub> = q/\u03c0 (\u03b1 + sin \u03b1), "
          "\u0394\u03c3<sub>x</sub> = q/\u03c0 (\u03b1 \u2212 sin \u03b1), \u03b1 = 2 atan(B\u2033 / 2z). Immediate "
          "settlement of the coarse-grained layers under each SLE combination (the characteristic ones for the "
          "check); consolidation of the fine-grained layers, oedometric (E<sub>oed</sub> or C<sub>c</sub>, "
          "C<sub>r</sub>, \u03c3\u2032<sub>p</sub>), under the quasi-permanent combination, over the whole thickness "
          "of every layer whose top lies within the influence depth and of every layer below softer than those above "
          "it (the 20 % rule does not hold for very soft soils, EN 1997-1 \u00a76.6.2(6)); time of consolidation "
          "after Terzaghi. Methods: oedometric (\u0394\u03c3<sub>z</sub> \u0394z / E<sub>oed</sub>); elastic plane "
          "strain; Schmertmann, Hartman and Brown (1978), strip (E = 3.5 q<sub>c</sub>). "})) +
       // The clause of the code in use.
       (eurocode() ? "EN 1997-1 \u00a76.6." : ntc() ? "NTC 2018 \u00a76.4.2.2." : ""));
  bool fine = false, undrained = false;
  for (const Layer& l : model.layers) {
    fine = fine || l.material == LayerMaterial::kFine;
    undrained = undrained || (l.material == LayerMaterial::kFine && l.Eu);
  }
  if (undrained) {
    para(t({"Cedimento immediato (non drenato) degli strati a grana fine che indicano E<sub>u</sub>: elastico in "
            "deformazione piana a volume costante, \u03bd = 0,5, \u03b5<sub>z</sub> = 0,75 / E<sub>u</sub> "
            "(\u0394\u03c3<sub>z</sub> \u2212 \u0394\u03c3<sub>x</sub>), compreso in s<sub>imm</sub> (EN 1997-1 "
            "\u00a76.6.2(2)).",
            "Immediate (undrained) settlement of the fine-grained layers that give E<sub>u</sub>: elastic plane strain "
            "at constant volume, \u03bd = 0.5, \u03b5<sub>z</sub> = 0.75 / E<sub>u</sub> (\u0394\u03c3<sub>z</sub> "
            "\u2212 \u0394\u03c3<sub>x</sub>), included in s<sub>imm</sub> (EN 1997-1 \u00a76.6.2(2))."}));
  } else if (fine) {
    para(t({"Il cedimento immediato non drenato degli strati a grana fine non \u00e8 compreso: nessuno strato ne "
            "indica il modulo non drenato E<sub>u</sub>.",
            "The undrained immediate settlement of the fine-grained layers is not included: no layer gives its "
            "undrained modulus E<sub>u</sub>."}));
  }
  stressProfile(model);
  Table result;
  result.caption = escaped(t({"Cedimenti di ciascuna combinazione SLE", "Settlements of each SLE combination"}));
  result.head = {escaped(t({"Combinazione", "Combination"})), escaped(t({"Metodo", "Method"})),
                 "q<sub>net</sub> [kN/m\u00b2]", "B\u2033 [m]", "z<sub>infl</sub> [m]", "s<sub>imm</sub> [mm]",
                 "s<sub>cons</sub> [mm]", "s [mm]", t({"s<sub>amm</sub> [mm]", "s<sub>adm</sub> [mm]"}),
                 "U<sub>s</sub>", t({"t<sub>90</sub> [anni]", "t<sub>90</sub> [years]"}), escaped(t({"Esito", "Outcome"}))};
  const auto mm = [](double m) { return formatReal(m * 1000, 0, 1); };
  bool all = true;
  std::string history;
  for (const CombinationResult& r : in_.combinations) {
    for (const SettlementCheck& c : r.settlements) {
      all = all && c.passes;
      const bool ok = c.failedAt.empty();
      const std::string dash = "\u2013";
      result.rows.push_back({{escaped(combinationTitle(r))}, {escaped(std::string(settlementMethodLabel(c.method)))},
                             {ok ? pressure(c.immediate.qNet) : dash, true}, {factor(c.immediate.width), true},
                             {ok ? factor(c.depth) + (c.depthAtBottom ? " *" : "") : dash, true},
                             {ok ? mm(c.sImmediate) : dash, true}, {ok ? mm(c.sConsolidation) : dash, true},
                             {ok ? mm(c.sTotal) : dash, true}, {mm(c.sAdm), true}, {ok ? factor(c.Us) : dash, true},
                             {c.t90 ? factor(*c.t90) : dash, true},
                             {verdict(c.passes) + (ok ? "" : " (" + reasonText(c.failedAt, FloatFailure{}) + ")")}});
    }
  }
  // The settlement in time of the check that governs (the largest U_s).
  if (const auto [r, c] = governingSettlement(); c != nullptr && !c->atTimes.empty()) {
    history = escaped(combinationTitle(*r) + ", " + std::string(settlementMethodLabel(c->method))) + ":";
    for (std::size_t k = 0; k < c->atTimes.size(); ++k) {
      history += " s(" + given(model.options.times[k]) + t({" anni", " years"}) + ") = " + mm(c->atTimes[k]) + " mm" +
                 (k + 1 < c->atTimes.size() ? ";" : ".");
    }
  }
  result.note = std::string(t({"* la profondit\u00e0 d'influenza raggiunge la base degli strati (o 4B\u2033 con "
                               "Schmertmann). U<sub>s</sub> = s / s<sub>amm</sub>. ",
                               "* the influence depth reaches the bottom of the layers (or 4B\u2033 with "
                               "Schmertmann). U<sub>s</sub> = s / s<sub>adm</sub>. "})) +
                history;
  table(result);
  para(std::string(t({"Esito della verifica dei cedimenti (SLE): ", "Outcome of the settlement check (SLS): "})) +
       verdict(all) +
       (all ? t({" (s \u2264 s<sub>amm</sub> in ogni combinazione SLE).", " (s \u2264 s<sub>adm</sub> in every SLE combination)."})
            : t({" (in almeno una combinazione s &gt; s<sub>amm</sub>, o il cedimento non si pu\u00f2 calcolare).",
                 " (s &gt; s<sub>adm</sub> in at least one combination, or the settlement cannot be computed)."})));
}

std::pair<const CombinationResult*, const SettlementCheck*> Report::governingSettlement() const {
  std::pair<const CombinationResult*, const SettlementCheck*> out{nullptr, nullptr};
  for (const CombinationResult& r : in_.combinations) {
    for (const SettlementCheck& c : r.settlements) {
      if (out.second == nullptr || c.utilisation() > out.second->utilisation()) out = {&r, &c};
    }
  }
  return out;
}

void Report::stressProfile(const SettlementModel& model) {
  // The stresses of the check that governs, when it could be computed.
  const SettlementCheck* heaviest = governingSettlement().second;
  if (heaviest == nullptr || !heaviest->failedAt.empty()) return;
  const SoilColumn soil = soilColumnOf(in_.input, model.layers);
  const double bottom = columnDepth(soil);
  Chart chart;
  chart.title = t({"Tensioni sotto il centro della fondazione", "Stresses under the centre of the footing"});
  chart.subtitle = "q net = " + pressure(heaviest->immediate.qNet) + " kN/m\u00b2, B\u2033 = " +
                   factor(heaviest->immediate.width) + " m";
  chart.xLabel = t({"profondit\u00e0 sotto il piano di posa z [m]", "depth below the base z [m]"});
  chart.yLabel = t({"tensione [kN/m\u00b2]", "stress [kN/m\u00b2]"});
  ChartSeries dz{"\u0394\u03c3z", "#1f77b4", false, false, {}};
  ChartSeries v0{"\u03c3\u2032v0", "#d62728", false, false, {}};
  ChartSeries part{given(model.options.fraction) + " \u03c3\u2032v0", "#d62728", true, false, {}};
  constexpr int kPoints = 200;
  for (int i = 0; i <= kPoints; ++i) {
    const double z = bottom * i / kPoints;
    dz.points.emplace_back(z, stripStressZ(std::max(0.0, heaviest->immediate.qNet), heaviest->immediate.width, z));
    const double sigma = effectiveOverburden(soil, z);
    v0.points.emplace_back(z, sigma);
    part.points.emplace_back(z, model.options.fraction * sigma);
  }
  chart.series = {dz, v0, part};
  figure(renderChart(chart), escaped(t({"Incremento di tensione verticale e tensione efficace litostatica sotto il "
                                        "centro della fondazione (la verifica dei cedimenti che governa)",
                                        "Vertical stress increment and effective overburden under the centre of the "
                                        "footing (the settlement check that governs)"})));
}

std::string scientific(double v) {
  if (!std::isfinite(v)) return v > 0 ? "\u221e" : v < 0 ? "\u2212\u221e" : "\u2013";
  char text[40];
  std::snprintf(text, sizeof text, "%.4e", v);
  return text;
}
std::string fixed4(double v) {
  if (!std::isfinite(v)) return v > 0 ? "\u221e" : v < 0 ? "\u2212\u221e" : "\u2013";
  char text[40];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

// A distribution as the report's language names it, with its parameters as
// given: "normale (media 32, dev. std. 2)" for "normal(32,2)".
std::string Report::distributionText(const std::string& given) const {
  Distribution d;
  std::string error;
  if (!parseDistribution(given, d, error)) return given;
  const DistributionInfo& info = distributionInfo(d.kind);
  std::string text = std::string(t({info.italian, info.english})) + " (";
  std::string_view names = info.parameters;
  for (std::size_t i = 0; i < d.arguments.size(); ++i) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    const Text label = name == "mean" ? Text{"media", "mean"}
                       : name == "sd" ? Text{"dev. std.", "s.d."}
                       : name == "lo" ? Text{"min", "min"}
                                      : Text{"max", "max"};
    text += (i ? ", " : "") + std::string(t(label)) + " " + d.arguments[i];
  }
  return text + ")";
}

void Report::randomInputs(const ReliabilitySummary& s) {
  para(t({"Variabili aleatorie; gli altri dati restano ai valori caratteristici. La dipendenza \u00e8 una copula "
          "gaussiana: le correlazioni sono quelle delle variabili normali standard associate.",
          "Random inputs; the other inputs keep their characteristic values. The dependence is a Gaussian copula: "
          "the correlations are those of the underlying standard normals."}));
  Table tab;
  tab.caption = escaped(t({"Variabili aleatorie", "Random inputs"}));
  tab.head = {escaped(t({"Variabile", "Input"})), escaped(t({"Unit\u00e0", "Unit"})),
              escaped(t({"Distribuzione", "Distribution"}))};
  for (const auto& v : s.variables) {
    tab.rows.push_back({{escaped(v.name)}, {escaped(unitText(v.unit))}, {escaped(distributionText(v.distribution))}});
  }
  if (!s.correlations.empty()) {
    std::string text;
    for (std::size_t i = 0; i < s.correlations.size(); ++i) text += (i ? "; " : "") + s.correlations[i];
    tab.note = escaped(std::string(t({"Correlazioni: ", "Correlations: "})) + text);
  }
  table(tab);
}

void Report::estimatesTable(const ReliabilitySummary& s) {
  const std::string event = s.limitState == LimitState::kBearing   ? "Q<sub>ese</sub> \u2265 Q<sub>lim,min</sub>"
                            : s.limitState == LimitState::kSliding ? "H \u2265 V tan \u03c6"
                                                                   : std::string("Q<sub>ese</sub> \u2265 Q<sub>lim,min</sub> ") +
                                                                         t({"oppure", "or"}) + " H \u2265 V tan \u03c6";
  para(std::string(t({"Evento di rottura di un campione: ", "Failure event of a sample: "})) + event + ".");
  Table tab;
  tab.caption = escaped(t({"Probabilit\u00e0 di rottura e indice di affidabilit\u00e0",
                           "Probability of failure and reliability index"}));
  const bool weighted = s.method == SamplingMethod::kImportance;
  if (weighted) {
    para(escaped(t({"Campionamento per importanza: le variabili normali standard sono estratte da una miscela "
                    "difensiva (Hesterberg, 1995), la densit\u00e0 propria delle variabili (quota 0,1) e normali "
                    "centrate su ciascuno dei punti di progetto FORM u",
                    "Importance sampling: the standard normals are drawn from a defensive mixture (Hesterberg, "
                    "1995), the inputs' own density (share 0.1) and normals centred on each of the FORM design "
                    "points u"})) +
         "<sub>k</sub>" +
         escaped(t({"; ogni campione \u00e8 pesato con il rapporto delle densit\u00e0 \u03c6(w)/h(w) \u2264 10. "
                    "L'intervallo al 95% \u00e8 P",
                    "; each sample is weighted by the ratio of the densities \u03c6(w)/h(w) \u2264 10. The 95% "
                    "interval is P"})) +
         "<sub>f</sub> \u00b1 1,96 " +
         escaped(t({"errori standard, dato solo con almeno 30 campioni in rottura (altrimenti non determinato, e "
                    "nessun obiettivo \u00e8 raggiunto).",
                    "standard errors, given only from 30 failed samples (otherwise not determined, and no target is "
                    "met)."})));
  }
  tab.head = {escaped(t({"Grandezza", "Quantity"})),
              weighted ? escaped(t({"Campionamento per importanza", "Importance sampling"})) : "Monte Carlo", "FORM"};
  const Estimate e = estimateOf(s.counts);
  // An importance-sampling estimate from too few weighted failures is none.
  const bool sampled = s.counts.samples > 0 && e.defined && e.determined;
  const std::string dash = "\u2013";
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  tab.rows.push_back({{escaped(t({"Campioni", "Samples"}))}, n(std::to_string(s.counts.samples)), n(dash)});
  tab.rows.push_back({{escaped(weighted ? t({"Campioni in rottura", "Failed samples"}) : t({"Rotture", "Failures"}))},
                      n(std::to_string(s.counts.failures)), n(dash)});
  tab.rows.push_back({{escaped(t({"Calcoli non riusciti", "Computation failures"}))},
                      n(std::to_string(s.counts.computationFailures)), n(dash)});
  tab.rows.push_back({{escaped(t({"Seme del generatore", "Seed"}))}, n(std::to_string(s.seed)), n(dash)});
  const bool formResult = s.form && s.form->converged;
  const bool bounds = sampled && e.noFailure;
  if (weighted && e.defined && !e.determined) {
    tab.note = escaped(std::string(t({"P", "P"}))) + "<sub>f</sub> " +
               escaped(t({"non determinata: ", "not determined: "}) + std::to_string(s.counts.failures) +
                       t({" campioni in rottura, ne servono 30 con peso.", " failed samples, 30 with weight are needed."}));
  }
  tab.rows.push_back({{"P<sub>f</sub>"}, n(bounds ? "\u2264 " + scientific(e.pfHigh) : sampled ? scientific(e.pf) : dash),
                      n(formResult ? scientific(s.form->pf) : dash)});
  tab.rows.push_back({{"P<sub>f</sub>" + escaped(weighted ? t({", intervallo di confidenza al 95%", ", 95% confidence interval"})
                                                        : t({", intervallo di confidenza al 95% (Clopper\u2013Pearson)",
                                                             ", 95% confidence interval (Clopper\u2013Pearson)"}))},
                      n(sampled ? scientific(e.pfLow) + " \u2013 " + scientific(e.pfHigh) : dash), n(dash)});
  if (weighted) {
    tab.rows.push_back({{escaped(t({"Errore standard di P", "Standard error of P"})) + "<sub>f</sub>"},
                        n(sampled ? scientific(e.standardError) : dash), n(dash)});
  }
  tab.rows.push_back({{"\u03b2"}, n(bounds ? "\u2265 " + fixed4(e.betaLow) : sampled ? fixed4(e.beta) : dash),
                      n(formResult ? fixed4(s.form->beta) : dash)});
  if (!bounds) {
    tab.rows.push_back({{escaped(t({"\u03b2, intervallo di confidenza al 95%", "\u03b2, 95% confidence interval"}))},
                        n(sampled ? fixed4(e.betaLow) + " \u2013 " + fixed4(e.betaHigh) : dash), n(dash)});
    tab.rows.push_back({{escaped(t({"Coefficiente di variazione di P", "Coefficient of variation of P"})) + "<sub>f</sub>"},
                        n(sampled ? fixed4(e.cov) : dash), n(dash)});
  }
  if (sampled && s.counts.computationFailures > 0) {
    const Estimate u = upperEstimateOf(s.counts);
    tab.rows.push_back({{"P<sub>f,upper</sub> " + escaped(t({"(calcoli non riusciti contati come rotture)",
                                                             "(computation failures counted as failures)"}))},
                        n(scientific(u.pf) + " (" + scientific(u.pfLow) + " \u2013 " + scientific(u.pfHigh) + ")"), n(dash)});
  }
  table(tab);
}

void Report::subsetTable(const SubsetResult& r) {
  para(escaped(std::string(t({"Simulazione per sottoinsiemi (Au e Beck, 2001): p", "Subset simulation (Au and Beck, 2001): p"}))) +
       "<sub>0</sub> = 0,1, " + std::to_string(r.perLevel) +
       escaped(t({" campioni per livello, algoritmo di Metropolis modificato, ", " samples a level, modified Metropolis, "})) +
       std::to_string(r.replicas) +
       escaped(t({" repliche indipendenti: P", " independent replicas: P"})) + "<sub>f</sub> " +
       escaped(t({"\u00e8 la media delle repliche, il suo intervallo al 95% quello di Student dalla loro dispersione.",
                  "is the mean of the replicas, its 95% interval Student's from their spread."})));
  Table tab;
  tab.caption = escaped(t({"Simulazione per sottoinsiemi", "Subset simulation"}));
  tab.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Valore", "Value"}))};
  const auto n = [](const std::string& v) { return Cell{v, true}; };
  const std::string dash = "\u2013";
  tab.rows.push_back({{escaped(t({"Valutazioni", "Evaluations"}))}, n(std::to_string(r.evaluations))});
  tab.rows.push_back({{"P<sub>f</sub>"}, n(r.determined ? scientific(r.pf) : escaped(t({"non determinata", "not determined"})))});
  tab.rows.push_back({{"P<sub>f</sub>" + escaped(t({", intervallo di confidenza al 95%", ", 95% confidence interval"}))},
                      n(r.determined ? scientific(r.pfLow) + " \u2013 " + scientific(r.pfHigh) : dash)});
  tab.rows.push_back({{"\u03b2"}, n(r.determined ? fixed4(r.beta) : dash)});
  tab.rows.push_back({{escaped(t({"Coefficiente di variazione di P", "Coefficient of variation of P"})) + "<sub>f</sub>"},
                      n(r.determined ? fixed4(r.cov) : dash)});
  if (!r.determined) tab.note = escaped(r.reason);
  table(tab);
}

void Report::formTable(const FormResult& f, const ReliabilitySummary& s) {
  para(escaped(f.converged ? std::string(t({"FORM: convergenza in ", "FORM converged in "})) + std::to_string(f.iterations) +
                                 t({" iterazioni (", " iterations ("}) + std::to_string(f.evaluations) +
                                 t({" valutazioni).", " evaluations)."})
                           : std::string(t({"FORM non convergente: ", "FORM did not converge: "})) + f.reason + "."));
  if (!s.designPoints.empty()) {
    para(escaped(std::string(t({"Punti di progetto cercati da ", "Design points searched from "})) +
                 std::to_string(s.formStarts) +
                 t({" punti di partenza (la media e ciascun asse nei due versi); P", " starts (the mean and each axis "
                                                                                    "both ways); P"})) +
         "<sub>f</sub> " +
         escaped(t({"e \u03b2 di FORM sono quelli al primo ordine di tutti i punti, \u03a3 \u03a6(\u2212\u03b2",
                    "and \u03b2 of FORM are the first order of them all, \u03a3 \u03a6(\u2212\u03b2"})) +
         "<sub>k</sub>).");
    Table points;
    points.caption = escaped(t({"Punti di progetto FORM", "FORM design points"}));
    points.head = {"k", "\u03b2<sub>k</sub>", "u*<sub>k</sub>",
                   escaped(t({"Quota di P", "Share of P"})) + "<sub>f</sub>"};
    const bool shares = s.method == SamplingMethod::kImportance && !s.counts.failedWeight.isZero();
    for (std::size_t k = 0; k < s.designPoints.size(); ++k) {
      const FormResult& p = s.designPoints[k];
      std::string u;
      for (std::size_t i = 0; i < p.standardPoint.size(); ++i) u += (i == 0 ? "" : "; ") + fixed4(p.standardPoint[i]);
      const bool share = shares && k < s.counts.failedWeightByRegion.size();
      points.rows.push_back({{std::to_string(k + 1), true}, {fixed4(p.beta), true}, {"(" + u + ")", true},
                             {share ? fixed4(s.counts.failedWeightByRegion[k].value() / s.counts.failedWeight.value())
                                    : std::string("\u2013"),
                              true}});
    }
    table(points);
  }
  Table tab;
  tab.caption = escaped(t({"Punto di progetto FORM e fattori di importanza", "FORM design point and importance factors"}));
  tab.head = {escaped(t({"Variabile", "Input"})),
              escaped(t({"Punto di progetto (punto di rottura pi\u00f9 probabile)", "Design point (most probable failure point)"})),
              "\u03b1\u00b2"};
  for (std::size_t i = 0; i < s.variables.size(); ++i) {
    char value[40];
    std::snprintf(value, sizeof value, "%.6g", f.designPoint[i]);
    tab.rows.push_back({{escaped(s.variables[i].name)}, {std::string(value) + " " + escaped(unitText(s.variables[i].unit)), true},
                        {fixed4(f.importance[i]), true}});
  }
  table(tab);
}

void Report::reliability() {
  section({"Analisi di affidabilit\u00e0", "Reliability analysis"});
  const ReliabilitySummary& s = *in_.reliability;
  randomInputs(s);
  if (s.counts.samples > 0 || !s.subset) estimatesTable(s);
  if (s.subset) subsetTable(*s.subset);
  if (s.form) formTable(*s.form, s);
  const bool sampled = s.counts.samples > 0 && estimateOf(s.counts).defined;
  if (s.targetBeta) {
    // The same outcome as the summary's: on Pf_upper, every method run.
    const bool met = targetVerdict(s).met;
    para(std::string(t({"Indice di affidabilit\u00e0 richiesto \u03b2<sub>t</sub> = ", "Target reliability index \u03b2<sub>t</sub> = "})) +
         escaped(s.targetBetaText) + ": " +
         (met ? std::string("<span class=\"pass\">") + t({"raggiunto", "reached"}) + "</span>"
              : std::string("<span class=\"fail\">") + t({"non dimostrato", "not shown"}) + "</span>") +
         (!sampled ? ""
          : s.method == SamplingMethod::kImportance
              ? t({". Si confronta l'estremo inferiore dell'intervallo di confidenza al 95% di \u03b2 ottenuto con il "
                   "campionamento per importanza (calcoli non riusciti contati come rotture)",
                   ". The lower end of the 95% confidence interval of \u03b2 from importance sampling is compared "
                   "(computation failures counted as failures)"})
              : t({". Si confronta l'estremo inferiore dell'intervallo di confidenza al 95% di \u03b2 ottenuto con il "
                   "metodo Monte Carlo (calcoli non riusciti contati come rotture)",
                   ". The lower end of the 95% confidence interval of \u03b2 from Monte Carlo is compared "
                   "(computation failures counted as failures)"})) +
         (s.form ? t({"; FORM deve convergere e dare \u03b2 \u2265 \u03b2<sub>t</sub>.", "; FORM must converge with \u03b2 \u2265 \u03b2<sub>t</sub>."})
                 : "."));
  }
  if (!in_.reliabilityChartSvg.empty()) {
    figure(in_.reliabilityChartSvg,
           escaped(t({"Istogramma della funzione di stato limite g dei campioni", "Histogram of the samples' limit-state function"})));
  }
}

void Report::charts() {
  section({"Grafici", "Charts"});
  figure(*in_.chartSvg, escaped(t({"Andamento dei risultati al variare del parametro indicato in ascissa",
                                   "The results against the parameter on the horizontal axis"})));
}

void Report::judgement() {
  section({"Giudizio motivato di accettabilit\u00e0 dei risultati", "Motivated judgement of the acceptability of the results"});
  para(t({"Controlli indipendenti dei risultati (NTC 2018 \u00a710.2): stime semplici con cui il progettista pu\u00f2 "
          "giudicare l'ordine di grandezza dei valori calcolati.",
          "Independent checks of the results (NTC 2018 \u00a710.2): simple estimates with which the designer can "
          "judge the order of magnitude of the computed values."}));
  Table tab;
  tab.caption = escaped(t({"Controlli indipendenti", "Independent checks"}));
  tab.head = {escaped(t({"Controllo", "Check"})), escaped(t({"Programma", "Program"})), escaped(t({"Stima", "Estimate"})),
              escaped(t({"Rapporto", "Ratio"})), escaped(t({"Giudizio", "Judgement"}))};
  const auto judged = [&](bool fine) {
    return Cell{escaped(fine ? t({"coerente", "consistent"}) : t({"da esaminare", "to be examined"}))};
  };
  if (in_.idealLimit) {
    const bool undrained = in_.idealLimit->undrained;
    const double program = in_.idealLimit->value;
    const double estimate = terzaghiEstimate(in_.input, undrained ? std::optional<double>(in_.idealLimit->cu) : std::nullopt);
    const double ratio = program / estimate;
    tab.rows.push_back({{undrained ? t({"Q<sub>lim</sub> in condizioni ideali, non drenata (Terzaghi: 5,7 "
                                        "c<sub>u</sub> + q) [kN/m\u00b2]",
                                        "ideal Q<sub>lim</sub>, undrained (Terzaghi: 5.7 c<sub>u</sub> + q) [kN/m\u00b2]"})
                                   : t({"Q<sub>lim</sub> in condizioni ideali (stima di tipo Terzaghi) [kN/m\u00b2]",
                                        "ideal Q<sub>lim</sub> (Terzaghi-type estimate) [kN/m\u00b2]"})},
                        {pressure(program), true}, {pressure(estimate), true}, {factor(ratio), true},
                        judged(kIdealLimitRatio.holds(ratio))});
  }
  double highest = -1;
  for (const CombinationResult& r : in_.combinations) {
    if (r.checked) highest = std::max(highest, r.utilisation());
  }
  if (highest >= 0 && std::isfinite(highest)) {
    tab.rows.push_back({{t({"Coefficiente di sfruttamento massimo U<sub>max</sub> (atteso tra 0,1 e 1 per una fondazione "
                            "dimensionata e verificata)",
                            "Highest utilisation U<sub>max</sub> (expected between 0.1 and 1 for a footing sized and "
                            "passing)"})},
                        {factor(highest), true}, {"0.1 \u2013 1", true}, {"\u2013", true},
                        judged(kHighestUtilisation.holds(highest))});
  }
  if (!in_.project && in_.limitStates && in_.failure.code == 0 && highest >= 0 && std::isfinite(highest)) {
    const double characteristic = in_.results.Qese / lowestLimit(in_.results);
    const double ratio = highest / characteristic;
    tab.rows.push_back({{t({"U<sub>max</sub> / (Q<sub>ese</sub> / Q<sub>lim,min</sub>): effetto dei coefficienti parziali "
                            "(atteso tra 1 e 5)",
                            "U<sub>max</sub> / (Q<sub>ese</sub> / Q<sub>lim,min</sub>): effect of the partial factors "
                            "(expected between 1 and 5)"})},
                        {factor(highest), true}, {factor(characteristic), true}, {factor(ratio), true},
                        judged(kPartialFactorEffect.holds(ratio))});
  }
  if (in_.reliability && in_.reliability->form && in_.reliability->form->converged) {
    const Estimate e = estimateOf(in_.reliability->counts);
    if (in_.reliability->counts.samples > 0 && e.defined && e.determined && !e.noFailure) {
      const double mc = e.beta, form = in_.reliability->form->beta;
      const bool within = betasAgree(mc, e.betaLow, e.betaHigh, form);
      const bool weighted = in_.reliability->method == SamplingMethod::kImportance;
      tab.rows.push_back({{weighted ? t({"\u03b2 per campionamento per importanza e \u03b2 FORM (coerenti se FORM cade "
                                         "nell'intervallo al 95% o |\u0394\u03b2| \u2264 0,3)",
                                         "\u03b2 by importance sampling and by FORM (consistent when FORM falls in the "
                                         "95% interval or |\u0394\u03b2| \u2264 0.3)"})
                                    : t({"\u03b2 Monte Carlo e \u03b2 FORM (coerenti se FORM cade nell'intervallo al 95% o "
                                         "|\u0394\u03b2| \u2264 0,3)",
                                         "\u03b2 by Monte Carlo and by FORM (consistent when FORM falls in the 95% "
                                         "interval or |\u0394\u03b2| \u2264 0.3)"})},
                          {fixed4(mc), true}, {fixed4(form), true}, {fixed4(mc - form), true}, judged(within)});
    }
  }
  tab.note = t({"Rapporto = programma / stima. La stima di tipo Terzaghi usa i fattori di Terzaghi (1943) per N<sub>q</sub> "
                "e N<sub>c</sub>, N<sub>\u03b3</sub> = 1,5 (N<sub>q</sub> \u2212 1) tan \u03c6 (Brinch Hansen, 1970) e "
                "il peso di volume immerso se la falda \u00e8 entro B dal piano di posa: ci si attende un rapporto tra "
                "0,5 e 2.",
                "Ratio = program / estimate. The Terzaghi-type estimate takes Terzaghi's (1943) N<sub>q</sub> and "
                "N<sub>c</sub>, N<sub>\u03b3</sub> = 1.5 (N<sub>q</sub> \u2212 1) tan \u03c6 (Brinch Hansen, 1970) and "
                "the submerged unit weight when the water table is within B of the base: a ratio between 0.5 and 2 "
                "is expected."});
  if (!tab.rows.empty()) table(tab);
  subheading(Text{"Giudizio del progettista", "The designer's judgement"});
  if (!in_.judgementText.empty()) {
    userText(in_.judgementText);
  } else {
    para(t({"(Da compilare a cura del progettista: il file di ingresso non riporta il giudizio motivato.)",
            "(To be written by the designer: the input file gives no motivated judgement.)"}));
    add("<table class=\"sign\"><tr><td></td></tr></table>\n", 34);
  }
}

void Report::program() {
  section({"Codice di calcolo", "The program"});
  programSection_ = number_;
  Table tab;
  tab.caption = escaped(t({"Identificazione del codice di calcolo (NTC 2018 \u00a710.2)",
                           "Identification of the program (NTC 2018 \u00a710.2)"}));
  tab.head = {escaped(t({"Voce", "Item"})), escaped(t({"Valore", "Value"}))};
  tab.rows = {
      {{escaped(t({"Nome e versione", "Name and version"}))}, {escaped(in_.program + " " + in_.version)}},
      {{escaped(t({"Produttore", "Producer"}))}, {escaped(t({"i manutentori del progetto korvanel", "the korvanel maintainers"}))}},
      {{escaped(t({"Licenza", "Licence"}))},
       {escaped(t({"Apache License 2.0 (codice sorgente disponibile)", "Apache License 2.0 (source code available)"}))}},
      {{escaped(t({"Documentazione", "Documentation"}))},
       {escaped(t({"manuale korvanel-study(1), README e casi prova della cartella examples/, distribuiti con il programma",
                   "the korvanel-study(1) manual, the README and the test cases of examples/, shipped with the program"}))}},
      {{escaped(t({"Piattaforma", "Platform"}))}, {escaped(in_.platform)}},
      {{escaped(t({"Aritmetica", "Arithmetic"}))},
       {escaped(t({"intermedi in precisione estesa x87 (80 bit), double (64 bit) per ogni valore memorizzato",
                   "x87 extended intermediates (80 bits), a double (64 bits) for every stored value"}))}},
      {{escaped(t({"Comando", "Command"}))}, {"<code>" + escaped(in_.commandLine) + "</code>"}},
  };
  for (const auto& [name, hash] : in_.fileHashes) {
    tab.rows.push_back({{"SHA-256 <code>" + escaped(name) + "</code>"}, {"<code>" + escaped(hash) + "</code>"}});
  }
  tab.rows.push_back({{escaped(t({"Validazione", "Validation"}))},
                      {escaped(t({"casi prova calcolati durante la redazione della relazione: Allegato A",
                                  "test cases computed while the report was made: Annex A"}))}});
  table(tab);
}

void Report::warnings() {
  section({"Avvertenze", "Warnings"});
  std::vector<std::string> list;
  std::size_t start = 0;
  while (start < in_.warnings.size()) {
    const std::size_t end = in_.warnings.find(';', start);
    list.push_back(in_.warnings.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A computation that stopped comes first: no outcome of this report stands
  // without it.
  std::vector<std::pair<std::string, FloatFailure>> stops;
  if (in_.failure.code != 0) stops.emplace_back(t({"drenato", "drained"}), in_.failure);
  if (in_.undrained && in_.undrained->failure.code != 0) stops.emplace_back(t({"non drenato", "undrained"}), in_.undrained->failure);
  if (list.empty() && stops.empty()) {
    para(t({"Nessuna avvertenza.", "No warnings."}));
    return;
  }
  for (const auto& [analysis, failure] : stops) {
    para("\u2022 " + escaped(std::string(t({"Il calcolo ", "The "})) + analysis +
                             t({" si \u00e8 interrotto: ", " computation stopped: "})) +
             reasonText("", failure) +
             escaped(t({". I valori successivi mancano e nessuna verifica ne discende.",
                        ". The values after it are missing and no check follows from them."})),
         "fail");
  }
  for (const std::string& code : list) {
    // The words of the table of warnings; a long number names its field.
    if (const WarningInfo* known = findWarning(code); known == nullptr) {
      para("\u2022 " + escaped(t({"Avvertenza del calcolo: ", "A warning of the computation: "})) + escaped(code));
    } else if (known->warning == Warning::kLongNumber) {
      para("\u2022 " + escaped(std::string(italian() ? known->italian : known->english) + code.substr(code.find(':') + 1)));
    } else {
      para("\u2022 " + escaped(italian() ? known->italian : known->english));
    }
  }
}

void Report::validation() {
  annex({"Allegato A \u2013 Validazione del codice di calcolo", "Annex A \u2013 Validation of the program"});
  para(t({"I casi prova del programma, calcolati da questo stesso eseguibile durante la redazione della relazione, "
          "accanto ai valori di riferimento ottenuti indipendentemente: le stesse formule calcolate con mpmath a 50 "
          "cifre significative, senza arrotondamenti intermedi (tests/tools/validation_mpmath.py); il caso "
          "worked-example \u00e8 svolto anche a mano nel README. Differenza: tra i valori alle cifre riportate; "
          "scarto relativo: |programma \u2212 riferimento| / |riferimento| sui valori completi.",
          "The program's test cases, computed by this same binary while the report was made, beside reference values "
          "obtained independently: the same formulas computed with mpmath at 50 significant digits, without "
          "intermediate rounding (tests/tools/validation_mpmath.py); the worked-example case is also worked by hand "
          "in the README. Difference: between the values at the digits shown; relative deviation: |program \u2212 "
          "reference| / |reference| on the full values."}));
  bool allZero = !in_.validation.empty();
  // A table a case.
  for (std::size_t first = 0; first < in_.validation.size();) {
    const std::string name = in_.validation[first].caseName;
    Table tab;
    tab.caption = escaped(t({"Caso prova ", "Test case "})) + "<code>" + escaped(name) + "</code>";
    tab.head = {escaped(t({"Grandezza", "Quantity"})), escaped(t({"Programma", "Program"})),
                escaped(t({"Riferimento", "Reference"})), escaped(t({"Differenza", "Difference"})),
                escaped(t({"Scarto relativo", "Relative deviation"}))};
    std::size_t i = first;
    for (; i < in_.validation.size() && in_.validation[i].caseName == name; ++i) {
      const ValidationRow& v = in_.validation[i];
      const std::string label =
          v.quantity == "QlimIdeal"    ? t({"Q<sub>lim</sub> in condizioni ideali [kN/m\u00b2]", "ideal Q<sub>lim</sub> [kN/m\u00b2]"})
          : v.quantity == "QlimLoad"   ? t({"Q<sub>lim</sub> con carico eccentrico e inclinato [kN/m\u00b2]",
                                            "Q<sub>lim</sub>, eccentric and inclined load [kN/m\u00b2]"})
          : v.quantity == "QlimGround" ? t({"Q<sub>lim</sub> con piano campagna inclinato [kN/m\u00b2]",
                                            "Q<sub>lim</sub>, inclined ground [kN/m\u00b2]"})
          : v.quantity == "Qese"       ? std::string("Q<sub>ese</sub> [kN/m\u00b2]")
          : v.quantity == "IrCrit"     ? std::string("I<sub>r,crit</sub>")
                                       : std::string("I<sub>r</sub>");
      const long double reference = std::strtold(v.reference.c_str(), nullptr);
      const std::string program = v.computed ? pressure(v.program) : "\u2013";
      const std::string shown = pressure(static_cast<double>(reference));
      const double difference = v.computed ? std::strtod(program.c_str(), nullptr) - std::strtod(shown.c_str(), nullptr) : 1;
      const long double deviation = v.computed ? fabsl(static_cast<long double>(v.program) - reference) / fabsl(reference) : 1;
      allZero = allZero && v.computed && difference == 0;
      char dev[32];
      std::snprintf(dev, sizeof dev, "%.1e", static_cast<double>(deviation));
      tab.rows.push_back({{label}, {program, true}, {shown, true}, {v.computed ? pressure(difference) : "\u2013", true},
                          {v.computed ? dev : "\u2013", true}});
    }
    first = i;
    table(tab);
  }
  para(std::string(t({"Esito della validazione: ", "Outcome of the validation: "})) +
       (allZero ? std::string("<span class=\"pass\">") +
                      t({"differenza nulla alle cifre riportate in ogni caso prova.",
                         "zero difference at the digits shown in every test case."}) + "</span>"
                : std::string("<span class=\"fail\">") +
                      t({"almeno un caso prova differisce dal riferimento: i risultati di questa relazione non sono "
                         "validati.",
                         "at least one test case differs from its reference: the results of this report are not "
                         "validated."}) + "</span>"));
}

void Report::signature() {
  std::string html = "<div class=\"t\"><p>" + escaped(t({"Il progettista", "The designer"})) +
                     (in_.engineer.empty() ? "" : ": " + escaped(in_.engineer)) + "</p>\n<table class=\"sign\">\n"
                     "<colgroup><col style=\"width:50%\"/><col style=\"width:50%\"/></colgroup>\n<tr><th>" +
                     escaped(t({"Timbro", "Stamp"})) + "</th><th>" + escaped(t({"Firma", "Signature"})) +
                     "</th></tr>\n<tr><td></td><td></td></tr>\n</table>\n<p>" +
                     escaped(t({"Luogo e data: ", "Place and date: "})) + "______________________________</p></div>\n";
  add(std::move(html), 60);
}

std::string Report::render() {
  scope();
  model();
  method();
  if (in_.project) {
    actions();
    if (in_.project->seismic) seismic();
    projectChecks();
    if (in_.project->settlement) settlements();
  } else {
    characteristicComparison();
    if (in_.undrained) undrainedComparison();
    if (in_.limitStates) checks();
  }
  if (in_.reliability) reliability();
  if (in_.chartSvg) charts();
  judgement();
  program();
  warnings();
  validation();
  signature();
  // The cross-references to the program's section, now that it is numbered.
  for (Block& b : blocks_) {
    for (std::size_t at = b.html.find("{program}"); at != std::string::npos; at = b.html.find("{program}", at)) {
      b.html.replace(at, 9, std::to_string(programSection_));
    }
  }
  return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + std::string(italian() ? "it" : "en") +
         "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + escaped(in_.title) + "</title>\n<style>" + kStyle +
         "</style>\n</head>\n<body>\n" + layout() + "</body>\n</html>\n";
}

}  // namespace

std::string renderReport(const ReportInput& in) { return Report(in).render(); }

}  // namespace korvanel::study
