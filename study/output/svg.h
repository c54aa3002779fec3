// SPDX-License-Identifier: Apache-2.0
// A chart as a self-contained SVG 1.1 picture (800 x 500): no script, no
// external font or style, readable when opened by itself.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvanel::study {

struct ChartSeries {
  std::string label;
  std::string colour;  // "#rrggbb"
  bool dashed = false;
  bool dotted = false;
  // x, y; a missing y (a failed point) leaves a gap in the curve.
  std::vector<std::pair<double, std::optional<double>>> points;
  // A histogram's bars: the outline filled down to the axis, dark for the
  // emphasised series, light otherwise, so that the two read apart in
  // black and white as well.
  enum class Fill { kNone, kLight, kDark } fill = Fill::kNone;
};

struct Chart {
  std::string title;
  std::string subtitle;  // the fixed inputs that matter
  std::string xLabel;    // with its unit
  std::string yLabel;    // with its unit
  std::vector<ChartSeries> series;
};

// Ticks at 1-2-5 steps, a light grid, the legend on the right, or under the
// plot when an entry is too wide for the right margin. Each tick label
// carries class "xtick" or "ytick" and sits at its tick's position, so the
// plotted coordinates can be checked against the axes. The title, subtitle
// and legend texts carry their measured width (textLength, DejaVu Sans), a
// title too wide for the canvas is set narrower, and a legend entry has class
// "legend": no text passes the canvas's edge. Solid curves after the first
// take distinct dash patterns, so that they read apart in black and white.
// Every text is escaped for XML and made valid UTF-8 (an invalid byte
// becomes U+FFFD).
std::string renderChart(const Chart& chart);

// Returns the largest "nice" step (1, 2 or 5 times a power of ten) that cuts
// `span` (finite, > 0) into at most `maxTicks` intervals.
double niceStep(double span, int maxTicks);

// `text` as XML character data: markup characters escaped, bytes that are not
// UTF-8 and characters XML does not allow replaced by U+FFFD.
std::string xmlText(const std::string& text);

}  // namespace korvanel::study
