#pragma once

namespace korvanel {

// The whole run; returns the exit status of a complete run (0). Every failure
// ends the process from inside with its own status.
int runProgram();

}  // namespace korvanel
