// SPDX-License-Identifier: Apache-2.0
#include "study/core/check_failures.h"

#include <array>

namespace korvanel::study {
namespace {

constexpr std::array<CheckFailureInfo, 18> kCheckFailures = {{
    {CheckFailure::kNoDesignVerticalLoad, "V_d<=0", CheckFailureScope::kCheck,
     "carico verticale di progetto nullo o di trazione", "no downward design vertical load"},
    {CheckFailure::kNoFavourableVerticalLoad, "Vfav_d<=0", CheckFailureScope::kCheck,
     "carico verticale di progetto nullo o di trazione", "no downward design vertical load"},
    {CheckFailure::kNoReducedWidth, "Bred<=0", CheckFailureScope::kCheck,
     "B\u2033 \u2264 0: la risultante cade fuori dalla base", "B\u2033 \u2264 0: the resultant falls outside the base"},
    {CheckFailure::kNoEffectiveArea, "Ared<=0", CheckFailureScope::kCheck,
     "B\u2032 \u2264 0 o L\u2032 \u2264 0: la risultante cade fuori dalla base",
     "B\u2032 \u2264 0 or L\u2032 \u2264 0: the resultant falls outside the base"},
    {CheckFailure::kNoBearingResistance, "Rv_d<=0", CheckFailureScope::kCheck,
     "resistenza R<sub>v,d</sub> non positiva", "no positive resistance R<sub>v,d</sub>"},
    {CheckFailure::kLoadTooInclined, "H>=V", CheckFailureScope::kCheck,
     "carico inclinato di 45\u00b0 o pi\u00f9 (H<sub>d</sub> \u2265 V<sub>d</sub>): i fattori d'inclinazione "
     "del carico non sono definiti",
     "a load inclined at 45\u00b0 or more (H<sub>d</sub> \u2265 V<sub>d</sub>): the load's inclination factors "
     "are not defined"},
    {CheckFailure::kSlopeAsSteepAsFriction, "omega>=Fi", CheckFailureScope::kCheck,
     "pendio inclinato quanto l'angolo di resistenza al taglio di progetto o pi\u00f9 (\u03c9 \u2265 "
     "\u03c6<sub>d</sub>): il pendio stesso non \u00e8 stabile",
     "a slope as steep as the design friction angle or steeper (\u03c9 \u2265 \u03c6<sub>d</sub>): the slope "
     "itself is not stable"},
    {CheckFailure::kNoSlidingResistance, "Rh_d<=0", CheckFailureScope::kCheck,
     "resistenza R<sub>h,d</sub> non positiva", "no positive resistance R<sub>h,d</sub>"},
    {CheckFailure::kNegativeH, "H<0", CheckFailureScope::kCheck, "dato di segno non ammesso",
     "an input of the wrong sign"},
    {CheckFailure::kNegativeEcc, "ecc<0", CheckFailureScope::kCheck, "dato di segno non ammesso",
     "an input of the wrong sign"},
    {CheckFailure::kKinematicFactorUndefined, "kh>=tanFi", CheckFailureScope::kSeismic,
     "k<sub>h</sub> \u2265 tan \u03c6: il fattore cinematico non \u00e8 definito",
     "k<sub>h</sub> \u2265 tan \u03c6: the kinematic factor is not defined"},
    {CheckFailure::kLiquefiable, "FSL<FSmin", CheckFailureScope::kSeismic,
     "terreno liquefacibile (FS<sub>L</sub> &lt; FS<sub>min</sub>) entro la profondit\u00e0 della superficie di "
     "rottura della fondazione",
     "liquefiable ground (FS<sub>L</sub> &lt; FS<sub>min</sub>) within the depth of the footing's failure surface"},
    {CheckFailure::kLiquefactionNotCovered, "liquefaction-not-covered", CheckFailureScope::kSeismic,
     "la prova in sito non copre tutte le profondit\u00e0 sature da verificare a liquefazione: verifica non "
     "completa",
     "the in-situ test does not cover every saturated depth the liquefaction check must take: the check is not "
     "complete"},
    {CheckFailure::kLiquefactionSettlement, "liquefaction-settlement", CheckFailureScope::kSeismic,
     "cedimento di riconsolidazione post-sismica superiore all'ammissibile",
     "a reconsolidation settlement after the earthquake beyond the admissible one"},
    {CheckFailure::kNoWeakerLayerResistance, "Rv_w_d<=0", CheckFailureScope::kWeakerLayer,
     "resistenza R<sub>w,d</sub> dello strato pi\u00f9 debole non positiva",
     "no positive resistance R<sub>w,d</sub> of the weaker layer"},
    {CheckFailure::kNoStabilisingMoment, "Mstb_d<=0", CheckFailureScope::kWall,
     "nessun momento stabilizzante attorno allo spigolo", "no stabilising moment about the edge"},
    {CheckFailure::kTooManySublayers, "sublayers>10000", CheckFailureScope::kSettlement,
     "pi\u00f9 di 10 000 sottostrati: sottostrato troppo sottile", "more than 10 000 sub-layers: too thin a sub-layer"},
    {CheckFailure::kSettlementNotFinite, "s-not-finite", CheckFailureScope::kSettlement,
     "cedimento non calcolabile: i dati portano a un valore non finito",
     "the settlement cannot be computed: the inputs lead to a value that is not finite"},
}};

}  // namespace

const CheckFailureInfo& checkFailureInfo(CheckFailure failure) {
  for (const CheckFailureInfo& info : kCheckFailures) {
    if (info.failure == failure) return info;
  }
  return kCheckFailures.front();  // every enumerator has its entry (tested)
}

const CheckFailureInfo* findCheckFailure(std::string_view code) {
  for (const CheckFailureInfo& info : kCheckFailures) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

std::string checkFailureList(CheckFailureScope scope) {
  std::string list;
  std::size_t count = 0, total = 0;
  for (const CheckFailureInfo& info : kCheckFailures) total += info.scope == scope ? 1 : 0;
  for (const CheckFailureInfo& info : kCheckFailures) {
    if (info.scope != scope) continue;
    ++count;
    if (count > 1) list += count == total ? " or " : ", ";
    list += info.code;
  }
  return list;
}

}  // namespace korvanel::study
