// SPDX-License-Identifier: Apache-2.0
// The folders are layers: a file may include its own folder and the folders
// below it, never one above. The order, once:
//
//   runtime <- platform <- console <- model <- engine/failuremode <- report <- app
//                                                                 <- study
//
// engine and failuremode are one layer (computeResults runs the failure-mode
// check as its sixth step; the check converts angles as the engine does).
// study sits on the engine beside report and app, and includes neither. Its
// own folders are layers too:
//
//   study/core <- study/design <- study/reliability <- study/output <- study/app
//   study/run (the parallel runner, knowing nothing of the domain) <- study/app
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
    {"study/core", {"study/core", "engine", "failuremode", "model", "console", "platform", "runtime"}},
    {"study/design", {"study/design", "study/core", "engine", "failuremode", "model", "console", "platform", "runtime"}},
    {"study/project",
     {"study/project", "study/design", "study/core", "engine", "failuremode", "model", "console", "platform",
      "runtime"}},
    {"study/reliability",
     {"study/reliability", "study/project", "study/design", "study/core", "engine", "failuremode", "model", "console", "platform",
      "runtime"}},
    {"study/output",
     {"study/output", "study/reliability", "study/project", "study/design", "study/core", "engine", "failuremode", "model", "console",
      "platform", "runtime"}},
    {"study/report",
     {"study/report", "study/output", "study/reliability", "study/project", "study/design", "study/core", "engine",
      "failuremode", "model", "console", "platform", "runtime"}},
    {"study/run", {"study/run", "platform", "runtime"}},
    {"study/app",
     {"study/app", "study/run", "study/report", "study/output", "study/reliability", "study/project", "study/design", "study/core", "engine",
      "failuremode", "model", "console", "platform", "runtime"}},
};

// The layer of a path inside the project ("engine/compute.h" is engine,
// "study/core/grid.h" is study/core), or "" when it names none.
std::string layerOf(const std::string& path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  std::string layer = path.substr(0, slash);
  if (layer == "study") {
    const std::size_t next = path.find('/', slash + 1);
    if (next == std::string::npos) return "";
    layer = path.substr(0, next);
  }
  return kMayInclude.count(layer) != 0 ? layer : "";
}

// The project folders a line of `folder` includes against the order
// ("engine includes app/dialogue.h"), or nothing.
std::vector<std::string> violations(const std::string& folder, const std::string& text) {
  std::vector<std::string> found;
  const auto allowed = kMayInclude.find(folder);
  if (allowed == kMayInclude.end()) return found;
  std::size_t at = 0;
  while ((at = text.find("#include \"", at)) != std::string::npos) {
    at += 10;
    const std::size_t quote = text.find('"', at);
    if (quote == std::string::npos) continue;
    const std::string path = text.substr(at, quote - at);
    const std::string included = layerOf(path);
    if (!included.empty() && allowed->second.count(included) == 0) found.push_back(folder + " includes " + path);
  }
  return found;
}

TEST(Layering, TheCheckSeesAnIncludeFromAbove) {
  EXPECT_EQ(violations("engine", "#include \"app/foundation_case.h\"\n"),
            std::vector<std::string>{"engine includes app/foundation_case.h"});
  EXPECT_EQ(violations("study/app", "#include <vector>\n#include \"app/computation.h\"\n").size(), 1u);
  EXPECT_EQ(violations("model", "#include \"engine/engine.h\"\n").size(), 1u);
  EXPECT_TRUE(violations("app", "#include \"engine/compute.h\"\n#include \"report/report.h\"\n").empty());
}

TEST(Layering, TheCheckSeesAnIncludeFromAboveInsideTheStudyTool) {
  // The fault it guards against: the grid reaching up for the CSV's number
  // text, which would make the core depend on every output.
  EXPECT_EQ(violations("study/core", "#include \"study/core/values.h\"\n#include \"study/output/csv.h\"\n"),
            std::vector<std::string>{"study/core includes study/output/csv.h"});
  EXPECT_EQ(violations("study/reliability", "#include \"study/app/plan.h\"\n").size(), 1u);
  EXPECT_EQ(violations("study/run", "#include \"study/core/grid.h\"\n").size(), 1u);
  EXPECT_EQ(violations("study/core", "#include \"app/dialogue.h\"\n").size(), 1u);
  EXPECT_TRUE(violations("study/app", "#include \"study/run/runner.h\"\n#include \"study/output/csv.h\"\n").empty());
  EXPECT_TRUE(violations("study/output", "#include \"study/reliability/reliability.h\"\n").empty());
  EXPECT_EQ(violations("study/output", "#include \"study/report/document.h\"\n").size(), 1u);
}

TEST(Layering, NoFileIncludesAFolderAboveItsOwn) {
  const fs::path root = KORVANEL_SOURCE_DIR;
  std::size_t files = 0;
  std::set<std::string> seen;
  for (const char* top : {"runtime", "platform", "console", "model", "engine", "failuremode", "report", "app", "study"}) {
    ASSERT_TRUE(fs::is_directory(root / top)) << top;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      const std::string folder = layerOf(relative);
      // Every source file lies in a layer: a new folder is placed in the order.
      ASSERT_FALSE(folder.empty()) << relative << " is in no layer";
      seen.insert(folder);
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      for (const std::string& v : violations(folder, text)) ADD_FAILURE() << relative << ": " << v;
      ++files;
    }
  }
  EXPECT_GT(files, 40u) << "the source folders were not found";
  EXPECT_EQ(seen.size(), kMayInclude.size()) << "a layer has no files";
}

}  // namespace
}  // namespace korvanel
