// SPDX-License-Identifier: Apache-2.0
// The combinations of random projects against an enumeration of its own,
// written here from NTC 2018 §2.5.3, Tab. 2.5.I and Tab. 2.6.I without the
// program's enumeration: every admissible combination is listed once, every
// extreme of the actions (largest and smallest V_d, largest |H_d|/V_d,
// largest |e_d|) is among the rows an engineer reads, and no combination
// outside those rows has a higher utilisation than the governing one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/csv_table.h"
#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {


struct Load {
  std::string name, kind, category, source;
  double V = 0, H = 0, M = 0;
  double psi0 = 0, psi1 = 0, psi2 = 0;
};

// NTC 2018 Tab. 2.5.I, the rows the random projects draw from.
struct PsiRow {
  const char* category;
  double psi0, psi1, psi2;
};
constexpr PsiRow kPsi[] = {{"A", 0.7, 0.5, 0.3},    {"B", 0.7, 0.5, 0.3},    {"C", 0.7, 0.7, 0.6},
                           {"E", 1.0, 0.9, 0.8},    {"H", 0.0, 0.0, 0.0},    {"wind", 0.6, 0.2, 0.0},
                           {"snow", 0.5, 0.2, 0.0}, {"thermal", 0.6, 0.5, 0.0}};

// gamma times psi as the tables print them: 1.5 x 0.7 is 1.05, not the
// binary product.
double decimal(double a, double b) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", std::round(a * b * 1e6) / 1e6);
  return std::strtod(text, nullptr);
}

struct Combination {
  std::string kind;  // SLU, SLV, SLE
  std::vector<double> factors;
};

// Every admissible combination by brute force: each permanent source on
// either side, each variable action leading, companion or absent (each
// leading in turn and none), E in both senses; duplicates kept.
std::vector<Combination> enumerate(const std::vector<Load>& loads) {
  std::vector<Combination> out;
  std::vector<std::string> sources;
  std::vector<std::size_t> q;
  bool seismic = false;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (loads[i].kind == "Q") q.push_back(i);
    if (loads[i].kind == "E") seismic = true;
    if (loads[i].kind[0] == 'G') {
      const std::string s = loads[i].source.empty() ? loads[i].name : loads[i].source;
      bool seen = false;
      for (const std::string& n : sources) seen = seen || n == s;
      if (!seen) sources.push_back(s);
    }
  }
  const auto sourceIndex = [&](const Load& l) {
    const std::string s = l.source.empty() ? l.name : l.source;
    for (std::size_t k = 0; k < sources.size(); ++k) {
      if (sources[k] == s) return k;
    }
    return sources.size();
  };
  // Variable patterns: -1 none leads, else the leader; the mask says which
  // others are present.
  const std::size_t nq = q.size();
  for (std::size_t sides = 0; sides < (std::size_t{1} << sources.size()); ++sides) {
    for (long lead = -1; lead < static_cast<long>(nq); ++lead) {
      for (std::size_t mask = 0; mask < (std::size_t{1} << nq); ++mask) {
        if (lead < 0 && mask != 0) continue;
        Combination c{"SLU", {}};
        for (const Load& l : loads) {
          double f = 0;
          if (l.kind[0] == 'G') {
            const bool fav = ((sides >> sourceIndex(l)) & 1u) != 0;
            f = l.kind == "G1" ? (fav ? 1.0 : 1.3) : (fav ? 0.8 : 1.5);
          } else if (l.kind == "Q") {
            const std::size_t j = static_cast<std::size_t>(&l - &loads[0]);
            std::size_t k = 0;
            while (q[k] != j) ++k;
            if (static_cast<long>(k) == lead) {
              f = 1.5;
            } else if (lead >= 0 && ((mask >> k) & 1u) != 0) {
              f = decimal(1.5, l.psi0);
            }
          }
          c.factors.push_back(f);
        }
        out.push_back(c);
      }
    }
  }
  if (seismic) {
    for (const double sense : {1.0, -1.0}) {
      for (std::size_t mask = 0; mask < (std::size_t{1} << nq); ++mask) {
        Combination c{"SLV", {}};
        std::size_t k = 0;
        for (const Load& l : loads) {
          c.factors.push_back(l.kind == "E" ? sense : l.kind == "Q" ? (((mask >> k++) & 1u) != 0 ? l.psi2 : 0.0) : 1.0);
        }
        out.push_back(c);
      }
    }
  }
  // SLE: characteristic (Q_1 + psi_0), frequent (psi_1 Q_1 + psi_2) with a
  // leader or none, quasi-permanent (psi_2), each other Q present or not.
  for (int family = 0; family < 3; ++family) {
    for (long lead = -1; lead < static_cast<long>(nq); ++lead) {
      if (family == 2 && lead >= 0) continue;
      for (std::size_t mask = 0; mask < (std::size_t{1} << nq); ++mask) {
        // Without a leading action, the characteristic and frequent
        // combinations are the permanent actions alone.
        if (family < 2 && lead < 0 && mask != 0) continue;
        Combination c{"SLE", {}};
        std::size_t k = 0;
        for (const Load& l : loads) {
          double f = l.kind == "E" ? 0.0 : 1.0;
          if (l.kind == "Q") {
            const bool present = ((mask >> k) & 1u) != 0;
            if (static_cast<long>(k) == lead) {
              f = family == 1 ? l.psi1 : 1.0;
            } else {
              f = !present ? 0.0 : family == 0 ? l.psi0 : l.psi2;
            }
            ++k;
          }
          c.factors.push_back(f);
        }
        out.push_back(c);
      }
    }
  }
  return out;
}

