// SPDX-License-Identifier: Apache-2.0
#include "study/output/chart_model.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/fields.h"
#include "study/output/csv.h"

namespace korvanel::study {
namespace {

// Indexed directly by curve number, with no wrap-around: the twelve entries cap kMaxChartCurves at
// 12, and raising it past that needs more colours here first.
constexpr const char* kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd", "#8c564b", "#e377c2",
                                    "#17becf", "#bcbd22", "#7f7f7f", "#393b79", "#637939", "#843c39"};
static_assert(std::size(kPalette) >= kMaxChartCurves, "one colour per curve");

// Turns NaN, the mark of a value that is not there, into an empty optional, so a series keeps the
// x of such a point but gives it no y. Infinities pass through unchanged.
std::optional<double> value(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }


}  // namespace

// Takes the text after the last separator of either kind, so "a/b\c.txt" gives "c.txt". A path
// ending in a separator gives an empty string.
std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string axisLabel(std::size_t field, Language language) {
  const std::string_view unit = studyFieldUnit(field);
  if (unit.empty()) return std::string(studyFieldName(field));
  const std::string shown = unit == "degrees" ? pick(language, {"gradi", "degrees"})
                            : unit == "kN/m3" ? "kN/m\u00b3"
                            : unit == "kN/m2" ? "kN/m\u00b2"
                                              : std::string(unit);
  return std::string(studyFieldName(field)) + " [" + shown + "]";
}

ChartPoint chartPointOf(std::uint64_t grid, const PointResult& point) {
  ChartPoint cp;
  cp.grid = grid;
  if (point.requiredB) cp.requiredB = *point.requiredB;
  // One test decides for all five values: a point that fails it keeps ChartPoint's defaults in
  // every one of them, so no curve shows part of a stopped computation. The required width above
  // does not depend on it.
  if (isComputed(site::kQese + 1, point.failure)) {
    const BearingResults& r = point.results;
    cp.ideal = r.QlimIdeal;
    cp.load = r.QlimLoad;
    cp.ground = r.QlimGround;
    cp.qese = r.Qese;
    cp.lowest = lowestLimit(r);
  }
  return cp;
}

ChartPoint chartPointOf(std::uint64_t grid, const std::vector<CombinationResult>& combinations,
                        const std::optional<double>& requiredB) {
  ChartPoint cp;
  cp.grid = grid;
  if (requiredB) cp.requiredB = *requiredB;
  // Combination i fills slots 2i (Uv) and 2i + 1 (Uh), so the third one, i = 2, uses slots 4 and
  // 5. drawUtilisations reads the same layout and takes the names from the code's list by
  // position, so both must keep the same order. Combinations past kMaxChartCombinations are
  // dropped, and an absent ratio leaves its slot at the default.
  for (std::size_t i = 0; i < combinations.size() && i < kMaxChartCombinations; ++i) {
    if (combinations[i].Uv) cp.utilisation[2 * i] = *combinations[i].Uv;
    if (combinations[i].Uh) cp.utilisation[2 * i + 1] = *combinations[i].Uh;
  }
  return cp;
}

// An empty string means the chart can be drawn; otherwise the text is the reason. The empty test
// must come first, because the later ones read varies[0].
std::string chartRefusal(const std::vector<Vary>& varies, std::size_t caseCount) {
  if (varies.empty()) return "a chart needs at least one --vary for its x axis";
  if (caseCount != 1) return "a chart shows one case file";
  if (varies[0].values.values.size() > kMaxChartPointsPerCurve) {
    return std::to_string(varies[0].values.values.size()) + " points per curve; a chart shows at most " +
           std::to_string(kMaxChartPointsPerCurve) + ": use a coarser first --vary";
  }
  // Each value of the second --vary becomes one curve, so this bound is also what keeps
  // kPalette[k] within the table.
  if (varies.size() > 1 && varies[1].values.values.size() > kMaxChartCurves) {
    return std::to_string(varies[1].values.values.size()) + " curves; a chart shows at most " +
           std::to_string(kMaxChartCurves) + ": use fewer values in the second --vary";
  }
  return "";
}

