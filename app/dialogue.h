// SPDX-License-Identifier: Apache-2.0
// The heading and the fifteen prompts that fill a FoundationCase.
#pragma once

#include <string_view>

#include "model/foundation_case.h"
#include "console/console_error.h"

namespace korvanel {

// Writes the empty line, the banner and the empty line.
RunStop writeHeading();

// One dialogue step for prompt `number` (1-based): writes the prompt, reads one
// number, discards the rest of its line; stores the value rounded to double.
RunStop askValue(std::string_view prompt, int number, double& value);

// Asks the fifteen values in the order of kInputFields, storing each as soon as it is read.
RunStop askFoundationCase(FoundationCase& input);

}  // namespace korvanel
