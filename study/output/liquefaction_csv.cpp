// SPDX-License-Identifier: Apache-2.0
// The CSV of a site's liquefaction check: a row per test reading.
#include <cmath>
#include <string>

#include "study/output/csv.h"

namespace korvanel::study {

std::string liquefactionCsv(const LiquefactionResult& r, double top, double bottom) {
  const bool cpt = r.test == PenetrationTest::kCpt;
  std::string out = cpt ? "depth,saturated,sigma_v,sigma_v_eff,r_d,CSR,q_t,I_c,FC,C_N,q_c1N,q_c1Ncs,MSF,K_sigma,CRR,FS_L,"
                          "liquefiable,e_v,I_L,class,s_liq,verdict\n"
                        : "depth,saturated,sigma_v,sigma_v_eff,r_d,CSR,N60,FC,C_N,N1_60,N1_60cs,MSF,K_sigma,CRR,FS_L,"
                          "liquefiable,e_v,I_L,class,s_liq,verdict\n";
  static const char* const kClasses[] = {"very-low", "low", "high", "very-high"};
  std::string verdict;
  for (std::size_t k = 0; k < kExclusionConditions && verdict.empty(); ++k) {
    if (r.conditions[k].evaluated && r.conditions[k].met) verdict = "excluded:" + std::to_string(k + 1);
  }
  if (verdict.empty()) {
    verdict = liquefiableWithin(r, top, bottom) ? "fail"
              : !r.covered()                   ? "not-covered"
              : r.settlementExceeds()           ? "settlement"
                                                : "pass";
  }
  for (const LiquefactionPoint& p : r.points) {
    startCsvRow();
    appendCsvNumber(out, p.depth);
    out += p.saturated ? ",1" : ",0";
    for (const double v : {p.sigmaV, p.sigmaVe, p.rd}) {
      out += ',';
      appendCsvNumber(out, v);
    }
    // Above the water table nothing is computed beyond the stresses.
    const bool computed = p.saturated && p.sigmaVe > 0 && (!cpt || p.Ic > 0);
    const auto opt = [&](double v) { appendCsvOptional(out, computed ? std::optional<double>(v) : std::nullopt); };
    opt(p.CSR);
    if (cpt) {
      opt(p.qt);
      opt(p.Ic);
    } else {
      opt(p.N60);
    }
    for (const double v : {p.FC, p.CN, p.penetration, p.clean, p.MSF, p.Ksigma}) opt(v);
    // A reading too dense for CRR to be a number is written as its class, as
    // its FS_L then is; a clay-like one (I_c >= 2.6) is not susceptible and
    // has no FS_L.
    const bool dense = computed && !std::isfinite(p.CRR);
    if (dense) {
      out += ",dense";
    } else {
      opt(p.CRR);
    }
    if (dense || (computed && !std::isfinite(p.FS))) {
      out += ",dense";
    } else if (computed && !p.susceptible) {
      out += ",not-susceptible";
    } else {
      opt(p.FS);
    }
    out += p.liquefiable ? ",1," : ",0,";
    appendCsvNumber(out, p.ev);
    out += ',';
    appendCsvNumber(out, r.IL);
    out += ',';
    out += kClasses[liquefactionClass(r.IL)];
    out += ',';
    appendCsvNumber(out, r.settlement);
    out += ',';
    out += verdict;
    out += '\n';
  }
  return out;
}

}  // namespace korvanel::study
