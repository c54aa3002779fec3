// SPDX-License-Identifier: Apache-2.0
// korvanel-study through its real binary: its numbers are the calculator's,
// its grids, failures, messages and files behave as documented.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_output.h"
#include "model/bearing_results.h"
#include "report/report.h"
#include "tests/support/csv_table.h"
#include "tests/support/result_fields.h"
#include "tests/support/run_binary.h"
#include "tests/support/study_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = KORVANEL_EXAMPLES_DIR;

// The width one step (0.05 m) of the default range below `width`.
std::string stepBelow(double width) {
  // Formatting to two decimals removes the noise of the binary subtraction, so the text is a plain
  // decimal that --vary accepts: 2.35 gives "2.30". It fits widths on a 0.05 grid; a width with
  // more decimals would be rounded to a neighbour.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", width - 0.05);
  return text;
}

// The report the calculator would print for a CSV row's values.
std::string reportFromRow(const Table& t, std::size_t row) {
  // Rebuilds the results from the text of the cells alone, so a match with the calculator's report
  // also shows that the CSV keeps enough digits to print it. Callers use it for rows whose
  // calculation finished, since a failed row has empty cells where numbers are expected.
  BearingResults r;
  for (const ResultField& f : kResultFields) r.*f.member = number(t.at(row, std::string(f.name)));
  // The verdicts and the failure mode are text, so they are copied one by one here while the loop
  // above fills the numeric members through member pointers.
  r.VerdictIdeal = t.at(row, "VerdictIdeal");
  r.VerdictLoad = t.at(row, "VerdictLoad");
  r.VerdictGround = t.at(row, "VerdictGround");
  r.FailureMode = t.at(row, "FailureMode");
  // An anonymous in-memory file lets the report writer work on a real descriptor while its bytes
  // can still be read back, with no path to choose or remove.
  const int fd = ::memfd_create("report", 0);
  ConsoleOutput out(fd);
  (void)writeReport(out, r);
  // Has to come before the lseek below, which sizes the buffer from what is already in the file.
  out.writeHeld();
  // lseek to the end returns the file's length. The offset then stays at the end, which does no
  // harm because pread takes its own offset of 0.
  std::string bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  // A short read ends the whole test process, so a truncated report can never be compared as if it
  // were complete.
  if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
  return bytes;
}

// Seeded realistic cases and the inputs that make the arithmetic fail.
std::vector<std::string> agreementCases() {
  // The order fixes the numbers in failure messages: case0 to case5 are the example files, case6
  // to case155 the random draws, case156 to case165 the single changes, and case166 the three-line
  // input. Adding a case in the middle shifts the later ones.
  std::vector<std::string> cases;
  for (const char* name : {"worked-example", "dry-sand", "cohesive-soil", "inclined-ground", "water-above-base",
                           "water-within-b"}) {
    cases.push_back(readFile(kExamples + "/" + name + ".txt"));
  }
  // The fixed seed makes the engine's sequence the same on each run. The standard leaves the
  // mapping in uniform_int_distribution to the library, so another standard library may draw other
  // cases from the same seed.
  std::mt19937_64 rng(4242);
  const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  // Builds a decimal from a scaled integer, so the text is exact and never passes through a
  // double. decimal(-5, 2) takes "5", pads it to "005", sets the point to get "0.05" and adds the
  // sign for "-0.05".
  const auto decimal = [](int units, int decimals) {
    // The sign is left off until the end, because padding zeros in front of a minus would give
    // text such as "0-5".
    std::string text = std::to_string(std::abs(units));
    while (text.size() <= static_cast<std::size_t>(decimals)) text.insert(0, "0");
    // With decimals 0 no point is inserted, so decimal(42, 0) is "42" and not "42.".
    if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    return (units < 0 ? "-" : "") + text;
  };
  // V and B are drawn first because other ranges depend on them: H goes up to 7/10 of V, and B is
  // in tenths, so 20 means 2.0 and ecc then reaches 60 hundredths. That is 0.3 B, past B/6 but
  // short of B/2.
  for (int i = 0; i < 150; ++i) {
    const int V = draw(50, 3000);
    const int B = draw(5, 60);
    // The elements of a braced list are evaluated from left to right, so the draws follow the
    // order of the fields; reordering them would change the later cases. C is nonzero in about one
    // case in four, and about half of the BsuL values are forced to 0.
    const std::array<std::string, 15> answers = {
        decimal(draw(140, 220), 1), decimal(draw(140, 220), 1), "10",
        decimal(draw(-100, 250), 1), decimal(draw(30, 100), 2), decimal(draw(15, 45), 2),
        decimal(draw(0, B * 3), 2), std::to_string(V), std::to_string(draw(0, V * 7 / 10)),
        decimal(draw(150, 450), 1), decimal(draw(0, 120), 1), decimal(B, 1),
        decimal(draw(3, 40), 1), decimal(draw(0, 3) == 0 ? draw(1, 60) : 0, 0), decimal(draw(0, 1) * draw(0, 20), 1)};
    std::string text;
    // One answer a line, in field order. The same text serves as a case file for the study and as
    // typed input for the calculator.
    for (const std::string& a : answers) text += a + "\n";
    cases.push_back(text);
  }
  // Gam1 Gam2 GamW omega ko ni ecc V H Fi Zw B D C BsuL, with one change each.
  const std::array<std::string, 15> base = {"18", "19", "10", "5", "0.5", "0.3", "0.1", "500",
                                            "50", "30", "10", "2", "1.5", "0", "0"};
  // Each pair is an index into base and the text to put there: {9, "90"} sets Fi to 90 and {12,
  // "1e6000"} sets D. Values stay text so that numbers beyond a double's range can be given at
  // all.
  const std::pair<int, const char*> failures[] = {
      {11, "0"},  {7, "0"},    {9, "90"},  {5, "-1"}, {10, "-5"}, {14, "-1"}, {7, "1e400"},
      {9, "89.5"}, {14, "-1000"}, {12, "1e6000"},
  };
  for (const auto& [field, value] : failures) {
    // A fresh copy of base for each entry, so one change never carries over into the next case.
    std::array<std::string, 15> answers = base;
    answers[static_cast<std::size_t>(field)] = value;
    std::string text;
    for (const std::string& a : answers) text += a + "\n";
    cases.push_back(text);
  }
  cases.push_back("18\n19\n10\n");  // the rest is 0: 0/0 at H / V
  return cases;
}

