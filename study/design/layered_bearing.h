// SPDX-License-Identifier: Apache-2.0
// The bearing of a strip on a layered soil: a weaker layer below the first,
// within the depth the failure surface reaches, checked on an equivalent
// strip at its top.
//
// The depth the failure surface reaches below the base: that of Prandtl's
// mechanism on the top layer (Prandtl 1921; the log spiral r0 e^(theta tan
// phi) from the edge of the base, r0 = B / (2 cos(45 deg + phi/2)), deepest
// at theta = 45 deg + phi/2):
//   z_f = B cos(phi) e^((pi/4 + phi/2) tan phi) / (2 cos(pi/4 + phi/2)),
// and not less than 2B (z_f = 1.70 B at phi = 32 deg, 2.35 B at 40 deg;
// 0.71 B undrained). B is the whole width, which the effective one does not
// exceed.
//
// Every layer below the first whose strength is given is checked, at any
// depth and whatever its strength against the top layer's: the load spread
// to a deep layer makes it harmless by itself, and a choice by comparison or
// depth made the verdict jump as a layer crossed the line (a crust over a
// soil half a degree "stronger" but without cohesion; a clay whose top lay
// exactly 2B below the base). The failure depth above is the report's, and
// the liquefaction check's reach.
//
// The equivalent strip (the 2:1 load spread, vertical to horizontal: Holtz
// and Kovacs, "An introduction to geotechnical engineering", 1981): the net
// load of the base, E_w,d = V_d - Gam1 D B" (the load
// less the soil the footing replaced, over the effective width B" = B -
// 2|e_d|), spreads to B_w = B" + z at the depth z of the layer's top; the
// strip is founded at D_w = D + z with the total overburden sigma_v there
// (the soil above the base and the layers down to z, gamma above the water
// table and gamma_sat below it). The engine computes its limit pressure with
// the layer's design strength and unit weight, the vertical E_w,d +
// sigma_v B_w and the horizontal |H_d| (drained: Vesic's factors as at the
// base, its q the effective overburden sigma_v - u; undrained: EN 1997-1
// Annex D.3, (pi + 2) c_u,d s_c i_c g_c + sigma_v). The soil's own weight
// loads the strip as much as the overburden holds it, and is no resistance
// to divide by gamma_R:
//   R_w,d = (Qlim_w,d - sigma_v) B_w / gamma_R,  U_w = E_w,d / R_w,d,
// with the combination's gamma_R and soil factors (and, at the SLV, the
// kinematic factors of k_h). Of the layers and the two analyses, the highest
// U_w governs; it is part of the combination's U_v.
#pragma once

#include <optional>
#include <vector>

#include "study/design/limit_state.h"
#include "study/design/settlement.h"

namespace korvanel::study {

// The depth below the base the failure surface of a strip of width B on a
// soil of friction angle `phi` (degrees) reaches: at least 2B.
double failureDepth(double B, double phi);
// The same below the ground surface for the footing of `input`: D plus it.
double failureBottom(const FoundationCase& input, double phi);

// Whether a layer gives a strength to check it with.
bool hasStrength(const Layer& layer);

// The bearing of the layer below the first that governs combination `r` (an
// SLU or SLV one, its design values formed) for the characteristic case
// `input` on `soil`: nothing when no layer below the first gives its
// strength, or when the base has no effective width. With `each`, every
// layer's and analysis's utilisation too, from the top down.
std::optional<WeakerLayerBearing> checkWeakerLayers(const FoundationCase& input, const SoilColumn& soil,
                                                    const CaseFile& caseFile, const CombinationResult& r,
                                                    std::vector<LayerUtilisation>* each = nullptr);

}  // namespace korvanel::study
