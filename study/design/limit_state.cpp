// SPDX-License-Identifier: Apache-2.0
#include "study/design/limit_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/angles.h"
#include "engine/kinematic.h"
#include "study/core/check_failures.h"
#include "study/core/values.h"
#include "study/design/isolated_footing.h"
#include "study/design/layered_bearing.h"

namespace korvanel::study {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The load factor of one load: the unfavourable or favourable factors
// weighted by its shares, left to right.
Extended loadFactor(const Shares& s, const ActionFactors& a, bool favourable) {
  const Extended g1 = favourable ? a.G1Favourable : a.G1Unfavourable;
  const Extended g2 = favourable ? a.G2Favourable : a.G2Unfavourable;
  const Extended q = favourable ? a.QFavourable : a.QUnfavourable;
  Extended sum = g1 * s.G1;
  sum = sum + g2 * s.G2;
  sum = sum + q * s.Q;
  return sum;
}

// The kinematic step on a computed point: its failure, or the reason it has
// no meaning, recorded in `b`.
void applyKinematic(DesignBearing& b, const FoundationCase& design, Analysis analysis, std::optional<double> cuD,
                    double kh) {
  if (analysis == Analysis::kDrained && kh != 0) {
    // (1 - k_h / tan phi)^0.35 has no real value once k_h reaches tan phi:
    // the earthquake alone would carry the soil wedge away.
    const Extended tanPhi = tanl(radiansOf(design.Fi));
    if (!(static_cast<Extended>(kh) < tanPhi)) {
      b.failedAt = checkFailureCode(CheckFailure::kKinematicFactorUndefined);
      return;
    }
  }
  const FloatFailure f = analysis == Analysis::kDrained
                             ? computeKinematicLimits(design, b.point.results, kh, b.kinematic)
                             : computeUndrainedKinematicLimits(design, *cuD, b.point.results, kh, b.kinematic);
  if (f.code != 0) b.point.failure = f;
}

// The bearing check of one design case with vertical load `v`: the limit
// pressure and R_v,d = Qlim_d Bred / gamma_R.
struct Bearing {
  DesignBearing engine;
  std::optional<double> Rv, Uv;
  std::string failedAt;
  const PointResult& point() const { return engine.point; }
};

Bearing bearingAt(const FoundationCase& design, double v, bool favourable, const CaseFile& caseFile,
                  Analysis analysis, std::optional<double> cuD, double gammaRv, std::optional<double> kh) {
  Bearing b;
  b.engine = designBearing(design, v, favourable, caseFile, analysis, cuD, kh);
  b.failedAt = b.engine.failedAt;
  if (!b.engine.QlimD) return b;
  Extended rv = static_cast<Extended>(*b.engine.QlimD) * b.engine.point.results.Bred;
  rv = rv / gammaRv;
  b.Rv = static_cast<double>(rv);
  if (!(*b.Rv > 0)) {
    b.failedAt = checkFailureCode(CheckFailure::kNoBearingResistance);
  } else {
    b.Uv = static_cast<double>(static_cast<Extended>(v) / *b.Rv);
  }
  return b;
}

// The bearing utilisation of `b` as the governing combination measures it.
double bearingUtilisation(const Bearing& b) {
  return b.Uv && b.failedAt.empty() && b.point().failure.code == 0 ? *b.Uv : kInfinity;
}

}  // namespace

void setDesignSoil(const FoundationCase& input, const Combination& c, Analysis analysis, std::optional<double> cu,
                   CombinationResult& r, FoundationCase& design) {
  r.combination = c;
  r.analysis = analysis;
  if (analysis == Analysis::kUndrained && cu) r.cuD = divided(*cu, c.soil.cu);
  r.FiD = designAngle(input.Fi, c.soil.phi);
  r.CD = divided(input.C, c.soil.c);
  r.Gam1D = divided(input.Gam1, c.soil.gamma);
  r.Gam2D = divided(input.Gam2, c.soil.gamma);
  design = input;
  design.Fi = r.FiD;
  design.C = r.CD;
  design.Gam1 = r.Gam1D;
  design.Gam2 = r.Gam2D;
}

