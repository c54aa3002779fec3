// SPDX-License-Identifier: Apache-2.0
// The limit-state checks against independent computations: the arithmetic
// chains in MPFR at the extended format (the same bits), the angles against
// MPFR at 200 bits, and the worked example's hand calculation; the factor
// tables against their sources and through their JSON form.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "engine/undrained.h"
#include "study/design/design_code.h"
#include "study/design/limit_state.h"
#include "tests/support/mp.h"
#include "tests/support/worked_example.h"

namespace korvanel::study {
namespace {

using testing::Mp;

// Fi_d = atan(tan Fi / gamma) in degrees, at 200 bits.
double designAngleReference(double fi, double gamma) {
  constexpr mpfr_prec_t p = 200;
  Mp pi(0, p);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  Mp x = Mp(fi, p) * pi / Mp(180, p);
  mpfr_tan(x.get(), x.get(), MPFR_RNDN);
  x = x / Mp(gamma, p);
  mpfr_atan(x.get(), x.get(), MPFR_RNDN);
  x = x * Mp(180, p) / pi;
  return x.toDouble();
}

// tan(Fi) at 200 bits.
double tanDegreesReference(double fi) {
  constexpr mpfr_prec_t p = 200;
  Mp pi(0, p);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  Mp x = Mp(fi, p) * pi / Mp(180, p);
  mpfr_tan(x.get(), x.get(), MPFR_RNDN);
  return x.toDouble();
}

// The load factor chain g1*s1 + g2*s2 + q*sq, left to right, in extended.
Mp loadFactor(const Shares& s, double g1, double g2, double q) {
  return Mp(g1) * Mp(s.G1) + Mp(g2) * Mp(s.G2) + Mp(q) * Mp(s.Q);
}

FoundationCase workedExample() { return testing::kWorkedExample; }

LimitStateOptions optionsFor(const char* code, Shares v = {}, Shares h = {}, double k = 1) {
  LimitStateOptions o;
  o.code = *findCode(code);
  o.V = v;
  o.H = h;
  o.baseFriction = k;
  return o;
}

// Within `ulps` units in the last place of the reference.
void expectNearUlps(double got, double want, int ulps, const std::string& what) {
  const double ulp = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
  EXPECT_LE(std::fabs(got - want), ulps * ulp) << what << ": " << got << " vs " << want;
}

TEST(DesignCodes, FactorsAreTheTablesOfTheirSources) {
  struct Row {
    const char* code;
    const char* combination;
    double g1u, g1f, g2u, g2f, qu, qf, phi, c, cu, rv, rh;
  };
  const Row rows[] = {
      // NTC 2018 Tab. 6.2.I A1, Tab. 6.2.II M1, Tab. 6.4.I R3.
      {"ntc2018", "NTC2018-A1M1R3", 1.3, 1.0, 1.5, 0.8, 1.5, 0, 1, 1, 1, 2.3, 1.1},
      // EN 1997-1 Tab. A.3 A1 / A2, A.4 M1 / M2, A.5 R1, R2, R3.
      {"ec7-da1", "DA1-1", 1.35, 1.0, 1.35, 1.0, 1.5, 0, 1, 1, 1, 1.0, 1.0},
      {"ec7-da1", "DA1-2", 1.0, 1.0, 1.0, 1.0, 1.3, 0, 1.25, 1.25, 1.4, 1.0, 1.0},
      {"ec7-da2", "DA2", 1.35, 1.0, 1.35, 1.0, 1.5, 0, 1, 1, 1, 1.4, 1.1},
      {"ec7-da3", "DA3", 1.35, 1.0, 1.35, 1.0, 1.5, 0, 1.25, 1.25, 1.4, 1.0, 1.0},
  };
  for (const Row& row : rows) {
    const DesignCode* code = findCode(row.code);
    ASSERT_NE(code, nullptr) << row.code;
    const Combination* c = nullptr;
    for (const Combination& k : code->combinations) {
      if (k.name == row.combination) c = &k;
    }
    ASSERT_NE(c, nullptr) << row.combination;
    const double got[] = {c->actions.G1Unfavourable, c->actions.G1Favourable, c->actions.G2Unfavourable,
                          c->actions.G2Favourable,   c->actions.QUnfavourable, c->actions.QFavourable,
                          c->soil.phi,               c->soil.c,                c->soil.cu,
                          c->resistance.bearing,     c->resistance.sliding};
    const double want[] = {row.g1u, row.g1f, row.g2u, row.g2f, row.qu, row.qf, row.phi, row.c, row.cu, row.rv, row.rh};
    for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(got[i], want[i]) << row.combination << " #" << i;
    EXPECT_EQ(c->soil.gamma, 1.0) << row.combination;
  }
}

TEST(DesignCodes, JsonReadsBackWhatItPrintsAndRefusesWhatIsWrong) {
  for (const DesignCode& code : builtInCodes()) {
    DesignCode back;
    std::string error;
    ASSERT_TRUE(codeFromJson(codeToJson(code), back, error)) << code.name << ": " << error;
    EXPECT_EQ(codeToJson(back), codeToJson(code));
  }
  const std::string good = codeToJson(*findCode("ntc2018"));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Row {
    std::string text;
    const char* says;
  };
  const Row rows[] = {
      {"{", "not valid JSON"},
      {replaced("\"bearing\"", "\"bearings\""), "unknown key 'bearings'"},
      {replaced("\"sliding\": 1.1", "\"sliding\": 1.1, \"extra\": 2"), "unknown key 'extra'"},
      {replaced("\"phi\": 1.0,", ""), "missing key 'phi'"},
      {replaced("\"bearing\": 2.3", "\"bearing\": 0"), "bearing: must be greater than zero"},
      {replaced("\"G1_unfavourable\": 1.3", "\"G1_unfavourable\": -1"), "must be greater than zero"},
      {replaced("\"Q_favourable\": 0.0", "\"Q_favourable\": -0.5"), "must not be negative"},
      {replaced("\"c\": 1.0", "\"c\": \"1\""), "a number is expected"},
      {replaced("\"code\": \"ntc2018\"", "\"code\": 3"), "'code' must be a text"},
  };
  for (const Row& row : rows) {
    DesignCode code;
    std::string error;
    EXPECT_FALSE(codeFromJson(row.text, code, error)) << row.says;
    EXPECT_NE(error.find(row.says), std::string::npos) << error;
  }
}

TEST(LimitStates, TheWorkedExampleUnderNtc2018IsTheHandCalculation) {
  // By hand (README, "Design checks"): M1 leaves Fi and C; all G1, so
  // V_d = 1.3 x 550 = 715, H_d = 1.3 x 50 = 65, V_fav,d = 550. H_d / V_d is
  // the characteristic 0.0909, so the limit pressures are the calculator's:
  // QlimMin = 785.63 (inclined ground). R_v,d = 785.63 x 1.8 / 2.3 = 614.84,
  // U_v = 715 / 614.84 = 1.163: fails. R_h,d = 550 tan 32 / 1.1 = 312.43,
  // U_h = 65 / 312.43 = 0.208.
  const std::vector<CombinationResult> r = checkLimitStates(workedExample(), CaseFile{}, optionsFor("ntc2018"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].FiD, 32);
  EXPECT_EQ(r[0].VD, 715);
  EXPECT_EQ(r[0].HD, 65);
  EXPECT_EQ(r[0].VfavD, 550);
  EXPECT_NEAR(*r[0].RvD, 614.84, 0.005);
  EXPECT_NEAR(*r[0].Uv, 1.1629, 0.00005);
  EXPECT_NEAR(*r[0].RhD, 312.43, 0.005);
  EXPECT_NEAR(*r[0].Uh, 0.2080, 0.00005);
  EXPECT_FALSE(r[0].passes);
  EXPECT_NE(r[0].point.warnings.find("actions-all-G1"), std::string::npos);
}

TEST(LimitStates, DesignValuesAndResistancesMatchAnIndependentComputationForEveryCode) {
  struct Row {
    const char* name;
    const char* code;
    FoundationCase input;
    Shares V, H;
    double k;
  };
  FoundationCase cohesive = workedExample();
  cohesive.Fi = 24;
  cohesive.C = 18;
  cohesive.BsuL = 0.5;
  FoundationCase inclined = workedExample();
  inclined.H = 120;
  inclined.omega = 10;
  const Shares mixedV{0.6, 0.15, 0.25, true};
  const Shares variableH{0, 0, 1, true};
  const Row rows[] = {
      {"worked, all G1", "ntc2018", workedExample(), {}, {}, 1},
      {"worked, mixed shares", "ntc2018", workedExample(), mixedV, variableH, 1},
      {"cohesive, mixed, precast", "ntc2018", cohesive, mixedV, variableH, 2.0 / 3},
      {"worked, all G1", "ec7-da1", workedExample(), {}, {}, 1},
      {"cohesive, mixed", "ec7-da1", cohesive, mixedV, variableH, 1},
      {"inclined, mixed", "ec7-da2", inclined, mixedV, variableH, 1},
      {"cohesive, mixed, precast", "ec7-da3", cohesive, mixedV, variableH, 2.0 / 3},
  };
  for (const Row& row : rows) {
    const std::string label = std::string(row.code) + ", " + row.name;
    const LimitStateOptions options = optionsFor(row.code, row.V, row.H, row.k);
    const std::vector<CombinationResult> results = checkLimitStates(row.input, CaseFile{}, options);
    ASSERT_EQ(results.size(), options.code.combinations.size()) << label;
    for (const CombinationResult& r : results) {
      const Combination& c = r.combination;
      const std::string what = label + " " + c.name;
      const ActionFactors& a = c.actions;
      // Bit for bit: the extended chains rounded to double where stored.
      EXPECT_EQ(r.VD, (Mp(row.input.V) * loadFactor(row.V, a.G1Unfavourable, a.G2Unfavourable, a.QUnfavourable)).toDouble()) << what;
      EXPECT_EQ(r.HD, (Mp(row.input.H) * loadFactor(row.H, a.G1Unfavourable, a.G2Unfavourable, a.QUnfavourable)).toDouble()) << what;
      EXPECT_EQ(r.VfavD, (Mp(row.input.V) * loadFactor(row.V, a.G1Favourable, a.G2Favourable, a.QFavourable)).toDouble()) << what;
      EXPECT_EQ(r.CD, (Mp(row.input.C) / Mp(c.soil.c)).toDouble()) << what;
      // A factor of 1 leaves the angle as it is; otherwise atan in extended
      // is within an ulp or two of the exact value.
      if (c.soil.phi == 1) {
        EXPECT_EQ(r.FiD, row.input.Fi) << what;
      } else {
        expectNearUlps(r.FiD, designAngleReference(row.input.Fi, c.soil.phi), 2, what + " Fi_d");
      }
      ASSERT_EQ(r.point.failure.code, 0) << what;
      const BearingResults& b = r.point.results;
      const double lowest = std::min({b.QlimIdeal, b.QlimLoad, b.QlimGround});
      EXPECT_EQ(*r.RvD, (Mp(lowest) * Mp(b.Bred) / Mp(c.resistance.bearing)).toDouble()) << what;
      // The bearing check that governs is of V_d or of V_fav,d.
      EXPECT_EQ(r.EvD, r.bearingFavourable ? r.VfavD : r.VD) << what;
      EXPECT_EQ(r.point.input.V, r.EvD) << what;
      EXPECT_EQ(*r.Uv, (Mp(r.EvD) / Mp(*r.RvD)).toDouble()) << what;
      // R_h,d = V_fav,d tan(k Fi_d) / gamma_R,h, tan within a few ulps.
      const double rh =
          (Mp(r.VfavD) * Mp(tanDegreesReference(row.k * r.FiD)) / Mp(c.resistance.sliding)).toDouble();
      expectNearUlps(*r.RhD, rh, 4, what + " Rh_d");
      EXPECT_EQ(*r.Uh, (Mp(r.HD) / Mp(*r.RhD)).toDouble()) << what;
      EXPECT_EQ(r.passes, *r.Uv <= 1 && *r.Uh <= 1) << what;
    }
  }
}

TEST(LimitStates, TheGoverningCombinationIsTheOneWithTheHighestUtilisation) {
  // The worked example with a variable share: the reduced friction of M2
  // makes DA1-2 govern, on bearing.
  const auto da1 = [](FoundationCase in, Shares v = {}) {
    return checkLimitStates(in, CaseFile{}, optionsFor("ec7-da1", v));
  };
  const std::vector<CombinationResult> bearing = da1(workedExample(), Shares{0.7, 0, 0.3, true});
  EXPECT_EQ(bearing[governingIndex(bearing)].combination.name, "DA1-2");
  EXPECT_GT(*bearing[1].Uv, *bearing[1].Uh);
  // A wide footing with a large horizontal load: sliding governs, and there
  // the factor 1.35 on the actions outweighs 1.25 on tan Fi: DA1-1.
  FoundationCase wide = workedExample();
  wide.B = 8;
  wide.H = 200;
  const std::vector<CombinationResult> sliding = da1(wide);
  const CombinationResult& g = sliding[governingIndex(sliding)];
  EXPECT_EQ(g.combination.name, "DA1-1");
  EXPECT_GT(*g.Uh, *g.Uv);
}

TEST(LimitStates, NoResistanceWithoutAWidthOrWhenTheEngineFails) {
  FoundationCase lifted = workedExample();
  lifted.ecc = 1.2;  // Bred < 0
  const std::vector<CombinationResult> r = checkLimitStates(lifted, CaseFile{}, optionsFor("ntc2018"));
  EXPECT_FALSE(r[0].RvD.has_value());
  EXPECT_FALSE(r[0].passes);
  EXPECT_NE(r[0].point.warnings.find("ecc>B/3"), std::string::npos) << r[0].point.warnings;
  // With B/L > 0 the exponent m = (2 + B/L) / (1 + B/L) is not whole, and
  // the power Iq = (1 - H/V)^m fails once H > V: the reason reported is the
  // load's inclination, not the power, as for a strip.
  FoundationCase rectangular = lifted;
  rectangular.BsuL = 0.2;
  rectangular.H = 1000;
  const std::vector<CombinationResult> r2 = checkLimitStates(rectangular, CaseFile{}, optionsFor("ntc2018"));
  EXPECT_EQ(r2[0].failedAt, "H>=V");
  EXPECT_EQ(r2[0].point.failure.code, 0);
  EXPECT_FALSE(r2[0].passes);
  FoundationCase zero = workedExample();
  zero.B = 0;
  const std::vector<CombinationResult> failed = checkLimitStates(zero, CaseFile{}, optionsFor("ntc2018"));
  EXPECT_NE(failed[0].point.failure.code, 0);
  EXPECT_FALSE(failed[0].RvD.has_value());
  EXPECT_FALSE(failed[0].passes);
}

TEST(LimitStates, UndrainedChecksFactorCuAndResistSlidingByAdhesion) {
  FoundationCase clay = workedExample();
  clay.H = 20;
  const double cu = 45;
  const std::vector<CombinationResult> rows =
      checkLimitStates(clay, CaseFile{}, optionsFor("ec7-da1"), {Analysis::kUndrained}, cu);
  ASSERT_EQ(rows.size(), 2u);
  for (const CombinationResult& r : rows) {
    const Combination& c = r.combination;
    EXPECT_EQ(r.analysis, Analysis::kUndrained);
    // cu_d = cu / gamma_cu: 1.4 in M2 (DA1-2), untouched in M1.
    EXPECT_EQ(*r.cuD, c.soil.cu == 1 ? cu : (Mp(cu) / Mp(c.soil.cu)).toDouble()) << c.name;
    ASSERT_EQ(r.point.failure.code, 0) << c.name;
    const BearingResults& b = r.point.results;
    const double lowest = std::min({b.QlimIdeal, b.QlimLoad, b.QlimGround});
    EXPECT_EQ(*r.RvD, (Mp(lowest) * Mp(b.Bred) / Mp(c.resistance.bearing)).toDouble()) << c.name;
    // EN 1997-1 §6.5.3 (8): R_h,d = A' cu_d / gamma_R,h, per metre A' = Bred.
    EXPECT_EQ(*r.RhD, (Mp(b.Bred) * Mp(*r.cuD) / Mp(c.resistance.sliding)).toDouble()) << c.name;
    EXPECT_EQ(*r.Uh, (Mp(r.HD) / Mp(*r.RhD)).toDouble()) << c.name;
  }
  EXPECT_LT(*rows[1].RvD, *rows[0].RvD) << "the lower cu_d of M2 carries less";
}

// The engine on `in`, and R_v,d = QlimMin Bred / gamma_R,v and E / R_v,d of it
// in MPFR at the extended format.
struct BearingReference {
  double rv = 0, u = 0;
};
BearingReference bearingReference(const FoundationCase& in, double gammaRv) {
  BearingResults b;
  EXPECT_EQ(computeResults(in, b).code, 0);
  const double lowest = std::min({b.QlimIdeal, b.QlimLoad, b.QlimGround});
  const double rv = (Mp(lowest) * Mp(b.Bred) / Mp(gammaRv)).toDouble();
  return {rv, (Mp(in.V) / Mp(rv)).toDouble()};
}

TEST(LimitStates, BearingIsCheckedWithVFavourableWhenThatGoverns) {
  // The wall footing: V = 350 all G1, H = 78 a variable thrust. NTC 2018 A1:
  // V_d = 1.3 x 350 = 455 or V_fav,d = 1.0 x 350 = 350, H_d = 1.5 x 78 = 117.
  // The smaller V inclines the load more: U_v = 1.4128 against 1.3626.
  const FoundationCase wall = testing::kWallFooting;
  const LimitStateOptions o = optionsFor("ntc2018", Shares{1, 0, 0, true}, Shares{0, 0, 1, true});
  const CombinationResult r = checkLimitStates(wall, CaseFile{}, o)[0];
  FoundationCase unfavourable = wall, favourable = wall;
  unfavourable.V = 455;
  unfavourable.H = favourable.H = 117;
  favourable.V = 350;
  const BearingReference u = bearingReference(unfavourable, 2.3), f = bearingReference(favourable, 2.3);
  EXPECT_NEAR(u.u, 1.3626, 0.00005);
  EXPECT_NEAR(f.u, 1.4128, 0.00005);
  EXPECT_TRUE(r.bearingFavourable);
  EXPECT_EQ(r.EvD, 350);
  EXPECT_EQ(*r.RvD, f.rv);
  EXPECT_EQ(*r.Uv, f.u);
  EXPECT_FALSE(r.passes);
  // Where V and H are both permanent and scaled alike, the larger V governs
  // (the worked example): nothing changes there.
  const CombinationResult worked = checkLimitStates(workedExample(), CaseFile{}, optionsFor("ntc2018"))[0];
  EXPECT_FALSE(worked.bearingFavourable);
  EXPECT_EQ(worked.EvD, 715);
}

TEST(LimitStates, BaseFrictionIsAnAngleFactor) {
  // EN 1997-1 §6.5.3 (10): delta_d = k phi_d. The wall with k = 2/3 (smooth
  // precast): delta_d = 20 degrees, R_h,d = 350 tan 20 / 1.1 = 115.81 and
  // U_h = 117 / 115.81 = 1.0103, which fails; tan delta = k tan phi would
  // have given 122.47 and 0.955.
  LimitStateOptions o = optionsFor("ntc2018", Shares{1, 0, 0, true}, Shares{0, 0, 1, true}, 2.0 / 3);
  std::string error;
  ASSERT_TRUE(parseBaseFriction("2/3", o.baseFriction, error)) << error;
  const CombinationResult r = checkLimitStates(testing::kWallFooting, CaseFile{}, o)[0];
  EXPECT_NEAR(*r.RhD, 115.8087, 0.00005);
  EXPECT_NEAR(*r.Uh, 1.0103, 0.00005);
  expectNearUlps(*r.RhD, (Mp(350) * Mp(tanDegreesReference(20)) / Mp(1.1)).toDouble(), 4, "Rh_d");
  EXPECT_FALSE(r.passes);
  for (const char* text : {"1", "0.5", "2/3", "1/1"}) {
    double k = 0;
    EXPECT_TRUE(parseBaseFriction(text, k, error)) << text << ": " << error;
  }
  for (const char* text : {"0", "-1", "3/2", "2/0", "1/", "/3", "nan", "2/3/4"}) {
    double k = 0;
    EXPECT_FALSE(parseBaseFriction(text, k, error)) << text;
  }
}

TEST(LimitStates, TheUnitWeightFactorDividesGam1AndGam2) {
  // gamma_gamma = 1.25: Gam1_d = Gam2_d = 18.5 / 1.25 = 14.8, GamW unfactored;
  // the engine then runs on those, and R_v,d is of its limit pressures.
  LimitStateOptions o = optionsFor("ntc2018");
  o.code.combinations[0].soil.gamma = 1.25;
  const CombinationResult r = checkLimitStates(workedExample(), CaseFile{}, o)[0];
  EXPECT_EQ(r.Gam1D, 14.8);
  EXPECT_EQ(r.Gam2D, 14.8);
  EXPECT_EQ(r.point.input.Gam1, 14.8);
  EXPECT_EQ(r.point.input.Gam2, 14.8);
  EXPECT_EQ(r.point.input.GamW, 10);
  FoundationCase design = workedExample();
  design.Gam1 = design.Gam2 = 14.8;
  design.V = 715;
  design.H = 65;
  EXPECT_EQ(*r.RvD, bearingReference(design, 2.3).rv);
  const CombinationResult plain = checkLimitStates(workedExample(), CaseFile{}, optionsFor("ntc2018"))[0];
  EXPECT_LT(*r.RvD, *plain.RvD);
}

TEST(LimitStates, UndrainedSlidingIsCappedAtFourTenthsOfV) {
  // EN 1997-1 §6.5.3 (12): R_h,d <= 0.4 V_d where water or air can reach
  // the interface. The worked example, NTC 2018, cu = 200: the adhesion
  // 1.8 x 200 / 1.1 = 327.27 exceeds 0.4 x 550 = 220, which is taken; with
  // cu = 60 the adhesion, 98.18, is lower and stays.
  LimitStateOptions o = optionsFor("ntc2018");
  const auto sliding = [&](double cu) {
    return checkLimitStates(workedExample(), CaseFile{}, o, {Analysis::kUndrained}, cu)[0];
  };
  EXPECT_EQ(*sliding(200).RhD, 220);
  EXPECT_TRUE(sliding(200).slidingCapped);
  EXPECT_EQ(*sliding(200).Uh, (Mp(65) / Mp(220)).toDouble());
  EXPECT_EQ(*sliding(60).RhD, (Mp(1.8) * Mp(60) / Mp(1.1)).toDouble());
  EXPECT_FALSE(sliding(60).slidingCapped);
  o.interfaceGap = false;
  EXPECT_EQ(*sliding(200).RhD, (Mp(1.8) * Mp(200) / Mp(1.1)).toDouble());
  EXPECT_FALSE(sliding(200).slidingCapped);
}

TEST(LimitStates, ACheckWithoutASoundResistanceOrLoadFailsWithItsReason) {
  // Each of these passed before, with a negative resistance or load.
  struct Row {
    const char* name;
    double FoundationCase::*field;
    double value;
    const char* reason;
  };
  const Row rows[] = {
      // Fi = 70 with H = 150 on V = 100: the inclination factor's base is
      // negative and QlimMin with it; R_v,d = -634761 gave U_v = -0.0002.
      {"a load inclined past 45 degrees", nullptr, 0, "H>=V"},
      {"uplift", &FoundationCase::V, -100, "V_d<=0"},
      {"no base", &FoundationCase::ecc, 1.2, "Bred<=0"},
      {"negative H", &FoundationCase::H, -100000, "H<0"},
      {"negative ecc", &FoundationCase::ecc, -1.5, "ecc<0"},
  };
  for (const Row& row : rows) {
    FoundationCase in = workedExample();
    if (row.field == nullptr) {
      in.V = 100;
      in.H = 150;
      in.Fi = 70;
      in.omega = 0;
    } else {
      in.*row.field = row.value;
    }
    const CombinationResult r = checkLimitStates(in, CaseFile{}, optionsFor("ntc2018"))[0];
    EXPECT_FALSE(r.passes) << row.name;
    EXPECT_EQ(r.failedAt, row.reason) << row.name;
    EXPECT_EQ(r.utilisation(), INFINITY) << row.name;
  }
}

TEST(LimitStates, ActionSharesAreReadAndChecked) {
  struct Row {
    const char* text;
    bool ok;
  };
  const Row rows[] = {
      {"V:G1=0.7,Q=0.3", true}, {"H:Q=1", true},          {"V:G1=0.1,G2=0.2,Q=0.7", true},
      {"V:G1=0.7", false},      {"V:G1=0.7,Q=0.4", false}, {"W:G1=1", false},
      {"V:G3=1", false},        {"V:G1=0.5,G1=0.5", false}, {"V:G1=-0.5,Q=1.5", false},
      {"V", false},
  };
  for (const Row& row : rows) {
    LimitStateOptions o;
    std::string error;
    EXPECT_EQ(parseActions(row.text, o, error), row.ok) << row.text << ": " << error;
  }
}

}  // namespace
}  // namespace korvanel::study
