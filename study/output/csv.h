// SPDX-License-Identifier: Apache-2.0
// The CSV of a study: RFC 4180, LF line ends, "." decimals, one header row,
// one row per case and grid point. Every number is the stored double in the
// shortest text that reads back to the same double.
#pragma once

#include <string>
#include <optional>
#include <string_view>

#include "study/core/evaluate.h"
#include "study/core/values.h"
#include "study/design/limit_state.h"
#include "study/design/liquefaction.h"

namespace korvanel::study {

// What a study's CSV holds beyond the calculator's columns.
struct CsvLayout {
  bool requiredWidth = false;  // the column RequiredB, last
  bool analysis = false;       // the columns analysis (after case or combination) and cu (after BsuL)
  bool overturning = false;    // a retaining wall: Mstb_d, Mdst_d and Uo after Uh
  // A layered soil: the weaker layer's bearing after Uh (before the
  // overturning): layer_w, analysis_w, z_w, B_w, sigma_v_w, Qlim_w_d,
  // Rv_w_d, Ev_w_d, Uv_w.
  bool weakerLayer = false;
  // An isolated footing: after e_d its length and second direction, L,
  // H_L_d, M_L_d, e_L_d, and the effective footing B_eff, L_eff, A_eff
  // (Bred empty); L_w after B_w; RequiredL after RequiredB.
  bool isolated = false;
};

// The header row, LF-terminated.
std::string csvHeader(const CsvLayout& layout);

// Appends one row for `point` of the case named `caseName`.
void appendCsvRow(std::string& out, std::string_view caseName, const PointResult& point, const CsvLayout& layout);

// With a limit-state code: the header, and the row of one combination of a
// point (its characteristic inputs, its design values, the engine on the
// design case, the checks).
// With the analysis columns, cu_d follows Vfav_d.
std::string csvDesignHeader(const CsvLayout& layout);
void appendDesignRow(std::string& out, std::string_view caseName, const FoundationCase& characteristic,
                     std::optional<double> cu, const CombinationResult& combination, bool governing,
                     const std::optional<double>& requiredB, const CsvLayout& layout);

// A project's combinations: the header, and the row of one combination of a
// point: its name, kind and load factors, the soil and foundation (not the
// loads, which the combination gives), the design actions and the engine's
// design values, the kinematic factors (SLV) and the checks. An SLE
// combination has its actions and effective width, and no check.
std::string csvProjectHeader(const CsvLayout& layout);
// An SLE combination checked for settlement has a row per method, `settlement`
// that method's check.
void appendProjectRow(std::string& out, std::string_view caseName, const FoundationCase& characteristic,
                      std::optional<double> cu, const CombinationResult& c, std::string_view factors, bool governing,
                      const std::optional<double>& requiredB, const CsvLayout& layout,
                      const SettlementCheck* settlement = nullptr);
// The combinations alone (--list-combinations): name, kind, factors, V_d,
// H_d, M_d, e_d.
// A number as every CSV of the study writes it (the shortest text that
// reads back to the same double, a row's repeats copied), after a comma in
// the optional form, empty when there is none; a row's first number after
// startCsvRow.
void startCsvRow();
void appendCsvNumber(std::string& out, double value);
void appendCsvOptional(std::string& out, const std::optional<double>& value);

// The liquefaction check of a site, a row per test reading (liquefaction_csv.cpp): its stresses,
// r_d and CSR; the CPT's q_t, I_c, FC, C_N, q_c1N and q_c1Ncs or the SPT's
// N60, FC, C_N, (N1)60 and (N1)60cs; MSF, K_sigma, CRR_7.5, FS_L and
// whether it is liquefiable; on every row, the site's I_L, its class, and
// the verdict of the footing whose failure surface reaches `bottom` below
// the ground surface from its base at `top`: excluded (with the condition),
// pass or fail.
std::string liquefactionCsv(const LiquefactionResult& r, double top, double bottom);

// An isolated footing's add H_L_d, M_L_d and e_L_d.
std::string csvCombinationsHeader(bool isolated = false);
void appendCombinationRow(std::string& out, const ActionCombination& c, std::string_view factors,
                          bool isolated = false);

// Appends a text field: RFC 4180 quotes a field with a comma, a quote or a
// line break, and doubles its quotes.
void appendField(std::string& out, std::string_view text);

}  // namespace korvanel::study
