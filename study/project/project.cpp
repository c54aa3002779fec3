// SPDX-License-Identifier: Apache-2.0
#include "study/project/project.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "model/fields.h"
#include "runtime/extended.h"
#include "platform/files.h"
#include "study/core/fields.h"
#include "study/core/values.h"
#include "study/project/project_keys.h"
#include "study/project/toml_reader.h"

namespace korvanel::study {

using namespace project_file;

namespace {

bool isLoadName(const std::string& name) {
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return !name.empty() && name.size() <= 32;
}

void setInput(CaseFile& c, const char* name, double value) {
  c.input.*kInputFields[*findInputField(name)].member = value;
}

void readSoil(Reader& r, const toml::table& root, Project& p) {
  const toml::table* soil = r.table(root, "soil");
  if (r.failed()) return;
  if (soil == nullptr) return r.refuse(0, "missing [soil]");
  static const std::vector<std::string> kKeys = {"Gam1", "Gam2", "GamW", "omega", "ko", "ni", "Fi", "C", "Zw"};
  r.onlyKeys(*soil, "[soil]", projectKeysOf("soil"));
  for (const std::string& key : kKeys) {
    const std::optional<double> v = r.number(*soil, "soil", key, true);
    if (!v) continue;
    if (const std::string why = unphysicalValue(*findStudyField(key), *v); !why.empty()) {
      return r.refuse(r.line(*soil->get(key)), "soil." + key + ": " + why);
    }
    setInput(p.caseFile, key.c_str(), *v);
  }
  if (const std::optional<double> cu = r.number(*soil, "soil", "cu", false)) {
    if (!(*cu > 0)) return r.refuse(r.line(*soil->get("cu")), "soil.cu: the undrained strength is greater than 0");
    p.caseFile.cu = cu;
  }
}

void readFoundation(Reader& r, const toml::table& root, Project& p) {
  const toml::table* foundation = r.table(root, "foundation");
  if (r.failed()) return;
  if (foundation == nullptr) return r.refuse(0, "missing [foundation]");
  r.onlyKeys(*foundation, "[foundation]", projectKeysOf("foundation"));
  for (const char* key : {"B", "D"}) {
    const std::optional<double> v = r.number(*foundation, "foundation", key, true);
    if (!v) continue;
    if (const std::string why = unphysicalValue(*findStudyField(key), *v); !why.empty()) {
      return r.refuse(r.line(*foundation->get(key)), std::string("foundation.") + key + ": " + why);
    }
    setInput(p.caseFile, key, *v);
  }
  setInput(p.caseFile, "BsuL", r.number(*foundation, "foundation", "BsuL", false).value_or(0.0));
  p.length = r.number(*foundation, "foundation", "L", false);
  if (const toml::node* depth = foundation->get("depth_factors")) {
    if (!depth->is_boolean()) return r.refuse(r.line(*depth), "foundation.depth_factors: true or false is expected");
    p.depthFactors = depth->as_boolean()->get();
    p.depthFactorsLine = r.line(*depth);
    if (!p.length) {
      return r.refuse(p.depthFactorsLine, "foundation.depth_factors: an isolated footing's (foundation.L); a strip's "
                                          "bearing takes none");
    }
  }
  if (r.failed()) return;
  if (p.length) {
    p.lengthLine = r.line(*foundation->get("L"));
    const double B = p.caseFile.input.B;
    if (!(*p.length >= B) || !std::isfinite(*p.length)) {
      return r.refuse(p.lengthLine, "foundation.L: " + shortestText(*p.length) + " m: the length is at least B = " +
                                        shortestText(B) + " m (name the shorter side B)");
    }
    if (foundation->get("BsuL") != nullptr) {
      return r.refuse(r.line(*foundation->get("BsuL")), "foundation.BsuL: an isolated footing's B/L is B over L; "
                                                         "give L or BsuL, not both");
    }
  }
  const std::optional<double> thickness = r.number(*foundation, "foundation", "thickness", false);
  const std::optional<double> gammaC = r.number(*foundation, "foundation", "gamma_c", false);
  if (r.failed()) return;
  if (gammaC && !thickness) {
    return r.refuse(r.line(*foundation->get("gamma_c")),
                    "foundation.gamma_c: the footing's weight needs its thickness (foundation.thickness)");
  }
  if (!thickness) return;
  const double D = p.caseFile.input.D;
  if (!(*thickness > 0) || *thickness > D) {
    return r.refuse(r.line(*foundation->get("thickness")),
                    "foundation.thickness: " + shortestText(*thickness) + " m: the footing's thickness is greater "
                    "than 0 and at most D = " + shortestText(D) + " m");
  }
  if (gammaC && !(*gammaC > 0)) {
    return r.refuse(r.line(*foundation->get("gamma_c")), "foundation.gamma_c: the unit weight of the footing is "
                                                         "greater than 0");
  }
  p.footingWeight = FootingWeight{*thickness, gammaC.value_or(25.0)};
}

void readLoads(Reader& r, const toml::table& root, Project& p) {
  const toml::node* node = root.get("load");
  if (node == nullptr) return;
  const auto* array = node->as_array();
  if (array == nullptr || !array->is_array_of_tables()) {
    return r.refuse(r.line(*node), "load: [[load]] tables are expected");
  }
  std::set<std::string> names;
  bool seismicSeen[3] = {false, false, false};  // by direction: all, B, L
  for (const toml::node& element : *array) {
    const toml::table& t = *element.as_table();
    r.onlyKeys(t, "[[load]]", projectKeysOf("load"));
    LoadCase l;
    const std::optional<std::string> name = r.text(t, "[[load]]", "name", true);
    if (r.failed()) return;
    l.name = *name;
    const std::string where = "load '" + l.name + "'";
    if (!isLoadName(l.name)) {
      return r.refuse(r.line(*t.get("name")),
                      where + ": a name is 1 to 32 letters, digits, '-', '_' or '.'");
    }
    if (!names.insert(l.name).second) return r.refuse(r.line(*t.get("name")), where + ": the name is given twice");
    const std::optional<std::string> kind = r.text(t, where, "kind", true);
    if (r.failed()) return;
    const std::optional<LoadKind> k = loadKindNamed(*kind);
    if (!k) return r.refuse(r.line(*t.get("kind")), where + ".kind: '" + *kind + "' is not G1, G2, Q or E");
    l.kind = *k;
    if (const std::optional<std::string> direction = r.text(t, where, "direction", false)) {
      if (l.kind != LoadKind::kE || !p.length) {
        return r.refuse(r.line(*t.get("direction")), where + ".direction: a seismic load (E) on an isolated footing "
                                                             "(foundation.L) has a direction");
      }
      if (*direction != "B" && *direction != "L") {
        return r.refuse(r.line(*t.get("direction")), where + ".direction: '" + *direction + "' is not B or L");
      }
      l.direction = *direction == "B" ? SeismicDirection::kB : SeismicDirection::kL;
    }
    if (r.failed()) return;
    if (l.kind == LoadKind::kE) {
      // One seismic action at the base, or on an isolated footing one in each
      // direction, which the 100/30 rule combines.
      const int slot = static_cast<int>(l.direction);
      const bool directed = l.direction != SeismicDirection::kAll;
      if (seismicSeen[slot] || (directed && seismicSeen[0]) || (!directed && (seismicSeen[1] || seismicSeen[2]))) {
        return r.refuse(r.line(t), where + (p.length ? ": one load of kind E, or one with direction B and one with "
                                                       "direction L"
                                                     : ": one load of kind E, the seismic action at the base"));
      }
      seismicSeen[slot] = true;
    }
    const std::optional<std::string> category = r.text(t, where, "category", l.kind == LoadKind::kQ);
    if (r.failed()) return;
    if (category && l.kind != LoadKind::kQ) {
      return r.refuse(r.line(*t.get("category")), where + ".category: only a variable action (Q) has a category");
    }
    if (category) l.category = *category;
    if (const std::optional<std::string> source = r.text(t, where, "source", false)) {
      if (l.kind != LoadKind::kG1 && l.kind != LoadKind::kG2) {
        return r.refuse(r.line(*t.get("source")),
                        where + ".source: only permanent actions (G1, G2) share a source's factor");
      }
      if (!isLoadName(*source)) {
        return r.refuse(r.line(*t.get("source")), where + ".source: a name is 1 to 32 letters, digits, '-', '_' or '.'");
      }
      l.source = *source;
    }
    if (r.failed()) return;
    const std::optional<double> v = r.number(t, where, "V", true);
    const std::optional<double> h = r.number(t, where, "H", false);
    const std::optional<double> m = r.number(t, where, "M", false);
    const std::optional<double> arm = r.number(t, where, "h", false);
    if (r.failed()) return;
    // A strip's loads are per metre across it; an isolated footing's are
    // forces and moments in both directions.
    const std::optional<double> hB = r.number(t, where, "H_B", false), hL = r.number(t, where, "H_L", false);
    const std::optional<double> mB = r.number(t, where, "M_B", false), mL = r.number(t, where, "M_L", false);
    if (r.failed()) return;
    for (const char* key : {"H_B", "H_L", "M_B", "M_L"}) {
      if (t.get(key) != nullptr && !p.length) {
        return r.refuse(r.line(*t.get(key)), where + "." + key + ": an isolated footing's (foundation.L); a strip "
                                                                 "takes H and M (or h), per metre");
      }
    }
    for (const char* key : {"H", "M", "h"}) {
      if (t.get(key) != nullptr && p.length) {
        return r.refuse(r.line(*t.get(key)), where + "." + key + ": on an isolated footing give H_B, H_L, M_B and "
                                                                 "M_L (kN, kNm)");
      }
    }
    if (m && arm) return r.refuse(r.line(*t.get("h")), where + ": M or h (M = H h), not both");
    l.V = *v;
    if (p.length) {
      l.H = hB.value_or(0.0);
      l.HL = hL.value_or(0.0);
      l.M = mB.value_or(0.0);
      l.ML = mL.value_or(0.0);
    } else {
      l.H = h.value_or(0.0);
      l.M = m.value_or(0.0);
    }
    // H applied at height h above the base turns about the base centre line.
    if (arm) {
      l.M = static_cast<double>(static_cast<long double>(l.H) * *arm);
      if (!std::isfinite(l.M)) {
        return r.refuse(r.line(*t.get("h")), where + ": M = H h = " + shortestText(l.H) + " x " + shortestText(*arm) +
                                                 " is beyond the range of a number");
      }
    }
    bool psiGiven = false;
    double* psi[] = {&l.psi.psi0, &l.psi.psi1, &l.psi.psi2};
    const char* psiKeys[] = {"psi0", "psi1", "psi2"};
    int given = 0;
    for (int i = 0; i < 3; ++i) {
      if (const std::optional<double> value = r.number(t, where, psiKeys[i], false)) {
        if (l.kind != LoadKind::kQ) {
          return r.refuse(r.line(*t.get(psiKeys[i])), where + "." + psiKeys[i] + ": only a variable action (Q) has psi");
        }
        if (*value < 0 || *value > 1) {
          return r.refuse(r.line(*t.get(psiKeys[i])), where + "." + psiKeys[i] + ": psi lies between 0 and 1");
        }
        *psi[i] = *value;
        ++given;
      }
    }
    if (r.failed()) return;
    if (given != 0 && given != 3) return r.refuse(r.line(t), where + ": give psi0, psi1 and psi2 together, or none");
    psiGiven = given == 3;
    p.loads.push_back(std::move(l));
    p.loadLines.push_back(r.line(t));
    p.psiGiven.push_back(psiGiven);
  }
}

void readActions(Reader& r, const toml::table& root, Project& p) {
  const toml::table* actions = r.table(root, "actions");
  if (r.failed() || actions == nullptr) return;
  p.hasActions = true;
  r.onlyKeys(*actions, "[actions]", projectKeysOf("actions"));
  if (const std::optional<double> v = r.number(*actions, "actions", "V", true)) setInput(p.caseFile, "V", *v);
  setInput(p.caseFile, "H", r.number(*actions, "actions", "H", false).value_or(0.0));
  setInput(p.caseFile, "ecc", r.number(*actions, "actions", "ecc", false).value_or(0.0));
  for (const char* key : {"V_shares", "H_shares"}) {
    if (const std::optional<std::string> shares = r.text(*actions, "actions", key, false)) {
      p.actions.push_back(std::string(1, key[0]) + ":" + *shares);
      p.actionsFrom.push_back(p.path + ":" + std::to_string(r.line(*actions->get(key))) + ": actions." + key);
    }
  }
}

void readSeismic(Reader& r, const toml::table& root, Project& p) {
  const toml::table* seismic = r.table(root, "seismic");
  if (r.failed() || seismic == nullptr) return;
  r.onlyKeys(*seismic, "[seismic]", projectKeysOf("seismic"));
  SeismicSite s;
  s.kh = r.number(*seismic, "seismic", "kh", false);
  s.kv = r.number(*seismic, "seismic", "kv", false);
  if (r.failed()) return;
  if (s.kh) {
    for (const char* key : {"ag", "F0", "Tc_star", "subsoil", "topography", "beta_s"}) {
      if (seismic->get(key) != nullptr) {
        return r.refuse(r.line(*seismic->get(key)),
                        std::string("seismic.") + key + ": give kh (and kv), or the site (ag, F0, Tc_star, subsoil, "
                                                        "topography), not both");
      }
    }
    if (!(*s.kh >= 0) || *s.kh >= 1) return r.refuse(r.line(*seismic->get("kh")), "seismic.kh: 0 <= kh < 1");
  } else {
    s.ag = r.number(*seismic, "seismic", "ag", true);
    s.F0 = r.number(*seismic, "seismic", "F0", true);
    s.TcStar = r.number(*seismic, "seismic", "Tc_star", true);
    const std::optional<std::string> subsoil = r.text(*seismic, "seismic", "subsoil", true);
    const std::optional<std::string> topography = r.text(*seismic, "seismic", "topography", true);
    s.betaS = r.number(*seismic, "seismic", "beta_s", false);
    if (r.failed()) return;
    s.subsoil = *subsoil;
    s.topography = *topography;
    if (!(*s.ag >= 0) || *s.ag > 2) {
      return r.refuse(r.line(*seismic->get("ag")), "seismic.ag: a_g in units of g, 0 <= ag <= 2");
    }
    if (!(*s.F0 > 0)) return r.refuse(r.line(*seismic->get("F0")), "seismic.F0: F0 is greater than 0");
    if (!(*s.TcStar > 0)) return r.refuse(r.line(*seismic->get("Tc_star")), "seismic.Tc_star: T*c is greater than 0");
    if (!stratigraphicAmplification(s.subsoil, 1, 0)) {
      return r.refuse(r.line(*seismic->get("subsoil")),
                      "seismic.subsoil: '" + s.subsoil + "' is not a subsoil category (A, B, C, D or E)");
    }
    if (!topographicAmplification(s.topography)) {
      return r.refuse(r.line(*seismic->get("topography")),
                      "seismic.topography: '" + s.topography + "' is not a topographic category (T1, T2, T3 or T4)");
    }
    if (s.betaS && (!(*s.betaS > 0) || *s.betaS > 1)) {
      return r.refuse(r.line(*seismic->get("beta_s")), "seismic.beta_s: 0 < beta_s <= 1");
    }
  }
  if (s.kv && (!(*s.kv >= 0) || *s.kv >= 1)) return r.refuse(r.line(*seismic->get("kv")), "seismic.kv: 0 <= kv < 1");
  // The reference period and the return period the hazard values are for,
  // reported beside them.
  s.VN = r.number(*seismic, "seismic", "VN", false);
  s.CU = r.number(*seismic, "seismic", "CU", false);
  s.PVR = r.number(*seismic, "seismic", "PVR", false);
  if (r.failed()) return;
  if (!s.VN && (s.CU || s.PVR)) {
    return r.refuse(r.line(*seismic->get(s.CU ? "CU" : "PVR")),
                    std::string("seismic.") + (s.CU ? "CU" : "PVR") + ": give the nominal life VN (years) with it");
  }
  if (s.VN && (!(*s.VN > 0) || *s.VN > 10000)) {
    return r.refuse(r.line(*seismic->get("VN")), "seismic.VN: the nominal life in years, 0 < VN <= 10000");
  }
  if (s.CU && std::find(std::begin(kClassCoefficients), std::end(kClassCoefficients), *s.CU) ==
                  std::end(kClassCoefficients)) {
    return r.refuse(r.line(*seismic->get("CU")),
                    "seismic.CU: 0.7, 1, 1.5 or 2 (classes I to IV, NTC 2018 Tab. 2.4.II)");
  }
  if (s.PVR && (!(*s.PVR > 0) || *s.PVR >= 1)) {
    return r.refuse(r.line(*seismic->get("PVR")), "seismic.PVR: a probability, 0 < PVR < 1");
  }
  p.seismic = s;
}

void readCheck(Reader& r, const toml::table& root, Project& p) {
  const toml::table* check = r.table(root, "check");
  if (r.failed() || check == nullptr) return;
  r.onlyKeys(*check, "[check]", projectKeysOf("check"));
  if (r.failed()) return;
  p.check.code = r.text(*check, "check", "code", false).value_or("");
  p.check.factors = r.text(*check, "check", "factors", false).value_or("");
  p.check.factorsAsWritten = p.check.factors;
  if (!p.check.code.empty() && !p.check.factors.empty()) {
    return r.refuse(r.line(*check->get("factors")), "check: code or factors, not both");
  }
  p.check.analysis = r.text(*check, "check", "analysis", false).value_or("");
  const auto lineOfKey = [&](const char* key) { return check->get(key) != nullptr ? lineOf(*check->get(key)) : 0L; };
  p.check.codeLine = lineOfKey("code");
  p.check.factorsLine = lineOfKey("factors");
  p.check.baseFrictionLine = lineOfKey("base_friction");
  p.check.analysisLine = lineOfKey("analysis");
  // A factors file named in the project is found beside it.
  const std::string& path = p.path;
  const bool absolute = !p.check.factors.empty() &&
                        (p.check.factors[0] == '/' || p.check.factors[0] == '\\' ||
                         (p.check.factors.size() > 1 && p.check.factors[1] == ':'));
  if (!p.check.factors.empty() && !absolute) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) p.check.factors = path.substr(0, slash + 1) + p.check.factors;
  }
  if (const toml::node* k = check->get("base_friction")) {
    // A number (0.667) or a fraction in a string ("2/3").
    if (k->is_string()) {
      p.check.baseFriction = r.text(*check, "check", "base_friction", false).value_or("");
    } else if (const std::optional<double> v = r.number(*check, "check", "base_friction", false)) {
      p.check.baseFriction = shortestText(*v);
    }
  }
  if (const toml::node* gap = check->get("interface_gap")) {
    if (!gap->is_boolean()) return r.refuse(r.line(*gap), "check.interface_gap: true or false is expected");
    p.check.interfaceGap = gap->as_boolean()->get();
  }
  if (const std::optional<std::string> structure = r.text(*check, "check", "structure", false)) {
    if (*structure != "footing" && *structure != "retaining-wall") {
      return r.refuse(r.line(*check->get("structure")),
                      "check.structure: '" + *structure + "' is not footing or retaining-wall");
    }
    p.check.retainingWall = *structure == "retaining-wall";
    p.check.structureLine = r.line(*check->get("structure"));
  }
  if (const std::optional<std::string> method = r.text(*check, "check", "bearing_method", false)) {
    p.check.bearingMethodLine = r.line(*check->get("bearing_method"));
    if (*method != "vesic" && *method != "en1997-annex-d") {
      return r.refuse(p.check.bearingMethodLine,
                      "check.bearing_method: '" + *method + "' is not vesic or en1997-annex-d");
    }
    if (!p.length) {
      return r.refuse(p.check.bearingMethodLine, "check.bearing_method: an isolated footing's (foundation.L); a "
                                                 "strip's bearing is the calculator's");
    }
    if (*method == "en1997-annex-d" && p.depthFactors) {
      return r.refuse(p.depthFactorsLine, "foundation.depth_factors: EN 1997-1 Annex D has no depth factors "
                                          "(check.bearing_method = \"en1997-annex-d\")");
    }
    p.check.bearingMethod = *method;
  }
  if (const std::optional<std::string> psi = r.text(*check, "check", "psi", false)) {
    p.check.psi = psiTableNamed(*psi);
    if (!p.check.psi) return r.refuse(r.line(*check->get("psi")), "check.psi: '" + *psi + "' is not ntc2018 or en1990");
  }
}

}  // namespace

