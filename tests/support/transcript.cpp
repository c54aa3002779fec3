// SPDX-License-Identifier: Apache-2.0
#include "tests/support/transcript.h"

#include <cstdio>

namespace korvanel::testing {

std::string allPrompts() {
  return "Gam1 [KN/mc]  : Gam2 [KN/mc]  : GamW [KN/mc]  : omega [gradi] : "
         "ko            : ni [Poisson]  : eccentr. [m]  : V  [KN]       : "
         "H  [KN]       : Fi [gradi]    : Zw [metri]    : B  [metri]    : "
         "D  [metri]    : C             : B su L        : ";
}

std::string errorLine(int code, unsigned site) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %3d at %08X\r\n", code, site);
  return line;
}

}  // namespace korvanel::testing
