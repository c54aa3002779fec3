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
// before the next check overwrites it. Nothing clears it.
extern std::int32_t pendingIoError;

// Returns only when pendingIoError is 0; otherwise ends the run with it.
void checkIo(site::Site where);

// Writes the bytes still held for standard output, then the line
// "Runtime error" + code mod 256 in columns 14-17 + " at " + site in 8 hex
// digits, and CR LF, straight to fd 1 (failures ignored); exits with code mod 256.
[[noreturn]] void runErrorStop(std::int32_t code, site::Site where);

// The 29 characters of the error line, without the line end.
struct ErrorLine {
  char chars[29];
};
ErrorLine formatErrorLine(std::int32_t code, site::Site where);

}  // namespace korvanel
