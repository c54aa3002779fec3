// SPDX-License-Identifier: Apache-2.0
// The ordered runner: every chunk in order on any number of threads, a
// failed sink that stops the workers, and an exception handed to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "study/run/runner.h"

namespace korvanel::study {
namespace {

// The runner, with chunks that are their own index.
TEST(Runner, DeliversEveryChunkInOrderOnAnyNumberOfThreads) {
  for (const unsigned jobs : {1u, 2u, 7u}) {
    OrderedRunner<std::size_t> runner(1000, jobs, 4);
    std::vector<std::size_t> seen;
    const bool complete = runner.run(
        [](std::size_t i) {
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
          return i;
        },
        [&](std::size_t& i) {
          seen.push_back(i);
          return true;
        });
    EXPECT_TRUE(complete);
    ASSERT_EQ(seen.size(), 1000u) << jobs;
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i) << jobs;
  }
}

TEST(Runner, AFailedSinkStopsTheWorkersAtOnce) {
  std::atomic<std::size_t> computed{0};
  OrderedRunner<std::size_t> runner(1'000'000, 4, 8);
  const bool complete = runner.run(
      [&](std::size_t i) {
        ++computed;
        return i;
      },
      [](std::size_t& i) { return i < 10; });
  EXPECT_FALSE(complete);
  // Only the window ahead of the sink, never the rest of the million.
  EXPECT_LT(computed.load(), 100u);
}

TEST(Runner, AWorkersExceptionReachesTheCallerAfterEveryThreadIsJoined) {
  std::atomic<std::size_t> computed{0};
  OrderedRunner<std::size_t> runner(100'000, 4, 8);
  EXPECT_THROW(runner.run(
                   [&](std::size_t i) {
                     ++computed;
                     if (i == 20) throw std::bad_alloc();
                     return i;
                   },
                   [](std::size_t&) { return true; }),
               std::bad_alloc);
  EXPECT_LT(computed.load(), 1000u);
  // The sink's own exception the same way.
  OrderedRunner<std::size_t> second(100, 2, 4);
  EXPECT_THROW(second.run([](std::size_t i) { return i; },
                          [](std::size_t& i) -> bool {
                            if (i == 3) throw std::runtime_error("sink");
                            return true;
                          }),
               std::runtime_error);
}

}  // namespace
}  // namespace korvanel::study
