// SPDX-License-Identifier: Apache-2.0
// The keys of a project file as one table: the manual lists them as the
// table has them, and the reader takes exactly them, refusing a required key
// left out and a value of the wrong kind with the file, the line and the key.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "study/design/seismic.h"
#include "study/project/project.h"
#include "study/project/project_keys.h"
#include "tests/support/study_binary.h"

namespace korvanel::study {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProjectKeys, TheManualListsEveryKeyAsTheTableHasIt) {
  const std::string manual = readFile(std::string(KORVANEL_SOURCE_DIR) + "/doc/korvanel-study.1.in");
  const std::string intro = "The keys, with their units";
  const std::string open = ".Bl -tag -width \"interface_gap\"\n";
  const std::size_t at = manual.find(intro);
  ASSERT_NE(at, std::string::npos);
  const std::size_t begin = manual.find(open, at);
  ASSERT_NE(begin, std::string::npos);
  const std::size_t end = manual.find("\n.El\n", begin);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(manual.substr(begin + open.size(), end + 1 - begin - open.size()), projectKeysManual());
}

// A project file as tables of keys and values, written in order.
struct Table {
  std::string header;  // "[soil]" or "[[load]]"
  std::vector<std::pair<std::string, std::string>> keys;
};
using File = std::vector<Table>;

std::string text(const File& file) {
  std::string out;
  for (const Table& t : file) {
    out += t.header + "\n";
    for (const auto& [key, value] : t.keys) out += key + " = " + value + "\n";
  }
  return out;
}

// The line of `key` in the first table named `header`.
long lineOf(const File& file, const std::string& header, const std::string& key) {
  long line = 0;
  for (const Table& t : file) {
    ++line;
    for (const auto& entry : t.keys) {
      ++line;
      if (t.header == header && entry.first == key) return line;
    }
  }
  return 0;
}

// Valid files that hold every table: load cases with a seismic load and the
// coefficients given, or the seismic site; and a resultant in [actions].
const Table kSoil = {"[soil]",
                     {{"Gam1", "18"}, {"Gam2", "19"}, {"GamW", "10"}, {"omega", "0"}, {"ko", "0.5"}, {"ni", "0.3"},
                      {"Fi", "32"}, {"C", "0"}, {"Zw", "10"}}};
const Table kFoundation = {"[foundation]", {{"B", "2"}, {"D", "1"}}};
const Table kRest[] = {
    {"[check]", {{"code", "\"ntc2018\""}}},
    {"[[layer]]",
     {{"name", "\"sand\""}, {"material", "\"coarse\""}, {"thickness", "10"}, {"gamma", "19"}, {"gamma_sat", "20"},
      {"E", "30000"}, {"nu", "0.3"}, {"E_oed", "20000"}}},
    {"[settlement]", {{"s_adm", "0.05"}}},
};

File withLoads(bool site) {
  File f = {{"[project]", {{"name", "\"p\""}}}, {"[model]", {}}, kSoil, kFoundation,
            {"[[load]]", {{"name", "\"g\""}, {"kind", "\"G1\""}, {"V", "100"}}},
            {"[[load]]", {{"name", "\"e\""}, {"kind", "\"E\""}, {"V", "0"}, {"H", "10"}}}};
  if (site) {
    f.push_back({"[seismic]",
                 {{"ag", "0.2"}, {"F0", "2.5"}, {"Tc_star", "0.3"}, {"subsoil", "\"C\""}, {"topography", "\"T1\""}}});
  } else {
    f.push_back({"[seismic]", {{"kh", "0.1"}}});
  }
  for (const Table& t : kRest) f.push_back(t);
  return f;
}

// The layers and the settlement take the load cases' SLE combinations.
File withActions() { return {kSoil, kFoundation, {"[actions]", {{"V", "300"}}}, kRest[0]}; }

// The file in which `key` of `table` is read: the seismic site's keys with
// the site, kh and kv with the coefficients, [actions] without load cases.
// A CPT file for [liquefaction], written once where the tests may write.
std::string cptFile() {
  static const std::string path = [] {
    const std::string p = ::testing::TempDir() + "korvanel-keys-cpt.csv";
    std::ofstream(p) << "depth,qc,fs\n2,5,30\n";
    return p;
  }();
  return path;
}

File fileFor(const std::string& table, const std::string& key) {
  if (table == "actions") return withActions();
  if (table == "liquefaction") {
    File f = withLoads(true);
    f.push_back({"[liquefaction]", {{"Mw", "6"}, {"cpt", "\"" + cptFile() + "\""}}});
    return f;
  }
  const bool site = table == "seismic" && key != "kh" && key != "kv";
  return withLoads(site);
}

int keyCount() {
  int n = 0;
  for (const ProjectKeyItem& item : projectKeyItems()) {
    for (const ProjectKey& key : item.keys) n += key.name.empty() ? 0 : 1;
  }
  return n;
}

