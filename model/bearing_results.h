// SPDX-License-Identifier: Apache-2.0
// Every quantity computed from a FoundationCase, and the four verdict texts.
// Each step of the engine writes its own fields; the report reads them all.
#pragma once

#include <string_view>

namespace korvanel {

struct BearingResults {
  double Nq = 0;          // bearing-capacity factor, overburden term
  double Ng = 0;          // bearing-capacity factor, self-weight term
  double Nc = 0;          // bearing-capacity factor, cohesion term (0 when C = 0)
  double Kp = 0;          // passive earth-pressure coefficient
  double GamM = 0;        // mean unit weight over depth B below the base (WithinB), else 0
  double QlimIdeal = 0;   // limit pressure, ideal conditions
  double Iq = 0;          // load-inclination factors
  double Ic = 0;
  double Ig = 0;
  double QlimLoad = 0;    // limit pressure, eccentric and inclined load
  double Bred = 0;        // reduced width B - 2 ecc
  double m = 0;           // exponent of the load-inclination factors
  double TanT = 0;        // load inclination H / V
  double Bq = 0;          // ground-inclination factors
  double Bc = 0;
  double Bg = 0;
  double QlimGround = 0;  // limit pressure, with an inclined ground surface too
  double Qese = 0;        // applied pressure V / B
  // Each text is empty or one of the constant texts below (kVerdictSafe, ...,
  // kNonGeneralFailure): a view of static storage, so a record is copied
  // and computed without allocating.
  std::string_view VerdictIdeal;
  std::string_view VerdictLoad;
  std::string_view VerdictGround;
  std::string_view FailureMode;
  double IrCrit = 0;      // critical rigidity index
  double SigPv = 0;       // vertical effective stress at depth D + B/2
  double SigPh = 0;       // horizontal effective stress, at rest
  double SigPm = 0;       // mean of the two
  double E = 0;           // soil modulus
  double G = 0;           // shear modulus
  double Ir = 0;          // rigidity index
};

inline constexpr const char* kVerdictSafe = "Qese<Qlim";
inline constexpr const char* kVerdictUnsafe = "Qese>Qlim !!";

}  // namespace korvanel