namespace {

// Bearing and sliding of the design case `design` (its soil set, H = H_d)
// with r.VD, r.VfavD and r.HD formed.
void checkResistances(const FoundationCase& design, const CaseFile& caseFile, const LimitStateOptions& options,
                      CombinationResult& r, std::optional<double> kh) {
  const Combination& c = r.combination;
  const Analysis analysis = r.analysis;
  Bearing bearing = bearingAt(design, r.VD, false, caseFile, analysis, r.cuD, c.resistance.bearing, kh);
  r.EvD = r.VD;
  // The favourable V with the unfavourable H; nothing to carry when both
  // vanish.
  if (r.VfavD != r.VD && (r.VfavD > 0 || r.HD != 0)) {
    Bearing favourable = bearingAt(design, r.VfavD, true, caseFile, analysis, r.cuD, c.resistance.bearing, kh);
    if (bearingUtilisation(favourable) > bearingUtilisation(bearing)) {
      bearing = std::move(favourable);
      r.bearingFavourable = true;
      r.EvD = r.VfavD;
    }
  }
  r.point = std::move(bearing.engine.point);
  r.RvD = bearing.Rv;
  r.Uv = bearing.Uv;
  r.QlimD = bearing.engine.QlimD;
  r.kinematic = bearing.engine.kinematic;
  r.failedAt = bearing.failedAt;
  // The horizontal action the base resists: H_d as the design case carries it.
  r.EhD = design.H;

  const BearingResults& b = r.point.results;
  const bool base = analysis == Analysis::kDrained || isComputed(site::kUndrainedBred, r.point.failure);
  checkSliding(options, base ? std::optional<double>(b.Bred) : std::nullopt, r);
}

// One combination of one analysis for the characteristic case `input`.
CombinationResult checkCombination(const FoundationCase& input, const CaseFile& caseFile,
                                   const LimitStateOptions& options, Analysis analysis, const Combination& c,
                                   std::optional<double> cu) {
  CombinationResult r;
  FoundationCase design;
  setDesignSoil(input, c, analysis, cu, r, design);
  r.VD = static_cast<double>(static_cast<Extended>(input.V) * loadFactor(options.V, c.actions, false));
  r.HD = static_cast<double>(static_cast<Extended>(input.H) * loadFactor(options.H, c.actions, false));
  r.VfavD = static_cast<double>(static_cast<Extended>(input.V) * loadFactor(options.V, c.actions, true));
  design.H = r.HD;
  checkResistances(design, caseFile, options, r, std::nullopt);
  if (!options.V.given || !options.H.given) appendWarning(r.point.warnings, Warning::kActionsAllG1);
  // A strip resists the magnitudes of H and of the eccentricity; a sign is a
  // mistake in the input, refused before the rest.
  if (const std::string_view sign = refusedSign(input); !sign.empty()) r.failedAt = std::string(sign);
  r.passes = combinationPasses(r);
  return r;
}

}  // namespace

void applyLiquefaction(const LimitStateOptions& options, const FoundationCase& input, CombinationResult& r) {
  if (r.kind != CombinationKind::kSlv || !options.liquefaction || options.liquefaction->excluded) return;
  const double bottom = failureBottom(input, r.analysis == Analysis::kDrained ? r.FiD : 0.0);
  CheckFailure reason = CheckFailure::kLiquefiable;
  if (!liquefiableWithin(*options.liquefaction, input.D, bottom)) {
    // Nothing liquefiable within the footing's reach; but a test that leaves
    // depths uncovered has not shown that none is, and a liquefiable layer
    // below the reach settles the footing as it reconsolidates.
    if (!options.liquefaction->covered()) {
      reason = CheckFailure::kLiquefactionNotCovered;
    } else if (options.liquefaction->settlementExceeds()) {
      reason = CheckFailure::kLiquefactionSettlement;
    } else {
      return;
    }
  }
  if (r.failedAt.empty()) r.failedAt = checkFailureCode(reason);
  r.passes = false;
}

void checkSliding(const LimitStateOptions& options, std::optional<double> adhesionBase, CombinationResult& r) {
  const double gammaRh = r.combination.resistance.sliding;
  // The vertical load that presses the base: the uplift of the water above
  // it taken off (EN 1997-1 6.5.3(8): V'_d).
  const double pressing =
      r.upliftD == 0 ? r.VfavD : static_cast<double>(static_cast<Extended>(r.VfavD) - r.upliftD);
  if (r.analysis == Analysis::kDrained) {
    // Sliding needs only the design values: delta_d = k Fi_d as an angle.
    const Extended delta = static_cast<Extended>(options.baseFriction) * r.FiD;
    const Extended tanDelta = tanl(radiansOf(delta));
    Extended rh = static_cast<Extended>(pressing) * tanDelta;
    rh = rh / gammaRh;
    r.RhD = static_cast<double>(rh);
  } else if (adhesionBase && r.cuD) {
    // Undrained: the base's adhesion over the effective width (area), capped
    // where water or air can open a gap at the interface.
    Extended rh = static_cast<Extended>(*adhesionBase) * *r.cuD;
    rh = rh / gammaRh;
    r.RhD = static_cast<double>(rh);
    if (options.interfaceGap) {
      const double cap = static_cast<double>(static_cast<Extended>(0.4L) * pressing);
      if (cap < *r.RhD) {
        r.RhD = cap;
        r.slidingCapped = true;
      }
    }
  }
  if (r.RhD) {
    if (*r.RhD > 0) {
      r.Uh = static_cast<double>(static_cast<Extended>(r.EhD) / *r.RhD);
    } else if (r.failedAt.empty()) {
      r.failedAt = checkFailureCode(CheckFailure::kNoSlidingResistance);
    }
  }
}