std::string headerOf(const ProjectKeyItem& item) {
  return item.arrayOfTables ? "[[" + std::string(item.table) + "]]" : "[" + std::string(item.table) + "]";
}

bool read(const File& file, std::string& message) {
  Project project;
  return readProjectText("p.toml", text(file), project, message);
}

TEST(ProjectKeys, TheFilesTheTestsBuildOnAreRead) {
  for (const File& f : {withLoads(false), withLoads(true), withActions()}) {
    std::string message;
    EXPECT_TRUE(read(f, message)) << message << "\n" << text(f);
  }
}

// Each key given a value of another kind: refused at its line, naming it.
TEST(ProjectKeys, AValueOfTheWrongKindIsRefusedAtItsLine) {
  int checked = 0;
  for (const ProjectKeyItem& item : projectKeyItems()) {
    for (const ProjectKey& key : item.keys) {
      if (key.name.empty()) continue;
      const std::string name(key.name);
      File file = fileFor(std::string(item.table), name);
      const std::string header = headerOf(item);
      std::string wrong, expected;
      switch (key.kind) {
        case KeyKind::kNumber: wrong = "\"x\""; expected = "a number is expected"; break;
        case KeyKind::kNumberOrText: wrong = "true"; expected = "a number is expected"; break;
        case KeyKind::kText: wrong = "1"; expected = "a string is expected"; break;
        case KeyKind::kBoolean: wrong = "\"yes\""; expected = "true or false is expected"; break;
        case KeyKind::kTextList: wrong = "1"; expected = "a list of"; break;
        case KeyKind::kNumberList: wrong = "\"x\""; expected = "a list of"; break;
      }
      bool placed = false;
      for (Table& t : file) {
        if (t.header != header || placed) continue;
        placed = true;
        bool replaced = false;
        for (auto& entry : t.keys) {
          if (entry.first == name) {
            entry.second = wrong;
            replaced = true;
          }
        }
        if (!replaced) t.keys.emplace_back(name, wrong);
      }
      ASSERT_TRUE(placed) << header;
      std::string message;
      EXPECT_FALSE(read(file, message)) << header << " " << name;
      const std::string at = "p.toml:" + std::to_string(lineOf(file, header, name)) + ": ";
      EXPECT_EQ(message.rfind(at, 0), 0u) << header << " " << name << ": " << message;
      EXPECT_NE(message.find(name + ": " + expected), std::string::npos) << header << " " << name << ": " << message;
      ++checked;
    }
  }
  EXPECT_EQ(checked, keyCount());
}

