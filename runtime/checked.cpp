#include "runtime/checked.h"

#include "runtime/process.h"

namespace korvanel {
namespace {

[[noreturn]] void exitWithCode(int code, site::Site) { endProcess(code); }

FloatFailureHandler gHandler = exitWithCode;
site::Site gSite = 0;

}  // namespace

void setFloatFailureHandler(FloatFailureHandler handler) {
  gHandler = handler != nullptr ? handler : exitWithCode;
}

void setFloatSite(site::Site where) { gSite = where; }

void resetFloatState() {
  // The default environment: x87 at 64-bit precision, round to nearest, all
  // exceptions masked (failures are found by testing flags), flags clear.
  std::fesetenv(FE_DFL_ENV);
}

void raiseFloatFailure(int flags) {
  // One operation raises at most one of these three, so the order only
  // matters for a state that was already dirty.
  int code = kCodeOverflow;
  if ((flags & FE_INVALID) != 0) {
    code = kCodeInvalidOperation;
  } else if ((flags & FE_DIVBYZERO) != 0) {
    code = kCodeDivisionByZero;
  }
  gHandler(code, gSite);
  endProcess(code);  // a handler that returns still ends the run
}

}  // namespace korvanel
