// SPDX-License-Identifier: Apache-2.0
#include "study/design/project_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "runtime/extended.h"
#include "study/core/check_failures.h"
#include "study/core/values.h"
#include "study/design/isolated_footing.h"
#include "study/design/layered_bearing.h"

namespace korvanel::study {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The combinations of a family kept for their utilisation.
constexpr std::size_t kTopRows = 3;

// The best row so far by one measure; the first of equals stays.
struct Slot {
  bool set = false;
  double score = 0;
  CombinationResult row;
  void offer(double value, const CombinationResult& r) {
    if (set && !(value > score)) return;
    set = true;
    score = value;
    row = r;
  }
};

// What is kept of one family (SLU, SLV or SLE) of one analysis.
struct FamilyRows {
  std::vector<std::pair<double, CombinationResult>> top;  // highest utilisation first
  // The extremes of the load's inclination and eccentricity among the
  // combinations that press the base (V_d > 0); those that lift it (V_d <=
  // 0, where neither has a meaning) beside them, the one that lifts most.
  Slot bearing, sliding, largestV, smallestV, inclination, eccentricity, uplift;
  std::vector<Slot> settlement;  // per method

  void offerTop(double u, const CombinationResult& r) {
    if (top.size() == kTopRows && !(u > top.back().first)) return;
    auto at = std::find_if(top.begin(), top.end(), [&](const auto& t) { return u > t.first; });
    top.insert(at, {u, r});
    if (top.size() > kTopRows) top.pop_back();
  }

  void offer(const CombinationResult& r) {
    if (r.kind == CombinationKind::kEqu) return offerTop(r.utilisation(), r);
    if (r.checked) {
      // A check that cannot be made governs both.
      offerTop(r.utilisation(), r);
      bearing.offer(r.bearingUtilisation(), r);
      sliding.offer(r.slidingUtilisation(), r);
    }
    largestV.offer(r.VD, r);
    smallestV.offer(-r.VD, r);
    // An isolated footing's: the resultant of the two horizontal components,
    // and the resultant's distance from the centre.
    const double h = r.rectangleCase ? std::hypot(r.HD, r.HLD) : std::fabs(r.HD);
    if (r.VD > 0) {
      inclination.offer(h / r.VD, r);
      const std::optional<double> e =
          r.rectangleCase && r.eD && r.eLD ? std::optional<double>(std::hypot(*r.eD, *r.eLD)) : r.eD;
      eccentricity.offer(e ? std::fabs(*e) : kInfinity, r);
    } else {
      uplift.offer(-r.VD, r);
    }
    if (settlement.size() < r.settlements.size()) settlement.resize(r.settlements.size());
    for (std::size_t m = 0; m < r.settlements.size(); ++m) settlement[m].offer(r.settlements[m].utilisation(), r);
  }

