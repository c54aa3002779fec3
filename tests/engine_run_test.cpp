// SPDX-License-Identifier: Apache-2.0
// The whole job through the real binary: the worked example byte for byte,
// every input that makes the arithmetic fail, and the report's layout edges.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

// Gam1, Gam2, GamW, omega, ko, ni, ecc, V, H, Fi, Zw, B, D, C, BsuL.
using Answers = std::array<std::string, 15>;
const Answers kWorked = {"18.5", "18.5", "10", "4", "0.45", "0.35", "0.1", "550",
                         "50",   "32",   "10", "2", "1.5",  "0",    "0"};
enum Field { Gam1, Gam2, GamW, omega, ko, ni, ecc, V, H, Fi, Zw, B, D, C, BsuL };

std::string input(const Answers& answers) {
  std::string text;
  for (const std::string& a : answers) text += a + "\n";
  return text + "\n";  // the final Enter
}

Answers worked(std::vector<std::pair<Field, const char*>> changes) {
  Answers answers = kWorked;
  for (const auto& [field, value] : changes) answers[field] = value;
  return answers;
}

// Splits the output after the dialogue into its CR LF lines.
std::vector<std::string> reportLines(const std::string& output) {
  const std::string dialogue = std::string(kHeading) + allPrompts();
  std::vector<std::string> lines;
  std::size_t at = dialogue.size();
  while (at < output.size()) {
    const std::size_t end = output.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(output.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

const std::string kSeparator(70, '_');

TEST(WorkedExample, WholeOutputByteForByte) {
  const std::string expected =
      std::string(kHeading) + allPrompts() +
      "\r\n"
      "\r\n" +
      kSeparator + "\r\n"
      "Condizioni ideali\t+ ecc. + incl. carico\t+ incl. piano camp.\r\n"
      "Kp     :   3.255\tB\"     :   1.800 m\tBq     :   0.863\r\n"
      "GamM   :   0.000 KN/mc\tm      :   2.000\tBc     :   0.000\r\n"
      "Nq     :  23.177\tTanT   :   0.091\tBg     :   0.865\r\n"
      "Nc     :   0.000\tIq     :   0.826\tQlim   :  785.63 KN/mq\r\n"
      "Ng     :  30.215\tIc     :   0.000\r\n"
      "Qlim   : 1202.13 KN/mq\tIg     :   0.751\r\n"
      "\t\t\tQlim   :  909.50 KN/mq\r\n"
      "\r\n"
      "\tQese<Qlim\t\tQese<Qlim\t\tQese<Qlim\r\n"
      "\r\n" +
      kSeparator + "\r\n"
      "Qese   :  275.00\tIr,crit:  192.52\tIr     :  358.25\r\n"
      "SigPv  :   46.25\tSigPh  :   20.81\tSigPm  :   33.53 KN/mq\r\n"
      "E      : 20267.16\tG      : 7506.36 KN/mq\r\n"
      "\r\n"
      "\tIr>Ir,crit rottura generale\r\n";
  const RunResult run = runKorvanel(input(kWorked));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, expected);
}

TEST(WorkedExample, SixteenthLineMayHoldAnythingOrBeMissing) {
  const RunResult typed = runKorvanel(input(kWorked) + "ciao\n");
  const RunResult missing = runKorvanel(input(kWorked).substr(0, input(kWorked).size() - 1));
  EXPECT_EQ(typed.exitStatus, 0);
  EXPECT_EQ(missing.exitStatus, 0);
  EXPECT_EQ(typed.output, missing.output);
  EXPECT_EQ(reportLines(typed.output).size(), 20u);
}

struct FailureCase {
  const char* name;
  Answers answers;
  int code;
  unsigned site;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ComputationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ComputationFailure, StopsRightAfterTheDialogueWithOneErrorLine) {
  const RunResult run = runKorvanel(input(GetParam().answers));
  EXPECT_EQ(run.exitStatus, GetParam().code);
  EXPECT_EQ(run.output, std::string(kHeading) + allPrompts() + errorLine(GetParam().code, GetParam().site));
}

// The site names the field whose computation failed: 0x11nn factors,
// 0x12nn ideal limit, 0x13nn load, 0x14nn ground, 0x15nn Qese, 0x16nn rigidity.
INSTANTIATE_TEST_SUITE_P(
    Engine, ComputationFailure,
    ::testing::Values(
        FailureCase{"ZeroWidth", worked({{B, "0"}}), 200, 0x1501},
        FailureCase{"ZeroVerticalLoad", worked({{V, "0"}}), 200, 0x1303},
        // 0/0 at TanT comes first, not the division by zero of Qese.
        FailureCase{"NoLoadAndZeroWidth", worked({{V, "0"}, {H, "0"}, {B, "0"}}), 207, 0x1303},
        FailureCase{"FrictionAngle90", worked({{Fi, "90"}}), 200, 0x1101},
        // The cotangent divides by zero before infinity times 0 would be invalid.
        FailureCase{"NoFrictionWithCohesion", worked({{Fi, "0"}, {C, "10"}}), 200, 0x1103},
        FailureCase{"NoFrictionNoCohesion", worked({{Fi, "0"}}), 200, 0x1607},
        FailureCase{"PoissonMinusOne", worked({{ni, "-1"}}), 200, 0x1606},
        FailureCase{"WaterFarAboveTheGround",
                    worked({{Gam1, "18"}, {Gam2, "19"}, {Zw, "-5"}, {D, "1.5"}}), 207, 0x1605},
        FailureCase{"RatioMinusOne", worked({{BsuL, "-1"}}), 200, 0x1302},
        FailureCase{"NegativeBaseFractionalExponent", worked({{BsuL, "1"}, {H, "600"}}), 207, 0x1304},
        FailureCase{"ZeroBaseExponentMinusOne", worked({{BsuL, "-1.5"}, {H, "550"}}), 200, 0x1304},
        FailureCase{"CriticalIndexOverflows", worked({{Fi, "89.5"}}), 205, 0x1601},
        FailureCase{"LargeNegativeRatio", worked({{BsuL, "-1000"}, {Fi, "30"}}), 205, 0x1601},
        // Nq stores as exactly 1, so Nc is 0 and the cohesion factors divide by it.
        FailureCase{"TinyFrictionWithCohesion", worked({{Fi, "1e-15"}, {C, "10"}}), 200, 0x1305},
        FailureCase{"TinyFrictionNoInclination", worked({{Fi, "1e-15"}, {C, "10"}, {H, "0"}}), 207, 0x1305},
        FailureCase{"ZeroMeanStressNoCohesion", worked({{ko, "-1"}}), 207, 0x1607},
        FailureCase{"LimitPressureBeyondDouble", worked({{Gam1, "1e308"}, {D, "1e308"}}), 205, 0x1202},
        FailureCase{"InfiniteWidthAndDepthCancel", worked({{B, "1e6000"}, {D, "-1e6000"}}), 207, 0x1201}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST(ReportLayout, NegativeZeroLoadInclination) {
  const RunResult run = runKorvanel(input(worked({{H, "-0"}})));
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_EQ(reportLines(run.output)[6], "Nq     :  23.177\tTanT   :  -0.000\tBg     :   0.865");
}

TEST(ReportLayout, InfiniteVerticalLoad) {
  const RunResult run = runKorvanel(input(worked({{V, "1e6000"}})));
  ASSERT_EQ(run.exitStatus, 0);
  const std::vector<std::string> lines = reportLines(run.output);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[6].substr(0, 33), "Nq     :  23.177\tTanT   :   0.000");
  EXPECT_EQ(lines[12], "\tQese>Qlim !!\t\tQese>Qlim !!\t\tQese>Qlim !!");
  EXPECT_EQ(lines[15].substr(0, 16), "Qese   :    +Inf");
}

TEST(ReportLayout, WideValuesPushTheLineRight) {
  // A wide, deep footing: limit pressures of 10000 and more take 8 characters
  // and are written whole.
  const RunResult run = runKorvanel(input(worked({{B, "40"}, {D, "10"}, {Zw, "100"}})));
  ASSERT_EQ(run.exitStatus, 0);
  const std::vector<std::string> lines = reportLines(run.output);
  EXPECT_EQ(lines[9], "Qlim   : 15467.13 KN/mq\tIg     :   0.751");
  EXPECT_EQ(lines[10], "\t\t\tQlim   : 11900.83 KN/mq");
}

TEST(ReportLayout, WaterTableWithinBShowsItsMeanUnitWeight) {
  const RunResult run = runKorvanel(input(worked({{Zw, "2.5"}})));
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_EQ(reportLines(run.output)[5].substr(0, 22), "GamM   :  13.500 KN/mc");
}

}  // namespace
}  // namespace korvanel::testing