bool isProjectPath(std::string_view path) {
  constexpr std::string_view kSuffix = ".toml";
  if (path.size() <= kSuffix.size()) return false;
  const std::string_view end = path.substr(path.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != kSuffix[i]) return false;
  }
  return true;
}

bool readProjectText(const std::string& path, const std::string& bytes, Project& out, std::string& message) {
  out = Project{};
  out.path = path;
  out.caseFile.name = path;
  out.caseFile.bytes = bytes;
  if (std::string shape; !boundedShapes(bytes, shape)) {
    message = printable(path + ":" + shape + ": not a project file");
    return false;
  }
  toml::table root;
  try {
    root = toml::parse(bytes, path);
  } catch (const toml::parse_error& e) {
    message = printable(path + ":" + std::to_string(e.source().begin.line) + ": malformed TOML: " +
                        std::string(e.description()));
    return false;
  }
  Reader r(path);
  r.onlyKeys(root, "the project file", projectTables());
  if (const toml::table* project = r.table(root, "project"); project != nullptr && !r.failed()) {
    r.onlyKeys(*project, "[project]", projectKeysOf("project"));
    if (const std::optional<std::string> name = r.text(*project, "project", "name", false)) out.caseFile.name = *name;
    if (const std::optional<std::string> site = r.text(*project, "project", "site", false)) out.site = *site;
    if (const std::optional<std::string> designer = r.text(*project, "project", "designer", false)) {
      out.designer = *designer;
    }
  }
  if (const toml::table* model = r.table(root, "model"); model != nullptr && !r.failed()) {
    r.onlyKeys(*model, "[model]", projectKeysOf("model"));
    for (const auto& [key, field] : {std::pair<const char*, std::string ProjectModel::*>{"description", &ProjectModel::description},
                                     {"characteristic_values", &ProjectModel::characteristicValues},
                                     {"judgement", &ProjectModel::judgement}}) {
      if (const std::optional<std::string> text = r.text(*model, "model", key, false)) out.model.*field = *text;
    }
  }
  readSoil(r, root, out);
  readFoundation(r, root, out);
  readLoads(r, root, out);
  readActions(r, root, out);
  readSeismic(r, root, out);
  readCheck(r, root, out);
  readLayers(r, root, out);
  readSettlement(r, root, out);
  if (!r.failed()) {
    const toml::node* settlement = root.get("settlement");
    checkLayers(r, out, settlement != nullptr ? lineOf(*settlement) : 0);
  }
  readLiquefaction(r, root, out);
  if (!r.failed()) checkLiquefaction(r, out);
  if (!r.failed() && out.length) {
    // An isolated footing's loads are forces in two directions, its base no
    // retaining wall's.
    if (out.hasActions) {
      r.refuse(lineOf(*root.get("actions")), "[actions]: the calculator's resultant per metre is a strip's; an "
                                             "isolated footing (foundation.L) takes [[load]] tables");
    } else if (out.check.retainingWall) {
      r.refuse(out.check.structureLine, "check.structure: a retaining wall's base is a strip; give no foundation.L");
    }
  }
  if (!r.failed()) {
    if (out.hasActions && !out.loads.empty()) {
      r.refuse(out.loadLines.front(), "[[load]] and [actions]: give the loads one way");
    } else if (out.hasActions && out.footingWeight) {
      r.refuse(lineOf(*root.get("foundation")), "foundation.thickness: the footing's weight is formed as a load case "
                                                "of [[load]] tables; the V of [actions] includes it");
    } else if (!out.hasActions && out.loads.empty()) {
      r.refuse(0, "no loads: give [[load]] tables (or the resultant in [actions])");
    } else if (!out.hasActions) {
      // The footing's weight is a load case of its own name and source.
      for (std::size_t i = 0; i < out.loads.size() && out.footingWeight; ++i) {
        if (out.loads[i].name == kFootingWeightName || out.loads[i].source == kFootingWeightName) {
          r.refuse(out.loadLines[i], "load '" + out.loads[i].name + "': the name " + kFootingWeightName +
                                         " is the footing's own weight (foundation.thickness)");
        } else if (out.loads[i].name == kFootingInertiaName || out.loads[i].source == kFootingInertiaName) {
          r.refuse(out.loadLines[i], "load '" + out.loads[i].name + "': the name " + kFootingInertiaName +
                                         " is the vertical inertia of a wall's footing (foundation.thickness)");
        }
      }
      bool earthquake = false;
      for (std::size_t i = 0; i < out.loads.size(); ++i) {
        if (out.loads[i].kind != LoadKind::kE) continue;
        earthquake = true;
        if (!out.seismic) {
          r.refuse(out.loadLines[i], "load '" + out.loads[i].name + "' of kind E needs [seismic] (its kh)");
        }
      }
      if (out.seismic && !earthquake) {
        r.refuse(lineOf(*root.get("seismic")), "[seismic] needs a load of kind E, the seismic action at the base");
      }
    } else if (out.seismic) {
      r.refuse(lineOf(*root.get("seismic")), "[seismic] needs [[load]] tables with a load of kind E");
    } else if (!out.layers.empty()) {
      r.refuse(out.layerLines.front(), "[[layer]] tables need [[load]] tables: the settlement takes the SLE "
                                       "combinations of the load cases");
    }
  }
  if (r.failed()) {
    message = printable(r.message());
    return false;
  }
  return true;
}

