// SPDX-License-Identifier: Apache-2.0
// The one way any output of the study tool is written:
//  * a regular file, or a name not taken yet, is replaced whole: the bytes go
//    to a temporary file in the same directory, which is flushed to the disk,
//    given the mode (and, as root, the owner) of the file it replaces, and
//    renamed over it; a symbolic link is followed and its final target
//    replaced, the link stays;
//  * anything else (a character device, a FIFO, a socket, "-", /dev/stdout,
//    /dev/fd/N of a process substitution) is opened and written directly,
//    never renamed over and never given a temporary file beside it.
// A run that is interrupted, or fails, leaves the old file or none, never
// half a file; the process's umask is never changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "study/core/status.h"

namespace korvanel::study {

// A streamed output (a CSV) is written in pieces of about this size.
inline constexpr std::size_t kFlushBytes = std::size_t{1} << 16;

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an uncommitted temporary file is removed

  // Opens `target` (from platform::inspectOutput of `name`); false with
  // `error` set when it cannot.
  bool open(const platform::OutputTarget& target, const std::string& name, std::string& error);
  // Writes all of `bytes`; false with `error` set, and errorNumber() telling
  // the cause (EPIPE: the reader has gone).
  bool write(std::string_view bytes, std::string& error);
  // Completes the output: the temporary file flushed and renamed over the
  // target, or the direct output closed.
  bool commit(std::string& error);
  int errorNumber() const { return errorNumber_; }

 private:
  bool fail(int error, std::string& text);
  void discard();
  std::string name_;  // for messages, as given
  platform::OutputTarget target_;
  std::string temporary_;
  int fd_ = -1;
  int slot_ = -1;  // in the table the signal handler cleans up
  int errorNumber_ = 0;
};

// A write that failed: a reader that has gone (the program then ends as a
// filter ends, quietly), or any other failure with `error` as its line.
Status writeFailed(const OutputFile& file, const std::string& error);

// The outputs of a run, each inspected before anything is read or computed.
class OutputTargets {
 public:
  // Inspects `path` of `option` ("--csv FILE") into `target`. Fails with
  // status 1 when it cannot be written, 2 when an output added before names
  // the same destination.
  // An output that names one of the inputs added before is refused the same
  // way: writing it would destroy what the run reads.
  Status add(const std::string& option, const std::string& path, platform::OutputTarget& target);
  // Records an input file (a case file, --factors, a --merge part), named
  // `what` in messages, so that no output may replace it. Standard input
  // ("-") and a path that cannot be inspected are not recorded.
  void addInput(const std::string& what, const std::string& path);

 private:
  std::vector<std::pair<std::string, std::string>> taken_;   // option, identity
  std::vector<std::pair<std::string, std::string>> inputs_;  // what, identity
};

// An output made ready before the computation (its temporary file created,
// or its device opened), so that one that cannot be written stops the run
// before any time is spent; written whole at the end.
class EarlyOutput {
 public:
  // Fails as writeFailed does.
  Status open(const platform::OutputTarget& target, const std::string& path);
  // Writes `bytes` and completes the output; fails as writeFailed does.
  Status write(std::string_view bytes);
  bool isOpen() const { return open_; }

 private:
  OutputFile file_;
  bool open_ = false;
};

// Writes a whole output at once (open, write, commit); fails as writeFailed
// does.
Status writeOutput(const platform::OutputTarget& target, const std::string& path, std::string_view bytes);

// Where an output option's name goes, for messages: "standard output" for "-".
std::string outputName(const std::string& path);

// On SIGINT, SIGTERM or SIGHUP (unless started ignored): removes every
// temporary file still open, then ends the process by that signal.
void removeTemporaryFilesOnSignal();

// Removes every temporary file still open; for a process that is about to
// end without unwinding (a reader that has gone).
void removeTemporaryFilesNow();

}  // namespace korvanel::study
