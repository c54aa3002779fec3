// SPDX-License-Identifier: Apache-2.0
// The engine's rectangular footing on cases read from standard input, one a
// line: method (vesic, annex-d, or undrained, whose C is c_u), depth factors
// (0 or 1), then Gam1 Gam2 GamW omega Fi Zw B D C L V H_B H_L e_B e_L. Writes each result field with
// 17 significant digits, or the failure's code and site, for
// rectangular_mpmath.py to compare with its own transcription.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/rectangular.h"

int main() {
  using korvanel::RectangularCase;
  using korvanel::RectangularMethod;
  using korvanel::RectangularResults;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string method;
    int depth = 0;
    RectangularCase c;
    korvanel::FoundationCase& s = c.soil;
    if (!(in >> method >> depth >> s.Gam1 >> s.Gam2 >> s.GamW >> s.omega >> s.Fi >> s.Zw >> s.B >> s.D >> s.C >> c.L >>
          c.V >> c.HB >> c.HL >> c.eB >> c.eL)) {
      std::fprintf(stderr, "rectangular_cases: cannot read '%s'\n", line.c_str());
      return 2;
    }
    c.method = method == "annex-d" ? RectangularMethod::kAnnexD : RectangularMethod::kVesic;
    c.depthFactors = depth != 0;
    RectangularResults r;
    const korvanel::FloatFailure f = method == "undrained" ? korvanel::computeRectangularUndrainedResults(c, s.C, r)
                                                           : korvanel::computeRectangularResults(c, r);
    if (f.code != 0) {
      std::printf("failure %d %x\n", f.code, static_cast<unsigned>(f.site));
      continue;
    }
    std::printf("Bp %.17g Lp %.17g Ap %.17g turned %d Nq %.17g Nc %.17g Ng %.17g sq %.17g sc %.17g sg %.17g "
                "dq %.17g dc %.17g dg %.17g H %.17g m %.17g iq %.17g ic %.17g ig %.17g bq %.17g bc %.17g bg %.17g "
                "Qlim %.17g Qese %.17g\n",
                r.Bp, r.Lp, r.Ap, r.turned ? 1 : 0, r.Nq, r.Nc, r.Ng, r.sq, r.sc, r.sg, r.dq, r.dc, r.dg, r.H, r.m, r.iq,
                r.ic, r.ig, r.bq, r.bc, r.bg, r.Qlim, r.Qese);
  }
  return 0;
}
