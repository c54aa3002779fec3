// SPDX-License-Identifier: Apache-2.0
// The measure of the report's text on an A4 page, the same for every
// renderer: the width of a line as the fonts set it, the lines a paragraph
// takes, and the widths of a table's columns. The HTML renderer lays out its
// pages from it; the DOCX renderer gives its tables the same columns.
#pragma once

#include <string_view>
#include <vector>

#include "study/output/text_width.h"
#include "study/report/document.h"

namespace korvanel::study::report {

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
// browser fills them: a line breaks at a blank or after a hyphen (not after a
// slash before a letter), and a piece wider than the line is cut wherever it
// must be.
int linesFor(std::string_view plain, double width, double fontPt, Face face, bool mono = false);

// The widths of the columns (mm) at `font` pt with `padding` mm across a
// cell; `squeezed` when numbers had to be narrowed below their width.
std::vector<double> columnWidths(const Table& table, double font, double padding, bool& squeezed);

}  // namespace korvanel::study::report
