// SPDX-License-Identifier: Apache-2.0
// The engine and the rigidity check without the console: fill a case, run the
// steps, compare every stored field bit for bit.
//
// Two references per table:
//  * the pinned bits: every row's stored doubles, as hexadecimal literals.
//    Fields that go through sin, cos, tan, exp or ln (Kp, Nq, Nc, Ng, Iq and Ig
//    off the strip, Ic, Bq, Bc, Bg, IrCrit, Ir, and every limit pressure built
//    on them) are pinned from today's release build: glibc's extended
//    functions are the reference, and a changed bit is a changed program;
//  * an independent model (tests/support/extended_reference.h, MPFR at the
//    extended format) for every field that + - * / and sqrt derive from the
//    inputs and the stored transcendental fields: the water-table terms, the
//    three limit pressures, Bred, m, TanT, the strip's (1 - TanT)^2 and ^3,
//    Qese and the stresses and moduli.
// A failing row prints its actual values as a row to compare with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/compute.h"
#include "engine/engine.h"
#include "engine/rectangular.h"
#include "engine/power.h"
#include "engine/water.h"
#include "failuremode/rigidity_check.h"
#include "model/fields.h"
#include "model/foundation_case.h"
#include "runtime/checked.h"
#include "tests/support/extended_reference.h"
#include "tests/support/result_fields.h"
#include "tests/support/worked_example.h"