  void collect(std::vector<CombinationResult>& out) const {
    for (const auto& t : top) out.push_back(t.second);
    for (const Slot* s : {&bearing, &sliding, &largestV, &smallestV, &inclination, &eccentricity, &uplift}) {
      if (s->set) out.push_back(s->row);
    }
    for (const Slot& s : settlement) {
      if (s.set) out.push_back(s.row);
    }
  }
};

std::size_t familyOf(const CombinationResult& r) {
  switch (r.kind) {
    case CombinationKind::kSlu: return 0;
    case CombinationKind::kSlv: return 1;
    case CombinationKind::kSle: return 2;
    case CombinationKind::kEqu: return r.seismicEqu ? 4 : 3;
  }
  return 0;
}

// Whether a width must be refused for `r`.
bool failsSearch(const CombinationResult& r, const SettlementModel* settlement) {
  if (r.checked && !r.passes) return true;
  if (settlement != nullptr && settlement->inWidthSearch) {
    for (const SettlementCheck& c : r.settlements) {
      if (!c.passes) return true;
    }
  }
  return false;
}

// What the combinations of one width share: the loads at that width, the
// soil column and the consolidation load.
struct WidthContext {
  std::vector<LoadCase> loads;
  bool footingWeight = false;  // the loads include the footing's weight
  SoilColumn soil;
  bool weaker = false;
  StripLoad consolidation;
};

std::optional<double> lengthOf(const LimitStateOptions& options) {
  return options.isolated ? std::optional<double>(options.isolated->L) : std::nullopt;
}

// The load the settlement takes from a combination: over the strip's
// effective width, or an isolated footing's effective footing.
StripLoad settlementLoad(const FoundationCase& input, const LimitStateOptions& options, const ActionCombination& a) {
  if (!options.isolated) return stripLoad(a.VD, a.eD.value_or(0), input.B, input.D, input.Gam1);
  const RectangularResults e = effectiveFootingOf(isolatedCase(input, *options.isolated, a));
  return rectangleLoad(a.VD, e.Bp, e.Lp, input.D, input.Gam1);
}

WidthContext contextAt(const FoundationCase& input, const LimitStateOptions& options, const ProjectActions& actions,
                       const SettlementModel* settlement) {
  WidthContext w;
  w.loads = actions.loadsAt(input, lengthOf(options));
  w.footingWeight = actions.weight.has_value();
  if (settlement == nullptr) return w;
  w.soil = soilColumnOf(input, settlement->layers);
  w.weaker = uncheckedWeakerLayerWithin2B(w.soil, input.B);
  // Consolidation under the quasi-permanent combination (NTC 2018 eq.
  // 2.5.4); of several (a variable action present or not), the one whose
  // consolidation is largest, one that cannot be computed first of all.
  const CombinationSet& set = actions.set;
  ActionCombination a;
  double worst = -kInfinity;
  for (std::uint64_t k = set.size() - set.quasiPermanentCount(); k < set.size(); ++k) {
    set.at(k, w.loads, a);
    const StripLoad load = settlementLoad(input, options, a);
    const SettlementCheck c =
        checkSettlement(w.soil, settlement->options, settlement->options.methods.front(), load, load);
    const double s = c.failedAt.empty() ? c.sConsolidation : kInfinity;
    if (s > worst) {
      worst = s;
      w.consolidation = load;
    }
  }
  return w;
}

// One combination; on a layered soil (`soil`), an SLU or SLV one checks the
// bearing of the weaker layers below the first too.
CombinationResult checkOnSoil(const FoundationCase& input, const CaseFile& caseFile, const LimitStateOptions& options,
                              Analysis analysis, const ActionCombination& a, std::optional<double> cu, double kh,
                              const SoilColumn* soil) {
  CombinationResult r = checkActionCombination(input, caseFile, options, analysis, a, cu, kh);
  if (soil == nullptr || !r.checked) return r;
  r.weaker = checkWeakerLayers(input, *soil, caseFile, r);
  if (!r.weaker) return r;
  if (r.failedAt.empty() && r.point.failure.code == 0) r.failedAt = r.weaker->failedAt;
  r.passes = combinationPasses(r);
  return r;
}

CombinationResult checkOne(const FoundationCase& input, const CaseFile& caseFile, const LimitStateOptions& options,
                           Analysis analysis, const ActionCombination& a, std::optional<double> cu, double kh,
                           const SettlementModel* settlement, const WidthContext& w) {
  CombinationResult r =
      checkOnSoil(input, caseFile, options, analysis, a, cu, kh, settlement != nullptr ? &w.soil : nullptr);
  if (!w.footingWeight) appendWarning(r.point.warnings, Warning::kFootingWeightInV);
  if (settlement == nullptr) return r;
  if (w.weaker) appendWarning(r.point.warnings, Warning::kWeakerLayerWithin2B);
  if (r.kind == CombinationKind::kSle) {
    const StripLoad immediate =
        r.rectangleCase ? rectangleLoad(r.VD, r.rectangle.Bp, r.rectangle.Lp, input.D, input.Gam1)
                        : stripLoad(r.VD, r.eD.value_or(0), input.B, input.D, input.Gam1);
    for (const SettlementMethod m : settlement->options.methods) {
      r.settlements.push_back(checkSettlement(w.soil, settlement->options, m, immediate, w.consolidation));
      if (r.settlements.back().consolidationExtended &&
          !hasWarning(r.point.warnings, Warning::kSofterLayerBelowInfluenceDepth)) {
        appendWarning(r.point.warnings, Warning::kSofterLayerBelowInfluenceDepth);
      }
    }
  }
  return r;
}

// The overturning of a retaining wall's base about each edge (EQU). About
// the edge at s B/2 (s = +1 on the side a positive M turns the base to) a
// load's moment is s M - V B/2, positive where it overturns. A permanent
// source overturns or holds as its loads' moments sum, and takes the factor
// of that side; a variable action that overturns leads in turn, the others
// that overturn at gamma_Q psi_0, one that holds is left out (gamma_Q,stb =
// 0); SLV: G and E at 1 (E both ways), psi_2 Q where it overturns.
// U_o = M_dst,d / (M_stb,d / gamma_R).
std::vector<CombinationResult> overturningChecks(const FoundationCase& input, const std::vector<LoadCase>& loads,
                                                 const OverturningFactors& f, std::uint64_t firstIndex,
                                                 Analysis analysis) {
  std::vector<CombinationResult> out;
  const PermanentSources sources = permanentSources(loads);
  const std::vector<std::size_t>& sourceOfLoad = sources.of;
  bool seismic = false;
  for (const LoadCase& l : loads) seismic = seismic || l.kind == LoadKind::kE;
  for (const int edge : {1, -1}) {
    std::vector<double> moment(loads.size());
    std::vector<Extended> sourceMoment(sources.names.size(), 0);
    for (std::size_t i = 0; i < loads.size(); ++i) {
      Extended halfWidth = static_cast<Extended>(loads[i].V) * input.B;
      halfWidth = halfWidth / 2;
      // A seismic case carries the footing's own inertia with its moment.
      const Extended M = static_cast<Extended>(loads[i].M) + (loads[i].kind == LoadKind::kE ? loads[i].inertiaM : 0.0);
      moment[i] = static_cast<double>(static_cast<Extended>(edge) * M - halfWidth);
      if (loads[i].kind == LoadKind::kG1 || loads[i].kind == LoadKind::kG2) {
        sourceMoment[sourceOfLoad[i]] += moment[i];
      }
    }
    const auto form = [&](const std::string& name, bool slv, std::optional<std::size_t> lead, double sense) {
      CombinationResult r;
      r.kind = CombinationKind::kEqu;
      r.analysis = analysis;
      r.seismicEqu = slv;
      r.edge = edge;
      r.index = firstIndex + out.size();
      r.combination.name = name;
      r.gammaRo = slv ? f.seismicResistance : f.resistance;
      r.loadFactors.assign(loads.size(), 0.0);
      r.roles.assign(loads.size(), LoadRole::kNone);
      Extended dst = 0, stb = 0, v = 0, h = 0, m = 0;
      for (std::size_t i = 0; i < loads.size(); ++i) {
        const LoadCase& l = loads[i];
        double factor = 0;
        bool overturns = moment[i] > 0;
        switch (l.kind) {
          case LoadKind::kG1:
          case LoadKind::kG2: {
            overturns = sourceMoment[sourceOfLoad[i]] > 0;
            const bool g1 = l.kind == LoadKind::kG1;
            factor = slv ? 1.0 : overturns ? (g1 ? f.G1dst : f.G2dst) : (g1 ? f.G1stb : f.G2stb);
            r.roles[i] = overturns ? LoadRole::kUnfavourable : LoadRole::kFavourable;
            break;
          }
          case LoadKind::kQ:
            if (!overturns) {
              factor = slv ? 0.0 : f.Qstb;
              r.roles[i] = LoadRole::kAbsent;
            } else if (slv) {
              factor = l.psi.psi2;
              r.roles[i] = LoadRole::kPresent;
            } else {
              factor = lead && *lead == i ? f.Qdst : decimalProduct(f.Qdst, l.psi.psi0);
              r.roles[i] = lead && *lead == i ? LoadRole::kLeading : LoadRole::kCompanion;
            }
            break;
          case LoadKind::kE:
            // The vertical inertia of the footing overturns upwards, in
            // either sense of E: it takes the weight off the base.
            factor = !slv ? 0.0 : l.verticalInertia ? -1.0 : sense;
            overturns = factor * moment[i] > 0;
            r.roles[i] = !slv ? LoadRole::kNone : factor > 0 ? LoadRole::kPositive : LoadRole::kNegative;
            break;
        }
        r.loadFactors[i] = factor;
        const Extended fm = static_cast<Extended>(factor) * moment[i];
        if (overturns) {
          dst += fm;
        } else {
          stb -= fm;
        }
        v = v + static_cast<Extended>(factor) * l.V;
        h = h + static_cast<Extended>(factor) * l.H;
        m = m + static_cast<Extended>(factor) * l.M;
        if (l.kind == LoadKind::kE) {
          h = h + static_cast<Extended>(factor) * l.inertiaH;
          m = m + static_cast<Extended>(factor) * l.inertiaM;
        }
      }
      r.VD = r.VfavD = static_cast<double>(v);
      r.HD = static_cast<double>(h);
      r.MD = static_cast<double>(m);
      if (r.VD != 0) r.eD = static_cast<double>(static_cast<Extended>(r.MD) / r.VD);
      r.MdstD = static_cast<double>(dst);
      r.MstbD = static_cast<double>(stb);
      if (*r.MdstD <= 0) {
        r.Uo = 0.0;
      } else if (*r.MstbD > 0) {
        r.Uo = static_cast<double>(static_cast<Extended>(*r.MdstD) / (static_cast<Extended>(*r.MstbD) / r.gammaRo));
      } else {
        r.failedAt = checkFailureCode(CheckFailure::kNoStabilisingMoment);
      }
      r.passes = r.failedAt.empty() && r.Uo && *r.Uo <= 1;
      out.push_back(std::move(r));
    };
    const std::string side = edge > 0 ? "/edge+" : "/edge-";
    bool anyLead = false;
    for (std::size_t i = 0; i < loads.size(); ++i) {
      if (loads[i].kind != LoadKind::kQ || !(moment[i] > 0)) continue;
      anyLead = true;
      form("EQU/lead-" + loads[i].name + side, false, i, 0);
    }
    if (!anyLead) form("EQU/no-Q" + side, false, std::nullopt, 0);
    if (seismic) {
      form("EQU-SLV/E+" + side, true, std::nullopt, 1.0);
      form("EQU-SLV/E-" + side, true, std::nullopt, -1.0);
    }
  }
  return out;
}

// The scan of every combination; with `stopAtFailure`, it ends at the first
// that fails the width search, whose analysis and number go to `failure`.
CombinationRows scan(const FoundationCase& input, const CaseFile& caseFile, const LimitStateOptions& options,
                     const ProjectActions& actions, const std::vector<Analysis>& analyses, std::optional<double> cu,
                     double kh, const SettlementModel* settlement, const WidthContext& w, bool stopAtFailure,
                     std::optional<std::pair<std::size_t, std::uint64_t>>* failure) {
  CombinationRows out;
  ActionCombination a;
  const CombinationSet& set = actions.set;
  for (std::size_t n = 0; n < analyses.size(); ++n) {
    FamilyRows families[5];
    const auto take = [&](const CombinationResult& r, std::uint64_t k) {
      ++out.formed;
      if (stopAtFailure && failsSearch(r, settlement)) {
        *failure = std::make_pair(n, k);
        return false;
      }
      families[familyOf(r)].offer(r);
      return true;
    };
    for (std::uint64_t k = 0; k < set.size(); ++k) {
      set.at(k, w.loads, a);
      if (!take(checkOne(input, caseFile, options, analyses[n], a, cu, kh, settlement, w), k)) return out;
    }
    // The overturning of a wall's base takes the actions alone: once.
    if (n == 0 && options.overturning) {
      for (const CombinationResult& r : overturningChecks(input, w.loads, *options.overturning, set.size(), analyses[n])) {
        if (!take(r, r.index)) return out;
      }
    }
    std::vector<CombinationResult> rows;
    for (const FamilyRows& f : families) f.collect(rows);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CombinationResult& x, const CombinationResult& y) { return x.index < y.index; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0 && rows[i].index == rows[i - 1].index) continue;
      out.rows.push_back(std::move(rows[i]));
    }
  }
  return out;
}

}  // namespace

