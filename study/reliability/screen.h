// SPDX-License-Identifier: Apache-2.0
// The Monte Carlo screen: samples evaluated first in double precision, a
// batch at a time in vector registers, each with a bound on how far its
// margin can lie from the exact engine's. A sample whose margin is farther
// from zero than the bound, with every division, logarithm and stored field
// of the engine clearly away from its failing values, has the exact engine's
// outcome without running it; the others are computed by the exact engine.
//
// The bound is a running error analysis (Wilkinson; Higham, Accuracy and
// Stability of Numerical Algorithms, 2nd ed., 2002): every
// quantity carries, beside its double value v, a bound e on |v - x| where x
// is the same quantity in the exact engine, the two computed from the same
// standard normals by the same formulas in the same order:
//   a +- b:  e = ea + eb + kOp |v|
//   a * b:   e = |a| eb + |b| ea + ea eb + kOp |v|
//   a / b:   e = (ea + |v| eb) / (|b| - eb) + kOp |v|,  with eb <= |b| / 1000
//   f(a):    e = max|f'| over [a - ea, a + ea] * ea + kFn |v|
// plus kTiny on each, for a result that underflows in one and not the other.
// kOp covers one rounding of the double screen (2^-53) and one of the
// engine, whose extended operation (2^-64) may be followed by its store to a
// double (2^-53): 2^-52 (1 + 2^-11) in all. kFn covers a library function:
// glibc's vector functions are within 4 ulp (8 * 2^-53), the scalar ones of
// glibc and MinGW-w64 within 1, the engine's x87 ones far below; 2^-48
// leaves a factor of two. The standard normal's quantile is Wichura's AS241
// in the screen and Boost's in the engine: both within a few ulp of the true
// quantile; kQuantile bounds their difference.
//
// The bound is first order: it neglects products of two rounding errors, and
// it is itself computed in double. A margin is decided only beyond
// kSafety = 8 times it. Measured in every vector width over the engine's
// pinned 2500-case sweep, a million random cases from ordinary to hostile,
// and 200,000 drawn samples of eight correlated inputs
// (tests/study_screen_test.cpp), |screen - engine| never exceeds the bound:
// at most 0.84 of it, where the margin differs by one ulp and the bound is a
// little over one; 0.12 over the pinned sweep and 0.09 over the drawn
// samples. The factor 8 stands above that.
//
// The kernel bounds a batch as a whole where it can (screen_batch.h): the
// rules above evaluated once on magnitudes that dominate every lane's, the
// lanes then in double alone; lane by lane otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvanel::study {

struct ReliabilityModel;
struct ReliabilityPoint;