double designAngle(double fi, double factor) {
  if (factor == 1) return fi;
  const Extended tanFi = tanl(radiansOf(fi));
  const Extended angle = atanl(tanFi / factor);
  return static_cast<double>(angle * 180 / kPi);
}

double divided(double x, double factor) {
  return factor == 1 ? x : static_cast<double>(static_cast<Extended>(x) / factor);
}

DesignBearing designBearing(FoundationCase design, double v, bool favourable, const CaseFile& caseFile,
                            Analysis analysis, std::optional<double> cuD, std::optional<double> kh) {
  DesignBearing b;
  design.V = v;
  b.point = evaluatePoint(design, caseFile, WidthSearch{}, analysis, cuD);
  const BearingResults& r = b.point.results;
  // Uplift, or no base under the resultant: no bearing capacity to compare
  // with.
  if (!(v > 0)) {
    b.failedAt =
        checkFailureCode(favourable ? CheckFailure::kNoFavourableVerticalLoad : CheckFailure::kNoDesignVerticalLoad);
  } else if (const std::string_view unsound = unsoundBearing(b.point.input, analysis); !unsound.empty()) {
    // The engine's inclination factors of such a load (an even power of a
    // negative base) or its slope factor would give a capacity back: the
    // reason is the load or the slope, whatever the engine met.
    b.failedAt = std::string(unsound);
    b.point.failure = FloatFailure{};
  } else if (isComputed(analysis == Analysis::kDrained ? site::kBred : site::kUndrainedBred, b.point.failure) &&
             !(r.Bred > 0) && (b.point.failure.code == 0 || (b.point.failure.site >> 8) == (site::kBred >> 8))) {
    // No base under the resultant, whatever the load step met after it
    // (with B/L > 0 the exponent m is not whole, and Iq = (1 - H/V)^m fails
    // once H > V): the reason is the width, not the power.
    b.failedAt = checkFailureCode(CheckFailure::kNoReducedWidth);
    b.point.failure = FloatFailure{};
  } else if (b.point.failure.code == 0) {
    double lowest = lowestLimit(r);
    if (kh) {
      applyKinematic(b, b.point.input, analysis, cuD, *kh);
      if (!b.failedAt.empty() || b.point.failure.code != 0) return b;
      lowest = std::min({b.kinematic.QlimIdeal, b.kinematic.QlimLoad, b.kinematic.QlimGround});
    }
    b.QlimD = lowest;
  }
  return b;
}

std::string_view unsoundBearing(const FoundationCase& design, Analysis analysis) {
  // H_d >= V_d: 1 - H/V <= 0, the base of i_q and i_g (Vesic 1975).
  if (!(std::fabs(design.H) < design.V)) return checkFailureCode(CheckFailure::kLoadTooInclined);
  // omega >= phi_d on a slope: the slope alone is at its limit (drained;
  // the undrained slope factor 1 - 2 omega / (pi + 2) takes no phi).
  if (analysis == Analysis::kDrained && design.omega > 0 && design.omega >= design.Fi) {
    return checkFailureCode(CheckFailure::kSlopeAsSteepAsFriction);
  }
  return "";
}

double WeakerLayerBearing::utilisation() const { return U && failedAt.empty() ? *U : kInfinity; }

bool combinationPasses(const CombinationResult& r) {
  const bool weaker = !r.weaker || (r.weaker->failedAt.empty() && r.weaker->U && *r.weaker->U <= 1);
  return r.failedAt.empty() && r.point.failure.code == 0 && r.Uv && r.Uh && *r.Uv <= 1 && *r.Uh <= 1 && weaker;
}

double CombinationResult::bearingUtilisation() const {
  if (!Uv || !failedAt.empty() || point.failure.code != 0) return kInfinity;
  return weaker ? std::max(*Uv, weaker->utilisation()) : *Uv;
}