bool readProjectFile(const std::string& path, Project& out, std::string& message) {
  std::string bytes;
  if (const int failed = platform::readWholeFile(path, kLargestCaseFile, bytes, true); failed != 0) {
    message = printable(path) + ": cannot read: " +
              (failed == EFBIG ? std::string("larger than 1 MiB, not a project file") : platform::errorText(failed));
    return false;
  }
  return readProjectText(path, bytes, out, message);
}

bool resolvePsi(Project& project, PsiTable table, std::string& message) {
  for (std::size_t i = 0; i < project.loads.size(); ++i) {
    LoadCase& l = project.loads[i];
    if (l.kind != LoadKind::kQ || project.psiGiven[i]) continue;
    const std::string at = project.path + ":" + std::to_string(project.loadLines[i]) + ": load '" + l.name + "'";
    if (table == PsiTable::kNtc2018 && (l.category == "I" || l.category == "K")) {
      message = printable(at + ": category " + l.category + " has no psi in NTC 2018 Tab. 2.5.I (case by case): give "
                          "psi0, psi1 and psi2");
      return false;
    }
    const std::optional<Psi> psi = tablePsi(table, l.category);
    if (!psi) {
      message = printable(at + ".category: '" + l.category + "' is not a category of " +
                          (table == PsiTable::kNtc2018 ? "NTC 2018 Tab. 2.5.I" : "EN 1990 Tab. A1.1") + " (" +
                          psiCategories(table) + "); or give psi0, psi1 and psi2");
      return false;
    }
    l.psi = *psi;
  }
  return true;
}

