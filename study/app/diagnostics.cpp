// SPDX-License-Identifier: Apache-2.0
#include "study/app/diagnostics.h"

#include <cstdio>

#include "platform/files.h"
#include "study/output/output_file.h"
#include "study/project/project_text.h"

namespace korvanel::study {

// Every message is escaped here, whatever it quotes: a control character
// from a file, a key or the command line (ESC erasing the line, BEL) reaches
// the terminal as \uXXXX. Text already escaped has no control left to
// escape, so a message escaped where it was formed comes out the same.
void say(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, printable(message).c_str());
}

int finish(const Status& status) {
  if (status.readerGone) {
    removeTemporaryFilesNow();
    platform::endAfterBrokenPipe();
  }
  if (!status.message.empty()) say(status.message);
  return status.code;
}

}  // namespace korvanel::study
