// SPDX-License-Identifier: Apache-2.0
#include "study/output/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "study/output/text_width.h"

namespace korvanel::study {
namespace {

constexpr double kLeft = 80;  // plot area
constexpr double kRight = 600;        // with the legend on the right
constexpr double kRightWide = 770;    // with the legend under the plot
constexpr double kTop = 70;
constexpr double kBottom = 430;
constexpr double kWidth = 800;
constexpr double kHeight = 500;
constexpr double kLegendX = 658;  // the legend's text, right of its 30 px sample line
constexpr double kLegendFont = 12;
constexpr double kLegendLine = 18;  // a legend row under the plot
constexpr int kMaxXTicks = 10;
constexpr int kMaxYTicks = 8;

// A coordinate or a tick label: fixed with up to `decimals` decimals, trailing
// zeros dropped; beyond 1e15 in scientific form, so no label runs to 300 digits.
std::string number(double v, int decimals = 2) {
  char buffer[64];
  const bool huge = std::fabs(v) >= 1e15;
  const auto [end, error] = huge ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 6)
                                 : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "?";
  std::string text(buffer, end);
  if (!huge && text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

// Decimals that show every tick of this step exactly.
int tickDecimals(double step) {
  int decimals = 0;
  while (decimals < 12 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-9) {
    ++decimals;
  }
  return decimals;
}

struct Axis {
  double low, high, step;
  int intervals;  // ticks at low + i * step, i = 0 .. intervals
  // Whether the ends are whole multiples of the step. They are not only for
  // values near the ends of the double range, where the next multiple
  // overflows: then the ticks start at the lowest value, and the arithmetic
  // runs in halves so that no intermediate leaves the range.
  bool aligned;
  double tick(int i) const {
    if (i == intervals) return high;
    return aligned ? low + i * step : 2 * (low / 2 + i * (step / 2));
  }
  // The label of tick t: on an aligned axis rounded to the step against the
  // noise of t's own arithmetic.
  double label(double t) const { return aligned ? std::round(t / step) * step : t; }
  double map(double v, double from, double to) const {
    return from + (v / 2 - low / 2) / (high / 2 - low / 2) * (to - from);
  }
};

Axis makeAxis(double low, double high, int maxTicks) {
  // A span the values cannot resolve (1.5 and the next double after it) is
  // no span: widened like a single value.
  const double magnitude = std::max(std::fabs(low), std::fabs(high));
  if (!(high / 2 - low / 2 > magnitude * 0.5e-9)) {
    const double middle = low / 2 + high / 2;
    const double pad = middle == 0 ? 1 : std::fabs(middle) * 0.1;
    low = middle - pad;
    high = middle + pad;
  }
  const double span = high - low;
  const double step = std::isfinite(span) ? niceStep(span, maxTicks) : 2 * niceStep(high / 2 - low / 2, maxTicks);
  const double axisLow = std::floor(low / step) * step;
  const double axisHigh = std::ceil(high / step) * step;
  const bool aligned = std::isfinite(axisLow) && std::isfinite(axisHigh);
  const double first = aligned ? axisLow : low;
  const double last = aligned ? axisHigh : high;
  const double count = aligned ? std::round(last / step - first / step) : std::ceil(last / step - first / step);
  const int intervals = static_cast<int>(std::clamp(count, 1.0, static_cast<double>(maxTicks) + 2));
  return {first, last, step, intervals, aligned};
}

// The dash pattern of a series: its own when dashed or dotted; a solid curve
// after the first solid one takes the next of a fixed set (dash-dot,
// dash-dot-dot, short dashes, long dashes, fine dots), so that curves of one
// chart differ without their colours.
std::string dash(const ChartSeries& s, std::size_t solidIndex) {
  if (s.dashed) return " stroke-dasharray=\"8 5\"";
  if (s.dotted) return " stroke-dasharray=\"2 4\"";
  if (s.fill != ChartSeries::Fill::kNone) return "";
  static constexpr const char* kPatterns[] = {"", "12 3 2 3", "12 3 2 3 2 3", "5 3", "16 4", "1 3"};
  const char* pattern = kPatterns[solidIndex % std::size(kPatterns)];
  return *pattern == '\0' ? "" : std::string(" stroke-dasharray=\"") + pattern + "\"";
}

// The index of each series among the solid unfilled ones (for its pattern).
std::vector<std::size_t> solidIndices(const Chart& chart) {
  std::vector<std::size_t> index;
  std::size_t solid = 0;
  for (const ChartSeries& s : chart.series) {
    index.push_back(solid);
    if (!s.dashed && !s.dotted && s.fill == ChartSeries::Fill::kNone) ++solid;
  }
  return index;
}

// A text of `size` px, its measured width; narrowed to `room` when wider.
std::string fitted(double size, double room, const std::string& text) {
  const double width = textWidthEm(text, Face::kSans) * size;
  const double length = std::min(width, room);
  if (!(length > 0)) return "";
  return " textLength=\"" + std::to_string(static_cast<int>(std::ceil(length))) + "\"" +
         (width > room ? " lengthAdjust=\"spacingAndGlyphs\"" : "");
}

}  // namespace

double niceStep(double span, int maxTicks) {
  const double raw = span / maxTicks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw * (1 - 1e-12)) return factor * power;
  }
  return 10 * power;
}

