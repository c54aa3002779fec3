// SPDX-License-Identifier: Apache-2.0
// The width search bisects the widths where the verdict can only pass more
// as the width grows: on random cases, with and without a code, it must find
// the width, and keep the results, that a scan of every width from the
// smallest finds, with far fewer computations.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "study/design/design_code.h"
#include "study/design/limit_state.h"

namespace korvanel::study {
namespace {

std::vector<double> widthGrid() {
  std::vector<double> widths;
  for (int i = 0; i <= 115; ++i) widths.push_back(0.25 + 0.05 * i);  // 0.25 to 6 m
  return widths;
}

// Cases from ordinary to those the bisection must leave to the scan: H
// above V, a submerged unit weight below zero, phi at 0 and above 45
// degrees, cohesion, a slope, B/L.
// `ordinary`: none of these.
FoundationCase randomCase(std::mt19937_64& rng, bool& ordinary) {
  const auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  const auto one = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng) == 0; };
  FoundationCase c;
  c.Gam1 = u(16, 21);
  c.Gam2 = one(10) ? u(7, 9.8) : u(15, 22);
  c.GamW = 9.81;
  c.omega = one(3) ? u(0, 12) : 0;
  c.ko = 0.5;
  c.ni = 0.3;
  c.Fi = one(10) ? 0 : one(10) ? u(45, 55) : u(18, 42);
  c.V = u(30, 2500);
  c.H = one(8) ? u(0.8, 1.3) * c.V : u(0, 0.4) * c.V;
  c.ecc = one(2) ? 0 : u(0, 0.6);
  c.D = u(0.3, 2.5);
  c.Zw = one(3) ? u(0, 8) : 20;
  c.B = 1;
  c.C = one(3) ? u(0, 25) : 0;
  c.BsuL = one(6) ? u(0.1, 1) : 0;
  ordinary = c.Gam2 >= 15 && c.Fi >= 18 && c.Fi <= 42 && c.H <= 0.4 * c.V;
  return c;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(WidthSearch, BisectionFindsTheScansWidthForRandomCases) {
  std::mt19937_64 rng(20261215);
  const CaseFile caseFile;
  // Computations, of the other cases and of the ordinary ones.
  WidthSearchTally scanned[2], bisected[2];
  WidthSearch scan, bisect;
  scan.enabled = bisect.enabled = true;
  scan.widths = bisect.widths = widthGrid();
  scan.scanEveryWidth = true;
  int found = 0;
  for (int n = 0; n < 3000; ++n) {
    bool ordinary = false;
    const FoundationCase c = randomCase(rng, ordinary);
    scan.tally = &scanned[ordinary];
    bisect.tally = &bisected[ordinary];
    const Analysis analysis = n % 4 == 3 ? Analysis::kUndrained : Analysis::kDrained;
    const std::optional<double> cu = analysis == Analysis::kUndrained ? std::optional<double>(c.V / 20) : std::nullopt;
    const PointResult a = evaluatePoint(c, caseFile, scan, analysis, cu);
    const PointResult b = evaluatePoint(c, caseFile, bisect, analysis, cu);
    const std::string what = "case " + std::to_string(n);
    ASSERT_EQ(a.requiredB.has_value(), b.requiredB.has_value()) << what;
    if (a.requiredB) {
      ++found;
      EXPECT_TRUE(sameBits(*a.requiredB, *b.requiredB)) << what << ": " << *a.requiredB << " vs " << *b.requiredB;
    }
    EXPECT_TRUE(sameBits(a.input.B, b.input.B)) << what;
    EXPECT_TRUE(sameBits(a.results.QlimLoad, b.results.QlimLoad)) << what;
    EXPECT_TRUE(sameBits(a.results.Bred, b.results.Bred)) << what;
    EXPECT_EQ(a.warnings, b.warnings) << what;
    EXPECT_EQ(a.failure.code, b.failure.code) << what;
  }
  EXPECT_GT(found, 1000);
  // On the ordinary cases a width is found in about log2(116) = 7
  // computations, where the scan takes up to 116.
  EXPECT_LT(bisected[1].evaluations * 6, scanned[1].evaluations)
      << bisected[1].evaluations << " vs " << scanned[1].evaluations;
  EXPECT_LT(bisected[0].evaluations, scanned[0].evaluations);
}

TEST(WidthSearch, BisectionFindsTheScansWidthUnderEveryCode) {
  std::mt19937_64 rng(7);
  const CaseFile caseFile;
  // Computations, of the other cases and of the ordinary ones.
  WidthSearchTally scanned[2], bisected[2];
  WidthSearch scan, bisect;
  scan.widths = bisect.widths = widthGrid();
  scan.scanEveryWidth = true;
  int found = 0;
  for (const char* code : {"ntc2018", "ec7-da1", "ec7-da2", "ec7-da3"}) {
    LimitStateOptions options;
    options.code = *findCode(code);
    for (int n = 0; n < 300; ++n) {
      bool ordinary = false;
      const FoundationCase c = randomCase(rng, ordinary);
      scan.tally = &scanned[ordinary];
      bisect.tally = &bisected[ordinary];
      const std::vector<Analysis> analyses = n % 3 == 2
                                                 ? std::vector<Analysis>{Analysis::kDrained, Analysis::kUndrained}
                                                 : std::vector<Analysis>{Analysis::kDrained};
      const std::optional<double> cu = n % 3 == 2 ? std::optional<double>(c.V / 15) : std::nullopt;
      std::vector<CombinationResult> a, b;
      const std::optional<double> wa = requiredWidthUnderCode(c, caseFile, options, scan, a, analyses, cu);
      const std::optional<double> wb = requiredWidthUnderCode(c, caseFile, options, bisect, b, analyses, cu);
      const std::string what = std::string(code) + " case " + std::to_string(n);
      ASSERT_EQ(wa.has_value(), wb.has_value()) << what;
      if (wa) {
        ++found;
        EXPECT_TRUE(sameBits(*wa, *wb)) << what << ": " << *wa << " vs " << *wb;
      }
      ASSERT_EQ(a.size(), b.size()) << what;
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_TRUE(sameBits(a[k].utilisation(), b[k].utilisation())) << what << " combination " << k;
        EXPECT_EQ(a[k].passes, b[k].passes) << what;
        EXPECT_EQ(a[k].point.warnings, b[k].point.warnings) << what;
      }
    }
  }
  EXPECT_GT(found, 500);
  EXPECT_LT(bisected[1].evaluations * 5, scanned[1].evaluations)
      << bisected[1].evaluations << " vs " << scanned[1].evaluations;
  EXPECT_LT(bisected[0].evaluations, scanned[0].evaluations);
}

