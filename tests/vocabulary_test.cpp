// SPDX-License-Identifier: Apache-2.0
// The tables of the study's vocabulary: each entry complete, named where it
// must be, and the only place its code is spelt out in the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "study/core/check_failures.h"
#include "study/core/fields.h"
#include "study/design/design_code.h"
#include "study/reliability/reliability.h"

namespace korvanel::study {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text without its comments: each line cut at a "//" that stands
// outside a string (an even number of quotes before it).
std::string withoutComments(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    std::size_t quotes = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) ++quotes;
      if (line[i] == '/' && line[i + 1] == '/' && quotes % 2 == 0) {
        line.resize(i);
        break;
      }
    }
    out += line + "\n";
  }
  return out;
}

constexpr CheckFailure kEveryCheckFailure[] = {
    CheckFailure::kNoDesignVerticalLoad,   CheckFailure::kNoFavourableVerticalLoad, CheckFailure::kNoReducedWidth,
    CheckFailure::kNoBearingResistance,    CheckFailure::kNoSlidingResistance,      CheckFailure::kNegativeH,
    CheckFailure::kNegativeEcc,            CheckFailure::kKinematicFactorUndefined, CheckFailure::kNoWeakerLayerResistance,
    CheckFailure::kNoStabilisingMoment,    CheckFailure::kTooManySublayers,         CheckFailure::kSettlementNotFinite,
    CheckFailure::kNoEffectiveArea,        CheckFailure::kLiquefiable,              CheckFailure::kLoadTooInclined,
    CheckFailure::kSlopeAsSteepAsFriction, CheckFailure::kLiquefactionNotCovered,
    CheckFailure::kLiquefactionSettlement,
};

TEST(CheckFailures, EveryReasonHasOneEntryWithItsWordsAndIsDocumented) {
  const std::string source = KORVANEL_SOURCE_DIR;
  const std::string readme = readFile(source + "/README.md");
  const std::string manual = readFile(source + "/doc/korvanel-study.1.in");
  std::set<std::string_view> codes;
  for (const CheckFailure failure : kEveryCheckFailure) {
    const CheckFailureInfo& info = checkFailureInfo(failure);
    EXPECT_EQ(info.failure, failure) << info.code;
    EXPECT_TRUE(codes.insert(info.code).second) << info.code << " twice";
    EXPECT_EQ(findCheckFailure(info.code), &info) << info.code;
    EXPECT_NE(std::string(info.italian), "") << info.code;
    EXPECT_NE(std::string(info.english), "") << info.code;
    const std::string code(info.code);
    EXPECT_NE(readme.find("`" + code + "`"), std::string::npos) << code << " is not in the README";
    EXPECT_NE(manual.find(code), std::string::npos) << code << " is not in the manual page";
  }
  EXPECT_EQ(findCheckFailure("no-such-reason"), nullptr);
  EXPECT_EQ(checkFailureList(CheckFailureScope::kCheck), "V_d<=0, Vfav_d<=0, Bred<=0, Ared<=0, Rv_d<=0, H>=V, omega>=Fi, Rh_d<=0, H<0 or ecc<0");
  EXPECT_EQ(checkFailureList(CheckFailureScope::kSettlement), "sublayers>10000 or s-not-finite");
}

// A reason spelt out as a literal elsewhere is a second vocabulary: the
// table's code is written through checkFailureCode. The warnings' table has
// its own Bred<=0 and omega>=Fi, warnings of the same conditions.
TEST(CheckFailures, NoSourceOfTheStudySpellsAReasonOutsideItsTable) {
  const fs::path study = fs::path(KORVANEL_SOURCE_DIR) / "study";
  std::set<std::string> literals;
  for (const CheckFailure failure : kEveryCheckFailure) {
    literals.insert("\"" + std::string(checkFailureCode(failure)) + "\"");
  }
  literals.insert("\"" + std::string(kWeakerLayerFailurePrefix) + "\"");
  std::size_t files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(study)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    const std::string name = path.filename().string();
    if (name == "check_failures.cpp" || name == "check_failures.h") continue;
    ++files;
    const std::string text = withoutComments(readFile(path));
    for (const std::string& literal : literals) {
      if (name == "warnings.cpp" && (literal == "\"Bred<=0\"" || literal == "\"omega>=Fi\"")) continue;
      EXPECT_EQ(text.find(literal), std::string::npos) << path.string() << " spells " << literal;
    }
  }
  EXPECT_GT(files, 50u);
}

