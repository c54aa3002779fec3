// SPDX-License-Identifier: Apache-2.0
#include "study/core/warnings.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace korvanel::study {
namespace {

constexpr std::array<WarningInfo, 18> kWarnings = {{
    {Warning::kMissingValues, "missing-values", WarningScope::kEveryRow,
     "the case file ends before its fifteenth number: the rest are 0",
     "Il file di ingresso ha meno di quindici valori: i mancanti valgono 0.",
     "The input file holds fewer than fifteen values: the missing ones are 0."},
    {Warning::kExtraLines, "extra-lines", WarningScope::kEveryRow, "the case file goes on after its fifteenth number",
     "Il file di ingresso prosegue dopo il quindicesimo valore.", "The input file goes on after the fifteenth value."},
    {Warning::kLongNumber, "long-number:FIELD", WarningScope::kEveryRow,
     "a number longer than 64 characters, read (as the calculator reads it) as its first 64",
     "Un numero di oltre 64 caratteri \u00e8 stato letto come i suoi primi 64: ",
     "A number of more than 64 characters, read as its first 64: "},
    {Warning::kEccentricBeyondSixth, "ecc>B/6", WarningScope::kEveryRow,
     "the resultant lies outside the middle third of the width (|ecc| > B/6)",
     "Il carico risultante cade fuori dal terzo medio della base: parte della base si solleva.",
     "The resultant lies outside the middle third of the base: part of the base lifts."},
    {Warning::kEccentricBeyondThird, "ecc>B/3", WarningScope::kEveryRow,
     "|ecc| exceeds a third of the width (EN 1997-1 6.5.4)",
     "L'eccentricit\u00e0 supera un terzo della larghezza (EN 1997-1 \u00a76.5.4).",
     "The eccentricity exceeds a third of the width (EN 1997-1 \u00a76.5.4)."},
    {Warning::kNoReducedWidth, "Bred<=0", WarningScope::kEveryRow, "the reduced width B - 2 ecc is zero or negative",
     "La larghezza ridotta B \u2212 2e \u00e8 nulla o negativa.", "The reduced width B \u2212 2e is zero or negative."},
    {Warning::kInclinationBeyondFriction, "H/V>tanFi", WarningScope::kEveryRow,
     "the load inclination exceeds the friction angle (sliding)",
     "L'inclinazione del carico supera l'angolo di resistenza al taglio: la fondazione scorre.",
     "The load inclination exceeds the friction angle: the footing slides."},
    {Warning::kSlopeAsSteepAsFriction, "omega>=Fi", WarningScope::kEveryRow,
     "the ground slope is as steep as the friction angle or steeper",
     "L'inclinazione del piano campagna \u00e8 pari o superiore all'angolo di resistenza al taglio.",
     "The slope is as steep as the friction angle or steeper."},
    {Warning::kWaterAboveGround, "Zw<0", WarningScope::kEveryRow, "the water table stands above the ground surface",
     "La falda \u00e8 sopra il piano campagna.", "The water table stands above the ground surface."},
    {Warning::kCohesionWithoutFriction, "Fi=0,C>0", WarningScope::kEveryRow,
     "no friction with cohesion: Nc is undefined and the case fails",
     "Angolo di resistenza al taglio nullo con coesione: il fattore Nc non \u00e8 definito.",
     "No friction with cohesion: the factor Nc is undefined."},
    {Warning::kNoWidthInRange, "no-width-in-range", WarningScope::kEveryRow,
     "--required-width: no width of the range carries the load",
     "Nessuna larghezza dell'intervallo indicato sopporta il carico.", "No width of the range carries the load."},
    {Warning::kActionsAllG1, "actions-all-G1", WarningScope::kCheck, "no --actions for V or H: all of it taken as G1",
     "Nessuna ripartizione delle azioni: tutto il carico \u00e8 trattato come G1.",
     "No shares of the actions given: all of the load is taken as G1."},
    {Warning::kFormNotConverged, "form-not-converged", WarningScope::kReliability,
     "FORM did not converge at the point (status 1)", "FORM non \u00e8 giunto a convergenza.",
     "FORM did not converge."},
    {Warning::kComputationFailures, "computation-failures>0.1%", WarningScope::kReliability,
     "more than 0.1% of the samples could not be computed",
     "Non \u00e8 stato possibile calcolare pi\u00f9 dello 0.1% dei campioni.",
     "More than 0.1% of the samples could not be computed."},
    {Warning::kNoEstimate, "no-estimate", WarningScope::kReliability, "no sample could be computed",
     "Non \u00e8 stato possibile calcolare alcun campione.", "No sample could be computed."},
    {Warning::kWeakerLayerWithin2B, "weaker-layer-within-2B", WarningScope::kCheck,
     "a weaker layer starts within 2B below the base and gives no strength (Fi or cu): its bearing is not checked",
     "Uno strato pi\u00f9 debole inizia entro 2B sotto il piano di posa e non ne \u00e8 data la resistenza (Fi o "
     "cu): la verifica del carico limite non ne tiene conto.",
     "A weaker layer starts within 2B below the base and gives no strength (Fi or cu): the bearing check does not "
     "take it into account."},
    {Warning::kFootingWeightInV, "footing-weight-in-V", WarningScope::kCheck,
     "the project gives no footing thickness: the loads' V must include the weight of the footing and of the soil "
     "on it, which then does not follow the width",
     "Il progetto non indica lo spessore della fondazione: le azioni V devono comprendere il peso proprio della "
     "fondazione e del terreno di ricoprimento, che cos\u00ec non varia con la larghezza.",
     "The project gives no footing thickness: the actions V must include the weight of the footing and of the soil "
     "on it, which then does not follow the width."},
    {Warning::kSofterLayerBelowInfluenceDepth, "softer-layer-below-influence-depth", WarningScope::kCheck,
     "a fine layer below the influence depth, softer than the layers above it, is taken into the consolidation: "
     "the 20 % rule does not apply to very soft soils",
     "Uno strato a grana fine sotto la profondit\u00e0 d'influenza, pi\u00f9 deformabile degli strati soprastanti, "
     "\u00e8 compreso nella consolidazione: la regola del 20 % non si applica ai terreni molto deformabili (EN "
     "1997-1 \u00a76.6.2(6)).",
     "A fine layer below the influence depth, softer than the layers above it, is taken into the consolidation: the "
     "20 % rule does not apply to very soft soils (EN 1997-1 \u00a76.6.2(6))."},
}};

constexpr bool tableInOrder() {
  for (std::size_t i = 0; i < kWarnings.size(); ++i) {
    if (static_cast<std::size_t>(kWarnings[i].warning) != i) return false;
  }
  return true;
}
static_assert(tableInOrder(), "the table of warnings lists them in the order of the enum");

// A long number's code carries its field after the colon.
constexpr std::string_view kLongNumberPrefix = "long-number:";

}  // namespace