namespace screen {

// Samples a batch: a multiple of every vector width, and enough that the
// batch's one interval pass (screen_batch.h) costs little beside its lanes.
inline constexpr std::size_t kBatch = 512;
// Random inputs the screen takes (more are computed by the exact engine).
inline constexpr std::size_t kMaxInputs = 8;

// The inputs in the order of FoundationCase's members.
enum Input : int { kGam1, kGam2, kGamW, kOmega, kKo, kNi, kFi, kV, kH, kEcc, kD, kZw, kB, kC, kBsuL, kInputCount };

inline constexpr double kOp = 0x1.002p-52;
inline constexpr double kFn = 0x1p-48;
inline constexpr double kTiny = 0x1p-1020;
inline constexpr double kQuantile = 0x1p-46;
inline constexpr double kSafety = 8;

// The box of inputs in which the engine's steps up to its verdicts cannot
// fail, whatever the width left under the resultant: 0.001 <= Fi <= 85
// degrees keeps 1 - sin phi >= 0.0038, tan phi <= 11.5, Nq <= 2e18 and
// tan phi Nc = Nq - 1 >= 9e-5 (the divisors of Kp, Ic and Bc); |omega| <= 44
// keeps cos omega >= 0.71; B >= 0.001 divides the mean unit weight and Qese;
// |V| >= 0.001 (kept by the kernel) divides H; every other magnitude within
// 1e3 (lengths, unit weights), 1e6 (cohesion) or 1e9 (loads). Then no
// quantity of the engine exceeds about 1e70 (the self-weight term with
// (1 + |H/V|)^3 <= 1e36), no divisor is zero and no logarithm's argument is
// below zero: a logarithm is taken only of 1 - H/V with a fractional m,
// which the kernel keeps above 1e-6; B/L >= 0 keeps 1 < m <= 2. ko and ni
// enter only the failure-mode check, after the verdicts.
inline constexpr double kBoxLow[kInputCount] = {-1e3, -1e3, -1e3, -44, -1e300, -1e300, 1e-3, -1e9,
                                                 -1e9, -1e3, -1e3, -1e3, 1e-3, -1e6, 0};
inline constexpr double kBoxHigh[kInputCount] = {1e3, 1e3, 1e3, 44, 1e300, 1e300, 85, 1e9,
                                                  1e9, 1e3, 1e3, 1e3, 1e3, 1e6, 1e300};

// What the kernel needs, as plain numbers: the same in every instruction
// set's compilation of it.
struct Setup {
  std::uint64_t seed = 0;
  int inputs = 0;                  // random inputs
  int field[kMaxInputs] = {};      // their Input
  bool lognormal[kMaxInputs] = {};  // else normal
  double a[kMaxInputs] = {}, b[kMaxInputs] = {};  // normal: mean, sd; lognormal: mu and sigma of ln x
  double cholesky[kMaxInputs * kMaxInputs] = {};
  double fixed[kInputCount] = {};  // every input's value at the point (random ones overwritten)
  bool random[kInputCount] = {};
  // m = (2 + B/L) / (1 + B/L), fixed with B/L: its stored bits, and whether
  // m and m + 1 are whole (the engine's power then multiplies).
  double m = 0;
  bool mWhole = false, mPlusOneWhole = false;
  std::int64_t mPower = 0, mPlusOnePower = 0;
  int limitState = 0;  // LimitState
  // Sliding alone, every fixed input in the box below: the screen computes
  // V tan phi - H and keeps the random inputs in the box.
  bool slidingBox = false;
  int water = -1;      // 0 above the base, 1 within B, 2 deeper; -1 when B, D or Zw is random
  // Each batch bounded as a whole where it can be (screen_batch.h), else
  // lane by lane; off, lane by lane always (the tests compare the two).
  bool batchBound = true;
};

// One sample's screened outcome.
struct Lane {
  bool decided = false;  // the exact engine's outcome is the one below
  bool failed = false;
  bool negativeTaken = false;
  double margin = 0;  // the screen's margin (minus infinity when no base is left)
  double radius = 0;  // the exact margin lies within margin -+ radius
};

// The kernel over samples [first, first + count), count a multiple of the
// vector width up to kBatch. One compilation a vector width;
// `screenKernel` picks the widest the processor runs.
using Kernel = void (*)(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes);
Kernel screenKernel();
// The widths there are, for the tests: each is checked against the engine.
Kernel kernelAvx512();  // null where not built or not supported
Kernel kernelAvx2();    // null where not built or not supported
Kernel kernelSse2();    // null where not built
Kernel kernelScalar();  // always

// The setup of a point, or false when the screen does not take the model:
// only the drained analysis, normal and lognormal inputs, at most kMaxInputs
// of them, and B/L fixed.
bool setupOf(const ReliabilityModel& model, const ReliabilityPoint& fixed, Setup& setup);

// The screen of one point, a batch at a time.
class Screener {
 public:
  Screener(const ReliabilityModel& model, const ReliabilityPoint& fixed)
      : kernel_(screenKernel()), usable_(setupOf(model, fixed, setup_)) {}
  bool usable() const { return usable_; }
  // Samples [first, first + count), count at most kBatch.
  const Lane* run(std::uint64_t first, std::size_t count);

 private:
  Setup setup_;
  Kernel kernel_;
  bool usable_;
  Lane lanes_[kBatch];
};

}  // namespace screen
}  // namespace korvanel::study