double CombinationResult::slidingUtilisation() const {
  return Uh && failedAt.empty() && point.failure.code == 0 ? *Uh : kInfinity;
}

double CombinationResult::utilisation() const {
  if (!checked) return -kInfinity;
  if (kind == CombinationKind::kEqu) return Uo && failedAt.empty() ? *Uo : kInfinity;
  if (!Uv || !Uh || !failedAt.empty()) return kInfinity;
  return std::max(bearingUtilisation(), *Uh);
}

bool parseBaseFriction(const std::string& text, double& k, std::string& error) {
  const std::size_t slash = text.find('/');
  double value = 0;
  if (slash == std::string::npos) {
    if (!readValue(text, value, error)) return false;
  } else {
    double numerator = 0, denominator = 0;
    if (!readValue(text.substr(0, slash), numerator, error) || !readValue(text.substr(slash + 1), denominator, error)) {
      return false;
    }
    value = static_cast<double>(static_cast<Extended>(numerator) / denominator);
  }
  if (!(value > 0) || value > 1) {
    error = "k is a number or a fraction greater than 0, at most 1 (1 cast in place, 2/3 smooth precast)";
    return false;
  }
  k = value;
  return true;
}

bool parseActions(const std::string& text, LimitStateOptions& options, std::string& error) {
  const std::size_t colon = text.find(':');
  const std::string load = text.substr(0, colon);
  if (colon == std::string::npos || (load != "V" && load != "H")) {
    error = "expected V:SHARES or H:SHARES, such as V:G1=0.7,Q=0.3";
    return false;
  }
  Shares shares{0, 0, 0, true};
  bool seen[3] = {false, false, false};
  std::size_t start = colon + 1;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t eq = item.find('=');
    const std::string name = item.substr(0, eq);
    const int index = name == "G1" ? 0 : name == "G2" ? 1 : name == "Q" ? 2 : -1;
    if (eq == std::string::npos || index < 0) {
      error = "'" + item + "': a share is G1=, G2= or Q= and a number";
      return false;
    }
    if (seen[index]) {
      error = name + " is given twice";
      return false;
    }
    seen[index] = true;
    double value = 0;
    if (!readValue(item.substr(eq + 1), value, error)) return false;
    if (value < 0 || value > 1) {
      error = name + "=" + item.substr(eq + 1) + ": a share lies between 0 and 1";
      return false;
    }
    (index == 0 ? shares.G1 : index == 1 ? shares.G2 : shares.Q) = value;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Shares typed as decimals (0.7 + 0.3) need not add up to 1 in binary.
  if (std::fabs(shares.G1 + shares.G2 + shares.Q - 1) > 1e-9) {
    error = "the shares of " + load + " sum to 1";
    return false;
  }
  Shares& target = load == "V" ? options.V : options.H;
  if (target.given) {
    error = load + " is given twice";
    return false;
  }
  target = shares;
  return true;
}

std::vector<CombinationResult> checkLimitStates(const FoundationCase& input, const CaseFile& caseFile,
                                                const LimitStateOptions& options, const std::vector<Analysis>& analyses,
                                                std::optional<double> cu) {
  std::vector<CombinationResult> out;
  for (const Analysis analysis : analyses) {
    for (const Combination& c : options.code.combinations) {
      out.push_back(checkCombination(input, caseFile, options, analysis, c, cu));
    }
  }
  return out;
}

std::size_t governingIndex(const std::vector<CombinationResult>& results) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < results.size(); ++i) {
    if (results[i].utilisation() > results[best].utilisation()) best = i;
  }
  return best;
}

