// SPDX-License-Identifier: Apache-2.0
// A project's [liquefaction]: the magnitude, the in-situ test's file (CPT or
// SPT) and its corrections; each file read with its own one-line refusals.
//
// A test file is text, one reading a line, the fields separated by commas:
//   CPT  depth (m), q_c (MPa), f_s (kPa)[, u_2 (kPa)]
//   SPT  depth (m), N (blows), FC (% fines)
// with blank lines, lines starting with '#', and one header line of the
// fields' names ("depth,qc,fs[,u2]", "depth,N,FC") allowed before the
// readings. Depths below the ground surface, increasing, within the layers.
#include "study/project/project_liquefaction.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/files.h"
#include "study/core/values.h"
#include "study/project/project_keys.h"
#include "study/project/project_text.h"
#include "study/project/toml_reader.h"

namespace korvanel::study {
namespace {

constexpr std::size_t kLargestTestFile = std::size_t{1} << 20;
constexpr std::size_t kMostReadings = 100000;

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.erase(0, 1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) field.pop_back();
    out.push_back(field);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

bool readTestText(const std::string& name, const std::string& bytes, PenetrationTest test,
                  std::vector<TestReading>& readings, std::string& message) {
  readings.clear();
  const bool cpt = test == PenetrationTest::kCpt;
  const auto refuse = [&](long line, const std::string& text) {
    message = name + ":" + std::to_string(line) + ": " + text;
    return false;
  };
  long lineNumber = 0;
  bool header = false;
  std::size_t headerFields = 0;
  // A UTF-8 byte-order mark, as a spreadsheet writes one, is no reading.
  std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  // Lines ended by CR alone (classic Mac OS) would read as one line.
  for (std::size_t cr = bytes.find('\r'); cr != std::string::npos; cr = bytes.find('\r', cr + 1)) {
    if (cr + 1 < bytes.size() && bytes[cr + 1] == '\n') continue;
    if (cr + 1 == bytes.size()) break;
    const long line = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cr), '\n'));
    return refuse(line, "a line ends with CR alone (classic Mac OS line ends): save the file with LF or CR LF");
  }
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.find('\0') != std::string::npos) return refuse(lineNumber, "not a text file");
    const std::vector<std::string> f = fieldsOf(line);
    if (f.size() == 1 && f[0].empty()) continue;
    if (!f[0].empty() && f[0][0] == '#') continue;
    double first = 0;
    std::string why;
    if (readings.empty() && !header && !readValue(f[0], first, why)) {
      // The one header line: the fields' names.
      const bool ok = cpt ? (f.size() == 3 || f.size() == 4) && f[0] == "depth" && f[1] == "qc" && f[2] == "fs" &&
                                (f.size() == 3 || f[3] == "u2")
                          : f.size() == 3 && f[0] == "depth" && f[1] == "N" && f[2] == "FC";
      if (!ok) {
        return refuse(lineNumber, cpt ? "expected the header depth,qc,fs[,u2] or a reading: depth (m), q_c (MPa), "
                                        "f_s (kPa)[, u_2 (kPa)]"
                                      : "expected the header depth,N,FC or a reading: depth (m), N, FC (%)");
      }
      header = true;
      headerFields = f.size();
      continue;
    }
    if (cpt ? f.size() != 3 && f.size() != 4 : f.size() != 3) {
      return refuse(lineNumber, std::to_string(f.size()) + (f.size() == 1 ? " field" : " fields") +
                                    (cpt ? ": a CPT reading is depth (m), q_c (MPa), f_s (kPa)[, u_2 (kPa)]"
                                         : ": an SPT reading is depth (m), N, FC (%)"));
    }
    // The header names the fields: a row of more (a decimal comma, "5,3,5,20")
    // or fewer is not a reading of it.
    if (header && f.size() != headerFields) {
      return refuse(lineNumber, std::to_string(f.size()) + (f.size() == 1 ? " field" : " fields") +
                                    ": the header gives " + std::to_string(headerFields) +
                                    " (a decimal comma? the fields are separated by commas, the decimals by points)");
    }
    double v[4] = {0, 0, 0, 0};
    static const char* const kCptNames[] = {"depth", "q_c", "f_s", "u_2"};
    static const char* const kSptNames[] = {"depth", "N", "FC"};
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (!readValue(f[i], v[i], why)) {
        return refuse(lineNumber, std::string(cpt ? kCptNames[i] : kSptNames[i]) + " '" + printable(f[i]) + "': " + why);
      }
    }
    TestReading t;
    t.depth = v[0];
    t.a = v[1];
    t.b = v[2];
    t.line = lineNumber;
    if (f.size() == 4) t.u2 = v[3];
    if (!(t.depth >= 0) || t.depth > 1000) return refuse(lineNumber, "depth " + f[0] + ": 0 <= depth <= 1000 m");
    if (!readings.empty() && !(t.depth > readings.back().depth)) {
      return refuse(lineNumber, "depth " + f[0] + ": the depths increase, and this one is not below " +
                                    shortestText(readings.back().depth) + " m");
    }
    if (cpt) {
      if (!(t.a > 0) || t.a > 200) return refuse(lineNumber, "q_c " + f[1] + ": 0 < q_c <= 200 MPa");
      if (!(t.b >= 0) || t.b > 10000) return refuse(lineNumber, "f_s " + f[2] + ": 0 <= f_s <= 10000 kPa");
      if (t.u2 && !(std::fabs(*t.u2) <= 10000)) return refuse(lineNumber, "u_2 " + f[3] + ": |u_2| <= 10000 kPa");
    } else {
      if (!(t.a >= 0) || t.a > 1000) return refuse(lineNumber, "N " + f[1] + ": 0 <= N <= 1000 blows");
      if (!(t.b >= 0) || t.b > 100) return refuse(lineNumber, "FC " + f[2] + ": 0 <= FC <= 100 %");
    }
    if (readings.size() == kMostReadings) {
      return refuse(lineNumber, "more than " + std::to_string(kMostReadings) + " readings");
    }
    readings.push_back(t);
  }
  if (readings.empty()) {
    message = name + ": no reading";
    return false;
  }
  return true;
}

