// SPDX-License-Identifier: Apache-2.0
// The combinations of actions generated from load cases, the psi tables, the
// seismic coefficients of a site, and the kinematic factors of the seismic
// check: hand calculations, the codes' tables, and an independent MPFR
// computation of the factors.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/compute.h"
#include "engine/kinematic.h"
#include "study/design/combinations.h"
#include "study/design/design_code.h"
#include "study/design/seismic.h"
#include "tests/support/mp.h"

namespace korvanel::study {
namespace {

using korvanel::testing::Mp;

LoadCase load(const char* name, LoadKind kind, double V, double H = 0, double M = 0, const char* category = "") {
  LoadCase l;
  l.name = name;
  l.kind = kind;
  l.V = V;
  l.H = H;
  l.M = M;
  l.category = category;
  if (kind == LoadKind::kQ) l.psi = *tablePsi(PsiTable::kNtc2018, category);
  return l;
}

// A footing's loads: G1, G2, an office floor (category B) and wind with
// its moment (H at 1.5 m above the base).
std::vector<LoadCase> footingLoads() {
  return {load("G1", LoadKind::kG1, 200), load("G2", LoadKind::kG2, 60), load("office", LoadKind::kQ, 80, 0, 0, "B"),
          load("wind", LoadKind::kQ, 0, 40, 60, "wind")};
}

// A copy: a reference into `all` found by a temporary name reads to GCC 14
// as one that may dangle.
ActionCombination named(const std::vector<ActionCombination>& all, const std::string& name) {
  for (const ActionCombination& c : all) {
    if (c.name == name) return c;
  }
  ADD_FAILURE() << "no combination " << name;
  return all.front();
}

TEST(PsiTables, TheRowsOfNtc2018AndEn1990) {
  struct Row {
    PsiTable table;
    const char* category;
    double psi0, psi1, psi2;
  };
  // NTC 2018 Tab. 2.5.I and EN 1990 Tab. A1.1, as printed.
  const Row rows[] = {
      {PsiTable::kNtc2018, "A", 0.7, 0.5, 0.3},   {PsiTable::kNtc2018, "B", 0.7, 0.5, 0.3},
      {PsiTable::kNtc2018, "C", 0.7, 0.7, 0.6},   {PsiTable::kNtc2018, "D", 0.7, 0.7, 0.6},
      {PsiTable::kNtc2018, "E", 1.0, 0.9, 0.8},   {PsiTable::kNtc2018, "F", 0.7, 0.7, 0.6},
      {PsiTable::kNtc2018, "G", 0.7, 0.5, 0.3},   {PsiTable::kNtc2018, "H", 0.0, 0.0, 0.0},
      {PsiTable::kNtc2018, "wind", 0.6, 0.2, 0.0}, {PsiTable::kNtc2018, "snow", 0.5, 0.2, 0.0},
      {PsiTable::kNtc2018, "snow-high", 0.7, 0.5, 0.2}, {PsiTable::kNtc2018, "thermal", 0.6, 0.5, 0.0},
      {PsiTable::kEn1990, "B", 0.7, 0.5, 0.3},    {PsiTable::kEn1990, "E", 1.0, 0.9, 0.8},
      {PsiTable::kEn1990, "wind", 0.6, 0.2, 0.0},  {PsiTable::kEn1990, "snow-high", 0.7, 0.5, 0.2},
  };
  for (const Row& r : rows) {
    const std::optional<Psi> psi = tablePsi(r.table, r.category);
    ASSERT_TRUE(psi) << r.category;
    EXPECT_EQ(psi->psi0, r.psi0) << r.category;
    EXPECT_EQ(psi->psi1, r.psi1) << r.category;
    EXPECT_EQ(psi->psi2, r.psi2) << r.category;
  }
  // Left to the designer (NTC categories I and K), or not in the table.
  EXPECT_FALSE(tablePsi(PsiTable::kNtc2018, "I"));
  EXPECT_FALSE(tablePsi(PsiTable::kNtc2018, "K"));
  EXPECT_FALSE(tablePsi(PsiTable::kEn1990, "I"));
  EXPECT_FALSE(tablePsi(PsiTable::kNtc2018, "office"));
}

TEST(Combinations, NtcSluEachSourceEitherSideEachVariableLeadingCompanionOrAbsent) {
  const std::vector<LoadCase> loads = footingLoads();
  const std::vector<ActionCombination> all = generateCombinations(loads, *findCode("ntc2018"));
  std::vector<std::string> names;
  for (const ActionCombination& c : all) names.push_back(c.name);
  // Two permanent sources (G1, G2), each unfavourable or favourable: 4; the
  // office leading with wind companion or absent, wind leading with the
  // office companion or absent, and none: 2 + 2 + 1 = 5 variable patterns.
  // SLU 4 x 5 = 20. SLE: characteristic 2 + 2, frequent 1 (the office's
  // psi_1 0.5 with wind's psi_2 0, nothing to leave out) + 2, quasi-permanent
  // 2 (the office present or absent; wind's psi_2 is 0): 9.
  const std::vector<std::string> expected = {
      "NTC2018-A1M1R3/G-unf/lead-office", "NTC2018-A1M1R3/G-unf/lead-office/without-wind",
      "NTC2018-A1M1R3/G-fav:G2/lead-office", "NTC2018-A1M1R3/G-fav:G2/lead-office/without-wind",
      "NTC2018-A1M1R3/G-fav:G1/lead-office", "NTC2018-A1M1R3/G-fav:G1/lead-office/without-wind",
      "NTC2018-A1M1R3/G-fav/lead-office", "NTC2018-A1M1R3/G-fav/lead-office/without-wind",
      "NTC2018-A1M1R3/G-unf/lead-wind", "NTC2018-A1M1R3/G-unf/lead-wind/without-office",
      "NTC2018-A1M1R3/G-fav:G2/lead-wind", "NTC2018-A1M1R3/G-fav:G2/lead-wind/without-office",
      "NTC2018-A1M1R3/G-fav:G1/lead-wind", "NTC2018-A1M1R3/G-fav:G1/lead-wind/without-office",
      "NTC2018-A1M1R3/G-fav/lead-wind", "NTC2018-A1M1R3/G-fav/lead-wind/without-office",
      "NTC2018-A1M1R3/G-unf/no-Q", "NTC2018-A1M1R3/G-fav:G2/no-Q", "NTC2018-A1M1R3/G-fav:G1/no-Q",
      "NTC2018-A1M1R3/G-fav/no-Q",
      "SLE-characteristic/lead-office", "SLE-characteristic/lead-office/without-wind",
      "SLE-characteristic/lead-wind", "SLE-characteristic/lead-wind/without-office",
      "SLE-frequent/lead-office", "SLE-frequent/lead-wind", "SLE-frequent/lead-wind/without-office",
      "SLE-quasi-permanent", "SLE-quasi-permanent/without-office"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(CombinationSet(loads, *findCode("ntc2018")).size(), expected.size());
  // Each combination's number forms it again, alone.
  const CombinationSet set(loads, *findCode("ntc2018"));
  ActionCombination eleventh;
  set.at(11, loads, eleventh);
  EXPECT_EQ(eleventh.name, expected[11]);
  EXPECT_EQ(eleventh.index, 11u);

  // Tab. 2.6.I (A1): G1 1.3/1.0, G2 1.5/0.8, Q 1.5/0; psi_0 of the others.
  struct Hand {
    const char* name;
    std::vector<double> factors;
    double V, H, M;
  };
  const Hand hand[] = {
      // 1.3 200 + 1.5 60 + 1.5 80 + 1.5 0.6 0 = 470; H = 0.9 40 = 36; M = 0.9 60 = 54.
      {"NTC2018-A1M1R3/G-unf/lead-office", {1.3, 1.5, 1.5, 0.9}, 470, 36, 54},
      // 260 + 90 + 1.05 80 = 434; H = 1.5 40 = 60; M = 90.
      {"NTC2018-A1M1R3/G-unf/lead-wind", {1.3, 1.5, 1.05, 1.5}, 434, 60, 90},
      // 200 + 0.8 60 + 84 = 332.
      {"NTC2018-A1M1R3/G-fav/lead-wind", {1.0, 0.8, 1.05, 1.5}, 332, 60, 90},
      {"NTC2018-A1M1R3/G-fav/no-Q", {1.0, 0.8, 0, 0}, 248, 0, 0},
      // G1 favourable alone: 200 + 1.5 60 + 1.5 80 + 0.9 0 = 410.
      {"NTC2018-A1M1R3/G-fav:G1/lead-office", {1.0, 1.5, 1.5, 0.9}, 410, 36, 54},
      // The office empty (gamma_Q = 0, Tab. 2.6.I): 200 + 48 = 248, all the wind.
      {"NTC2018-A1M1R3/G-fav/lead-wind/without-office", {1.0, 0.8, 0, 1.5}, 248, 60, 90},
      {"SLE-quasi-permanent/without-office", {1, 1, 0, 0}, 260, 0, 0},
      // SLE (eqs. 2.5.2-2.5.4).
      {"SLE-characteristic/lead-wind", {1, 1, 0.7, 1}, 316, 40, 60},
      {"SLE-frequent/lead-office", {1, 1, 0.5, 0}, 300, 0, 0},
      {"SLE-frequent/lead-wind", {1, 1, 0.3, 0.2}, 284, 8, 12},
      {"SLE-quasi-permanent", {1, 1, 0.3, 0}, 284, 0, 0},
  };
  for (const Hand& h : hand) {
    const ActionCombination c = named(all, h.name);
    EXPECT_EQ(c.loadFactors, h.factors) << h.name;
    EXPECT_EQ(c.VD, h.V) << h.name;
    EXPECT_EQ(c.HD, h.H) << h.name;
    EXPECT_EQ(c.MD, h.M) << h.name;
  }
  const ActionCombination wind = named(all, "NTC2018-A1M1R3/G-unf/lead-wind");
  EXPECT_EQ(*wind.eD, 90.0 / 434.0);
  EXPECT_EQ(wind.kind, CombinationKind::kSlu);
  EXPECT_EQ(wind.factors.resistance.bearing, 2.3);
  EXPECT_EQ(factorsText(wind, loads), "G1=1.3 G2=1.5 office=1.05 wind=1.5");
}

TEST(Combinations, En1997DesignApproachOneHasBothActionSets) {
  const std::vector<LoadCase> loads = {load("G", LoadKind::kG1, 100), load("snow", LoadKind::kQ, 50, 0, 0, "snow")};
  const std::vector<ActionCombination> all = generateCombinations(loads, *findCode("ec7-da1"));
  // EN 1990 Tab. A1.2(B) and EN 1997-1 Tab. A.3: A1 1.35/1.0 on G, 1.5 on
  // Q; A2 1.0/1.0 and 1.3.
  EXPECT_EQ(named(all, "DA1-1/G-unf/lead-snow").VD, 1.35 * 100 + 1.5 * 50);
  EXPECT_EQ(named(all, "DA1-2/G-unf/lead-snow").VD, 100 + 1.3 * 50);
  EXPECT_EQ(named(all, "DA1-2/G-unf/lead-snow").factors.soil.phi, 1.25);
  EXPECT_EQ(named(all, "DA1-1/G-fav/no-Q").VD, 100);
  // A2 has G at 1.0 both ways: one side, formed once.
  int a2NoQ = 0;
  for (const ActionCombination& c : all) a2NoQ += c.name.rfind("DA1-2/", 0) == 0 && c.name.find("no-Q") != std::string::npos;
  EXPECT_EQ(a2NoQ, 1);
}

TEST(Combinations, LoadsOfOneSourceShareTheirSideAndEqualFactorsAreFormedOnce) {
  // A wall's weight and its thrust from two sources take their sides apart;
  // named as one source they take one side together.
  std::vector<LoadCase> loads = {load("weight", LoadKind::kG1, 241.3, 0, -62.4), load("thrust", LoadKind::kG1, 0, 73, 121.691)};
  EXPECT_EQ(CombinationSet(loads, *findCode("ntc2018")).size(), 4u + 1u);  // 2 x 2 SLU, one SLE
  const ActionCombination mixed = named(generateCombinations(loads, *findCode("ntc2018")), "NTC2018-A1M1R3/G-fav:weight");
  EXPECT_EQ(mixed.loadFactors, (std::vector<double>{1.0, 1.3}));
  for (LoadCase& l : loads) l.source = "wall";
  EXPECT_EQ(CombinationSet(loads, *findCode("ntc2018")).size(), 2u + 1u);
  // Two storage loads (psi_0 = 1): a companion at the leading factor makes
  // "A leads, B accompanies" the combination "B leads, A accompanies".
  const std::vector<LoadCase> storage = {load("G", LoadKind::kG1, 100), load("a", LoadKind::kQ, 10, 0, 0, "E"),
                                         load("b", LoadKind::kQ, 20, 0, 0, "E")};
  const std::vector<ActionCombination> all = generateCombinations(storage, *findCode("ntc2018"));
  // Within a family no two combinations have the same factors (an SLU and
  // an SLE combination may: they differ in their resistances).
  std::vector<std::pair<CombinationKind, std::vector<double>>> seen;
  for (const ActionCombination& c : all) {
    const std::pair<CombinationKind, std::vector<double>> key{c.kind, c.loadFactors};
    EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << c.name;
    seen.push_back(key);
  }
  // SLU: 2 sides x (a leads: b 1.5 or 0; b leads: a absent only; none) = 8.
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const ActionCombination& c) { return c.kind == CombinationKind::kSlu; }), 8);
  // "b leads, a absent" says so: it was named lead-b alone, and the report
  // called a, at factor 0, a companion.
  const ActionCombination bLeads = named(all, "NTC2018-A1M1R3/G-unf/lead-b/without-a");
  EXPECT_EQ(bLeads.loadFactors, (std::vector<double>{1.3, 0.0, 1.5}));
  EXPECT_EQ(bLeads.roles[1], LoadRole::kAbsent);
  for (const ActionCombination& c : all) EXPECT_NE(c.name, "NTC2018-A1M1R3/G-unf/lead-b") << "named without a";
  named(all, "SLE-characteristic/lead-b/without-a");
}

