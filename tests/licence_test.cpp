// SPDX-License-Identifier: Apache-2.0
// Every source file of the project says its licence in its first lines, in
// the SPDX form tools read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace korvanel {
namespace {

namespace fs = std::filesystem;

bool isSource(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string ext = path.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".c" || ext == ".sh" || ext == ".cmake" || name == "CMakeLists.txt" ||
         (ext == ".in" && name.find(".1.") != std::string::npos);
}

TEST(Licence, EverySourceFileCarriesTheSpdxLine) {
  const fs::path root = KORVANEL_SOURCE_DIR;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    // Build folders, the fuzz corpus and git's own files are not sources.
    if (relative.rfind("build", 0) == 0 || relative.rfind(".git", 0) == 0 || relative.rfind("fuzz/corpus", 0) == 0 ||
        relative.rfind("fuzz-corpus", 0) == 0) {
      continue;
    }
    const bool script = relative.rfind(".ci/", 0) == 0 || relative.rfind("scripts/", 0) == 0;
    if (!entry.is_regular_file() || !(isSource(entry.path()) || script)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string head(300, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // The first line, or the second after a #! line.
    const std::size_t firstEnd = head.find('\n');
    const std::size_t lineStart = head.rfind("#!", 0) == 0 && firstEnd != std::string::npos ? firstEnd + 1 : 0;
    const std::string line = head.substr(lineStart, head.find('\n', lineStart) - lineStart);
    EXPECT_NE(line.find("SPDX-License-Identifier: Apache-2.0"), std::string::npos) << relative << ": " << line;
    ++files;
  }
  EXPECT_GT(files, 100u) << "the sources were not found";
}

}  // namespace
}  // namespace korvanel
