// SPDX-License-Identifier: Apache-2.0
// The calculation report as an editable DOCX, through the real binary: a
// well-formed Office Open XML package that holds the HTML report's document
// (every heading, caption and number), the same bytes from the same input;
// and, where LibreOffice is installed, the document as an office program
// prints it: every number there, each heading on the page its contents give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/report_files.h"
#include "tests/support/report_text.h"
#include "tests/support/run_binary.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/study_binary.h"

namespace korvanel::testing {
namespace {

#ifdef KORVANEL_HAVE_MINIZIP
const std::string kExamples = KORVANEL_EXAMPLES_DIR;

// The text of a WordprocessingML part: the contents of its w:t elements,
// a paragraph a line.
std::string wordText(const std::string& xml) {
  std::string text;
  for (std::size_t at = 0; at < xml.size();) {
    const std::size_t t = xml.find("<w:t", at), p = xml.find("</w:p>", at);
    if (p != std::string::npos && (t == std::string::npos || p < t)) {
      text += '\n';
      at = p + 6;
      continue;
    }
    if (t == std::string::npos) break;
    const std::size_t open = xml.find('>', t);
    if (xml[t + 4] != '>' && xml[t + 4] != ' ') {  // <w:tbl>, <w:tc> and the like
      at = open + 1;
      continue;
    }
    const std::size_t close = xml.find("</w:t>", open);
    text += xml.substr(open + 1, close - open - 1);
    at = close + 6;
  }
  return reportText(text);
}

// The numbers a reader sees in the HTML report's sections (the cover, the
// contents' pages and the charts' drawings left out): each run of digits
// with its decimals.
std::set<std::string> numbersOf(const std::string& text) {
  std::set<std::string> numbers;
  std::string token;
  for (const char c : text + " ") {
    if ((c >= '0' && c <= '9') || (c == '.' && !token.empty())) {
      token += c;
    } else {
      while (!token.empty() && token.back() == '.') token.pop_back();
      if (!token.empty()) numbers.insert(token);
      token.clear();
    }
  }
  return numbers;
}
std::string sectionsText(std::string html) {
  for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at)) {
    html.erase(at, html.find("</svg>", at) + 6 - at);
  }
  const std::size_t body = html.find("<div class=\"page\">");
  return reportText(html.substr(body == std::string::npos ? 0 : body));
}

struct Made {
  std::string html, docx;
  int status = -1;
};

Made make(const ScratchDir& dir, const std::string& name, const std::vector<std::string>& args) {
  Made m;
  for (const char* ext : {".html", ".docx"}) {
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), kStudy);
    argv.insert(argv.end(), {"--csv", dir / (name + ".csv"), "--report", dir / (name + ext)});
    const CommandResult run = runCommand(argv);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    m.status = run.exitStatus;
  }
  m.html = readFile(dir / (name + ".html"));
  m.docx = dir / (name + ".docx");
  return m;
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& reports() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> kReports = {
      {"worked", {kExamples + "/worked-example.txt", "--code", "ntc2018"}},
      {"project", {"check", kExamples + "/footing-layers.toml"}},
      {"seismic", {"check", kExamples + "/footing-seismic.toml", "--lang", "en"}},
      {"pad", {"check", kExamples + "/column-footing.toml"}},
  };
  return kReports;
}

TEST(ReportDocx, IsAWellFormedPackageOfTheHtmlReportsDocument) {
  ScratchDir dir;
  for (const auto& [name, args] : reports()) {
    SCOPED_TRACE(name);
    const Made m = make(dir, name, args);
    const std::map<std::string, std::string> parts = zipParts(m.docx);
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                             "word/_rels/document.xml.rels", "word/footer1.xml", "word/settings.xml"}) {
      ASSERT_EQ(parts.count(part), 1u) << part;
    }
    // Every XML part well-formed, and every part of the package typed.
    const std::string& types = parts.at("[Content_Types].xml");
    for (const auto& [part, data] : parts) {
      const std::string extension = part.substr(part.rfind('.') + 1);
      if (extension == "xml" || extension == "rels" || extension == "svg") {
        const std::string file = dir.write("part.xml", data);
        const CommandResult lint = runCommand({"/usr/bin/xmllint", "--noout", file});
        EXPECT_EQ(lint.exitStatus, 0) << part << ": " << lint.err;
      }
      EXPECT_TRUE(types.find("Extension=\"" + extension + "\"") != std::string::npos ||
                  types.find("PartName=\"/" + part + "\"") != std::string::npos)
          << part;
    }
    const std::string& document = parts.at("word/document.xml");
    const std::string text = wordText(document);
    // The headings of the HTML contents, each a Heading 1 of the DOCX, in order.
    const std::size_t toc = m.html.find("<div class=\"page toc\">");
    const std::string contents = m.html.substr(toc, m.html.find("</div>", toc) - toc);
    std::size_t from = 0;
    int headings = 0;
    for (std::size_t at = contents.find("<tr><td>"); at != std::string::npos; at = contents.find("<tr><td>", at + 1)) {
      const std::string title = reportText(contents.substr(at + 8, contents.find("</td>", at) - at - 8));
      const std::size_t found = document.find("<w:pStyle w:val=\"Heading1\"/>", from);
      ASSERT_NE(found, std::string::npos) << title;
      EXPECT_EQ(compactText(wordText(document.substr(found, document.find("</w:p>", found) - found))),
                compactText(title));
      from = found + 1;
      ++headings;
    }
    EXPECT_GE(headings, 7);
    // Every number of the HTML report's sections, and every caption.
    const std::string compact = compactText(text);
    for (const std::string& n : numbersOf(sectionsText(m.html))) {
      EXPECT_NE(text.find(n), std::string::npos) << n;
    }
    for (std::size_t at = m.html.find("<p class=\"cap\">"); at != std::string::npos;
         at = m.html.find("<p class=\"cap\">", at + 1)) {
      std::string caption = reportText(m.html.substr(at + 15, m.html.find("</p>", at) - at - 15));
      caption = caption.substr(0, caption.find(name == "seismic" ? " (continued)" : " (segue)"));
      EXPECT_NE(compact.find(compactText(caption)), std::string::npos) << caption;
    }
    // Tables repeat their header row on every page they take.
    EXPECT_NE(document.find("<w:tblHeader/>"), std::string::npos);
    // The same command, the same bytes; and a name ending ".DOCX" is a DOCX.
    const std::string first = readFile(m.docx);
    EXPECT_EQ(readFile(make(dir, name, args).docx) == first, true) << "a DOCX of the same report differs";
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), kStudy);
    argv.insert(argv.end(), {"--csv", dir / "again.csv", "--report", dir / "again.DOCX"});
    ASSERT_EQ(runCommand(argv).exitStatus, 0);
    EXPECT_EQ(readFile(dir / "again.DOCX").substr(0, 4), std::string("PK\x03\x04"));
  }
}

