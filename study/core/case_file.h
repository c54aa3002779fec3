// SPDX-License-Identifier: Apache-2.0
// Case files: the fifteen answers of a run, one per line, read exactly as the
// calculator reads them from standard input.
#pragma once

#include "study/core/warnings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/foundation_case.h"
#include "runtime/checked.h"

namespace korvanel::study {

// Larger than any case file (fifteen short lines with their labels); the
// bound keeps an endless source (/dev/zero, a runaway pipe) from being read.
inline constexpr std::size_t kLargestCaseFile = std::size_t{1} << 20;

struct CaseFile {
  std::string name;  // as given on the command line; "-" for standard input
  FoundationCase input;
  // A value that cannot be stored (1e400) fails as it would at its prompt:
  // code 205 at that prompt's site; the inputs from it on are not read.
  FloatFailure readFailure;
  int inputsRead = 15;
  // What the calculator reads without a word but the engineer should know:
  // "missing-values" (the input ends before the fifteenth number: the rest
  // are 0), "extra-lines" (non-blank lines after the fifteenth value), and
  // "long-number:FIELD" (a number cut at the 64-byte token limit and read as
  // its first 64 bytes). ';'-separated.
  std::string warnings;
  std::string bytes;  // the file as read, for the calculation report
  // The undrained strength, which a project file's [soil] may give and a
  // case file never holds.
  std::optional<double> cu;
};

// Reads `path` ("-": standard input) with the calculator's number reader:
// blanks and empty lines skipped, anything after the number and a blank
// ignored, byte 26 or the end of the file ends the input (the values not
// given are 0). Returns false with `message` set ("FILE: cannot read: ...",
// "FILE:LINE: malformed number 'TEXT' for FIELD") when the case cannot be used.
bool readCaseFile(const std::string& path, CaseFile& out, std::string& message);

// The same, on bytes already in memory.
bool readCaseText(const std::string& name, const std::string& bytes, CaseFile& out, std::string& message);

}  // namespace korvanel::study
