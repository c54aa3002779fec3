// SPDX-License-Identifier: Apache-2.0
// The study tool's CSV read back for whole-run tests: rows, columns by name,
// and numbers as exactly as they were written.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace korvanel::testing {

// RFC 4180 with LF line ends.
using CsvRow = std::vector<std::string>;
inline std::vector<CsvRow> parseCsv(const std::string& text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  EXPECT_TRUE(row.empty() && field.empty()) << "the CSV does not end with a line end";
  return rows;
}

struct Table {
  std::map<std::string, std::size_t> column;
  std::vector<CsvRow> rows;
  const std::string& at(std::size_t row, const std::string& name) const {
    const auto it = column.find(name);
    if (it == column.end()) ADD_FAILURE() << "no column " << name;
    return rows.at(row).at(it->second);
  }
};

inline Table parseTable(const std::string& csv) {
  std::vector<CsvRow> rows = parseCsv(csv);
  Table table;
  if (rows.empty()) {
    ADD_FAILURE() << "no header";
    return table;
  }
  for (std::size_t i = 0; i < rows[0].size(); ++i) table.column[rows[0][i]] = i;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].size(), rows[0].size()) << "row " << i;
    table.rows.push_back(rows[i]);
  }
  return table;
}

// The first row whose `column` reads `value`.
inline std::size_t rowWhere(const Table& t, const std::string& column, const std::string& value) {
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.at(i, column) == value) return i;
  }
  ADD_FAILURE() << "no row with " << column << " " << value;
  return 0;
}

inline double number(const std::string& text) {
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << "not a number: '" << text << "'";
  return value;
}

}  // namespace korvanel::testing
