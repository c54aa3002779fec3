// SPDX-License-Identifier: Apache-2.0
#include "study/output/csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/fields.h"
#include "study/core/fields.h"
#include "runtime/sites.h"

namespace korvanel::study {
namespace {

// The computed columns after the inputs, in the order of the CSV: the
// calculator's report from left to right and top to bottom. Each is a field
// of the model's tables, with the site that writes it.
constexpr std::array<std::string_view, 29> kColumnNames = {
    "Kp",     "GamM",         "Nq",          "Nc",           "Ng",         "QlimIdeal", "Bred", "m",
    "TanT",   "Iq",           "Ic",          "Ig",           "QlimLoad",   "Bq",        "Bc",   "Bg",
    "QlimGround", "Qese",     "VerdictIdeal", "VerdictLoad", "VerdictGround", "IrCrit", "Ir",   "SigPv",
    "SigPh",  "SigPm",        "E",           "G",            "FailureMode"};

// Indices into the model's tables (positions, not pointers, so that the
// check below is a constant expression under every build's options).
struct Column {
  std::string_view name;
  int number = -1;  // in kResultFields, or
  int text = -1;    // in kResultTexts
};

constexpr Column columnNamed(std::string_view name) {
  for (std::size_t i = 0; i < kResultFields.size(); ++i) {
    if (kResultFields[i].name == name) return {name, static_cast<int>(i), -1};
  }
  for (std::size_t i = 0; i < kResultTexts.size(); ++i) {
    if (kResultTexts[i].name == name) return {name, -1, static_cast<int>(i)};
  }
  return {name, -1, -1};
}

constexpr std::array<Column, kColumnNames.size()> columns() {
  std::array<Column, kColumnNames.size()> out{};
  for (std::size_t i = 0; i < kColumnNames.size(); ++i) out[i] = columnNamed(kColumnNames[i]);
  return out;
}

constexpr std::array<Column, kColumnNames.size()> kColumns = columns();

constexpr bool everyColumnIsAField() {
  for (const Column& c : kColumns) {
    if (c.number < 0 && c.text < 0) return false;
  }
  return true;
}
static_assert(everyColumnIsAField(), "a CSV column names no field of the model");
static_assert(kColumnNames.size() == kResultFields.size() + kResultTexts.size(), "every result field has a column");

// The text of each number of the row before, by its place in the row. In a
// sweep most numbers of a row have the bits of the number above them (the
// inputs not varied, the factors of an unchanged soil), and formatting a
// double as its shortest text is most of a row's cost: a number with the
// same bits as last time is copied, not formatted again. The text of equal
// bits is the same, so the bytes are those of formatting every number.
// One memo a thread: the rows a thread writes follow one another.
class RowBuffer;
// A number's text onto a row: a std::string, or the thread's row buffer.
void appendText(std::string& out, const char* text, std::size_t length) { out.append(text, length); }
void appendText(RowBuffer& out, const char* text, std::size_t length);

class NumberMemo {
 public:
  void startRow() { next_ = 0; }
  template <class Out>
  void append(Out& out, double value) {
    if (next_ == entries_.size()) {
      std::string text;
      appendNumber(text, value);
      out += std::string_view(text);
      return;
    }
    Entry& e = entries_[next_++];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (!e.set || e.bits != bits) {
      const char* end = std::to_chars(e.text, e.text + sizeof e.text, value).ptr;
      e.length = static_cast<std::uint8_t>(end - e.text);
      e.bits = bits;
      e.set = true;
    }
    appendText(out, e.text, e.length);
  }

 private:
  struct Entry {
    std::uint64_t bits = 0;
    bool set = false;
    std::uint8_t length = 0;
    char text[32];  // the longest shortest form of a double has 24 characters
  };
  std::array<Entry, 128> entries_{};
  std::size_t next_ = 0;
};

thread_local NumberMemo tNumbers;

// A thread's own T, for the memos below that hold strings. MinGW-w64's static
// runtime (the Windows build) frees a thread's emulated TLS while it runs the
// destructors of the thread's thread_local objects: a worker that ends after
// its rows then frees a block twice, now and then (a crash under Wine in about
// one run of ten of a project grid). There the T is made on the heap the first
// time and kept until the process ends, one for each worker; elsewhere it is
// an ordinary thread_local.
template <class T>
T& perThread() {
#if defined(_WIN32)
  thread_local T* made = nullptr;
  if (made == nullptr) made = new T();
  return *made;
#else
  thread_local T kept;
  return kept;
#endif
}

// The thread's buffer for a sweep row: room is made once a row for its
// longest possible text, then each piece is a plain store. A number's text
// (at most 32 bytes) is copied as 32 bytes and the end set after it.
class RowBuffer {
 public:
  void start(std::size_t longest) {
    if (data_.size() < longest) data_.resize(longest);
    n_ = 0;
  }
  RowBuffer& operator+=(char c) {
    data_[n_++] = c;
    return *this;
  }
  RowBuffer& operator+=(std::string_view text) {
    std::memcpy(data_.data() + n_, text.data(), text.size());
    n_ += text.size();
    return *this;
  }
  void appendShort(const char* text, std::size_t length) {
    std::memcpy(data_.data() + n_, text, 32);
    n_ += length;
  }
  std::string_view text() const { return {data_.data(), n_}; }

