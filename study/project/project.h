// SPDX-License-Identifier: Apache-2.0
// Project files: the design as the engineer has it, in TOML. The soil and
// the foundation, the load cases at the base (G1, G2, variable Q with their
// category, seismic E), the seismic site, and the choices of the check.
//
//   [project]     name                        (optional: the rows' case name)
//   [soil]        Gam1 Gam2 GamW omega ko ni Fi C Zw, cu (optional)
//   [foundation]  B D, BsuL (optional, 0: a strip), thickness and gamma_c
//                 (optional: the footing's own weight); L and depth_factors
//                 (an isolated footing B x L)
//   [[load]]      name kind (G1|G2|Q|E), V, H and M (or h: M = H h), or on
//                 an isolated footing H_B H_L M_B M_L, direction (E: B or L),
//                 category (Q), psi0 psi1 psi2 (Q, optional), source (G1,
//                 G2, optional: the loads of one source share their factor)
//   [actions]     V H ecc, V_shares H_shares: the calculator's resultant with
//                 the shares of G1, G2 and Q, instead of [[load]] (the form a
//                 case file converts to)
//   [seismic]     ag F0 Tc_star subsoil topography, beta_s (optional); or
//                 kh, kv (optional)
//   [check]       code or factors, base_friction, analysis, interface_gap, psi,
//                 structure (footing | retaining-wall), bearing_method
//   [[layer]]     name material (coarse|fine) thickness gamma gamma_sat, and as
//                 the methods need: E nu, E_oed, Cc Cr e0 sigma_p|OCR, cv
//                 drainage, qc; Fi C (the top layer: the bearing engine's)
//   [settlement]  s_adm, methods, influence_fraction, sublayer, rigid_base,
//                 creep_years, times
//
// Every key, its unit and its default are in the manual page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/core/case_file.h"
#include "study/design/combinations.h"
#include "study/design/liquefaction.h"
#include "study/design/project_check.h"
#include "study/design/seismic.h"
#include "study/design/settlement.h"
#include "study/project/project_text.h"

namespace korvanel::study {

struct ProjectCheck {
  std::string code;     // a built-in code
  std::string factors;  // or a factors file, relative to the project file's folder
  std::string factorsAsWritten;  // the file's name as the project file writes it
  std::string baseFriction;
  std::string analysis;
  std::optional<bool> interfaceGap;
  std::optional<PsiTable> psi;
  bool retainingWall = false;  // structure = "retaining-wall" (default "footing")
  long structureLine = 0;
  // An isolated footing's method: "vesic" or "en1997-annex-d"; empty, the
  // code's own (Annex D under EN 1997-1, Vesic otherwise).
  std::string bearingMethod;
  long bearingMethodLine = 0;
  // The line of each key given, for messages.
  long codeLine = 0, factorsLine = 0, baseFrictionLine = 0, analysisLine = 0;
};

// What the report says of the design in the designer's own words: the
// geotechnical model, how the characteristic values were chosen, and the
// motivated judgement of the results' acceptability. Empty when not given.
struct ProjectModel {
  std::string description, characteristicValues, judgement;
};

struct Project {
  std::string path;  // as given on the command line
  std::string site, designer;  // [project]: the report's cover, unless the command line names them
  ProjectModel model;
  // The soil and foundation as a case (V, H and ecc from [actions], else 0),
  // with cu; its name is the project's name, and its bytes the file's.
  CaseFile caseFile;
  std::vector<LoadCase> loads;
  std::vector<long> loadLines;  // the line of each [[load]] table, for messages
  std::vector<bool> psiGiven;   // whether each load gives its own psi
  // [foundation] thickness and gamma_c: the footing's own weight, a load of
  // its own formed at each width; nothing when V already includes it.
  std::optional<FootingWeight> footingWeight;
  // [foundation] L: an isolated footing B x L (B <= L), with or without the
  // depth factors; nothing for a strip.
  std::optional<double> length;
  bool depthFactors = false;
  long lengthLine = 0, depthFactorsLine = 0;
  bool hasActions = false;  // [actions] instead of [[load]]
  std::vector<std::string> actions;  // "V:G1=0.7,Q=0.3", as --actions reads them
  std::vector<std::string> actionsFrom;  // where each was given: "p.toml:14: actions.V_shares"
  std::optional<SeismicSite> seismic;
  ProjectCheck check;
  // The layered soil under the base and the serviceability check, when the
  // file gives them (the one comes with the other).
  std::vector<Layer> layers;
  std::vector<long> layerLines;
  std::optional<SettlementOptions> settlement;
  // [liquefaction]: the check of the site, its test file as written, where
  // it was read from, and the file's bytes (for its SHA-256).
  std::optional<LiquefactionOptions> liquefaction;
  std::string liquefactionFile, liquefactionPath, liquefactionBytes;
  long liquefactionLine = 0;
};

// Whether `path` names a project file rather than a case file: its name
// ends in ".toml", in any case.
bool isProjectPath(std::string_view path);

// Reads the project file at `path`. Returns false with `message` set, one
// line naming the file, the line and the key: a file that cannot be read,
// malformed TOML, an unknown key, a value of the wrong type or out of its
// range, a missing required value.
bool readProjectFile(const std::string& path, Project& out, std::string& message);
bool readProjectText(const std::string& path, const std::string& bytes, Project& out, std::string& message);

// The psi of each variable action, from its category in `table` unless the
// load gives its own. Returns false with `message` for a category not in the
// table, or one it leaves to the designer without psi given.
bool resolvePsi(Project& project, PsiTable table, std::string& message);

// The project file equivalent to the case file `c` (read whole): its soil,
// foundation and resultant, the shares of `actions` and the code, if given.
std::string projectToml(const CaseFile& c, const std::vector<std::string>& actions, const std::string& code);

}  // namespace korvanel::study
