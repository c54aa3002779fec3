// SPDX-License-Identifier: Apache-2.0
// The study's core on its own: value and range parsing with its overflow
// guards, the grid's points, the case-file warnings and the warnings table.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "study/core/case_file.h"
#include "study/core/fields.h"
#include "study/core/grid.h"
#include "study/core/values.h"
#include "study/core/warnings.h"

namespace korvanel::study {
namespace {

// "1 2" and "1,5" begin with a valid number, so the whole text must be consumed. 1e400 is well
// formed but lies above the largest double, about 1.8e308.
TEST(Values, ReadLikeThePromptsAndRefuseWhatThePromptsRefuse) {
  struct Row {
    const char* text;
    bool ok;
    double value;
  };
  const Row rows[] = {
      {"3", true, 3},     {"0.25", true, 0.25}, {"-2e1", true, -20}, {"nan", false, 0},
      {"inf", false, 0},  {"0x10", false, 0},   {"1e400", false, 0}, {"", false, 0},
      {"1 2", false, 0},  {"1,5", false, 0},
  };
  for (const Row& row : rows) {
    double value = 0;
    std::string error;
    EXPECT_EQ(readValue(row.text, value, error), row.ok) << row.text;
    if (row.ok) {
      EXPECT_EQ(value, row.value) << row.text;
    }
  }
  double value = 0;
  std::string error;
  EXPECT_FALSE(readPositive("0", value, error));
  EXPECT_FALSE(readPositive("-1", value, error));
  EXPECT_TRUE(readPositive("1e-300", value, error));
  // A 309-digit number is refused without being echoed whole.
  EXPECT_FALSE(readValue(std::string(400, '9'), value, error));
  EXPECT_LT(error.size(), 100u) << error;
}

// Adding 0.1 three times in binary gives 0.30000000000000004, which is past 0.3 and would lose the
// last value. The first row therefore demands three values, the last written "0.3".
TEST(Values, RangesAreExactDecimalsAndRefuseWhatDoesNotFit) {
  struct Row {
    const char* range;
    const char* error;  // "" when the range is accepted
    std::size_t count;
    const char* last;
    // The last value reached when the steps miss TO, else "". For 0:1:0.3 the values are 0, 0.3,
    // 0.6 and 0.9; the next, 1.2, passes 1, so this is "0.9".
    const char* stopsShortAt;
  };
  const Row rows[] = {
      {"0.1:0.3:0.1", "", 3, "0.3", ""},
      {"2:1:-0.5", "", 3, "1.0", ""},
      {"1:1:5", "", 1, "1", ""},
      {"0:1:0.3", "", 4, "0.9", "0.9"},
      {"10:0.25:-0.05", "", 196, "0.25", ""},
      // Before: signed overflow in the rescaling gave B = -0.6.
      {"126765060022822940149670320537:126765060022822940149670320537:0.0000000000000000000000000000001",
       "38 digits", 0, "", ""},
      {"0:170141183460469231731687303715884105727:1", "more than 1000000 values", 0, "", ""},
      {"-170141183460469231731687303715884105727:170141183460469231731687303715884105727:1", "38 digits", 0, "", ""},
      {"0:999999999999999999999999999999999999999:1", "plain decimals", 0, "", ""},
      {"0:1:0", "must not be zero", 0, "", ""},
      {"1:0:1", "must be negative", 0, "", ""},
      {"0:1", "FROM:TO:STEP", 0, "", ""},
      {"0:2000000:1", "more than 1000000 values", 0, "", ""},
  };
  for (const Row& row : rows) {
    ValueList list;
    std::string error;
    const bool ok = expandRange(row.range, kMaxValuesPerVary, list, error);
    // Refused rows skip the list checks, since back() on an empty list is undefined.
    if (*row.error != '\0') {
      EXPECT_FALSE(ok) << row.range;
      EXPECT_NE(error.find(row.error), std::string::npos) << row.range << ": " << error;
      continue;
    }
    ASSERT_TRUE(ok) << row.range << ": " << error;
    EXPECT_EQ(list.values.size(), row.count) << row.range;
    EXPECT_EQ(list.texts.back(), row.last) << row.range;
    EXPECT_EQ(list.stopsShortAt, row.stopsShortAt) << row.range;
  }
}

TEST(Grid, PointCountIsOverflowSafeAndBounded) {
  std::uint64_t count = 0;
  EXPECT_TRUE(countPoints(3, {1000, 1000}, kMaxStudyPoints, count));
  EXPECT_EQ(count, 3'000'000u);
  // 10^12 fits in 64 bits, so it is the kMaxStudyPoints bound that refuses it, not an overflow.
  EXPECT_FALSE(countPoints(1, {1'000'000, 1'000'000}, kMaxStudyPoints, count));  // 10^12
  // The limit is the largest 64-bit value, so comparing a finished product could never refuse.
  // With a 64-bit size_t the product wraps to 2^64 - 4, which is under the limit; the overflow
  // itself has to be noticed.
  EXPECT_FALSE(countPoints(std::numeric_limits<std::size_t>::max(), {2, 2}, std::numeric_limits<std::uint64_t>::max(),
                           count));  // wraps around 2^64
}

// Every field, cu among them, reaches each point from the case, --set and
// --vary in that order; the first --vary varies fastest.
TEST(Grid, EachPointHasItsCaseTheSetsAndItsGridValues) {
  Grid grid;
  CaseFile c;
  c.input.B = 2;
  c.input.V = 100;
  // Both cases hold the same values, so only the address check on caseOf() below can tell which of
  // them a point came from.
  grid.cases = {c, c};
  // V has no --vary, so its 300 replaces the case's 100 at each point. The 40 for cu is overridden
  // by the varied list and shows only in the base point.
  grid.sets = {{*findStudyField("V"), 300}, {kFieldCu, 40}};
  std::string why;
  Vary b{*findStudyField("B"), {}}, cu{kFieldCu, {}};
  ASSERT_TRUE(expandList("1,3", kMaxValuesPerVary, b.values, why)) << why;
  ASSERT_TRUE(expandList("50,60,70", kMaxValuesPerVary, cu.values, why)) << why;
  grid.varies = {b, cu};
  ASSERT_EQ(grid.gridSize(), 6u);
  ASSERT_EQ(grid.pointCount(), 12u);
  struct Row {
    std::uint64_t point;
    double B, cu;
  };
  // With two B values and three cu values, a point is case x 6 + cu index x 2 + B index. Point 11
  // is 1 x 6 + 2 x 2 + 1: the second case, cu = 70, B = 3.
  for (const Row& row : {Row{0, 1, 50}, Row{1, 3, 50}, Row{2, 1, 60}, Row{5, 3, 70}, Row{6, 1, 50}, Row{11, 3, 70}}) {
    const StudyPoint p = grid.pointOf(row.point);
    EXPECT_EQ(p.input.B, row.B) << row.point;
    EXPECT_EQ(p.input.V, 300) << row.point;
    EXPECT_EQ(p.cu, row.cu) << row.point;
    EXPECT_EQ(fieldValue(p, kFieldCu), row.cu) << row.point;
    EXPECT_EQ(&grid.caseOf(row.point), &grid.cases[row.point / 6]) << row.point;
  }
  // The base point leaves out the grid values: B is the case's own 2 and cu the 40 from the sets,
  // and neither number is in the varied lists.
  const StudyPoint base = grid.basePointOf(1);
  EXPECT_EQ(base.input.B, 2);
  EXPECT_EQ(base.cu, 40);
}

TEST(CaseFile, WarnsOfWhatTheCalculatorReadsWithoutAWord) {
  const std::string fifteen = "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n0\n0\n";
  struct Row {
    const char* name;
    std::string text;
    const char* warnings;
  };
  // substr(5) drops the first "18.5" and its newline, so the long number takes the place of Gam1
  // and the count stays at fifteen. "\x1A" and "7" are separate literals because a hex escape
  // would otherwise take in the 7 as another digit.
  const Row rows[] = {
      {"complete", fifteen, ""},
      {"complete with labels and blank lines after", fifteen + "\n  \n", ""},
      {"thirteen numbers", "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n", "missing-values"},
      {"a sixteenth line", fifteen + "7\n", "extra-lines"},
      {"text after the end-of-input byte is not read", fifteen + "\x1A" + "7\n", ""},
      {"a 67-character number", std::string(66, '1') + "5\n" + fifteen.substr(5), "long-number:Gam1"},
  };
  for (const Row& row : rows) {
    CaseFile c;
    std::string message;
    ASSERT_TRUE(readCaseText("case.txt", row.text, c, message)) << row.name << ": " << message;
    EXPECT_EQ(c.warnings, row.warnings) << row.name;
  }
}

TEST(StudyWarnings, OneTableGivesEachItsCodeHelpAndWords) {
  std::set<std::string_view> codes;
  // The loop relies on the enumerators running from 0 without gaps. A warning placed after the one
  // named here is not checked until this bound moves.
  for (int i = 0; i <= static_cast<int>(Warning::kWeakerLayerWithin2B); ++i) {
    const Warning w = static_cast<Warning>(i);
    const WarningInfo& info = warningInfo(w);
    EXPECT_EQ(info.warning, w);
    EXPECT_TRUE(codes.insert(info.code).second) << info.code << " twice";
    EXPECT_FALSE(info.help.empty() || std::string_view(info.italian).empty() || std::string_view(info.english).empty())
        << info.code;
    // Every code is found again, in the help of its scope.
    const std::string list = [&] {
      std::string l;
      appendWarning(l, w, "V");
      return l;
    }();
    ASSERT_NE(findWarning(list), nullptr) << list;
    EXPECT_EQ(findWarning(list)->warning, w) << list;
    // The two spaces on either side make the search match the code as a whole column, not as part
    // of a longer code or of the help's wording.
    EXPECT_NE(warningsHelp(info.scope).find("  " + std::string(info.code) + "  "), std::string::npos) << info.code;
  }
  // A long number carries its field; the list is ';'-separated.
  std::string list;
  appendWarning(list, Warning::kEccentricBeyondSixth);
  appendWarning(list, Warning::kLongNumber, "Fi");
  EXPECT_EQ(list, "ecc>B/6;long-number:Fi");
  EXPECT_TRUE(hasWarning(list, Warning::kEccentricBeyondSixth));
  EXPECT_FALSE(hasWarning(list, Warning::kEccentricBeyondThird));
  EXPECT_EQ(findWarning("unknown"), nullptr);
}

}  // namespace
}  // namespace korvanel::study
