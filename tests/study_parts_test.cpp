// SPDX-License-Identifier: Apache-2.0
// The parts of korvanel-study on their own: value and range parsing with its
// overflow guards, the ordered runner's stop and exception hand-off, the
// chart's axes and text, and the case-file warnings.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "study/case_file.h"
#include "study/plan.h"
#include "study/runner.h"
#include "study/svg.h"
#include "study/values.h"
#include "study/warnings.h"

namespace korvanel::study {
namespace {

// Accepted values are compared with exact equality, which holds because 3, 0.25 and -20 all have
// exact binary forms. On a refused row only the return value is checked, so the 0 there says
// nothing about what is left in the output.
TEST(Values, ReadLikeThePromptsAndRefuseWhatThePromptsRefuse) {
  struct Row {
    const char* text;
    bool ok;
    double value;
  };
  const Row rows[] = {
      {"3", true, 3},     {"0.25", true, 0.25}, {"-2e1", true, -20}, {"nan", false, 0},
      {"inf", false, 0},  {"0x10", false, 0},   {"1e400", false, 0}, {"", false, 0},
      {"1 2", false, 0},  {"1,5", false, 0},
  };
  for (const Row& row : rows) {
    double value = 0;
    std::string error;
    EXPECT_EQ(readValue(row.text, value, error), row.ok) << row.text;
    if (row.ok) {
      EXPECT_EQ(value, row.value) << row.text;
    }
  }
  double value = 0;
  std::string error;
  EXPECT_FALSE(readPositive("0", value, error));
  EXPECT_FALSE(readPositive("-1", value, error));
  // The bound is strictly above zero, with no tolerance: 1e-300 is tiny but still a normal double,
  // so it is accepted.
  EXPECT_TRUE(readPositive("1e-300", value, error));
  // A 309-digit number is refused without being echoed whole.
  EXPECT_FALSE(readValue(std::string(400, '9'), value, error));
  EXPECT_LT(error.size(), 100u) << error;
}

TEST(Values, RangesAreExactDecimalsAndRefuseWhatDoesNotFit) {
  struct Row {
    const char* range;
    // A fragment looked for anywhere in the message, so the wording around it may change without
    // breaking the row.
    const char* error;  // "" when the range is accepted
    std::size_t count;
    // Compared as text, so the number of decimals counts: 2:1:-0.5 must end in "1.0", with the one
    // decimal of its step, and not in "1".
    const char* last;
    const char* stopsShortAt;
  };
  // 10:0.25:-0.05 covers 9.75 in 195 steps, which makes 196 values with both ends. The 39-digit
  // number starting with 1701 is 2^127 - 1, the largest signed 128-bit integer: as TO it is read
  // and then refused for the count, while 39 nines are already refused as a number. With its
  // negative as FROM, each end fits but their difference does not.
  const Row rows[] = {
      {"0.1:0.3:0.1", "", 3, "0.3", ""},
      {"2:1:-0.5", "", 3, "1.0", ""},
      {"1:1:5", "", 1, "1", ""},
      {"0:1:0.3", "", 4, "0.9", "0.9"},
      {"10:0.25:-0.05", "", 196, "0.25", ""},
      // Before: signed overflow in the rescaling gave B = -0.6.
      {"126765060022822940149670320537:126765060022822940149670320537:0.0000000000000000000000000000001",
       "38 digits", 0, "", ""},
      {"0:170141183460469231731687303715884105727:1", "more than 1000000 values", 0, "", ""},
      {"-170141183460469231731687303715884105727:170141183460469231731687303715884105727:1", "38 digits", 0, "", ""},
      {"0:999999999999999999999999999999999999999:1", "plain decimals", 0, "", ""},
      {"0:1:0", "must not be zero", 0, "", ""},
      {"1:0:1", "must be negative", 0, "", ""},
      {"0:1", "FROM:TO:STEP", 0, "", ""},
      {"0:2000000:1", "more than 1000000 values", 0, "", ""},
  };
  for (const Row& row : rows) {
    ValueList list;
    std::string error;
    const bool ok = expandRange(row.range, kMaxValuesPerVary, list, error);
    if (*row.error != '\0') {
      EXPECT_FALSE(ok) << row.range;
      EXPECT_NE(error.find(row.error), std::string::npos) << row.range << ": " << error;
      continue;
    }
    ASSERT_TRUE(ok) << row.range << ": " << error;
    EXPECT_EQ(list.values.size(), row.count) << row.range;
    EXPECT_EQ(list.texts.back(), row.last) << row.range;
    EXPECT_EQ(list.stopsShortAt, row.stopsShortAt) << row.range;
  }
}

TEST(Plan, PointCountIsOverflowSafeAndBounded) {
  std::uint64_t count = 0;
  EXPECT_TRUE(countPoints(3, {1000, 1000}, kMaxStudyPoints, count));
  EXPECT_EQ(count, 3'000'000u);
  // Together with the accepted 3,000,000 above, this places the limit at or above that count and
  // below 10^12.
  EXPECT_FALSE(countPoints(1, {1'000'000, 1'000'000}, kMaxStudyPoints, count));  // 10^12
  EXPECT_FALSE(countPoints(std::numeric_limits<std::size_t>::max(), {2, 2}, std::numeric_limits<std::uint64_t>::max(),
                           count));  // wraps around 2^64
}

// The runner, with chunks that are their own index.
TEST(Runner, DeliversEveryChunkInOrderOnAnyNumberOfThreads) {
  for (const unsigned jobs : {1u, 2u, 7u}) {
    OrderedRunner<std::size_t> runner(1000, jobs, 4);
    std::vector<std::size_t> seen;
    const bool complete = runner.run(
        [](std::size_t i) {
          // Every seventh chunk is slowed down, so with several threads later chunks can finish
          // first and the runner has to put them back in order.
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
          return i;
        },
        [&](std::size_t& i) {
          // There is no lock here: the test depends on the runner never calling the sink from two
          // threads at once.
          seen.push_back(i);
          return true;
        });
    EXPECT_TRUE(complete);
    ASSERT_EQ(seen.size(), 1000u) << jobs;
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i) << jobs;
  }
}

TEST(Runner, AFailedSinkStopsTheWorkersAtOnce) {
  // Atomic because several workers increment it at the same time.
  std::atomic<std::size_t> computed{0};
  OrderedRunner<std::size_t> runner(1'000'000, 4, 8);
  // The sink accepts chunks 0 to 9 and returns false at chunk 10. run() must report that as false,
  // and the workers must not go on through the million chunks.
  const bool complete = runner.run(
      [&](std::size_t i) {
        ++computed;
        return i;
      },
      [](std::size_t& i) { return i < 10; });
  EXPECT_FALSE(complete);
  // Only the window ahead of the sink, never the rest of the million.
  EXPECT_LT(computed.load(), 100u);
}

// The workers write to a local counter by reference, so run() may not let the exception out while
// a thread is still running: it could then touch a counter that no longer exists. The low count
// afterwards shows that the other workers stopped early too.
TEST(Runner, AWorkersExceptionReachesTheCallerAfterEveryThreadIsJoined) {
  std::atomic<std::size_t> computed{0};
  OrderedRunner<std::size_t> runner(100'000, 4, 8);
  EXPECT_THROW(runner.run(
                   [&](std::size_t i) {
                     ++computed;
                     if (i == 20) throw std::bad_alloc();
                     return i;
                   },
                   [](std::size_t&) { return true; }),
               std::bad_alloc);
  EXPECT_LT(computed.load(), 1000u);
  // The sink's own exception the same way.
  OrderedRunner<std::size_t> second(100, 2, 4);
  // Here the work itself succeeds and the sink throws at chunk 3. The exception must arrive with
  // its own type, not turned into a false return.
  EXPECT_THROW(second.run([](std::size_t i) { return i; },
                          [](std::size_t& i) -> bool {
                            if (i == 3) throw std::runtime_error("sink");
                            return true;
                          }),
               std::runtime_error);
}

std::vector<std::string> tickLabels(const std::string& svg, const std::string& kind) {
  std::vector<std::string> labels;
  // Matches only when class is the first attribute. The closing quote keeps out class names that
  // merely begin with the same letters.
  const std::string mark = "<text class=\"" + kind + "\"";
  // Searching again from at + 1 steps past the current match; from at itself, find would return
  // the same place forever.
  for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
    const std::size_t start = svg.find('>', at) + 1;
    labels.push_back(svg.substr(start, svg.find('<', start) - start));
  }
  return labels;
}

TEST(Chart, AxesOfAnySpanHaveAFewTicksAndReadableLabels) {
  struct Row {
    const char* name;
    double x0, x1, y0, y1;
  };
  // 1.5000000000000002 is the next double after 1.5, so no tick step can fall between them. The
  // span from -1.7e308 to 1.7e308 is 3.4e308, which overflows to infinity if the ends are simply
  // subtracted.
  const Row rows[] = {
      // Before: t += step below one ulp never ended.
      {"x values one ulp apart", 1.5, 1.5000000000000002, 10, 20},
      {"equal x values", 2, 2, 10, 20},
      {"x from 0 to the largest doubles", 0, 1e308, 0, 1},
      {"y spanning the whole double range", 0, 1, -1.7e308, 1.7e308},
      {"tiny values", 1e-300, 2e-300, 0, 1},
  };
  for (const Row& row : rows) {
    Chart chart;
    chart.series.push_back({"s", "#000000", false, false, {{row.x0, row.y0}, {row.x1, row.y1}}});
    const std::string svg = renderChart(chart);
    for (const char* kind : {"xtick", "ytick"}) {
      const std::vector<std::string> labels = tickLabels(svg, kind);
      EXPECT_GE(labels.size(), 2u) << row.name << " " << kind;
      EXPECT_LE(labels.size(), 13u) << row.name << " " << kind;
      for (const std::string& label : labels) {
        // Written out in full, 1e308 would take 309 digits, so large and tiny values need an
        // exponent to stay within this length.
        EXPECT_LE(label.size(), 20u) << row.name << " " << kind << ": " << label;
        // The letter e is allowed for exponents, but "inf" and "nan" fail because their letters
        // are not in the set.
        EXPECT_EQ(label.find_first_not_of("0123456789.-+e"), std::string::npos) << row.name << ": " << label;
      }
    }
  }
}

TEST(Chart, TextIsEscapedAndValidUtf8) {
  struct Row {
    std::string in, out;
  };
  // Each byte that cannot be decoded gets its own U+FFFD (EF BF BD), so the three surrogate bytes
  // give three and the cut sequence two. The "b" is kept apart from the escapes before it because
  // b is a hex digit and would be read as part of them.
  const Row rows[] = {
      {"a<b & \"c\">", "a&lt;b &amp; &quot;c&quot;&gt;"},
      {"kN/m\xC2\xB2", "kN/m\xC2\xB2"},                           // kept
      {"caso\xE8.txt", "caso\xEF\xBF\xBD.txt"},                   // Latin-1 byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},   // surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                   // four bytes, kept
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},             // truncated at the end
      {std::string("a\x01", 2) + "b", "a\xEF\xBF\xBD" "b"},       // not allowed in XML
  };
  for (const Row& row : rows) EXPECT_EQ(xmlText(row.in), row.out) << row.in;
}

