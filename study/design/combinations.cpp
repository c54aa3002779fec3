// SPDX-License-Identifier: Apache-2.0
#include "study/design/combinations.h"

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
  Extended v = 0, h = 0, m = 0;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    const Extended f = c.loadFactors[i];
    v = v + f * loads[i].V;
    h = h + f * loads[i].H;
    m = m + f * loads[i].M;
  }
  c.VD = static_cast<double>(v);
  c.HD = static_cast<double>(h);
  c.MD = static_cast<double>(m);
  if (c.VD != 0) c.eD = static_cast<double>(static_cast<Extended>(c.MD) / c.VD);
}

std::vector<std::size_t> variableLoads(const std::vector<LoadCase>& loads) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (loads[i].kind == LoadKind::kQ) out.push_back(i);
  }
  return out;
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
    if (r.category == category) return r.psi;
  }
  return std::nullopt;
}

std::string psiCategories(PsiTable table) {
  std::string out;
  for (const PsiRow& r : rowsOf(table)) {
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
  }
  return "";
}

std::vector<ActionCombination> generateCombinations(const std::vector<LoadCase>& loads, const DesignCode& code) {
  std::vector<ActionCombination> out;
  const std::vector<std::size_t> variables = variableLoads(loads);
  // The leading variable action of each group: each in turn, then none.
  std::vector<std::optional<std::size_t>> leads(variables.begin(), variables.end());
  leads.push_back(std::nullopt);

  for (const Combination& set : code.combinations) {
    for (const bool favourable : {false, true}) {
      for (const std::optional<std::size_t>& lead : leads) {
        if (variables.empty() && lead) continue;
        ActionCombination c;
        c.kind = CombinationKind::kSlu;
        c.factors = set;
        c.name = set.name + (favourable ? "/G-fav" : "/G-unf");
        if (!variables.empty()) c.name += lead ? "/lead-" + loads[*lead].name : std::string("/no-Q");
        const ActionFactors& a = set.actions;
        for (std::size_t i = 0; i < loads.size(); ++i) {
          const LoadCase& l = loads[i];
          double f = 0;
          switch (l.kind) {
            case LoadKind::kG1: f = favourable ? a.G1Favourable : a.G1Unfavourable; break;
            case LoadKind::kG2: f = favourable ? a.G2Favourable : a.G2Unfavourable; break;
            case LoadKind::kQ:
              f = !lead ? a.QFavourable : i == *lead ? a.QUnfavourable : decimalProduct(a.QUnfavourable, l.psi.psi0);
              break;
            case LoadKind::kE: f = 0; break;  // the seismic action has its own combination
          }
          c.loadFactors.push_back(f);
        }
        formResultant(loads, c);
        out.push_back(std::move(c));
      }
    }
  }

  bool seismic = false;
  for (const LoadCase& l : loads) seismic = seismic || l.kind == LoadKind::kE;
  if (seismic) {
    for (const double sense : {1.0, -1.0}) {
      ActionCombination c;
      c.kind = CombinationKind::kSlv;
      c.name = sense > 0 ? "SLV/E+" : "SLV/E-";
      c.factors = Combination{c.name, ActionFactors{}, SoilFactors{}, kSeismicResistance};
      for (const LoadCase& l : loads) {
        c.loadFactors.push_back(l.kind == LoadKind::kE ? sense : l.kind == LoadKind::kQ ? l.psi.psi2 : 1.0);
      }
      formResultant(loads, c);
      out.push_back(std::move(c));
    }
  }

  // Serviceability: characteristic and frequent with each leading variable
  // action (or none), quasi-permanent once.
  const auto sle = [&](const std::string& name, const std::optional<std::size_t>& lead, bool frequent) {
    ActionCombination c;
    c.kind = CombinationKind::kSle;
    c.name = name;
    c.factors = Combination{name, ActionFactors{}, SoilFactors{}, ResistanceFactors{}};
    for (std::size_t i = 0; i < loads.size(); ++i) {
      const LoadCase& l = loads[i];
      double f = l.kind == LoadKind::kE ? 0.0 : 1.0;
      if (l.kind == LoadKind::kQ) {
        if (lead && i == *lead) {
          f = frequent ? l.psi.psi1 : 1.0;
        } else {
          f = frequent || !lead ? l.psi.psi2 : l.psi.psi0;
        }
      }
      c.loadFactors.push_back(f);
    }
    formResultant(loads, c);
    out.push_back(std::move(c));
  };
  for (const bool frequent : {false, true}) {
    const std::string base = frequent ? "SLE-frequent" : "SLE-characteristic";
    if (variables.empty()) {
      sle(base, std::nullopt, frequent);
      continue;
    }
    for (const std::size_t lead : variables) sle(base + "/lead-" + loads[lead].name, lead, frequent);
  }
  sle("SLE-quasi-permanent", std::nullopt, false);
  return out;
}

std::string factorsText(const ActionCombination& c, const std::vector<LoadCase>& loads) {
  std::string out;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += loads[i].name + "=" + shortestText(c.loadFactors[i]);
  }
  return out;
}

}  // namespace korvanel::study
