/*
 * Formats study points as CSV, one line per point under a header of the same layout. csvHeader and
 * appendCsvRow both walk kInputFields and then kColumns, so the names and the values stay aligned
 * as long as the fixed columns at the end are changed in both. Whether a cell is filled depends on
 * where the computation failed: isComputed compares the site of the column with the site of the
 * failure, and a value that was not reached leaves an empty cell. The caller must pass the same
 * requiredWidth to both functions.
 */
#include "study/study_csv.h"

#include <charconv>

#include "runtime/sites.h"
#include "study/study_fields.h"

namespace korvanel::study {
namespace {

// The computed columns after the inputs, each with the site that writes it.
struct Column {
  // Exactly one of the two member pointers below is set; appendCsvRow takes the text whenever
  // number is null.
  std::string_view name;
  double BearingResults::*number;        // or nullptr for a text
  std::string BearingResults::*text;     // or nullptr for a number
  site::Site writtenAt;
};

// FailureMode is written after the last checked operation.
constexpr site::Site kAfterIr = site::kIr + 1;

// The order here is the column order of the file. A new entry needs the site that writes its
// value, or the cell would be filled or left empty for the wrong failures.
const Column kColumns[] = {
    {"Kp", &BearingResults::Kp, nullptr, site::kKp},
    {"GamM", &BearingResults::GamM, nullptr, site::kIdealGamM},
    {"Nq", &BearingResults::Nq, nullptr, site::kNq},
    {"Nc", &BearingResults::Nc, nullptr, site::kNc},
    {"Ng", &BearingResults::Ng, nullptr, site::kNg},
    {"QlimIdeal", &BearingResults::QlimIdeal, nullptr, site::kQlimIdeal},
    {"Bred", &BearingResults::Bred, nullptr, site::kBred},
    {"m", &BearingResults::m, nullptr, site::kM},
    {"TanT", &BearingResults::TanT, nullptr, site::kTanT},
    {"Iq", &BearingResults::Iq, nullptr, site::kIq},
    {"Ic", &BearingResults::Ic, nullptr, site::kIc},
    {"Ig", &BearingResults::Ig, nullptr, site::kIg},
    {"QlimLoad", &BearingResults::QlimLoad, nullptr, site::kQlimLoad},
    {"Bq", &BearingResults::Bq, nullptr, site::kBq},
    {"Bc", &BearingResults::Bc, nullptr, site::kBc},
    {"Bg", &BearingResults::Bg, nullptr, site::kBg},
    {"QlimGround", &BearingResults::QlimGround, nullptr, site::kQlimGround},
    {"Qese", &BearingResults::Qese, nullptr, site::kQese},
    // The verdicts follow Qese without a checked operation between.
    {"VerdictIdeal", nullptr, &BearingResults::VerdictIdeal, site::kQese + 1},
    {"VerdictLoad", nullptr, &BearingResults::VerdictLoad, site::kQese + 1},
    {"VerdictGround", nullptr, &BearingResults::VerdictGround, site::kQese + 1},
    {"IrCrit", &BearingResults::IrCrit, nullptr, site::kIrCrit},
    {"Ir", &BearingResults::Ir, nullptr, site::kIr},
    {"SigPv", &BearingResults::SigPv, nullptr, site::kSigPv},
    {"SigPh", &BearingResults::SigPh, nullptr, site::kSigPh},
    {"SigPm", &BearingResults::SigPm, nullptr, site::kSigPm},
    {"E", &BearingResults::E, nullptr, site::kE},
    {"G", &BearingResults::G, nullptr, site::kG},
    {"FailureMode", nullptr, &BearingResults::FailureMode, kAfterIr},
};

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
void appendField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // A quote goes out twice: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void appendNumber(std::string& out, double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

std::string csvHeader(bool requiredWidth) {
  std::string header = "case";
  for (const InputField& f : kInputFields) {
    header += ',';
    header += f.name;
  }
  for (const Column& c : kColumns) {
    header += ',';
    header += c.name;
  }
  header += ",QlimMin,Utilisation,status,failed_at,warnings";
  if (requiredWidth) header += ",RequiredB";
  header += '\n';
  return header;
}

void appendCsvRow(std::string& out, std::string_view caseName, const PointResult& point, bool requiredWidth) {
  appendField(out, caseName);
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    out += ',';
    // Inputs after a failed read stay empty rather than showing a value the file never gave.
    if (static_cast<int>(i) < point.inputsRead) appendNumber(out, point.input.*kInputFields[i].member);
  }
  const BearingResults& r = point.results;
  for (const Column& c : kColumns) {
    out += ',';
    // Tested for each column instead of stopping at the first gap, because the columns do not
    // follow the order of computation: Ir stands before SigPv, although its site is the last
    // checked one. The comma is already out, so the row keeps its width.
    if (!isComputed(c.writtenAt, point.failure)) continue;
    if (c.number != nullptr) {
      appendNumber(out, r.*c.number);
    } else {
      appendField(out, r.*c.text);  // "Ir>Ir,crit ..." holds a comma
    }
  }
  out += ',';
  // The lowest limit needs all three limits and the utilisation needs Qese as well, so both wait
  // for the site after Qese.
  if (isComputed(site::kQese + 1, point.failure)) {
    const double lowest = lowestLimit(r);
    appendNumber(out, lowest);
    out += ',';
    appendNumber(out, r.Qese / lowest);
  } else {
    // The second of two empty cells, QlimMin and Utilisation.
    out += ',';
  }
  out += ',';
  out += std::to_string(point.failure.code);
  out += ',';
  if (point.failure.code != 0) out += failureSiteName(point.failure.site);
  out += ',';
  appendField(out, point.warnings);
  if (requiredWidth) {
    out += ',';
    // Empty when the search found no width; the other cells then describe the case at its own B.
    if (point.requiredB) appendNumber(out, *point.requiredB);
  }
  out += '\n';
}

}  // namespace korvanel::study