std::vector<CombinationResult> overturningCombinations(const FoundationCase& input, const std::vector<LoadCase>& loads,
                                                       const OverturningFactors& factors, std::uint64_t firstIndex) {
  return overturningChecks(input, loads, factors, firstIndex, Analysis::kDrained);
}

double footingWeight(const FoundationCase& input, const FootingWeight& weight, std::optional<double> length) {
  // gamma_c B t + Gam1 B (D - t), left to right; times L.
  Extended concrete = static_cast<Extended>(weight.gammaC) * input.B;
  concrete = concrete * weight.thickness;
  Extended soil = static_cast<Extended>(input.Gam1) * input.B;
  soil = soil * (static_cast<Extended>(input.D) - weight.thickness);
  Extended sum = concrete + soil;
  if (length) sum = sum * *length;
  return static_cast<double>(sum);
}

double baseUplift(const FoundationCase& input, std::optional<double> length) {
  const Extended head = static_cast<Extended>(input.D) - input.Zw;
  if (!(head > 0)) return 0;
  Extended u = static_cast<Extended>(input.GamW) * head;
  u = u * input.B;
  if (length) u = u * *length;
  return static_cast<double>(u);
}

double footingWeightHeight(const FoundationCase& input, const FootingWeight& weight) {
  // (gamma_c t t/2 + Gam1 (D - t) (t + (D - t)/2)) / (gamma_c t + Gam1 (D - t)).
  const Extended t = weight.thickness, D = input.D;
  const Extended concrete = static_cast<Extended>(weight.gammaC) * t;
  const Extended soil = static_cast<Extended>(input.Gam1) * (D - t);
  const Extended total = concrete + soil;
  if (!(total > 0)) return 0;
  const Extended moment = concrete * (t / 2) + soil * (t + (D - t) / 2);
  return static_cast<double>(moment / total);
}

