// SPDX-License-Identifier: Apache-2.0
// The report's pages: the measure of text and tables, the style sheet, the
// blocks laid out on A4 pages, the cover and the contents.
#include "study/output/report_document.h"

namespace korvanel::study::report_html {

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
int linesFor(std::string_view plain, double width, double fontPt, Face face, bool mono) {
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


std::string Report::dateInWords(const std::string& iso) const {
  static constexpr Text kMonths[] = {
      {"gennaio", "January"}, {"febbraio", "February"}, {"marzo", "March"},     {"aprile", "April"},
      {"maggio", "May"},      {"giugno", "June"},       {"luglio", "July"},     {"agosto", "August"},
      {"settembre", "September"}, {"ottobre", "October"}, {"novembre", "November"}, {"dicembre", "December"}};
  const auto digits = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (iso[i] < '0' || iso[i] > '9') return -1;
      value = value * 10 + (iso[i] - '0');
    }
    return value;
  };
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return iso;
  const std::string dayText = std::to_string(day) + (day == 1 && italian() ? "\u00b0" : "");
  return dayText + " " + t(kMonths[month - 1]) + " " + iso.substr(0, 4);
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
  line({"Data", "Date"}, dateInWords(in_.date));
  line({"Norma", "Code"}, in_.limitStates ? codeName()
                                          : t({"nessuna: confronto con i valori caratteristici",
                                               "none: comparison with the characteristic values"}));
  line({"Codice di calcolo", "Program"}, in_.program + " " + in_.version);
  return html + "</table>\n</div>\n";
}

}  // namespace korvanel::study::report_html
