// SPDX-License-Identifier: Apache-2.0
// korvanel: limit bearing pressure of a shallow strip foundation.
//
// One straight run: heading, fifteen answers, the computation, the report, a
// wait for Enter, exit 0. A console failure or a failed floating-point
// operation ends the run with one "Runtime error" line and its code.
#include "app/program.h"
#include "platform/standard_io.h"

int main() {
  // Bytes in and out unchanged; a reader that went away gives EPIPE (code
  // 32) instead of ending the process.
  korvanel::platform::prepareStandardStreams();
  // Every byte the run owes has been written: end without running exit
  // handlers, which have nothing to do.
  korvanel::platform::endProcess(korvanel::runProgram());
}
