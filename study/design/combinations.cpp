// SPDX-License-Identifier: Apache-2.0
#include "study/design/combinations.h"

#include <algorithm>

#include "runtime/extended.h"
#include "study/core/values.h"
#include "study/design/seismic.h"

namespace korvanel::study {
namespace {

struct PsiRow {
  std::string_view category;
  std::optional<Psi> psi;  // nothing: to be assessed case by case
};

// NTC 2018 Tab. 2.5.I: psi_0, psi_1, psi_2 of the variable actions.
const std::vector<PsiRow>& ntcRows() {
  // Built on the first call and kept until the program ends, so the reference returned, and the
  // category views into string literals, stay valid.
  static const std::vector<PsiRow> rows = {
      {"A", Psi{0.7, 0.5, 0.3}},   // residential
      {"B", Psi{0.7, 0.5, 0.3}},   // offices
      {"C", Psi{0.7, 0.7, 0.6}},   // crowds
      {"D", Psi{0.7, 0.7, 0.6}},   // shops
      {"E", Psi{1.0, 0.9, 0.8}},   // storage, industry, libraries, archives
      {"F", Psi{0.7, 0.7, 0.6}},   // vehicles up to 30 kN
      {"G", Psi{0.7, 0.5, 0.3}},   // vehicles above 30 kN
      {"H", Psi{0.0, 0.0, 0.0}},   // roofs for maintenance only
      {"I", std::nullopt},         // accessible roofs: case by case
      {"K", std::nullopt},         // roofs for special uses: case by case
      {"wind", Psi{0.6, 0.2, 0.0}},
      {"snow", Psi{0.5, 0.2, 0.0}},       // at most 1000 m above sea level
      {"snow-high", Psi{0.7, 0.5, 0.2}},  // above 1000 m
      {"thermal", Psi{0.6, 0.5, 0.0}},
  };
  return rows;
}

// EN 1990:2002 Tab. A1.1, the recommended values.
const std::vector<PsiRow>& enRows() {
  static const std::vector<PsiRow> rows = {
      {"A", Psi{0.7, 0.5, 0.3}},   // domestic, residential
      {"B", Psi{0.7, 0.5, 0.3}},   // offices
      {"C", Psi{0.7, 0.7, 0.6}},   // congregation
      {"D", Psi{0.7, 0.7, 0.6}},   // shopping
      {"E", Psi{1.0, 0.9, 0.8}},   // storage
      {"F", Psi{0.7, 0.7, 0.6}},   // traffic, vehicles up to 30 kN
      {"G", Psi{0.7, 0.5, 0.3}},   // traffic, 30 kN to 160 kN
      {"H", Psi{0.0, 0.0, 0.0}},   // roofs
      {"wind", Psi{0.6, 0.2, 0.0}},
      {"snow", Psi{0.5, 0.2, 0.0}},       // sites at most 1000 m a.s.l.
      {"snow-high", Psi{0.7, 0.5, 0.2}},  // above 1000 m; Finland, Iceland, Norway, Sweden
      {"thermal", Psi{0.6, 0.5, 0.0}},    // temperature (non-fire)
  };
  return rows;
}

const std::vector<PsiRow>& rowsOf(PsiTable table) { return table == PsiTable::kNtc2018 ? ntcRows() : enRows(); }

// The resultant of `loads` with `factors`, and e_d.
void formResultant(const std::vector<LoadCase>& loads, ActionCombination& c) {
  Extended v = 0, h = 0, m = 0, hL = 0, mL = 0, u = 0;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    const Extended f = c.loadFactors[i];
    v = v + f * loads[i].V;
    u = u + f * loads[i].uplift;
    h = h + f * loads[i].H;
    m = m + f * loads[i].M;
    hL = hL + f * loads[i].HL;
    mL = mL + f * loads[i].ML;
    if (loads[i].kind == LoadKind::kE) {
      h = h + f * loads[i].inertiaH;
      m = m + f * loads[i].inertiaM;
      hL = hL + f * loads[i].inertiaHL;
      mL = mL + f * loads[i].inertiaML;
    }
  }
  c.VD = static_cast<double>(v);
  c.upliftD = static_cast<double>(u);
  c.HD = static_cast<double>(h);
  c.MD = static_cast<double>(m);
  c.HLD = static_cast<double>(hL);
  c.MLD = static_cast<double>(mL);
  c.eD.reset();
  c.eLD.reset();
  if (c.VD != 0) {
    c.eD = static_cast<double>(static_cast<Extended>(c.MD) / c.VD);
    c.eLD = static_cast<double>(static_cast<Extended>(c.MLD) / c.VD);
  }
}

// Two values of at most 2^62 add up to at most 2^63, which still fits in 64 bits, so add() can sum
// first and clamp afterwards.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 62;

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t p = 0;
  // The builtin returns true when the product does not fit in 64 bits; a product that fits but
  // passes the limit is clamped as well. 2^40 times 2^40 thus gives 2^62 instead of wrapping round
  // to 0.
  if (__builtin_mul_overflow(a, b, &p) || p > kSaturated) return kSaturated;
  return p;
}

}  // namespace