std::string xmlText(const std::string& text) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
          if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += kReplacement;  // not allowed in XML 1.0
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // A well-formed sequence of 2 to 4 bytes (no overlong forms, no
    // surrogates, nothing above U+10FFFF) is kept; anything else is one
    // replacement character per byte.
    std::size_t length = 0;
    unsigned lowest = 0x80, highest = 0xBF;  // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) lowest = 0xA0;
      if (c == 0xED) highest = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) lowest = 0x90;
      if (c == 0xF4) highest = 0x8F;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = byte(i + k);
      valid = k == 1 ? next >= lowest && next <= highest : next >= 0x80 && next <= 0xBF;
    }
    // The non-characters: U+FFFE and U+FFFF, which XML 1.0 does not allow
    // (LibreOffice cannot load a document that holds one), and the others
    // of Unicode, U+FDD0 to U+FDEF and the last two of every plane, which it
    // discourages: replaced like a control character.
    if (valid) {
      unsigned code = c & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
      for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3Fu);
      if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFEu) == 0xFFFEu) {
        out += kReplacement;  // one for the whole sequence
        i += length;
        continue;
      }
    }
    if (valid) {
      out.append(text, i, length);
      i += length;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

namespace {

// The axes that hold every finite point; the y axis reads from zero
// (pressures and widths).
void axesOf(const Chart& chart, Axis& xAxis, Axis& yAxis) {
  double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
  double yLow = xLow, yHigh = -xLow;
  for (const ChartSeries& s : chart.series) {
    for (const auto& [x, y] : s.points) {
      if (!std::isfinite(x)) continue;
      xLow = std::min(xLow, x);
      xHigh = std::max(xHigh, x);
      if (y && std::isfinite(*y)) {
        yLow = std::min(yLow, *y);
        yHigh = std::max(yHigh, *y);
      }
    }
  }
  if (!std::isfinite(xLow)) xLow = xHigh = 0;
  if (!std::isfinite(yLow)) yLow = yHigh = 0;
  yLow = std::min(yLow, 0.0);  // pressures and widths read from zero
  xAxis = makeAxis(xLow, xHigh, kMaxXTicks);
  yAxis = makeAxis(yLow, yHigh, kMaxYTicks);
}

// The grid, the frame, the ticks and the axis titles.
void appendAxes(std::string& svg, const Chart& chart, const Axis& xAxis, const Axis& yAxis, double plotRight) {
  // Each tick computed from its index.
  const int xDecimals = tickDecimals(xAxis.step);
  const int yDecimals = tickDecimals(yAxis.step);
  svg += "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
  for (int i = 0; i <= xAxis.intervals; ++i) {
    const double px = xAxis.map(xAxis.tick(i), kLeft, plotRight);
    svg += "<line x1=\"" + number(px) + "\" y1=\"" + number(kTop) + "\" x2=\"" + number(px) + "\" y2=\"" +
           number(kBottom) + "\"/>\n";
  }
  for (int i = 0; i <= yAxis.intervals; ++i) {
    const double py = yAxis.map(yAxis.tick(i), kBottom, kTop);
    svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(py) + "\" x2=\"" + number(plotRight) + "\" y2=\"" +
           number(py) + "\"/>\n";
  }
  svg += "</g>\n";
  svg += "<rect x=\"" + number(kLeft) + "\" y=\"" + number(kTop) + "\" width=\"" + number(plotRight - kLeft) +
         "\" height=\"" + number(kBottom - kTop) + "\" fill=\"none\" stroke=\"#333333\"/>\n";
  svg += "<g fill=\"#333333\">\n";
  for (int i = 0; i <= xAxis.intervals; ++i) {
    const double t = xAxis.tick(i);
    svg += "<text class=\"xtick\" x=\"" + number(xAxis.map(t, kLeft, plotRight)) + "\" y=\"" + number(kBottom + 18) +
           "\" text-anchor=\"middle\">" + number(xAxis.label(t), xDecimals) + "</text>\n";
  }
  for (int i = 0; i <= yAxis.intervals; ++i) {
    const double t = yAxis.tick(i);
    svg += "<text class=\"ytick\" x=\"" + number(kLeft - 8) + "\" y=\"" + number(yAxis.map(t, kBottom, kTop)) +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" +
           number(yAxis.label(t), yDecimals) + "</text>\n";
  }
  svg += "</g>\n";
  svg += "<text x=\"" + number((kLeft + plotRight) / 2) + "\" y=\"" + number(kBottom + 44) +
         "\" text-anchor=\"middle\" font-size=\"13\">" + xmlText(chart.xLabel) + "</text>\n";
  svg += "<text x=\"22\" y=\"" + number((kTop + kBottom) / 2) + "\" text-anchor=\"middle\" font-size=\"13\" "
         "transform=\"rotate(-90 22 " + number((kTop + kBottom) / 2) + ")\">" + xmlText(chart.yLabel) + "</text>\n";
}

std::string fillOf(const ChartSeries& s) {
  switch (s.fill) {
    case ChartSeries::Fill::kLight: return " fill=\"" + s.colour + "\" fill-opacity=\"0.25\"";
    case ChartSeries::Fill::kDark: return " fill=\"" + s.colour + "\" fill-opacity=\"0.8\"";
    case ChartSeries::Fill::kNone: break;
  }
  return " fill=\"none\"";
}

// The curves: a gap wherever a point failed.
void appendCurves(std::string& svg, const Chart& chart, const Axis& xAxis, const Axis& yAxis, double plotRight) {
  const std::vector<std::size_t> solid = solidIndices(chart);
  for (std::size_t k = 0; k < chart.series.size(); ++k) {
    const ChartSeries& s = chart.series[k];
    std::string path;
    bool drawing = false;
    for (const auto& [x, y] : s.points) {
      if (!y || !std::isfinite(*y) || !std::isfinite(x)) {
        drawing = false;
        continue;
      }
      path += drawing ? " L" : (path.empty() ? "M" : " M");
      path += number(xAxis.map(x, kLeft, plotRight)) + " " + number(yAxis.map(*y, kBottom, kTop));
      drawing = true;
    }
    if (path.empty()) continue;
    svg += "<path class=\"series\" d=\"" + path + "\"" + fillOf(s) + " stroke=\"" + s.colour + "\" stroke-width=\"2\"" +
           dash(s, solid[k]) + "><title>" + xmlText(s.label) + "</title></path>\n";
  }
}

// Whether every legend entry fits the right margin at the legend's size.
bool legendOnTheRight(const Chart& chart) {
  for (const ChartSeries& s : chart.series) {
    if (textWidthEm(s.label, Face::kSans) * kLegendFont > kWidth - kLegendX - 8) return false;
  }
  return true;
}

std::size_t legendEntries(const Chart& chart) {
  return static_cast<std::size_t>(
      std::count_if(chart.series.begin(), chart.series.end(), [](const ChartSeries& s) { return !s.label.empty(); }));
}

// Legend: on the right, 20 px a line, closer when there are many, so the last
// stays on the canvas; or under the plot, a line an entry, when an entry is
// too wide for the right margin. A series without a label (the second line
// of a band) has no entry.
void appendLegend(std::string& svg, const Chart& chart, bool right) {
  const std::vector<std::size_t> solid = solidIndices(chart);
  const std::size_t entries = legendEntries(chart);
  const double spacing =
      right ? std::min(20.0, (kHeight - kTop - 20) / static_cast<double>(std::max<std::size_t>(1, entries))) : kLegendLine;
  const double sampleX = right ? 620 : kLeft;
  const double textX = sampleX + 38;
  double ly = right ? kTop + 10 : kHeight + 8;
  for (std::size_t k = 0; k < chart.series.size(); ++k) {
    const ChartSeries& s = chart.series[k];
    if (s.label.empty()) continue;
    if (s.fill != ChartSeries::Fill::kNone) {
      svg += "<rect x=\"" + number(sampleX) + "\" y=\"" + number(ly - 6) + "\" width=\"30\" height=\"12\"" +
             fillOf(s) + " stroke=\"" + s.colour + "\" stroke-width=\"2\"/>\n";
    } else {
      svg += "<line x1=\"" + number(sampleX) + "\" y1=\"" + number(ly) + "\" x2=\"" + number(sampleX + 30) +
             "\" y2=\"" + number(ly) + "\" stroke=\"" + s.colour + "\" stroke-width=\"2\"" + dash(s, solid[k]) + "/>\n";
    }
    svg += "<text class=\"legend\" x=\"" + number(textX) + "\" y=\"" + number(ly) + "\" dominant-baseline=\"middle\"" +
           fitted(kLegendFont, kWidth - textX - 8, s.label) + ">" + xmlText(s.label) + "</text>\n";
    ly += spacing;
  }
}

}  // namespace

std::string renderChart(const Chart& chart) {
  Axis xAxis, yAxis;
  axesOf(chart, xAxis, yAxis);
  const bool right = legendOnTheRight(chart);
  const double height = right ? kHeight : kHeight + kLegendLine * static_cast<double>(legendEntries(chart)) + 8;
  const std::string h = number(height);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"800\" height=\"" + h +
         "\" viewBox=\"0 0 800 " + h + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  svg += "<title>" + xmlText(chart.title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"800\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  // The bold title measured at the regular face's width, plus a tenth.
  svg += "<text class=\"title\" x=\"" + number(kLeft) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\"" +
         fitted(16 * 1.1, kWidth - kLeft - 8, chart.title) + ">" + xmlText(chart.title) + "</text>\n";
  svg += "<text class=\"subtitle\" x=\"" + number(kLeft) + "\" y=\"48\" font-size=\"11\" fill=\"#444444\"" +
         fitted(11, kWidth - kLeft - 8, chart.subtitle) + ">" + xmlText(chart.subtitle) + "</text>\n";
  // The plot takes the right margin when the legend is under it.
  appendAxes(svg, chart, xAxis, yAxis, right ? kRight : kRightWide);
  appendCurves(svg, chart, xAxis, yAxis, right ? kRight : kRightWide);
  appendLegend(svg, chart, right);
  svg += "</svg>\n";
  return svg;
}

}  // namespace korvanel::study