struct Resultant {
  double V, H, M;
};

Resultant resultant(const std::vector<Load>& loads, const std::vector<double>& f) {
  long double v = 0, h = 0, m = 0;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    v = v + static_cast<long double>(f[i]) * loads[i].V;
    h = h + static_cast<long double>(f[i]) * loads[i].H;
    m = m + static_cast<long double>(f[i]) * loads[i].M;
  }
  return {static_cast<double>(v), static_cast<double>(h), static_cast<double>(m)};
}

std::vector<double> factorsOf(const std::string& text) {
  std::vector<double> out;
  std::size_t at = 0;
  while ((at = text.find('=', at)) != std::string::npos) out.push_back(std::strtod(text.c_str() + ++at, nullptr));
  return out;
}

std::string projectText(const std::vector<Load>& loads, bool seismic, double B) {
  std::string s = "[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 32\nC = 0\nZw = 10\n";
  char b[64];
  std::snprintf(b, sizeof b, "[foundation]\nB = %.2f\nD = 1\n", B);
  s += b;
  for (const Load& l : loads) {
    char values[160];
    std::snprintf(values, sizeof values, "V = %.17g\nH = %.17g\nM = %.17g\n", l.V, l.H, l.M);
    s += "[[load]]\nname = \"" + l.name + "\"\nkind = \"" + l.kind + "\"\n" + values;
    if (!l.category.empty()) s += "category = \"" + l.category + "\"\n";
    if (!l.source.empty()) s += "source = \"" + l.source + "\"\n";
  }
  if (seismic) s += "[seismic]\nkh = 0.1\n";
  return s + "[check]\ncode = \"ntc2018\"\n";
}