std::string_view loadKindName(LoadKind kind) {
  switch (kind) {
    case LoadKind::kG1: return "G1";
    case LoadKind::kG2: return "G2";
    case LoadKind::kQ: return "Q";
    case LoadKind::kE: return "E";
  }
  return "";
}

// Compares with the names loadKindName gives, so the spellings are kept in one place. The match is
// exact: "g1" finds nothing.
std::optional<LoadKind> loadKindNamed(std::string_view name) {
  for (const LoadKind k : {LoadKind::kG1, LoadKind::kG2, LoadKind::kQ, LoadKind::kE}) {
    if (loadKindName(k) == name) return k;
  }
  return std::nullopt;
}

std::string_view psiTableName(PsiTable table) { return table == PsiTable::kNtc2018 ? "ntc2018" : "en1990"; }

std::optional<PsiTable> psiTableNamed(std::string_view name) {
  if (name == "ntc2018") return PsiTable::kNtc2018;
  if (name == "en1990") return PsiTable::kEn1990;
  return std::nullopt;
}

std::optional<Psi> tablePsi(PsiTable table, std::string_view category) {
  for (const PsiRow& r : rowsOf(table)) {
    // A category left to the designer returns the same empty result as an unknown one; the caller
    // cannot tell them apart from this alone.
    if (r.category == category) return r.psi;
  }
  return std::nullopt;
}

std::string psiCategories(PsiTable table) {
  std::string out;
  for (const PsiRow& r : rowsOf(table)) {
    // Leaves out the rows without psi, so the message offers only categories for which tablePsi
    // has values.
    if (!r.psi) continue;
    if (!out.empty()) out += ", ";
    out += r.category;
  }
  return out;
}

std::string_view combinationKindName(CombinationKind kind) {
  switch (kind) {
    case CombinationKind::kSlu: return "SLU";
    case CombinationKind::kSlv: return "SLV";
    case CombinationKind::kSle: return "SLE";
    case CombinationKind::kEqu: return "EQU";
  }
  return "";
}

// The reference points into `load` and lives no longer than it does. Since names and sources are
// compared as one kind of text, a load named "wall" without a source and another whose source is
// "wall" belong together.
const std::string& sourceOf(const LoadCase& load) { return load.source.empty() ? load.name : load.source; }

PermanentSources permanentSources(const std::vector<LoadCase>& loads) {
  PermanentSources out;
  out.of.assign(loads.size(), 0);
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (loads[i].kind != LoadKind::kG1 && loads[i].kind != LoadKind::kG2) continue;
    const auto at = std::find(out.names.begin(), out.names.end(), sourceOf(loads[i]));
    // For a source not met before, the distance is names.size(), which is exactly the index it
    // takes when pushed below. The distance and the test for the end both have to come before
    // push_back, which may invalidate `at`.
    out.of[i] = static_cast<std::size_t>(at - out.names.begin());
    if (at == out.names.end()) {
      out.names.push_back(sourceOf(loads[i]));
      out.loads.emplace_back();
    }
    out.loads[out.of[i]].push_back(i);
  }
  return out;
}

void CombinationSet::add(Block block) {
  // The choices of the units are independent, so the count is their product: two sources with two
  // choices each and one variable action with two give 2 * 2 * 2 = 8. A unit with one choice
  // changes nothing, and a block without units counts 1.
  std::uint64_t count = 1;
  for (const Unit& u : block.units) count = saturatingProduct(count, u.choices.size());
  block.count = count;
  size_ = std::min(size_ + count, kSaturated);
  blocks_.push_back(std::move(block));
}

