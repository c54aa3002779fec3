// SPDX-License-Identifier: Apache-2.0
#include "engine/compute.h"

#include <cstdint>
#include <cstring>

#include "engine/engine.h"
#include "engine/unchecked.h"
#include "failuremode/rigidity_check.h"

namespace korvanel {
namespace {

template <bool kWithFailureMode>
void runSteps(const FoundationCase& input, BearingResults& results) {
  computeFactors(input, results);
  computeIdealLimit(input, results);
  computeLoadLimit(input, results);
  computeGroundLimit(input, results);
  computeVerdicts(input, results);
  if constexpr (kWithFailureMode) computeRigidityCheck(input, results);
}

// The factors Kp, Nq, Nc and Ng depend on Fi and on whether C is zero, and
// cost three of the five library calls of an evaluation. A study varies
// other inputs far more often (B in a width search, V or B in a sweep): the
// first pass keeps the last factors this thread computed without raising a
// flag, and copies them while Fi and C have the same bits. They are the
// bits that computing them again would store.
struct FactorsMemo {
  bool valid = false;
  std::uint64_t fi = 0, c = 0;
  double Kp = 0, Nq = 0, Nc = 0, Ng = 0;
};
thread_local FactorsMemo tFactors;

std::uint64_t bitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

void uncheckedFactors(const FoundationCase& input, BearingResults& results) {
  FactorsMemo& m = tFactors;
  const std::uint64_t fi = bitsOf(input.Fi), c = bitsOf(input.C);
  if (m.valid && m.fi == fi && m.c == c) {
    results.Kp = m.Kp;
    results.Nq = m.Nq;
    results.Nc = m.Nc;
    results.Ng = m.Ng;
    return;
  }
  unchecked::computeFactors(input, results);
  // The first step after the flags were cleared: no flag, no failure in it.
  m.valid = raisedFailureFlags() == 0;
  m.fi = fi;
  m.c = c;
  m.Kp = results.Kp;
  m.Nq = results.Nq;
  m.Nc = results.Nc;
  m.Ng = results.Ng;
}

template <bool kWithFailureMode>
void runUncheckedSteps(const FoundationCase& input, BearingResults& results) {
  uncheckedFactors(input, results);
  unchecked::computeIdealLimit(input, results);
  unchecked::computeLoadLimit(input, results);
  unchecked::computeGroundLimit(input, results);
  unchecked::computeVerdicts(input, results);
  if constexpr (kWithFailureMode) unchecked::computeRigidityCheck(input, results);
}

template <bool kWithFailureMode>
FloatFailure compute(const FoundationCase& input, BearingResults& results) {
  // Nearly every case computes without a failure, and testing the flags after
  // each of some 150 operations costs as much as the operations themselves.
  // So the first pass is the steps compiled without the tests (and without
  // the memory round trip each test needs), and reads the sticky flags once,
  // at its end; the operations and their order are the same, and so are the
  // stored bits.
  resetFloatState();
  runUncheckedSteps<kWithFailureMode>(input, results);
  if (raisedFailureFlags() == 0) return FloatFailure{};

  // Something failed: the same steps again, each operation tested, to find
  // the first failing one and its site.
  results = BearingResults{};
  resetFloatState();
  runSteps<kWithFailureMode>(input, results);
  return floatFailure();
}

}  // namespace

FloatFailure computeResults(const FoundationCase& input, BearingResults& results) {
  return compute<true>(input, results);
}

FloatFailure computeThroughVerdicts(const FoundationCase& input, BearingResults& results) {
  return compute<false>(input, results);
}

}  // namespace korvanel
