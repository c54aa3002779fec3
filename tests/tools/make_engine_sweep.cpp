// SPDX-License-Identifier: Apache-2.0
// Writes tests/data/engine_sweep.txt: a seeded set of realistic cases and every
// field the engine stores for them, from the engine as built. Run it only to
// pin a deliberate change of the computed values (see the file's header).
//
//   build/tests/korvanel_make_engine_sweep > tests/data/engine_sweep.txt
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/compute.h"
#include "tests/support/engine_sweep_format.h"

namespace {

constexpr std::uint64_t kSeed = 20261213;
constexpr int kCases = 2500;

// Cases drawn as whole multiples of a decimal step, so the text is short and
// the decimal sums (D + B, D + B/2) are exact in the text. The engine only sees
// the doubles nearest to them.
class Cases {
 public:
  // A multiple of 10^-decimals in [low, high], both in those units.
  std::int64_t draw(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(rng_);
  }
  bool chance(int percent) { return draw(0, 99) < percent; }

  // units * 10^-decimals as a short decimal, trailing zeros dropped.
  static std::string text(std::int64_t units, int decimals) {
    const std::string digits = std::to_string(units < 0 ? -units : units);
    const auto scale = static_cast<std::size_t>(decimals);
    const std::string whole = digits.size() > scale ? digits.substr(0, digits.size() - scale) : "0";
    std::string fraction = digits.size() > scale ? digits.substr(digits.size() - scale)
                                                 : std::string(scale - digits.size(), '0') + digits;
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string out = units < 0 ? "-" : "";
    out += whole;
    if (!fraction.empty()) {
      out += '.';
      out += fraction;
    }
    return out;
  }

  std::string next() {
    const std::int64_t B = draw(10, 120) * 50;  // 0.5 to 6 m, in mm
    const std::int64_t D = draw(6, 80) * 50;    // 0.3 to 4 m, in mm
    std::int64_t Zw = 0;                        // in mm
    switch (draw(0, 6)) {
      case 0: Zw = D + B + draw(0, 10000); break;  // deep
      case 1: Zw = D + draw(1, B - 1); break;      // within B below the base
      case 2: Zw = draw(0, D - 1); break;          // above the base
      case 3: Zw = D; break;                       // at the base
      case 4: Zw = D + B; break;                   // at the bottom of the zone
      case 5: Zw = D + B / 2; break;               // at depth D + B/2
      default: Zw = draw(0, 2 * (D + B)); break;   // anywhere
    }
    const std::int64_t V = draw(50, 3000);
    const std::string fields[15] = {
        text(draw(140, 220), 1),                          // Gam1
        text(draw(140, 220), 1),                          // Gam2
        chance(50) ? "10" : "9.81",                       // GamW
        text(chance(30) ? 0 : draw(-100, 300), 1),        // omega
        text(draw(30, 100), 2),                           // ko
        text(draw(15, 45), 2),                            // ni
        text(chance(30) ? 0 : draw(0, B / 4), 3),         // ecc, up to B/4
        text(V, 0),                                       // V
        text(chance(20) ? 0 : draw(0, V * 6 / 10), 0),    // H, up to 0.6 V
        text(draw(150, 450), 1),                          // Fi
        text(Zw, 3),                                      // Zw
        text(B, 3),                                       // B
        text(D, 3),                                       // D
        text(chance(50) ? 0 : draw(2, 100), 1),           // C
        text(chance(50) ? 0 : draw(2, 20) * 5, 2),        // BsuL
    };
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
    return line;
  }

 private:
  std::mt19937_64 rng_{kSeed};
};

}  // namespace

int main() {
  using namespace korvanel;
  std::printf(
      "# The stored fields of %d realistic cases, pinned from the release build\n"
      "# (tests/tools/make_engine_sweep.cpp, seed %llu). The engine sweep test fails\n"
      "# on any changed bit of any field of any case.\n"
      "#\n"
      "# Regenerating this file is a deliberate act: only for a change that is meant\n"
      "# to alter computed values, reviewed with the diff of this file, and never to\n"
      "# make a failing test pass. Command, from the source folder:\n"
      "#   cmake --build build --target korvanel_make_engine_sweep\n"
      "#   build/tests/korvanel_make_engine_sweep > tests/data/engine_sweep.txt\n"
      "#\n"
      "# Line format: tests/support/engine_sweep_format.h.\n",
      kCases, static_cast<unsigned long long>(kSeed));
  Cases cases;
  for (int i = 0; i < kCases; ++i) {
    const std::string inputs = cases.next();
    FoundationCase in;
    if (testing::parseInputs(inputs.data(), inputs.data() + inputs.size(), in) == nullptr) {
      std::fprintf(stderr, "bad generated inputs: %s\n", inputs.c_str());
      return 1;
    }
    BearingResults r;
    if (const FloatFailure failure = computeResults(in, r); failure.code != 0) {
      std::fprintf(stderr, "case %s failed with %d at %04X: the ranges must not fail\n", inputs.c_str(),
                   failure.code, failure.site);
      return 1;
    }
    std::printf("%s\n", testing::formatSweepLine(inputs, r).c_str());
  }
  return 0;
}
