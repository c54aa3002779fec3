// SPDX-License-Identifier: Apache-2.0
#include "study/project/project_keys.h"

namespace korvanel::study {
namespace {

// Units per metre of footing; angles in degrees.
constexpr ProjectKeyItem kItems[] = {
    {"project", false, {{"name", KeyKind::kText, KeyNeed::kOptional}},
     R"(the name in the CSV's
.Cm case
column (default: the file's path).)"},
    {"project", false, {
      {"site", KeyKind::kText, KeyNeed::kOptional},
      {"designer", KeyKind::kText, KeyNeed::kOptional}},
     R"(the report's cover.)"},
    {"model", false, {
      {"description", KeyKind::kText, KeyNeed::kOptional},
      {"characteristic_values", KeyKind::kText, KeyNeed::kOptional},
      {"judgement", KeyKind::kText, KeyNeed::kOptional}},
     R"(the designer's own words in the report: the geotechnical model, how the
characteristic values were chosen, and the motivated judgement of the
results' acceptability (non-empty texts; a blank line starts a paragraph).)"},
    {"soil", false, {{"Gam1", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(unit weight above the base, kN/m\(ua3, at least 0 (required).)"},
    {"soil", false, {{"Gam2", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(unit weight below the base, kN/m\(ua3, at least 0 (required).)"},
    {"soil", false, {{"GamW", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(unit weight of water, kN/m\(ua3, from 9 to 11 (required; 9.81: a value in
t/m\(ua3 is refused).)"},
    {"soil", false, {{"omega", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(inclination of the ground surface, at least 0 and below 45 (required).)"},
    {"soil", false, {{"ko", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(earth pressure at rest (required).)"},
    {"soil", false, {{"ni", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(Poisson's ratio (required).)"},
    {"soil", false, {{"Fi", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(friction angle (required).)"},
    {"soil", false, {{"C", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(cohesion, kPa (required).)"},
    {"soil", false, {{"Zw", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(depth of the water table below the ground surface, m (required).)"},
    {"soil", false, {{"cu", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(undrained strength, kPa (optional; the undrained analysis needs it).)"},
    {"foundation", false, {{"B", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(width, m (required).)"},
    {"foundation", false, {{"D", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(depth of the base, m, at least 0 (required).)"},
    {"foundation", false, {{"BsuL", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(ratio of width to length (default 0, a strip).)"},
    {"foundation", false, {{"L", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(length, m, at least B: an isolated footing B \(mu L (L = B: a square),
with the loads in two directions (H_B, H_L, M_B, M_L) and the rectangle's
bearing, sliding and settlement (default: a strip).)"},
    {"foundation", false, {{"depth_factors", KeyKind::kBoolean, KeyNeed::kOptional}},
     R"(an isolated footing's: true takes the depth factors of Vesic (1975) after
Brinch Hansen (1970); default false, the cautious choice of EN 1997-1 Annex D,
which has none: the strength of the soil above the base is not counted.)"},
    {"foundation", false, {
      {"thickness", KeyKind::kNumber, KeyNeed::kOptional},
      {"gamma_c", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the footing's thickness, m (> 0, at most D), and unit weight, kN/m\(ua3
(default 25): the weight of the footing, gamma_c B t, and of the soil on it,
Gam1 B (D \- t), become the permanent load
.Cm footing-weight
(G1, a source of its own), formed at each width (times L on an isolated
footing).
Without them the loads' V must include that weight (warning
.Cm footing-weight-in-V ) .)"},
    {"load", true, {{"name", KeyKind::kText, KeyNeed::kRequired}},
     R"(the load case's name: 1 to 32 letters, digits,
.Sq - ,
.Sq _
or
.Sq \&.
(required, unique).)"},
    {"load", true, {{"kind", KeyKind::kText, KeyNeed::kRequired}},
     R"(.Cm G1
(structural permanent),
.Cm G2
(non-structural permanent),
.Cm Q
(variable) or
.Cm E
(seismic, at most one; on an isolated footing one, or one along B and one
along L) (required).)"},
    {"load", true, {{"category", KeyKind::kText, KeyNeed::kConditional}},
     R"(of a Q: A to H, I, K (NTC 2018 Tab.\& 2.5.I), wind, snow, snow-high (above
1000 m), thermal (required for Q, refused for the others).)"},
    {"load", true, {{"source", KeyKind::kText, KeyNeed::kOptional}},
     R"(of a G1 or G2: the physical source the load comes from (a name as above); the
loads of one source take the same side, unfavourable or favourable (EN 1990
A1.3.1(4)). Default: the load is a source of its own.)"},
    {"load", true, {{"V", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(vertical force, kN/m, downwards positive (required; kN on an isolated footing).)"},
    {"load", true, {{"H", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(horizontal force, kN/m (default 0).)"},
    {"load", true, {{"M", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(moment about the base centre line, kNm/m (default 0).)"},
    {"load", true, {{"h", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(height of H above the base, m: M = H h (instead of M).)"},
    {"load", true, {
      {"H_B", KeyKind::kNumber, KeyNeed::kOptional},
      {"H_L", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(on an isolated footing, instead of H: the horizontal forces along B and
along L, kN (default 0).)"},
    {"load", true, {
      {"M_B", KeyKind::kNumber, KeyNeed::kOptional},
      {"M_L", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(on an isolated footing, instead of M: the moments, kNm, about the base's
centre line parallel to L (M_B, positive where it moves the resultant
towards +B: e_B = M_B / V) and about the one parallel to B (M_L, towards +L:
e_L = M_L / V) (default 0).)"},
    {"load", true, {{"direction", KeyKind::kText, KeyNeed::kOptional}},
     R"(of an E on an isolated footing: B or L, the structural model's analysis
with the earthquake along that side; one E of each direction are combined
by the 100/30 rule (NTC 2018 \(sc7.3.5), every sign; without it, one E is
the whole seismic action.)"},
    {"load", true, {
      {"psi0", KeyKind::kNumber, KeyNeed::kOptional},
      {"psi1", KeyKind::kNumber, KeyNeed::kOptional},
      {"psi2", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the load's own \(*q0, \(*q1, \(*q2, all three or none (a Q; required for NTC
categories I and K).)"},
    {"actions", false, {
      {"V", KeyKind::kNumber, KeyNeed::kRequired},
      {"H", KeyKind::kNumber, KeyNeed::kOptional},
      {"ecc", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the calculator's resultant, instead of
.Cm [[load]]
tables (H and ecc default 0).)"},
    {"actions", false, {
      {"V_shares", KeyKind::kText, KeyNeed::kOptional},
      {"H_shares", KeyKind::kText, KeyNeed::kOptional}},
     R"(the shares of G1, G2 and Q, as
.Fl -actions
takes them ("G1=0.7,Q=0.3").)"},
    {"seismic", false, {{"ag", KeyKind::kNumber, KeyNeed::kConditional}},
     R"(a_g / g at the SLV (required unless kh).)"},
    {"seismic", false, {{"F0", KeyKind::kNumber, KeyNeed::kConditional}},
     R"(the spectrum's amplification F0 (required unless kh).)"},
    {"seismic", false, {{"Tc_star", KeyKind::kNumber, KeyNeed::kConditional}},
     R"(T*c, s (required unless kh; reported).)"},
    {"seismic", false, {{"subsoil", KeyKind::kText, KeyNeed::kConditional}},
     R"(subsoil category A to E, NTC 2018 Tab.\& 3.2.IV (required unless kh).)"},
    {"seismic", false, {{"topography", KeyKind::kText, KeyNeed::kConditional}},
     R"(topographic category T1 to T4, Tab.\& 3.2.V (required unless kh).)"},
    {"seismic", false, {{"beta_s", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(\(*b_s (default 0.38, Tab.\& 7.11.I at the SLV).)"},
    {"seismic", false, {{"kh", KeyKind::kNumber, KeyNeed::kOptional}, {"kv", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the seismic coefficients given directly, instead of the site (kv default
0.5 kh).)"},
    {"seismic", false, {{"VN", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the nominal life V_N in years (NTC 2018 \(sc2.4.1): with it the report gives
V_R = V_N C_U (at least 35 years) and the return period
T_R = \-V_R / ln(1 \- P_VR) that ag, F0 and Tc_star are for.)"},
    {"seismic", false, {{"CU", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the class coefficient C_U: 0.7, 1, 1.5 or 2 (Tab.\& 2.4.II; default 1).)"},
    {"seismic", false, {{"PVR", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the probability of exceedance in V_R (default 0.10, the SLV of Tab.\& 3.2.I).)"},
    {"check", false, {{"code", KeyKind::kText, KeyNeed::kOptional}},
     R"(ntc2018, ec7-da1, ec7-da2 or ec7-da3.)"},
    {"check", false, {{"factors", KeyKind::kText, KeyNeed::kOptional}},
     R"(a factors file (JSON), instead of code.)"},
    {"check", false, {{"base_friction", KeyKind::kNumberOrText, KeyNeed::kOptional}},
     R"(k of sliding, a number or a fraction ("2/3") (default 1).)"},
    {"check", false, {{"analysis", KeyKind::kText, KeyNeed::kOptional}},
     R"(drained, undrained or both (default drained).)"},
    {"check", false, {{"interface_gap", KeyKind::kBoolean, KeyNeed::kOptional}},
     R"(false: undrained sliding without the cap 0.4 V_d (default true).)"},
    {"check", false, {{"bearing_method", KeyKind::kText, KeyNeed::kOptional}},
     R"(an isolated footing's bearing resistance: vesic (Vesic 1975) or
en1997-annex-d (EN 1997-1 Annex D) (default: en1997-annex-d under the EN
1997-1 codes, vesic otherwise).)"},
    {"check", false, {{"psi", KeyKind::kText, KeyNeed::kOptional}},
     R"(the table of \(*q: ntc2018 or en1990 (default: en1990 under the EN 1997-1 codes,
ntc2018 otherwise).)"},
    {"check", false, {{"structure", KeyKind::kText, KeyNeed::kOptional}},
     R"(footing (the default) or retaining-wall: the base of a retaining wall, with
the resistances of NTC 2018 Tab.\& 6.5.I (bearing 1.4, sliding 1.1) and
Tab.\& 7.11.III under SLV (1.2, 1.0), and the overturning check (EQU); with a
factors file it is refused.)"},
    {"layer", true, {{"name", KeyKind::kText, KeyNeed::kRequired}, {"material", KeyKind::kText, KeyNeed::kRequired}},
     R"(the layer's name, and coarse or fine (required); the layers lie from the base
down.)"},
    {"layer", true, {
      {"thickness", KeyKind::kNumber, KeyNeed::kRequired},
      {"gamma", KeyKind::kNumber, KeyNeed::kRequired},
      {"gamma_sat", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(m, and kN/m\(ua3 above and below the water table (required, > 0; both above
GamW in a layer the water table reaches).)"},
    {"layer", true, {{"E", KeyKind::kNumber, KeyNeed::kOptional}, {"nu", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(drained modulus, kPa, and Poisson's ratio (the elastic method).)"},
    {"layer", true, {{"E_oed", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(oedometric modulus, kPa (the oedometric method; or a fine layer's
consolidation).)"},
    {"layer", true, {
      {"Cc", KeyKind::kNumber, KeyNeed::kOptional},
      {"Cr", KeyKind::kNumber, KeyNeed::kOptional},
      {"e0", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(compression and recompression indices and void ratio (a fine layer's
consolidation in the e\(enlog \(*s\(fm form; not with E_oed).)"},
    {"layer", true, {
      {"sigma_p", KeyKind::kNumber, KeyNeed::kOptional},
      {"OCR", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(preconsolidation pressure, kPa, at least \(*s\(fm_v0 at the layer's top, or the
overconsolidation ratio, at least 1 (one of them).)"},
    {"layer", true, {
      {"cv", KeyKind::kNumber, KeyNeed::kOptional},
      {"drainage", KeyKind::kText, KeyNeed::kConditional}},
     R"(coefficient of consolidation, m\(ua2/year, and the faces drained, one or two
(the time of consolidation).)"},
    {"layer", true, {{"qc", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(CPT cone resistance, kPa (Schmertmann's E = 3.5 qc).)"},
    {"layer", true, {{"E_u", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(a fine layer's undrained modulus, kPa: its immediate settlement at constant
volume (plane strain, \(*n = 0.5), added to s_immediate.)"},
    {"layer", true, {{"Fi", KeyKind::kNumber, KeyNeed::kOptional}, {"C", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the drained strength, degrees (0 up to 90) and kPa (at least 0): the top
layer's must be [soil] Fi and C (its gamma must be Gam2); a layer below it
that gives them is checked for bearing as a weaker layer.)"},
    {"layer", true, {{"cu", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(a fine layer's undrained strength, kPa (> 0): the top layer's must be [soil]
cu; a layer below it is checked for undrained bearing as a weaker layer.)"},
    {"liquefaction", false, {{"Mw", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(the moment magnitude of the site's disaggregation at the SLV (required).)"},
    {"liquefaction", false, {{"cpt", KeyKind::kText, KeyNeed::kConditional}, {"spt", KeyKind::kText, KeyNeed::kConditional}},
     R"(the in-situ test, a file beside the project file (one of them): a CPT's
readings depth (m), q_c (MPa), f_s (kPa) and optionally u_2 (kPa), or an
SPT's depth (m), N, FC (%), a reading a line, comma-separated, with an
optional header line and '#' comments; at most 1 MiB and 100000 readings.)"},
    {"liquefaction", false, {{"area_ratio", KeyKind::kNumber, KeyNeed::kOptional}, {"C_FC", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(a CPT's cone net area ratio a (default 0.8; q_t = q_c + (1 \- a) u_2) and the
fines correlation's C_FC (default 0, Boulanger and Idriss 2014; \(+-0.29 with
site data).)"},
    {"liquefaction", false, {{"energy_ratio", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(an SPT's hammer energy ratio ER, % (default 60).)"},
    {"liquefaction", false, {
      {"CB", KeyKind::kNumber, KeyNeed::kOptional},
      {"CS", KeyKind::kNumber, KeyNeed::kOptional},
      {"rod_stick_up", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(an SPT's borehole and sampler corrections C_B and C_S (default 1), and the
rod above the ground surface, m (default 0: C_R by the rod length, Youd et
al. 2001).)"},
    {"liquefaction", false, {{"max_gap", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the longest gap the readings may leave, m, over the saturated depths from the
water table (or the base, the deeper) to 20 m below the ground surface (or
the layers' bottom); where they leave a longer one the check is not complete
and the SLV combinations fail
.Cm ( liquefaction-not-covered ) ;
default 0.2 for a CPT, 3 for an SPT.)"},
    {"liquefaction", false, {{"s_adm", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the admissible reconsolidation settlement after the earthquake, m (default
[settlement] s_adm); above it the SLV combinations fail
.Cm ( liquefaction-settlement ) .)"},
    {"liquefaction", false, {{"fs_min", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the least safety factor FS_L against liquefaction (default 1.25,
Circolare 2019 C7.11.3.4.3).)"},
    {"settlement", false, {{"s_adm", KeyKind::kNumber, KeyNeed::kRequired}},
     R"(the admissible settlement, m (required; no default; at most 0.5 m).)"},
    {"settlement", false, {{"methods", KeyKind::kTextList, KeyNeed::kOptional}},
     R"(of the immediate settlement: oedometric, elastic, schmertmann (default
["oedometric"]).)"},
    {"settlement", false, {{"influence_fraction", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the influence depth ends where \(*D\(*s_z = fraction \(*s\(fm_v0 (default 0.2;
0 < fraction < 1).)"},
    {"settlement", false, {{"sublayer", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(the e\(enlog sub-layers' thickness, m (default 0.25).)"},
    {"settlement", false, {{"rigid_base", KeyKind::kBoolean, KeyNeed::kOptional}},
     R"(true: the elastic method down to the last layer (default false: the influence
depth).)"},
    {"settlement", false, {{"creep_years", KeyKind::kNumber, KeyNeed::kOptional}},
     R"(Schmertmann's C2 time, years (default 0.1: C2 = 1).)"},
    {"settlement", false, {{"times", KeyKind::kNumberList, KeyNeed::kOptional}},
     R"(years at which the settlement in time is reported.)"},

};

}  // namespace

std::span<const ProjectKeyItem> projectKeyItems() { return kItems; }

std::set<std::string> projectTables() {
  std::set<std::string> tables;
  for (const ProjectKeyItem& item : kItems) tables.emplace(item.table);
  return tables;
}

std::set<std::string> projectKeysOf(std::string_view table) {
  std::set<std::string> keys;
  for (const ProjectKeyItem& item : kItems) {
    if (item.table != table) continue;
    for (const ProjectKey& key : item.keys) {
      if (!key.name.empty()) keys.emplace(key.name);
    }
  }
  return keys;
}

std::string projectKeysManual() {
  std::string out;
  for (const ProjectKeyItem& item : kItems) {
    out += ".It Cm ";
    out += item.arrayOfTables ? "[[" : "[";
    out += item.table;
    out += item.arrayOfTables ? "]] " : "] ";
    bool first = true;
    for (const ProjectKey& key : item.keys) {
      if (key.name.empty()) continue;
      out += first ? "" : " , ";
      out += key.name;
      first = false;
    }
    out += "\n";
    out += item.manual;
    out += "\n";
  }
  return out;
}

}  // namespace korvanel::study
