// SPDX-License-Identifier: Apache-2.0
// Position of the water table and the terms of the limit pressure that depend
// on it, shared by the three limit-pressure steps.
#pragma once

#include "model/foundation_case.h"
#include "runtime/checked.h"

namespace korvanel {
KORVANEL_PASS_BEGIN

// Depths are measured down from the ground surface: Zw to the water table, D
// to the foundation base; B is the width.
enum class WaterCase {
  Deep,       // at or below depth D + B
  WithinB,    // D <= Zw < D + B
  AboveBase,  // Zw < D (decided first)
};

// B + D is compared in extended, without rounding it to double first.
WaterCase classifyWater(double B, double D, double Zw);

// ((Zw - D) Gam2 + (Gam2 - GamW)(B - (Zw - D))) / B: Gam2 over the dry
// thickness below the base, submerged Gam2 over the rest of depth B.
Ext meanUnitWeight(const FoundationCase& in);

// Overburden pressure at foundation level.
Ext OverburdenQ(WaterCase water, const FoundationCase& in);
// Unit weight of the self-weight term; GamM is the stored value.
Ext SelfWeightGam(WaterCase water, const FoundationCase& in, double GamM);
// Water pressure at foundation level, added without factors (AboveBase only).
Ext WaterTerm(const FoundationCase& in);

// The limit pressure of the three soil terms, plus the water term when the
// water table stands above the base.
Ext withWaterTerm(Ext soilTerms, WaterCase water, const FoundationCase& in);

KORVANEL_PASS_END
}  // namespace korvanel