// psi 0.7/1/1: the characteristic combination with the leading action at 1
// and the others absent is the quasi-permanent one with it present at psi_2
// = 1; with psi_1 = 1 and psi_2 = 0.8 the frequent one led by it: each
// factor vector formed once in the serviceability family, the
// quasi-permanent ones whole (the consolidation takes them).
TEST(Combinations, AServiceabilityVectorIsFormedOnceAcrossItsFamilies) {
  const auto variable = [](const char* name, double V, Psi psi) {
    LoadCase l = load(name, LoadKind::kQ, V, 0, 0, "B");
    l.psi = psi;
    return l;
  };
  for (const Psi psi : {Psi{0.7, 1, 1}, Psi{0.7, 1, 0.8}, Psi{1, 1, 1}, Psi{0.7, 0.5, 0.3}}) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
      std::vector<LoadCase> loads = {load("G", LoadKind::kG1, 100)};
      for (std::size_t k = 0; k < count; ++k) loads.push_back(variable(k == 0 ? "a" : k == 1 ? "b" : "c", 10.0 * static_cast<double>(k + 1), psi));
      const CombinationSet set(loads, *findCode("ntc2018"));
      const std::vector<ActionCombination> all = generateCombinations(loads, *findCode("ntc2018"));
      std::vector<std::vector<double>> seen;
      std::size_t quasiPermanent = 0;
      for (const ActionCombination& c : all) {
        if (c.kind != CombinationKind::kSle) continue;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c.loadFactors), 0)
            << c.name << " psi " << psi.psi0 << "/" << psi.psi1 << "/" << psi.psi2 << ", " << count << " actions";
        seen.push_back(c.loadFactors);
        quasiPermanent += c.sle == SleKind::kQuasiPermanent ? 1 : 0;
      }
      // Each quasi-permanent combination formed: every action present or
      // absent, and the last of the set.
      EXPECT_EQ(quasiPermanent, std::size_t{1} << count);
      EXPECT_EQ(set.quasiPermanentCount(), std::size_t{1} << count);
      for (std::uint64_t k = set.size() - set.quasiPermanentCount(); k < set.size(); ++k) {
        EXPECT_EQ(all[static_cast<std::size_t>(k)].sle, SleKind::kQuasiPermanent);
      }
      // Every vector an SLE family forms is still formed once.
      std::vector<std::vector<double>> expected;
      for (std::uint64_t m = 0; m < (std::uint64_t{1} << count); ++m) {
        std::vector<double> f{1};
        for (std::size_t k = 0; k < count; ++k) f.push_back((m >> k & 1) ? psi.psi2 : 0.0);
        expected.push_back(f);
      }
      for (const std::vector<double>& f : expected) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), f), 1);
      }
    }
  }
}