const WarningInfo& warningInfo(Warning warning) { return kWarnings[static_cast<std::size_t>(warning)]; }

const WarningInfo* findWarning(std::string_view code) {
  if (code.substr(0, kLongNumberPrefix.size()) == kLongNumberPrefix) return &warningInfo(Warning::kLongNumber);
  for (const WarningInfo& w : kWarnings) {
    if (w.code == code) return &w;
  }
  return nullptr;
}

void appendWarning(std::string& list, Warning warning, std::string_view detail) {
  if (!list.empty()) list += ';';
  if (warning == Warning::kLongNumber) {
    list += kLongNumberPrefix;
    list += detail;
    return;
  }
  list += warningInfo(warning).code;
}

bool hasWarning(const std::string& list, Warning warning) {
  const std::string_view code = warningInfo(warning).code;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    if (std::string_view(list).substr(start, end - start) == code) return true;
    start = end + 1;
  }
  return false;
}

std::string warningsHelp(WarningScope scope) {
  std::size_t width = 0;
  for (const WarningInfo& w : kWarnings) {
    if (w.scope == scope) width = std::max(width, w.code.size());
  }
  std::string text;
  for (const WarningInfo& w : kWarnings) {
    if (w.scope != scope) continue;
    text += "  " + std::string(w.code) + std::string(width - w.code.size() + 2, ' ') + std::string(w.help) + "\n";
  }
  return text;
}

}  // namespace korvanel::study