CombinationSet::CombinationSet(const std::vector<LoadCase>& loads, const DesignCode& code, ResistanceFactors seismicR) {
  std::vector<std::size_t> variables, seismic, alongB, alongL;
  std::vector<std::size_t> vertical;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (loads[i].kind == LoadKind::kQ) variables.push_back(i);
    if (loads[i].kind != LoadKind::kE) continue;
    if (loads[i].verticalInertia) {
      vertical.push_back(i);
      continue;
    }
    seismic.push_back(i);
    if (loads[i].direction == SeismicDirection::kB) alongB.push_back(i);
    if (loads[i].direction == SeismicDirection::kL) alongL.push_back(i);
  }
  // The 100/30 rule where the earthquake comes in two directions.
  const bool directions = !alongB.empty() || !alongL.empty();
  const PermanentSources permanent = permanentSources(loads);
  const std::vector<std::vector<std::size_t>>& sources = permanent.loads;
  const std::vector<std::string>& sourceNames = permanent.names;
  const bool hasVariables = !variables.empty();
  // Permanent sources at fixed factors (SLV and SLE: 1).
  const auto fixedSources = [&](Block& b) {
    for (std::size_t s = 0; s < sources.size(); ++s) {
      Unit u{sources[s], {Choice{std::vector<double>(sources[s].size(), 1.0), LoadRole::kPresent}}, true, sourceNames[s]};
      b.units.push_back(std::move(u));
    }
  };
  const auto seismicAt = [&](Block& b, double factor, LoadRole role) {
    if (seismic.empty()) return;
    b.units.push_back(Unit{seismic, {Choice{std::vector<double>(seismic.size(), factor), role}}, false, "E"});
  };
  // The vertical inertia in a seismic combination: downwards and upwards.
  const auto verticalAt = [&](Block& b) {
    if (vertical.empty()) return;
    Unit u{vertical,
           {Choice{std::vector<double>(vertical.size(), 1.0), LoadRole::kPositive},
            Choice{std::vector<double>(vertical.size(), -1.0), LoadRole::kNegative}},
           false, "kv"};
    u.signed_ = true;
    b.units.push_back(std::move(u));
  };
  // A variable action that is `lead`, or else `present` at factor `f` (one
  // choice when f is the absent factor), or absent.
  // `leftOut`: absent only, where its presence would repeat another
  // combination (an action at psi_0 = 1 beside a leading one at psi_0 = 1),
  // and named absent: the combination is not the one where it has no part.
  const auto variable = [&](Block& b, std::size_t i, double f, double absent, bool canBePresent, LoadRole presentRole,
                            bool leftOut = false) {
    Unit u{{i}, {}, false, loads[i].name};
    if (canBePresent && f != absent) u.choices.push_back(Choice{{f}, presentRole});
    // Absent by choice, or without one (no part in the combination).
    u.choices.push_back(Choice{{absent}, u.choices.empty() && !leftOut ? LoadRole::kNone : LoadRole::kAbsent});
    b.units.push_back(std::move(u));
  };

  for (const Combination& set : code.combinations) {
    const ActionFactors& a = set.actions;
    const double leadFactor = a.QUnfavourable;
    std::vector<std::optional<std::size_t>> leads(variables.begin(), variables.end());
    leads.push_back(std::nullopt);
    for (const std::optional<std::size_t>& lead : leads) {
      Block b;
      b.kind = CombinationKind::kSlu;
      b.factors = set;
      b.prefix = set.name;
      b.lead = lead;
      b.variables = hasVariables;
      for (std::size_t s = 0; s < sources.size(); ++s) {
        Unit u{sources[s], {}, true, sourceNames[s]};
        Choice unf{{}, LoadRole::kUnfavourable}, fav{{}, LoadRole::kFavourable};
        for (const std::size_t i : sources[s]) {
          const bool g1 = loads[i].kind == LoadKind::kG1;
          unf.factors.push_back(g1 ? a.G1Unfavourable : a.G2Unfavourable);
          fav.factors.push_back(g1 ? a.G1Favourable : a.G2Favourable);
        }
        const bool same = unf.factors == fav.factors;
        u.choices.push_back(std::move(unf));
        if (!same) u.choices.push_back(std::move(fav));
        b.units.push_back(std::move(u));
      }
      const double leadCompanion = lead ? decimalProduct(a.QUnfavourable, loads[*lead].psi.psi0) : 0.0;
      for (const std::size_t i : variables) {
        if (lead && i == *lead) {
          b.units.push_back(Unit{{i}, {Choice{{leadFactor}, LoadRole::kLeading}}, false, loads[i].name});
          continue;
        }
        const double companion = decimalProduct(a.QUnfavourable, loads[i].psi.psi0);
        // At psi_0 = 1 a companion is at the leading factor: with two such
        // actions, the combination led by the first of them is the same as
        // the one led by the second.
        const bool duplicate = lead && i < *lead && companion == leadFactor && leadCompanion == leadFactor;
        variable(b, i, companion, a.QFavourable, lead.has_value() && !duplicate, LoadRole::kCompanion, duplicate);
      }
      seismicAt(b, 0.0, LoadRole::kNone);
      add(std::move(b));
    }
  }

  if (directions) {
    // E_lead at +-1 with E_other at +-0.3: "SLV/+EB-0.3EL".
    const auto seismicBlock = [&](const std::vector<std::size_t>& lead, const std::vector<std::size_t>& other,
                                  const char* leadName, const char* otherName, double sense, double otherSense) {
      Block b;
      b.kind = CombinationKind::kSlv;
      b.prefix = std::string("SLV/") + (sense > 0 ? "+" : "-") + leadName;
      if (!other.empty()) b.prefix += std::string(otherSense > 0 ? "+" : "-") + "0.3" + otherName;
      b.factors = Combination{b.prefix, ActionFactors{}, SoilFactors{}, seismicR};
      b.variables = hasVariables;
      fixedSources(b);
      for (const std::size_t i : variables) variable(b, i, loads[i].psi.psi2, 0.0, true, LoadRole::kPresent);
      const LoadRole leadRole = sense > 0 ? LoadRole::kPositive : LoadRole::kNegative;
      b.units.push_back(Unit{lead, {Choice{std::vector<double>(lead.size(), sense), leadRole}}, false, leadName});
      if (!other.empty()) {
        const LoadRole otherRole = otherSense > 0 ? LoadRole::kPositive : LoadRole::kNegative;
        const double factor = otherSense * 0.3;
        b.units.push_back(Unit{other, {Choice{std::vector<double>(other.size(), factor), otherRole}}, false, otherName});
      }
      verticalAt(b);
      add(std::move(b));
    };
    for (const bool leadB : {true, false}) {
      const std::vector<std::size_t>& lead = leadB ? alongB : alongL;
      const std::vector<std::size_t>& other = leadB ? alongL : alongB;
      if (lead.empty()) continue;
      for (const double sense : {1.0, -1.0}) {
        for (const double otherSense : {1.0, -1.0}) {
          if (other.empty() && otherSense < 0) continue;
          seismicBlock(lead, other, leadB ? "EB" : "EL", leadB ? "EL" : "EB", sense, otherSense);
        }
      }
    }
  } else if (!seismic.empty()) {
    for (const double sense : {1.0, -1.0}) {
      Block b;
      b.kind = CombinationKind::kSlv;
      b.prefix = sense > 0 ? "SLV/E+" : "SLV/E-";
      b.factors = Combination{b.prefix, ActionFactors{}, SoilFactors{}, seismicR};
      b.variables = hasVariables;
      fixedSources(b);
      for (const std::size_t i : variables) variable(b, i, loads[i].psi.psi2, 0.0, true, LoadRole::kPresent);
      seismicAt(b, sense, sense > 0 ? LoadRole::kPositive : LoadRole::kNegative);
      verticalAt(b);
      add(std::move(b));
    }
  }

  // The factor vectors a serviceability block may take, unit by unit, as
  // the blocks below form them: the permanent sources at 1, each variable
  // action at `lead`'s factor if it leads, else present at its own or
  // absent, E absent.
  using Allowed = std::vector<std::vector<std::vector<double>>>;
  const auto sleAllowed = [&](std::optional<std::size_t> lead, double leadFactor, bool frequent) {
    Allowed a;
    for (std::size_t src = 0; src < sources.size(); ++src) a.push_back({std::vector<double>(sources[src].size(), 1.0)});
    for (const std::size_t i : variables) {
      if (lead && i == *lead) {
        a.push_back({{leadFactor}});
      } else {
        const double present = frequent || !lead ? loads[i].psi.psi2 : loads[i].psi.psi0;
        a.push_back(present != 0 ? std::vector<std::vector<double>>{{present}, {0.0}}
                                 : std::vector<std::vector<double>>{{0.0}});
      }
    }
    if (!seismic.empty()) a.push_back({std::vector<double>(seismic.size(), 0.0)});
    return a;
  };
  // `b` without the combinations another block forms (`other`, unit by
  // unit): a product less a product is a union of products, the first unit
  // where a combination leaves `other` deciding which; each added.
  const auto addWithout = [&](const Block& b, const std::vector<Allowed>& others) {
    std::vector<Block> pending{b};
    for (const Allowed& other : others) {
      std::vector<Block> kept;
      for (const Block& block : pending) {
        if (other.size() != block.units.size()) {
          kept.push_back(block);
          continue;
        }
        const auto inOther = [&](std::size_t u, const Choice& c) {
          return std::find(other[u].begin(), other[u].end(), c.factors) != other[u].end();
        };
        bool overlaps = true;
        for (std::size_t u = 0; u < block.units.size() && overlaps; ++u) {
          bool any = false;
          for (const Choice& c : block.units[u].choices) any = any || inOther(u, c);
          overlaps = any;
        }
        if (!overlaps) {
          kept.push_back(block);
          continue;
        }
        for (std::size_t j = 0; j < block.units.size(); ++j) {
          Block part = block;
          bool empty = false;
          for (std::size_t u = 0; u <= j && !empty; ++u) {
            std::vector<Choice> choices;
            for (const Choice& c : block.units[u].choices) {
              if (inOther(u, c) == (u < j)) choices.push_back(c);
            }
            empty = choices.empty();
            part.units[u].choices = std::move(choices);
          }
          if (!empty) kept.push_back(std::move(part));
        }
      }
      pending = std::move(kept);
    }
    for (Block& block : pending) add(std::move(block));
  };

  // Serviceability. Without a leading action the characteristic and the
  // frequent combinations are quasi-permanent ones, formed once there; a
  // characteristic one that another family forms too (an action at psi_2 =
  // 1, psi 0.7/1/1, the others absent) is formed there alone.
  const auto sleBlock = [&](SleKind kind, const std::string& name, std::optional<std::size_t> lead) {
    Block b;
    b.kind = CombinationKind::kSle;
    b.sle = kind;
    b.prefix = name;
    b.lead = lead;
    b.variables = hasVariables;
    b.factors = Combination{name, ActionFactors{}, SoilFactors{}, ResistanceFactors{}};
    fixedSources(b);
    for (const std::size_t i : variables) {
      const Psi& psi = loads[i].psi;
      if (lead && i == *lead) {
        const double f = kind == SleKind::kFrequent ? psi.psi1 : 1.0;
        b.units.push_back(Unit{{i}, {Choice{{f}, LoadRole::kLeading}}, false, loads[i].name});
      } else if (kind == SleKind::kCharacteristic) {
        const bool duplicate = i < *lead && psi.psi0 == 1.0 && loads[*lead].psi.psi0 == 1.0;
        variable(b, i, psi.psi0, 0.0, !duplicate, LoadRole::kCompanion, duplicate);
      } else {
        variable(b, i, psi.psi2, 0.0, true, LoadRole::kPresent);
      }
    }
    seismicAt(b, 0.0, LoadRole::kNone);
    if (kind != SleKind::kCharacteristic) {
      add(std::move(b));
      return;
    }
    // The frequent combination led by the same action (where it is formed)
    // and the quasi-permanent ones.
    std::vector<Allowed> others;
    const Psi& psi = loads[*lead].psi;
    if (psi.psi1 != psi.psi2) others.push_back(sleAllowed(lead, psi.psi1, true));
    others.push_back(sleAllowed(std::nullopt, 0.0, true));
    addWithout(b, others);
  };
  for (const std::size_t lead : variables) {
    sleBlock(SleKind::kCharacteristic, "SLE-characteristic/lead-" + loads[lead].name, lead);
  }
  for (const std::size_t lead : variables) {
    // psi_1 = psi_2: the quasi-permanent combination with the action present.
    if (loads[lead].psi.psi1 == loads[lead].psi.psi2) continue;
    sleBlock(SleKind::kFrequent, "SLE-frequent/lead-" + loads[lead].name, lead);
  }
  sleBlock(SleKind::kQuasiPermanent, "SLE-quasi-permanent", std::nullopt);
}

