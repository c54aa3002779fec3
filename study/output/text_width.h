// SPDX-License-Identifier: Apache-2.0
// The width of a line of text as DejaVu Sans or DejaVu Serif set it: the
// fonts the charts and the report name first. The charts give each legend and
// title its measured width (so the printed text takes exactly that room and
// can be checked against the frame), and the report's pages are laid out from
// the same measure.
#pragma once

#include <string_view>

namespace korvanel::study {

enum class Face { kSans, kSerif };

// The advance width of UTF-8 `text` in ems (one em = the font size), summed
// from the fonts' horizontal metrics. A character outside the table counts
// as the face's widest letter, so an estimate is never short.
double textWidthEm(std::string_view text, Face face);

}  // namespace korvanel::study