std::string projectToml(const CaseFile& c, const std::vector<std::string>& actions, const std::string& code) {
  std::string out;
  const auto line = [&](std::string_view key, double value) {
    out += std::string(key) + " = " + shortestText(value) + "\n";
  };
  const auto value = [&](const char* name) { return c.input.*kInputFields[*findInputField(name)].member; };
  // A TOML string is UTF-8: a byte of a name that is not part of a valid
  // sequence becomes U+FFFD, so that check reads the file back.
  const std::string name = validUtf8(c.name);
  std::string quotedName;
  for (const char ch : name) {
    if (ch == '"' || ch == '\\') quotedName += '\\';
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(ch)));
      quotedName += buffer;
      continue;
    }
    quotedName += ch;
  }
  out += "# The case file " + std::string("\"") + quotedName + "\" as a project file. Replace [actions] with [[load]]\n"
         "# tables (G1, G2, Q, E) to have the combinations of the code generated.\n\n";
  out += "[project]\nname = \"" + quotedName + "\"\n\n[soil]\n";
  for (const char* key : {"Gam1", "Gam2", "GamW", "omega", "ko", "ni", "Fi", "C", "Zw"}) line(key, value(key));
  out += "\n[foundation]\n";
  for (const char* key : {"B", "D", "BsuL"}) line(key, value(key));
  out += "\n[actions]\n";
  for (const char* key : {"V", "H", "ecc"}) line(key, value(key));
  for (const std::string& a : actions) {
    const std::string shares = a.substr(a.find(':') + 1);
    out += a.substr(0, 1) + "_shares = \"" + shares + "\"\n";
  }
  if (!code.empty()) out += "\n[check]\ncode = \"" + code + "\"\n";
  return out;
}

}  // namespace korvanel::study
