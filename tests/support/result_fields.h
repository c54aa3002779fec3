// The stored numeric fields of BearingResults, by name, for tables that pin
// them bit for bit, and the hexadecimal text used in their messages.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/bearing_results.h"

namespace korvanel::testing {

struct ResultField {
  std::string_view name;
  double BearingResults::*member;
};

// In the order the engine steps write them.
inline constexpr std::array<ResultField, 25> kResultFields = {{
    {"Kp", &BearingResults::Kp},         {"Nq", &BearingResults::Nq},
    {"Nc", &BearingResults::Nc},         {"Ng", &BearingResults::Ng},
    {"GamM", &BearingResults::GamM},     {"QlimIdeal", &BearingResults::QlimIdeal},
    {"Bred", &BearingResults::Bred},     {"m", &BearingResults::m},
    {"TanT", &BearingResults::TanT},     {"Iq", &BearingResults::Iq},
    {"Ic", &BearingResults::Ic},         {"Ig", &BearingResults::Ig},
    {"QlimLoad", &BearingResults::QlimLoad}, {"Bq", &BearingResults::Bq},
    {"Bc", &BearingResults::Bc},         {"Bg", &BearingResults::Bg},
    {"QlimGround", &BearingResults::QlimGround}, {"Qese", &BearingResults::Qese},
    {"IrCrit", &BearingResults::IrCrit}, {"SigPv", &BearingResults::SigPv},
    {"SigPh", &BearingResults::SigPh},   {"SigPm", &BearingResults::SigPm},
    {"E", &BearingResults::E},           {"G", &BearingResults::G},
    {"Ir", &BearingResults::Ir},
}};

inline std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

// "0x1.2d3p+4", "-0x0p+0": the C++ hexadecimal literal of x, which reads back
// to the same bits; infinities and NaN as "inf", "-inf", "nan".
inline std::string hexText(double x) {
  char buffer[40];
  char* out = buffer;
  if (std::signbit(x)) *out++ = '-';
  const double magnitude = std::fabs(x);
  if (std::isfinite(magnitude)) {
    *out++ = '0';
    *out++ = 'x';
  }
  out = std::to_chars(out, std::end(buffer), magnitude, std::chars_format::hex).ptr;
  return std::string(buffer, out);
}

}  // namespace korvanel::testing
