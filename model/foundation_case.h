// SPDX-License-Identifier: Apache-2.0
// The fifteen inputs of one run, filled once by the dialogue and read-only
// afterwards. Units: kN, m, degrees; unit weights kN/m^3.
#pragma once

namespace korvanel {

struct FoundationCase {
  double Gam1 = 0;   // unit weight of the soil above foundation level
  double Gam2 = 0;   // unit weight of the soil below foundation level
  double GamW = 0;   // unit weight of water
  double omega = 0;  // inclination of the ground surface, degrees
  double ko = 0;     // coefficient of earth pressure at rest
  double ni = 0;     // Poisson's ratio
  double Fi = 0;     // friction angle, degrees
  double V = 0;      // vertical load
  double H = 0;      // horizontal load
  double ecc = 0;    // eccentricity of the load
  double D = 0;      // depth of the foundation base below the ground surface
  double Zw = 0;     // depth of the water table below the ground surface
  double B = 0;      // width of the foundation
  double C = 0;      // cohesion
  double BsuL = 0;   // ratio of width to length
};

}  // namespace korvanel
