// SPDX-License-Identifier: Apache-2.0
// The independent checks of the report's judgement: the Terzaghi-type
// estimate against Terzaghi's own table, and the ranges at their bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "study/design/independent_checks.h"

namespace korvanel::study {
namespace {

// A case whose estimate is one factor alone: q = 1 and no self-weight term
// give N_q; no overburden and c = 1 give N_c.
FoundationCase unitCase(double fi) {
  FoundationCase c;
  c.Fi = fi;
  c.GamW = 10;
  c.Zw = 100;  // deep
  c.B = 1;
  return c;
}

TEST(TerzaghiEstimate, GivesTheFactorsOfTerzaghisTable) {
  // Terzaghi (1943), general shear: N_c 17.69 and N_q 7.44 at 20 degrees,
  // 37.16 and 22.46 at 30, 95.66 and 81.27 at 40 (the table's two decimals).
  struct Row {
    double fi, nc, nq;
  };
  for (const Row row : {Row{20, 17.69, 7.44}, Row{30, 37.16, 22.46}, Row{40, 95.66, 81.27}}) {
    FoundationCase overburden = unitCase(row.fi);
    overburden.Gam1 = 1;
    overburden.D = 1;
    EXPECT_NEAR(terzaghiEstimate(overburden, std::nullopt), row.nq, 0.005) << row.fi;
    FoundationCase cohesion = unitCase(row.fi);
    cohesion.C = 1;
    EXPECT_NEAR(terzaghiEstimate(cohesion, std::nullopt), row.nc, 0.005) << row.fi;
  }
}

TEST(TerzaghiEstimate, TheWorkedExampleByHand) {
  // phi 32: a = e^((3 pi/4 - 0.27925) 0.62487) = 3.66340, N_q = a^2 /
  // (2 cos^2 61) = 28.5200, N_gamma = 1.5 (27.5200) 0.62487 = 25.7945;
  // q = 18.5 * 1.5 = 27.75 and 0.5 * 2 * 18.5 = 18.5: 791.43 + 477.20.
  FoundationCase c = unitCase(32);
  c.Gam1 = c.Gam2 = 18.5;
  c.D = 1.5;
  c.B = 2;
  const double phi = 32 * 3.14159265358979323846 / 180;
  const double a = std::exp((0.75 * 3.14159265358979323846 - phi / 2) * std::tan(phi));
  const double cosine = std::cos(3.14159265358979323846 / 4 + phi / 2);
  const double nq = a * a / (2 * cosine * cosine);
  EXPECT_NEAR(nq, 28.52, 0.01);
  EXPECT_NEAR(terzaghiEstimate(c, std::nullopt), 27.75 * nq + 18.5 * 1.5 * (nq - 1) * std::tan(phi), 1e-9);
  // Undrained: 5.7 cu + Gam1 D.
  EXPECT_DOUBLE_EQ(terzaghiEstimate(c, 40.0), 5.7 * 40 + 27.75);
  // The water table at the base: the submerged unit weight below it.
  c.Zw = 1.5;
  EXPECT_NEAR(terzaghiEstimate(c, std::nullopt), 27.75 * nq + 8.5 * 1.5 * (nq - 1) * std::tan(phi), 1e-9);
}

TEST(ExpectedRanges, HoldAtTheirBoundsAndNotBeyondOrForNaN) {
  EXPECT_TRUE(kIdealLimitRatio.holds(0.5));
  EXPECT_TRUE(kIdealLimitRatio.holds(2));
  EXPECT_FALSE(kIdealLimitRatio.holds(2.0001));
  EXPECT_FALSE(kHighestUtilisation.holds(std::nan("")));
  EXPECT_TRUE(kPartialFactorEffect.holds(1));
  EXPECT_TRUE(betasAgree(4.0, 3.9, 4.1, 4.3));   // |difference| = 0.3
  EXPECT_FALSE(betasAgree(4.0, 3.9, 4.1, 4.31));
  EXPECT_TRUE(betasAgree(4.0, 3.0, 5.0, 4.9));   // within the interval
}

}  // namespace
}  // namespace korvanel::study