TEST(CombinationEnvelope, RandomProjectsAgainstAnEnumerationOfTheirOwn) {
  ScratchDir dir;
  std::mt19937 random(12345);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int project = 0; project < 30; ++project) {
    std::vector<Load> loads;
    const int permanent = 1 + pick(4), variable = pick(5);
    const bool seismic = pick(3) == 0;
    for (int i = 0; i < permanent; ++i) {
      Load l;
      l.name = "g" + std::to_string(i);
      l.kind = pick(2) == 0 ? "G1" : "G2";
      if (i > 0 && pick(3) == 0) l.source = "s0";  // some loads share a source
      if (i == 0 && pick(2) == 0) l.source = "s0";
      l.V = std::round(uniform(20, 400));
      l.H = std::round(uniform(-40, 60));
      l.M = std::round(uniform(-80, 80));
      loads.push_back(l);
    }
    for (int i = 0; i < variable; ++i) {
      const PsiRow& row = kPsi[pick(8)];
      Load l{"q" + std::to_string(i), "Q", row.category, "", std::round(uniform(-30, 200)), std::round(uniform(-50, 50)),
             std::round(uniform(-100, 100)), row.psi0, row.psi1, row.psi2};
      if (l.V == 0 && l.H == 0) l.V = 10;  // a load that acts
      loads.push_back(l);
    }
    if (seismic) loads.push_back(Load{"E", "E", "", "", 5, 30, 40, 0, 0, 0});
    const std::string path = dir.write("p" + std::to_string(project) + ".toml", projectText(loads, seismic, 2.5));
    const std::string what = "project " + std::to_string(project) + ":\n" + projectText(loads, seismic, 2.5);

    // The listing: each admissible combination once, no other.
    std::set<std::pair<std::string, std::vector<double>>> expected;
    for (const Combination& c : enumerate(loads)) expected.insert({c.kind, c.factors});
    const CommandResult list = study({"check", path, "--list-combinations"});
    ASSERT_EQ(list.exitStatus, 0) << list.err << what;
    const Table listed = parseTable(list.out);
    std::set<std::pair<std::string, std::vector<double>>> got;
    for (std::size_t i = 0; i < listed.rows.size(); ++i) {
      const std::pair<std::string, std::vector<double>> key{listed.at(i, "kind"), factorsOf(listed.at(i, "factors"))};
      EXPECT_TRUE(got.insert(key).second) << "formed twice: " << listed.at(i, "combination") << "\n" << what;
      const Resultant r = resultant(loads, key.second);
      EXPECT_EQ(number(listed.at(i, "V_d")), r.V) << listed.at(i, "combination");
      EXPECT_EQ(number(listed.at(i, "H_d")), r.H) << listed.at(i, "combination");
      EXPECT_EQ(number(listed.at(i, "M_d")), r.M) << listed.at(i, "combination");
    }
    EXPECT_EQ(got, expected) << what;

    // The extremes of each family among the rows an engineer reads.
    const CommandResult check = study({"check", path});
    ASSERT_EQ(check.exitStatus, 0) << check.err << what;
    const Table rows = parseTable(check.out);
    for (const char* kind : {"SLU", "SLV", "SLE"}) {
      const double inf = std::numeric_limits<double>::infinity();
      double vMax = -inf, vMin = inf, incl = -inf, ecc = -inf;
      bool any = false;
      for (const auto& [k, f] : expected) {
        if (k != kind) continue;
        any = true;
        const Resultant r = resultant(loads, f);
        vMax = std::max(vMax, r.V);
        vMin = std::min(vMin, r.V);
        // The inclination and the eccentricity of a combination that
        // presses the base: one that lifts it (V_d <= 0) once hid the one
        // that leans most, and is kept beside them as the smallest V_d.
        if (r.V > 0) {
          incl = std::max(incl, std::fabs(r.H) / r.V);
          ecc = std::max(ecc, std::fabs(static_cast<double>(static_cast<long double>(r.M) / r.V)));
        }
      }
      if (!any) continue;
      bool hasMax = false, hasMin = false, hasIncl = false, hasEcc = false;
      for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        if (rows.at(i, "kind") != kind) continue;
        const double v = number(rows.at(i, "V_d")), h = number(rows.at(i, "H_d"));
        const std::string e = rows.at(i, "e_d");
        hasMax = hasMax || v == vMax;
        hasMin = hasMin || v == vMin;
        hasIncl = hasIncl || (v > 0 && std::fabs(h) / v == incl);
        hasEcc = hasEcc || (v > 0 && !e.empty() && std::fabs(number(e)) == ecc);
      }
      // Nothing presses the base: no inclination nor eccentricity to show.
      if (incl == -inf) hasIncl = hasEcc = true;
      EXPECT_TRUE(hasMax && hasMin && hasIncl && hasEcc)
          << kind << " max V " << hasMax << " min V " << hasMin << " |H|/V " << hasIncl << " |e| " << hasEcc << "\n"
          << what;
    }

    // No combination outside the rows is more utilised than the governing one.
    double governing = -1;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
      if (rows.at(i, "governing") == "1") governing = rows.at(i, "U").empty() ? INFINITY : number(rows.at(i, "U"));
    }
    const CommandResult all = study({"check", path, "--combinations", "all"});
    ASSERT_EQ(all.exitStatus, 0) << all.err;
    const Table every = parseTable(all.out);
    EXPECT_EQ(every.rows.size(), expected.size()) << what;
    double highest = -1;
    for (std::size_t i = 0; i < every.rows.size(); ++i) {
      if (every.at(i, "kind") == "SLE") continue;
      highest = std::max(highest, every.at(i, "U").empty() ? INFINITY : number(every.at(i, "U")));
    }
    EXPECT_EQ(highest, governing) << what;
  }
}