 private:
  std::vector<char> data_;
  std::size_t n_ = 0;
};


void appendText(RowBuffer& out, const char* text, std::size_t length) { out.appendShort(text, length); }

template <class Out>
void number(Out& out, double value) {
  tNumbers.append(out, value);
}

template <class Out>
void appendFieldTo(Out& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}


}  // namespace

void appendField(std::string& out, std::string_view text) { appendFieldTo(out, text); }

namespace {

// The case's name as a CSV field, escaped once for the rows of one case.
template <class Out>
void appendCaseName(Out& out, std::string_view name) {
  struct Memo {
    std::string name, field;
  };
  Memo& last = perThread<Memo>();
  if (name != last.name || last.field.empty()) {
    last.name.assign(name);
    last.field.clear();
    appendField(last.field, name);
  }
  out += std::string_view(last.field);
}

}  // namespace

namespace {

template <class Out>
void appendInputs(Out& out, const FoundationCase& input, int inputsRead, const CsvLayout& layout,
                  std::optional<double> cu) {
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    out += ',';
    if (static_cast<int>(i) < inputsRead) number(out, input.*kInputFields[i].member);
  }
  if (layout.analysis) {
    out += ',';
    if (cu) number(out, *cu);
  }
}


// The site that writes a column in the undrained analysis; 0 for the drained
// factors it leaves empty (Kp, Nq, Ng, GamM, m, TanT, Iq, Ig, Bq, Bg).
site::Site undrainedSite(std::string_view column) {
  struct Named {
    std::string_view name;
    site::Site where;
  };
  static constexpr Named kSites[] = {
      {"Nc", site::kUndrainedNc},           {"Bred", site::kUndrainedBred},
      {"Ic", site::kUndrainedIc},           {"Bc", site::kUndrainedGc},
      {"QlimIdeal", site::kUndrainedQlimIdeal}, {"QlimLoad", site::kUndrainedQlimLoad},
      {"QlimGround", site::kUndrainedQlimGround},
  };
  for (const Named& n : kSites) {
    if (n.name == column) return n.where;
  }
  return 0;
}

// The site that writes column `c` in `analysis`; 0 for a column it leaves
// empty. Qese, the verdicts and the rigidity check are the engine's steps 5
// and 6 in both analyses.
site::Site columnSite(const Column& c, Analysis analysis) {
  const site::Site engine = c.number >= 0 ? kResultFields[static_cast<std::size_t>(c.number)].writtenAt
                                          : kResultTexts[static_cast<std::size_t>(c.text)].knownBefore;
  if (analysis == Analysis::kDrained || engine >= site::kQese) return engine;
  return undrainedSite(c.name);
}

// The site that writes each column in each analysis, looked up once.
struct ColumnSites {
  std::array<site::Site, kColumns.size()> drained{}, undrained{};
};

const ColumnSites& columnSites() {
  static const ColumnSites sites = [] {
    ColumnSites s;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      s.drained[i] = columnSite(kColumns[i], Analysis::kDrained);
      s.undrained[i] = columnSite(kColumns[i], Analysis::kUndrained);
    }
    return s;
  }();
  return sites;
}

template <class Out>
void appendResults(Out& out, const PointResult& point) {
  const BearingResults& r = point.results;
  const auto& sites = point.analysis == Analysis::kUndrained ? columnSites().undrained : columnSites().drained;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const Column& c = kColumns[i];
    out += ',';
    const site::Site where = sites[i];
    if (where == 0 || !isComputedAt(where, point.failure.code, point.failure.site)) continue;
    if (c.number >= 0) {
      number(out, r.*kResultFields[static_cast<std::size_t>(c.number)].member);
    } else {
      // A text is escaped once ("Ir>Ir,crit ..." holds a comma) and copied
      // while the column's text stays the same.
      struct Escaped {
        std::string text, field;
      };
      std::array<Escaped, kResultTexts.size()>& last = perThread<std::array<Escaped, kResultTexts.size()>>();
      const std::string_view text = r.*kResultTexts[static_cast<std::size_t>(c.text)].member;
      Escaped& e = last[static_cast<std::size_t>(c.text)];
      if (e.text != text || e.field.empty()) {
        e.text.assign(text);
        e.field.clear();
        appendField(e.field, text);
      }
      out += std::string_view(e.field);
    }
  }
}

