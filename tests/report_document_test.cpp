// SPDX-License-Identifier: Apache-2.0
// The report's document model and its packages: inline text as runs, and
// the ZIP archives a DOCX is made of, read back by minizip and checked
// against zlib's CRC-32.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "study/report/document.h"
#include "study/report/measure.h"
#include "study/report/zip_archive.h"

#include "tests/support/report_files.h"

#ifdef KORVANEL_HAVE_MINIZIP
#include <zlib.h>
#endif

namespace korvanel::study::report {
namespace {

TEST(InlineText, RunsKeepEachStyleAndDecodeTheEscapes) {
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  const auto plain = [](std::string t) { TextRun r; r.text = std::move(t); return r; };
  const auto styled = [](std::string t, bool sub, bool sup, bool bold, bool code, bool fails) {
    TextRun r;
    r.text = std::move(t);
    r.sub = sub;
    r.sup = sup;
    r.bold = bold;
    r.code = code;
    r.fails = fails;
    return r;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"Q<sub>lim,d</sub> = 354.83", {plain("Q"), styled("lim,d", true, false, false, false, false), plain(" = 354.83")}},
      {"e<sup>\u03c0 tan \u03c6</sup>", {plain("e"), styled("\u03c0 tan \u03c6", false, true, false, false, false)}},
      {"a &lt; b &amp;&amp; c &gt; &quot;d&quot;", {plain("a < b && c > \"d\"")}},
      {"&amp;lt;", {plain("&lt;")}},  // decoded once
      {"Esito: <span class=\"pass\">verificata</span>.",
       {plain("Esito: "), styled("verificata", false, false, true, false, false), plain(".")}},
      {"<span class=\"fail\">non verificata</span>", {styled("non verificata", false, false, true, false, true)}},
      {"<code>--csv</code> <b>B<sub>w</sub></b>",
       {styled("--csv", false, false, false, true, false), plain(" "), styled("B", false, false, true, false, false),
        styled("w", true, false, true, false, false)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<TextRun> runs = runsOf(c.text);
    ASSERT_EQ(runs.size(), c.runs.size());
    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].sub, c.runs[i].sub) << i;
      EXPECT_EQ(runs[i].sup, c.runs[i].sup) << i;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << i;
      EXPECT_EQ(runs[i].code, c.runs[i].code) << i;
      EXPECT_EQ(runs[i].fails, c.runs[i].fails) << i;
      joined += runs[i].text;
    }
    // The runs hold the text a reader sees, as the HTML shows it.
    EXPECT_EQ(joined, plainOf(c.text));
  }
}

// Entries of every size that matters: empty, one byte, text, binary with
// every byte value, and more than a deflate window.
std::vector<ZipEntry> sampleEntries() {
  std::mt19937 random(12345);
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  std::string large;
  for (int i = 0; i < 200000; ++i) large += static_cast<char>(random() % 7 == 0 ? random() & 0xFF : 'a' + i % 26);
  return {{"[Content_Types].xml", "<?xml version=\"1.0\"?>\n<Types/>"},
          {"empty", ""},
          {"word/one", "x"},
          {"word/media/binary.bin", binary},
          {"word/large.xml", large}};
}

// The page layout measures white space as the HTML renders it: a run of
// blanks, tabs and carriage returns is one blank a line breaks at. 600
// readings pasted between tabs were measured as one word (17 laid-out pages
// printed as 18, the contents' numbers wrong).
TEST(Measure, ATabIsABlankTheLineBreaksAt) {
  std::string tabs, blanks, runs;
  for (int i = 0; i < 600; ++i) {
    const std::string reading = std::to_string(1000 + i) + ".25";
    tabs += reading + "\t";
    blanks += reading + " ";
    runs += reading + " \t\r  ";
  }
  const int expected = linesFor(blanks, 170, 10.5, Face::kSerif);
  EXPECT_GT(expected, 20);
  EXPECT_EQ(linesFor(tabs, 170, 10.5, Face::kSerif), expected);
  EXPECT_EQ(linesFor(runs, 170, 10.5, Face::kSerif), expected);
  EXPECT_EQ(linesFor("a\tb", 170, 10.5, Face::kSerif), 1);
  EXPECT_EQ(linesFor("a\nb", 170, 10.5, Face::kSerif), 2);
}

TEST(ZipArchive, TheCrcIsZlibs) {
  for (const ZipEntry& e : sampleEntries()) {
    SCOPED_TRACE(e.name);
#ifdef KORVANEL_HAVE_MINIZIP
    EXPECT_EQ(zipCrc32(e.data),
              crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
#endif
  }
  // The check value of the CRC-32 of ZIP (the nine digits "123456789").
  EXPECT_EQ(zipCrc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(zipCrc32(""), 0u);
}

#ifdef KORVANEL_HAVE_MINIZIP
// Each entry of the archive in `bytes`, as minizip reads it; a CRC that does
// not match fails the read.
std::vector<ZipEntry> readBack(const std::string& bytes) {
  testing::ScratchDir dir;
  std::vector<ZipEntry> entries;
  for (const auto& [name, data] : testing::zipParts(dir.write("a.zip", bytes))) entries.push_back({name, data});
  return entries;
}

TEST(ZipArchive, StoredAndDeflatedArchivesReadBackEntryForEntry) {
  const std::vector<ZipEntry> entries = sampleEntries();
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"stored", storedZipArchive(entries)},
                                    std::pair<std::string, std::string>{"deflated", zipArchive(entries)}}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    // Read back by name (in the order of the names).
    std::map<std::string, std::string> expected;
    for (const ZipEntry& e : entries) expected[e.name] = e.data;
    const std::vector<ZipEntry> read = readBack(bytes);
    ASSERT_EQ(read.size(), entries.size());
    for (const ZipEntry& e : read) {
      ASSERT_EQ(expected.count(e.name), 1u) << e.name;
      EXPECT_EQ(e.data, expected[e.name]) << e.name;
    }
    // The same entries, the same bytes: no time stamp of the run inside.
    EXPECT_EQ(bytes, name == "stored" ? storedZipArchive(entries) : zipArchive(entries));
  }
  // Deflated, the large entry is smaller.
  EXPECT_LT(zipArchive(entries).size(), storedZipArchive(entries).size());
  // An edited byte of an entry's data is caught by its CRC.
  std::string bytes = storedZipArchive({{"a.txt", "some text"}});
  bytes[30 + 5 + 2] ^= 1;
  char path[] = "/tmp/korvanel-zip-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  std::FILE* f = ::fdopen(fd, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  unzFile zip = unzOpen(path);
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
  ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
  char data[16];
  EXPECT_EQ(unzReadCurrentFile(zip, data, sizeof data), 9);
  EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_CRCERROR);
  unzClose(zip);
  std::remove(path);
}
#endif

}  // namespace
}  // namespace korvanel::study::report
