#include "runtime/process.h"

#include <unistd.h>

namespace korvanel {
namespace {

ProcessEndHook gHook = nullptr;

}  // namespace

void setProcessEndHook(ProcessEndHook hook) { gHook = hook; }

void endProcess(int status) {
  if (gHook != nullptr) {
    gHook(status);
  }
  _exit(status);
}

}  // namespace korvanel
