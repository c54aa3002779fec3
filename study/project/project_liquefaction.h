// SPDX-License-Identifier: Apache-2.0
// The in-situ test files of a project's liquefaction check.
#pragma once

#include <string>
#include <vector>

#include "study/design/liquefaction.h"

namespace korvanel::study {

// The readings of a CPT or SPT file's text `bytes`, named `name` in the
// messages. Returns false with `message` set, "name:line: ...", for a line
// that is not a reading (or the one header), a value out of its range, a
// depth that does not increase, more than 100000 readings, or none.
bool readTestText(const std::string& name, const std::string& bytes, PenetrationTest test,
                  std::vector<TestReading>& readings, std::string& message);
// The same from the file at `path` (at most 1 MiB), its bytes kept.
bool readTestFile(const std::string& path, const std::string& name, PenetrationTest test, std::string& bytes,
                  std::vector<TestReading>& readings, std::string& message);

}  // namespace korvanel::study
