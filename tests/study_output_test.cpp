// SPDX-License-Identifier: Apache-2.0
// The study's outputs on their own: the chart's axes and text, and the
// margin histogram's bins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "study/core/values.h"
#include "study/output/csv.h"
#include "study/output/reliability_chart.h"
#include "study/output/svg.h"
#include "study/output/text_width.h"

namespace korvanel::study {
namespace {

std::vector<std::string> tickLabels(const std::string& svg, const std::string& kind) {
  std::vector<std::string> labels;
  const std::string mark = "<text class=\"" + kind + "\"";
  for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
    const std::size_t start = svg.find('>', at) + 1;
    labels.push_back(svg.substr(start, svg.find('<', start) - start));
  }
  return labels;
}

TEST(Chart, AxesOfAnySpanHaveAFewTicksAndReadableLabels) {
  struct Row {
    const char* name;
    double x0, x1, y0, y1;
  };
  const Row rows[] = {
      // Before: t += step below one ulp never ended.
      {"x values one ulp apart", 1.5, 1.5000000000000002, 10, 20},
      {"equal x values", 2, 2, 10, 20},
      {"x from 0 to the largest doubles", 0, 1e308, 0, 1},
      {"y spanning the whole double range", 0, 1, -1.7e308, 1.7e308},
      {"tiny values", 1e-300, 2e-300, 0, 1},
  };
  for (const Row& row : rows) {
    Chart chart;
    chart.series.push_back({"s", "#000000", false, false, {{row.x0, row.y0}, {row.x1, row.y1}}});
    const std::string svg = renderChart(chart);
    for (const char* kind : {"xtick", "ytick"}) {
      const std::vector<std::string> labels = tickLabels(svg, kind);
      EXPECT_GE(labels.size(), 2u) << row.name << " " << kind;
      EXPECT_LE(labels.size(), 13u) << row.name << " " << kind;
      for (const std::string& label : labels) {
        EXPECT_LE(label.size(), 20u) << row.name << " " << kind << ": " << label;
        EXPECT_EQ(label.find_first_not_of("0123456789.-+e"), std::string::npos) << row.name << ": " << label;
      }
    }
  }
}

TEST(Chart, TextIsEscapedAndValidUtf8) {
  struct Row {
    std::string in, out;
  };
  const Row rows[] = {
      {"a<b & \"c\">", "a&lt;b &amp; &quot;c&quot;&gt;"},
      {"kN/m\xC2\xB2", "kN/m\xC2\xB2"},                           // kept
      {"caso\xE8.txt", "caso\xEF\xBF\xBD.txt"},                   // Latin-1 byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},   // surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                   // four bytes, kept
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},             // truncated at the end
      {std::string("a\x01", 2) + "b", "a\xEF\xBF\xBD" "b"},       // not allowed in XML
      // The non-characters: U+FFFE and U+FFFF (not allowed in XML 1.0: the
      // DOCX did not load), U+FDD0, U+FDEF, U+1FFFE and U+10FFFF; U+FFFD and
      // U+FDCF, U+FDF0 beside them kept.
      {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"\xEF\xB7\x90\xEF\xB7\xAF\xF0\x9F\xBF\xBE\xF4\x8F\xBF\xBF",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xEF\xBF\xBD\xEF\xB7\x8F\xEF\xB7\xB0", "\xEF\xBF\xBD\xEF\xB7\x8F\xEF\xB7\xB0"},
  };
  for (const Row& row : rows) EXPECT_EQ(xmlText(row.in), row.out) << row.in;
}

// A row's numbers are copied from the row above when their bits are the
// same: the text must then be exactly that of formatting each number afresh
// (a new thread starts with nothing to copy), whatever the values do from row
// to row: back and forth, 0 and -0, a NaN, another case between.
TEST(CsvRows, ANumberTakenFromTheRowAboveHasItsOwnText) {
  PointResult point;
  point.input.V = 550;
  const std::vector<double> widths = {2, 2.5, 2, 0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), 2.5, 1e-300, 2};
  for (const double b : widths) {
    point.input.B = b;
    point.results.QlimIdeal = b * 3;
    std::string warm;
    appendCsvRow(warm, "other", point, CsvLayout{});
    warm.clear();
    appendCsvRow(warm, "a,\"case\"", point, CsvLayout{});
    std::string fresh;
    std::thread([&] { appendCsvRow(fresh, "a,\"case\"", point, CsvLayout{}); }).join();
    EXPECT_EQ(warm, fresh) << b;
    EXPECT_EQ(warm.rfind("\"a,\"\"case\"\"\",", 0), 0u) << warm;
  }
}

