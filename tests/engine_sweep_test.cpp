// SPDX-License-Identifier: Apache-2.0
// The guard for any change to the engine: 2500 seeded realistic cases whose
// every stored field was pinned from the release build (data/engine_sweep.txt,
// written by tools/make_engine_sweep.cpp). A changed bit in any field of any
// case fails, naming the case, the field and both values in hex.
//
// The same cases also go through the independent MPFR model of the
// arithmetic chains, so a pinned value that was wrong from the start would
// show there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "tests/support/engine_sweep_format.h"
#include "tests/support/extended_reference.h"

namespace korvanel::testing {
namespace {

struct PinnedCase {
  int line;
  std::string text;
  SweepLine pinned;
};

std::vector<PinnedCase> loadSweep() {
  std::ifstream file(KORVANEL_TEST_DATA_DIR "/engine_sweep.txt");
  std::vector<PinnedCase> cases;
  std::string text;
  int number = 0;
  while (std::getline(file, text)) {
    ++number;
    if (text.empty() || text[0] == '#') continue;
    const auto parsed = parseSweepLine(text);
    if (!parsed) {
      ADD_FAILURE() << "engine_sweep.txt:" << number << ": malformed line";
      continue;
    }
    cases.push_back({number, text.substr(0, text.find('|')), *parsed});
  }
  return cases;
}

BearingResults runEngine(const FoundationCase& in) {
  BearingResults r;
  EXPECT_EQ(computeResults(in, r).code, 0) << "a realistic case failed";
  return r;
}

TEST(EngineSweep, EveryStoredFieldOfEveryCaseIsPinned) {
  const std::vector<PinnedCase> cases = loadSweep();
  ASSERT_EQ(cases.size(), 2500u) << "the data file lost cases";
  int failedCases = 0;
  for (const PinnedCase& c : cases) {
    const BearingResults r = runEngine(c.pinned.in);
    bool same = true;
    for (std::size_t i = 0; i < kResultFields.size(); ++i) {
      const double got = r.*kResultFields[i].member;
      if (bitsOf(got) != bitsOf(c.pinned.fields[i])) {
        same = false;
        ADD_FAILURE() << "case at line " << c.line << " (" << c.text << "): " << kResultFields[i].name
                      << " is " << hexText(got) << ", pinned " << hexText(c.pinned.fields[i]);
      }
    }
    if (verdictLetters(r) != c.pinned.verdicts) {
      same = false;
      ADD_FAILURE() << "case at line " << c.line << ": verdicts " << verdictLetters(r) << ", pinned "
                    << c.pinned.verdicts;
    }
    if (!same && ++failedCases == 20) {
      FAIL() << "stopping after 20 changed cases";
    }
  }
}

TEST(EngineSweep, ArithmeticChainsAgreeWithTheModel) {
  for (const PinnedCase& c : loadSweep()) {
    const BearingResults r = runEngine(c.pinned.in);
    for (const NamedDerivedField& want : byName(deriveFields(c.pinned.in, r))) {
      if (!want.value) continue;
      const auto field = std::find_if(kResultFields.begin(), kResultFields.end(),
                                      [&](const ResultField& f) { return f.name == want.name; });
      ASSERT_NE(field, kResultFields.end()) << want.name;
      const double got = r.*field->member;
      ASSERT_EQ(bitsOf(got), bitsOf(*want.value))
          << "case at line " << c.line << " (" << c.text << "): " << want.name << " is " << hexText(got)
          << ", the model gives " << hexText(*want.value);
    }
  }
}

}  // namespace
}  // namespace korvanel::testing