std::vector<LoadCase> ProjectActions::loadsAt(const FoundationCase& input, std::optional<double> length) const {
  std::vector<LoadCase> out = loads;
  if (!weight) return out;
  const double W = footingWeight(input, *weight, length);
  for (LoadCase& l : out) {
    if (l.verticalInertia) l.V = static_cast<double>(static_cast<Extended>(kv) * W);
    if (!l.ownWeight) continue;
    l.V = W;
    l.uplift = baseUplift(input, length);
  }
  if (kh == 0) return out;
  // The footing's inertia with each seismic load case, along its direction:
  // B or L, or the direction of the case's own horizontal force (along B
  // when it has none).
  const Extended force = static_cast<Extended>(kh) * W;
  const Extended moment = force * footingWeightHeight(input, *weight);
  for (LoadCase& l : out) {
    if (l.kind != LoadKind::kE || l.verticalInertia) continue;
    Extended alongB = 1, alongL = 0;
    if (l.direction == SeismicDirection::kL) {
      alongB = 0;
      alongL = 1;
    } else if (l.direction == SeismicDirection::kAll && length) {
      const Extended h = sqrtl(static_cast<Extended>(l.H) * l.H + static_cast<Extended>(l.HL) * l.HL);
      if (h > 0) {
        alongB = l.H / h;
        alongL = l.HL / h;
      }
    } else if (l.H < 0) {
      alongB = -1;  // a strip's seismic force given as negative: the inertia with it
    }
    l.inertiaH = static_cast<double>(force * alongB);
    l.inertiaM = static_cast<double>(moment * alongB);
    l.inertiaHL = static_cast<double>(force * alongL);
    l.inertiaML = static_cast<double>(moment * alongL);
  }
  return out;
}

