// SPDX-License-Identifier: Apache-2.0
#include "study/output/reliability_chart.h"

#include <algorithm>
#include <cmath>

namespace korvanel::study {
namespace {

// Lays out histograms of margins and builds the Chart values that renderChart later turns into
// SVG. histogramOver fixes low, width and the number of bins from a pilot sample; after that the
// add methods only raise counts, so partial histograms can be merged when they share one layout.
// histogramChart reads those counts into bar outlines, split by the sign of the margin. betaChart
// stands apart from the histogram: it copies points into parallel series, where a missing y breaks
// the curve.
constexpr std::size_t kTargetBins = 50;

// A bin count above zero as a chart value; outside the data a gap.
std::optional<double> count(std::uint64_t n) { return static_cast<double>(n); }

// Two decimals for the legend, so 3.8 reads "3.80"; snprintf cuts a longer text to the buffer.
std::string formatTarget(double beta) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", beta);
  return text;
}

}  // namespace

// Without bins or for a NaN nothing is counted, not even in below or above. Bins are half-open: a
// margin on an edge belongs to the bin at its right. With low = -0.4 and width = 0.2, a margin of
// 0.3 gives 3.5, hence bin 3.
void MarginHistogram::add(double margin) {
  if (bins.empty() || std::isnan(margin)) return;
  const double position = std::floor((margin - low) / width);
  // The range is tested while position is still a double, because converting a negative or too
  // large value to size_t is undefined. Infinite margins therefore end in below or above.
  if (position < 0) {
    ++below;
  } else if (position >= static_cast<double>(bins.size())) {
    ++above;
  } else {
    ++bins[static_cast<std::size_t>(position)];
  }
}

// Must use the same formula as add, or its answer would not match where the margins are counted. A
// NaN end compares unequal and gives false.
bool MarginHistogram::sameBin(double from, double to) const {
  if (bins.empty()) return true;
  // The bin's position is monotone in the margin: the two ends decide.
  const auto slot = [this](double margin) {
    const double position = std::floor((margin - low) / width);
    // Everything below the bins shares slot -1 and everything above them shares slot bins.size(),
    // so two margins outside on the same side count as one bin.
    return position < 0 ? -1.0 : position >= static_cast<double>(bins.size()) ? static_cast<double>(bins.size()) : position;
  };
  const double a = slot(from), b = slot(to);
  return a == b;
}

// Adds bin by bin by index, so both histograms must have the same low and width; neither is
// checked here.
void MarginHistogram::add(const MarginHistogram& other) {
  for (std::size_t k = 0; k < bins.size() && k < other.bins.size(); ++k) bins[k] += other.bins[k];
  below += other.below;
  above += other.above;
}

MarginHistogram histogramOver(const std::vector<double>& pilot) {
  MarginHistogram h;
  if (pilot.empty()) return h;
  const auto [lowest, highest] = std::minmax_element(pilot.begin(), pilot.end());
  double span = *highest - *lowest;
  const double magnitude = std::max(std::abs(*lowest), std::abs(*highest));
  // Pilot values that are all equal, or differ only by rounding, would give a width near zero. A
  // span is made up instead: at magnitude 5000 it is 5, which pads the range by 0.5 each side.
  if (!(span > 1e-9 * magnitude) || !std::isfinite(span)) span = std::max(1.0, magnitude * 1e-3);
  const double from = *lowest - span / 10, to = *highest + span / 10;
  // A width of one significant digit, so that the edges read well.
  const double raw = (to - from) / kTargetBins;
  // Example: a pilot from -1 to 4 is widened to -1.5 .. 4.5, so raw is 0.12 and power 0.1. Step 1
  // is too narrow and step 2 gives width 0.2; low becomes -1.6 and 31 bins reach 4.6.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double width = power;
  for (const double step : {1.0, 2.0, 5.0, 10.0}) {
    if (step * power >= raw) {
      width = step * power;
      break;
    }
  }
  h.width = width;
  h.low = std::floor(from / width) * width;
  const double bins = std::ceil((to - h.low) / width);
  // At least one bin, and at most 200, which bounds the memory whatever the rounding above gives.
  h.bins.assign(static_cast<std::size_t>(std::clamp(bins, 1.0, 4.0 * kTargetBins)), 0);
  return h;
}

