/*
 * Renders a Chart as one self-contained SVG text of 800 by 500 units. renderChart first scans the
 * finite points for the data range, makeAxis widens that range to whole steps chosen by niceStep,
 * and the resulting axes map each value to a position in the plot area. Elements are appended in
 * painting order, so the grid lies under the frame and the curves lie over both. Coordinates and
 * tick labels are formatted by number(), and the texts of the chart pass through escape().
 */
#include "study/study_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace korvanel::study {
namespace {

constexpr double kWidth = 800;
constexpr double kHeight = 500;
constexpr double kLeft = 80;     // plot area
constexpr double kRight = 600;
constexpr double kTop = 70;
constexpr double kBottom = 430;

// Fixed notation with the trailing zeros removed: 12.50 gives "12.5" and 80.00 gives "80". Zeros
// are removed only after a decimal point, so 100 with no decimals stays "100". A small negative
// such as -0.001 shrinks to "-0" and is returned as "0".
std::string number(double v, int decimals = 2) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
  std::string text(buffer, end);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

// Works byte by byte. The four special characters are ASCII, so UTF-8 sequences, as in the unit of
// the pressure axis, pass through unchanged.
std::string escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Decimals that show every tick of this step exactly.
int tickDecimals(double step) {
  int decimals = 0;
  // A step of 0.5 is not whole, but 5 is, so the result is 1; a step of 0.02 gives 2. The
  // tolerance absorbs the rounding of the product, and the cap of 12 ends the loop for very small
  // steps.
  while (decimals < 12 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-9) {
    ++decimals;
  }
  return decimals;
}

struct Axis {
  double low, high, step;
  // Linear from low..high to from..to. The y axis passes kBottom first, because SVG y grows
  // downwards: on an axis of 0..100 the value 25 lands at 430 + 0.25 * (70 - 430) = 340. high must
  // differ from low.
  double map(double v, double from, double to) const { return from + (v - low) / (high - low) * (to - from); }
};

Axis makeAxis(double low, double high, int maxTicks) {
  // A single value has no span to divide, so it is padded: 20 becomes 18..22, and 0 becomes -1..1.
  if (!(high > low)) {
    const double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  const double step = niceStep(high - low, maxTicks);
  // Both ends move outwards to multiples of the step, so the data stays inside the plot and a tick
  // falls on each end.
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

}  // namespace

// Rounds span / maxTicks up to 1, 2, 5 or 10 times a power of ten. A span of 7 with 10 ticks gives
// raw 0.7 and power 0.1; 0.1, 0.2 and 0.5 are too small, so the step is 1. The span must be
// positive for the logarithm.
double niceStep(double span, int maxTicks) {
  const double raw = span / maxTicks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    // The slack keeps a raw step that rounding left a hair above 2 from jumping to 5.
    if (factor * power >= raw * (1 - 1e-12)) return factor * power;
  }
  return 10 * power;
}

std::string renderChart(const Chart& chart) {
  double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
  double yLow = xLow, yHigh = -xLow;
  for (const ChartSeries& s : chart.series) {
    for (const auto& [x, y] : s.points) {
      // A point with a finite x widens the x range even when its y failed, so the failed part of a
      // sweep remains visible as a gap.
      if (!std::isfinite(x)) continue;
      xLow = std::min(xLow, x);
      xHigh = std::max(xHigh, x);
      if (y && std::isfinite(*y)) {
        yLow = std::min(yLow, *y);
        yHigh = std::max(yHigh, *y);
      }
    }
  }
  // Still infinite means that no usable value was seen; 0..0 is then padded by makeAxis.
  if (!std::isfinite(xLow)) xLow = xHigh = 0;
  if (!std::isfinite(yLow)) yLow = yHigh = 0;
  yLow = std::min(yLow, 0.0);  // pressures and widths read from zero
  const Axis xAxis = makeAxis(xLow, xHigh, 10);
  const Axis yAxis = makeAxis(yLow, yHigh, 8);

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"800\" height=\"500\" "
         "viewBox=\"0 0 800 500\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>" + escape(chart.title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + number(kWidth) + "\" height=\"" + number(kHeight) + "\" fill=\"#ffffff\"/>\n";
  svg += "<text x=\"" + number(kLeft) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" + escape(chart.title) +
         "</text>\n";
  svg += "<text x=\"" + number(kLeft) + "\" y=\"48\" font-size=\"11\" fill=\"#444444\">" + escape(chart.subtitle) +
         "</text>\n";

  // Grid and ticks.
  const int xDecimals = tickDecimals(xAxis.step);
  const int yDecimals = tickDecimals(yAxis.step);
  svg += "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
  // t is a running sum and may end slightly above high; the billionth of a step keeps the last
  // line from being lost.
  for (double t = xAxis.low; t <= xAxis.high + xAxis.step * 1e-9; t += xAxis.step) {
    const double px = xAxis.map(t, kLeft, kRight);
    svg += "<line x1=\"" + number(px) + "\" y1=\"" + number(kTop) + "\" x2=\"" + number(px) + "\" y2=\"" +
           number(kBottom) + "\"/>\n";
  }
  for (double t = yAxis.low; t <= yAxis.high + yAxis.step * 1e-9; t += yAxis.step) {
    const double py = yAxis.map(t, kBottom, kTop);
    svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(py) + "\" x2=\"" + number(kRight) + "\" y2=\"" +
           number(py) + "\"/>\n";
  }
  svg += "</g>\n";
  svg += "<rect x=\"" + number(kLeft) + "\" y=\"" + number(kTop) + "\" width=\"" + number(kRight - kLeft) +
         "\" height=\"" + number(kBottom - kTop) + "\" fill=\"none\" stroke=\"#333333\"/>\n";
  svg += "<g fill=\"#333333\">\n";
  for (double t = xAxis.low; t <= xAxis.high + xAxis.step * 1e-9; t += xAxis.step) {
    const double px = xAxis.map(t, kLeft, kRight);
    // Rounding to a whole number of steps removes the error summed up in t before it reaches the
    // label.
    svg += "<text class=\"xtick\" x=\"" + number(px) + "\" y=\"" + number(kBottom + 18) +
           "\" text-anchor=\"middle\">" + number(std::round(t / xAxis.step) * xAxis.step, xDecimals) + "</text>\n";
  }
  for (double t = yAxis.low; t <= yAxis.high + yAxis.step * 1e-9; t += yAxis.step) {
    const double py = yAxis.map(t, kBottom, kTop);
    svg += "<text class=\"ytick\" x=\"" + number(kLeft - 8) + "\" y=\"" + number(py) +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" +
           number(std::round(t / yAxis.step) * yAxis.step, yDecimals) + "</text>\n";
  }
  svg += "</g>\n";
  svg += "<text x=\"" + number((kLeft + kRight) / 2) + "\" y=\"" + number(kBottom + 44) +
         "\" text-anchor=\"middle\" font-size=\"13\">" + escape(chart.xLabel) + "</text>\n";
  svg += "<text x=\"22\" y=\"" + number((kTop + kBottom) / 2) + "\" text-anchor=\"middle\" font-size=\"13\" "
         "transform=\"rotate(-90 22 " + number((kTop + kBottom) / 2) + ")\">" + escape(chart.yLabel) + "</text>\n";

  // Curves: a gap wherever a point failed.
  for (const ChartSeries& s : chart.series) {
    std::string path;
    bool drawing = false;
    for (const auto& [x, y] : s.points) {
      if (!y || !std::isfinite(*y) || !std::isfinite(x)) {
        drawing = false;
        continue;
      }
      // A point after a gap starts a new subpath. With the third of four points failed, the path
      // reads M, L, M.
      path += drawing ? " L" : (path.empty() ? "M" : " M");
      path += number(xAxis.map(x, kLeft, kRight)) + " " + number(yAxis.map(*y, kBottom, kTop));
      drawing = true;
    }
    // A series without a usable point draws no curve but keeps its legend entry below.
    if (path.empty()) continue;
    svg += "<path class=\"series\" d=\"" + path + "\" fill=\"none\" stroke=\"" + s.colour + "\" stroke-width=\"2\"";
    if (s.dashed) svg += " stroke-dasharray=\"8 5\"";
    if (s.dotted) svg += " stroke-dasharray=\"2 4\"";
    svg += "><title>" + escape(s.label) + "</title></path>\n";
  }

  // Legend.
  double ly = kTop + 10;
  for (const ChartSeries& s : chart.series) {
    svg += "<line x1=\"620\" y1=\"" + number(ly) + "\" x2=\"650\" y2=\"" + number(ly) + "\" stroke=\"" + s.colour +
           "\" stroke-width=\"2\"";
    if (s.dashed) svg += " stroke-dasharray=\"8 5\"";
    if (s.dotted) svg += " stroke-dasharray=\"2 4\"";
    svg += "/>\n<text x=\"658\" y=\"" + number(ly) + "\" dominant-baseline=\"middle\">" + escape(s.label) +
           "</text>\n";
    ly += 20;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace korvanel::study