bool readTestFile(const std::string& path, const std::string& name, PenetrationTest test, std::string& bytes,
                  std::vector<TestReading>& readings, std::string& message) {
  if (const int failed = platform::readWholeFile(path, kLargestTestFile, bytes, true); failed != 0) {
    message = printable(name) + ": cannot read: " +
              (failed == EFBIG ? std::string("larger than 1 MiB, not a test file") : platform::errorText(failed));
    return false;
  }
  if (!readTestText(name, bytes, test, readings, message)) {
    message = printable(message);
    return false;
  }
  return true;
}

namespace project_file {

void readLiquefaction(Reader& r, const toml::table& root, Project& p) {
  const toml::table* t = r.table(root, "liquefaction");
  if (r.failed() || t == nullptr) return;
  r.onlyKeys(*t, "[liquefaction]", projectKeysOf("liquefaction"));
  p.liquefactionLine = r.line(*t);
  LiquefactionOptions o;
  const std::optional<double> mw = r.number(*t, "liquefaction", "Mw", true);
  const std::optional<std::string> cpt = r.text(*t, "liquefaction", "cpt", false);
  const std::optional<std::string> spt = r.text(*t, "liquefaction", "spt", false);
  if (r.failed()) return;
  if (!(*mw >= 3) || *mw > 10) return r.refuse(r.line(*t->get("Mw")), "liquefaction.Mw: 3 <= Mw <= 10");
  o.Mw = *mw;
  if (cpt.has_value() == spt.has_value()) {
    return r.refuse(p.liquefactionLine, "[liquefaction]: give the test's file, cpt = \"FILE\" or spt = \"FILE\" (one)");
  }
  o.test = cpt ? PenetrationTest::kCpt : PenetrationTest::kSpt;
  const char* testKey = cpt ? "cpt" : "spt";
  const long fileLine = r.line(*t->get(testKey));
  // A number of the table, with its range.
  const auto bounded = [&](const char* key, double low, double high, bool lowOpen, double fallback, const char* range) {
    const std::optional<double> v = r.number(*t, "liquefaction", key, false);
    if (!v || r.failed()) return fallback;
    if ((lowOpen ? !(*v > low) : !(*v >= low)) || *v > high) {
      r.refuse(r.line(*t->get(key)), std::string("liquefaction.") + key + ": " + range);
    }
    return *v;
  };
  const auto only = [&](const char* key, bool allowed, const char* which) {
    if (t->get(key) != nullptr && !allowed) {
      r.refuse(r.line(*t->get(key)), std::string("liquefaction.") + key + ": " + which);
    }
  };
  o.areaRatio = bounded("area_ratio", 0, 1, true, 0.8, "0 < area_ratio <= 1");
  o.CFC = bounded("C_FC", -0.29, 0.29, false, 0, "-0.29 <= C_FC <= 0.29");
  o.energyRatio = bounded("energy_ratio", 0, 150, true, 60, "0 < ER <= 150 %");
  o.CB = bounded("CB", 0.5, 2, false, 1, "0.5 <= CB <= 2");
  o.CS = bounded("CS", 0.5, 2, false, 1, "0.5 <= CS <= 2");
  o.rodStickUp = bounded("rod_stick_up", 0, 100, false, 0, "0 <= rod_stick_up <= 100 m");
  o.fsMin = bounded("fs_min", 1, 3, false, 1.25, "1 <= fs_min <= 3");
  if (t->get("max_gap") != nullptr) o.maxGap = bounded("max_gap", 0, 5, true, 0, "0 < max_gap <= 5 m");
  if (t->get("s_adm") != nullptr) {
    o.sAdm = bounded("s_adm", 0, 0.5, true, 0, "0 < s_adm <= 0.5 m (the admissible settlement in metres, 0.05 for 5 cm)");
  }
  only("area_ratio", cpt.has_value(), "a CPT's (cpt = \"FILE\")");
  only("C_FC", cpt.has_value(), "a CPT's (cpt = \"FILE\")");
  for (const char* key : {"energy_ratio", "CB", "CS", "rod_stick_up"}) only(key, spt.has_value(), "an SPT's (spt = \"FILE\")");
  if (r.failed()) return;
  // The file is found beside the project file, as a factors file is.
  const std::string& written = cpt ? *cpt : *spt;
  std::string path = written;
  const bool absolute = !written.empty() && (written[0] == '/' || written[0] == '\\' ||
                                             (written.size() > 1 && written[1] == ':'));
  if (!absolute) {
    const std::size_t slash = p.path.find_last_of("/\\");
    if (slash != std::string::npos) path = p.path.substr(0, slash + 1) + written;
  }
  std::string message;
  if (!readTestFile(path, path, o.test, p.liquefactionBytes, o.readings, message)) {
    return r.refuse(fileLine, std::string("liquefaction.") + testKey + ": " + message);
  }
  p.liquefactionFile = written;
  p.liquefactionPath = path;
  p.liquefaction = o;
}

void checkLiquefaction(Reader& r, Project& p) {
  if (!p.liquefaction) return;
  const long line = p.liquefactionLine;
  if (!p.seismic || p.seismic->kh) {
    return r.refuse(line, "[liquefaction] needs the seismic site in [seismic] (ag, F0, Tc_star, subsoil, "
                          "topography): a_max = S_S S_T a_g");
  }
  if (p.layers.empty()) {
    return r.refuse(line, "[liquefaction] needs the [[layer]] tables: sigma_v and sigma'_v come from them");
  }
  // The reconsolidation settlement's limit: its own, or the structure's.
  if (!p.liquefaction->sAdm) {
    if (!p.settlement) {
      return r.refuse(line, "[liquefaction] needs the admissible settlement of the reconsolidation: s_adm in "
                            "[liquefaction], or [settlement] s_adm");
    }
    p.liquefaction->sAdm = p.settlement->sAdm;
  }
  // No ground acceleration, no cyclic stress: every FS_L would divide by a
  // CSR of zero. A site without an earthquake has no liquefaction to check.
  if (p.seismic->ag && !(*p.seismic->ag > 0)) {
    return r.refuse(line, "[liquefaction] needs a_g > 0 in [seismic] (ag = 0: no earthquake to liquefy the "
                          "ground; remove [liquefaction])");
  }
  Extended bottom = p.caseFile.input.D;
  for (const Layer& l : p.layers) bottom += l.thickness;
  const TestReading& last = p.liquefaction->readings.back();
  if (last.depth > bottom) {
    r.refuse(line, "liquefaction: " + p.liquefactionPath + ":" + std::to_string(last.line) + ": the reading at " +
                       shortestText(last.depth) + " m is below the layers, which end " +
                       shortestText(static_cast<double>(bottom)) + " m below the ground surface");
  }
}

}  // namespace project_file
}  // namespace korvanel::study
