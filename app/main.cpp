// korvanel: limit bearing pressure of a shallow strip foundation.
//
// One straight run: heading, fifteen answers, the computation, the report, a
// wait for Enter, exit 0. A console failure or a failed floating-point
// operation ends the run with one "Runtime error" line and its code.
#include <unistd.h>

#include <csignal>

#include "app/program.h"

int main() {
  // A reader that went away must give EPIPE (code 32), not kill the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Every byte the run owes has been written: end without running exit
  // handlers, which have nothing to do.
  _exit(korvanel::runProgram());
}
