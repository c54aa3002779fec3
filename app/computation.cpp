/*
 * Runs the steps without a check between them: all share one results object, and a failure
 * surfaces only in the record returned last.
 */
#include "app/computation.h"

#include "engine/engine.h"
#include "failuremode/rigidity_check.h"

namespace korvanel {

FloatFailure computeResults(const FoundationCase& input, BearingResults& results) {
  resetFloatState();
  computeFactors(input, results);
  computeIdealLimit(input, results);
  computeLoadLimit(input, results);
  computeGroundLimit(input, results);
  computeVerdicts(input, results);
  computeRigidityCheck(input, results);
  return floatFailure();
}

}  // namespace korvanel
