// SPDX-License-Identifier: Apache-2.0
#include "study/run/progress.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/standard_io.h"

namespace korvanel::study {

// The clock starts at construction, so build the object just before the work begins.
Progress::Progress(std::uint64_t total, const char* unit)
    : total_(total),
      unit_(unit),
      enabled_(platform::isConsole(platform::kStandardError)),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

void Progress::update(std::uint64_t done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // The first second prints nothing, and later lines are at least 200 ms apart.
  if (elapsed < 1.0 || now - last_ < std::chrono::milliseconds(200)) return;
  last_ = now;
  const double rate = static_cast<double>(done) / elapsed;
  // With 300 of 1200 done after 2 s the rate is 150/s and 6 s are left. The subtraction is
  // unsigned, so done must not exceed total_.
  const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
  std::fprintf(stderr, "\rkorvanel-study: %llu/%llu %s, %.0f/s, %.0f s left   ",
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), unit_, rate, left);
  shown_ = true;
}

void Progress::finish() {
  if (shown_) std::fprintf(stderr, "\r\033[K");
  // A repeated call then prints nothing.
  shown_ = false;
}

}  // namespace korvanel::study