template <class Out>
void appendOptional(Out& out, const std::optional<double>& value) {
  out += ',';
  if (value) number(out, *value);
}

// status, failed_at, warnings and, with a width search, RequiredB.
// failed_at: the engine's site, or else why the verdict fails.
template <class Out>
void appendTail(Out& out, const PointResult& point, const std::optional<double>& requiredB,
                const CsvLayout& layout, std::string_view failedAt,
                const std::optional<double>& requiredL = std::nullopt) {
  out += ',';
  out += std::to_string(point.failure.code);
  out += ',';
  if (point.failure.code != 0) {
    out += siteName(point.failure.site);
  } else {
    out += failedAt;
  }
  out += ',';
  appendFieldTo(out, point.warnings);
  if (layout.requiredWidth) appendOptional(out, requiredB);
  if (layout.requiredWidth && layout.isolated) appendOptional(out, requiredL);
  out += '\n';
}

// case[,combination][,analysis], the inputs[,cu].
std::string headerStart(const CsvLayout& layout, bool combination) {
  std::string header = "case";
  if (combination) header += ",combination";
  if (layout.analysis) header += ",analysis";
  for (const InputField& f : kInputFields) {
    header += ',';
    header += f.name;
  }
  if (layout.analysis) header += ",cu";
  return header;
}

std::string resultNames() {
  std::string names;
  for (const Column& c : kColumns) {
    names += ',';
    names += c.name;
  }
  return names;
}

}  // namespace

std::string csvHeader(const CsvLayout& layout) {
  std::string header = headerStart(layout, false) + resultNames() + ",QlimMin,Utilisation,status,failed_at,warnings";
  if (layout.requiredWidth) header += ",RequiredB";
  return header + '\n';
}

void appendCsvRow(std::string& out, std::string_view caseName, const PointResult& point, const CsvLayout& layout) {
  tNumbers.startRow();
  // The longest row: the fixed columns (45 numbers of at most 32 bytes with
  // their commas, the engine's texts, the status and the site: 4096 is ample),
  // the case name and the warnings each escaped at most doubled, failed_at.
  RowBuffer& row = perThread<RowBuffer>();
  row.start(4096 + 2 * caseName.size() + 2 * point.warnings.size() + point.failedAt.size());
  appendCaseName(row, caseName);
  if (layout.analysis) {
    row += ',';
    row += analysisName(point.analysis);
  }
  appendInputs(row, point.input, point.inputsRead, layout, point.cu);
  appendResults(row, point);
  row += ',';
  if (isComputedAt(site::kQese + 1, point.failure.code, point.failure.site)) {
    const double lowest = lowestLimit(point.results);
    number(row, lowest);
    row += ',';
    number(row, point.results.Qese / lowest);
  } else {
    row += ',';
  }
  appendTail(row, point, point.requiredB, layout, point.failedAt);
  out += row.text();
}

std::string csvDesignHeader(const CsvLayout& layout) {
  std::string header = headerStart(layout, true) + ",Fi_d,C_d,V_d,H_d,Vfav_d";
  if (layout.analysis) header += ",cu_d";
  header += resultNames() + ",Rv_d,Ev_d,Uv,Rh_d,Eh_d,Uh,check,governing,status,failed_at,warnings";
  if (layout.requiredWidth) header += ",RequiredB";
  return header + '\n';
}

void appendDesignRow(std::string& out, std::string_view caseName, const FoundationCase& characteristic,
                     std::optional<double> cu, const CombinationResult& c, bool governing,
                     const std::optional<double>& requiredB, const CsvLayout& layout) {
  tNumbers.startRow();
  appendCaseName(out, caseName);
  out += ',';
  appendField(out, c.combination.name);
  if (layout.analysis) {
    out += ',';
    out += analysisName(c.analysis);
  }
  appendInputs(out, characteristic, c.point.inputsRead, layout, cu);
  // A case not read whole has no design values: its inputs were never set.
  const bool read = c.point.inputsRead == static_cast<int>(kInputFields.size());
  for (const double v : {c.FiD, c.CD, c.VD, c.HD, c.VfavD}) {
    out += ',';
    if (read) number(out, v);
  }
  if (layout.analysis) appendOptional(out, c.cuD);
  appendResults(out, c.point);
  if (read) {
    appendOptional(out, c.RvD);
    appendOptional(out, c.EvD);
    appendOptional(out, c.Uv);
    appendOptional(out, c.RhD);
    appendOptional(out, c.EhD);
    appendOptional(out, c.Uh);
  } else {
    out += ",,,,,,";
  }
  out += c.passes ? ",pass," : ",fail,";
  out += governing ? '1' : '0';
  appendTail(out, c.point, requiredB, layout, c.failedAt);
}

