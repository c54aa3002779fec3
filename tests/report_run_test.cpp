// SPDX-License-Identifier: Apache-2.0
// The calculation report through the real binary: the calculator's numbers
// with its digits, a well-formed document that fetches nothing, the checks'
// section with the CSV's numbers, and, where Chromium is installed, the
// printed PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_binary.h"
#include "tests/support/scratch_dir.h"

namespace korvanel::testing {
namespace {

const std::string kStudy = KORVANEL_STUDY_BINARY;
const std::string kWorked = std::string(KORVANEL_EXAMPLES_DIR) + "/worked-example.txt";

// The document's text: tags dropped, the entities of its markup decoded.
std::string textOf(const std::string& html) {
  std::string text;
  bool tag = false;
  for (const char c : html) {
    if (c == '<') tag = true;
    if (!tag) text += c;
    if (c == '>') {
      tag = false;
      text += ' ';
    }
  }
  for (const auto& [entity, ch] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), ch);
    }
  }
  return text;
}

// The numbers and verdict texts of the calculator's report of `caseFile`.
std::vector<std::string> calculatorTokens(const std::string& caseFile) {
  const RunResult run = runKorvanel(readFile(caseFile) + "\n");
  const std::string report = run.output.substr(run.output.find("_____"));
  std::vector<std::string> tokens;
  std::string token;
  for (const char c : report + " ") {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!token.empty() && token.find_first_of("0123456789") != std::string::npos &&
          token.find_first_not_of("0123456789.-") == std::string::npos) {
        tokens.push_back(token);
      }
      token.clear();
    } else {
      token += c;
    }
  }
  for (const char* verdict : {"Qese<Qlim", "Ir>Ir,crit rottura generale"}) {
    if (report.find(verdict) != std::string::npos) tokens.emplace_back(verdict);
  }
  return tokens;
}

TEST(Report, HoldsEveryNumberOfTheCalculatorsReportWithItsDigits) {
  ScratchDir dir;
  const std::string html = dir / "relazione.html";
  const CommandResult run = runCommand({kStudy, kWorked, "--report", html, "--csv", dir / "a.csv", "--engineer",
                                        "Ing. Rossi & Figli <studio>"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string doc = readFile(html);
  const std::string text = textOf(doc);
  const std::vector<std::string> tokens = calculatorTokens(kWorked);
  ASSERT_GT(tokens.size(), 25u);
  for (const std::string& token : tokens) EXPECT_NE(text.find(token), std::string::npos) << token;
  for (const char* heading : {"1. Dati di ingresso", "2. Metodo", "3. Risultati", "4. Codice di calcolo",
                              "5. Avvertenze"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
  std::string compact;  // the text without blanks, for formulas split by their markup
  for (const char c : text) {
    if (c != ' ' && c != '\n') compact += c;
  }
  EXPECT_NE(compact.find("Nq=e\u03c0\u00b7tan32\u00b0\u00b73.255=23.177"), std::string::npos)
      << "Nq with its numbers substituted";
  EXPECT_NE(doc.find("Ing. Rossi &amp; Figli &lt;studio&gt;"), std::string::npos) << "the name is escaped";

  // Self-contained: no script, nothing fetched from another file or host.
  for (const char* outside : {"src=", "href=", "url(", "@import", "<script", "<link", "<img"}) {
    EXPECT_EQ(doc.find(outside), std::string::npos) << outside;
  }
  const CommandResult lint = runCommand({"/usr/bin/xmllint", "--noout", html});
  if (lint.exitStatus != 127) {
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }
}

TEST(Report, TheChecksSectionHasTheCsvsNumbersAndTheChartIsInline) {
  ScratchDir dir;
  const std::string html = dir / "report.html";
  const CommandResult run = runCommand({kStudy, kWorked, "--code", "ntc2018", "--lang", "en", "--vary",
                                        "V=300:700:100", "--report", html, "--csv", dir / "a.csv"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string text = textOf(readFile(html));
  for (const char* expected : {"4. Limit-state checks", "5. Charts", "NTC2018-A1M1R3", "614.84", "1.163", "312.43",
                               "0.208", "fails", "E d  > R d"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_NE(readFile(html).find("<svg"), std::string::npos);
  EXPECT_EQ(readFile(html).find("<?xml version", 10), std::string::npos) << "the chart inline, without its declaration";
}

TEST(Report, TheUndrainedAnalysisShowsItsFormulasAndValues) {
  ScratchDir dir;
  const std::string html = dir / "clay.html";
  const CommandResult run =
      runCommand({kStudy, std::string(KORVANEL_EXAMPLES_DIR) + "/cohesive-soil.txt", "--analysis", "both", "--set",
                  "cu=50", "--code", "ec7-da1", "--report", html, "--csv", dir / "a.csv"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string text = textOf(readFile(html));
  // (pi + 2) 50 + 19 x 1 = 276.08, as the CSV's undrained QlimIdeal.
  for (const char* expected : {"Analisi non drenata", "c_u = 50", "5.142", "276.08", "DA1-2 (non drenata)"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

TEST(Report, PrintsToAFewA4PagesWithTheNumbers) {
  const char* chromium = "/usr/bin/chromium";
  if (::access(chromium, X_OK) != 0 || ::access("/usr/bin/pdftotext", X_OK) != 0) {
    GTEST_SKIP() << "chromium and poppler-utils are not installed (scripts/install-dependencies --report)";
  }
  ScratchDir dir;
  const std::string html = dir / "relazione.html";
  ASSERT_EQ(runCommand({kStudy, kWorked, "--code", "ntc2018", "--report", html, "--csv", dir / "a.csv"}).exitStatus, 0);
  const std::string pdf = dir / "relazione.pdf";
  const CommandResult print =
      runCommand({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + (dir / "profile"), "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                  "file://" + html});
  ASSERT_EQ(print.exitStatus, 0) << print.err;
  const CommandResult info = runCommand({"/usr/bin/pdfinfo", pdf});
  const std::size_t pages = info.out.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info.out;
  const int count = std::stoi(info.out.substr(pages + 6));
  EXPECT_GE(count, 2);
  EXPECT_LE(count, 6);
  const CommandResult text = runCommand({"/usr/bin/pdftotext", pdf, "-"});
  for (const char* number : {"1202.13", "909.50", "785.63", "275.00", "358.25", "192.52", "614.84", "1.163"}) {
    EXPECT_NE(text.out.find(number), std::string::npos) << number;
  }
}

}  // namespace
}  // namespace korvanel::testing