double lengthAtAspect(double B, double aspect) {
  return aspect == 1 ? B : static_cast<double>(static_cast<Extended>(B) * aspect);
}

CombinationRows checkProjectCombinations(const FoundationCase& input, const CaseFile& caseFile,
                                         const LimitStateOptions& options, const ProjectActions& actions,
                                         const std::vector<Analysis>& analyses, std::optional<double> cu, double kh,
                                         const SettlementModel* settlement, const EachCombination& each) {
  const WidthContext w = contextAt(input, options, actions, settlement);
  CombinationRows out = scan(input, caseFile, options, actions, analyses, cu, kh, settlement, w, false, nullptr);
  if (!each) return out;
  // The governing combination by its analysis and number, then every
  // combination again, in order.
  const std::size_t governing = governingIndex(out.rows);
  const CombinationResult* g = out.rows.empty() ? nullptr : &out.rows[governing];
  ActionCombination a;
  for (const Analysis analysis : analyses) {
    for (std::uint64_t k = 0; k < actions.set.size(); ++k) {
      actions.set.at(k, w.loads, a);
      const CombinationResult r = checkOne(input, caseFile, options, analysis, a, cu, kh, settlement, w);
      each(r, g != nullptr && g->analysis == analysis && g->index == k);
    }
    if (analysis == analyses.front() && options.overturning) {
      for (const CombinationResult& r : overturningChecks(input, w.loads, *options.overturning, actions.set.size(), analysis)) {
        each(r, g != nullptr && g->analysis == analysis && g->index == r.index);
      }
    }
  }
  return out;
}

