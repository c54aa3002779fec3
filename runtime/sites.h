// SPDX-License-Identifier: Apache-2.0
// Site values printed in columns 22 to 29 of the "Runtime error" line.
//
// Every place that can end the run passes one of these fixed constants, so the
// error line is the same on every build and a test can assert it. The blocks:
//
//   0x0000_01nn  heading lines 1 to 3
//   0x0000_02nn  prompt nn (1 to 15): the prompt written (nn), the line read (0x80 + nn)
//   0x0000_03nn  prompt nn: a floating-point failure while converting or storing its value
//   0x0000_04nn  report line nn (1 to 20)
//   0x0000_05nn  the final wait and the final write at the normal end
//   0x0000_1snn  engine step s (1 to 6), field nn in the order the step writes it
//   0x0000_148n  the undrained analysis of the study tool, which takes the place
//                of steps 1 to 4 (so its sites order before steps 5 and 6)
//   0x0000_17nn  the study tool's seismic (kinematic) step, after the six; its
//                undrained form at 0x0000_178n
//   0x0000_18nn  the study tool's rectangular footing, in place of steps 1 to 5
#pragma once

#include <cstdint>

namespace korvanel::site {

using Site = std::uint32_t;

inline constexpr Site kHeadingBlank1 = 0x0101;
inline constexpr Site kHeadingBanner = 0x0102;
inline constexpr Site kHeadingBlank2 = 0x0103;

// Prompt number is 1-based, as the dialogue counts them.
constexpr Site promptWritten(int prompt) { return 0x0200u + static_cast<Site>(prompt); }
constexpr Site promptLineRead(int prompt) { return 0x0280u + static_cast<Site>(prompt); }
constexpr Site promptValue(int prompt) { return 0x0300u + static_cast<Site>(prompt); }

// Report line number is 1-based, 1 to 20.
constexpr Site reportLine(int line) { return 0x0400u + static_cast<Site>(line); }

inline constexpr Site kFinalWait = 0x0501;
inline constexpr Site kFinalWrite = 0x0502;

// Bearing-capacity factors.
inline constexpr Site kKp = 0x1101;
inline constexpr Site kNq = 0x1102;
inline constexpr Site kNc = 0x1103;
inline constexpr Site kNg = 0x1104;
// Limit pressure in ideal conditions.
inline constexpr Site kIdealGamM = 0x1201;
inline constexpr Site kQlimIdeal = 0x1202;
// Eccentric and inclined load.
inline constexpr Site kBred = 0x1301;
inline constexpr Site kM = 0x1302;
inline constexpr Site kTanT = 0x1303;
inline constexpr Site kIq = 0x1304;
inline constexpr Site kIc = 0x1305;
inline constexpr Site kIg = 0x1306;
inline constexpr Site kLoadGamM = 0x1307;
inline constexpr Site kQlimLoad = 0x1308;
// Inclined ground surface.
inline constexpr Site kBq = 0x1401;
inline constexpr Site kBc = 0x1402;
inline constexpr Site kBg = 0x1403;
inline constexpr Site kGroundGamM = 0x1404;
inline constexpr Site kQlimGround = 0x1405;
// Undrained (total-stress) analysis, in place of steps 1 to 4.
inline constexpr Site kUndrainedNc = 0x1481;
inline constexpr Site kUndrainedBred = 0x1482;
inline constexpr Site kUndrainedIc = 0x1483;
inline constexpr Site kUndrainedGc = 0x1484;
inline constexpr Site kUndrainedQlimIdeal = 0x1485;
inline constexpr Site kUndrainedQlimLoad = 0x1486;
inline constexpr Site kUndrainedQlimGround = 0x1487;
// Applied pressure.
inline constexpr Site kQese = 0x1501;
// Stiffness and rigidity-index check.
inline constexpr Site kIrCrit = 0x1601;
inline constexpr Site kSigPv = 0x1602;
inline constexpr Site kSigPh = 0x1603;
inline constexpr Site kSigPm = 0x1604;
inline constexpr Site kE = 0x1605;
inline constexpr Site kG = 0x1606;
inline constexpr Site kIr = 0x1607;
// The kinematic factors of an earthquake (the study tool's seismic check).
inline constexpr Site kKinematicZq = 0x1701;
inline constexpr Site kKinematicZc = 0x1702;
inline constexpr Site kKinematicQlimIdeal = 0x1703;
inline constexpr Site kKinematicQlimLoad = 0x1704;
inline constexpr Site kKinematicQlimGround = 0x1705;
inline constexpr Site kUndrainedKinematicZc = 0x1781;
inline constexpr Site kUndrainedKinematicQlimIdeal = 0x1782;
inline constexpr Site kUndrainedKinematicQlimLoad = 0x1783;
inline constexpr Site kUndrainedKinematicQlimGround = 0x1784;
// A rectangular footing under loads in two directions (the study tool's).
inline constexpr Site kRectNq = 0x1801;
inline constexpr Site kRectNc = 0x1802;
inline constexpr Site kRectNg = 0x1803;
inline constexpr Site kRectArea = 0x1804;
inline constexpr Site kRectShape = 0x1805;
inline constexpr Site kRectDepth = 0x1806;
inline constexpr Site kRectExponent = 0x1807;
inline constexpr Site kRectInclination = 0x1808;
inline constexpr Site kRectGround = 0x1809;
inline constexpr Site kRectQlim = 0x180A;
inline constexpr Site kRectQese = 0x180B;
inline constexpr Site kRectUndrainedArea = 0x1881;
inline constexpr Site kRectUndrainedIc = 0x1882;
inline constexpr Site kRectUndrainedQlim = 0x1883;
inline constexpr Site kRectUndrainedQese = 0x1884;

}  // namespace korvanel::site
