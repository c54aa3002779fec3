// SPDX-License-Identifier: Apache-2.0
#include "study/design/design_code.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "study/core/json_input.h"

namespace korvanel::study {
namespace {

// NTC 2018 Tab. 6.2.I: A1 1.3/1.0, 1.5/0.8, 1.5/0; A2 1.0/1.0, 1.3/0.8, 1.3/0.
constexpr ActionFactors kNtcA1{1.3, 1.0, 1.5, 0.8, 1.5, 0.0};
// EN 1997-1 Tab. A.3: A1 1.35/1.0 (G), 1.5/0; A2 1.0/1.0 (G), 1.3/0.
constexpr ActionFactors kEc7A1{1.35, 1.0, 1.35, 1.0, 1.5, 0.0};
constexpr ActionFactors kEc7A2{1.0, 1.0, 1.0, 1.0, 1.3, 0.0};
// NTC Tab. 6.2.II = EN 1997-1 Tab. A.4: M1 all 1.0; M2 1.25 on tan phi',
// 1.25 on c', 1.4 on cu, 1.0 on the unit weight.
constexpr SoilFactors kM1{1.0, 1.0, 1.0, 1.0};
constexpr SoilFactors kM2{1.25, 1.25, 1.4, 1.0};
// NTC Tab. 6.4.I, R3: 2.3 bearing, 1.1 sliding. EN 1997-1 Tab. A.5: R1
// 1.0/1.0, R2 1.4/1.1, R3 1.0/1.0.
constexpr ResistanceFactors kNtcR3{2.3, 1.1};
constexpr ResistanceFactors kEc7R1{1.0, 1.0};
constexpr ResistanceFactors kEc7R2{1.4, 1.1};
constexpr ResistanceFactors kEc7R3{1.0, 1.0};

struct Key {
  const char* name;
  double* value;
  bool favourable;  // may be 0
};

std::vector<Key> keysOf(const char* group, Combination& c) {
  const std::string g = group;
  if (g == "actions") {
    return {{"G1_unfavourable", &c.actions.G1Unfavourable, false}, {"G1_favourable", &c.actions.G1Favourable, true},
            {"G2_unfavourable", &c.actions.G2Unfavourable, false}, {"G2_favourable", &c.actions.G2Favourable, true},
            {"Q_unfavourable", &c.actions.QUnfavourable, false},   {"Q_favourable", &c.actions.QFavourable, true}};
  }
  if (g == "soil") {
    return {{"phi", &c.soil.phi, false}, {"c", &c.soil.c, false}, {"cu", &c.soil.cu, false},
            {"gamma", &c.soil.gamma, false}};
  }
  return {{"bearing", &c.resistance.bearing, false}, {"sliding", &c.resistance.sliding, false}};
}

constexpr const char* kGroups[] = {"actions", "soil", "resistance"};

// The keys of `object` must be exactly `allowed`.
bool checkKeys(const Json& object, const std::set<std::string>& allowed, const std::string& where,
               std::string& error) {
  if (!object.is_object()) {
    error = where + ": an object is expected";
    return false;
  }
  for (const auto& [key, value] : object.items()) {
    if (allowed.count(key) == 0) {
      error = where + ": unknown key '" + key + "'";
      return false;
    }
  }
  for (const std::string& key : allowed) {
    if (!object.contains(key)) {
      error = where + ": missing key '" + key + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

const std::vector<DesignCode>& builtInCodes() {
  static const std::vector<DesignCode> codes = {
      {"ntc2018", {{"NTC2018-A1M1R3", kNtcA1, kM1, kNtcR3}}, CodeFamily::kNtc2018,
       "Approach 2, A1+M1+R3 (bearing gammaR 2.3, sliding 1.1)", "NTC 2018", "NTC 2018"},
      {"ec7-da1", {{"DA1-1", kEc7A1, kM1, kEc7R1}, {"DA1-2", kEc7A2, kM2, kEc7R1}}, CodeFamily::kEurocode7,
       "DA1-1 A1+M1+R1 and DA1-2 A2+M2+R1", "EN 1997-1, approccio 1", "EN 1997-1, Design Approach 1"},
      {"ec7-da2", {{"DA2", kEc7A1, kM1, kEc7R2}}, CodeFamily::kEurocode7, "A1+M1+R2 (bearing 1.4, sliding 1.1)",
       "EN 1997-1, approccio 2", "EN 1997-1, Design Approach 2"},
      // DA3: the loads V and H are structural actions, so A1.
      {"ec7-da3", {{"DA3", kEc7A1, kM2, kEc7R3}}, CodeFamily::kEurocode7, "A1 (V and H are structural actions)+M2+R3",
       "EN 1997-1, approccio 3", "EN 1997-1, Design Approach 3"},
  };
  return codes;
}

const DesignCode* findCode(std::string_view name) {
  for (const DesignCode& code : builtInCodes()) {
    if (code.name == name) return &code;
  }
  return nullptr;
}

CodeFamily codeFamily(std::string_view name) {
  const DesignCode* code = findCode(name);
  return code == nullptr ? CodeFamily::kFile : code->family;
}

std::string builtInCodeNames(std::string_view last) {
  const std::vector<DesignCode>& codes = builtInCodes();
  std::string names;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) names += i + 1 == codes.size() ? last : std::string_view(", ");
    names += codes[i].name;
  }
  return names;
}

std::string builtInCodesHelp() {
  std::string lines;
  for (const DesignCode& code : builtInCodes()) {
    std::string name = code.name;
    name.resize(std::max<std::size_t>(name.size() + 1, 10), ' ');
    lines += "  " + name + code.help + "\n";
  }
  return lines;
}

std::string codeToJson(const DesignCode& code) {
  Json out;
  out["code"] = code.name;
  Json combinations = Json::array();
  for (Combination c : code.combinations) {
    Json entry;
    entry["name"] = c.name;
    for (const char* group : kGroups) {
      Json values;
      for (const Key& key : keysOf(group, c)) values[key.name] = *key.value;
      entry[group] = values;
    }
    combinations.push_back(entry);
  }
  out["combinations"] = combinations;
  return out.dump(2) + "\n";
}

bool codeFromJson(const std::string& text, DesignCode& code, std::string& error) {
  Json in;
  if (!parseJsonInput(text, in, error)) return false;
  if (!checkKeys(in, {"code", "combinations"}, "the factors", error)) return false;
  if (!in["code"].is_string()) {
    error = "'code' must be a text";
    return false;
  }
  code = DesignCode{in["code"].get<std::string>(), {}};
  const Json& list = in["combinations"];
  if (!list.is_array() || list.empty()) {
    error = "'combinations' must be a list of at least one combination";
    return false;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "combination " + std::to_string(i + 1);
    if (!checkKeys(list[i], {"name", "actions", "soil", "resistance"}, where, error)) return false;
    if (!list[i]["name"].is_string() || list[i]["name"].get<std::string>().empty()) {
      error = where + ": 'name' must be a non-empty text";
      return false;
    }
    Combination c;
    c.name = list[i]["name"].get<std::string>();
    for (const char* group : kGroups) {
      const std::vector<Key> keys = keysOf(group, c);
      std::set<std::string> names;
      for (const Key& key : keys) names.insert(key.name);
      const Json& values = list[i][group];
      if (!checkKeys(values, names, c.name + " " + group, error)) return false;
      for (const Key& key : keys) {
        const Json& v = values[key.name];
        if (!v.is_number()) {
          error = c.name + " " + group + "." + key.name + ": a number is expected";
          return false;
        }
        *key.value = v.get<double>();
        const bool allowed = key.favourable ? *key.value >= 0 : *key.value > 0;
        if (!allowed || !std::isfinite(*key.value)) {
          error = c.name + " " + group + "." + key.name + ": " + (key.favourable ? "must not be negative" :
                                                                                  "must be greater than zero");
          return false;
        }
      }
    }
    code.combinations.push_back(c);
  }
  return true;
}

double largestActionFactor(const DesignCode& code) {
  double largest = 1;
  for (const Combination& c : code.combinations) {
    for (const double f : {c.actions.G1Unfavourable, c.actions.G1Favourable, c.actions.G2Unfavourable,
                           c.actions.G2Favourable, c.actions.QUnfavourable, c.actions.QFavourable}) {
      largest = std::max(largest, std::fabs(f));
    }
  }
  return largest;
}

}  // namespace korvanel::study
