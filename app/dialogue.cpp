// SPDX-License-Identifier: Apache-2.0
#include "app/dialogue.h"

#include "console/console_error.h"
#include "model/fields.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "runtime/checked.h"
#include "runtime/sites.h"

namespace korvanel {

RunStop writeHeading() {
  ConsoleOutput& out = standardOutput();
  out.writeText("");
  out.endLine();
  if (const RunStop stop = checkIo(site::kHeadingBlank1); stop.stopped) return stop;
  out.writeText("+++-Korvanel Calcolo Tessaro");
  out.endLine();
  if (const RunStop stop = checkIo(site::kHeadingBanner); stop.stopped) return stop;
  out.writeText("");
  out.endLine();
  return checkIo(site::kHeadingBlank2);
}

RunStop askValue(std::string_view prompt, int number, double& value) {
  ConsoleOutput& out = standardOutput();
  ConsoleInput& in = standardInput();
  out.writeText(prompt);
  out.flush();
  if (const RunStop stop = checkIo(site::promptWritten(number)); stop.stopped) return stop;

  // A scale past the extended range, or a value too large for a double,
  // fails here, before the rest of the line is read.
  setFloatSite(site::promptValue(number));
  value = store(in.readNumber());
  if (const FloatFailure failure = floatFailure(); failure.code != 0) {
    return runErrorStop(failure.code, failure.site);
  }

  // No check between the number and the rest of its line: a malformed number
  // is reported after its line has been discarded.
  in.skipLine();
  return checkIo(site::promptLineRead(number));
}

RunStop askFoundationCase(FoundationCase& input) {
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    const InputField& field = kInputFields[i];
    if (const RunStop stop = askValue(field.prompt, static_cast<int>(i) + 1, input.*field.member); stop.stopped) {
      return stop;
    }
  }
  return RunStop{};
}

}  // namespace korvanel