TEST(Combinations, SeismicTakesEInBothSensesWithPsi2) {
  std::vector<LoadCase> loads = footingLoads();
  loads.push_back(load("E", LoadKind::kE, 10, 30, 45));
  const std::vector<ActionCombination> all = generateCombinations(loads, *findCode("ntc2018"));
  // NTC 2018 eq. 2.5.5: E + G1 + G2 + psi_2 Q (0.3 for offices, 0 for wind).
  const ActionCombination plus = named(all, "SLV/E+");
  const ActionCombination minus = named(all, "SLV/E-");
  EXPECT_EQ(plus.loadFactors, (std::vector<double>{1, 1, 0.3, 0, 1}));
  EXPECT_EQ(minus.loadFactors, (std::vector<double>{1, 1, 0.3, 0, -1}));
  EXPECT_EQ(plus.VD, 200 + 60 + 24 + 10);
  EXPECT_EQ(minus.VD, 200 + 60 + 24 - 10);
  EXPECT_EQ(plus.HD, 30);
  EXPECT_EQ(minus.HD, -30);
  EXPECT_EQ(minus.MD, -45);
  // NTC 2018 Tab. 7.11.II on the characteristic parameters (M1).
  EXPECT_EQ(plus.factors.resistance.bearing, 2.3);
  EXPECT_EQ(plus.factors.resistance.sliding, 1.1);
  EXPECT_EQ(plus.factors.soil.phi, 1);
  // E enters no SLU or SLE combination.
  for (const ActionCombination& c : all) {
    if (c.kind != CombinationKind::kSlv) {
      EXPECT_EQ(c.loadFactors.back(), 0) << c.name;
    }
  }
}

