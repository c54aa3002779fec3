// SPDX-License-Identifier: Apache-2.0
// Whole files and the process-level events of the study tool: read a file in;
// find out what an output path names; write an output either through a
// temporary file that replaces a regular file whole, or straight into a
// device, FIFO or descriptor; end the process as a signal would. One source
// file per system implements it (files_posix.cpp, files_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvanel::platform {

inline constexpr int kStandardError = 2;

// Once at start, before any other call: remembers which signals the program
// was started with ignored, then prepares the standard streams as the
// calculator does (bytes unchanged; a reader that goes away makes a write
// fail with EPIPE instead of ending the process).
void prepareProcess();

// What readWholeFile returns, with `regularOnly`, for a path that names no
// regular file (a FIFO, a device, a socket, a directory); errorText says so.
inline constexpr int kNotRegularFile = -1;

// Reads the file at `path` ("-": standard input) into `bytes`, never more
// than `limit` + 1 bytes of it. Returns 0, the system's error number, or EFBIG
// when the file holds more than `limit` bytes. With `regularOnly` (a file an
// input names by its path: a project, a test, a factors file), anything but a
// regular file is kNotRegularFile, refused at once: a FIFO would block until
// some writer came, a device might never end.
int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes, bool regularOnly = false);

// What an output path names, after following symbolic links.
struct OutputTarget {
  enum class Kind {
    kReplace,     // a regular file, or a name not taken yet: replaced whole
    kDirect,      // a device, FIFO or socket: opened and written in place
    kDescriptor,  // an open descriptor ("-", /dev/stdout, /dev/fd/N): written in place
  };
  Kind kind = Kind::kReplace;
  std::string path;  // kReplace: the file to replace (the final target of a link); kDirect: to open
  int descriptor = -1;
  bool exists = false;       // kReplace: a file is there already
  std::uint32_t mode = 0;    // of that file, with its owner,
  std::uint32_t owner = 0;   // which the new file takes over
  std::uint32_t group = 0;
  // Two targets are the same destination when these are equal.
  std::string identity;
};

// Describes the output named `path` ("-": standard output). Returns 0 or the
// error number (ELOOP for a cycle of links, EISDIR for a directory).
int inspectOutput(const std::string& path, OutputTarget& target);

// Opens a kDirect or kDescriptor target for writing (a descriptor is
// duplicated). Returns 0 with `fd` set, or the error number.
int openInPlace(const OutputTarget& target, int& fd);

// Creates a new, empty file in the directory of `target.path`, under a name no
// other file has, open for writing, with the mode and owner `target` carries
// (a new file: 0666 less the process's umask). Returns 0 with `fd` and `path`
// set, or the error number.
int createTemporaryBeside(const OutputTarget& target, int& fd, std::string& path);

// Writes all of `bytes` to `fd`. Returns 0 or the error number (EPIPE when
// the reader has gone).
int writeAll(int fd, const char* bytes, std::size_t count);

// Flushes what was written to `fd` to the disk. Returns 0 or the error number.
int syncFile(int fd);

// Closes `fd`. Returns 0 or the error number (a write that failed late).
int closeFile(int fd);

// Moves `from` over `to` in one step, replacing it. Returns 0 or the error number.
int replaceFile(const std::string& from, const std::string& to);

// Closes `fd` unless it is -1, and removes the temporary file `path`; with
// -1, safe to call from a signal handler while another thread writes to it.
void discardTemporary(int fd, const char* path);

// Calls `handler` with the signal number when the user interrupts the program
// or the system asks it to end, except for a signal the program was started
// with ignored (nohup, a background job), which stays ignored. The handler
// cleans up and then calls endBySignal.
void onTerminationRequest(void (*handler)(int));

// Keeps the calling thread from running the handler of a termination request
// until releaseTerminationRequests(): a request that comes meanwhile waits,
// or is handled by another thread. For the few calls that create a file and
// record it for the handler to remove. Nothing to hold on Windows, whose
// handler runs in a thread of its own.
void holdTerminationRequests();
void releaseTerminationRequests();

// Ends the process as the signal would have ended it without a handler, so
// that the parent sees which signal it was; safe in a signal handler.
[[noreturn]] void endBySignal(int signal);

// Ends the process quietly after a write found that its reader had gone, the
// way a filter in a pipeline ends: by SIGPIPE where the system has it (unless
// the program was started with SIGPIPE ignored: then with status 141).
[[noreturn]] void endAfterBrokenPipe();

// The SHA-256 digest of `bytes` as 64 lowercase hexadecimal digits, from the
// system's cryptographic library (nettle on Linux, CNG on Windows).
std::string sha256Hex(const std::string& bytes);

// The text of an error number.
std::string errorText(int error);

}  // namespace korvanel::platform
