// SPDX-License-Identifier: Apache-2.0
// The keys of a project file, each with its table, its kind of value and
// whether it must be given: one table that the reader takes the keys of each
// TOML table from, and the manual its list of keys (with the text of each
// item, in the manual's own markup). A test holds the manual to it, and
// reads files that leave out each required key or give each key a value of
// the wrong kind.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

namespace korvanel::study {

enum class KeyKind { kNumber, kText, kBoolean, kNumberOrText, kTextList, kNumberList };
// Required always; optional; or required in some cases only, which the
// reader checks with the rest (a variable action's category, the seismic
// site unless kh, the drainage of a layer with cv).
enum class KeyNeed { kRequired, kOptional, kConditional };

struct ProjectKey {
  std::string_view name;
  KeyKind kind = KeyKind::kNumber;
  KeyNeed need = KeyNeed::kOptional;
};

// One item of the manual's list: keys of one table described together.
struct ProjectKeyItem {
  std::string_view table;     // "soil", "load", ...
  bool arrayOfTables = false;  // [[load]] and [[layer]]
  ProjectKey keys[3];  // the first one to three; the rest unnamed
  std::string_view manual;    // the item's text (mdoc)
};

// Every key, in the manual's order.
std::span<const ProjectKeyItem> projectKeyItems();
// The tables of a project file, and the keys of one of them.
std::set<std::string> projectTables();
std::set<std::string> projectKeysOf(std::string_view table);
// The manual's list: each item as ".It Cm [table] key , key" and its text.
std::string projectKeysManual();

}  // namespace korvanel::study