TEST(Combinations, AnIsolatedFootingsTwoSeismicDirectionsTakeTheHundredThirtyRuleWithEverySign) {
  // The structural model's two analyses: the earthquake along B and along
  // L. NTC 2018 eq. 7.3.10: E_B + 0.3 E_L and 0.3 E_B + E_L, each sign.
  std::vector<LoadCase> loads = footingLoads();
  LoadCase alongB = load("EB", LoadKind::kE, 4, 30, 45);
  alongB.direction = SeismicDirection::kB;
  alongB.HL = 2;
  alongB.ML = 3;
  LoadCase alongL = load("EL", LoadKind::kE, -6, 0, 0);
  alongL.direction = SeismicDirection::kL;
  alongL.HL = 50;
  alongL.ML = 80;
  loads.push_back(alongB);
  loads.push_back(alongL);
  loads[0].HL = 7;
  loads[0].ML = -14;
  const std::vector<ActionCombination> all = generateCombinations(loads, *findCode("ntc2018"));
  // Each of the eight leads and senses, with the office present or absent
  // (wind has psi_2 = 0: no choice).
  const std::pair<const char*, std::pair<double, double>> expected[] = {
      {"SLV/+EB+0.3EL", {1, 0.3}},  {"SLV/+EB-0.3EL", {1, -0.3}},  {"SLV/-EB+0.3EL", {-1, 0.3}},
      {"SLV/-EB-0.3EL", {-1, -0.3}}, {"SLV/+EL+0.3EB", {0.3, 1}},  {"SLV/+EL-0.3EB", {-0.3, 1}},
      {"SLV/-EL+0.3EB", {0.3, -1}}, {"SLV/-EL-0.3EB", {-0.3, -1}}};
  std::size_t slv = 0;
  for (const ActionCombination& c : all) slv += c.kind == CombinationKind::kSlv ? 1 : 0;
  EXPECT_EQ(slv, 16u);
  for (const auto& [name, factors] : expected) {
    for (const std::string& suffix : {std::string(), std::string("/without-office")}) {
      const ActionCombination c = named(all, name + suffix);
      const double office = suffix.empty() ? 0.3 : 0.0;
      EXPECT_EQ(c.loadFactors, (std::vector<double>{1, 1, office, 0, factors.first, factors.second})) << c.name;
      // The resultant in both directions, formed in the loads' order.
      const long double fB = factors.first, fL = factors.second;
      EXPECT_EQ(c.VD, static_cast<double>(200.0L + 60 + office * 80.0L + fB * 4 + fL * -6)) << c.name;
      EXPECT_EQ(c.HD, static_cast<double>(fB * 30 + fL * 0.0L)) << c.name;
      EXPECT_EQ(c.HLD, static_cast<double>(7.0L + fB * 2 + fL * 50)) << c.name;
      EXPECT_EQ(c.MLD, static_cast<double>(-14.0L + fB * 3 + fL * 80)) << c.name;
      EXPECT_EQ(*c.eLD, static_cast<double>(static_cast<long double>(c.MLD) / c.VD)) << c.name;
    }
  }
  // The seismic loads enter no other combination; an SLU keeps the second
  // direction of the permanent load.
  for (const ActionCombination& c : all) {
    if (c.kind == CombinationKind::kSlv) continue;
    EXPECT_EQ(c.loadFactors[4], 0) << c.name;
    EXPECT_EQ(c.loadFactors[5], 0) << c.name;
  }
  EXPECT_EQ(named(all, "NTC2018-A1M1R3/G-unf/no-Q").HLD, 1.3 * 7);
  // One direction alone: its action at +-1, no companion.
  loads.pop_back();
  std::vector<std::string> names;
  for (const ActionCombination& c : generateCombinations(loads, *findCode("ntc2018"))) {
    if (c.kind == CombinationKind::kSlv) names.push_back(c.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"SLV/+EB", "SLV/+EB/without-office", "SLV/-EB", "SLV/-EB/without-office"}));
}