// All the cases go through one study run, then each goes through the calculator alone. Row i is
// matched to case i by position, so this also relies on rows coming out in argument order although
// two jobs share the work.
TEST(StudyAgreement, EveryRowIsTheCalculatorsReportAndStatus) {
  ScratchDir dir;
  const std::vector<std::string> cases = agreementCases();
  std::vector<std::string> args;
  for (std::size_t i = 0; i < cases.size(); ++i) args.push_back(dir.write("case" + std::to_string(i) + ".txt", cases[i]));
  args.push_back("--jobs");
  args.push_back("2");
  const CommandResult run = study(args);
  // The case whose V (1e400) is too large to store is a row with the
  // calculator's status, and makes the run's status 1. (D = 1e6000 is read,
  // as the prompt reads it, and fails in the computation.)
  ASSERT_EQ(run.exitStatus, 1) << run.err;
  // Counts how often the message occurs by restarting the search one character after each hit.
  // Exactly one is expected, so a second case refused for the same reason would show up even
  // though the exit status would still be 1.
  std::size_t unstorable = 0;
  for (std::size_t at = run.err.find("could not be stored"); at != std::string::npos;
       at = run.err.find("could not be stored", at + 1)) {
    ++unstorable;
  }
  EXPECT_EQ(unstorable, 1u) << run.err;
  const Table t = parseTable(run.out);
  // An ASSERT, because the loop below indexes the table by case number and a missing row would put
  // the rest out of step.
  ASSERT_EQ(t.rows.size(), cases.size());
  // On success the calculator prints its heading, then the prompts, then the report. The length of
  // this text is where the report starts.
  const std::string dialogue = std::string(kHeading) + allPrompts();
  int failures = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const RunResult calculator = runKorvanel(cases[i] + "\n");
    const std::string name = "case" + std::to_string(i) + " (" + t.at(i, "case") + ")";
    // The status column holds, as text, the same number the calculator returns as its process exit
    // status, for failures as well as for 0.
    EXPECT_EQ(std::to_string(calculator.exitStatus), t.at(i, "status")) << name;
    if (calculator.exitStatus == 0) {
      // substr throws when its start lies beyond the end, so the length is checked before the
      // dialogue is cut off.
      ASSERT_GT(calculator.output.size(), dialogue.size());
      EXPECT_EQ(reportFromRow(t, i), calculator.output.substr(dialogue.size())) << name;
      EXPECT_EQ(t.at(i, "failed_at"), "") << name;
    } else {
      ++failures;
      // The failing quantity is named; the last verdict is never reached.
      EXPECT_NE(t.at(i, "failed_at"), "") << name;
      EXPECT_EQ(t.at(i, "FailureMode"), "") << name;
    }
  }
  // Keeps the failure branch from going untested. The ten changed inputs and the three-line case
  // offer eleven candidates, so one of them may start to succeed before this trips.
  EXPECT_GE(failures, 10);
}

// Brackets the failing step from both sides: a column before it must still hold a value and one
// after it must be empty. For B 0 the failure is named Qese, QlimGround is filled and VerdictIdeal
// is empty.
TEST(StudyAgreement, FailedAtNamesTheQuantityAndKeepsWhatCameBefore) {
  struct Failure {
    const char* change;
    // Index into the fifteen answers, in the order Gam1 Gam2 GamW omega ko ni ecc V H Fi Zw B D C
    // BsuL.
    std::size_t field;
    const char* value;
    const char* status;
    const char* failedAt;
    const char* lastComputed;  // a column that holds a value, or ""
    const char* firstEmpty;
    // Defaults to 0 because a calculation that fails is still a normal row, with its code in the
    // status column. Among these rows V 1e400 alone makes the process itself return 1.
    int exitStatus = 0;  // 1: the case itself could not be read whole
  };
  const Failure rows[] = {
      {"B 0", 11, "0", "200", "Qese", "QlimGround", "VerdictIdeal"},
      {"V 0", 7, "0", "200", "TanT", "m", "Iq"},
      {"Fi 90", 9, "90", "200", "Kp", "", "Kp"},
      {"ni -1", 5, "-1", "200", "G", "E", "Ir"},
      {"Zw -5", 10, "-5", "207", "E", "SigPm", "G"},
      {"BsuL -1", 14, "-1", "200", "m", "Bred", "TanT"},
      {"Fi 89.5", 9, "89.5", "205", "IrCrit", "Qese", "Ir"},
      // A value too large for a double fails at its own line, as at the prompt.
      {"V 1e400", 7, "1e400", "205", "V", "", "Kp", 1},
  };
  ScratchDir dir;
  for (const Failure& f : rows) {
    std::array<std::string, 15> answers = {"18", "19", "10", "5", "0.5", "0.3", "0.1", "500",
                                           "50", "30", "10", "2", "1.5", "0", "0"};
    answers[f.field] = f.value;
    std::string text;
    for (const std::string& a : answers) text += a + "\n";
    // The same file name is rewritten for each row, so every run sees a single case and the table
    // has one row to look at.
    const CommandResult run = study({dir.write("case.txt", text)});
    ASSERT_EQ(run.exitStatus, f.exitStatus) << f.change << run.err;
    const Table t = parseTable(run.out);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.at(0, "status"), f.status) << f.change;
    EXPECT_EQ(t.at(0, "failed_at"), f.failedAt) << f.change;
    // Two rows, Fi 90 and V 1e400, name no earlier column to look up, so this half of the check is
    // skipped for them.
    if (*f.lastComputed != '\0') {
      EXPECT_NE(t.at(0, f.lastComputed), "") << f.change;
    }
    EXPECT_EQ(t.at(0, f.firstEmpty), "") << f.change;
  }
}

