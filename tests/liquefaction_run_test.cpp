// SPDX-License-Identifier: Apache-2.0
// korvanel-study on a project with [liquefaction], as an engineer runs it:
// the wall footing of the README by hand at two depths, the SLV verdict it
// takes, the report's subsection, and the project files and test files
// refused with their one line (file:line).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/csv_table.h"
#include "tests/support/run_binary.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/study_binary.h"

namespace korvanel::testing {
namespace {

const std::string kExamples = KORVANEL_EXAMPLES_DIR;
const std::string kProject = kExamples + "/wall-footing-liquefaction.toml";

TEST(LiquefactionRun, TheWallFootingByHandAtTwoDepths) {
  const CommandResult r = study({"check", kProject, "--csv", "/dev/null", "--liquefaction-csv", "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  ASSERT_EQ(t.rows.size(), 59u);
  // 3.0 m, the loose sand: sigma_v = 18 0.8 + 18.5 1.2 + 19.5 1.0 = 56.1,
  // sigma'_v = 46.1 kPa; a_max = 1.15 0.25 = 0.2875 g (subsoil B); CSR =
  // 0.65 (56.1/46.1) 0.2875 0.95944 = 0.21819. F = 20 / 3443.9 = 0.581 %,
  // I_c = 1.875 at n = 1, so n = 0.5: I_c = 2.0231, FC = 24.85 %;
  // q_c1Ncs = 91.02 (C_N = 1.5047, q_c1N = 51.97); CRR = 0.12667, MSF =
  // 1.13222, K_sigma = 1.07805: FS_L = 0.7086 < 1.25.
  const std::size_t a = rowWhere(t, "depth", "3");
  EXPECT_EQ(t.at(a, "sigma_v"), "56.1");
  EXPECT_EQ(t.at(a, "sigma_v_eff"), "46.1");
  EXPECT_NEAR(number(t.at(a, "CSR")), 0.21819, 1e-5);
  EXPECT_NEAR(number(t.at(a, "I_c")), 2.0231, 1e-4);
  EXPECT_NEAR(number(t.at(a, "FC")), 24.846, 1e-3);
  EXPECT_NEAR(number(t.at(a, "q_c1Ncs")), 91.025, 1e-3);
  EXPECT_NEAR(number(t.at(a, "CRR")), 0.12667, 1e-5);
  EXPECT_NEAR(number(t.at(a, "FS_L")), 0.7086, 1e-4);
  EXPECT_EQ(t.at(a, "liquefiable"), "1");
  // 7.0 m, the dense sand: I_c = 1.541, FC = 0, q_c1Ncs = 169.27, CRR =
  // 0.4915, MSF = 1.5556, K_sigma = 1.0355, CSR = 0.2600: FS_L = 3.04.
  const std::size_t b = rowWhere(t, "depth", "7");
  EXPECT_EQ(t.at(b, "FC"), "0");
  EXPECT_NEAR(number(t.at(b, "q_c1Ncs")), 169.27, 1e-2);
  EXPECT_NEAR(number(t.at(b, "FS_L")), 3.0448, 1e-4);
  EXPECT_EQ(t.at(b, "liquefiable"), "0");
  // Above the water table nothing but the stresses.
  EXPECT_EQ(t.at(rowWhere(t, "depth", "1"), "CSR"), "");
  // The loose sand starts within the footing's reach (0.8 to 3.2 m): the
  // verdict fails, and every SLV combination with it; the SLU do not.
  EXPECT_EQ(t.at(a, "verdict"), "fail");
  EXPECT_EQ(t.at(a, "class"), "high");
  const CommandResult check = study({"check", kProject});
  const Table c = parseTable(check.out);
  std::size_t slv = 0;
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    if (c.at(i, "kind") == "SLV") {
      ++slv;
      EXPECT_EQ(c.at(i, "check"), "fail");
      EXPECT_EQ(c.at(i, "failed_at"), "FSL<FSmin");
    } else if (c.at(i, "kind") == "SLU") {
      EXPECT_EQ(c.at(i, "check"), "pass");
    }
  }
  EXPECT_GT(slv, 0u);
  // Denser at 2.5 to 4.5 m the footing passes; the liquefiable sand below
  // its reach stays in the profile and I_L.
  ScratchDir dir;
  std::string cpt = readFile(kExamples + "/wall-footing-cpt.csv");
  for (const char* depth : {"2.5", "2.75", "3", "3.25", "3.5", "3.75", "4", "4.25"}) {
    cpt = edited(cpt, std::string("\n") + depth + ",3.5,20\n", std::string("\n") + depth + ",14,60\n");
  }
  dir.write("dense.csv", cpt);
  const std::string project = dir.write(
      "p.toml", edited(readFile(kProject), "cpt = \"wall-footing-cpt.csv\"", "cpt = \"dense.csv\""));
  const Table d = parseTable(study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"}).out);
  EXPECT_EQ(d.at(rowWhere(d, "depth", "5"), "liquefiable"), "1");
  // The sand at 4.5 to 7 m, below the footing's reach, still liquefies and
  // settles as it reconsolidates (Zhang et al. 2002): at 6.0 m, FS_L =
  // 0.92249 and q_c1Ncs = 124.526 lie between the curves of 0.9, 1430
  // q^-1.48 = 1.13331 %, and of 1.0, 64 q^-0.93 = 0.72042 %: e_v = 1.13331 -
  // 0.22491 (1.13331 - 0.72042) = 1.04045 %. In all 36.8 mm, beyond the 25 mm
  // the structure admits: the SLV combinations fail with that reason (they
  // passed, with nothing said).
  const std::size_t six = rowWhere(d, "depth", "6");
  EXPECT_NEAR(number(d.at(six, "e_v")), 0.0104045, 1e-7);
  EXPECT_NEAR(number(d.at(0, "s_liq")), 0.0368, 1e-4);
  EXPECT_EQ(d.at(0, "verdict"), "settlement");
  const Table dc = parseTable(study({"check", project}).out);
  std::size_t seismic = 0;
  for (std::size_t i = 0; i < dc.rows.size(); ++i) {
    EXPECT_NE(dc.at(i, "failed_at"), "FSL<FSmin");
    if (dc.at(i, "kind") != "SLV") continue;
    ++seismic;
    EXPECT_EQ(dc.at(i, "failed_at"), "liquefaction-settlement");
    EXPECT_EQ(dc.at(i, "check"), "fail");
  }
  EXPECT_GT(seismic, 0u);
  // A structure that admits 5 cm of it passes.
  const std::string admits = dir.write("a.toml", edited(readFile(project), "max_gap = 0.25", "max_gap = 0.25\ns_adm = 0.05"));
  const Table admitted = parseTable(study({"check", admits, "--csv", "/dev/null", "--liquefaction-csv", "-"}).out);
  EXPECT_EQ(admitted.at(0, "verdict"), "pass");
}

TEST(LiquefactionRun, TheReportHasTheCheckItsChartAndTheTestFilesDigest) {
  ScratchDir dir;
  const CommandResult r = study({"check", kProject, "--csv", "/dev/null", "--report", dir / "r.html"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string html = readFile(dir / "r.html");
  for (const char* expected :
       {"Verifica a liquefazione (NTC 2018 \u00a77.11.3.4)", "Condizioni di esclusione della verifica",
        "Boulanger e Idriss (2014)", "Profilo di FS<sub>L</sub>", "Strati liquefacibili",
        "Iwasaki et al., 1982", "potenziale alto", "terreno liquefacibile", "2.375", "6.875", "spessore liquefacibile in essa 0.825 m"}) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  }
  const CommandResult sum = runCommand({"/usr/bin/sha256sum", kExamples + "/wall-footing-cpt.csv"});
  ASSERT_EQ(sum.exitStatus, 0);
  const std::string digest = sum.out.substr(0, 64);
  EXPECT_NE(html.find(digest), std::string::npos);
  // A reading the method cannot classify (f_s = 0) below the water table,
  // within the footing's reach: taken as liquefiable, and said so.
  const std::string dense = "depth,qc,fs\n1,10,50\n2.5,20,0\n3,20,90\n6,20,90\n";
  dir.write("z.csv", dense);
  const std::string project =
      dir.write("z.toml", edited(readFile(kProject), "cpt = \"wall-footing-cpt.csv\"", "cpt = \"z.csv\""));
  const Table t = parseTable(study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"}).out);
  EXPECT_EQ(t.at(rowWhere(t, "depth", "2.5"), "liquefiable"), "1");
  EXPECT_EQ(t.at(rowWhere(t, "depth", "2.5"), "FS_L"), "");
  EXPECT_EQ(t.at(rowWhere(t, "depth", "3"), "liquefiable"), "0");
  EXPECT_EQ(t.at(0, "verdict"), "fail");
  ASSERT_EQ(study({"check", project, "--csv", "/dev/null", "--report", dir / "z.html"}).exitStatus, 0);
  EXPECT_NE(readFile(dir / "z.html").find("1 letture non classificabili"), std::string::npos);
}

// What a test that does not cover the depths, or a magnitude below 5,
// decides: nothing. Each passed the footing before ("verificata").
TEST(LiquefactionRun, ATestThatDoesNotCoverTheDepthsDecidesNothing) {
  ScratchDir dir;
  const std::string header = "depth,qc,fs\n";
  std::string dense;  // a dense clean sand every 0.25 m from 0.25 to 14.75 m
  for (int i = 1; i <= 59; ++i) dense += std::to_string(i * 0.25) + ",25,30\n";
  std::string loose;  // the example's loose sand, with 7.75 m left out below it
  for (const std::string& line : {std::string("0.5,8,45"), std::string("1,8,45"), std::string("1.5,8,45"),
                                  std::string("2,8,45"), std::string("2.25,3.5,20"), std::string("10,16,80")}) {
    loose += line + "\n";
  }
  struct Case {
    const char* what;
    std::string test, project;
    const char* verdict;
    const char* failedAt;
  };
  const std::string base = readFile(kProject);
  const Case cases[] = {
      {"a CPT that stops above the water table", header + "0.5,8,45\n1,8,45\n1.5,8,45\n", base, "not-covered",
       "liquefaction-not-covered"},
      {"a gap below a liquefiable reading, which decides", header + loose, base, "fail", "FSL<FSmin"},
      {"a 7.75 m gap below the footing's reach", header + "0.5,8,45\n2,8,45\n2.25,16,80\n10,16,80\n", base,
       "not-covered", "liquefaction-not-covered"},
      {"one dense reading below the water", header + "0.5,8,45\n1,8,45\n2.1,25,30\n", base, "not-covered",
       "liquefaction-not-covered"},
      {"a dense clean sand over the depths", header + dense, base, "excluded:3", ""},
      // M 4.8: NTC 2008's circumstance, not NTC 2018's.
      {"a magnitude below 5", readFile(kExamples + "/wall-footing-cpt.csv"), edited(base, "Mw = 6.0", "Mw = 4.8"),
       "fail", "FSL<FSmin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("t.csv", c.test);
    const std::string project = dir.write("p.toml", edited(c.project, "cpt = \"wall-footing-cpt.csv\"", "cpt = \"t.csv\""));
    const CommandResult l = study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"});
    ASSERT_EQ(l.exitStatus, 0) << l.err;
    EXPECT_EQ(parseTable(l.out).at(0, "verdict"), c.verdict);
    const Table t = parseTable(study({"check", project}).out);
    std::size_t slv = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (t.at(i, "kind") != "SLV") continue;
      ++slv;
      EXPECT_EQ(t.at(i, "failed_at"), c.failedAt);
      if (c.failedAt[0] != '\0') {
        EXPECT_EQ(t.at(i, "check"), "fail");
      }
    }
    EXPECT_GT(slv, 0u);
  }
  // The report names the depths missing.
  dir.write("t.csv", header + "0.5,8,45\n2,8,45\n2.25,16,80\n10,16,80\n");
  const std::string project = dir.write("p.toml", edited(base, "cpt = \"wall-footing-cpt.csv\"", "cpt = \"t.csv\""));
  ASSERT_EQ(study({"check", project, "--csv", "/dev/null", "--report", dir / "r.html"}).exitStatus, 0);
  const std::string html = readFile(dir / "r.html");
  EXPECT_NE(html.find("Profondit\u00e0 non coperte: 2.250\u201310.000 m; 10.000\u201314.800 m"), std::string::npos);
  EXPECT_NE(html.find("liquefaction-not-covered"), std::string::npos);
}

TEST(LiquefactionRun, VeryDenseAndClayLikeReadingsAreWrittenAsTheirClass) {
  // q_c 150 MPa near the surface: q_c1Ncs above 300.6, where C_sigma's
  // denominator 37.3 - 8.27 q_c1Ncs^0.264 turns small and negative (it gave a
  // negative K_sigma and FS_L, a false liquefiable reading); CRR beyond the
  // range of a number. A clay-like reading (I_c >= 2.6) has no FS_L.
  ScratchDir dir;
  std::string test = "depth,qc,fs\n";
  for (int i = 1; i <= 59; ++i) {
    const double z = i * 0.25;
    test += std::to_string(z) + (z == 2.5 ? ",150,400\n" : z == 5 ? ",0.8,60\n" : ",20,100\n");
  }
  dir.write("t.csv", test);
  const std::string project =
      dir.write("p.toml", edited(readFile(kProject), "cpt = \"wall-footing-cpt.csv\"", "cpt = \"t.csv\""));
  const CommandResult r = study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Table t = parseTable(r.out);
  const std::size_t dense = rowWhere(t, "depth", "2.5");
  EXPECT_EQ(t.at(dense, "CRR"), "dense");
  EXPECT_EQ(t.at(dense, "FS_L"), "dense");
  EXPECT_EQ(t.at(dense, "liquefiable"), "0");
  EXPECT_GT(number(t.at(dense, "K_sigma")), 0);
  const std::size_t clay = rowWhere(t, "depth", "5");
  EXPECT_GE(number(t.at(clay, "I_c")), 2.6);
  EXPECT_EQ(t.at(clay, "FS_L"), "not-susceptible");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    for (const char* column : {"CRR", "FS_L", "K_sigma", "MSF"}) {
      EXPECT_EQ(t.at(i, column).find("inf"), std::string::npos) << t.at(i, "depth") << " " << column;
      EXPECT_EQ(t.at(i, column).find("nan"), std::string::npos) << t.at(i, "depth") << " " << column;
    }
  }
}

TEST(LiquefactionRun, ATestFileIsReadAsASpreadsheetWritesItAndNeverWaitedFor) {
  ScratchDir dir;
  const std::string cpt = readFile(kExamples + "/wall-footing-cpt.csv");
  const std::string project = dir.write("p.toml", readFile(kProject));
  const CommandResult plain = study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"});
  ASSERT_EQ(plain.exitStatus, 2) << "no test file beside the project yet";
  dir.write("wall-footing-cpt.csv", cpt);
  const CommandResult expected = study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"});
  ASSERT_EQ(expected.exitStatus, 0) << expected.err;
  // A byte-order mark and CR LF line ends: the same readings.
  std::string crlf;
  for (const char c : cpt) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  dir.write("wall-footing-cpt.csv", "\xEF\xBB\xBF" + crlf);
  const CommandResult bom = study({"check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"});
  EXPECT_EQ(bom.exitStatus, 0) << bom.err;
  EXPECT_EQ(bom.out, expected.out);
  // A FIFO in its place, and the project itself as one: refused at once,
  // not waited on for a writer that never comes.
  std::remove((dir / "wall-footing-cpt.csv").c_str());
  ASSERT_EQ(::mkfifo((dir / "wall-footing-cpt.csv").c_str(), 0600), 0);
  const CommandResult fifo = study({"check", project});
  EXPECT_EQ(fifo.exitStatus, 2);
  EXPECT_EQ(fifo.err, "korvanel-study: " + project.substr(0, project.size() - 6) + "p.toml:73: liquefaction.cpt: " +
                          dir / "wall-footing-cpt.csv" + ": cannot read: not a regular file (a FIFO, a device or a "
                          "folder)\n");
  ASSERT_EQ(::mkfifo((dir / "q.toml").c_str(), 0600), 0);
  const CommandResult fifoProject = study({"check", dir / "q.toml"});
  EXPECT_EQ(fifoProject.exitStatus, 2);
  EXPECT_EQ(fifoProject.err, "korvanel-study: " + dir / "q.toml" + ": cannot read: not a regular file (a FIFO, a device "
                                                                  "or a folder)\n");
  const CommandResult device = study({"check", kExamples + "/worked-example.txt", "--factors", "/dev/zero"});
  EXPECT_EQ(device.exitStatus, 2);
  EXPECT_EQ(device.err, "korvanel-study: --factors /dev/zero: cannot read: not a regular file (a FIFO, a device or a "
                        "folder)\n");
}

TEST(LiquefactionRun, NoOutputReplacesTheTestFile) {
  // --csv wall-footing-cpt.csv once overwrote the CPT the project names,
  // with status 0.
  ScratchDir dir;
  const std::string cpt = readFile(kExamples + "/wall-footing-cpt.csv");
  dir.write("wall-footing-cpt.csv", cpt);
  const std::string project = dir.write("p.toml", readFile(kProject));
  for (const char* option : {"--csv", "--liquefaction-csv", "--report"}) {
    const CommandResult r = study({"check", project, option, dir / "wall-footing-cpt.csv"});
    EXPECT_EQ(r.exitStatus, 2) << option;
    EXPECT_EQ(r.err, std::string("korvanel-study: ") + option + " " + dir / "wall-footing-cpt.csv" +
                         " names the test file " + dir / "wall-footing-cpt.csv" +
                         ", an input of this run: it would be overwritten\n");
    EXPECT_EQ(readFile(dir / "wall-footing-cpt.csv"), cpt) << option;
  }
}

TEST(LiquefactionRun, RefusesWhatItCannotCheckWithOneLine) {
  const std::string base = readFile(kProject);
  const std::string cpt = readFile(kExamples + "/wall-footing-cpt.csv");
  struct Refusal {
    const char* what;
    std::string project, test;
    std::string message;  // after the scratch folder
  };
  const std::string header = "# CPT at the wall footing's site: depth (m), q_c (MPa), f_s (kPa)\ndepth,qc,fs\n";
  const Refusal cases[] = {
      {"no magnitude", edited(base, "Mw = 6.0\n", ""), cpt, "p.toml:71: liquefaction: missing Mw"},
      {"a magnitude out of range", edited(base, "Mw = 6.0", "Mw = 12"), cpt, "p.toml:72: liquefaction.Mw: 3 <= Mw <= 10"},
      {"no test", edited(base, "cpt = \"wall-footing-cpt.csv\"\n", ""), cpt,
       "p.toml:71: [liquefaction]: give the test's file, cpt = \"FILE\" or spt = \"FILE\" (one)"},
      {"an area ratio above 1", edited(base, "Mw = 6.0", "Mw = 6.0\narea_ratio = 1.5"), cpt,
       "p.toml:73: liquefaction.area_ratio: 0 < area_ratio <= 1"},
      {"an SPT key on a CPT", edited(base, "Mw = 6.0", "Mw = 6.0\nenergy_ratio = 70"), cpt,
       "p.toml:73: liquefaction.energy_ratio: an SPT's (spt = \"FILE\")"},
      {"no layers", edited(base.substr(0, base.find("[[layer]]")), "", "") + base.substr(base.find("[liquefaction]")),
       cpt, "p.toml:58: [liquefaction] needs the [[layer]] tables: sigma_v and sigma'_v come from them"},
      {"kh instead of a site",
       edited(base, "ag = 0.25\nF0 = 2.5\nTc_star = 0.3\nsubsoil = \"B\"\ntopography = \"T1\"", "kh = 0.1"), cpt,
       "p.toml:67: [liquefaction] needs the seismic site in [seismic] (ag, F0, Tc_star, subsoil, topography): "
       "a_max = S_S S_T a_g"},
      {"no ground acceleration", edited(base, "ag = 0.25", "ag = 0"), cpt,
       "p.toml:71: [liquefaction] needs a_g > 0 in [seismic] (ag = 0: no earthquake to liquefy the ground; remove "
       "[liquefaction])"},
      {"a gap of no length", edited(base, "max_gap = 0.25", "max_gap = 0"), cpt,
       "p.toml:76: liquefaction.max_gap: 0 < max_gap <= 5 m"},
      {"a missing file", edited(base, "cpt = \"wall-footing-cpt.csv\"", "cpt = \"none.csv\""), cpt, ""},
      {"a reading of two fields", base, header + "0.25,8\n", "t.csv:3: 2 fields: a CPT reading is depth (m), q_c (MPa), f_s (kPa)[, u_2 (kPa)]"},
      {"a word for q_c", base, header + "0.25,eight,45\n", ""},
      {"a depth that does not increase", base, header + "0.5,8,45\n0.5,8,45\n",
       "t.csv:4: depth 0.5: the depths increase, and this one is not below 0.5 m"},
      {"q_c of zero", base, header + "0.5,0,45\n", "t.csv:3: q_c 0: 0 < q_c <= 200 MPa"},
      {"a wrong header", base, "depth,N,FC\n1,2,3\n",
       "t.csv:1: expected the header depth,qc,fs[,u2] or a reading: depth (m), q_c (MPa), f_s (kPa)[, u_2 (kPa)]"},
      {"no reading", base, header, "t.csv: no reading"},
      // A decimal comma in "5,3,5,20" read as q_c 3 MPa, f_s 5 kPa, u_2 20 kPa.
      {"more fields than the header", base, header + "0.25,8,45\n5,3,5,20\n",
       "t.csv:4: 4 fields: the header gives 3 (a decimal comma? the fields are separated by commas, the decimals by "
       "points)"},
      {"classic Mac OS line ends", base, "depth,qc,fs\r0.25,8,45\r0.5,8,45\r",
       "t.csv:1: a line ends with CR alone (classic Mac OS line ends): save the file with LF or CR LF"},
      {"a reading below the layers", base, header + "20,8,45\n", ""},
  };
  ScratchDir dir;
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("t.csv", c.test);
    std::string text = c.project;
    const std::string key = "cpt = \"wall-footing-cpt.csv\"";
    if (const std::size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), "cpt = \"t.csv\"");
    const std::string project = dir.write("p.toml", text);
    const CommandResult r = study({"check", project});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    if (!c.message.empty()) {
      const std::string where =
          c.message.rfind("t.csv", 0) == 0 ? dir / "" + "p.toml:73: liquefaction.cpt: " + dir / "" : dir / "";
      EXPECT_EQ(r.err, "korvanel-study: " + where + c.message + "\n");
    }
  }
}

}  // namespace
}  // namespace korvanel::testing