// Non-characters from the project's strings and the title (U+FFFE in a
// name made the document ill-formed XML, which LibreOffice would not load,
// at status 0): replaced as the control characters are.
TEST(ReportDocx, NonCharactersFromAnyStringLeaveTheXmlWellFormed) {
  ScratchDir dir;
  const std::string project = dir.write(
      "p.toml", edited(readFile(kExamples + "/footing-seismic.toml"), "name = \"footing-seismic\"",
                       "name = \"plinto \\uFFFE \\uFFFF \\uFDD0 \\U0001FFFE\"\nsite = \"via \\uFFFF\""));
  const Made m = make(dir, "nonchar", {"check", project, "--title", "Relazione \xEF\xBF\xBE\xEF\xBF\xBF"});
  ASSERT_EQ(m.status, 0);
  const std::map<std::string, std::string> parts = zipParts(m.docx);
  for (const auto& [part, data] : parts) {
    const std::string extension = part.substr(part.rfind('.') + 1);
    if (extension != "xml" && extension != "rels" && extension != "svg") continue;
    EXPECT_EQ(data.find("\xEF\xBF\xBE"), std::string::npos) << part;
    EXPECT_EQ(data.find("\xEF\xBF\xBF"), std::string::npos) << part;
    const std::string file = dir.write("part.xml", data);
    const CommandResult lint = runCommand({"/usr/bin/xmllint", "--noout", file});
    EXPECT_EQ(lint.exitStatus, 0) << part << ": " << lint.err;
  }
  EXPECT_NE(parts.at("word/document.xml").find("plinto \xEF\xBF\xBD"), std::string::npos);
}

std::string pdfPage(const std::string& pdf, int page) {
  return runCommand({"/usr/bin/pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}).out;
}

TEST(ReportDocx, LibreOfficePrintsEveryNumberWithThePagesItsContentsGive) {
  const char* soffice = "/usr/bin/soffice";
  if (::access(soffice, X_OK) != 0 || ::access("/usr/bin/pdftotext", X_OK) != 0) {
    GTEST_SKIP() << "LibreOffice and poppler-utils are not installed (scripts/install-dependencies --report)";
  }
  ScratchDir dir;
  // And 160 load cases of one structure: a combination's row of factors
  // taller than a page, which the office program must carry on, not cut.
  std::vector<std::pair<std::string, std::vector<std::string>>> runs = reports();
  runs.push_back({"loads", {"check", dir.write("loads.toml", manyLoadsProject(kExamples))}});
  for (const auto& [name, args] : runs) {
    SCOPED_TRACE(name);
    const Made m = make(dir, name, args);
    const CommandResult convert =
        runCommand({soffice, "-env:UserInstallation=file://" + (dir / "office"), "--headless", "--convert-to", "pdf",
                    "--outdir", dir.path().string(), m.docx});
    ASSERT_EQ(convert.exitStatus, 0) << convert.err;
    const std::string pdf = dir / (name + ".pdf");
    const CommandResult info = runCommand({"/usr/bin/pdfinfo", pdf});
    const std::size_t at = info.out.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info.out;
    const int pages = std::stoi(info.out.substr(at + 6));
    std::string all;
    for (int p = 1; p <= pages; ++p) all += pdfPage(pdf, p) + "\n";
    // Every number, a long one perhaps broken across lines.
    all = compactText(all);
    for (const std::string& n : numbersOf(sectionsText(m.html))) EXPECT_NE(all.find(n), std::string::npos) << n;
    if (name == "loads") {
      EXPECT_NE(all.find("trave-159=1office=0"), std::string::npos) << "a row of factors, cut";
    }
    // The contents on page 2: each title, its dots, and the page LibreOffice
    // computed for it, on which the heading stands.
    const std::string contents = pdfPage(pdf, 2);
    int entries = 0;
    for (std::size_t line = 0; line < contents.size();) {
      const std::size_t end = contents.find('\n', line);
      const std::string text = contents.substr(line, end == std::string::npos ? std::string::npos : end - line);
      line = end == std::string::npos ? contents.size() : end + 1;
      const std::size_t dots = text.find("...");
      if (dots == std::string::npos) continue;
      const std::string title = text.substr(0, dots);
      const int page = std::stoi(text.substr(text.find_last_not_of("0123456789") + 1));
      ASSERT_GE(page, 3);
      ASSERT_LE(page, pages);
      EXPECT_NE(compactText(pdfPage(pdf, page)).find(compactText(title)), std::string::npos)
          << title << " on page " << page;
      ++entries;
    }
    EXPECT_GE(entries, 7);
  }
}
#endif

}  // namespace
}  // namespace korvanel::testing
