// SPDX-License-Identifier: Apache-2.0
#include "engine/compute.h"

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

template <bool kWithFailureMode>
void runUncheckedSteps(const FoundationCase& input, BearingResults& results) {
  unchecked::computeFactors(input, results);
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
