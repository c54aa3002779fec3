// SPDX-License-Identifier: Apache-2.0
// How every console statement fails: one stored error code, the check that
// ends each statement, and the error stop.
#pragma once

#include <cstdint>

#include "runtime/sites.h"

namespace korvanel {

inline constexpr std::int32_t kCodeMalformedNumber = 106;
inline constexpr std::int32_t kCodeNoStandardInput = 104;
inline constexpr std::int32_t kCodeNoStandardOutput = 105;

// 0 = no error. A failed read or write stores its code here; a later failure
// before the next check overwrites it. Nothing clears it. It belongs to the
// one thread that reads and writes the console (or reads the case files).
extern std::int32_t pendingIoError;

// The outcome of a console statement: go on, or the run has stopped, its
// error line written, and must end with `status`. Every caller passes a stop
// straight up to the program flow, which ends the process with the status.
struct [[nodiscard]] RunStop {
  bool stopped = false;
  int status = 0;
};

// Goes on when pendingIoError is 0; otherwise stops the run with it.
RunStop checkIo(site::Site where);

// Writes the bytes still held for standard output, then the line
// "Runtime error" + code mod 256 in columns 14-17 + " at " + site in 8 hex
// digits, and CR LF, straight to fd 1 (failures ignored). Returns the stop
// with status code mod 256.
RunStop runErrorStop(std::int32_t code, site::Site where);

// The 29 characters of the error line, without the line end.
struct ErrorLine {
  char chars[29];
};
ErrorLine formatErrorLine(std::int32_t code, site::Site where);

}  // namespace korvanel
