// Whole files for the study tool: read one in, and write one that appears
// under its name only when complete. One source file per system implements it
// (files_posix.cpp, files_windows.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace korvanel::platform {

inline constexpr int kStandardError = 2;

// Reads the file at `path` ("-": standard input) into `bytes`. Returns 0, the
// system's error number, or EFBIG when the file holds more than `limit` bytes.
int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

// Creates a new, empty file beside `target` under a name no other file has,
// open for writing. Returns 0 with `fd` and `path` set, or the error number.
int createTemporaryBeside(const std::string& target, int& fd, std::string& path);

// Writes all of `bytes` to `fd`. Returns 0 or the error number.
int writeAll(int fd, const char* bytes, std::size_t count);

// Closes `fd`. Returns 0 or the error number (a write that failed late).
int closeFile(int fd);

// Moves `from` over `to` in one step, replacing it. Returns 0 or the error number.
int replaceFile(const std::string& from, const std::string& to);

// Removes the file at `path`; safe to call from a signal handler.
void removeFile(const char* path);

// Calls `handler` with the signal number when the user interrupts the program
// or the system asks it to end (the handler must end the process).
void onTerminationRequest(void (*handler)(int));

// The text of an error number.
std::string errorText(int error);

}  // namespace korvanel::platform