std::optional<double> requiredWidthForProject(const FoundationCase& input, const CaseFile& caseFile,
                                              const LimitStateOptions& options, const ProjectActions& actions,
                                              const WidthSearch& search, CombinationRows& rows,
                                              const std::vector<Analysis>& analyses, std::optional<double> cu,
                                              double kh, const SettlementModel* settlement,
                                              std::optional<double> aspect) {
  // Every width from the smallest: a check in full costs every combination,
  // most of them passing, where the widths below the one found fail at once
  // on the combination that failed at the width before, tried first. A
  // bisection would save only those single checks, and pays a check in full
  // at each candidate that fails.
  std::optional<std::pair<std::size_t, std::uint64_t>> lastFailure;
  const std::vector<double>& widths = search.widths;
  LimitStateOptions trialOptions = options;
  const auto carries = [&](std::size_t i) {
    if (search.tally != nullptr) ++search.tally->widths;
    FoundationCase trial = input;
    trial.B = widths[i];
    // An isolated footing keeps its ratio L / B.
    if (trialOptions.isolated && aspect) trialOptions.isolated->L = lengthAtAspect(trial.B, *aspect);
    if (lastFailure && lastFailure->second < actions.set.size()) {
      ActionCombination a;
      const std::vector<LoadCase> loads = actions.loadsAt(trial, lengthOf(trialOptions));
      actions.set.at(lastFailure->second, loads, a);
      if (a.kind != CombinationKind::kSle) {
        SoilColumn soil;
        if (settlement != nullptr) soil = soilColumnOf(trial, settlement->layers);
        const CombinationResult r = checkOnSoil(trial, caseFile, trialOptions, analyses[lastFailure->first], a, cu, kh,
                                                settlement != nullptr ? &soil : nullptr);
        if (search.tally != nullptr) ++search.tally->evaluations;
        if (failsSearch(r, nullptr)) return false;
      }
    }
    const WidthContext w = contextAt(trial, trialOptions, actions, settlement);
    std::optional<std::pair<std::size_t, std::uint64_t>> failure;
    CombinationRows atWidth = scan(trial, caseFile, trialOptions, actions, analyses, cu, kh, settlement, w, true, &failure);
    if (search.tally != nullptr) search.tally->evaluations += atWidth.formed;
    if (failure) {
      lastFailure = failure;
      return false;
    }
    rows = std::move(atWidth);
    return true;
  };
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (carries(i)) return widths[i];
  }
  rows = checkProjectCombinations(input, caseFile, options, actions, analyses, cu, kh, settlement);
  for (CombinationResult& r : rows.rows) appendWarning(r.point.warnings, Warning::kNoWidthInRange);
  return std::nullopt;
}

SoilColumn soilColumnOf(const FoundationCase& input, const std::vector<Layer>& layers) {
  SoilColumn soil;
  soil.Gam1 = input.Gam1;
  soil.GamW = input.GamW;
  soil.D = input.D;
  soil.Zw = input.Zw;
  soil.layers = layers;
  return soil;
}

bool uncheckedWeakerLayerWithin2B(const SoilColumn& soil, double B) {
  const std::vector<Layer>& layers = soil.layers;
  if (layers.empty()) return false;
  const Layer& top = layers.front();
  Extended depth = top.thickness;
  for (std::size_t i = 1; i < layers.size() && depth < 2.0L * B; ++i) {
    const Layer& l = layers[i];
    const bool weaker = (l.Fi && top.Fi && *l.Fi < *top.Fi) || (l.E && top.E && *l.E < *top.E) ||
                        (l.Eoed && top.Eoed && *l.Eoed < *top.Eoed) ||
                        (l.material == LayerMaterial::kFine && top.material == LayerMaterial::kCoarse);
    if (weaker && !hasStrength(l)) return true;
    depth += l.thickness;
  }
  return false;
}

}  // namespace korvanel::study
