// SPDX-License-Identifier: Apache-2.0
// formatReal: each behaviour a column of (value, width, decimals) -> text rows.
#include "console/format_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace korvanel {
namespace {

struct Row {
  double value;
  int width;
  int decimals;
  const char* text;
};

void expectRows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    EXPECT_EQ(formatReal(row.value, row.width, row.decimals), row.text)
        << "value " << row.value << " width " << row.width << " decimals " << row.decimals;
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatReal, ReportFields) {
  expectRows({
      {12.3456, 7, 3, " 12.346"},
      {3, 7, 3, "  3.000"},
      {0, 7, 3, "  0.000"},
      {-12.5, 7, 2, " -12.50"},
      {1202.13, 7, 2, "1202.13"},
      {20267.16, 7, 2, "20267.16"},
  });
}

TEST(FormatReal, HalvesInTheDigitStringRoundAwayFromZero) {
  expectRows({
      {0.125, 7, 2, "   0.13"},
      {0.0625, 7, 3, "  0.063"},
      {-0.0005, 7, 3, " -0.001"},
      {2.5, 7, 0, "      3"},
      {-2.5, 7, 0, "     -3"},
  });
}

TEST(FormatReal, NearTiesRoundTwice) {
  expectRows({
      // Below the tie by less than half a unit of the 17th decimal: becomes the tie.
      {0.1235, 7, 3, "  0.124"},
      // Further below the tie: rounded down.
      {2.675, 7, 2, "   2.67"},
      {1.005, 7, 2, "   1.00"},
  });
}

TEST(FormatReal, CarriesLengthenTheIntegerPart) {
  expectRows({
      {9.9996, 7, 3, " 10.000"},
      {99999.999, 7, 2, "100000.00"},
      {0.9995, 7, 3, "  1.000"},
      {9.5, 1, 0, "10"},
      {-9.9999, 7, 3, "-10.000"},
  });
}

TEST(FormatReal, SignComesFromTheSignBit) {
  expectRows({
      {-0.0, 7, 3, " -0.000"},
      {-0.0004, 7, 3, " -0.000"},
      {0.0004, 7, 3, "  0.000"},
      {-1e-310, 7, 2, "  -0.00"},
  });
}

TEST(FormatReal, WideValuesAreNeverCut) {
  expectRows({
      {1234567.891, 7, 2, "1234567.89"},
      {123456.789, 7, 2, "123456.79"},
      {1234.5678, 7, 3, "1234.568"},
      // Only 19 significant digits come from the value; the rest are zeros.
      {1e30, 7, 2, "1000000000000000020000000000000.00"},
      // The largest magnitude in fixed point: the double just below 2^120.
      {std::nextafter(0x1p120, 0.0), 7, 2, "1329227995784915725000000000000000000.00"},
  });
}

TEST(FormatReal, ExponentFormFrom2To120) {
  expectRows({
      {0x1p120, 7, 2, " 1.3E+0036"},
      {1e40, 7, 2, " 1.0E+0040"},
      {-2.5e37, 7, 2, "-2.5E+0037"},
      // Lead digit 1: the mantissa is positions 0 to m-1, position m dropped unrounded.
      {1.46e41, 7, 2, " 1.4E+0041"},
      {1.5e300, 7, 3, " 1.5E+0300"},
      {std::numeric_limits<double>::max(), 7, 2, " 1.8E+0308"},
      // Width 12 gives four mantissa digits; width 30 is capped at 18.
      {1e40, 12, 2, " 1.000E+0040"},
      {-2.5e37, 12, 2, "-2.500E+0037"},
      // The double 1e40 is 1.00000000000000003037e40.
      {1e40, 30, 2, "     1.00000000000000003E+0040"},
      {9.96e36, 7, 2, " 1.0E+0037"},
  });
}

TEST(FormatReal, SpecialValues) {
  expectRows({
      {kInf, 7, 2, "   +Inf"},
      {-kInf, 7, 3, "   -Inf"},
      {std::numeric_limits<double>::quiet_NaN(), 7, 2, "    Nan"},
      {-std::numeric_limits<double>::quiet_NaN(), 7, 2, "    Nan"},
      {kInf, 0, 2, "+Inf"},
  });
}

TEST(FormatReal, OtherWidthsAndDecimals) {
  expectRows({
      {3.14159, 0, 2, "3.14"},
      {3.14159, 10, 4, "    3.1416"},
      {3.14159, 7, 0, "      3"},
      {0.1, 0, 17, "0.10000000000000001"},
      {0.1, 0, 20, "0.10000000000000001000"},
      {1e-310, 7, 3, "  0.000"},
      {123.456, 2, 1, "123.5"},
  });
}

}  // namespace
}  // namespace korvanel