namespace {

// The weaker layer's columns: empty where no weaker layer was checked.
template <class Out>
void appendWeakerLayer(Out& out, const std::optional<WeakerLayerBearing>& w, const CsvLayout& layout) {
  if (!w) {
    out += layout.isolated ? ",,,,,,,,,," : ",,,,,,,,,";
    return;
  }
  out += ',';
  appendField(out, w->name);
  out += ',';
  out += analysisName(w->analysis);
  for (const double v : {w->z, w->width}) {
    out += ',';
    number(out, v);
  }
  if (layout.isolated) appendOptional(out, w->rectangle ? std::optional<double>(w->length) : std::nullopt);
  out += ',';
  number(out, w->sigmaV);
  appendOptional(out, w->QlimD);
  appendOptional(out, w->RD);
  out += ',';
  number(out, w->ED);
  appendOptional(out, w->U);
}

}  // namespace

std::string csvProjectHeader(const CsvLayout& layout) {
  std::string header = "case,combination,kind,analysis,factors";
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    if (isLoadField(i)) continue;
    header += ',';
    header += kInputFields[i].name;
  }
  header += ",cu,Fi_d,C_d,cu_d,V_d,H_d,M_d,e_d";
  if (layout.isolated) header += ",L,H_L_d,M_L_d,e_L_d,B_eff,L_eff,A_eff";
  header += ",Bred,k_h,z_q,z_g,z_c,Qlim_d,Rv_d,Ev_d,Uv,Rh_d,Eh_d,Uh";
  if (layout.weakerLayer) {
    header += layout.isolated ? ",layer_w,analysis_w,z_w,B_w,L_w,sigma_v_w,Qlim_w_d,Rv_w_d,Ev_w_d,Uv_w"
                              : ",layer_w,analysis_w,z_w,B_w,sigma_v_w,Qlim_w_d,Rv_w_d,Ev_w_d,Uv_w";
  }
  if (layout.overturning) header += ",Mstb_d,Mdst_d,Uo";
  header += ",U,method,q_net,z_influence,s_immediate,s_consolidation,s_total,s_adm,U_s,t90,check,governing,status,"
            "failed_at,warnings";
  if (layout.requiredWidth) header += layout.isolated ? ",RequiredB,RequiredL" : ",RequiredB";
  return header + '\n';
}