// Covers the order of rows and their independence from the thread count. The first --vary is the
// inner loop, so B runs through its values once for each D.
TEST(StudyGrid, DecimalStepsFirstVaryFastestAndTheSameBytesOnAnyThreads) {
  const std::string worked = kExamples + "/worked-example.txt";
  // A range is start:end:step and includes its end, so B takes 0.1, 0.2 and 0.3. A comma list
  // keeps the order given, so D is 2 and then 1.5. Three widths by two depths make the six rows.
  const CommandResult run = study({worked, "--vary", "B=0.1:0.3:0.1", "--vary", "D=2,1.5"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 6u);
  const char* const widths[] = {"0.1", "0.2", "0.3", "0.1", "0.2", "0.3"};  // not 0.30000000000000004
  const char* const depths[] = {"2", "2", "2", "1.5", "1.5", "1.5"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t.at(i, "B"), widths[i]) << i;
    EXPECT_EQ(t.at(i, "D"), depths[i]) << i;
  }
  // A grid of several chunks: one thread and two give the same bytes.
  const std::vector<std::string> big = {worked, "--vary", "B=0.5:6:0.01", "--vary", "Zw=0:5:1"};
  // Three copies of the same arguments, so the runs differ in nothing but --jobs.
  std::vector<std::string> one = big, two = big, many = big;
  one.insert(one.end(), {"--jobs", "1"});
  two.insert(two.end(), {"--jobs", "2"});
  many.insert(many.end(), {"--jobs", "20"});  // more threads than chunks in flight on 2 cores
  const CommandResult a = study(one);
  const CommandResult b = study(two);
  const CommandResult c = study(many);
  ASSERT_EQ(a.exitStatus, 0);
  // From 0.5 to 6 in steps of 0.01 there are 551 widths, and Zw takes 6 values from 0 to 5, so
  // 3306 rows.
  EXPECT_EQ(parseTable(a.out).rows.size(), 551u * 6u);
  // EXPECT_TRUE on the comparison instead of EXPECT_EQ keeps a failure to one line; EXPECT_EQ
  // would print both tables of thousands of rows.
  EXPECT_TRUE(a.out == b.out) << "--jobs 1 and --jobs 2 differ";
  EXPECT_TRUE(a.out == c.out) << "--jobs 1 and --jobs 20 differ";
}

