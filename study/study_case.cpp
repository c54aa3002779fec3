/*
 * Turns the text of a case into a CaseFile by passing its bytes through the console reader, one
 * line per entry of kInputFields. readCaseFile loads the bytes under a size bound and leaves the
 * parsing to readCaseText. Two outcomes are kept apart: a value that fails to be stored is
 * recorded in the CaseFile, which still counts as read, while a malformed number or an unreadable
 * source returns false with a message.
 */
#include "study/study_case.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/console_error.h"
#include "console/console_input.h"
#include "platform/files.h"
#include "runtime/sites.h"
#include "study/study_fields.h"

namespace korvanel::study {
namespace {

constexpr std::size_t kLargestCaseFile = std::size_t{256} << 20;

}  // namespace

bool readCaseText(const std::string& name, const std::string& bytes, CaseFile& out, std::string& message) {
  out = CaseFile{};
  out.name = name;
  ConsoleInput in = ConsoleInput::fromMemory(bytes);
  for (std::size_t i = 0; i < kInputFields.size(); ++i) {
    // Cleared for each field, so that the tests below see this field's outcome only.
    pendingIoError = 0;
    resetFloatState();
    const int prompt = static_cast<int>(i) + 1;
    setFloatSite(site::promptValue(prompt));
    const double value = store(in.readNumber());
    if (const FloatFailure failure = floatFailure(); failure.code != 0) {
      out.readFailure = failure;
      // A failure at the fourth prompt (i = 3) leaves three usable inputs.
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
    out.input.*kInputFields[i].member = value;
    // Drops the rest of the line, so text after the number is not taken for the next field.
    in.skipLine();
  }
  return true;
}

bool readCaseFile(const std::string& path, CaseFile& out, std::string& message) {
  std::string bytes;
  // A case is fifteen short lines; the bound only keeps an endless source
  // (a device, a runaway pipe) from taking all memory.
  if (const int failed = platform::readWholeFile(path, kLargestCaseFile, bytes); failed != 0) {
    message = path + ": cannot read: " +
              (failed == EFBIG ? std::string("larger than 256 MiB, not a case file") : platform::errorText(failed));
    return false;
  }
  return readCaseText(path, bytes, out, message);
}

}  // namespace korvanel::study