std::optional<double> requiredWidthUnderCode(const FoundationCase& input, const CaseFile& caseFile,
                                             const LimitStateOptions& options, const WidthSearch& search,
                                             std::vector<CombinationResult>& results,
                                             const std::vector<Analysis>& analyses, std::optional<double> cu) {
  const std::vector<double>& widths = search.widths;
  const std::vector<Combination>& combinations = options.code.combinations;
  // The loads do not move with the width: with H_d <= V_d in every
  // combination the bearing grows with it (selfWeightGrowsWithWidth), and
  // the sliding resistance does not depend on it.
  bool monotone = !search.scanEveryWidth && !widths.empty() && selfWeightGrowsWithWidth(input, widths.back());
  const auto vouch = [&](const CombinationResult& r) {
    if ((r.point.failure.code != 0 && !failureKeepsWidthOrder(r.point.failure)) ||
        (r.analysis == Analysis::kDrained && !(r.HD <= r.VfavD && r.HD <= r.VD))) {
      monotone = false;
    }
  };
  const auto trialAt = [&](std::size_t i) {
    FoundationCase trial = input;
    trial.B = widths[i];
    if (search.tally != nullptr) ++search.tally->widths;
    return trial;
  };
  // The quick checks: the combinations seen failing, or governing where all
  // passed, most recent first (analysis, combination).
  std::vector<std::pair<std::size_t, std::size_t>> failing;
  const std::optional<std::size_t> found = smallestPassing(
      widths.size(), monotone,
      [&](std::size_t i) {
        if (failing.empty()) return false;
        const FoundationCase trial = trialAt(i);
        for (std::size_t f = 0; f < failing.size(); ++f) {
          const CombinationResult r = checkCombination(trial, caseFile, options, analyses[failing[f].first],
                                                       combinations[failing[f].second], cu);
          if (search.tally != nullptr) ++search.tally->evaluations;
          vouch(r);
          if (!r.passes) {
            std::rotate(failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(f),
                        failing.begin() + static_cast<std::ptrdiff_t>(f) + 1);
            return true;
          }
        }
        return false;
      },
      [&](std::size_t i) {
        std::vector<CombinationResult> atWidth = checkLimitStates(trialAt(i), caseFile, options, analyses, cu);
        if (search.tally != nullptr) search.tally->evaluations += atWidth.size();
        bool passes = true;
        for (std::size_t k = 0; k < atWidth.size(); ++k) {
          vouch(atWidth[k]);
          if (atWidth[k].passes) continue;
          passes = false;
          const std::pair<std::size_t, std::size_t> key(k / combinations.size(), k % combinations.size());
          if (std::find(failing.begin(), failing.end(), key) == failing.end()) failing.insert(failing.begin(), key);
        }
        if (passes && !atWidth.empty()) {
          // The combination nearest to failing is the first to fail below.
          const std::size_t k = governingIndex(atWidth);
          const std::pair<std::size_t, std::size_t> key(k / combinations.size(), k % combinations.size());
          if (std::find(failing.begin(), failing.end(), key) == failing.end()) failing.insert(failing.begin(), key);
        }
        if (passes) results = std::move(atWidth);
        return passes;
      });
  if (found) return widths[*found];
  results = checkLimitStates(input, caseFile, options, analyses, cu);
  for (CombinationResult& r : results) appendWarning(r.point.warnings, Warning::kNoWidthInRange);
  return std::nullopt;
}

void beginActionCombination(const FoundationCase& input, const ActionCombination& a, Analysis analysis,
                            std::optional<double> cu, CombinationResult& r, FoundationCase& design) {
  setDesignSoil(input, a.factors, analysis, cu, r, design);
  r.combination.name = a.name;
  r.kind = a.kind;
  r.sle = a.sle;
  r.index = a.index;
  r.loadFactors = a.loadFactors;
  r.roles = a.roles;
  r.VD = a.VD;
  r.VfavD = a.VD;
  r.upliftD = a.upliftD;
  r.HD = a.HD;
  r.MD = a.MD;
  r.eD = a.eD;
  r.HLD = a.HLD;
  r.MLD = a.MLD;
  r.eLD = a.eLD;
}

CombinationResult checkActionCombination(const FoundationCase& input, const CaseFile& caseFile,
                                         const LimitStateOptions& options, Analysis analysis,
                                         const ActionCombination& a, std::optional<double> cu, double kh) {
  if (options.isolated) return checkIsolatedCombination(input, options, analysis, a, cu, kh);
  CombinationResult r;
  FoundationCase design;
  beginActionCombination(input, a, analysis, cu, r, design);
  // The strip is symmetric: the engine takes the magnitudes of H and of the
  // eccentricity, whichever way each points.
  design.H = std::fabs(a.HD);
  design.ecc = a.eD ? std::fabs(*a.eD) : 0.0;
  if (a.kind == CombinationKind::kSle) {
    // Serviceability: the actions and the effective width, for the
    // settlement; no resistance is checked.
    r.checked = false;
    r.point.input = design;
    r.point.input.V = a.VD;
    r.point.analysis = analysis;
    r.point.cu = r.cuD;
    r.point.results.Bred = stripLoad(a.VD, design.ecc, design.B, design.D, design.Gam1).width;
    return r;
  }
  std::optional<double> seismic;
  if (a.kind == CombinationKind::kSlv) {
    seismic = kh;
    r.kh = kh;
  }
  checkResistances(design, caseFile, options, r, seismic);
  r.passes = combinationPasses(r);
  applyLiquefaction(options, input, r);
  return r;
}

}  // namespace korvanel::study
