// SPDX-License-Identifier: Apache-2.0
#pragma once

namespace korvanel {

// The whole run on standard input and output, from the heading to the final
// write. Returns the exit status: 0 after a complete report, otherwise the
// status of the one error line written. Ends nothing itself.
int runProgram();

}  // namespace korvanel
