// SPDX-License-Identifier: Apache-2.0
// Why a check fails without an engine failure, in one table: each reason has
// its code (the CSV column `failed_at`), where it can arise, and its words in
// the report, in Italian and in English. The help's list of reasons, the rows
// and the report are written from this table alone.
#pragma once

#include <string>
#include <string_view>

namespace korvanel::study {

enum class CheckFailure {
  kNoDesignVerticalLoad,       // V_d <= 0
  kNoFavourableVerticalLoad,   // Vfav_d <= 0
  kNoReducedWidth,             // B - 2 ecc <= 0
  kNoEffectiveArea,            // an isolated footing: B - 2|e_B| <= 0 or L - 2|e_L| <= 0
  kNoBearingResistance,        // R_v,d <= 0
  kLoadTooInclined,            // H_d >= V_d: the inclination factors' base 1 - H/V is not positive
  kSlopeAsSteepAsFriction,     // omega >= Fi_d: the slope factor no longer bounds the ground's resistance
  kNoSlidingResistance,        // R_h,d <= 0
  kNegativeH,                  // a verdict takes the magnitude of H: a sign is refused
  kNegativeEcc,
  kKinematicFactorUndefined,   // seismic: k_h >= tan phi
  kLiquefiable,                // seismic: liquefiable ground within the footing's reach
  kLiquefactionNotCovered,     // seismic: the test's readings leave depths that can liquefy unchecked
  kLiquefactionSettlement,     // seismic: the reconsolidation settlement exceeds its limit
  kNoWeakerLayerResistance,    // R_w,d <= 0
  kNoStabilisingMoment,        // a wall's overturning: M_stb,d <= 0
  kTooManySublayers,           // settlement: more than 10 000 e-log sub-layers
  kSettlementNotFinite,
};

// Where a reason can arise, for the lists that name them.
enum class CheckFailureScope { kCheck, kSeismic, kWeakerLayer, kWall, kSettlement };

struct CheckFailureInfo {
  CheckFailure failure;
  std::string_view code;
  CheckFailureScope scope;
  const char* italian;  // words for the report (HTML)
  const char* english;
};

// The entry of `failure`.
const CheckFailureInfo& checkFailureInfo(CheckFailure failure);
// Its code, as `failed_at` writes it.
inline std::string_view checkFailureCode(CheckFailure failure) { return checkFailureInfo(failure).code; }

// The entry whose code `code` is, or nullptr.
const CheckFailureInfo* findCheckFailure(std::string_view code);

// The codes of `scope` in the table's order, as a sentence lists them:
// "A, B or C".
std::string checkFailureList(CheckFailureScope scope);

// A weaker layer's failure: this prefix, then the reason or the engine's
// site on the layer's equivalent strip ("layer_w:kh>=tanFi").
inline constexpr std::string_view kWeakerLayerFailurePrefix = "layer_w:";

}  // namespace korvanel::study
