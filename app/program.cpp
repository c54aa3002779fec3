// SPDX-License-Identifier: Apache-2.0
#include "app/program.h"

#include "engine/compute.h"
#include "app/dialogue.h"
#include "model/foundation_case.h"
#include "console/console_error.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "model/bearing_results.h"
#include "report/report.h"
#include "runtime/checked.h"
#include "runtime/sites.h"

namespace korvanel {

int runProgram() {
  // Every stored value is defined by extended precision and rounding to
  // nearest; this sets both explicitly, whatever the runtime started with
  // (some Windows runtimes start the x87 at 53 bits).
  resetFloatState();

  if (const RunStop stop = writeHeading(); stop.stopped) return stop.status;
  FoundationCase input;
  if (const RunStop stop = askFoundationCase(input); stop.stopped) return stop.status;

  // No console input or output happens while the steps run. A failed
  // operation is recorded with its site; the steps after it compute nothing
  // that is used, and the run stops before any report line is written.
  BearingResults results;
  if (const FloatFailure failure = computeResults(input, results); failure.code != 0) {
    return runErrorStop(failure.code, failure.site).status;
  }

  if (const RunStop stop = writeReport(standardOutput(), results); stop.stopped) return stop.status;

  // Final wait: whatever is typed on the line is discarded.
  standardInput().skipLine();
  if (const RunStop stop = checkIo(site::kFinalWait); stop.stopped) return stop.status;

  // The last partial block leaves now; a report lost here must not exit 0.
  standardOutput().writeHeld();
  return checkIo(site::kFinalWrite).status;
}

}  // namespace korvanel
