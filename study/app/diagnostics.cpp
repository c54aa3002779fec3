// SPDX-License-Identifier: Apache-2.0
#include "study/app/diagnostics.h"

#include <cstdio>

#include "platform/files.h"
#include "study/output/output_file.h"

namespace korvanel::study {

void say(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str()); }

int finish(const Status& status) {
  if (status.readerGone) {
    removeTemporaryFilesNow();
    platform::endAfterBrokenPipe();
  }
  if (!status.message.empty()) say(status.message);
  return status.code;
}

}  // namespace korvanel::study
