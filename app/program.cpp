#include "app/program.h"

#include "app/dialogue.h"
#include "app/foundation_case.h"
#include "console/console_error.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "engine/bearing_results.h"
#include "engine/engine.h"
#include "failuremode/rigidity_check.h"
#include "report/report.h"
#include "runtime/checked.h"
#include "runtime/sites.h"

namespace korvanel {
namespace {

// A failed floating-point operation ends the run like a console failure: the
// held output, then one error line with 200, 205 or 207 and the site.
[[noreturn]] void stopOnFloatFailure(int code, site::Site where) { runErrorStop(code, where); }

}  // namespace

int runProgram() {
  resetFloatState();
  setFloatFailureHandler(stopOnFloatFailure);
  // Every stored value is defined by extended precision and rounding to
  // nearest; a run in another environment would print other digits.
  if (!floatEnvironmentIsExact()) {
    runErrorStop(kCodeInvalidOperation, site::kFloatEnvironment);
  }

  writeHeading();
  const FoundationCase input = askFoundationCase();

  // No console input or output happens while the steps run; a failed
  // operation stops the run before any report line is written.
  BearingResults results;
  computeFactors(input, results);
  computeIdealLimit(input, results);
  computeLoadLimit(input, results);
  computeGroundLimit(input, results);
  computeVerdicts(input, results);
  computeRigidityCheck(input, results);

  writeReport(standardOutput(), results);

  // Final wait: whatever is typed on the line is discarded.
  standardInput().skipLine();
  checkIo(site::kFinalWait);

  // The last partial block leaves now; a report lost here must not exit 0.
  standardOutput().writeHeld();
  checkIo(site::kFinalWrite);
  return 0;
}

}  // namespace korvanel
