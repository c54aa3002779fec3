// SPDX-License-Identifier: Apache-2.0
// An ordered parallel map with a bounded window: `jobs` threads compute the
// chunks 0 .. count-1 in any order, and the calling thread hands them to a
// sink in order. At most `window` chunks are computed ahead of the sink, so
// memory stays bounded whatever the count.
//
// Stopping: the sink returns false (a write failed) and no worker starts
// another chunk; the chunks in progress are finished and dropped. An
// exception in a worker (std::bad_alloc) or in the sink, or a thread that
// cannot be started, stops the workers the same way; run() joins every
// thread it started and rethrows the first exception in the calling thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvanel::study {

// The window of a run on `jobs` threads. Chunks take unequal times (a point
// that is refused at once beside a width search that computes a hundred
// widths), so each worker may run up to four chunks ahead of the slowest one
// the sink waits for; the four more keep a single worker computing while the
// calling thread writes. The memory held is that of the window's chunks,
// whatever the size of the study.
inline std::size_t windowFor(unsigned jobs) { return 4 * static_cast<std::size_t>(jobs) + 4; }

template <class Chunk>
class OrderedRunner {
 public:
  OrderedRunner(std::size_t count, unsigned jobs, std::size_t window)
      : count_(count), jobs_(jobs == 0 ? 1 : jobs), window_(window == 0 ? 1 : window), slots_(window_) {}

  // Returns true when every chunk reached the sink, false when it stopped.
  template <class Compute, class Sink>
  bool run(Compute compute, Sink sink) {
    std::vector<std::thread> workers;
    bool complete = false;
    try {
      for (unsigned j = 0; j < jobs_; ++j) workers.emplace_back([this, &compute] { work(compute); });
      complete = deliver(sink);
    } catch (...) {
      fail(std::current_exception());
    }
    stop();
    for (std::thread& w : workers) w.join();
    if (error_) std::rethrow_exception(error_);
    return complete;
  }

 private:
  template <class Sink>
  bool deliver(Sink& sink) {
    for (std::size_t next = 0; next < count_; ++next) {
      Chunk chunk;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return slots_[next % window_].has_value() || stopped_; });
        if (stopped_) return false;
        chunk = std::move(*slots_[next % window_]);
        slots_[next % window_].reset();
        delivered_ = next + 1;
      }
      space_.notify_all();
      if (!sink(chunk)) return false;
    }
    return true;
  }

  template <class Compute>
  void work(Compute& compute) {
    try {
      for (;;) {
        const std::size_t index = claimed_.fetch_add(1);
        if (index >= count_) return;
        {
          std::unique_lock lock(mutex_);
          space_.wait(lock, [&] { return index < delivered_ + window_ || stopped_; });
          if (stopped_) return;
        }
        Chunk chunk = compute(index);
        {
          std::lock_guard lock(mutex_);
          if (stopped_) return;
          slots_[index % window_] = std::move(chunk);
        }
        ready_.notify_all();
      }
    } catch (...) {
      fail(std::current_exception());
    }
  }

  void fail(std::exception_ptr error) {
    {
      std::lock_guard lock(mutex_);
      if (!error_) error_ = error;
    }
    stop();
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    ready_.notify_all();
    space_.notify_all();
  }

  const std::size_t count_;
  const unsigned jobs_;
  const std::size_t window_;
  std::atomic<std::size_t> claimed_{0};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable space_;
  std::vector<std::optional<Chunk>> slots_;  // chunk i waits in slot i % window_
  std::size_t delivered_ = 0;
  bool stopped_ = false;
  std::exception_ptr error_;
};

}  // namespace korvanel::study