// A load inclined at 45 degrees or more is carried at no width: the squared
// base (1 - H/V)^2 of the inclination factors once gave the worked example
// with H = 2.5 V a narrower width (0.90 m) than with H = 0 (1.05 m).
TEST(WidthSearch, NoWidthCarriesALoadInclinedAtFortyFiveDegreesOrMore) {
  FoundationCase c;
  c.Gam1 = c.Gam2 = 18.5;
  c.GamW = 10;
  c.omega = 4;
  c.ko = 0.45;
  c.ni = 0.35;
  c.ecc = 0.1;
  c.V = 550;
  c.Fi = 32;
  c.Zw = 10;
  c.B = 2;
  c.D = 1.5;
  WidthSearch search;
  search.enabled = true;
  search.widths = widthGrid();
  for (const double h : {0.0, 0.5 * 550}) {
    c.H = h;
    EXPECT_TRUE(evaluatePoint(c, CaseFile{}, search).requiredB.has_value()) << h;
  }
  LimitStateOptions options;
  options.code = *findCode("ntc2018");
  for (const double h : {550.0, 2.5 * 550}) {
    c.H = h;
    const PointResult p = evaluatePoint(c, CaseFile{}, search);
    EXPECT_FALSE(p.requiredB.has_value()) << h;
    EXPECT_NE(p.warnings.find("no-width-in-range"), std::string::npos) << p.warnings;
    std::vector<CombinationResult> results;
    EXPECT_FALSE(requiredWidthUnderCode(c, CaseFile{}, options, search, results).has_value()) << h;
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().failedAt, "H>=V") << h;
  }
}

}  // namespace
}  // namespace korvanel::study