namespace korvanel {
namespace {

using testing::bitsOf;
using testing::hexText;

// The common inputs of the tables: a strip on dry sand, water table deep.
FoundationCase sand() {
  FoundationCase in;
  in.Gam1 = 18;
  in.Gam2 = 19;
  in.GamW = 10;
  in.omega = 0;
  in.ko = 0.5;
  in.ni = 0.3;
  in.ecc = 0;
  in.V = 500;
  in.H = 0;
  in.Fi = 30;
  in.Zw = 10;
  in.B = 2;
  in.D = 1;
  in.C = 0;
  in.BsuL = 0;
  return in;
}

// Runs the engine steps up to and including `last` (1 = factors ... 5 =
// verdicts, 6 = the rigidity check too).
BearingResults runSteps(const FoundationCase& in, int last) {
  resetFloatState();
  BearingResults r;
  if (last >= 1) computeFactors(in, r);
  if (last >= 2) computeIdealLimit(in, r);
  if (last >= 3) computeLoadLimit(in, r);
  if (last >= 4) computeGroundLimit(in, r);
  if (last >= 5) computeVerdicts(in, r);
  if (last >= 6) computeRigidityCheck(in, r);
  return r;
}

double BearingResults::*member(std::string_view name) {
  for (const testing::ResultField& f : testing::kResultFields) {
    if (f.name == name) return f.member;
  }
  ADD_FAILURE() << "no field " << name;
  return &BearingResults::Kp;
}

// Every listed field of `r` has exactly the pinned bits.
void expectPinned(const BearingResults& r, std::initializer_list<std::string_view> columns,
                  std::span<const double> pins, std::string_view row) {
  ASSERT_EQ(columns.size(), pins.size()) << row;
  bool same = true;
  std::string actual = "{";
  std::size_t i = 0;
  for (std::string_view name : columns) {
    const double got = r.*member(name);
    if (bitsOf(got) != bitsOf(pins[i])) {
      same = false;
      ADD_FAILURE() << row << ": " << name << " is " << hexText(got) << ", pinned " << hexText(pins[i]);
    }
    actual += (i == 0 ? "" : ", ") + hexText(got);
    ++i;
  }
  if (!same) ADD_FAILURE() << row << ": actual row " << actual << "}";
}

// The fields among `columns` that the independent model derives agree with it
// bit for bit.
void expectDerived(const FoundationCase& in, const BearingResults& r,
                   std::initializer_list<std::string_view> columns, std::string_view row) {
  for (const testing::NamedDerivedField& want : testing::byName(testing::deriveFields(in, r))) {
    const bool listed = std::find(columns.begin(), columns.end(), want.name) != columns.end();
    if (!listed || !want.value) continue;
    const double got = r.*member(want.name);
    EXPECT_EQ(bitsOf(got), bitsOf(*want.value))
        << row << ": " << want.name << " is " << hexText(got) << ", the model gives " << hexText(*want.value);
  }
}

struct Change {
  double FoundationCase::*field;
  double value;
};

FoundationCase with(FoundationCase in, std::initializer_list<Change> changes) {
  for (const Change& c : changes) in.*c.field = c.value;
  return in;
}

using F = FoundationCase;

// The worked example of the README: every stored field and every text.
TEST(WorkedExample, EveryFieldBitForBit) {
  const FoundationCase in = with(sand(), {{&F::Gam1, 18.5}, {&F::Gam2, 18.5}, {&F::omega, 4},
                                          {&F::ko, 0.45}, {&F::ni, 0.35}, {&F::ecc, 0.1},
                                          {&F::V, 550}, {&F::H, 50}, {&F::Fi, 32},
                                          {&F::D, 1.5}});
  const BearingResults r = runSteps(in, 6);
  const std::initializer_list<std::string_view> all = {
      "Kp", "Nq", "Nc", "Ng", "GamM", "QlimIdeal", "Bred", "m", "TanT", "Iq", "Ic", "Ig", "QlimLoad",
      "Bq", "Bc", "Bg", "QlimGround", "Qese", "IrCrit", "SigPv", "SigPh", "SigPm", "E", "G", "Ir"};
  const double pins[] = {0x1.a096597a4efb4p+1, 0x1.72d41349bd48cp+4, 0x0p+0, 0x1.e36f37f10e50ep+4, 0x0p+0, 0x1.2c881a88a735fp+10, 0x1.ccccccccccccdp+0, 0x1p+1, 0x1.745d1745d1746p-4, 0x1.a723f789854a1p-1, 0x0p+0, 0x1.80ac5565befd8p-1, 0x1.c6c00dec04c8dp+9, 0x1.b9d1d2cb22eadp-1, 0x0p+0, 0x1.bae6042c951e3p-1, 0x1.88d0ba8e6bfb6p+9, 0x1.13p+8, 0x1.810b430d5a22fp+7, 0x1.72p+5, 0x1.4dp+4, 0x1.0c4p+5, 0x1.3caca4cd04385p+14, 0x1.d525b1c76e8c5p+12, 0x1.6640d76f573b4p+8};
  expectPinned(r, all, pins, "worked example");
  expectDerived(in, r, all, "worked example");
  EXPECT_EQ(r.VerdictIdeal, "Qese<Qlim");
  EXPECT_EQ(r.VerdictLoad, "Qese<Qlim");
  EXPECT_EQ(r.VerdictGround, "Qese<Qlim");
  EXPECT_EQ(r.FailureMode, "Ir>Ir,crit rottura generale");
}

TEST(Factors, FrictionAngleTable) {
  struct Row {
    double Fi, C;
    std::array<double, 4> pins;  // Kp, Nq, Nc, Ng
  };
  const Row rows[] = {
      {0, 0, {0x1p+0, 0x1p+0, 0x0p+0, 0x0p+0}},  // exactly 1, 1, 0, 0
      {20, 10, {0x1.0511d553399bbp+1, 0x1.998fa9d7d2e5dp+2, 0x1.dab5f579799e2p+3, 0x1.58b96f1391e44p+2}},
      {30, 0, {0x1.8p+1, 0x1.266aff21b0d81p+4, 0x0p+0, 0x1.66709571b7bafp+4}},
      {30, 10, {0x1.8p+1, 0x1.266aff21b0d81p+4, 0x1.e23bea59e2ff1p+4, 0x1.66709571b7bafp+4}},
      {40, 10, {0x1.26548a52eb4d4p+2, 0x1.00c7e42f02503p+6, 0x1.2d40a10589bbp+6, 0x1.b5a46680f9e5dp+6}},
      {0, -0.0, {0x1p+0, 0x1p+0, 0x0p+0, 0x0p+0}},  // -0 cohesion counts as 0: no cotangent of 0
  };
  for (const Row& row : rows) {
    const FoundationCase in = with(sand(), {{&F::Fi, row.Fi}, {&F::C, row.C}});
    const BearingResults r = runSteps(in, 1);
    expectPinned(r, {"Kp", "Nq", "Nc", "Ng"}, row.pins,
                 "Fi " + std::to_string(row.Fi) + " C " + std::to_string(row.C));
  }
}

TEST(IdealLimit, WaterTablePositions) {
  struct Row {
    double Zw, C, D;
    WaterCase water;
    std::array<double, 2> pins;  // GamM, QlimIdeal
  };
  const Row rows[] = {
      {10, 0, 1, WaterCase::Deep, {0x0p+0, 0x1.7a6f083e78908p+9}},
      {3, 0, 1, WaterCase::Deep, {0x0p+0, 0x1.7a6f083e78908p+9}},  // = B + D
      {2, 0, 1, WaterCase::WithinB, {0x1.cp+3, 0x1.426d70e4b3db5p+9}},
      {1, 0, 1, WaterCase::WithinB, {0x1.2p+3, 0x1.0a6bd98aef262p+9}},  // = D
      {0.5, 0, 1, WaterCase::AboveBase, {0x0p+0, 0x1.bdd6435b5708bp+8}},
      // D - Zw is not exact in extended, so the dry depth D - (D - Zw) is not
      // Zw; here the difference reaches the stored limit pressure.
      {0.0008194, 0, 3, WaterCase::AboveBase, {0x0p+0, 0x1.50b229993502ep+9}},
      {10, 10, 1, WaterCase::Deep, {0x0p+0, 0x1.0890e0bd47c02p+10}},
  };
  for (const Row& row : rows) {
    const FoundationCase in = with(sand(), {{&F::Zw, row.Zw}, {&F::C, row.C}, {&F::D, row.D}});
    const std::string name =
        "Zw " + hexText(row.Zw) + " C " + std::to_string(row.C) + " D " + std::to_string(row.D);
    EXPECT_EQ(classifyWater(in.B, in.D, in.Zw), row.water) << name;
    const BearingResults r = runSteps(in, 2);
    expectPinned(r, {"GamM", "QlimIdeal"}, row.pins, name);
    expectDerived(in, r, {"GamM", "QlimIdeal"}, name);
  }
}

TEST(WaterCases, BoundariesAndTheSumInExtended) {
  EXPECT_EQ(classifyWater(2, 1, 1), WaterCase::WithinB);
  EXPECT_EQ(classifyWater(2, 1, 3), WaterCase::Deep);
  EXPECT_EQ(classifyWater(2, 1, 0.999), WaterCase::AboveBase);
  // Above the base wins even where the Deep test would hold too (B < 0).
  EXPECT_EQ(classifyWater(-5, 1, 0), WaterCase::AboveBase);
  // 1 + 2^-60 rounds to 1 as a double but not in extended: the water table at
  // depth 1 lies above the bottom of the zone, so it is WithinB, not Deep.
  EXPECT_EQ(classifyWater(0x1p-60, 1, 1), WaterCase::WithinB);
}

TEST(LoadLimit, InclinationEccentricityAndWaterTable) {
  struct Row {
    const char* name;
    std::initializer_list<Change> changes;
    std::array<double, 8> pins;  // Bred, m, TanT, Iq, Ic, Ig, GamM, QlimLoad
  };
  const Row rows[] = {
      {"centred vertical", {}, {0x1p+1, 0x1p+1, 0x0p+0, 0x1p+0, 0x0p+0, 0x1p+0, 0x0p+0, 0x1.7a6f083e78908p+9}},
      {"H 50 ecc 0.2", {{&F::H, 50}, {&F::ecc, 0.2}}, {0x1.999999999999ap+0, 0x1p+1, 0x1.999999999999ap-4, 0x1.9eb851eb851ebp-1, 0x0p+0, 0x1.753f7ced91687p-1, 0x0p+0, 0x1.02434e75068b6p+9}},
      {"H 50 ecc 0.2 B/L 1", {{&F::H, 50}, {&F::ecc, 0.2}, {&F::BsuL, 1}}, {0x1.999999999999ap+0, 0x1.8p+0, 0x1.999999999999ap-4, 0x1.b5273c4ae62a1p-1, 0x0p+0, 0x1.89701ca9cf25dp-1, 0x0p+0, 0x1.103ba6f7c9756p+9}},
      {"H = V, B/L 1", {{&F::H, 500}, {&F::BsuL, 1}}, {0x1p+1, 0x1.8p+0, 0x1p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0}},
      {"H > V on a strip", {{&F::H, 600}}, {0x1p+1, 0x1p+1, 0x1.3333333333333p+0, 0x1.47ae147ae1478p-5, 0x0p+0, -0x1.0624dd2f1a9f9p-7, 0x0p+0, 0x1.3aff0484ba834p+3}},  // a negative base, squared and cubed
      {"ecc B/2", {{&F::ecc, 1}}, {0x0p+0, 0x1p+1, 0x0p+0, 0x1p+0, 0x0p+0, 0x1p+0, 0x0p+0, 0x1.4b385f05e6f31p+8}},
      {"ecc 1.5", {{&F::ecc, 1.5}}, {-0x1p+0, 0x1p+1, 0x0p+0, 0x1p+0, 0x0p+0, 0x1p+0, 0x0p+0, 0x1.d996192987705p+6}},
      // B/L = -2 makes m zero (0 / -1, a negative zero): Iq = 1 whatever TanT,
      // Ig = 1 - TanT.
      {"B/L -2", {{&F::H, 600}, {&F::BsuL, -2}}, {0x1p+1, -0x0p+0, 0x1.3333333333333p+0, 0x1p+0, 0x0p+0, -0x1.9999999999998p-3, 0x0p+0, 0x1.ec2e770f636d6p+7}},
      // H = V: base 0 with the fractional m = -2/3 gives 0 without failure.
      {"H = V, B/L -1.6", {{&F::H, 500}, {&F::BsuL, -1.6}}, {0x1p+1, -0x1.5555555555553p-1, 0x1p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0}},
      // 1 - TanT is not a double here: rounding it first changes Iq and Ig.
      {"H 37 V 430 B/L 0.7", {{&F::H, 37}, {&F::V, 430}, {&F::BsuL, 0.7}}, {0x1p+1, 0x1.9696969696969p+0, 0x1.60724e960724fp-4, 0x1.bbd2469c4263cp-1, 0x0p+0, 0x1.95a1d1ccbae42p-1, 0x0p+0, 0x1.382ab2f4d6d6bp+9}},
      {"H 37 V 430", {{&F::H, 37}, {&F::V, 430}}, {0x1p+1, 0x1p+1, 0x1.60724e960724fp-4, 0x1.abade170cb899p-1, 0x0p+0, 0x1.86e100a599dffp-1, 0x0p+0, 0x1.2cd021d54d5ffp+9}},
      {"within B", {{&F::Zw, 2}, {&F::H, 50}, {&F::ecc, 0.2}}, {0x1.999999999999ap+0, 0x1p+1, 0x1.999999999999ap-4, 0x1.9eb851eb851ebp-1, 0x0p+0, 0x1.753f7ced91687p-1, 0x1.cp+3, 0x1.c3333f1e38da2p+8}},  // GamM over the full B
      {"above the base", {{&F::Zw, 0.5}, {&F::H, 500}}, {0x1p+1, 0x1p+1, 0x1p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x1.4p+2}},  // the water term alone
      {"cohesion", {{&F::C, 10}, {&F::H, 50}, {&F::ecc, 0.2}}, {0x1.999999999999ap+0, 0x1p+1, 0x1.999999999999ap-4, 0x1.9eb851eb851ebp-1, 0x1.99212a94526f4p-1, 0x1.753f7ced91687p-1, 0x0p+0, 0x1.7aaed67ac85c3p+9}},  // Ic, twin of Bc
      // Gam1 D is not exact in extended: (q Nq) Iq and q (Nq Iq) differ in
      // the stored limit pressure.
      {"Gam1 18.2 D 1.35 H 169", {{&F::Gam1, 18.2}, {&F::D, 1.35}, {&F::H, 169}},
       {0x1p+1, 0x1p+1, 0x1.5a1cac083126fp-2, 0x1.c0c308feac42ep-2, 0x0p+0, 0x1.291491bb06845p-2, 0x0p+0, 0x1.419fe9d89ac37p+8}},
  };
  for (const Row& row : rows) {
    const FoundationCase in = with(sand(), row.changes);
    const BearingResults r = runSteps(in, 3);
    const std::initializer_list<std::string_view> columns = {"Bred", "m",  "TanT", "Iq",
                                                             "Ic",   "Ig", "GamM", "QlimLoad"};
    expectPinned(r, columns, row.pins, row.name);
    expectDerived(in, r, columns, row.name);
  }
}

TEST(Power, WholeExponentsGoBySquaringUpToTheLimit) {
  resetFloatState();
  struct Row {
    Extended base, exponent, expected;
  };
  const Row rows[] = {
      {0, 0, 1},
      {-3, 0, 1},
      {-2, 3, -8},
      {2, -2, 0.25L},
      {3, 13, 1594323},
      // The limit, pinned: squaring and e^(n ln base) differ in the last
      // bits for this base, so moving the limit either way changes a row.
      // 2^31 - 1 is the largest exponent taken by squaring (31 squarings)...
      {1.000000001L, 2147483647.0L, 0x8.903350beaa7bbd7p+0L},
      {-1, 2147483647.0L, -1},  // a negative base is fine with a whole exponent
      // ... and 2^31 goes through the exponential and the logarithm.
      {1.000000001L, 2147483648.0L, 0x8.903350e3e0dfc46p+0L},
      {0, 2.5L, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(power(row.base, row.exponent).value(), row.expected)
        << static_cast<double>(row.base) << " ^ " << static_cast<double>(row.exponent);
  }
  EXPECT_TRUE(std::signbit(power(-0.0L, -0.5L).value()));  // the base itself
}

TEST(Power, NegativeBasePastTheLimitIsInvalid) {
  // 2^31 is past the squaring limit, so -1 meets the logarithm.
  resetFloatState();
  (void)power(-1, 2147483648.0L);
  EXPECT_EQ(floatFailure().code, kCodeInvalidOperation);
}

TEST(GroundLimit, GroundInclinationTable) {
  struct Row {
    const char* name;
    std::initializer_list<Change> changes;
    std::array<double, 5> pins;  // Bq, Bc, Bg, QlimLoad, QlimGround
  };
  const Row rows[] = {
      {"flat", {}, {0x1p+0, 0x0p+0, 0x1p+0, 0x1.7a6f083e78908p+9, 0x1.7a6f083e78908p+9}},  // Bq = Bg = 1 exactly: the third column equals the second
      {"omega 10", {{&F::omega, 10}}, {0x1.56152b42b7848p-1, 0x0p+0, 0x1.5b5c2053a54d2p-1, 0x1.7a6f083e78908p+9, 0x1.fe12bbb131a3bp+8}},
      {"omega 20", {{&F::omega, 20}}, {0x1.8542c2d6669dfp-2, 0x0p+0, 0x1.9e3e1ffd1c158p-2, 0x1.7a6f083e78908p+9, 0x1.2a1912547ea58p+8}},
      {"omega 45", {{&F::omega, 45}}, {0x0p+0, 0x0p+0, 0x0p+0, 0x1.7a6f083e78908p+9, 0x0p+0}},
      {"omega -10", {{&F::omega, -10}}, {0x1.5cdb6991b75e9p+0, 0x0p+0, 0x1.623d1f8801047p+0, 0x1.7a6f083e78908p+9, 0x1.041650d2c3b2ep+10}},
      {"omega 10 H 50 ecc 0.2", {{&F::omega, 10}, {&F::H, 50}, {&F::ecc, 0.2}}, {0x1.56152b42b7848p-1, 0x0p+0, 0x1.5b5c2053a54d2p-1, 0x1.02434e75068b6p+9, 0x1.5baa45167a86dp+8}},
      {"omega 10 above the base", {{&F::omega, 10}, {&F::Zw, 0.5}}, {0x1.56152b42b7848p-1, 0x0p+0, 0x1.5b5c2053a54d2p-1, 0x1.bdd6435b5708bp+8, 0x1.2d9d58a3451c2p+8}},
      {"omega 10 cohesion", {{&F::omega, 10}, {&F::C, 10}}, {0x1.56152b42b7848p-1, 0x1.4c5165bb94acbp-1, 0x1.5b5c2053a54d2p-1, 0x1.0890e0bd47c02p+10, 0x1.60d9372d55466p+9}},
      {"omega 90", {{&F::omega, 90}}, {-0x1.14a3c09b557b4p+65, 0x0p+0, 0x1.2af1800dc70ap+130, 0x1.7a6f083e78908p+9, 0x1.f10c6a7a64001p+138}},  // huge values without meaning, no failure
  };
  for (const Row& row : rows) {
    const FoundationCase in = with(sand(), row.changes);
    const BearingResults r = runSteps(in, 4);
    const std::initializer_list<std::string_view> columns = {"Bq", "Bc", "Bg", "QlimLoad", "QlimGround"};
    expectPinned(r, columns, row.pins, row.name);
    expectDerived(in, r, columns, row.name);
  }
}

TEST(Verdicts, AppliedPressureAgainstEachColumn) {
  struct Row {
    const char* name;
    std::initializer_list<Change> changes;
    std::array<double, 4> pins;  // Qese, QlimIdeal, QlimLoad, QlimGround
    const char *ideal, *load, *ground;
  };
  const char* safe = "Qese<Qlim";
  const char* unsafe = "Qese>Qlim !!";
  const Row rows[] = {
      {"V 500", {}, {0x1.f4p+7, 0x1.7a6f083e78908p+9, 0x1.7a6f083e78908p+9, 0x1.7a6f083e78908p+9}, safe, safe, safe},
      {"H 600", {{&F::H, 600}}, {0x1.f4p+7, 0x1.7a6f083e78908p+9, 0x1.3aff0484ba834p+3, 0x1.3aff0484ba834p+3}, safe, unsafe, unsafe},
      {"omega 45", {{&F::omega, 45}}, {0x1.f4p+7, 0x1.7a6f083e78908p+9, 0x1.7a6f083e78908p+9, 0x0p+0}, safe, safe, unsafe},
      // Every limit pressure and Qese are exactly 18: equality is unfavourable.
      {"Fi 0 V 36", {{&F::Fi, 0}, {&F::V, 36}}, {0x1.2p+4, 0x1.2p+4, 0x1.2p+4, 0x1.2p+4}, unsafe, unsafe,
       unsafe},
  };
  for (const Row& row : rows) {
    const FoundationCase in = with(sand(), row.changes);
    const BearingResults r = runSteps(in, 5);
    const std::initializer_list<std::string_view> columns = {"Qese", "QlimIdeal", "QlimLoad", "QlimGround"};
    expectPinned(r, columns, row.pins, row.name);
    expectDerived(in, r, columns, row.name);
    EXPECT_EQ(r.VerdictIdeal, row.ideal) << row.name;
    EXPECT_EQ(r.VerdictLoad, row.load) << row.name;
    EXPECT_EQ(r.VerdictGround, row.ground) << row.name;
  }
}

TEST(RigidityCheck, StressesModuliAndVerdictTable) {
  struct Row {
    const char* name;
    std::initializer_list<Change> changes;
    std::array<double, 7> pins;  // IrCrit, SigPv, SigPh, SigPm, E, G, Ir
    const char* mode;
  };
  const char* general = "Ir>Ir,crit rottura generale";
  const char* nonGeneral = "Ir<Ir,crit rottura NON generale !!";
  const Row rows[] = {
      {"none", {}, {0x1.2f9e002c84664p+7, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.8cf5886959dcfp+8}, general},
      {"Zw = D + B", {{&F::Zw, 3.5}}, {0x1.2f9e002c84664p+7, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.8cf5886959dcfp+8}, general},
      {"Zw = 2.75", {{&F::Zw, 2.75}}, {0x1.2f9e002c84664p+7, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.8cf5886959dcfp+8}, general},
      {"Zw = D + B/2", {{&F::Zw, 2.5}}, {0x1.2f9e002c84664p+7, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.8cf5886959dcfp+8}, general},
      {"Zw = 2", {{&F::Zw, 2}}, {0x1.2f9e002c84664p+7, 0x1.48p+5, 0x1.48p+4, 0x1.ecp+4, 0x1.2f41c16b6369dp+14, 0x1.d28c8c07aca2dp+12, 0x1.a477c31510257p+8}, general},
      {"Zw = D", {{&F::Zw, 1.5}}, {0x1.2f9e002c84664p+7, 0x1.2p+5, 0x1.2p+4, 0x1.bp+4, 0x1.1c2a2248716a2p+14, 0x1.b52d210cfd40dp+12, 0x1.c0b7cb7cb7cb8p+8}, general},
      {"Zw = 1", {{&F::Zw, 1}}, {0x1.2f9e002c84664p+7, 0x1.fp+4, 0x1.fp+3, 0x1.74p+4, 0x1.07b18e29e833cp+14, 0x1.95aeb3542a284p+12, 0x1.e38d801f0db1bp+8}, general},
      {"Zw = 0", {{&F::Zw, 0}}, {0x1.2f9e002c84664p+7, 0x1.5p+4, 0x1.5p+3, 0x1.f8p+3, 0x1.b2118e18b894bp+13, 0x1.4de61e892b861p+12, 0x1.25c13dff175f4p+9}, general},
      {"Zw = 1.3", {{&F::Zw, 1.3}}, {0x1.2f9e002c84664p+7, 0x1.1p+5, 0x1.1p+4, 0x1.98p+4, 0x1.142888d97bc56p+14, 0x1.a8dbe63ae5cd3p+12, 0x1.cdba1a0ced79p+8}, general},
      {"C = 12.5", {{&F::C, 12.5}}, {0x1.2f9e002c84664p+7, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.e7cc56e4c0019p+7}, general},
      {"BsuL = 1", {{&F::BsuL, 1}}, {0x1.16854545877ap+6, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.8cf5886959dcfp+8}, general},
      {"BsuL = 0.5", {{&F::BsuL, 0.5}}, {0x1.9b4038ea5763ep+6, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.8cf5886959dcfp+8}, general},
      {"Fi = 20", {{&F::Fi, 20}}, {0x1.bd7e59b8a82e3p+5, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.3ad6ecd7e0c41p+9}, general},
      {"Fi = 38", {{&F::Fi, 38}}, {0x1.b1eaffc97f02cp+8, 0x1.7p+5, 0x1.7p+4, 0x1.14p+5, 0x1.41376180c7fc8p+14, 0x1.ee2dd114e4e6fp+12, 0x1.2557bc7b70fdbp+8}, nonGeneral},
      // SigPm = 0 with cohesion: nothing fails, E, G and Ir are 0.
      {"ko = -1, C = 10", {{&F::ko, -1}, {&F::C, 10}}, {0x1.2f9e002c84664p+7, 0x1.7p+5, -0x1.7p+5, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0}, nonGeneral},
      // D + B/2 = 1 + 2^-53 is above Zw = 1 in extended, equal to it in double:
      // the stress takes the row between the base and D + B/2.
      {"D + B/2 just below Zw", {{&F::Gam1, 0}, {&F::B, 0x1p-52}, {&F::D, 1}, {&F::Zw, 1}}, {0x1.2f9e002c84664p+7, 0x1.2p-50, 0x1.2p-51, 0x1.bp-51, 0x1.91de91b6e33a8p-14, 0x1.35215c654c546p-15, 0x1.3d4aa007eca34p+36},
       general},
  };
  for (const Row& row : rows) {
    const FoundationCase in = with(sand(), {{&F::D, 1.5}, {&F::omega, 5}, {&F::ecc, 0.1}, {&F::H, 50}});
    const FoundationCase changed = with(in, row.changes);
    BearingResults r;
    resetFloatState();
    computeRigidityCheck(changed, r);  // uses no result of the earlier steps
    const std::initializer_list<std::string_view> columns = {"IrCrit", "SigPv", "SigPh", "SigPm",
                                                             "E",      "G",     "Ir"};
    expectPinned(r, columns, row.pins, row.name);
    expectDerived(changed, r, columns, row.name);
    EXPECT_EQ(r.FailureMode, row.mode) << row.name;
  }
}

TEST(RigidityCheck, UsesNoEarlierResult) {
  const FoundationCase in = with(sand(), {{&F::D, 1.5}, {&F::omega, 5}, {&F::ecc, 0.1}, {&F::H, 50}});
  BearingResults fresh;
  resetFloatState();
  computeRigidityCheck(in, fresh);
  const BearingResults afterEngine = runSteps(in, 6);
  for (const char* name : {"IrCrit", "SigPv", "SigPh", "SigPm", "E", "G", "Ir"}) {
    EXPECT_EQ(bitsOf(fresh.*member(name)), bitsOf(afterEngine.*member(name))) << name;
  }
}

// A failure is recorded with the site of the first failing operation; the
// steps after it run on without changing the record.
TEST(EngineFailure, FirstFailureOfTheRunWins) {
  struct Row {
    const char* name;
    std::initializer_list<Change> changes;
    int code;
    site::Site where;
  };
  const Row rows[] = {
      // 0/0 at TanT comes before the division by zero of Qese.
      {"V = H = B = 0", {{&F::V, 0}, {&F::H, 0}, {&F::B, 0}}, kCodeInvalidOperation, site::kTanT},
      // The cotangent divides by zero before infinity times 0 could be invalid.
      {"Fi 0 with cohesion", {{&F::Fi, 0}, {&F::C, 10}}, kCodeDivisionByZero, site::kNc},
      {"B = 0", {{&F::B, 0}}, kCodeDivisionByZero, site::kQese},
      {"Fi 89.5", {{&F::Fi, 89.5}}, kCodeOverflow, site::kIrCrit},
      {"Fi 0 without cohesion", {{&F::Fi, 0}}, kCodeDivisionByZero, site::kIr},
  };
  for (const Row& row : rows) {
    (void)runSteps(with(sand(), row.changes), 6);
    const FloatFailure failure = floatFailure();
    EXPECT_EQ(failure.code, row.code) << row.name;
    EXPECT_EQ(failure.site, row.where) << row.name;
  }
}

TEST(EngineFailure, FieldsBeforeTheFailureKeepTheirValues) {
  // V = 0 with H = 0 fails at TanT (0 / 0) in step 3: the fields of steps 1
  // and 2 keep the values of the same case stopped after step 2.
  const FoundationCase in = with(sand(), {{&F::V, 0}});
  const BearingResults upToFactors = runSteps(in, 2);
  ASSERT_EQ(floatFailure().code, 0);
  const BearingResults whole = runSteps(in, 6);
  ASSERT_EQ(floatFailure().site, site::kTanT);
  for (const char* name : {"Kp", "Nq", "Nc", "Ng", "GamM", "QlimIdeal"}) {
    EXPECT_EQ(bitsOf(whole.*member(name)), bitsOf(upToFactors.*member(name))) << name;
  }
}

// The engine up to its verdicts (the reliability analysis's many samples)
// stores exactly what the whole computation stores up to there, and fails
// where it fails when the failure comes before the failure-mode check.
TEST(ThroughVerdicts, SameFieldsAndFailuresAsTheWholeComputation) {
  const FoundationCase worked = testing::kWorkedExample;
  std::vector<FoundationCase> cases{worked};
  const auto variant = [&](auto change) {
    FoundationCase c = worked;
    change(c);
    cases.push_back(c);
  };
  variant([](FoundationCase& c) { c.Zw = 0.5; });                // water above the base
  variant([](FoundationCase& c) { c.C = 12; c.BsuL = 0.5; });    // cohesion, finite length
  variant([](FoundationCase& c) { c.ecc = 1.2; });               // no reduced width
  variant([](FoundationCase& c) { c.Fi = 0; c.C = 20; });        // fails in the factors
  variant([](FoundationCase& c) { c.V = 0; });                   // fails at the inclination
  variant([](FoundationCase& c) { c.Gam1 = -40; c.Gam2 = -40; });  // negative stresses
  for (const FoundationCase& c : cases) {
    BearingResults whole, partial;
    const FloatFailure f = computeResults(c, whole);
    const FloatFailure g = computeThroughVerdicts(c, partial);
    const bool failedBefore = f.code != 0 && f.site < site::kIrCrit;
    EXPECT_EQ(g.code, failedBefore ? f.code : 0) << c.Fi << " " << c.V << " " << c.ecc;
    if (failedBefore) {
      EXPECT_EQ(g.site, f.site);
    }
    for (const ResultField& field : kResultFields) {
      if (field.writtenAt >= site::kIrCrit || !isComputedAt(field.writtenAt, f.code, f.site)) continue;
      EXPECT_EQ(bitsOf(partial.*field.member), bitsOf(whole.*field.member)) << field.name;
    }
    if (f.code == 0) {
      EXPECT_EQ(partial.VerdictIdeal, whole.VerdictIdeal);
      EXPECT_EQ(partial.VerdictLoad, whole.VerdictLoad);
      EXPECT_EQ(partial.VerdictGround, whole.VerdictGround);
    }
  }
}

// A square footing by hand (Vesic 1975): phi = 30, c = 0, B = L = 2 m,
// D = 1 m, the water deep. Nq = e^(pi tan 30) tan^2 60 = 18.4011, Ng =
// 2 (Nq + 1) tan 30 = 22.4025, sq = 1 + tan 30 = 1.5774, sg = 0.6:
// Qlim = 18 x 18.4011 x 1.5774 + 1/2 x 2 x 19 x 22.4025 x 0.6 = 522.45 +
// 255.39 = 777.84 kN/m2, Qese = 900 / 4 = 225. With H = 60 along L, m = m_L
// = 1.5 (L'/B' = 1): iq = (1 - 60/900)^1.5 = 0.90169, ig = 0.84157, Qlim =
// 686.01. A load of no vertical component, or phi = 90, fails at its site.
TEST(RectangularFooting, ASquareByHandAndItsFailures) {
  RectangularCase c;
  c.soil.Gam1 = 18;
  c.soil.Gam2 = 19;
  c.soil.GamW = 9.81;
  c.soil.Fi = 30;
  c.soil.Zw = 20;
  c.soil.B = 2;
  c.soil.D = 1;
  c.L = 2;
  c.V = 900;
  RectangularResults r;
  ASSERT_EQ(computeRectangularResults(c, r).code, 0);
  EXPECT_NEAR(r.Nq, 18.4011, 5e-5);
  EXPECT_NEAR(r.Ng, 22.4025, 5e-5);
  EXPECT_NEAR(r.sq, 1.5774, 5e-5);
  EXPECT_EQ(r.sg, 0.6);
  EXPECT_EQ(r.sc, 0);  // no cohesion, no cohesion term
  EXPECT_NEAR(r.Qlim, 777.84, 0.005);
  EXPECT_EQ(r.Qese, 225);
  c.HL = 60;
  ASSERT_EQ(computeRectangularResults(c, r).code, 0);
  EXPECT_EQ(r.m, 1.5);
  EXPECT_NEAR(r.iq, 0.90169, 5e-6);
  EXPECT_NEAR(r.ig, 0.84157, 5e-6);
  EXPECT_NEAR(r.Qlim, 686.01, 0.005);
  c.V = 0;
  EXPECT_EQ(computeRectangularResults(c, r).site, site::kRectInclination);
  c.V = 900;
  c.soil.Fi = 90;
  EXPECT_EQ(computeRectangularResults(c, r).site, site::kRectNq);
}

}  // namespace
}  // namespace korvanel
