// The end of the process. Everything that ends a run early goes through here,
// so a harness that runs the program in-process (the whole-run fuzzer) can
// take the status back instead of losing its own process.
#pragma once

namespace korvanel {

// Called with the exit status; must not return. The default is _exit.
using ProcessEndHook = void (*)(int status);

void setProcessEndHook(ProcessEndHook hook);

// Ends the run with `status` (0 to 255) without running destructors or
// flushing anything: every byte the run owes has been written already.
[[noreturn]] void endProcess(int status);

}  // namespace korvanel