TEST(Seismic, AmplificationOfTheSubsoilAndTopographicCategories) {
  // NTC 2018 Tab. 3.2.IV with F0 = 2.4: C at a_g = 0.25 g is 1.70 - 0.60
  // 2.4 0.25 = 1.34; D at 0.05 g reaches its upper bound 1.80 (2.40 - 0.18
  // = 2.22); B at 0.5 g its lower 1.00 (1.40 - 0.48 = 0.92), at 0.1 g its
  // upper 1.20 (1.304).
  struct Case {
    const char* subsoil;
    double ag, SS;
  };
  const Case cases[] = {{"A", 0.3, 1.0}, {"C", 0.25, 1.34}, {"D", 0.05, 1.8}, {"B", 0.5, 1.0},
                        {"B", 0.1, 1.2}, {"B", 0.3, 1.112}, {"E", 0.2, 1.472}, {"D", 0.4, 0.96}};
  for (const Case& c : cases) {
    EXPECT_NEAR(*stratigraphicAmplification(c.subsoil, 2.4, c.ag), c.SS, 1e-15) << c.subsoil << " " << c.ag;
  }
  EXPECT_FALSE(stratigraphicAmplification("S1", 2.4, 0.25));
  // Tab. 3.2.V.
  EXPECT_EQ(*topographicAmplification("T1"), 1.0);
  EXPECT_EQ(*topographicAmplification("T2"), 1.2);
  EXPECT_EQ(*topographicAmplification("T3"), 1.2);
  EXPECT_EQ(*topographicAmplification("T4"), 1.4);
  EXPECT_FALSE(topographicAmplification("T5"));
}