void appendProjectRow(std::string& out, std::string_view caseName, const FoundationCase& characteristic,
                      std::optional<double> cu, const CombinationResult& c, std::string_view factors, bool governing,
                      const std::optional<double>& requiredB, const CsvLayout& layout,
                      const SettlementCheck* settlement) {
  tNumbers.startRow();
  appendCaseName(out, caseName);
  out += ',';
  appendField(out, c.combination.name);
  out += ',';
  out += combinationKindName(c.kind);
  out += ',';
  out += analysisName(c.analysis);
  out += ',';
  appendField(out, factors);
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    if (isLoadField(i)) continue;
    out += ',';
    number(out, characteristic.*kInputFields[i].member);
  }
  appendOptional(out, cu);
  // The overturning of a wall's base takes no soil parameter and no width.
  const bool soil = c.kind != CombinationKind::kEqu;
  for (const double v : {c.FiD, c.CD}) appendOptional(out, soil ? std::optional<double>(v) : std::nullopt);
  appendOptional(out, c.cuD);
  for (const double v : {c.VD, c.HD, c.MD}) {
    out += ',';
    number(out, v);
  }
  appendOptional(out, c.eD);
  if (layout.isolated) {
    const bool rectangle = c.rectangleCase.has_value();
    appendOptional(out, rectangle ? std::optional<double>(c.rectangleCase->L) : std::nullopt);
    appendOptional(out, rectangle ? std::optional<double>(c.HLD) : std::nullopt);
    appendOptional(out, rectangle ? std::optional<double>(c.MLD) : std::nullopt);
    appendOptional(out, rectangle ? c.eLD : std::nullopt);
    // The effective footing, where the resultant leaves one.
    const RectangularResults& e = c.rectangle;
    const bool area = rectangle && e.Bp > 0 && e.Lp > 0 && std::isfinite(e.Ap);
    for (const double v : {e.Bp, e.Lp, e.Ap}) appendOptional(out, area ? std::optional<double>(v) : std::nullopt);
  }
  // The effective width once the engine (or, for SLE, the actions) formed it.
  const bool widthKnown =
      soil && !c.rectangleCase && (!c.checked || isComputed(site::kBred, c.point.failure));
  appendOptional(out, widthKnown ? std::optional<double>(c.point.results.Bred) : std::nullopt);
  appendOptional(out, c.kh);
  // The z factors stand beside the limit pressure they reduced.
  const bool kinematic = c.kh && c.QlimD;
  for (const double z : {c.kinematic.zq, c.kinematic.zg, c.kinematic.zc}) {
    appendOptional(out, kinematic ? std::optional<double>(z) : std::nullopt);
  }
  appendOptional(out, c.QlimD);
  if (c.checked) {
    const bool equ = c.kind == CombinationKind::kEqu;
    appendOptional(out, c.RvD);
    appendOptional(out, equ ? std::nullopt : std::optional<double>(c.EvD));
    appendOptional(out, c.Uv);
    appendOptional(out, c.RhD);
    appendOptional(out, equ ? std::nullopt : std::optional<double>(c.EhD));
    appendOptional(out, c.Uh);
    if (layout.weakerLayer) appendWeakerLayer(out, c.weaker, layout);
    if (layout.overturning) {
      appendOptional(out, c.MstbD);
      appendOptional(out, c.MdstD);
      appendOptional(out, c.Uo);
    }
    const double u = c.utilisation();
    appendOptional(out, std::isfinite(u) ? std::optional<double>(u) : std::nullopt);
    out += ",,,,,,,,,";  // no settlement
    out += c.passes ? ",pass," : ",fail,";
  } else if (settlement != nullptr) {
    out += ",,,,,,,";  // no resistance: R_v,d to U
    if (layout.weakerLayer) out += layout.isolated ? ",,,,,,,,,," : ",,,,,,,,,";
    if (layout.overturning) out += ",,,";
    const SettlementCheck& t = *settlement;
    out += ',';
    out += settlementMethodName(t.method);
    const bool computed = t.failedAt.empty();
    for (const double v : {t.immediate.qNet, t.depth, t.sImmediate, t.sConsolidation, t.sTotal}) {
      appendOptional(out, computed ? std::optional<double>(v) : std::nullopt);
    }
    appendOptional(out, std::optional<double>(t.sAdm));
    appendOptional(out, computed ? std::optional<double>(t.Us) : std::nullopt);
    appendOptional(out, t.t90);
    out += t.passes ? ",pass," : ",fail,";
  } else {
    out += ",,,,,,,,,,,,,,,,,,";
    if (layout.weakerLayer) out += layout.isolated ? ",,,,,,,,,," : ",,,,,,,,,";
    if (layout.overturning) out += ",,,";
  }
  out += governing ? '1' : '0';
  const std::optional<double> requiredL =
      requiredB && c.rectangleCase ? std::optional<double>(c.rectangleCase->L) : std::nullopt;
  appendTail(out, c.point, requiredB, layout,
             settlement != nullptr && !settlement->failedAt.empty() ? std::string_view(settlement->failedAt)
                                                                    : std::string_view(c.failedAt),
             requiredL);
}

std::string csvCombinationsHeader(bool isolated) {
  return isolated ? "combination,kind,factors,V_d,H_d,M_d,e_d,H_L_d,M_L_d,e_L_d\n"
                  : "combination,kind,factors,V_d,H_d,M_d,e_d\n";
}

void appendCombinationRow(std::string& out, const ActionCombination& c, std::string_view factors, bool isolated) {
  tNumbers.startRow();
  appendField(out, c.name);
  out += ',';
  out += combinationKindName(c.kind);
  out += ',';
  appendField(out, factors);
  for (const double v : {c.VD, c.HD, c.MD}) {
    out += ',';
    number(out, v);
  }
  appendOptional(out, c.eD);
  if (isolated) {
    for (const double v : {c.HLD, c.MLD}) {
      out += ',';
      number(out, v);
    }
    appendOptional(out, c.eLD);
  }
  out += '\n';
}

void startCsvRow() { tNumbers.startRow(); }
void appendCsvNumber(std::string& out, double value) { number(out, value); }
void appendCsvOptional(std::string& out, const std::optional<double>& value) { appendOptional(out, value); }

}  // namespace korvanel::study
