// The engine and the rigidity check without the console: fill a case, run the
// steps, read the results. Values are compared as the report prints them.
#include <gtest/gtest.h>

#include <string>

#include "app/foundation_case.h"
#include "console/format_real.h"
#include "engine/engine.h"
#include "engine/power.h"
#include "engine/water.h"
#include "failuremode/rigidity_check.h"
#include "runtime/checked.h"

namespace korvanel {
namespace {

std::string f3(double v) { return formatReal(v, 0, 3); }
std::string f2(double v) { return formatReal(v, 0, 2); }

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

// Runs the engine steps up to and including `last` (1 = factors ... 5 = verdicts).
BearingResults runSteps(const FoundationCase& in, int last = 5) {
  resetFloatState();
  BearingResults r;
  if (last >= 1) computeFactors(in, r);
  if (last >= 2) computeIdealLimit(in, r);
  if (last >= 3) computeLoadLimit(in, r);
  if (last >= 4) computeGroundLimit(in, r);
  if (last >= 5) computeVerdicts(in, r);
  return r;
}

TEST(Factors, FrictionAngleTable) {
  struct Row {
    double Fi, C;
    const char *Kp, *Nq, *Nc, *Ng;
  };
  const Row rows[] = {
      {0, 0, "1.000", "1.000", "0.000", "0.000"},
      {20, 10, "2.040", "6.399", "14.835", "5.386"},
      {30, 0, "3.000", "18.401", "0.000", "22.402"},
      {30, 10, "3.000", "18.401", "30.140", "22.402"},
      {40, 10, "4.599", "64.195", "75.313", "109.411"},
  };
  for (const Row& row : rows) {
    FoundationCase in = sand();
    in.Fi = row.Fi;
    in.C = row.C;
    const BearingResults r = runSteps(in, 1);
    EXPECT_EQ(f3(r.Kp), row.Kp) << "Fi " << row.Fi;
    EXPECT_EQ(f3(r.Nq), row.Nq) << "Fi " << row.Fi;
    EXPECT_EQ(f3(r.Nc), row.Nc) << "Fi " << row.Fi << " C " << row.C;
    EXPECT_EQ(f3(r.Ng), row.Ng) << "Fi " << row.Fi;
  }
}

TEST(Factors, NoFrictionNoCohesionIsExact) {
  FoundationCase in = sand();
  in.Fi = 0;
  const BearingResults r = runSteps(in, 1);
  EXPECT_EQ(r.Kp, 1.0);
  EXPECT_EQ(r.Nq, 1.0);
  EXPECT_EQ(r.Nc, 0.0);
  EXPECT_EQ(r.Ng, 0.0);
}

TEST(Factors, NegativeZeroCohesionCountsAsZero) {
  FoundationCase in = sand();
  in.Fi = 0;
  in.C = -0.0;  // a cotangent of 0 would divide by zero
  EXPECT_EQ(runSteps(in, 1).Nc, 0.0);
}

TEST(IdealLimit, WaterTablePositions) {
  struct Row {
    double Zw;
    WaterCase water;
    const char *GamM, *Qlim;
  };
  const Row rows[] = {
      {10, WaterCase::Deep, "0.000", "756.87"},
      {3, WaterCase::Deep, "0.000", "756.87"},  // = B + D
      {2, WaterCase::WithinB, "14.000", "644.86"},
      {1, WaterCase::WithinB, "9.000", "532.84"},  // = D
      {0.5, WaterCase::AboveBase, "0.000", "445.84"},
  };
  for (const Row& row : rows) {
    FoundationCase in = sand();
    in.Zw = row.Zw;
    EXPECT_EQ(classifyWater(in.B, in.D, in.Zw), row.water) << "Zw " << row.Zw;
    const BearingResults r = runSteps(in, 2);
    EXPECT_EQ(f3(r.GamM), row.GamM) << "Zw " << row.Zw;
    EXPECT_EQ(f2(r.QlimIdeal), row.Qlim) << "Zw " << row.Zw;
  }
}

TEST(IdealLimit, CohesionTerm) {
  FoundationCase in = sand();
  in.C = 10;
  const BearingResults r = runSteps(in, 2);
  EXPECT_EQ(f3(r.Nc), "30.140");
  EXPECT_EQ(f2(r.QlimIdeal), "1058.26");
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

TEST(LoadLimit, InclinationAndEccentricityTable) {
  struct Row {
    double H, ecc, BsuL;
    const char *Bred, *m, *TanT, *Iq, *Ig, *Qlim;
  };
  const Row rows[] = {
      {0, 0, 0, "2.000", "2.000", "0.000", "1.000", "1.000", "756.87"},
      {50, 0.2, 0, "1.600", "2.000", "0.100", "0.810", "0.729", "516.53"},
      {50, 0.2, 1, "1.600", "1.500", "0.100", "0.854", "0.768", "544.47"},
      {500, 0, 1, "2.000", "1.500", "1.000", "0.000", "0.000", "0.00"},
      {600, 0, 0, "2.000", "2.000", "1.200", "0.040", "-0.008", "9.84"},
      {0, 1, 0, "0.000", "2.000", "0.000", "1.000", "1.000", "331.22"},
      {0, 1.5, 0, "-1.000", "2.000", "0.000", "1.000", "1.000", "118.40"},
      // B/L = -2 makes m zero (0 / -1, a negative zero): Iq = 1 whatever TanT,
      // Ig = 1 - TanT.
      {600, 0, -2, "2.000", "-0.000", "1.200", "1.000", "-0.200", nullptr},
      // H = V: base 0 with the fractional m = -2/3 gives 0 without failure.
      {500, 0, -1.6, "2.000", "-0.667", "1.000", "0.000", "0.000", nullptr},
  };
  for (const Row& row : rows) {
    FoundationCase in = sand();
    in.H = row.H;
    in.ecc = row.ecc;
    in.BsuL = row.BsuL;
    const BearingResults r = runSteps(in, 3);
    const std::string where = "H " + std::to_string(row.H) + " ecc " + std::to_string(row.ecc) +
                              " BsuL " + std::to_string(row.BsuL);
    EXPECT_EQ(f3(r.Bred), row.Bred) << where;
    EXPECT_EQ(f3(r.m), row.m) << where;
    EXPECT_EQ(f3(r.TanT), row.TanT) << where;
    EXPECT_EQ(f3(r.Iq), row.Iq) << where;
    EXPECT_EQ(f3(r.Ig), row.Ig) << where;
    EXPECT_EQ(f3(r.Ic), "0.000") << where;
    if (row.Qlim != nullptr) {
      EXPECT_EQ(f2(r.QlimLoad), row.Qlim) << where;
    }
  }
}

TEST(LoadLimit, WaterTableWithinBAndAboveTheBase) {
  FoundationCase within = sand();
  within.Zw = 2;
  within.H = 50;
  within.ecc = 0.2;
  const BearingResults r = runSteps(within, 3);
  EXPECT_EQ(f3(r.GamM), "14.000");  // over the full width B
  EXPECT_EQ(f2(r.QlimLoad), "451.20");

  FoundationCase above = sand();
  above.Zw = 0.5;
  above.H = 500;
  const BearingResults a = runSteps(above, 3);
  EXPECT_EQ(f2(a.QlimLoad), "5.00");  // the water term alone
}

TEST(LoadLimit, CohesionInclinationFactorIsTheTwinOfBc) {
  FoundationCase in = sand();
  in.C = 10;
  in.H = 50;
  in.ecc = 0.2;
  const BearingResults r = runSteps(in, 3);
  // Iq - (1 - Iq) / (tan 30 * Nc) = 0.81 - 0.19 / (0.57735 * 30.140)
  EXPECT_EQ(f3(r.Ic), "0.799");
}

TEST(Power, WholeAndFractionalExponents) {
  resetFloatState();
  EXPECT_EQ(power(0, 0).value(), 1.0L);
  EXPECT_EQ(power(-3, 0).value(), 1.0L);
  EXPECT_EQ(power(-2, 3).value(), -8.0L);
  EXPECT_EQ(power(-0.2L, 3).value(), -0.2L * -0.2L * -0.2L);
  EXPECT_EQ(power(2, -2).value(), 0.25L);
  EXPECT_EQ(power(3, 13).value(), 1594323.0L);
  EXPECT_EQ(power(0, 2.5L).value(), 0.0L);
  EXPECT_TRUE(std::signbit(power(-0.0L, -0.5L).value()));  // the base itself
  EXPECT_EQ(power(4, 0.5L).value(), expl(0.5L * logl(4.0L)));
  // Past 2^31 - 1 an exponent takes the exponential form.
  EXPECT_EQ(power(1, 4294967296.0L).value(), 1.0L);
}

TEST(GroundLimit, GroundInclinationTable) {
  struct Row {
    double omega, Zw, H, ecc;
    const char *Bq, *Bg, *QlimLoad, *QlimGround;
  };
  const Row rows[] = {
      {0, 10, 0, 0, "1.000", "1.000", "756.87", "756.87"},
      {10, 10, 0, 0, "0.668", "0.678", "756.87", "510.07"},
      {20, 10, 0, 0, "0.380", "0.405", "756.87", "298.10"},
      {45, 10, 0, 0, "0.000", "0.000", "756.87", "0.00"},
      {-10, 10, 0, 0, "1.363", "1.384", "756.87", "1040.35"},
      {10, 10, 50, 0.2, "0.668", "0.678", "516.53", "347.67"},
      {10, 0.5, 0, 0, "0.668", "0.678", "445.84", "301.61"},
  };
  for (const Row& row : rows) {
    FoundationCase in = sand();
    in.omega = row.omega;
    in.Zw = row.Zw;
    in.H = row.H;
    in.ecc = row.ecc;
    const BearingResults r = runSteps(in, 4);
    EXPECT_EQ(f3(r.Bq), row.Bq) << "omega " << row.omega;
    EXPECT_EQ(f3(r.Bg), row.Bg) << "omega " << row.omega;
    EXPECT_EQ(f3(r.Bc), "0.000") << "omega " << row.omega;
    EXPECT_EQ(f2(r.QlimLoad), row.QlimLoad) << "omega " << row.omega;
    EXPECT_EQ(f2(r.QlimGround), row.QlimGround) << "omega " << row.omega;
  }
}

TEST(GroundLimit, FlatGroundChangesNothingAndVerticalGroundDoesNotFail) {
  FoundationCase flat = sand();
  flat.H = 50;
  flat.ecc = 0.2;
  const BearingResults r = runSteps(flat, 4);
  EXPECT_EQ(r.Bq, 1.0);
  EXPECT_EQ(r.Bg, 1.0);
  EXPECT_EQ(r.QlimGround, r.QlimLoad);

  FoundationCase vertical = sand();
  vertical.omega = 90;
  const BearingResults v = runSteps(vertical, 4);
  EXPECT_GT(std::fabs(v.Bq), 1e10);  // huge values without meaning, but no failure
}

TEST(GroundLimit, CohesionGroundFactor) {
  FoundationCase in = sand();
  in.C = 10;
  in.omega = 10;
  EXPECT_EQ(f3(runSteps(in, 4).Bc), "0.649");
}

TEST(Verdicts, AppliedPressureAgainstEachColumn) {
  struct Row {
    double V, H, omega;
    const char *Qese, *Qideal, *Qload, *Qground, *ideal, *load, *ground;
  };
  const Row rows[] = {
      {500, 0, 0, "250.00", "756.87", "756.87", "756.87", "Qese<Qlim", "Qese<Qlim", "Qese<Qlim"},
      {500, 600, 0, "250.00", "756.87", "9.84", "9.84", "Qese<Qlim", "Qese>Qlim !!", "Qese>Qlim !!"},
      {500, 0, 45, "250.00", "756.87", "756.87", "0.00", "Qese<Qlim", "Qese<Qlim", "Qese>Qlim !!"},
  };
  for (const Row& row : rows) {
    FoundationCase in = sand();
    in.V = row.V;
    in.H = row.H;
    in.omega = row.omega;
    const BearingResults r = runSteps(in, 5);
    EXPECT_EQ(f2(r.Qese), row.Qese);
    EXPECT_EQ(f2(r.QlimIdeal), row.Qideal);
    EXPECT_EQ(f2(r.QlimLoad), row.Qload);
    EXPECT_EQ(f2(r.QlimGround), row.Qground);
    EXPECT_EQ(r.VerdictIdeal, row.ideal);
    EXPECT_EQ(r.VerdictLoad, row.load);
    EXPECT_EQ(r.VerdictGround, row.ground);
  }
}

TEST(Verdicts, EqualityIsUnfavourable) {
  FoundationCase in = sand();
  in.Fi = 0;
  in.V = 36;
  const BearingResults r = runSteps(in, 5);
  ASSERT_EQ(r.Qese, 18.0);
  ASSERT_EQ(r.QlimIdeal, 18.0);
  ASSERT_EQ(r.QlimLoad, 18.0);
  ASSERT_EQ(r.QlimGround, 18.0);
  EXPECT_EQ(r.VerdictIdeal, "Qese>Qlim !!");
  EXPECT_EQ(r.VerdictLoad, "Qese>Qlim !!");
  EXPECT_EQ(r.VerdictGround, "Qese>Qlim !!");
}

// The rigidity-check table: D = 1.5 and a load that lets the earlier steps pass.
FoundationCase stiffnessCase() {
  FoundationCase in = sand();
  in.D = 1.5;
  in.omega = 5;
  in.ecc = 0.1;
  in.H = 50;
  return in;
}

TEST(RigidityCheck, StressesModuliAndVerdictTable) {
  struct Row {
    const char* change;
    void (*apply)(FoundationCase&);
    const char *IrCrit, *SigPv, *SigPh, *SigPm, *E, *G, *Ir;
    const char* mode;
  };
  const char* general = "Ir>Ir,crit rottura generale";
  const char* nonGeneral = "Ir<Ir,crit rottura NON generale !!";
  const Row rows[] = {
      {"none", [](FoundationCase&) {}, "151.81", "46.00", "23.00", "34.50", "20557.85", "7906.86", "396.96", general},
      {"Zw = D + B", [](FoundationCase& c) { c.Zw = 3.5; }, "151.81", "46.00", "23.00", "34.50", "20557.85", "7906.86", "396.96", general},
      {"Zw = 2.75", [](FoundationCase& c) { c.Zw = 2.75; }, "151.81", "46.00", "23.00", "34.50", "20557.85", "7906.86", "396.96", general},
      {"Zw = D + B/2", [](FoundationCase& c) { c.Zw = 2.5; }, "151.81", "46.00", "23.00", "34.50", "20557.85", "7906.86", "396.96", general},
      {"Zw = 2", [](FoundationCase& c) { c.Zw = 2; }, "151.81", "41.00", "20.50", "30.75", "19408.44", "7464.78", "420.47", general},
      {"Zw = D", [](FoundationCase& c) { c.Zw = 1.5; }, "151.81", "36.00", "18.00", "27.00", "18186.53", "6994.82", "448.72", general},
      {"Zw = 1", [](FoundationCase& c) { c.Zw = 1; }, "151.81", "31.00", "15.50", "23.25", "16876.39", "6490.92", "483.55", general},
      {"Zw = 0", [](FoundationCase& c) { c.Zw = 0; }, "151.81", "21.00", "10.50", "15.75", "13890.19", "5342.38", "587.51", general},
      {"C = 12.5", [](FoundationCase& c) { c.C = 12.5; }, "151.81", "46.00", "23.00", "34.50", "20557.85", "7906.86", "243.90", general},
      {"BsuL = 1", [](FoundationCase& c) { c.BsuL = 1; }, "69.63", "46.00", "23.00", "34.50", "20557.85", "7906.86", "396.96", general},
      {"BsuL = 0.5", [](FoundationCase& c) { c.BsuL = 0.5; }, "102.81", "46.00", "23.00", "34.50", "20557.85", "7906.86", "396.96", general},
      {"Fi = 20", [](FoundationCase& c) { c.Fi = 20; }, "55.69", "46.00", "23.00", "34.50", "20557.85", "7906.86", "629.68", general},
      {"Fi = 38", [](FoundationCase& c) { c.Fi = 38; }, "433.92", "46.00", "23.00", "34.50", "20557.85", "7906.86", "293.34", nonGeneral},
      // SigPm = 0 with cohesion: nothing fails, E, G and Ir are 0.
      {"ko = -1, C = 10", [](FoundationCase& c) { c.ko = -1; c.C = 10; }, "151.81", "46.00", "-46.00", "0.00", "0.00", "0.00", "0.00", nonGeneral},
  };
  for (const Row& row : rows) {
    FoundationCase in = stiffnessCase();
    row.apply(in);
    BearingResults r = runSteps(in, 5);
    computeRigidityCheck(in, r);
    EXPECT_EQ(f2(r.IrCrit), row.IrCrit) << row.change;
    EXPECT_EQ(f2(r.SigPv), row.SigPv) << row.change;
    EXPECT_EQ(f2(r.SigPh), row.SigPh) << row.change;
    EXPECT_EQ(f2(r.SigPm), row.SigPm) << row.change;
    EXPECT_EQ(f2(r.E), row.E) << row.change;
    EXPECT_EQ(f2(r.G), row.G) << row.change;
    EXPECT_EQ(f2(r.Ir), row.Ir) << row.change;
    EXPECT_EQ(r.FailureMode, row.mode) << row.change;
  }
}

TEST(RigidityCheck, UsesNoEarlierResult) {
  const FoundationCase in = stiffnessCase();
  BearingResults fresh;
  resetFloatState();
  computeRigidityCheck(in, fresh);
  BearingResults afterEngine = runSteps(in, 5);
  computeRigidityCheck(in, afterEngine);
  EXPECT_EQ(fresh.Ir, afterEngine.Ir);
  EXPECT_EQ(fresh.IrCrit, afterEngine.IrCrit);
  EXPECT_EQ(fresh.E, afterEngine.E);
}

// Failures in-process: the default handler ends the process with the code.
class EngineDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void runAll(const FoundationCase& in) {
  BearingResults r = runSteps(in, 5);
  computeRigidityCheck(in, r);
}

TEST_F(EngineDeathTest, FirstFailureOfTheRunWins) {
  FoundationCase in = sand();
  in.V = 0;
  in.H = 0;
  in.B = 0;
  // 0/0 at TanT comes before the division by zero of Qese.
  EXPECT_EXIT(runAll(in), ::testing::ExitedWithCode(207), "");
  FoundationCase cot = sand();
  cot.Fi = 0;
  cot.C = 10;
  // The cotangent divides by zero before infinity times 0 could be invalid.
  EXPECT_EXIT(runAll(cot), ::testing::ExitedWithCode(200), "");
}

}  // namespace
}  // namespace korvanel
