// SPDX-License-Identifier: Apache-2.0
// A project's layered soil: its [[layer]] tables, its [settlement] and the
// checks that tie them together.
#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/extended.h"
#include "study/core/values.h"
#include "study/project/project_keys.h"
#include "study/project/toml_reader.h"

namespace korvanel::study::project_file {
namespace {

// A number that must be greater than zero (or, with `zero`, at least zero).
std::optional<double> positive(Reader& r, const toml::table& t, const std::string& where, const std::string& key,
                               bool required, bool zero = false) {
  const std::optional<double> v = r.number(t, where, key, required);
  if (v && (zero ? !(*v >= 0) : !(*v > 0))) {
    r.refuse(r.line(*t.get(key)), where + "." + key + ": " + shortestText(*v) +
                                      (zero ? " is below zero" : " is not greater than zero"));
    return std::nullopt;
  }
  return v;
}

}  // namespace

void readLayers(Reader& r, const toml::table& root, Project& p) {
  const toml::node* node = root.get("layer");
  if (node == nullptr) return;
  const auto* array = node->as_array();
  if (array == nullptr || !array->is_array_of_tables()) {
    return r.refuse(r.line(*node), "layer: [[layer]] tables are expected");
  }
  for (const toml::node& element : *array) {
    const toml::table& t = *element.as_table();
    r.onlyKeys(t, "[[layer]]", projectKeysOf("layer"));
    Layer l;
    const std::optional<std::string> name = r.text(t, "[[layer]]", "name", true);
    if (r.failed()) return;
    l.name = *name;
    const std::string where = "layer '" + l.name + "'";
    const std::optional<std::string> material = r.text(t, where, "material", true);
    if (r.failed()) return;
    if (*material != "coarse" && *material != "fine") {
      return r.refuse(r.line(*t.get("material")), where + ".material: '" + *material + "' is not coarse or fine");
    }
    l.material = *material == "fine" ? LayerMaterial::kFine : LayerMaterial::kCoarse;
    const auto need = [&](const char* key, bool required) { return positive(r, t, where, key, required); };
    l.thickness = need("thickness", true).value_or(0);
    l.gamma = need("gamma", true).value_or(0);
    l.gammaSat = need("gamma_sat", true).value_or(0);
    l.E = need("E", false);
    l.nu = r.number(t, where, "nu", false);
    if (l.nu && (!(*l.nu >= 0) || !(*l.nu < 0.5))) {
      return r.refuse(r.line(*t.get("nu")), where + ".nu: Poisson's ratio lies from 0 up to 0.5");
    }
    l.Eoed = need("E_oed", false);
    l.Cc = positive(r, t, where, "Cc", false, true);
    l.Cr = positive(r, t, where, "Cr", false, true);
    l.e0 = need("e0", false);
    l.sigmaP = need("sigma_p", false);
    l.OCR = need("OCR", false);
    if (l.OCR && *l.OCR < 1) return r.refuse(r.line(*t.get("OCR")), where + ".OCR: at least 1");
    if (l.sigmaP && l.OCR) return r.refuse(r.line(*t.get("OCR")), where + ": sigma_p or OCR, not both");
    l.cv = need("cv", false);
    if (const std::optional<std::string> drainage = r.text(t, where, "drainage", false)) {
      if (*drainage != "one" && *drainage != "two") {
        return r.refuse(r.line(*t.get("drainage")), where + ".drainage: one or two (the faces the water leaves by)");
      }
      l.drainageFaces = *drainage == "one" ? 1 : 2;
    } else if (l.cv) {
      return r.refuse(r.line(t), where + ": missing drainage (one or two), which the time of consolidation needs");
    }
    l.qc = need("qc", false);
    l.Eu = need("E_u", false);
    if (r.failed()) return;
    if (l.Eu && l.material != LayerMaterial::kFine) {
      return r.refuse(r.line(*t.get("E_u")), where + ".E_u: only a fine-grained layer settles undrained (E_u)");
    }
    l.Fi = r.number(t, where, "Fi", false);
    if (r.failed()) return;
    if (l.Fi && !(*l.Fi >= 0 && *l.Fi < 90)) {
      return r.refuse(r.line(*t.get("Fi")), where + ".Fi: " + shortestText(*l.Fi) +
                                                " is not an angle of friction from 0 up to 90 degrees");
    }
    l.C = positive(r, t, where, "C", false, true);
    l.cu = need("cu", false);
    if (r.failed()) return;
    if (l.cu && l.material != LayerMaterial::kFine) {
      return r.refuse(r.line(*t.get("cu")), where + ".cu: only a fine-grained layer has an undrained strength (cu)");
    }
    p.layers.push_back(std::move(l));
    p.layerLines.push_back(r.line(t));
  }
}

void readSettlement(Reader& r, const toml::table& root, Project& p) {
  const toml::table* t = r.table(root, "settlement");
  if (r.failed() || t == nullptr) return;
  r.onlyKeys(*t, "[settlement]", projectKeysOf("settlement"));
  SettlementOptions o;
  o.sAdm = positive(r, *t, "settlement", "s_adm", true).value_or(0);
  if (r.failed()) return;
  // Metres: half a metre is beyond any structure's admissible settlement,
  // and 25 is 25 mm typed as millimetres.
  if (o.sAdm > 0.5) {
    return r.refuse(r.line(*t->get("s_adm")), "settlement.s_adm: " + shortestText(o.sAdm) +
                                                  " m is more than 0.5 m: the admissible settlement is in metres "
                                                  "(0.025 for 25 mm)");
  }
  o.fraction = positive(r, *t, "settlement", "influence_fraction", false).value_or(0.2);
  if (r.failed()) return;
  if (!(o.fraction < 1)) {
    return r.refuse(r.line(*t->get("influence_fraction")),
                    "settlement.influence_fraction: " + shortestText(o.fraction) +
                        " is not below 1: a fraction of sigma'_v0 (0.2 for 20 %)");
  }
  o.sublayer = positive(r, *t, "settlement", "sublayer", false).value_or(0.25);
  o.creepYears = positive(r, *t, "settlement", "creep_years", false).value_or(0.1);
  if (r.failed()) return;
  if (o.creepYears < 0.1) return r.refuse(r.line(*t->get("creep_years")), "settlement.creep_years: at least 0.1");
  if (const toml::node* rigid = t->get("rigid_base")) {
    if (!rigid->is_boolean()) return r.refuse(r.line(*rigid), "settlement.rigid_base: true or false is expected");
    o.rigidBase = rigid->as_boolean()->get();
  }
  if (const toml::node* methods = t->get("methods")) {
    const auto* list = methods->as_array();
    if (list == nullptr || list->empty()) {
      return r.refuse(r.line(*methods), "settlement.methods: a list of oedometric, elastic, schmertmann is expected");
    }
    o.methods.clear();
    for (const toml::node& m : *list) {
      const auto* text = m.as_string();
      const std::optional<SettlementMethod> method = text ? settlementMethodNamed(text->get()) : std::nullopt;
      if (!method) {
        return r.refuse(r.line(*methods), "settlement.methods: each is oedometric, elastic or schmertmann");
      }
      if (std::find(o.methods.begin(), o.methods.end(), *method) == o.methods.end()) o.methods.push_back(*method);
    }
  }
  if (const toml::node* times = t->get("times")) {
    const auto* list = times->as_array();
    if (list == nullptr) return r.refuse(r.line(*times), "settlement.times: a list of times in years is expected");
    for (const toml::node& v : *list) {
      const std::optional<double> years = v.value<double>();
      if (!years || !(*years > 0) || !std::isfinite(*years)) {
        return r.refuse(r.line(*times), "settlement.times: each time is a number of years greater than zero");
      }
      o.times.push_back(*years);
    }
  }
  p.settlement = o;
}

// What each method asks of the layers, and the top layer as the bearing
// engine's soil.
void checkLayers(Reader& r, Project& p, long settlementLine) {
  if (p.layers.empty() != !p.settlement.has_value()) {
    return r.refuse(p.layers.empty() ? settlementLine : p.layerLines.front(),
                    p.layers.empty() ? "[settlement] needs the [[layer]] tables of the soil under the base"
                                     : "[[layer]] tables need [settlement] with s_adm, the admissible settlement");
  }
  if (p.layers.empty()) return;
  // Bounds on the work a file can ask for: the layers, and the e-log
  // sub-layers of the fine ones (each at most `sublayer` m thick) over the
  // whole profile, which every combination and width sums again.
  constexpr std::size_t kMostLayers = 1000;
  constexpr double kMostSublayers = 1e6;
  if (p.layers.size() > kMostLayers) {
    return r.refuse(p.layerLines[kMostLayers], "more than " + std::to_string(kMostLayers) + " [[layer]] tables");
  }
  Extended sublayers = 0;
  for (const Layer& l : p.layers) {
    if (l.material == LayerMaterial::kFine && l.Cc) sublayers += std::ceil(l.thickness / p.settlement->sublayer);
  }
  if (sublayers > kMostSublayers) {
    return r.refuse(settlementLine, "settlement.sublayer: " + shortestText(p.settlement->sublayer) +
                                        " m makes more than 1000000 sub-layers of the fine layers; give a thicker one");
  }
  const FoundationCase& in = p.caseFile.input;
  const Layer& top = p.layers.front();
  // The bearing engine takes one soil below the base: the top layer's.
  const auto agrees = [&](const char* key, std::optional<double> layer, const char* field, double soil) {
    if (!layer || *layer == soil) return true;
    r.refuse(p.layerLines.front(), "layer '" + top.name + "': " + key + " = " + shortestText(*layer) +
                                       " differs from [soil] " + field + " = " + shortestText(soil) +
                                       ": the top layer is the soil the bearing check takes");
    return false;
  };
  if (!agrees("gamma", top.gamma, "Gam2", in.Gam2) || !agrees("Fi", top.Fi, "Fi", in.Fi) ||
      !agrees("C", top.C, "C", in.C)) {
    return;
  }
  if (top.cu && (!p.caseFile.cu || *p.caseFile.cu != *top.cu)) {
    return r.refuse(p.layerLines.front(), "layer '" + top.name + "': cu = " + shortestText(*top.cu) +
                                              (p.caseFile.cu ? " differs from [soil] cu = " + shortestText(*p.caseFile.cu)
                                                             : " without [soil] cu") +
                                              ": the top layer is the soil the bearing check takes");
  }
  SoilColumn column;
  column.Gam1 = in.Gam1;
  column.GamW = in.GamW;
  column.D = in.D;
  column.Zw = in.Zw;
  column.layers = p.layers;
  Extended layerTop = 0;  // depth of the layer's top below the base
  for (std::size_t i = 0; i < p.layers.size(); ++i) {
    const Layer& l = p.layers[i];
    const std::string where = "layer '" + l.name + "'";
    const Extended bottom = layerTop + l.thickness;
    // A unit weight at or below water's, where the water table reaches the
    // layer, makes the effective stress fall with depth: a value typed in
    // t/m3 (1.85 for 18.5 kN/m3).
    if (static_cast<Extended>(in.Zw) < static_cast<Extended>(in.D) + bottom) {
      for (const auto& [key, value] : {std::pair<const char*, double>{"gamma_sat", l.gammaSat}, {"gamma", l.gamma}}) {
        if (!(value > in.GamW)) {
          return r.refuse(p.layerLines[i], where + "." + key + ": " + shortestText(value) +
                                               " kN/m3 is not greater than GamW = " + shortestText(in.GamW) +
                                               " below the water table (a unit weight in t/m3?)");
        }
      }
    }
    if (l.material == LayerMaterial::kFine && l.Eoed && (l.Cc || l.Cr || l.e0)) {
      return r.refuse(p.layerLines[i], where + ": E_oed or Cc, Cr and e0, not both: remove E_oed for the e-log "
                                               "sigma' form, or Cc, Cr and e0 for the constant modulus");
    }
    // A preconsolidation pressure below the present overburden is an OCR
    // below 1, which the OCR key refuses too.
    if (l.sigmaP) {
      const double sigma = effectiveOverburden(column, static_cast<double>(layerTop));
      if (*l.sigmaP < sigma) {
        return r.refuse(p.layerLines[i], where + ".sigma_p: " + shortestText(*l.sigmaP) +
                                             " kPa is below sigma'_v0 = " + shortestText(sigma) +
                                             " kPa at the layer's top (OCR < 1)");
      }
    }
    layerTop = bottom;
    const bool oedometric = l.Eoed || (l.Cc && l.Cr && l.e0 && (l.sigmaP || l.OCR));
    if (l.material == LayerMaterial::kFine && !oedometric) {
      return r.refuse(p.layerLines[i], where + ": a fine-grained layer consolidates: give E_oed, or Cc, Cr, e0 and "
                                               "sigma_p or OCR");
    }
    if (l.material != LayerMaterial::kCoarse) continue;
    for (const SettlementMethod m : p.settlement->methods) {
      const bool has = m == SettlementMethod::kOedometric ? l.Eoed.has_value()
                       : m == SettlementMethod::kElastic  ? l.E && l.nu
                                                          : l.qc || l.E;
      if (!has) {
        return r.refuse(p.layerLines[i],
                        where + ": the " + std::string(settlementMethodName(m)) + " method needs " +
                            (m == SettlementMethod::kOedometric ? "E_oed"
                             : m == SettlementMethod::kElastic  ? "E and nu"
                                                                : "qc or E") +
                            " of a coarse-grained layer");
      }
    }
  }
}

}  // namespace korvanel::study::project_file
