// SPDX-License-Identifier: Apache-2.0
// The text a reader sees of a calculation report: the tests look for numbers
// and phrases in it, not in its markup.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvanel::testing {

// The document's text: its style sheet and tags dropped (each tag leaves a
// blank), the entities of its markup decoded.
inline std::string reportText(const std::string& page) {
  std::string html = page;
  if (const std::size_t style = html.find("<style>"); style != std::string::npos) {
    html.erase(style, html.find("</style>", style) + 8 - style);
  }
  std::string text;
  bool tag = false;
  for (const char c : html) {
    if (c == '<') tag = true;
    if (!tag) text += c;
    if (c == '>') {
      tag = false;
      text += ' ';
    }
  }
  for (const auto& [entity, ch] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), ch);
    }
  }
  return text;
}

// The text without blanks: a formula reads the same whatever its markup.
inline std::string compactText(const std::string& text) {
  std::string compact;
  for (const char c : text) {
    if (c != ' ' && c != '\n') compact += c;
  }
  return compact;
}

// The report's text outside its verbatim records (the command line, file
// names and digests in <code>): the words the report itself writes.
inline std::string reportOwnText(const std::string& html) {
  std::string kept;
  for (std::size_t at = 0; at < html.size();) {
    const std::size_t open = html.find("<code>", at);
    if (open == std::string::npos) {
      kept += html.substr(at);
      break;
    }
    kept += html.substr(at, open - at);
    const std::size_t close = html.find("</code>", open);
    at = close == std::string::npos ? html.size() : close + 7;
  }
  return reportText(kept);
}

}  // namespace korvanel::testing
