// SPDX-License-Identifier: Apache-2.0
// Inputs and packages of the report tests: a project whose combinations'
// rows of factors are taller than a page, and the parts of a ZIP package
// (a DOCX) as minizip reads them back.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "tests/support/scratch_dir.h"

#ifdef KORVANEL_HAVE_MINIZIP
#include <gtest/gtest.h>
#include <unzip.h>
#endif

namespace korvanel::testing {

// examples/footing-seismic.toml with 160 load cases of one structure (each
// a G1 of 1.5 kN/m), an office load and the earthquake: a combination's
// factors fill a row taller than a page.
inline std::string manyLoadsProject(const std::string& examples) {
  std::string seismic = readFile(examples + "/footing-seismic.toml");
  std::string loads;
  for (int k = 0; k < 160; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "trave-%03d", k);
    loads += std::string("[[load]]\nname = \"") + name + "\"\nkind = \"G1\"\nsource = \"struttura\"\nV = 1.5\n\n";
  }
  loads += "[[load]]\nname = \"office\"\nkind = \"Q\"\ncategory = \"B\"\nV = 80\n\n"
           "[[load]]\nname = \"E\"\nkind = \"E\"\nV = 0\nH = 30\nM = 45\n\n";
  return seismic.substr(0, seismic.find("[[load]]")) + loads + seismic.substr(seismic.find("[seismic]"));
}

#ifdef KORVANEL_HAVE_MINIZIP
// The package's parts by name, in order of their names, as minizip reads
// them; a part whose CRC does not match fails the test.
inline std::map<std::string, std::string> zipParts(const std::string& path) {
  std::map<std::string, std::string> parts;
  unzFile zip = unzOpen(path.c_str());
  EXPECT_NE(zip, nullptr) << path;
  if (zip == nullptr) return parts;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    char name[512];
    unz_file_info info;
    EXPECT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    std::string data(info.uncompressed_size, '\0');
    if (!data.empty()) {
      EXPECT_EQ(unzReadCurrentFile(zip, data.data(), static_cast<unsigned>(data.size())), static_cast<int>(data.size()));
    }
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << name << ": its CRC";
    parts[name] = data;
  }
  unzClose(zip);
  return parts;
}
#endif

}  // namespace korvanel::testing
