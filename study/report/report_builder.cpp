// SPDX-License-Identifier: Apache-2.0
// The report's frame: the order of its sections, the cover, the date in words and the
// signature; the names of codes, combinations and reasons every section uses.
#include "study/report/report_builder.h"

namespace korvanel::study::report {

Document Report::build() {
  cover();
  scope();
  model();
  method();
  if (in_.project) {
    actions();
    if (in_.project->seismic) seismic();
    projectChecks();
    if (in_.project->settlement) settlements();
  } else {
    characteristicComparison();
    if (in_.undrained) undrainedComparison();
    if (in_.limitStates) checks();
  }
  if (in_.reliability) reliability();
  if (in_.chartSvg) charts();
  judgement();
  program();
  warnings();
  validation();
  signature();
  // The cross-references to the program's section, now that it is numbered.
  const std::string number = std::to_string(programSection_);
  const auto resolve = [&](std::string& text) {
    for (std::size_t at = text.find(kProgramSection); at != std::string::npos; at = text.find(kProgramSection, at)) {
      text.replace(at, kProgramSection.size(), number);
    }
  };
  for (Block& b : doc_.blocks) {
    resolve(b.text);
    resolve(b.table.caption);
    resolve(b.table.note);
    for (std::string& h : b.table.head) resolve(h);
    for (auto& row : b.table.rows) {
      for (Cell& c : row) resolve(c.text);
    }
  }
  return std::move(doc_);
}

void Report::cover() {
  doc_.language = italian() ? "it" : "en";
  doc_.title = in_.title;
  doc_.kind = t({"RELAZIONE DI CALCOLO GEOTECNICA", "GEOTECHNICAL CALCULATION REPORT"});
  doc_.subtitle = isolated() ? t({"Plinto di fondazione (fondazione superficiale isolata): carico limite e verifiche",
                                  "Isolated pad footing: bearing resistance and checks"})
                             : t({"Fondazione superficiale nastriforme: carico limite e verifiche",
                                  "Shallow strip foundation: bearing resistance and checks"});
  const auto line = [&](const Text& label, const std::string& value) {
    doc_.cover.emplace_back(t(label), value.empty() ? "\u2013" : value);
  };
  line({"Progetto", "Project"}, in_.projectName);
  line({"Sito", "Site"}, in_.site);
  line({"Progettista", "Designer"}, in_.engineer);
  line({"Data", "Date"}, dateInWords(in_.date));
  line({"Norma", "Code"}, in_.limitStates ? codeName()
                                          : t({"nessuna: confronto con i valori caratteristici",
                                               "none: comparison with the characteristic values"}));
  line({"Codice di calcolo", "Program"}, in_.program + " " + in_.version);
  doc_.designer = in_.engineer;
  if (!italian()) {
    doc_.words = Words{"Table", "Figure", " (continued)", "Contents", "The designer", "Stamp", "Signature",
                       "Place and date: ", "Page", "of"};
  }
}

std::string Report::dateInWords(const std::string& iso) const {
  static constexpr Text kMonths[] = {
      {"gennaio", "January"}, {"febbraio", "February"}, {"marzo", "March"},     {"aprile", "April"},
      {"maggio", "May"},      {"giugno", "June"},       {"luglio", "July"},     {"agosto", "August"},
      {"settembre", "September"}, {"ottobre", "October"}, {"novembre", "November"}, {"dicembre", "December"}};
  const auto digits = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (iso[i] < '0' || iso[i] > '9') return -1;
      value = value * 10 + (iso[i] - '0');
    }
    return value;
  };
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return iso;
  const std::string dayText = std::to_string(day) + (day == 1 && italian() ? "\u00b0" : "");
  return dayText + " " + t(kMonths[month - 1]) + " " + iso.substr(0, 4);
}

void Report::signature() { add(BlockKind::kSignature, ""); }


std::string Report::codeName() const {
  if (!in_.limitStates) return "";
  if (!in_.factorsFile.empty()) return t({"coefficienti parziali dal file ", "partial factors from the file "}) + in_.factorsFile;
  const DesignCode& code = in_.limitStates->code;
  if (code.family != CodeFamily::kFile) return t({code.italian, code.english});
  return code.name;
}

