// SPDX-License-Identifier: Apache-2.0
// The language of a document: the calculation report and the charts drawn
// for it are Italian or English throughout.
#pragma once

namespace korvanel::study {

enum class Language { kItalian, kEnglish };

// The text of `language` of a pair.
constexpr const char* pick(Language language, const char* italian, const char* english) {
  return language == Language::kItalian ? italian : english;
}

}  // namespace korvanel::study
