// SPDX-License-Identifier: Apache-2.0
// The installer's command line: every set named is taken, --list names each
// set, and a wrong option is refused. Nothing is installed (--dry-run).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_binary.h"

namespace korvanel::testing {
namespace {

const std::string kScript = std::string(KORVANEL_SOURCE_DIR) + "/scripts/install-dependencies";

TEST(InstallScript, TakesEverySetItIsGivenAndListsThemByName) {
  // Only the first argument was read: --report --list installed.
  const CommandResult both = runCommand({"bash", kScript, "--windows", "--dry-run", "--fuzz"});
  ASSERT_EQ(both.exitStatus, 0) << both.err;
  EXPECT_NE(both.out.find("sets: --windows --fuzz\n"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("packages: g++-mingw-w64-x86-64-posix wine wine64 clang-14 libclang-rt-14-dev\n"),
            std::string::npos)
      << both.out;
  const CommandResult none = runCommand({"bash", kScript, "--dry-run"});
  EXPECT_NE(none.out.find("sets: default\n"), std::string::npos) << none.out;
  // --list after another option still lists, and names each set.
  const CommandResult list = runCommand({"bash", kScript, "--report", "--list"});
  ASSERT_EQ(list.exitStatus, 0) << list.err;
  for (const char* set : {"default: ", "--windows: ", "--fuzz: ", "--fresh-root: ", "--report: chromium poppler-utils",
                          "--reference: python3-openturns"}) {
    EXPECT_NE(list.out.find(set), std::string::npos) << set << "\n" << list.out;
  }
  const CommandResult wrong = runCommand({"bash", kScript, "--report", "--bogus"});
  EXPECT_EQ(wrong.exitStatus, 2);
  EXPECT_NE(wrong.err.find("unknown option '--bogus'"), std::string::npos) << wrong.err;
  // The lock's wait is bounded by a number of seconds, and only a number.
  const CommandResult timeout = runCommand({"env", "KORVANEL_APT_LOCK_TIMEOUT=soon", "bash", kScript, "--dry-run"});
  EXPECT_EQ(timeout.exitStatus, 2);
  EXPECT_NE(timeout.err.find("is not a number of seconds"), std::string::npos) << timeout.err;
}

}  // namespace
}  // namespace korvanel::testing