std::string Report::reasonText(const std::string& failedAt, const FloatFailure& failure) const {
  // A sign refused is named only when the engine did not stop first.
  const CheckFailureInfo* reason = findCheckFailure(failedAt);
  const bool sign = reason != nullptr &&
                    (reason->failure == CheckFailure::kNegativeH || reason->failure == CheckFailure::kNegativeEcc);
  if (reason != nullptr && !sign) return t({reason->italian, reason->english});
  if (failedAt.rfind(kWeakerLayerFailurePrefix, 0) == 0) {
    const std::string where = failedAt.substr(kWeakerLayerFailurePrefix.size());
    return std::string(t({"carico limite dello strato pi\u00f9 debole non calcolabile (",
                          "the weaker layer's limit pressure cannot be computed ("})) +
           (where == checkFailureCode(CheckFailure::kKinematicFactorUndefined)
                ? std::string("k<sub>h</sub> \u2265 tan \u03c6")
                : escaped(where)) +
           ")";
  }
  if (failure.code != 0) {
    return std::string(t({"calcolo interrotto in ", "computation stopped at "})) + escaped(std::string(siteName(failure.site))) +
           t({" (codice ", " (code "}) + std::to_string(failure.code) + ")";
  }
  if (!failedAt.empty()) {
    const CheckFailureInfo& refused = checkFailureInfo(CheckFailure::kNegativeH);
    return t({refused.italian, refused.english});
  }
  return "";
}

std::string Report::combinationTitle(const CombinationResult& r) const {
  const std::vector<LoadCase>& loads = in_.project->loads;
  const std::string& name = r.combination.name;
  std::string out;
  switch (r.kind) {
    case CombinationKind::kSlu: out = combinationName(name.substr(0, name.find('/'))); break;
    case CombinationKind::kSlv: out = "SLV"; break;
    case CombinationKind::kEqu:
      out = std::string(r.seismicEqu ? "EQU (SLV)" : "EQU") +
            (r.edge > 0 ? t({", spigolo dal lato di M > 0", ", edge on the side of M > 0"})
                        : t({", spigolo dal lato di M < 0", ", edge on the side of M < 0"}));
      break;
    case CombinationKind::kSle:
      out = r.sle == SleKind::kCharacteristic ? t({"SLE caratteristica", "SLE characteristic"})
            : r.sle == SleKind::kFrequent     ? t({"SLE frequente", "SLE frequent"})
                                              : t({"SLE quasi permanente", "SLE quasi-permanent"});
      break;
  }
  std::vector<std::string> favourable, absent;
  std::string lead;
  bool permanent = false, allFavourable = true, variables = false;
  for (std::size_t i = 0; i < loads.size() && i < r.roles.size(); ++i) {
    const LoadCase& l = loads[i];
    const LoadRole role = r.roles[i];
    if (l.kind == LoadKind::kG1 || l.kind == LoadKind::kG2) {
      permanent = true;
      if (role == LoadRole::kFavourable) {
        const std::string label = l.source.empty() ? loadLabel(l) : l.source;
        if (std::find(favourable.begin(), favourable.end(), label) == favourable.end()) favourable.push_back(label);
      } else {
        allFavourable = false;
      }
    }
    if (l.kind == LoadKind::kQ) variables = true;
    if (role == LoadRole::kLeading) lead = l.name;
    if (role == LoadRole::kAbsent) absent.push_back(l.name);
    if ((role == LoadRole::kPositive || role == LoadRole::kNegative) && l.direction == SeismicDirection::kAll) {
      if (out.find(" E") == std::string::npos) out += role == LoadRole::kPositive ? ", E+" : ", E\u2212";
    }
  }
  if (r.kind == CombinationKind::kSlv) {
    // The 100/30 rule: the leading direction at +-1, the other at +-0.3.
    std::string lead100, other30;
    for (std::size_t i = 0; i < loads.size() && i < r.loadFactors.size(); ++i) {
      if (loads[i].kind != LoadKind::kE || loads[i].direction == SeismicDirection::kAll) continue;
      const double f = r.loadFactors[i];
      const std::string sign = f < 0 ? "\u2212" : "+";
      if (std::fabs(f) == 1) lead100 = sign + loads[i].name;
      if (std::fabs(f) != 1 && f != 0) other30 = " " + sign + " 0.3 " + loads[i].name;
    }
    if (!lead100.empty()) out += ", " + lead100 + other30;
  }
  const auto list = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
  };
  if (r.kind == CombinationKind::kSlu && permanent) {
    out += favourable.empty() ? t({", G sfavorevoli", ", G unfavourable"})
           : allFavourable    ? t({", G favorevoli", ", G favourable"})
                              : std::string(t({", G favorevoli: ", ", G favourable: "})) + list(favourable) +
                                 t({" (le altre sfavorevoli)", " (the others unfavourable)"});
  }
  if (!lead.empty()) {
    out += std::string(t({", azione principale: ", ", leading action: "})) + lead;
  } else if (r.kind == CombinationKind::kSlu && variables) {
    out += t({", senza Q", ", no Q"});
  }
  if (!absent.empty()) out += std::string(t({", senza ", ", without "})) + list(absent);
  return out;
}

}  // namespace korvanel::study::report