namespace {

// The chart's frame: its title, the x axis of the first --vary, and the
// inputs that shape the curves as they stand for every point.
Chart chartFrame(const Grid& grid, const WidthSearch& search, Language language) {
  // Needs at least one case and one --vary, since both are read without a check. The draw
  // functions later append to the subtitle built here.
  Chart chart;
  chart.title = "korvanel-study: " + baseName(grid.cases.front().name);
  chart.xLabel = axisLabel(grid.varies[0].field, language);
  const FoundationCase fixed = grid.baseInputOf(0);
  // Each name must be an input field, as the lookup is dereferenced unchecked. A varied field is
  // left out because no single value holds for the whole chart, and so is B under a width search,
  // which finds B itself.
  for (const char* name : {"B", "D", "Fi", "C", "V", "H", "ecc", "omega", "Zw", "Gam1", "Gam2", "BsuL"}) {
    const std::size_t field = *findInputField(name);
    if (std::any_of(grid.varies.begin(), grid.varies.end(), [&](const Vary& v) { return v.field == field; })) continue;
    if (search.enabled && std::string_view(name) == "B") continue;
    if (!chart.subtitle.empty()) chart.subtitle += "  ";
    chart.subtitle += std::string(name) + "=" + shortestText(fixed.*kInputFields[field].member);
  }
  return chart;
}

// Adds the series of `points`: x from the first --vary, a curve per value of
// the second.
class CurveMaker {
 public:
  // Keeps references to the chart, the grid and the points, so all three must outlive this object.
  // A null second_ stands for a single --vary.
  CurveMaker(Chart& chart, const Grid& grid, const std::vector<ChartPoint>& points)
      : chart_(chart), first_(grid.varies[0]), second_(grid.varies.size() > 1 ? &grid.varies[1] : nullptr),
        points_(points) {}

  std::size_t curves() const { return second_ != nullptr ? second_->values.values.size() : 1; }
  const Vary* second() const { return second_; }
  // The first --vary runs fastest in the grid index: the remainder by n1() picks x and the
  // quotient picks the curve. With 5 values in the first, index 13 is x value 3 and curve 2, both
  // counted from 0.
  double x(const ChartPoint& p) const { return first_.values.values[static_cast<std::size_t>(p.grid % n1())]; }
  // Dereferences second_, so call it only when second() is not null.
  std::string curveLabel(std::size_t k) const {
    return std::string(studyFieldName(second_->field)) + " = " + second_->values.texts[k];
  }
  // Curve `k` of `member`.
  void curve(ChartSeries s, std::size_t k, double ChartPoint::*member) const {
    // Scans all the points for each curve and keeps those whose quotient is k, in the order they
    // were given.
    for (const ChartPoint& p : points_) {
      if (p.grid / n1() == k) s.points.emplace_back(x(p), value(p.*member));
    }
    chart_.series.push_back(std::move(s));
  }