// The built-in codes: each with its family, help line and names in the
// report, listed in --help from the table; no source names a code or its
// family's prefix as a literal of its own (combinations.cpp names the psi
// table of NTC 2018, a vocabulary of its own that shares the word).
TEST(DesignCodes, EveryCodeIsDescribedByItsTableAlone) {
  std::set<std::string> literals = {"\"ec7-\""};
  for (const DesignCode& code : builtInCodes()) {
    EXPECT_NE(code.family, CodeFamily::kFile) << code.name;
    EXPECT_EQ(codeFamily(code.name), code.family) << code.name;
    EXPECT_NE(std::string(code.help), "") << code.name;
    EXPECT_NE(std::string(code.italian), "") << code.name;
    EXPECT_NE(std::string(code.english), "") << code.name;
    EXPECT_NE(builtInCodesHelp().find("  " + code.name + " "), std::string::npos) << code.name;
    literals.insert("\"" + code.name + "\"");
  }
  EXPECT_EQ(codeFamily("my-code"), CodeFamily::kFile);
  EXPECT_EQ(builtInCodeNames(), "ntc2018, ec7-da1, ec7-da2 or ec7-da3");
  const fs::path study = fs::path(KORVANEL_SOURCE_DIR) / "study";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(study)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    const std::string name = path.filename().string();
    if (name == "design_code.cpp") continue;
    const std::string text = withoutComments(readFile(path));
    for (const std::string& literal : literals) {
      if (name == "combinations.cpp" && literal == "\"ntc2018\"") continue;
      EXPECT_EQ(text.find(literal), std::string::npos) << path.string() << " spells " << literal;
    }
  }
}

// The distributions: each kind with its entry, read back by its name, listed
// in the help's form, and named nowhere else in the sources.
TEST(Distributions, EveryDistributionIsDescribedByItsTableAlone) {
  std::set<std::string> literals;
  for (const DistributionKind kind : {DistributionKind::kNormal, DistributionKind::kLognormal, DistributionKind::kUniform,
                                      DistributionKind::kTruncatedNormal, DistributionKind::kGumbel}) {
    const DistributionInfo& info = distributionInfo(kind);
    EXPECT_EQ(info.kind, kind) << info.name;
    EXPECT_TRUE(literals.insert("\"" + std::string(info.name) + "\"").second) << info.name << " twice";
    EXPECT_NE(std::string(info.italian), "") << info.name;
    EXPECT_NE(std::string(info.english), "") << info.name;
    const std::string form = std::string(info.name) + "(" + std::string(info.parameters) + ")";
    EXPECT_NE(distributionForms(" or ").find(form), std::string::npos) << form;
  }
  EXPECT_EQ(distributionNames(" and "), "normal, lognormal, uniform, truncnormal and gumbel");
  Distribution d;
  std::string error;
  ASSERT_TRUE(parseDistribution("truncnormal(32,2,25,38)", d, error)) << error;
  EXPECT_EQ(d.kind, DistributionKind::kTruncatedNormal);
  EXPECT_EQ(d.arguments, (std::vector<std::string>{"32", "2", "25", "38"}));
  const fs::path study = fs::path(KORVANEL_SOURCE_DIR) / "study";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(study)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    if (path.filename() == "distributions.cpp") continue;
    const std::string text = withoutComments(readFile(path));
    for (const std::string& literal : literals) {
      EXPECT_EQ(text.find(literal), std::string::npos) << path.string() << " spells " << literal;
    }
  }
}

// The study's fields in the report: each with its symbol and words, the
// loads (which a project gives by its load cases) exactly V, H and ecc.
TEST(StudyFields, EveryFieldHasItsWordsAndTheLoadsAreVHAndEcc) {
  std::set<std::string_view> loads;
  for (std::size_t field = 0; field < kStudyFieldCount; ++field) {
    const StudyFieldText& text = studyFieldText(field);
    EXPECT_NE(std::string(text.symbol), "") << studyFieldName(field);
    EXPECT_NE(std::string(text.italian), "") << studyFieldName(field);
    EXPECT_NE(std::string(text.english), "") << studyFieldName(field);
    if (isLoadField(field)) loads.insert(studyFieldName(field));
  }
  EXPECT_EQ(loads, (std::set<std::string_view>{"V", "H", "ecc"}));
  EXPECT_STREQ(studyFieldText(kFieldCu).symbol, "c<sub>u</sub>");
}

}  // namespace
}  // namespace korvanel::study
