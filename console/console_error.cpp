// SPDX-License-Identifier: Apache-2.0
#include "console/console_error.h"

#include <cstring>

#include "console/console_output.h"
#include "platform/standard_io.h"

namespace korvanel {

std::int32_t pendingIoError = 0;

RunStop checkIo(site::Site where) {
  if (pendingIoError != 0) [[unlikely]] {
    return runErrorStop(pendingIoError, where);
  }
  return RunStop{};
}

ErrorLine formatErrorLine(std::int32_t code, site::Site where) {
  ErrorLine line;
  std::memcpy(line.chars, "Runtime error     at 00000000", 29);
  // Unsigned modulus: the status a process reports is the low byte of the code.
  unsigned status = static_cast<std::uint32_t>(code) % 256u;
  int column = 16;  // 0-based index of column 17
  do {
    line.chars[column--] = static_cast<char>('0' + status % 10);
    status /= 10;
  } while (status != 0);
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 8; ++i) {
    line.chars[28 - i] = kHex[(where >> (4 * i)) & 0xFu];
  }
  return line;
}

RunStop runErrorStop(std::int32_t code, site::Site where) {
  standardOutput().writeHeld();
  const ErrorLine line = formatErrorLine(code, where);
  // The error line bypasses the buffer; nothing can be done if these fail.
  (void)platform::writeSome(platform::kStandardOutput, line.chars, sizeof line.chars);
  (void)platform::writeSome(platform::kStandardOutput, "\r\n", 2);
  return RunStop{true, static_cast<int>(static_cast<std::uint32_t>(code) % 256u)};
}

}  // namespace korvanel
