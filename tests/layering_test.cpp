// SPDX-License-Identifier: Apache-2.0
// The folders are layers: a file may include its own folder and the folders
// below it, never one above. The order, once:
//
//   runtime <- platform <- console <- model <- engine/failuremode <- report <- app
//                                                                 <- study
//
// engine and failuremode are one layer (computeResults runs the failure-mode
// check as its sixth step; the check converts angles as the engine does).
// study sits on the engine beside report and app, and includes neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvanel {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"runtime", {"runtime"}},
    {"platform", {"platform", "runtime"}},
    {"console", {"console", "platform", "runtime"}},
    {"model", {"model", "runtime"}},
    {"engine", {"engine", "failuremode", "model", "runtime"}},
    {"failuremode", {"failuremode", "engine", "model", "runtime"}},
    {"report", {"report", "console", "model", "platform", "runtime"}},
    {"app", {"app", "report", "engine", "failuremode", "model", "console", "platform", "runtime"}},
    {"study", {"study", "engine", "failuremode", "model", "console", "platform", "runtime"}},
};

// The project folders a line of `folder` includes against the order
// ("engine includes app/dialogue.h"), or nothing.
std::vector<std::string> violations(const std::string& folder, const std::string& text) {
  std::vector<std::string> found;
  const auto allowed = kMayInclude.find(folder);
  if (allowed == kMayInclude.end()) return found;
  std::size_t at = 0;
  while ((at = text.find("#include \"", at)) != std::string::npos) {
    at += 10;
    const std::size_t slash = text.find('/', at);
    const std::size_t quote = text.find('"', at);
    if (slash == std::string::npos || quote == std::string::npos || slash > quote) continue;
    const std::string included = text.substr(at, slash - at);
    if (kMayInclude.count(included) != 0 && allowed->second.count(included) == 0) {
      found.push_back(folder + " includes " + text.substr(at, quote - at));
    }
  }
  return found;
}

TEST(Layering, TheCheckSeesAnIncludeFromAbove) {
  EXPECT_EQ(violations("engine", "#include \"app/foundation_case.h\"\n"),
            std::vector<std::string>{"engine includes app/foundation_case.h"});
  EXPECT_EQ(violations("study", "#include <vector>\n#include \"app/computation.h\"\n").size(), 1u);
  EXPECT_EQ(violations("model", "#include \"engine/engine.h\"\n").size(), 1u);
  EXPECT_TRUE(violations("app", "#include \"engine/compute.h\"\n#include \"report/report.h\"\n").empty());
}

TEST(Layering, NoFileIncludesAFolderAboveItsOwn) {
  const fs::path root = KORVANEL_SOURCE_DIR;
  std::size_t files = 0;
  for (const auto& [folder, allowed] : kMayInclude) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      for (const std::string& v : violations(folder, text)) ADD_FAILURE() << entry.path().string() << ": " << v;
      ++files;
    }
  }
  EXPECT_GT(files, 40u) << "the source folders were not found";
}

}  // namespace
}  // namespace korvanel
