#include "app/dialogue.h"

#include "console/console_error.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "runtime/checked.h"
#include "runtime/sites.h"

namespace korvanel {

const PromptRow kPrompts[kPromptCount] = {
    {"Gam1 [KN/mc]  : ", &FoundationCase::Gam1},
    {"Gam2 [KN/mc]  : ", &FoundationCase::Gam2},
    {"GamW [KN/mc]  : ", &FoundationCase::GamW},
    {"omega [gradi] : ", &FoundationCase::omega},
    {"ko            : ", &FoundationCase::ko},
    {"ni [Poisson]  : ", &FoundationCase::ni},
    {"eccentr. [m]  : ", &FoundationCase::ecc},
    {"V  [KN]       : ", &FoundationCase::V},
    {"H  [KN]       : ", &FoundationCase::H},
    {"Fi [gradi]    : ", &FoundationCase::Fi},
    {"Zw [metri]    : ", &FoundationCase::Zw},
    {"B  [metri]    : ", &FoundationCase::B},
    {"D  [metri]    : ", &FoundationCase::D},
    {"C             : ", &FoundationCase::C},
    {"B su L        : ", &FoundationCase::BsuL},
};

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
  for (int i = 0; i < kPromptCount; ++i) {
    if (const RunStop stop = askValue(kPrompts[i].prompt, i + 1, input.*kPrompts[i].field); stop.stopped) {
      return stop;
    }
  }
  return RunStop{};
}

}  // namespace korvanel
