// SPDX-License-Identifier: Apache-2.0
// Progress of a long study on standard error, only when it is a terminal (never
// in a pipe or a log), and only for studies longer than a second.
#pragma once

#include <chrono>
#include <cstdint>

namespace korvanel::study {

class Progress {
 public:
  // `unit`: what is counted, "points" or "samples".
  Progress(std::uint64_t total, const char* unit);
  // `done` of the total are complete.
  void update(std::uint64_t done);
  // Clears the line, if one was shown.
  void finish();

 private:
  std::uint64_t total_;
  const char* unit_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace korvanel::study