Chart histogramChart(const MarginHistogram& histogram, const std::string& title, const std::string& subtitle,
                     const std::string& marginLabel, Language language) {
  Chart chart{title, subtitle, marginLabel, pick(language, {"campioni per classe", "samples per bin"}), {}};
  // The bars filled, the failures dark: they read apart in black and white.
  ChartSeries safe{pick(language, {"g > 0 (sicuro)", "safe (margin > 0)"}), "#1f77b4", false, false, {}};
  safe.fill = ChartSeries::Fill::kLight;
  ChartSeries failed{pick(language, {"g \u2264 0 (rottura)", "failure (margin <= 0)"}), "#d62728", false, false, {}};
  failed.fill = ChartSeries::Fill::kDark;
  std::uint64_t highest = 0;
  for (std::size_t k = 0; k < histogram.bins.size(); ++k) {
    const double from = histogram.low + static_cast<double>(k) * histogram.width;
    const double to = from + histogram.width;
    ChartSeries& s = to <= 0 ? failed : safe;
    // A step outline: up at the bin's left edge, across, down at its right.
    s.points.emplace_back(from, 0.0);
    s.points.emplace_back(from, count(histogram.bins[k]));
    s.points.emplace_back(to, count(histogram.bins[k]));
    s.points.emplace_back(to, 0.0);
    highest = std::max(highest, histogram.bins[k]);
  }
  if (!failed.points.empty()) chart.series.push_back(failed);
  if (!safe.points.empty()) chart.series.push_back(safe);
  const double first = histogram.low;
  const double last = histogram.low + static_cast<double>(histogram.bins.size()) * histogram.width;
  if (first <= 0 && last >= 0) {
    chart.series.push_back({pick(language, {"stato limite (g = 0)", "limit state (margin = 0)"}), "#000000", true,
                            false, {{0.0, 0.0}, {0.0, static_cast<double>(std::max<std::uint64_t>(highest, 1))}}});
  }
  return chart;
}

Chart betaChart(const std::vector<BetaPoint>& points, const std::string& title, const std::string& subtitle,
                const std::string& xLabel, std::optional<double> target, bool form, Language language) {
  Chart chart{title, subtitle, xLabel,
              pick(language, {"indice di affidabilit\u00e0 \u03b2", "reliability index beta"}), {}};
  ChartSeries mc{pick(language, {"\u03b2 (Monte Carlo)", "beta (Monte Carlo)"}), "#1f77b4", false, false, {}};
  ChartSeries low{pick(language, {"intervallo al 95%", "95% interval"}), "#1f77b4", false, true, {}};
  ChartSeries high{"", "#1f77b4", false, true, {}};
  ChartSeries formSeries{pick(language, {"\u03b2 (FORM)", "beta (FORM)"}), "#ff7f0e", true, false, {}};
  // An infinite beta (no failure among the samples) is a gap.
  const auto finite = [](const std::optional<double>& v) {
    return v && std::isfinite(*v) ? v : std::optional<double>();
  };
  for (const BetaPoint& p : points) {
    mc.points.emplace_back(p.x, finite(p.beta));
    low.points.emplace_back(p.x, finite(p.betaLow));
    high.points.emplace_back(p.x, finite(p.betaHigh));
    formSeries.points.emplace_back(p.x, finite(p.betaForm));
  }
  chart.series = {mc, low, high};
  if (form) chart.series.push_back(formSeries);
  if (target && !points.empty()) {
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const BetaPoint& a, const BetaPoint& b) { return a.x < b.x; });
    chart.series.push_back({pick(language, {"\u03b2 richiesto ", "target beta "}) + formatTarget(*target), "#2ca02c",
                            true, false, {{lo->x, *target}, {hi->x, *target}}});
  }
  return chart;
}

}  // namespace korvanel::study