 private:
  // Must not be zero, since x() and curve() divide by it.
  std::uint64_t n1() const { return first_.values.values.size(); }
  Chart& chart_;
  const Vary& first_;
  const Vary* second_;
  const std::vector<ChartPoint>& points_;
};

// The required width against the first field.
void drawRequiredWidth(Chart& chart, const CurveMaker& curves, const WidthSearch& search,
                       const LimitStateOptions* limitStates, Language language) {
  chart.yLabel = pick(language, {"larghezza richiesta B [m]", "required width B [m]"});
  chart.subtitle += limitStates != nullptr ? pick(language, {"  codice ", "  code "}) + limitStates->code.name
                                           : "  F=" + shortestText(search.safetyFactor);
  for (std::size_t k = 0; k < curves.curves(); ++k) {
    curves.curve({curves.second() != nullptr ? curves.curveLabel(k) : pick(language, {"B richiesta", "required B"}),
                  kPalette[k], false, false, {}},
                 k, &ChartPoint::requiredB);
  }
}

// Design utilisations E_d / R_d against the first field, the line U = 1.
void drawUtilisations(Chart& chart, const CurveMaker& curves, const std::vector<ChartPoint>& points,
                      const LimitStateOptions& limitStates, Language language) {
  chart.yLabel = pick(language, {"coefficiente di sfruttamento E_d / R_d [-]", "utilisation E_d / R_d [-]"});
  chart.subtitle += pick(language, {"  codice ", "  code "}) + limitStates.code.name +
                    pick(language, {" (dati caratteristici)", " (characteristic inputs)"});
  const auto& combinations = limitStates.code.combinations;
  for (std::size_t i = 0; i < combinations.size() && i < kMaxChartCombinations; ++i) {
    for (const int check : {0, 1}) {
      ChartSeries s{(check == 0 ? pick(language, {"Uv carico limite, ", "Uv bearing, "})
                                : pick(language, {"Uh scorrimento, ", "Uh sliding, "})) +
                        combinations[i].name,
                    kPalette[i], check == 1, false, {}};
      for (const ChartPoint& p : points) s.points.emplace_back(curves.x(p), value(p.utilisation[2 * i + check]));
      chart.series.push_back(std::move(s));
    }
  }
  ChartSeries limit{"U = 1", "#000000", false, true, {}};
  if (!points.empty()) {
    limit.points.emplace_back(curves.x(points.front()), 1.0);
    limit.points.emplace_back(curves.x(points.back()), 1.0);
  }
  chart.series.push_back(std::move(limit));
}

// The limit pressures and Qese: the three columns over one field, or
// QlimMin per value of a second.
void drawPressures(Chart& chart, const CurveMaker& curves, const std::vector<ChartPoint>& points,
                   const WidthSearch& search, bool safetyFactorLine, Language language) {
  chart.yLabel = pick(language, {"pressione [kN/m\xC2\xB2]", "pressure [kN/m\xC2\xB2]"});
  const Vary* second = curves.second();
  if (second == nullptr) {
    curves.curve({pick(language, {"Qlim ideale", "Qlim ideal"}), "#1f77b4", false, false, {}}, 0, &ChartPoint::ideal);
    curves.curve({pick(language, {"Qlim ecc. e incl.", "Qlim load"}), "#ff7f0e", false, false, {}}, 0,
                 &ChartPoint::load);
    curves.curve({pick(language, {"Qlim pendio", "Qlim ground"}), "#2ca02c", false, false, {}}, 0, &ChartPoint::ground);
    curves.curve({"Qese = V/B", "#d62728", true, false, {}}, 0, &ChartPoint::qese);
    if (safetyFactorLine) {
      ChartSeries s{"QlimMin / " + shortestText(search.safetyFactor), "#9467bd", false, true, {}};
      for (const ChartPoint& p : points) s.points.emplace_back(curves.x(p), value(p.lowest / search.safetyFactor));
      chart.series.push_back(std::move(s));
    }
    return;
  }
  for (std::size_t k = 0; k < curves.curves(); ++k) {
    curves.curve({"QlimMin, " + curves.curveLabel(k), kPalette[k], false, false, {}}, k, &ChartPoint::lowest);
  }
  // Qese = V / B changes with the second field only when it is V or B.
  const bool qeseVaries = second->field == *findInputField("V") || second->field == *findInputField("B");
  for (std::size_t k = 0; k < (qeseVaries ? curves.curves() : 1); ++k) {
    curves.curve({qeseVaries ? "Qese, " + curves.curveLabel(k) : "Qese = V/B", qeseVaries ? kPalette[k] : "#d62728",
                  true, false, {}},
                 k, &ChartPoint::qese);
  }
}

}  // namespace

// A null limitStates means that no code applies. The frame comes first because the draw functions
// extend its subtitle and add their series to it.
Chart buildChart(const Grid& grid, const WidthSearch& search, const LimitStateOptions* limitStates,
                 const std::vector<ChartPoint>& points, bool safetyFactorLine, Language language) {
  Chart chart = chartFrame(grid, search, language);
  const CurveMaker curves(chart, grid, points);
  // The width search is tested before the code: with both, the chart shows the required width and
  // the code only appears in the subtitle.
  if (search.enabled) {
    drawRequiredWidth(chart, curves, search, limitStates, language);
  } else if (limitStates != nullptr) {
    drawUtilisations(chart, curves, points, *limitStates, language);
  } else {
    drawPressures(chart, curves, points, search, safetyFactorLine, language);
  }
  return chart;
}

}  // namespace korvanel::study
