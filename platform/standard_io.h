// SPDX-License-Identifier: Apache-2.0
// The operating system under the console streams: the standard handles, what
// they are, raw reads and writes, and the end of the process. One source file
// per system implements it (standard_io_posix.cpp, standard_io_windows.cpp);
// the build picks the one for the target, and nothing else in the program
// depends on the system.
#pragma once

#include <cstddef>

namespace korvanel::platform {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;

// Once at start: both standard handles carry bytes unchanged (no CR added, no
// stop at byte 26 by the C runtime), and a reader that goes away makes a write
// fail with the broken-pipe error instead of ending the process.
void prepareStandardStreams();

// Returns whether `fd` is an open handle.
bool isOpen(int fd);

// Returns whether `fd` is a character device such as a console or terminal.
bool isConsole(int fd);

// Reads up to `count` bytes. Returns the number read, 0 at end of input (a
// pipe whose writer has gone counts as end of input), or minus the system's
// error number. A call interrupted by a signal is completed, not failed.
long readSome(int fd, void* buffer, std::size_t count);

// Writes up to `count` bytes. Returns the number written or minus the
// system's error number (EPIPE, 32, for a reader that went away).
long writeSome(int fd, const void* bytes, std::size_t count);

// Ends the process with `status` without running exit handlers.
[[noreturn]] void endProcess(int status);

}  // namespace korvanel::platform
