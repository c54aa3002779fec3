// SPDX-License-Identifier: Apache-2.0
#include "study/csv.h"

#include <array>
#include <charconv>

#include "model/fields.h"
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
  // A column belongs to one of two tables: the index that stays at -1 marks the table it is not
  // in, and readers test `number` first.
  std::string_view name;
  int number = -1;  // in kResultFields, or
  int text = -1;    // in kResultTexts
};

// Looks through the numeric fields first, then the texts. A name found in neither comes back with
// both indices at -1, which everyColumnIsAField() turns into a build error instead of an empty
// column at run time.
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

// Both indices negative means that columnNamed found no match, so a misspelt entry of kColumnNames
// cannot get past the build.
constexpr bool everyColumnIsAField() {
  for (const Column& c : kColumns) {
    if (c.number < 0 && c.text < 0) return false;
  }
  return true;
}
static_assert(everyColumnIsAField(), "a CSV column names no field of the model");
// The check above catches a column without a field; this one catches the reverse. A field added to
// either table raises the sum, and the build stops until kColumnNames has its name too.
static_assert(kColumnNames.size() == kResultFields.size() + kResultTexts.size(), "every result field has a column");

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
void appendField(std::string& out, std::string_view text) {
  // Text without any of these four characters goes out as it is, so an empty text stays an empty
  // cell without quotes. Otherwise a"b,c is written as "a""b,c".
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

void appendNumber(std::string& out, double value) {
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so 32
  // always suffice and the error code needs no test. std::to_chars writes no terminating zero,
  // hence the append up to `end`.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

namespace {

// Each input gets its comma whether or not it was read, which keeps the later columns in place.
// With inputsRead = 3 the first three values are written and the remaining cells stay empty. The
// comma comes first, so the caller must already have written the leading cell.
void appendInputs(std::string& out, const FoundationCase& input, int inputsRead) {
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    out += ',';
    if (static_cast<int>(i) < inputsRead) appendNumber(out, input.*kInputFields[i].member);
  }
}

// The comma goes out before the test, so a result that the failed run did not reach leaves an
// empty cell and the columns after it do not shift. Numbers and texts are each tested against the
// site kept in their own table.
void appendResults(std::string& out, const PointResult& point) {
  const BearingResults& r = point.results;
  for (const Column& c : kColumns) {
    out += ',';
    if (c.number >= 0) {
      const ResultField& f = kResultFields[static_cast<std::size_t>(c.number)];
      if (isComputed(f.writtenAt, point.failure)) appendNumber(out, r.*f.member);
    } else {
      const ResultText& t = kResultTexts[static_cast<std::size_t>(c.text)];
      if (isComputed(t.knownBefore, point.failure)) appendField(out, r.*t.member);  // "Ir>Ir,crit ..." holds a comma
    }
  }
}

// A missing value becomes an empty cell, which a reader can tell from a computed 0.
void appendOptional(std::string& out, const std::optional<double>& value) {
  out += ',';
  if (value) appendNumber(out, *value);
}

// status, failed_at, warnings and, with a width search, RequiredB.
void appendTail(std::string& out, const PointResult& point, const std::optional<double>& requiredB,
                bool requiredWidth) {
  out += ',';
  out += std::to_string(point.failure.code);
  out += ',';
  // The site has a meaning only with a non-zero code; on success the cell stays empty.
  if (point.failure.code != 0) out += siteName(point.failure.site);
  out += ',';
  appendField(out, point.warnings);
  // `requiredWidth` must be the flag the header was made with, or rows and header differ by one
  // column. With the flag set and no width to give, the cell is there but empty.
  if (requiredWidth) appendOptional(out, requiredB);
  out += '\n';
}

// The text must begin with the four letters of "case": csvDesignHeader inserts its own column at
// position 4.
std::string headerStart() {
  std::string header = "case";
  for (const InputField& f : kInputFields) {
    header += ',';
    header += f.name;
  }
  return header;
}

// Starts with a comma, as appendResults does, so it can follow any header text directly. Both walk
// kColumns, which keeps names and values in the same order.
std::string resultNames() {
  std::string names;
  for (const Column& c : kColumns) {
    names += ',';
    names += c.name;
  }
  return names;
}

}  // namespace

std::string csvHeader(bool requiredWidth) {
  // The literal names the cells that appendCsvRow and appendTail write by hand; a change of order
  // here needs the same change there.
  std::string header = headerStart() + resultNames() + ",QlimMin,Utilisation,status,failed_at,warnings";
  if (requiredWidth) header += ",RequiredB";
  return header + '\n';
}

void appendCsvRow(std::string& out, std::string_view caseName, const PointResult& point, bool requiredWidth) {
  appendField(out, caseName);
  appendInputs(out, point.input, point.inputsRead);
  appendResults(out, point);
  out += ',';
  // QlimMin and Utilisation both need Qese, so they are written together or not at all. With Qese
  // = 150 and a lowest limit of 600 the utilisation is 0.25.
  if (isComputed(site::kQese + 1, point.failure)) {
    const double lowest = lowestLimit(point.results);
    appendNumber(out, lowest);
    out += ',';
    appendNumber(out, point.results.Qese / lowest);
  } else {
    // The comma before QlimMin is already out; this one opens the Utilisation cell, so both stay
    // empty.
    out += ',';
  }
  appendTail(out, point, point.requiredB, requiredWidth);
}

std::string csvDesignHeader(bool requiredWidth) {
  std::string header = headerStart();
  // Position 4 is just after "case", which gives "case,combination," and then the inputs.
  header.insert(4, ",combination");
  header += ",Fi_d,C_d,V_d,H_d,Vfav_d" + resultNames() + ",Rv_d,Ev_d,Uv,Rh_d,Eh_d,Uh,check,governing";
  header += ",status,failed_at,warnings";
  if (requiredWidth) header += ",RequiredB";
  return header + '\n';
}

// The cells follow csvDesignHeader one by one. The input columns show the characteristic values,
// not the inputs of the evaluated point, whose own part here is how many were read; the design
// values follow in columns of their own.
void appendDesignRow(std::string& out, std::string_view caseName, const FoundationCase& characteristic,
                     const CombinationResult& c, bool governing, const std::optional<double>& requiredB,
                     bool requiredWidth) {
  appendField(out, caseName);
  out += ',';
  appendField(out, c.combination.name);
  appendInputs(out, characteristic, c.point.inputsRead);
  for (const double v : {c.FiD, c.CD, c.VD, c.HD, c.VfavD}) {
    out += ',';
    appendNumber(out, v);
  }
  appendResults(out, c.point);
  appendOptional(out, c.RvD);
  appendOptional(out, c.EvD);
  appendOptional(out, c.Uv);
  appendOptional(out, c.RhD);
  appendOptional(out, c.EhD);
  appendOptional(out, c.Uh);
  out += c.passes ? ",pass," : ",fail,";
  out += governing ? '1' : '0';
  appendTail(out, c.point, requiredB, requiredWidth);
}

}  // namespace korvanel::study
