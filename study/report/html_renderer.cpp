// SPDX-License-Identifier: Apache-2.0
// A document as one self-contained HTML file (inline CSS and SVG, no script,
// nothing fetched) laid out on its own A4 pages: the measure of text and
// tables, the style sheet, the blocks placed on pages, the cover and the
// contents with the pages the blocks were placed on.
#include "study/report/html_renderer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "study/output/svg.h"
#include "study/report/measure.h"

namespace korvanel::study::report {

namespace {

// ---------------------------------------------------------------------------
// The page layout. Chromium cannot number the pages of a table of contents
// (no target-counter), so the renderer lays out its own pages: every block
// (heading, paragraph, formula, table with its caption and note, figure) has
// a height estimated from the fonts' metrics and the style below, always
// from above, and is placed whole on an A4 page; a block that would pass the
// page's foot starts the next. A table taller than a page is cut between
// rows, its header repeated; a paragraph from outside, between lines. The
// table of contents then knows each section's page, and no table is parted
// from its note.

const char* const kStyle = R"(
body { font-family: "DejaVu Serif", Georgia, serif; font-size: 10.5pt; line-height: 5mm; color: #111;
       max-width: 178mm; margin: 0 auto; padding: 0; overflow-wrap: anywhere; }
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
code { font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt; overflow-wrap: break-word; }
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


// Inline text cut into pieces of at most `most` lines, as `lines` counts
// them: at blanks outside any element, and inside a word of plain text too
// long for one piece (never inside a character or an escape).
template <typename Lines>
std::vector<std::string> linesOfAtMost(const std::string& text, int most, const Lines& lines) {
  std::vector<std::string> words;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '<') depth += i + 1 < text.size() && text[i + 1] == '/' ? -1 : 1;
    if (i == text.size() || (text[i] == ' ' && depth == 0)) {
      words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (std::string word : words) {
    const std::string joined = piece.empty() ? word : piece + " " + word;
    if (lines(joined) <= most) {
      piece = joined;
      continue;
    }
    if (!piece.empty()) pieces.push_back(piece);
    // A word of plain text longer than a piece is cut between characters.
    while (lines(word) > most && word.find_first_of("<&") == std::string::npos) {
      std::size_t cut = word.size() / 2;
      while (cut > 1 && lines(word.substr(0, cut)) > most) cut /= 2;
      while (cut < word.size() && lines(word.substr(0, cut + 1)) <= most) ++cut;
      while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
      pieces.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    piece = word;
  }
  if (!piece.empty() || pieces.empty()) pieces.push_back(piece);
  return pieces;
}

// A block as it is placed on a page: its markup and its height.
// A table's rows, placed when the pages are laid out: as many as fit what is
// left of a page, the rest on the next ones, each part with the caption and
// the header, the note after the last row.
struct TableRows {
  std::string caption;  // the caption's markup, "Tabella N – ..."
  std::string table;    // "<table ...>" with its columns and header row
  std::string note;     // the note's paragraph, or empty
  std::vector<std::string> rows;
  std::vector<double> heights;  // mm, a row each
  double fixed = 0;             // mm: the margins, the caption and the header
  double noteHeight = 0;
};

struct Placed {
  std::string html;
  double height = 0;          // mm
  bool keepWithNext = false;  // a heading stays with what follows it
  bool newPage = false;       // starts a page (an annex)
  int section = 0;            // a section's heading: its number
  std::optional<TableRows> table;
  // What must share a page with a heading before it: the block, or its first
  // rows for a table, at most half a page.
  double lead() const {
    if (!table) return std::min(height, kPageBudget / 2);
    double h = table->fixed;
    for (std::size_t i = 0; i < table->rows.size() && i < kLeastRows; ++i) h += table->heights[i];
    return std::min(h + (table->rows.size() <= kLeastRows ? table->noteHeight : 0), kPageBudget / 2);
  }
  // The fewest rows of a table a page shows, where the table is cut.
  static constexpr std::size_t kLeastRows = 3;
};

class Pages {
 public:
  explicit Pages(const Document& doc) : doc_(doc) {}

  std::string render() {
    for (const Block& b : doc_.blocks) place(b);
    return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + doc_.language +
           "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + xmlText(doc_.title) + "</title>\n<style>" + kStyle +
           "</style>\n</head>\n<body>\n" + layout() + "</body>\n</html>\n";
  }

 private:
  void add(std::string html, double height, bool keepWithNext = false) {
    Placed p;
    p.html = std::move(html);
    p.height = height;
    p.keepWithNext = keepWithNext;
    placed_.push_back(std::move(p));
  }

  void place(const Block& b) {
    switch (b.kind) {
      case BlockKind::kHeading: {
        titles_.push_back(plainOf(b.text));
        sections_ = std::max(sections_, b.section);
        Placed p;
        p.html = "<h2 id=\"s" + std::to_string(b.section) + "\">" + b.text + "</h2>\n";
        p.height = 5 + 2.5 + 1 + 6.5 * linesFor(plainOf(b.text), kContentWidth, 13, Face::kSerif);
        p.keepWithNext = true;
        p.newPage = b.annex;
        p.section = b.section;
        placed_.push_back(std::move(p));
        return;
      }
      case BlockKind::kSubheading:
        add("<h3>" + b.text + "</h3>\n", 3 + 1.5 + 5.5 * linesFor(plainOf(b.text), kContentWidth, 11, Face::kSerif),
            true);
        return;
      case BlockKind::kParagraph:
        if (b.outside) {
          outsideParagraph(plainOf(b.text));
        } else {
          add(std::string(b.fails ? "<p class=\"fail\">" : "<p>") + b.text + "</p>\n",
              2 + kBodyLine * linesFor(plainOf(b.text), kContentWidth, kBodyFont, Face::kSerif));
        }
        return;
      case BlockKind::kFormula:
        add("<p class=\"f\">" + b.text + "</p>\n",
            1 + kBodyLine * linesFor(plainOf(b.text), kContentWidth - 4, kBodyFont, Face::kSerif));
        return;
      case BlockKind::kTable: table(b.table, b.number); return;
      case BlockKind::kFigure: figure(b); return;
      case BlockKind::kBlankBox: add("<table class=\"sign\"><tr><td></td></tr></table>\n", 34); return;
      case BlockKind::kSignature: {
        const Words& w = doc_.words;
        add("<div class=\"t\"><p>" + xmlText(w.designer) + (doc_.designer.empty() ? "" : ": " + xmlText(doc_.designer)) +
                "</p>\n<table class=\"sign\">\n"
                "<colgroup><col style=\"width:50%\"/><col style=\"width:50%\"/></colgroup>\n<tr><th>" +
                xmlText(w.stamp) + "</th><th>" + xmlText(w.signature) +
                "</th></tr>\n<tr><td></td><td></td></tr>\n</table>\n<p>" + xmlText(w.placeAndDate) +
                "______________________________</p></div>\n",
            60);
        return;
      }
    }
  }

  // A paragraph of text from outside, of any length: a paragraph longer than
  // half a page is cut at a blank between lines (or anywhere between
  // characters, in a word longer than that) into blocks that fit a page.
  void outsideParagraph(std::string paragraph) {
    while (!paragraph.empty()) {
      std::size_t cut = paragraph.size();
      while (cut > 1 &&
             linesFor(std::string_view(paragraph).substr(0, cut), kContentWidth, kBodyFont, Face::kSerif) * kBodyLine >
                 kPageBudget / 2) {
        cut /= 2;
        // At a blank if there is one, never inside a character.
        const std::size_t blank = paragraph.rfind(' ', cut);
        if (blank != std::string::npos && blank > 0) cut = blank;
        while (cut > 1 && (static_cast<unsigned char>(paragraph[cut]) & 0xC0) == 0x80) --cut;
      }
      const std::string piece = paragraph.substr(0, cut);
      paragraph.erase(0, cut);
      add("<p>" + xmlText(piece) + "</p>\n", 2 + kBodyLine * linesFor(piece, kContentWidth, kBodyFont, Face::kSerif));
    }
  }

  void figure(const Block& b) {
    std::string svg = b.svg;
    // Inline in the document: no XML declaration of its own.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    double width = 800, height = 500;
    const std::size_t viewBox = svg.find("viewBox=\"");
    if (viewBox != std::string::npos) {
      std::sscanf(svg.c_str() + viewBox + 9, "%*f %*f %lf %lf", &width, &height);
    }
    add("<figure>" + svg + "<figcaption>" + b.text + "</figcaption></figure>\n",
        4 + kContentWidth * height / width + 1 + 4.5 * linesFor(plainOf(b.text), kContentWidth, 9.5, Face::kSerif));
  }

  void table(const Table& table, int number);
  std::string layout();
  std::string cover() const;
  std::string contents(const std::vector<int>& sectionPages) const;

  const Document& doc_;
  std::vector<Placed> placed_;
  std::vector<std::string> titles_;
  int sections_ = 0;
};

void Pages::table(const Table& table, int number) {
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
  const std::string label = doc_.words.table + " " + std::to_string(number);
  const std::string caption = xmlText(label) + " \u2013 " + table.caption;
  const double captionHeight = 1 + 4.5 * linesFor(plainOf(caption), kContentWidth, 9.5, Face::kSerif);
  const double noteHeight =
      table.note.empty() ? 0 : 1 + kTableLine * linesFor(plainOf(table.note), kContentWidth, kTableFont, Face::kSerif);
  // A row taller than a page (a combination of 160 load cases and their
  // factors) is cut into rows that each fit, its cells' text carried on
  // between blanks; a page may then end inside it, as in print.
  const double room = kPageBudget - (5 + captionHeight + headHeight) - noteHeight;
  const int roomLines = std::max(1, static_cast<int>((room - 0.9) / line));
  std::vector<std::vector<Cell>> rows;
  for (const auto& row : table.rows) {
    std::vector<std::string> plain;
    std::vector<bool> numeric;
    for (const Cell& c : row) {
      plain.push_back(plainOf(c.text));
      numeric.push_back(c.numeric);
    }
    if (rowHeight(plain, numeric, false) <= room) {
      rows.push_back(row);
      continue;
    }
    std::vector<std::vector<std::string>> pieces(row.size());
    std::size_t parts = 1;
    for (std::size_t j = 0; j < row.size(); ++j) {
      const double width = j < widths.size() ? widths[j] - padding : kContentWidth;
      pieces[j] = linesOfAtMost(row[j].text, roomLines, [&](const std::string& text) {
        return linesFor(plainOf(text), width, font, Face::kSerif, row[j].numeric);
      });
      parts = std::max(parts, pieces[j].size());
    }
    for (std::size_t k = 0; k < parts; ++k) {
      std::vector<Cell> part;
      for (std::size_t j = 0; j < row.size(); ++j) {
        part.push_back(Cell{k < pieces[j].size() ? pieces[j][k] : std::string(), row[j].numeric});
      }
      rows.push_back(std::move(part));
    }
  }
  std::vector<std::string> rowsHtml;
  std::vector<double> rowHeights;
  for (const auto& row : rows) {
    std::string html = "<tr>";
    std::vector<std::string> plain;
    std::vector<bool> numeric;
    for (const Cell& c : row) {
      html += (c.numeric ? "<td class=\"n\">" : "<td>") + c.text + "</td>";
      plain.push_back(plainOf(c.text));
      numeric.push_back(c.numeric);
    }
    rowsHtml.push_back(html + "</tr>\n");
    rowHeights.push_back(rowHeight(plain, numeric, false));
  }
  TableRows t;
  t.caption = caption;
  t.table = std::string("<table") + (small ? " class=\"s\"" : "") + ">" + colgroup + headHtml;
  if (!table.note.empty()) t.note = "<p class=\"note\">" + table.note + "</p>\n";
  t.rows = std::move(rowsHtml);
  t.heights = std::move(rowHeights);
  t.fixed = 5 + captionHeight + headHeight;
  t.noteHeight = noteHeight;
  Placed p;
  for (const double h : t.heights) p.height += h;
  p.height += t.fixed + t.noteHeight;
  p.table = std::move(t);
  placed_.push_back(std::move(p));
}

std::string Pages::layout() {
  // Page 1 the cover, page 2 the contents; the blocks from page 3.
  std::vector<std::string> pages(1);
  std::vector<int> sectionPages(static_cast<std::size_t>(sections_) + 1, 0);
  double used = 0;
  bool empty = true;
  const auto newPage = [&] {
    pages.emplace_back();
    used = 0;
    empty = true;
  };
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    const Placed& b = placed_[i];
    // A heading with the first block after it (or the part of that block
    // that must go with it: a heading is never the last line of a page).
    double need = b.table ? b.lead() : b.height;
    for (std::size_t k = i; k < placed_.size() && placed_[k].keepWithNext && k + 1 < placed_.size(); ++k) {
      need += placed_[k + 1].lead();
    }
    if (!empty && (b.newPage || used + need > kPageBudget)) newPage();
    if (b.section > 0) sectionPages[static_cast<std::size_t>(b.section)] = static_cast<int>(pages.size()) + 2;
    if (!b.table) {
      pages.back() += b.html;
      used += b.height;
      empty = false;
      continue;
    }
    // A table: on what is left of this page if it is cut there with at
    // least a few rows on each side, whole on the next if it fits there.
    const TableRows& t = *b.table;
    const std::size_t n = t.rows.size();
    if (!empty && used + b.height > kPageBudget && b.height <= kPageBudget && n < 2 * Placed::kLeastRows) newPage();
    std::size_t next = 0;
    bool first = true;
    do {
      double height = t.fixed;
      std::size_t end = next;
      while (end < n) {
        const double more = t.heights[end] + (end + 1 == n ? t.noteHeight : 0);
        if (end > next && used + height + more > kPageBudget) break;
        if (end == next && !empty && used + height + more > kPageBudget) break;
        height += more;
        ++end;
      }
      // Too few rows here, or too few left for the next page: fewer here.
      if (end < n && n - end < Placed::kLeastRows && end - next > Placed::kLeastRows) {
        const std::size_t back = std::min(end - next - Placed::kLeastRows, Placed::kLeastRows - (n - end));
        for (std::size_t k = 0; k < back; ++k) height -= t.heights[--end];
      }
      if (end < n && end - next < std::min(Placed::kLeastRows, n - next) && !empty) {
        newPage();
        continue;
      }
      std::string html = "<div class=\"t\"><p class=\"cap\">" + t.caption +
                         (first ? "" : xmlText(doc_.words.continued)) + "</p>\n" + t.table;
      for (std::size_t k = next; k < end; ++k) html += t.rows[k];
      html += "</table>\n";
      if (end == n) html += t.note;
      html += "</div>\n";
      pages.back() += html;
      used += height;
      empty = false;
      next = end;
      first = false;
      if (next < n) newPage();
    } while (next < n);
  }
  std::string html = cover() + contents(sectionPages);
  for (const std::string& page : pages) html += "<div class=\"page\">\n" + page + "</div>\n";
  return html;
}

std::string Pages::contents(const std::vector<int>& sectionPages) const {
  std::string html = "<div class=\"page toc\">\n<h2>" + xmlText(doc_.words.contents) + "</h2>\n<table>\n";
  html += "<colgroup><col style=\"width:88%\"/><col style=\"width:12%\"/></colgroup>\n";
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    html += "<tr><td>" + xmlText(titles_[i]) + "</td><td class=\"n\">" +
            std::to_string(sectionPages[i + 1]) + "</td></tr>\n";
  }
  return html + "</table>\n</div>\n";
}


std::string Pages::cover() const {
  std::string html = "<div class=\"page cover\">\n<p class=\"kind\">" + xmlText(doc_.kind) + "</p>\n<h1>" +
                     xmlText(doc_.title) + "</h1>\n<p>" + xmlText(doc_.subtitle) +
                     "</p>\n<table>\n<colgroup><col style=\"width:30%\"/><col style=\"width:70%\"/></colgroup>\n";
  for (const auto& [label, value] : doc_.cover) {
    html += "<tr><th>" + xmlText(label) + "</th><td>" + xmlText(value) + "</td></tr>\n";
  }
  return html + "</table>\n</div>\n";
}

}  // namespace

std::string renderHtml(const Document& doc) { return Pages(doc).render(); }

}  // namespace korvanel::study::report
