// SPDX-License-Identifier: Apache-2.0
#include "study/core/case_file.h"

#include <algorithm>
#include <cerrno>

#include "console/console_error.h"
#include "console/console_input.h"
#include "model/fields.h"
#include "platform/files.h"
#include "runtime/sites.h"

namespace korvanel::study {
namespace {

// Whether the token of `in` was cut at the token limit: 64 bytes collected
// and the next byte still part of the number.
bool tokenWasCut(const ConsoleInput& in, const std::string& bytes) {
  if (in.lastToken().size() < kTokenCapacity) return false;
  const std::uint64_t next = in.lastTokenOffset() + kTokenCapacity;
  if (next >= bytes.size()) return false;
  const auto c = static_cast<unsigned char>(bytes[next]);
  return c > ' ' && c != kEndOfInputByte;
}

// Whether anything but blanks follows the line of the last value, before the
// end of the input (a byte 26 ends it as it ends the calculator's).
bool hasExtraLines(const ConsoleInput& in, const std::string& bytes) {
  const std::size_t lineEnd = bytes.find('\n', static_cast<std::size_t>(in.lastTokenOffset()));
  if (lineEnd == std::string::npos) return false;
  for (std::size_t i = lineEnd + 1; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == kEndOfInputByte) return false;
    if (c > ' ') return true;
  }
  return false;
}

}  // namespace

bool readCaseText(const std::string& name, const std::string& bytes, CaseFile& out, std::string& message) {
  out = CaseFile{};
  out.name = name;
  ConsoleInput in = ConsoleInput::fromMemory(bytes);
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    pendingIoError = 0;
    resetFloatState();
    setFloatSite(inputReadSite(i));
    const std::uint64_t tokensBefore = in.tokenCount();
    const double value = store(in.readNumber());
    if (const FloatFailure failure = floatFailure(); failure.code != 0) {
      out.readFailure = failure;
      out.inputsRead = static_cast<int>(i);
      resetFloatState();
      return true;
    }
    if (pendingIoError == kCodeMalformedNumber) {
      pendingIoError = 0;
      const auto offset = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(in.lastTokenOffset(), bytes.size()));
      const auto line = 1 + std::count(bytes.begin(), bytes.begin() + offset, '\n');
      message = name + ":" + std::to_string(line) + ": malformed number '" + std::string(in.lastToken()) +
                "' for " + std::string(kInputFields[i].name);
      return false;
    }
    if (in.tokenCount() == tokensBefore) {
      if (!hasWarning(out.warnings, Warning::kMissingValues)) appendWarning(out.warnings, Warning::kMissingValues);
    } else if (tokenWasCut(in, bytes)) {
      appendWarning(out.warnings, Warning::kLongNumber, kInputFields[i].name);
    }
    out.input.*kInputFields[i].member = value;
    in.skipLine();
  }
  if (in.tokenCount() == kInputFields.size() && hasExtraLines(in, bytes)) appendWarning(out.warnings, Warning::kExtraLines);
  return true;
}

bool readCaseFile(const std::string& path, CaseFile& out, std::string& message) {
  std::string bytes;
  if (const int failed = platform::readWholeFile(path, kLargestCaseFile, bytes); failed != 0) {
    message = path + ": cannot read: " +
              (failed == EFBIG ? std::string("larger than 1 MiB, not a case file") : platform::errorText(failed));
    return false;
  }
  if (!readCaseText(path, bytes, out, message)) return false;
  out.bytes = std::move(bytes);
  return true;
}

}  // namespace korvanel::study