TEST(Seismic, CoefficientsOfTheWorkedSite) {
  // a_g = 0.25 g, F0 = 2.4, subsoil C, T1: S_S = 1.34, a_max = 0.335 g,
  // k_h = 0.38 0.335 = 0.1273, k_v = 0.06365.
  SeismicSite site;
  site.ag = 0.25;
  site.F0 = 2.4;
  site.TcStar = 0.35;
  site.subsoil = "C";
  site.topography = "T1";
  const SeismicCoefficients c = seismicCoefficients(site);
  EXPECT_NEAR(c.SS, 1.34, 1e-15);
  EXPECT_EQ(c.ST, 1.0);
  EXPECT_NEAR(c.amax, 0.335, 1e-15);
  EXPECT_EQ(c.betaS, 0.38);
  EXPECT_NEAR(c.kh, 0.1273, 1e-15);
  EXPECT_NEAR(c.kv, 0.06365, 1e-15);
  // Given directly.
  SeismicSite given;
  given.kh = 0.2;
  EXPECT_EQ(seismicCoefficients(given).kh, 0.2);
  EXPECT_EQ(seismicCoefficients(given).kv, 0.1);
}

FoundationCase sand(double fi) {
  FoundationCase in;
  in.Gam1 = 18;
  in.Gam2 = 19;
  in.GamW = 9.81;
  in.ko = 0.5;
  in.ni = 0.3;
  in.V = 400;
  in.H = 40;
  in.ecc = 0.1;
  in.Fi = fi;
  in.Zw = 1.5;
  in.B = 2;
  in.D = 1;
  in.C = 5;
  in.omega = 5;
  return in;
}