TEST(CaseFile, WarnsOfWhatTheCalculatorReadsWithoutAWord) {
  const std::string fifteen = "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n0\n0\n";
  struct Row {
    const char* name;
    std::string text;
    const char* warnings;
  };
  const Row rows[] = {
      {"complete", fifteen, ""},
      {"complete with labels and blank lines after", fifteen + "\n  \n", ""},
      {"thirteen numbers", "18.5\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\n", "missing-values"},
      {"a sixteenth line", fifteen + "7\n", "extra-lines"},
      {"text after the end-of-input byte is not read", fifteen + "\x1A" + "7\n", ""},
      {"a 67-character number", std::string(66, '1') + "5\n" + fifteen.substr(5), "long-number:Gam1"},
  };
  for (const Row& row : rows) {
    CaseFile c;
    std::string message;
    ASSERT_TRUE(readCaseText("case.txt", row.text, c, message)) << row.name << ": " << message;
    // The whole list is compared, so an unexpected extra warning fails the row as surely as a
    // missing one.
    EXPECT_EQ(c.warnings, row.warnings) << row.name;
  }
}

TEST(StudyWarnings, OneTableGivesEachItsCodeHelpAndWords) {
  std::set<std::string_view> codes;
  for (int i = 0; i <= static_cast<int>(Warning::kNoEstimate); ++i) {
    const Warning w = static_cast<Warning>(i);
    const WarningInfo& info = warningInfo(w);
    // Catches a table whose entries have fallen out of step with the enum, where a lookup would
    // return another warning's texts.
    EXPECT_EQ(info.warning, w);
    EXPECT_TRUE(codes.insert(info.code).second) << info.code << " twice";
    EXPECT_FALSE(info.help.empty() || std::string_view(info.italian).empty() || std::string_view(info.english).empty())
        << info.code;
    // Every code is found again, in the help of its scope.
    const std::string list = [&] {
      std::string l;
      // The field is passed for every warning, so findWarning() must also recognise a code that
      // has a field after it, as in long-number:V.
      appendWarning(l, w, "V");
      return l;
    }();
    ASSERT_NE(findWarning(list), nullptr) << list;
    EXPECT_EQ(findWarning(list)->warning, w) << list;
    EXPECT_NE(warningsHelp(info.scope).find("  " + std::string(info.code) + "  "), std::string::npos) << info.code;
  }
  // A long number carries its field; the list is ';'-separated.
  std::string list;
  appendWarning(list, Warning::kEccentricBeyondSixth);
  appendWarning(list, Warning::kLongNumber, "Fi");
  EXPECT_EQ(list, "ecc>B/6;long-number:Fi");
  EXPECT_TRUE(hasWarning(list, Warning::kEccentricBeyondSixth));
  EXPECT_FALSE(hasWarning(list, Warning::kEccentricBeyondThird));
  EXPECT_EQ(findWarning("unknown"), nullptr);
}

}  // namespace
}  // namespace korvanel::study
