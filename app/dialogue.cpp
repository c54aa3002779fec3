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

void writeHeading() {
  ConsoleOutput& out = standardOutput();
  out.writeText("");
  out.endLine();
  checkIo(site::kHeadingBlank1);
  out.writeText("+++-Korvanel Calcolo Tessaro");
  out.endLine();
  checkIo(site::kHeadingBanner);
  out.writeText("");
  out.endLine();
  checkIo(site::kHeadingBlank2);
}

double askValue(std::string_view prompt, int number) {
  ConsoleOutput& out = standardOutput();
  ConsoleInput& in = standardInput();
  out.writeText(prompt);
  out.flush();
  checkIo(site::promptWritten(number));

  // A scale past the extended range, or a value too large for a double,
  // fails here, before the rest of the line is read.
  setFloatSite(site::promptValue(number));
  const double value = store(in.readNumber());

  // No check between the number and the rest of its line: a malformed number
  // is reported after its line has been discarded.
  in.skipLine();
  checkIo(site::promptLineRead(number));
  return value;
}

FoundationCase askFoundationCase() {
  FoundationCase input;
  for (int i = 0; i < kPromptCount; ++i) {
    input.*kPrompts[i].field = askValue(kPrompts[i].prompt, i + 1);
  }
  return input;
}

}  // namespace korvanel