void CombinationSet::at(std::uint64_t index, const std::vector<LoadCase>& loads, ActionCombination& out) const {
  out.index = index;
  std::size_t k = 0;
  while (k + 1 < blocks_.size() && index >= blocks_[k].count) index -= blocks_[k++].count;
  const Block& b = blocks_[k];
  out.kind = b.kind;
  out.sle = b.sle;
  out.factors = b.factors;
  out.loadFactors.assign(loads.size(), 0.0);
  out.roles.assign(loads.size(), LoadRole::kNone);
  // The last unit's choice varies fastest.
  std::vector<std::size_t> chosen(b.units.size(), 0);
  for (std::size_t u = b.units.size(); u-- > 0;) {
    const std::uint64_t n = b.units[u].choices.size();
    chosen[u] = static_cast<std::size_t>(index % n);
    index /= n;
  }
  std::string favourable, absent, signs;
  bool anyChoice = false, anyFavourable = false, allFavourable = true;
  for (std::size_t u = 0; u < b.units.size(); ++u) {
    const Unit& unit = b.units[u];
    const Choice& c = unit.choices[chosen[u]];
    for (std::size_t j = 0; j < unit.loads.size(); ++j) {
      out.loadFactors[unit.loads[j]] = c.factors[j];
      out.roles[unit.loads[j]] = c.role;
    }
    if (unit.signed_) {
      signs += "/" + unit.label + (c.role == LoadRole::kNegative ? "-" : "+");
      continue;
    }
    // An action left out to avoid a repeat is named absent, choice or not.
    if (!unit.permanent && c.role == LoadRole::kAbsent && unit.choices.size() < 2) {
      absent += (absent.empty() ? "" : "+") + unit.label;
      continue;
    }
    if (unit.choices.size() < 2) continue;
    if (unit.permanent) {
      anyChoice = true;
      if (c.role == LoadRole::kFavourable) {
        anyFavourable = true;
        favourable += (favourable.empty() ? "" : "+") + unit.label;
      } else {
        allFavourable = false;
      }
    } else if (c.role == LoadRole::kAbsent) {
      absent += (absent.empty() ? "" : "+") + unit.label;
    }
  }
  out.name = b.prefix;
  if (b.kind == CombinationKind::kSlu) {
    out.name += !anyChoice || !anyFavourable ? "/G-unf" : allFavourable ? "/G-fav" : "/G-fav:" + favourable;
    if (b.variables) out.name += b.lead ? "/lead-" + loads[*b.lead].name : std::string("/no-Q");
  }
  out.name += signs;
  if (!absent.empty()) out.name += "/without-" + absent;
  formResultant(loads, out);
}

std::vector<ActionCombination> generateCombinations(const std::vector<LoadCase>& loads, const DesignCode& code) {
  const CombinationSet set(loads, code);
  // Holds the whole set in memory at once, unlike at(), which reuses one object; the caller has to
  // know that the set is small enough.
  std::vector<ActionCombination> out(static_cast<std::size_t>(set.size()));
  for (std::uint64_t i = 0; i < set.size(); ++i) set.at(i, loads, out[static_cast<std::size_t>(i)]);
  return out;
}

std::string factorsText(const std::vector<double>& factors, const std::vector<LoadCase>& loads) {
  std::string out;
  // Stops at the shorter of the two lists, so a combination not yet formed, with no factors, gives
  // an empty text.
  for (std::size_t i = 0; i < loads.size() && i < factors.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += loads[i].name + "=" + shortestText(factors[i]);
  }
  return out;
}

std::string factorsText(const ActionCombination& c, const std::vector<LoadCase>& loads) {
  return factorsText(c.loadFactors, loads);
}

}  // namespace korvanel::study
