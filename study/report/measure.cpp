// SPDX-License-Identifier: Apache-2.0
#include "study/report/measure.h"

#include <algorithm>
#include <string>

namespace korvanel::study::report {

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
int linesFor(std::string_view text, double width, double fontPt, Face face, bool mono) {
  // HTML folds every run of white space, tabs and carriage returns
  // included, into one blank that a line may break at: a tab measured as
  // nothing joined the readings pasted between tabs into one word, and the
  // page count came out short.
  std::string folded;
  folded.reserve(text.size());
  for (const char c : text) {
    const bool white = c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
    if (white) {
      if (folded.empty() || folded.back() != ' ') folded += ' ';
    } else {
      folded += c;
    }
  }
  const std::string_view plain = folded;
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


std::vector<double> columnWidths(const Table& table, double font, double padding, bool& squeezed) {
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
      const std::string plain = plainOf(row[j].text);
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

}  // namespace korvanel::study::report
