// SPDX-License-Identifier: Apache-2.0
// The one buffered stream on standard output.
//
// Bytes gather in a 128-byte buffer and leave in blocks of exactly 128; a write
// that fills the buffer sends it at once. On a terminal every statement
// (endLine or flush) also sends what is held, so a prompt is visible before the
// program waits; into a file or pipe only full blocks leave until the run ends.
// Failures are stored in pendingIoError for the check behind the statement.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvanel {

inline constexpr std::size_t kOutputBufferSize = 128;

class ConsoleOutput {
 public:
  explicit ConsoleOutput(int fd) : fd_(fd) {}

  // Appends the bytes of an ASCII text; an empty text still opens the stream.
  void writeText(std::string_view text);
  void writeChar(char c);
  // Appends formatReal(value, width, decimals).
  void writeReal(double value, int width, int decimals);
  // Appends CR LF, then does what flush does.
  void endLine();
  // Ends a statement without a line end: on a terminal, writes what is held.
  void flush();

  // Writes whatever is still held, whatever the flush policy: at the normal
  // end of the run and before the error line. The buffer is empty afterwards.
  void writeHeld();

 private:
  bool open();
  void append(const char* bytes, std::size_t count);
  bool writeBlock(const char* bytes, std::size_t count);

  int fd_;
  bool open_ = false;
  bool statementFlush_ = false;
  std::size_t fill_ = 0;
  char buffer_[kOutputBufferSize] = {};
};

// The run's stream on file descriptor 1.
ConsoleOutput& standardOutput();

}  // namespace korvanel
