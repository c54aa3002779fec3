// SPDX-License-Identifier: Apache-2.0
// An independent model of the engine's arithmetic-only chains, computed with
// MPFR at the x87 extended format (64-bit significand, 15-bit exponent range,
// subnormals), rounding to nearest with ties to even, and rounded to double
// where the engine stores a field.
//
// It shares no code with the engine: the formulas are written again here from
// the engineering definitions, in the evaluation order the engine promises.
// Fields that go through sin, cos, tan, exp or ln are taken as stored (they
// are pinned elsewhere); everything computed from them by + - * / and sqrt is
// derived here.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/foundation_case.h"
#include "model/bearing_results.h"

namespace korvanel::testing {

// The fields this model derives. A field is empty where the model cannot
// derive it (the load factors for a ratio B/L other than 0).
struct DerivedFields {
  double GamM = 0;
  double QlimIdeal = 0;
  double Bred = 0;
  double m = 0;
  double TanT = 0;
  std::optional<double> Iq;  // (1 - TanT)^2 by multiplication, when m is 2
  std::optional<double> Ig;  // (1 - TanT)^3 by multiplication, when m is 2
  double QlimLoad = 0;
  double QlimGround = 0;
  double Qese = 0;
  double SigPv = 0;
  double SigPh = 0;
  double SigPm = 0;
  double E = 0;
  double G = 0;
};

// The derived fields with the names of the BearingResults fields they model.
struct NamedDerivedField {
  std::string_view name;
  std::optional<double> value;  // empty where the model cannot derive it
};
inline std::array<NamedDerivedField, 15> byName(const DerivedFields& d) {
  return {{{"GamM", d.GamM}, {"QlimIdeal", d.QlimIdeal}, {"Bred", d.Bred}, {"m", d.m}, {"TanT", d.TanT},
           {"Iq", d.Iq}, {"Ig", d.Ig}, {"QlimLoad", d.QlimLoad}, {"QlimGround", d.QlimGround}, {"Qese", d.Qese},
           {"SigPv", d.SigPv}, {"SigPh", d.SigPh}, {"SigPm", d.SigPm}, {"E", d.E}, {"G", d.G}}};
}

// Derives the fields from the inputs and from `stored`, whose transcendental
// fields (Nq, Nc, Ng, Ic, Bq, Bc, Bg, and Iq, Ig unless m is 2) are used as
// the engine stored them. Requires a case on which the engine does not fail.
DerivedFields deriveFields(const FoundationCase& in, const BearingResults& stored);

}  // namespace korvanel::testing
