// SPDX-License-Identifier: Apache-2.0
// The undrained analysis against an independent model of its arithmetic in
// MPFR at the extended format: every stored field to the bit, for a strip and
// a rectangle, eccentric and inclined loads, a slope, H at the equilibrium
// limit and beyond it.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <string>

#include "engine/undrained.h"
#include "runtime/sites.h"
#include "tests/support/mp.h"

namespace korvanel {
namespace {

using testing::Mp;

struct Model {
  double Nc, Bred, ic, gc, QlimIdeal, QlimLoad, QlimGround;
};

// EN 1997-1 Annex D.3 with Vesic's gc, written again from the definitions in
// the order the engine documents; doubles where the engine stores a field.
Model model(const FoundationCase& in, double cu) {
  Mp pi(0);
  mpfr_const_pi(pi.get(), MPFR_RNDN);  // the extended value nearest to pi
  Model m{};
  m.Nc = (pi + Mp(2)).toDouble();
  m.Bred = (Mp(in.B) - Mp(2) * Mp(in.ecc)).toDouble();
  Mp root = Mp(1) - Mp(in.H) / (Mp(m.Bred) * Mp(cu));
  mpfr_sqrt(root.get(), root.get(), MPFR_RNDN);
  m.ic = ((Mp(1) + root) * Mp(0.5L)).toDouble();
  const Mp omega = pi * Mp(in.omega) / Mp(180);
  m.gc = (Mp(1) - Mp(2) * omega / Mp(m.Nc)).toDouble();
  const Mp q = Mp(in.Gam1) * Mp(in.D);
  const Mp ncCu = Mp(m.Nc) * Mp(cu);
  m.QlimIdeal = (ncCu + q).toDouble();
  Mp sc(1);
  if (in.BsuL != 0) sc = Mp(1) + Mp(0.2L) * (Mp(m.Bred) / (Mp(in.B) / Mp(in.BsuL)));
  const Mp loaded = ncCu * sc * Mp(m.ic);
  m.QlimLoad = (loaded + q).toDouble();
  m.QlimGround = (loaded * Mp(m.gc) + q).toDouble();
  return m;
}

FoundationCase clay() {
  FoundationCase c;
  c.Gam1 = 19;
  c.Gam2 = 20;
  c.GamW = 10;
  c.ko = 0.6;
  c.ni = 0.35;
  c.V = 300;
  c.Fi = 20;
  c.Zw = 10;
  c.B = 1.5;
  c.D = 1;
  c.C = 10;
  return c;
}

TEST(Undrained, EveryStoredFieldIsTheExtendedComputation) {
  struct Row {
    const char* name;
    FoundationCase in;
    double cu;
  };
  const auto with = [](auto change) {
    FoundationCase c = clay();
    change(c);
    return c;
  };
  const Row rows[] = {
      {"strip, centred, vertical", clay(), 50},
      {"rectangle B/L = 0.5", with([](FoundationCase& c) { c.BsuL = 0.5; }), 40},
      {"eccentric and inclined", with([](FoundationCase& c) { c.ecc = 0.15; c.H = 30; }), 60},
      {"slope of 12 degrees", with([](FoundationCase& c) { c.omega = 12; c.H = 10; }), 35},
      {"rectangle, eccentric, inclined, sloping",
       with([](FoundationCase& c) { c.BsuL = 0.8; c.ecc = 0.1; c.H = 25; c.omega = 5; c.D = 1.35; }), 47.5},
      // H = Bred cu: the root is 0 and ic = 1/2 exactly.
      {"H at the equilibrium limit", with([](FoundationCase& c) { c.H = 75; }), 50},
  };
  for (const Row& row : rows) {
    BearingResults r;
    const FloatFailure failure = computeUndrainedResults(row.in, row.cu, r);
    ASSERT_EQ(failure.code, 0) << row.name;
    const Model m = model(row.in, row.cu);
    EXPECT_EQ(r.Nc, m.Nc) << row.name;
    EXPECT_EQ(r.Bred, m.Bred) << row.name;
    EXPECT_EQ(r.Ic, m.ic) << row.name;
    EXPECT_EQ(r.Bc, m.gc) << row.name;
    EXPECT_EQ(r.QlimIdeal, m.QlimIdeal) << row.name;
    EXPECT_EQ(r.QlimLoad, m.QlimLoad) << row.name;
    EXPECT_EQ(r.QlimGround, m.QlimGround) << row.name;
    // The drained factors stay empty.
    EXPECT_EQ(r.Kp, 0) << row.name;
    EXPECT_EQ(r.Nq, 0) << row.name;
    EXPECT_EQ(r.Ng, 0) << row.name;
  }
  BearingResults limit;
  FoundationCase atLimit = clay();
  atLimit.H = 75;
  ASSERT_EQ(computeUndrainedResults(atLimit, 50, limit).code, 0);
  EXPECT_EQ(limit.Ic, 0.5);
}

TEST(Undrained, TheCentredVerticalStripIsPiPlusTwoTimesCuPlusTheOverburden) {
  // By hand: Nc = pi + 2 = 5.14159..., QlimIdeal = 5.14159 x 50 + 19 x 1 = 276.08.
  BearingResults r;
  ASSERT_EQ(computeUndrainedResults(clay(), 50, r).code, 0);
  EXPECT_NEAR(r.QlimIdeal, 276.0796, 0.0001);
  EXPECT_EQ(r.QlimLoad, r.QlimIdeal);  // sc = ic = gc = 1
  EXPECT_EQ(r.QlimGround, r.QlimIdeal);
  EXPECT_EQ(r.Qese, 200);
}

TEST(Undrained, AHorizontalLoadBeyondTheBasesCapacityFailsAtIc) {
  FoundationCase beyond = clay();
  beyond.H = 76;  // Bred cu = 75
  BearingResults r;
  const FloatFailure failure = computeUndrainedResults(beyond, 50, r);
  EXPECT_EQ(failure.code, 207);
  EXPECT_EQ(failure.site, site::kUndrainedIc);
}

}  // namespace
}  // namespace korvanel
