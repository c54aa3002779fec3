// SPDX-License-Identifier: Apache-2.0
#include "tests/support/run_invariants.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/transcript.h"

namespace korvanel::testing {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string checkReport(std::string_view report) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < report.size()) {
    const std::size_t end = report.find("\r\n", at);
    if (end == std::string_view::npos) return "report does not end with CR LF";
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  if (lines.size() != 20) return "report has " + std::to_string(lines.size()) + " lines";
  const std::string separator(70, '_');
  for (int empty : {0, 1, 11, 13, 18}) {
    if (!lines[static_cast<std::size_t>(empty)].empty()) return "line " + std::to_string(empty + 1) + " not empty";
  }
  if (lines[2] != separator || lines[14] != separator) return "separator lines";
  if (lines[3] != "Condizioni ideali\t+ ecc. + incl. carico\t+ incl. piano camp.") return "column headings";
  const char* starts[] = {"Kp     : ", "GamM   : ", "Nq     : ", "Nc     : ", "Ng     : ", "Qlim   : ",
                          "\t\t\tQlim   : "};
  for (std::size_t i = 0; i < 7; ++i) {
    if (!startsWith(lines[4 + i], starts[i])) return "line " + std::to_string(5 + i) + " label";
  }
  if (!startsWith(lines[15], "Qese   : ") || !startsWith(lines[16], "SigPv  : ") || !startsWith(lines[17], "E      : "))
    return "stiffness block labels";
  // Verdict line: tab, verdict, tab, tab, verdict, tab, tab, verdict.
  const auto isVerdict = [](std::string_view v) { return v == "Qese<Qlim" || v == "Qese>Qlim !!"; };
  std::string_view verdicts = lines[12];
  if (!startsWith(verdicts, "\t")) return "verdict line";
  verdicts.remove_prefix(1);
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = verdicts.find("\t\t");
    const std::string_view v = verdicts.substr(0, end);
    if (!isVerdict(v)) return "verdict text '" + std::string(v) + "'";
    if (end == std::string_view::npos) {
      if (i != 2) return "verdict count";
      break;
    }
    verdicts.remove_prefix(end + 2);
  }
  if (lines[19] != "\tIr>Ir,crit rottura generale" && lines[19] != "\tIr<Ir,crit rottura NON generale !!")
    return "failure-mode line";
  for (std::string_view line : lines) {
    for (char c : line) {
      if (static_cast<unsigned char>(c) > 126 || (c < 32 && c != '\t')) return "non-printable byte in report";
    }
  }
  return "";
}

}  // namespace

std::string checkRunInvariants(int exitStatus, std::string_view output) {
  if (!startsWith(output, kHeading)) return "output does not start with the heading";
  std::string_view rest = output.substr(kHeading.size());
  const std::string prompts = allPrompts();
  std::size_t promptCount = 0;
  while (promptCount < 15 && startsWith(rest, std::string_view(prompts).substr(promptCount * 16, 16))) {
    rest.remove_prefix(16);
    ++promptCount;
  }
  if (promptCount == 0) return "no prompt";
  if (exitStatus == 0) {
    if (promptCount != 15) return "complete run without all prompts";
    return checkReport(rest);
  }
  // One error line and nothing after it.
  if (rest.size() != 31) return "expected exactly one error line after the prompts";
  int code = -1;
  unsigned site = 0;
  char tail[3] = {};
  const std::string line(rest);
  if (std::sscanf(line.c_str(), "Runtime error %3d at %8X%2c", &code, &site, tail) != 3 ||
      line != errorLine(code, site)) {
    return "malformed error line: " + line;
  }
  if (code % 256 != exitStatus) return "error code does not match the exit status";
  const bool lineSite = site >= 0x281 && site <= 0x28F;
  const bool valueSite = site >= 0x301 && site <= 0x30F;
  if ((lineSite && site - 0x280 != promptCount) || (valueSite && site - 0x300 != promptCount)) {
    return "error site names another prompt than the last one written";
  }
  const bool engineSite = site >= 0x1101 && site <= 0x16FF;
  if (engineSite) {
    if (promptCount != 15) return "computation failed before the dialogue ended";
    if (code != 200 && code != 205 && code != 207) return "engine site with a console code";
  } else if (code == 200 || code == 207) {
    return "division or invalid operation outside the engine";
  }
  return "";
}

}  // namespace korvanel::testing
