// Output files that appear whole or not at all: bytes go to a temporary file
// beside the target, which is renamed over the target when complete.
#pragma once

#include <string>

namespace korvanel::study {

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // an uncommitted file is removed

  // Creates the temporary file; false with `error` set when it cannot.
  bool open(const std::string& target, std::string& error);
  bool write(const std::string& bytes, std::string& error);
  // Renames the temporary file over the target.
  bool commit(std::string& error);

 private:
  void discard();
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int slot_ = -1;  // in the table the signal handler cleans up
};

// On SIGINT, SIGTERM or SIGHUP, removes every temporary file still open and
// ends the process with 128 + the signal number.
void removeTemporaryFilesOnSignal();

}  // namespace korvanel::study