// (1 - kh / tan phi)^0.35 and 1 - 0.32 kh at 256 bits, to double.
double exactZq(double kh, double fi) {
  constexpr mpfr_prec_t kBits = 256;
  Mp pi(0, kBits);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  Mp angle = pi * Mp(fi, kBits) / Mp(180, kBits);
  mpfr_tan(angle.get(), angle.get(), MPFR_RNDN);
  Mp base = Mp(1, kBits) - Mp(kh, kBits) / angle;
  Mp exponent(0, kBits);
  mpfr_set_str(exponent.get(), "0.35", 10, MPFR_RNDN);
  mpfr_pow(base.get(), base.get(), exponent.get(), MPFR_RNDN);
  return base.toDouble();
}

double exactZc(double kh) {
  constexpr mpfr_prec_t kBits = 256;
  Mp factor(0, kBits);
  mpfr_set_str(factor.get(), "0.32", 10, MPFR_RNDN);
  return (Mp(1, kBits) - factor * Mp(kh, kBits)).toDouble();
}

TEST(KinematicFactors, AgainstMpfrToTheLastBitOrOne) {
  // Paolucci and Pecker (1997): the worked site's k_h on 30 degrees gives
  // z_q = (1 - 0.1273 / tan 30)^0.35 = 0.91651..., z_c = 0.959264.
  struct Case {
    double kh, fi;
  };
  const Case cases[] = {{0.1273, 30}, {0.05, 20}, {0.3, 35}, {0.2, 12}, {0.01, 40}, {0.45, 25}};
  for (const Case& c : cases) {
    const FoundationCase in = sand(c.fi);
    BearingResults r;
    ASSERT_EQ(computeResults(in, r).code, 0);
    KinematicResults k;
    ASSERT_EQ(computeKinematicLimits(in, r, c.kh, k).code, 0) << c.kh << " " << c.fi;
    // Extended arithmetic (tanl, logl, expl), then one rounding to double:
    // within one unit in the last place of the exact value.
    EXPECT_LE(std::fabs(k.zq - exactZq(c.kh, c.fi)), std::nextafter(k.zq, 2.0) - k.zq) << c.kh << " " << c.fi;
    EXPECT_EQ(k.zg, k.zq);
    EXPECT_LE(std::fabs(k.zc - exactZc(c.kh)), std::nextafter(k.zc, 2.0) - k.zc) << c.kh;
    // Each term is reduced: the limit pressures fall.
    EXPECT_LT(k.QlimLoad, r.QlimLoad);
    EXPECT_LT(k.QlimGround, r.QlimGround);
  }
  KinematicResults k;
  BearingResults r;
  ASSERT_EQ(computeResults(sand(30), r).code, 0);
  ASSERT_EQ(computeKinematicLimits(sand(30), r, 0.1273, k).code, 0);
  EXPECT_NEAR(k.zq, 0.916510782, 1e-9);
  EXPECT_EQ(k.zc, 0.959264);
}

TEST(KinematicFactors, NoEarthquakeLeavesTheEnginesLimitPressuresToTheBit) {
  // k_h = 0: every z is 1 and each product by it exact, so the step repeats
  // the engine's three limit pressures bit for bit, water table and slope
  // included.
  for (const double zw : {0.5, 1.5, 10.0}) {
    for (const double fi : {15.0, 28.0, 37.0}) {
      FoundationCase in = sand(fi);
      in.Zw = zw;
      BearingResults r;
      ASSERT_EQ(computeResults(in, r).code, 0);
      KinematicResults k;
      ASSERT_EQ(computeKinematicLimits(in, r, 0, k).code, 0);
      EXPECT_EQ(k.QlimIdeal, r.QlimIdeal) << zw << " " << fi;
      EXPECT_EQ(k.QlimLoad, r.QlimLoad) << zw << " " << fi;
      EXPECT_EQ(k.QlimGround, r.QlimGround) << zw << " " << fi;
    }
  }
}

TEST(KinematicFactors, ABaseAtOrBelowZeroFailsAtItsSite) {
  // k_h >= tan phi: (1 - k_h / tan phi)^0.35 has no real value; the check
  // refuses such a case before, and the step itself fails rather than
  // returning a NaN.
  const FoundationCase in = sand(10);
  BearingResults r;
  ASSERT_EQ(computeResults(in, r).code, 0);
  KinematicResults k;
  const FloatFailure f = computeKinematicLimits(in, r, 0.5, k);
  EXPECT_EQ(f.code, kCodeInvalidOperation);
  EXPECT_EQ(f.site, site::kKinematicZq);
}

}  // namespace
}  // namespace korvanel::study
