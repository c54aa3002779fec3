// SPDX-License-Identifier: Apache-2.0
// Every case file in examples/ produces the report stored beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

// Binary mode keeps line ends as stored, so reports compare byte for byte; a file that cannot be
// opened reads as "".
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(Examples, EachCaseFileGivesItsExpectedReport) {
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVANEL_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    std::filesystem::path expected = entry.path();
    // For example, beam.txt is checked against beam.out.
    expected.replace_extension(".out");
    // A missing report ends the whole test here, while a mismatch below lets the remaining cases
    // run.
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    const RunResult run = runKorvanel(readFile(entry.path()));
    EXPECT_EQ(run.exitStatus, 0) << entry.path();
    EXPECT_EQ(run.output, readFile(expected)) << entry.path();
    ++cases;
  }
  // Without this, a folder holding no .txt file would pass with nothing compared.
  EXPECT_GE(cases, 1) << "no case files found in " << KORVANEL_EXAMPLES_DIR;
}

}  // namespace
}  // namespace korvanel::testing
