// SPDX-License-Identifier: Apache-2.0
// The installer's command line: every set named is taken, --list names each
// set, and a wrong option is refused. Nothing is installed (--dry-run).
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/run_binary.h"
#include "tests/support/scratch_dir.h"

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
  for (const char* set : {"default: ", "--windows: ", "--fuzz: ", "--fresh-root: ", "--report: chromium poppler-utils libreoffice-writer-nogui",
                          "--reference: python3-openturns", "--bench: python3-numpy"}) {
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

TEST(InstallScript, AFailedInstallationSaysWhyAndWhatToRun) {
  // A dpkg-query that knows no package and an apt-get that fails as apt does,
  // first on the lock another package manager holds, then for another reason.
  // As root only: otherwise sudo would run the real apt-get.
  if (::geteuid() != 0) GTEST_SKIP() << "not root: sudo would not use the stand-in apt-get";
  ScratchDir dir;
  const std::string query = dir.write("dpkg-query", "#!/bin/sh\nexit 0\n");
  ::chmod(query.c_str(), 0755);
  struct Row {
    const char* apt;
    const char* says;
  };
  const Row rows[] = {
      {"echo 'E: Could not get lock /var/lib/dpkg/lock-frontend' >&2; exit 100",
       "another package manager is running; run again when it ends"},
      {"echo 'E: Unable to locate package' >&2; exit 100", "apt-get failed (status 100); install them by hand: "},
  };
  for (const Row& row : rows) {
    const std::string apt = dir.write("apt-get", std::string("#!/bin/sh\n") + row.apt + "\n");
    ::chmod(apt.c_str(), 0755);
    const CommandResult r =
        runCommand({"env", "PATH=" + dir.path().string() + ":/usr/bin:/bin", "bash", kScript, "--fresh-root"});
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("apt can take some minutes"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace korvanel::testing