// Two files and one --set: the value replaces the V of each file, and the V column shows the value
// used in the calculation rather than the one in the file.
TEST(StudyGrid, SetOverridesEveryCase) {
  const CommandResult run =
      study({kExamples + "/worked-example.txt", kExamples + "/dry-sand.txt", "--set", "V=321.5"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.at(0, "V"), "321.5");
  EXPECT_EQ(t.at(1, "V"), "321.5");
}

// Each row is an argument list and a fragment its message must contain. Common to them all are
// status 2, nothing on standard output and a single line on standard error, so a script never
// takes a partial table for a result.
TEST(StudyUsage, MistakesAreOneLineAndStatusTwo) {
  const std::string worked = kExamples + "/worked-example.txt";
  struct Row {
    std::vector<std::string> args;
    std::string says;
  };
  // The point limit is on the product: 1000000 values of V by 1000000 of B make 10^12, above
  // 10^10. A lone --chart - clashes because the table goes to standard output by default. Without
  // a command word the options decide which command a message names, such as check for --code and
  // sweep for none. Files such as p1.json are not created here, so the option has to be refused
  // before they are opened.
  const Row rows[] = {
      {{worked, "--vary", "b=1:2:1"}, "no field 'b'; the fields are Gam1 Gam2 GamW omega ko ni ecc V H Fi Zw B D C BsuL"},
      {{worked, "--vary", "B=2:1:0.5"}, "B=2:1:0.5: the step must be negative"},
      {{worked, "--vary", "B=1:2:-0.5"}, "the step must be positive"},
      {{worked, "--vary", "B=1:2:0"}, "the step must not be zero"},
      {{worked, "--vary", "B=1:x:1"}, "plain decimals"},
      {{worked, "--vary", "B=1,,2"}, "a value is missing"},
      {{worked, "--set", "B=1", "--vary", "B=1,2"}, "B is given twice"},
      {{worked, "--vary", "B=1,2", "--vary", "D=1,2", "--vary", "V=1,2"}, "at most two"},
      {{worked, "--set", "V=1e400"}, "too large for a double"},
      {{worked, "--set", "V=10,5"}, "malformed number '10,5'"},
      {{worked, "--required-width", "--set", "B=2"}, "B is the unknown"},
      {{worked, "--chart", "x.svg"}, "needs at least one --vary"},
      {{worked, "--jobs", "0"}, "--jobs"},
      {{worked, "--safety-factor", "0"}, "--safety-factor: '0' must be greater than zero"},
      {{worked, "--safety-factor", "nan"}, "--safety-factor: malformed number 'nan'"},
      {{worked, "--safety-factor", "0x10"}, "--safety-factor: malformed number '0x10'"},
      {{worked, "--safety-factor", "1e-400"}, "must be greater than zero"},
      {{worked, "--required-width", "--width-range", "-1:10:0.05"}, "the widths must be greater than zero (-1.00)"},
      // Signed overflow in the rescaling computed B = -0.6 here.
      {{worked, "--vary", "B=126765060022822940149670320537:126765060022822940149670320537:0.0000000000000000000000000000001"},
       "more than 38 digits"},
      {{worked, "--vary", "V=1:1000000:1", "--vary", "B=1:1000000:1"},
       "the study has 1000000000000 points; at most 10000000000"},
      {{worked, "--vary", "V=1:200000:1", "--chart", "x.svg"}, "200000 points per curve"},
      {{worked, "--vary", "V=1:10:1", "--vary", "D=1:13:1", "--chart", "x.svg"}, "13 curves"},
      {{worked, "--vary", "V=1,2", "--csv", "-", "--chart", "-"}, "name the same destination"},
      {{worked, "--chart", "-", "--vary", "V=1,2"}, "name the same destination"},
      {{"--vary", "B=1,2"}, "cases"},
      {{worked, "--frobnicate"}, "frobnicate"},
      {{worked, "--code", "ntc2008"}, "--code ntc2008: the codes are ntc2018, ec7-da1, ec7-da2, ec7-da3"},
      {{worked, "--code", "ntc2018", "--factors", "f.json"}, "--code excludes --factors"},
      {{worked, "--code", "ntc2018", "--actions", "V:G1=0.5"}, "the shares of V sum to 1"},
      {{worked, "--code", "ntc2018", "--actions", "V:G1=1", "--actions", "V:Q=1"}, "V is given twice"},
      {{worked, "--code", "ntc2018", "--base-friction", "0"}, "k is a number or a fraction greater than 0, at most 1"},
      {{worked, "--code", "ntc2018", "--safety-factor", "2"}, "check: --safety-factor is not used by this command"},
      {{worked, "--actions", "V:G1=1"}, "sweep: --actions is not used by this command"},
      {{worked, "--factors", "/nonexistent/f.json"}, "cannot read"},
      {{"--print-factors", "din1054"}, "the codes are"},
      {{worked, "--code", "ec7-da1", "--vary", "V=1,2", "--vary", "D=1,2", "--chart", "x.svg"}, "against one --vary"},
      {{worked, "--analysis", "undrained", "--set", "cu=0"}, "cu must be greater than zero"},
      {{worked, worked, "--report", "r.html"}, "a report is of one case file"},
      {{worked, "--report", "r.html", "--lang", "fr"}, "--lang fr: it or en"},
      {{worked, "--title", "X"}, "--title requires --report"},
      {{worked, "--report", "-"}, "name the same destination"},
      {{worked, "--analysis", "undrained", "--vary", "cu=-10:10:10"}, "cu must be greater than zero"},
      {{worked, "--analysis", "undrained"}, "the undrained analysis needs cu"},
      {{worked, "--set", "cu=50"}, "give --analysis undrained or both"},
      {{worked, "--analysis", "total", "--set", "cu=50"}, "--analysis total: drained, undrained or both"},
      {{worked, "--analysis", "both", "--set", "cu=50", "--vary", "B=1,2", "--chart", "x.svg"}, "one analysis"},
      // An empty value is no value: refused, never taken as "not given".
      {{"reliability", worked, "--random", "Fi=normal(32,2)", "--json", ""}, "--json: an empty value"},
      {{worked, "--chart", ""}, "--chart: an empty value"},
      {{worked, "--report", ""}, "--report: an empty value"},
      {{worked, "--code", ""}, "--code: an empty value"},
      {{worked, "--analysis", ""}, "--analysis: an empty value"},
      {{worked, "--random", "Fi=normal(32,2)", "--seed", ""}, "--seed: an empty value"},
      {{worked, "--random", "Fi=normal(32,2)", "--shard", "", "--json", "p.json"}, "--shard: an empty value"},
      {{""}, "cases: an empty value"},
      // The options of another job are refused, never ignored.
      {{"--merge", "p1.json", "--report", "r.html"}, "merge: --report is not used by this command"},
      {{"--merge", "p1.json", "--samples-csv", "s.csv"}, "merge: --samples-csv is not used by this command"},
      {{"--merge", "p1.json", "--target-beta", "3.8"}, "merge: --target-beta is not used by this command"},
      {{"--merge", "p1.json", "--set", "V=1"}, "merge: --set is not used by this command"},
      {{"merge", "p1.json", "--seed", "1"}, "merge: --seed is not used by this command"},
      {{"merge", "p1.json", "--form"}, "merge: --form is not used by this command"},
      {{"merge", "p1.json", "--code", "ntc2018"}, "merge: --code is not used by this command"},
      {{"--print-factors", "ntc2018", worked}, "factors: " + worked + " is not used by this command"},
      {{"factors", "ntc2018", "--csv", "x.csv"}, "factors: --csv x.csv is not used by this command"},
      {{"check", worked}, "check: --code CODE or --factors FILE gives the partial factors"},
      {{"sweep", worked, "--random", "Fi=normal(32,2)"}, "sweep: --random is not used by this command"},
      {{"reliability", worked}, "--random is required"},
      {{worked, "--width-range", "1:2:0.5"}, "--width-range requires --required-width"},
      {{worked, "--no-interface-gap"}, "sweep: --no-interface-gap is not used by this command"},
      {{worked, "--random", "Fi=normal(32,2)", "--target-beta", "1e100"}, "beta lies above 0, at most 10"},
      {{worked, "--random", "Fi=normal(32,2)", "--target-beta", "-1"}, "beta lies above 0, at most 10"},
      {{worked, "--random", "Fi=normal(32,2)", "--target-beta", "0"}, "beta lies above 0, at most 10"},
  };
  for (const Row& row : rows) {
    const CommandResult run = study(row.args);
    std::string joined;
    // Used in messages alone: it spells the row as a command line, so a failure can be traced to
    // its entry in the table.
    for (const std::string& a : row.args) joined += a + " ";
    EXPECT_EQ(run.exitStatus, 2) << joined;
    EXPECT_EQ(run.out, "") << joined;
    // rfind with position 0 can match at the very start and nowhere else, which makes this a
    // starts-with test.
    EXPECT_EQ(run.err.rfind("korvanel-study: ", 0), 0u) << joined << "\n" << run.err;
    // Counting newlines proves both that the message ends its line and that no usage text or
    // second message follows it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << "\n" << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << joined << "\n" << run.err;
  }
}

TEST(StudyUsage, HelpListsTheCommandsAndEachCommandItsOwnOptions) {
  const CommandResult top = study({"--help"});
  EXPECT_EQ(top.exitStatus, 0);
  // The newline and two blanks in front tie each name to the start of an entry in the command
  // list, so a mention inside a sentence does not count.
  for (const char* command : {"\n  sweep ", "\n  check ", "\n  reliability ", "\n  merge ", "\n  factors "}) {
    EXPECT_NE(top.out.find(command), std::string::npos) << command << "\n" << top.out;
  }
  const CommandResult help = study({"sweep", "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* text : {"--vary", "--required-width", "BsuL", "kN/m3", "ecc>B/6", "H/V>tanFi", "Example:"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  // Each command lists only what it takes.
  const struct {
    // has lists texts the command's help must show and lacks those it must not, so an option that
    // leaks from one command into another is caught as well as a missing one.
    const char* command;
    std::vector<const char*> has, lacks;
  } rows[] = {
      {"sweep", {"--safety-factor", "--csv", "--report"}, {"--code", "--random", "--json"}},
      {"check", {"--code", "--factors", "--actions", "--base-friction", "--no-interface-gap"}, {"--safety-factor", "--random"}},
      {"reliability", {"--random", "--form", "--shard", "--json"}, {"--code", "--safety-factor", "--required-width"}},
      {"merge", {"--json", "parts"}, {"--set", "--report", "--random"}},
      {"factors", {"code"}, {"--csv", "--set"}},
  };
  for (const auto& row : rows) {
    // The options block, before the notes that name other commands' options.
    const std::string full = study({row.command, "--help"}).out;
    // Cuts the help at the first blank line after "Options:". The text before that heading is
    // kept, so a name in lacks may not appear in the usage lines either.
    const std::size_t start = full.find("Options:");
    const std::string out = full.substr(0, full.find("\n\n", start));
    for (const char* text : row.has) EXPECT_NE(out.find(text), std::string::npos) << row.command << ": " << text;
    for (const char* text : row.lacks) EXPECT_EQ(out.find(text), std::string::npos) << row.command << ": " << text;
  }
  const CommandResult version = study({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("korvanel-study ", 0), 0u) << version.out;
}

// One unreadable case among three costs its own row and the exit status, not the run.
TEST(StudyCaseFiles, MalformedNumberIsReportedAndTheOtherCasesStillRun) {
  ScratchDir dir;
  const std::string bad = dir.write("bad.txt", "18.5 Gam1\n\n18.5\n10\n4\n0.45\n0.35\n0.1\n55O   V with a letter O\n");
  const CommandResult run = study({"sweep", kExamples + "/worked-example.txt", bad, kExamples + "/dry-sand.txt"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "korvanel-study: " + bad + ":9: malformed number '55O' for V\n");
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 2u);
  // The good cases close up around the missing one and keep their order, so readers should match
  // rows by the case column and not by argument position.
  EXPECT_EQ(t.at(1, "case"), kExamples + "/dry-sand.txt");

  // An unreadable file is status 1, as a bad case is, and not the 2 of a wrong command line.
  const CommandResult missing = study({dir.path().string() + "/none.txt"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.err.find("none.txt: cannot read: No such file or directory"), std::string::npos) << missing.err;
}

TEST(StudyCaseFiles, StandardInputReadsLikeTheCalculator) {
  // Labels after a blank, a byte 26 that ends the input: the rest counts as 0.
  const std::string text = "18.5 KN/mc\n18.5\n10\n4\n0.45\n0.35\n0.1\n550\n50\n32\n10\n2\n1.5\x1a\n7\n7\n";
  // Thirteen values come before byte 26, so D is the last one read. Were the byte ignored, the two
  // sevens after it would become C and BsuL, which is why both are expected to be 0.
  const CommandResult run = study({"-"}, text);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.at(0, "case"), "-");
  EXPECT_EQ(t.at(0, "D"), "1.5");
  EXPECT_EQ(t.at(0, "C"), "0");
  EXPECT_EQ(t.at(0, "BsuL"), "0");
  // The calculator gets the very same bytes, byte 26 included, so both programs must treat the end
  // of input alike.
  const RunResult calculator = runKorvanel(text);
  EXPECT_EQ(std::to_string(calculator.exitStatus), t.at(0, "status"));
}

// Does not trust the search's own word: the width it found and the one a step below are run again
// as ordinary cases, and the load must be carried at the first and not at the second. That pair is
// what makes it the smallest.
TEST(StudyRequiredWidth, SmallestWidthOfTheRangeThatCarriesTheLoad) {
  const std::string sand = kExamples + "/dry-sand.txt";
  const CommandResult run = study({sand, "--vary", "V=300,900", "--required-width", "--safety-factor", "3"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string width = t.at(i, "RequiredB");
    ASSERT_NE(width, "");
    EXPECT_EQ(t.at(i, "B"), width);
    // Checked independently: the same case at that width and one step below.
    const double b = number(width);
    const std::string below = stepBelow(b);
    // The list order fixes the rows used below: row 0 is one step narrower and row 1 is the
    // required width. The safety factor is left out, so the plain pressures come back and the
    // criterion can be worked out here.
    const CommandResult check = study({sand, "--set", "V=" + t.at(i, "V"), "--vary", "B=" + below + "," + width});
    const Table c = parseTable(check.out);
    ASSERT_EQ(c.rows.size(), 2u);
    // The criterion written out by hand: the acting pressure must be strictly less than the
    // smallest limit pressure divided by the factor of 3 given above.
    const auto carries = [&](std::size_t row) {
      return number(c.at(row, "Qese")) < number(c.at(row, "QlimMin")) / 3;
    };
    EXPECT_FALSE(carries(0)) << "width " << below << " already carries V " << t.at(i, "V");
    EXPECT_TRUE(carries(1)) << "width " << width;
    // And the calculator itself agrees on the row at the required width.
    std::string answers = readFile(sand);
    // Edits the example by line number, 7 for V and 11 for B. That needs the file to have one
    // answer a line with no blank line before them; an inserted line would change the wrong
    // fields.
    std::vector<std::string> lines;
    std::istringstream in(answers);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    lines[7] = t.at(i, "V");
    lines[11] = width;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const RunResult calculator = runKorvanel(text + "\n");
    ASSERT_EQ(calculator.exitStatus, 0);
    EXPECT_EQ(reportFromRow(t, i), calculator.output.substr(std::string(kHeading).size() + allPrompts().size()));
  }
  // The range offers widths 1, 1.5 and 2, none of which carries 1e9. The row must still appear,
  // with an empty RequiredB and a warning, so that a failed search is not mistaken for a missing
  // case.
  const CommandResult none = study({sand, "--required-width", "--set", "V=1e9", "--width-range", "1:2:0.5"});
  const Table n = parseTable(none.out);
  ASSERT_EQ(n.rows.size(), 1u);
  EXPECT_EQ(n.at(0, "RequiredB"), "");
  EXPECT_NE(n.at(0, "warnings").find("no-width-in-range"), std::string::npos);
}

TEST(StudyWarnings, WhatTheCalculatorAcceptsSilently) {
  struct Row {
    const char* set;
    const char* warning;
  };
  const Row rows[] = {
      {"ecc=0.5", "ecc>B/6"},   {"ecc=1.2", "Bred<=0"}, {"H=400", "H/V>tanFi"},
      {"omega=35", "omega>=Fi"}, {"Zw=-0.5", "Zw<0"},   {"Fi=0", "Fi=0,C>0"},
  };
  for (const Row& row : rows) {
    // The example needs cohesion of its own, since setting Fi to 0 alone has to raise the warning
    // Fi=0,C>0.
    const CommandResult run = study({kExamples + "/cohesive-soil.txt", "--set", row.set});
    const Table t = parseTable(run.out);
    ASSERT_EQ(t.rows.size(), 1u) << row.set;
    // Several warnings share a cell, separated by semicolons. Wrapping both the cell and the
    // wanted name in semicolons matches whole entries at the start, middle or end, and never a
    // part of a longer one.
    EXPECT_NE((";" + t.at(0, "warnings") + ";").find(";" + std::string(row.warning) + ";"), std::string::npos)
        << row.set << ": " << t.at(0, "warnings");
  }
  const Table quiet = parseTable(study({kExamples + "/worked-example.txt"}).out);
  EXPECT_EQ(quiet.at(0, "warnings"), "");
  // Flat ground is no slope, whatever the friction angle (it was raised for Fi = 0).
  const Table flat = parseTable(study({kExamples + "/worked-example.txt", "--set", "omega=0", "--set", "Fi=0"}).out);
  EXPECT_EQ(flat.at(0, "warnings").find("omega>=Fi"), std::string::npos) << flat.at(0, "warnings");
}

// Checks the design columns against fixed figures: V_d / Rv_d is 715 / 614.84 = 1.1629 and H_d /
// Rh_d is 65 / 312.43 = 0.2080. The first is above 1, so the check fails although sliding has
// plenty in reserve.
TEST(StudyDesign, TheWorkedExampleUnderNtc2018IsTheReadmesHandCalculation) {
  const CommandResult run = study({kExamples + "/worked-example.txt", "--code", "ntc2018"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string header = run.out.substr(0, run.out.find('\n'));
  // The whole header is compared, so renaming, moving or adding a column fails here. Programs that
  // read the CSV by position depend on this order.
  EXPECT_EQ(header,
            "case,combination,Gam1,Gam2,GamW,omega,ko,ni,ecc,V,H,Fi,Zw,B,D,C,BsuL,Fi_d,C_d,V_d,H_d,Vfav_d,Kp,GamM,Nq,"
            "Nc,Ng,QlimIdeal,Bred,m,TanT,Iq,Ic,Ig,QlimLoad,Bq,Bc,Bg,QlimGround,Qese,VerdictIdeal,VerdictLoad,"
            "VerdictGround,IrCrit,Ir,SigPv,SigPh,SigPm,E,G,FailureMode,Rv_d,Ev_d,Uv,Rh_d,Eh_d,Uh,check,governing,"
            "status,failed_at,warnings");
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.at(0, "combination"), "NTC2018-A1M1R3");
  EXPECT_EQ(t.at(0, "V"), "550");  // characteristic
  // 715 is 1.3 times the characteristic 550. No --actions is given, so the whole load counts as
  // G1, which the warning checked below reports.
  EXPECT_EQ(t.at(0, "V_d"), "715");
  EXPECT_EQ(t.at(0, "H_d"), "65");
  // The tolerances are half a unit in the last digit given, so a value passes when it rounds to
  // the hand-calculated figure.
  EXPECT_NEAR(number(t.at(0, "Rv_d")), 614.84, 0.005);
  EXPECT_NEAR(number(t.at(0, "Uv")), 1.1629, 0.00005);
  EXPECT_NEAR(number(t.at(0, "Rh_d")), 312.43, 0.005);
  EXPECT_NEAR(number(t.at(0, "Uh")), 0.2080, 0.00005);
  EXPECT_EQ(t.at(0, "check"), "fail");
  EXPECT_EQ(t.at(0, "governing"), "1");
  EXPECT_EQ(t.at(0, "warnings"), "actions-all-G1");

  // The factors printed and read back give the same study.
  ScratchDir dir;
  // The printed factors must be a complete input file: reading them back has to give byte for byte
  // the table that --code gives, the combination name included.
  const CommandResult printed = study({"--print-factors", "ntc2018"});
  ASSERT_EQ(printed.exitStatus, 0);
  const std::string file = dir.write("ntc.json", printed.out);
  EXPECT_EQ(study({kExamples + "/worked-example.txt", "--factors", file}).out, run.out);
  std::string zero = printed.out;
  // 14 is the length of the text being replaced, quotes included. If the printed factor stopped
  // being 2.3, find would return npos and replace would throw, so a changed table cannot slip past
  // this step.
  zero.replace(zero.find("\"bearing\": 2.3"), 14, "\"bearing\": 0");
  const CommandResult refused = study({kExamples + "/worked-example.txt", "--factors", dir.write("bad.json", zero)});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.err.find("resistance.bearing: must be greater than zero"), std::string::npos) << refused.err;
}

// Design approach 1 gives two combinations, and the width has to satisfy both. The search is
// confirmed by an ordinary check at the width and at one step less.
TEST(StudyDesign, RequiredWidthUnderEc7Da1PassesAtItsWidthAndNotOneStepBelow) {
  const std::string worked = kExamples + "/worked-example.txt";
  // Kept apart because the same shares must go to the search and to the confirming run; other
  // shares would give other design loads and the comparison would mean nothing. The parts of V sum
  // to 1.
  const std::vector<std::string> loads = {"--actions", "V:G1=0.7,Q=0.3", "--actions", "H:Q=1"};
  std::vector<std::string> args = {worked, "--code", "ec7-da1", "--vary", "V=300:1500:300", "--required-width"};
  args.insert(args.end(), loads.begin(), loads.end());
  const CommandResult run = study(args);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 5u);  // one row a point: the governing combination
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string width = t.at(i, "RequiredB");
    ASSERT_NE(width, "") << i;
    EXPECT_EQ(t.at(i, "B"), width);
    EXPECT_EQ(t.at(i, "check"), "pass");
    const std::string below = stepBelow(number(width));
    std::vector<std::string> check = {worked, "--code", "ec7-da1", "--set", "V=" + t.at(i, "V"), "--vary",
                                      "B=" + below + "," + width};
    // Rows come in pairs by width: 0 and 1 are the two combinations at the narrower width, 2 and 3
    // those at the required one.
    check.insert(check.end(), loads.begin(), loads.end());
    const Table c = parseTable(study(check).out);
    ASSERT_EQ(c.rows.size(), 4u);  // two widths, two combinations
    // One failing combination is enough to rule out the narrower width, and which of them governs
    // may change with the load. At the required width both have to pass.
    EXPECT_TRUE(c.at(0, "check") == "fail" || c.at(1, "check") == "fail") << "width " << below;
    EXPECT_EQ(c.at(2, "check"), "pass") << "width " << width;
    EXPECT_EQ(c.at(3, "check"), "pass") << "width " << width;
  }
}

TEST(StudyDesign, TheChartShowsEachCombinationsUtilisationsAndTheLineUEqualsOne) {
  ScratchDir dir;
  const std::string chart = dir / "u.svg";
  const CommandResult run = study({kExamples + "/worked-example.txt", "--code", "ec7-da1", "--vary", "V=200:1200:50",
                                   "--csv", dir / "u.csv", "--chart", chart});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string svg = readFile(chart);
  // Two curves, bearing and sliding, for each of the two combinations, besides the limit line and
  // the axis title.
  for (const char* label : {"Uv bearing, DA1-1", "Uh sliding, DA1-1", "Uv bearing, DA1-2", "Uh sliding, DA1-2",
                            "U = 1", "utilisation E_d / R_d"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  const CommandResult lint = runCommand({"/usr/bin/xmllint", "--noout", chart});
  // 127 is the customary status for a command that was not found, so the check is skipped on a
  // machine without xmllint.
  if (lint.exitStatus != 127) {
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }
}

TEST(StudyUndrained, ClayUnderTotalStressAndTheDrainedRowsUnchanged) {
  const std::string clay = kExamples + "/cohesive-soil.txt";
  // H, ecc and omega are set to 0 to leave a centred vertical load on level ground, which keeps
  // the expected value down to the two terms worked out below.
  const CommandResult run = study({clay, "--analysis", "undrained", "--set", "cu=50", "--set", "H=0", "--set",
                                   "ecc=0", "--set", "omega=0"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.at(0, "analysis"), "undrained");
  EXPECT_EQ(t.at(0, "cu"), "50");
  // (pi + 2) 50 + Gam1 D = 257.0796... + 19 x 1.
  EXPECT_EQ(t.at(0, "Nc"), "5.141592653589793");
  EXPECT_NEAR(number(t.at(0, "QlimIdeal")), 276.0796, 0.0001);
  // Quantities of the drained method stay empty, not 0 or 1, so a reader cannot take them for
  // computed results.
  for (const char* drainedOnly : {"Kp", "Nq", "Ng", "GamM", "m", "TanT", "Iq", "Ig", "Bq", "Bg"}) {
    EXPECT_EQ(t.at(0, drainedOnly), "") << drainedOnly;
  }
  // Beyond the base's capacity: a named reason, not a NaN.
  const Table beyond = parseTable(study({clay, "--analysis", "undrained", "--set", "cu=50", "--set", "H=76"}).out);
  EXPECT_EQ(beyond.at(0, "status"), "207");
  EXPECT_EQ(beyond.at(0, "failed_at"), "ic");
  EXPECT_EQ(beyond.at(0, "QlimLoad"), "");
  // No width left: ic is 0/0, and the row still says why (Bred is computed).
  const Table noWidth = parseTable(study({clay, "--analysis", "undrained", "--set", "cu=50", "--set", "ecc=0.75"}).out);
  EXPECT_EQ(noWidth.at(0, "Bred"), "0");
  EXPECT_EQ(noWidth.at(0, "failed_at"), "ic");
  // The whole cell is compared, so the order of the warnings is checked too. With B = 1.5 the
  // limits are 0.25 and 0.5, and 0.75 exceeds both.
  EXPECT_EQ(noWidth.at(0, "warnings"), "ecc>B/6;ecc>B/3;Bred<=0");

  // both: a drained row that is the default run's row, then the undrained one.
  const Table plain = parseTable(study({clay, "--vary", "B=1,2"}).out);
  const Table both = parseTable(study({clay, "--vary", "B=1,2", "--analysis", "both", "--set", "cu=50"}).out);
  ASSERT_EQ(both.rows.size(), 4u);
  // Rows are interleaved by point: for B = 1 the drained row is 0 and the undrained one 1, for B =
  // 2 they are 2 and 3.
  for (std::size_t point = 0; point < 2; ++point) {
    EXPECT_EQ(both.at(2 * point, "analysis"), "drained");
    EXPECT_EQ(both.at(2 * point + 1, "analysis"), "undrained");
    // Walks the columns of the default run, so each one it has must reappear unchanged. The
    // columns that the combined run adds, such as analysis and cu, are not compared here.
    for (const auto& [name, column] : plain.column) {
      EXPECT_EQ(both.at(2 * point, name), plain.at(point, name)) << name;
    }
  }
}

// The search must return one width that satisfies the drained and the undrained check together,
// not one for each.
TEST(StudyUndrained, BothAnalysesUnderACodeGiveOneRequiredWidth) {
  const std::string clay = kExamples + "/cohesive-soil.txt";
  const std::vector<std::string> common = {clay, "--analysis", "both", "--set", "cu=50", "--set", "H=20",
                                           "--code", "ntc2018"};
  std::vector<std::string> args = common;
  args.push_back("--required-width");
  const CommandResult run = study(args);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Table t = parseTable(run.out);
  ASSERT_EQ(t.rows.size(), 1u);
  const std::string width = t.at(0, "RequiredB");
  ASSERT_NE(width, "");
  const std::string below = stepBelow(number(width));
  std::vector<std::string> check = common;
  // Replaces the search with two fixed widths on otherwise equal arguments. Rows 0 and 1 are the
  // two analyses at the narrower width, 2 and 3 those at the required one.
  check.insert(check.end(), {"--vary", "B=" + below + "," + width});
  const Table c = parseTable(study(check).out);
  ASSERT_EQ(c.rows.size(), 4u);  // two widths, two analyses
  EXPECT_TRUE(c.at(0, "check") == "fail" || c.at(1, "check") == "fail") << "width " << below;
  EXPECT_EQ(c.at(2, "check"), "pass") << "drained at " << width;
  EXPECT_EQ(c.at(3, "check"), "pass") << "undrained at " << width;
  // The design strength equals the cu that was given, so this combination does not reduce it.
  EXPECT_EQ(c.at(3, "cu_d"), "50");
}

TEST(StudyCaseFiles, AnEndlessSourceIsRefusedWithoutReadingIt) {
  // /dev/zero never reaches an end, so reading until end of file would not return. The bound on
  // the elapsed time also catches a refusal that comes only after a long read, and the steady
  // clock is not moved by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  const CommandResult run = study({"sweep", "/dev/zero"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "korvanel-study: /dev/zero: cannot read: larger than 1 MiB, not a case file\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(StudyGrid, ARangeThatStopsShortOfItsEndSaysWhereAndTheWidthSearchStartsSmall) {
  // From 1 in steps of 0.3 the values are 1, 1.3, 1.6 and 1.9; the next, 2.2, is past 2. Hence
  // four rows and a note on standard error, with the status still 0.
  const CommandResult run = study({"sweep", kExamples + "/worked-example.txt", "--vary", "B=1:2:0.3"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "korvanel-study: note: --vary B=1:2:0.3: the steps stop at 1.9\n");
  EXPECT_EQ(parseTable(run.out).rows.size(), 4u);
  // A descending width range still finds the smallest width (it returned 10).
  const std::string sand = kExamples + "/dry-sand.txt";
  const Table up = parseTable(study({sand, "--required-width", "--width-range", "0.25:10:0.05"}).out);
  // The same grid walked from the top. Both directions must agree, and the last line rules out
  // that they agree merely because both stopped at 10.
  const Table down = parseTable(study({sand, "--required-width", "--width-range", "10:0.25:-0.05"}).out);
  EXPECT_EQ(down.at(0, "RequiredB"), up.at(0, "RequiredB"));
  EXPECT_NE(up.at(0, "RequiredB"), "10");
}

TEST(StudyChart, WellFormedAndAPointWhereItsValueSays) {
  ScratchDir dir;
  const std::string chart = (dir.path() / "study.svg").string();
  const std::string csv = (dir.path() / "study.csv").string();
  const CommandResult run = study(
      {kExamples + "/worked-example.txt", "--vary", "B=1:4:0.25", "--csv", csv, "--chart", chart});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // Whole files under the requested names, no temporary file left beside them.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no fixed order, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"study.csv", "study.svg"}));

  const CommandResult lint = runCommand({"/usr/bin/xmllint", "--noout", chart});
  if (lint.exitStatus != 127) {  // xmllint is optional
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }

  const std::string svg = readFile(chart);
  // The text of attribute `name` in the element starting at `at`.
  const auto attribute = [&](std::size_t at, const std::string& name) {
    // Skips the name and the two characters after it, then reads up to the closing quote. The
    // search runs on from the given position, so the attribute has to be present in that element
    // or a later one would answer.
    const std::size_t start = svg.find(name + "=\"", at) + name.size() + 2;
    return svg.substr(start, svg.find('"', start) - start);
  };
  // The y axis from its tick labels: value -> position, linear.
  std::vector<std::pair<double, double>> ticks;  // value, y
  for (std::size_t at = svg.find("<text class=\"ytick\""); at != std::string::npos;
       at = svg.find("<text class=\"ytick\"", at + 1)) {
    // The label is the text between the end of the opening tag and the next tag.
    const std::size_t label = svg.find('>', at) + 1;
    ticks.emplace_back(std::stod(svg.substr(label, svg.find('<', label) - label)), std::stod(attribute(at, "y")));
  }
  // With fewer than two ticks the scale below would divide by zero, since both ends would be the
  // same tick.
  ASSERT_GE(ticks.size(), 2u);
  const auto [v0, y0] = ticks.front();
  const auto [v1, y1] = ticks.back();
  // The first curve is the ideal limit pressure; its first point is B = 1.
  const std::size_t path = svg.find("<path class=\"series\"");
  ASSERT_NE(path, std::string::npos);
  // The path data starts with M and the first point, so once the letter is dropped the stream
  // yields x and then y.
  std::istringstream points(attribute(path, "d").substr(1));  // after the M
  double x = 0;
  double y = 0;
  points >> x >> y;
  const Table t = parseTable(readFile(csv));
  ASSERT_EQ(t.at(0, "B"), "1");
  // Places the value between the first and the last tick in proportion. With ticks 0 at y = 400
  // and 1000 at y = 40, a pressure of 250 would lie at 400 + 0.25 x (40 - 400) = 310; y decreases
  // upwards in SVG, and the signs take care of that.
  const double expected = y0 + (number(t.at(0, "QlimIdeal")) - v0) / (v1 - v0) * (y1 - y0);
  EXPECT_NEAR(y, expected, 0.01);
}

}  // namespace
}  // namespace korvanel::testing