// Layered projects with values from the ordinary to the edge of the
// numbers: a project is refused (status 2) or its CSV holds no infinity and
// no NaN; a settlement that cannot be computed fails with its reason.
TEST(LayeredProjects, NoNonFiniteValueReachesTheCsv) {
  ScratchDir dir;
  std::mt19937 random(2026);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const double scales[] = {1e-310, 1e-300, 1e-6, 0.5, 3, 40, 1e4, 1e12, 1e300};
  const auto value = [&](double lo, double hi) -> double {
    return pick(4) == 0 ? scales[pick(9)] : std::uniform_real_distribution<double>(lo, hi)(random);
  };
  int checked = 0, weaker = 0;
  for (int project = 0; project < 40; ++project) {
    // Half of them seismic: the weaker layers' bearing at the SLV too.
    const bool seismic = pick(2) == 0;
    std::string text =
        "[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 30\nC = 0\nZw = " +
        std::to_string(pick(12)) + "\n[foundation]\nB = 2\nD = 1\n[[load]]\nname = \"G1\"\nkind = \"G1\"\nV = " +
        std::to_string(50 + pick(400)) + "\nH = " + std::to_string(pick(80)) + "\n[check]\ncode = \"ntc2018\"\n";
    if (seismic) {
      text += "[[load]]\nname = \"E\"\nkind = \"E\"\nV = 0\nH = " + std::to_string(pick(60)) +
              "\nM = 20\n[seismic]\nag = 0.2\nF0 = 2.4\nTc_star = 0.3\nsubsoil = \"C\"\ntopography = \"T1\"\n";
    }
    const int layers = 2 + pick(3);
    for (int i = 0; i < layers; ++i) {
      const bool fine = i > 0 && pick(2) == 0;
      char buffer[512];
      std::snprintf(buffer, sizeof buffer,
                    "[[layer]]\nname = \"l%d\"\nmaterial = \"%s\"\nthickness = %.17g\ngamma = %s\ngamma_sat = %.17g\n",
                    i, fine ? "fine" : "coarse", i == 0 ? value(0.5, 3) : value(0.5, 8), i == 0 ? "19" : "18",
                    value(11, 22));
      text += buffer;
      if (fine) {
        std::snprintf(buffer, sizeof buffer, "Cc = %.17g\nCr = 0.05\ne0 = %.17g\nOCR = 1.5\nE_u = %.17g\n",
                      value(0.1, 0.6), value(0.5, 2), value(2000, 20000));
        text += buffer;
        // The strength of a layer below the first, as the bearing on a
        // weaker layer takes it: undrained, drained, both or none.
        if (pick(3) != 0) {
          std::snprintf(buffer, sizeof buffer, "cu = %.17g\n", value(5, 200));
          text += buffer;
        }
        if (pick(2) == 0) {
          std::snprintf(buffer, sizeof buffer, "Fi = %.17g\nC = %.17g\n", value(0, 40), value(0, 30));
          text += buffer;
        }
      } else {
        std::snprintf(buffer, sizeof buffer, "E_oed = %.17g\n", value(5000, 80000));
        text += buffer;
        if (i > 0 && pick(2) == 0) {
          std::snprintf(buffer, sizeof buffer, "Fi = %.17g\n", value(15, 40));
          text += buffer;
        }
      }
    }
    text += "[settlement]\ns_adm = 0.05\n";
    const std::string path = dir.write("l" + std::to_string(project) + ".toml", text);
    const CommandResult r = study({"check", path, "--combinations", "all"});
    if (r.exitStatus == 2) continue;  // refused with its one line
    ASSERT_EQ(r.exitStatus, 0) << r.err << text;
    ++checked;
    const Table t = parseTable(r.out);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      for (const std::string& cell : t.rows[i]) {
        const bool nonFinite = cell == "inf" || cell == "-inf" || cell == "nan" || cell == "-nan";
        EXPECT_FALSE(nonFinite) << cell << " in row " << i << "\n" << text;
      }
      if (t.at(i, "failed_at") == "s-not-finite") {
        EXPECT_EQ(t.at(i, "check"), "fail");
      }
      // A weaker layer that fails, or whose bearing cannot be computed,
      // fails the combination, and its U is the combination's.
      if (!t.at(i, "layer_w").empty()) {
        ++weaker;
        const std::string& u = t.at(i, "Uv_w");
        if (u.empty() || number(u) > 1) {
          EXPECT_EQ(t.at(i, "check"), "fail") << text;
        }
        if (u.empty()) {
          EXPECT_NE(t.at(i, "failed_at"), "") << text;
        } else if (!t.at(i, "U").empty()) {
          EXPECT_GE(number(t.at(i, "U")), number(u));
        }
      }
    }
  }
  // Most are checked, not refused, and many with a weaker layer.
  EXPECT_GE(checked, 20);
  EXPECT_GT(weaker, 20) << weaker;
}

}  // namespace
}  // namespace korvanel::testing
