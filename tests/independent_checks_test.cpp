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

TEST(TerzaghiEstimate, TheWorkedExampleAgainstAFortyDigitReference) {
  // phi 32: a = e^((3 pi/4 - 0.27925) 0.62487) = 3.6634, N_q = a^2 /
  // (2 cos^2 61) = 28.5166, N_gamma = 1.5 (27.5166) 0.62487 = 25.792;
  // q N_q = 27.75 * 28.5166 = 791.33 and 0.5 * 2 * 18.5 * 25.792 = 477.15.
  // The references: the same formula in mpmath at 40 digits.
  FoundationCase c = unitCase(32);
  c.Gam1 = c.Gam2 = 18.5;
  c.D = 1.5;
  c.B = 2;
  EXPECT_NEAR(terzaghiEstimate(c, std::nullopt), 1268.475650277322598734803860550040672583071, 1e-9);
  // Undrained: 5.7 cu + Gam1 D.
  EXPECT_DOUBLE_EQ(terzaghiEstimate(c, 40.0), 5.7 * 40 + 27.75);
  // The water table at the base: the submerged unit weight 8.5 below it.
  c.Zw = 1.5;
  EXPECT_NEAR(terzaghiEstimate(c, std::nullopt), 1010.561714138212028851852856902183197501569, 1e-9);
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