// Widths summed by hand from the fonts' 'hmtx' advances (2048 units to the em).
TEST(TextWidth, SumsTheFontsAdvances) {
  struct Row {
    std::string text;
    Face face;
    double units;
  };
  const Row rows[] = {
      {"Qlim", Face::kSans, 1612 + 569 + 569 + 1995},   // Q l i m
      {"Qlim", Face::kSerif, 1679 + 655 + 655 + 1942},
      {"\u03b2 = 3.80", Face::kSans, 1307 + 651 + 1716 + 651 + 1303 + 651 + 1303 + 1303},
      {"citt\u00e0", Face::kSerif, 1147 + 655 + 823 + 823 + 1221},
      {"\u2603", Face::kSans, 2025},  // outside the tables: the widest letter, never short
  };
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(textWidthEm(row.text, row.face), row.units / 2048) << row.text;
}

// A legend entry too wide for the right margin moves the legend under the
// plot, the picture growing to hold it; every legend text carries its width.
TEST(Chart, AWideLegendGoesUnderThePlot) {
  Chart chart;
  chart.title = "t";
  ChartSeries narrow{"Qlim", "#1f77b4", false, false, {{0.0, 1.0}, {1.0, 2.0}}};
  ChartSeries wide{"Uv carico limite, NTC2018-A1M1R3", "#ff7f0e", false, false, {{0.0, 1.0}, {1.0, 3.0}}};
  chart.series = {narrow};
  const std::string right = renderChart(chart);
  EXPECT_NE(right.find("viewBox=\"0 0 800 500\""), std::string::npos);
  EXPECT_NE(right.find("<text class=\"legend\" x=\"658\""), std::string::npos);
  chart.series = {narrow, wide};
  const std::string under = renderChart(chart);
  EXPECT_NE(under.find("viewBox=\"0 0 800 544\""), std::string::npos);  // 500 + 2 x 18 + 8
  EXPECT_NE(under.find("<text class=\"legend\" x=\"118\" y=\"508\""), std::string::npos);
  EXPECT_NE(under.find("<text class=\"legend\" x=\"118\" y=\"526\""), std::string::npos);
  // The second solid curve is dashed, so the two read apart without colour.
  EXPECT_NE(under.find("stroke-dasharray=\"12 3 2 3\""), std::string::npos);
}

TEST(ReliabilityHistogram, EdgesAreMultiplesOfTheWidthAndZeroIsOne) {
  const MarginHistogram h = histogramOver({-13.7, 250.2, 412.9});
  ASSERT_FALSE(h.bins.empty());
  EXPECT_EQ(std::fmod(h.low, h.width), 0.0);
  MarginHistogram a = h, b = h;
  a.add(-0.0001);
  b.add(0.0);
  a.add(b);
  std::uint64_t total = 0;
  for (const std::uint64_t n : a.bins) total += n;
  EXPECT_EQ(total, 2u);
  const std::size_t zeroBin = static_cast<std::size_t>(-h.low / h.width);
  EXPECT_EQ(a.bins[zeroBin - 1], 1u);  // below zero: the failure side
  EXPECT_EQ(a.bins[zeroBin], 1u);
  a.add(-1e300);
  a.add(std::numeric_limits<double>::infinity());
  EXPECT_EQ(a.below, 1u);
  EXPECT_EQ(a.above, 1u);
}

}  // namespace
}  // namespace korvanel::study