// Each text key given a value with control characters (ESC erasing the
// line, BEL, a C1 CSI): whatever the program says of it, refusal or not, the
// terminal gets no raw control character. check.code, check.analysis,
// check.base_friction, check.factors and actions.*_shares printed them raw.
TEST(ProjectKeys, NoMessageCarriesARawControlCharacter) {
  const std::string dir = ::testing::TempDir();
  int checked = 0;
  for (const ProjectKeyItem& item : projectKeyItems()) {
    for (const ProjectKey& key : item.keys) {
      if (key.name.empty() || key.kind != KeyKind::kText) continue;
      const std::string name(key.name);
      File file = fileFor(std::string(item.table), name);
      const std::string header = headerOf(item);
      bool placed = false;
      for (Table& t : file) {
        if (t.header != header || placed) continue;
        placed = true;
        const std::string hostile = "\"x\\u001b[2K\\u0007\\u009b1m\"";
        bool replaced = false;
        for (auto& entry : t.keys) {
          if (entry.first == name) {
            entry.second = hostile;
            replaced = true;
          }
        }
        if (!replaced) t.keys.emplace_back(name, hostile);
      }
      if (!placed) file.push_back({header, {{name, "\"x\\u001b[2K\\u0007\\u009b1m\""}}});
      const std::string path = dir + "korvanel-keys-control.toml";
      std::ofstream(path) << text(file);
      const korvanel::testing::CommandResult r = korvanel::testing::study({"check", path, "--csv", "/dev/null"});
      for (std::size_t i = 0; i < r.err.size(); ++i) {
        const auto byte = static_cast<unsigned char>(r.err[i]);
        const bool c1 = byte == 0xc2 && i + 1 < r.err.size() && static_cast<unsigned char>(r.err[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(r.err[i + 1]) <= 0x9f;
        EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7f || c1)
            << header << " " << name << ": byte " << static_cast<int>(byte) << " in " << r.err;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

// Each key that is always required, left out: refused, naming it.
TEST(ProjectKeys, ARequiredKeyLeftOutIsRefusedByName) {
  for (const ProjectKeyItem& item : projectKeyItems()) {
    for (const ProjectKey& key : item.keys) {
      if (key.name.empty() || key.need != KeyNeed::kRequired) continue;
      const std::string name(key.name);
      File file = fileFor(std::string(item.table), name);
      const std::string header = headerOf(item);
      bool removed = false;
      for (Table& t : file) {
        if (t.header != header || removed) continue;
        for (std::size_t k = 0; k < t.keys.size(); ++k) {
          if (t.keys[k].first == name) {
            t.keys.erase(t.keys.begin() + static_cast<std::ptrdiff_t>(k));
            removed = true;
            break;
          }
        }
      }
      ASSERT_TRUE(removed) << header << " " << name << ": the base file lacks it";
      std::string message;
      EXPECT_FALSE(read(file, message)) << header << " " << name;
      EXPECT_NE(message.find("missing " + name), std::string::npos) << header << " " << name << ": " << message;
    }
  }
}

// A key the table does not hold, in each table: refused at its line.
TEST(ProjectKeys, AKeyNoTableHoldsIsRefused) {
  for (const std::string& table : projectTables()) {
    File file = fileFor(table, "");
    bool placed = false;
    std::string header;
    for (Table& t : file) {
      if (placed || (t.header != "[" + table + "]" && t.header != "[[" + table + "]]")) continue;
      t.keys.emplace_back("zzz", "1");
      header = t.header;
      placed = true;
    }
    ASSERT_TRUE(placed) << table;
    std::string message;
    EXPECT_FALSE(read(file, message)) << table;
    EXPECT_EQ(message, "p.toml:" + std::to_string(lineOf(file, header, "zzz")) + ": unknown key 'zzz' in " + header)
        << message;
  }
}


// The reference period and the return period of the SLV: V_R = V_N C_U, at
// least 35 years (NTC 2018 §2.4.3), T_R = -V_R / ln(1 - P_VR) (C3.2.1), by
// hand: -ln(0.9) = 0.1053605157, -ln(0.95) = 0.0512932944.
TEST(ProjectKeys, TheSeismicReferencePeriodGivesTheReturnPeriodOrIsRefused) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> keys;
    double VR, TR;        // expected; TR 0 when refused
    const char* refusal;  // the message's part when refused
  };
  const std::vector<Case> cases = {
      {{{"VN", "50"}}, 50, 474.5611, ""},
      {{{"VN", "50"}, {"CU", "1.5"}}, 75, 711.8416, ""},
      {{{"VN", "10"}, {"CU", "0.7"}}, 35, 332.1928, ""},  // 7 years, raised to 35
      {{{"VN", "50"}, {"PVR", "0.05"}}, 50, 974.7863, ""},
      {{{"CU", "1"}}, 0, 0, "seismic.CU: give the nominal life VN (years) with it"},
      {{{"PVR", "0.1"}}, 0, 0, "seismic.PVR: give the nominal life VN"},
      {{{"VN", "0"}}, 0, 0, "seismic.VN: the nominal life in years, 0 < VN <= 10000"},
      {{{"VN", "20000"}}, 0, 0, "seismic.VN:"},
      {{{"VN", "50"}, {"CU", "1.2"}}, 0, 0, "seismic.CU: 0.7, 1, 1.5 or 2"},
      {{{"VN", "50"}, {"PVR", "1"}}, 0, 0, "seismic.PVR: a probability, 0 < PVR < 1"},
      {{{"VN", "50"}, {"PVR", "0"}}, 0, 0, "seismic.PVR:"},
  };
  for (const bool site : {true, false}) {
    for (const Case& c : cases) {
      File file = withLoads(site);
      for (Table& t : file) {
        if (t.header == "[seismic]") t.keys.insert(t.keys.end(), c.keys.begin(), c.keys.end());
      }
      SCOPED_TRACE(text(file));
      Project project;
      std::string message;
      const bool read = readProjectText("p.toml", text(file), project, message);
      if (c.TR == 0) {
        EXPECT_FALSE(read);
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        EXPECT_EQ(message.rfind("p.toml:", 0), 0u) << message;
        continue;
      }
      ASSERT_TRUE(read) << message;
      const SeismicCoefficients k = seismicCoefficients(*project.seismic);
      ASSERT_TRUE(k.TR.has_value());
      EXPECT_EQ(*k.VR, c.VR);
      EXPECT_NEAR(*k.TR, c.TR, 1e-4);
      EXPECT_NEAR(*k.TR, -c.VR / std::log(1 - *k.PVR), 1e-9 * c.TR);
    }
  }
  // Without V_N there is no return period to report.
  Project project;
  std::string message;
  ASSERT_TRUE(readProjectText("p.toml", text(withLoads(true)), project, message)) << message;
  EXPECT_FALSE(seismicCoefficients(*project.seismic).TR.has_value());
}

}  // namespace
}  // namespace korvanel::study
