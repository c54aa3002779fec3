// SPDX-License-Identifier: Apache-2.0
// The language of a document: the calculation report and the charts drawn
// for it are Italian or English throughout, each text given in both.
#pragma once

#include <optional>
#include <string_view>

namespace korvanel::study {

enum class Language { kItalian, kEnglish };

// A text in the two languages.
struct Text {
  const char* it;
  const char* en;
};

// The text of `language`.
constexpr const char* pick(Language language, const Text& text) {
  return language == Language::kItalian ? text.it : text.en;
}

// The language --lang names: "it" or "en"; nothing for any other.
constexpr std::optional<Language> languageNamed(std::string_view name) {
  if (name == "it") return Language::kItalian;
  if (name == "en") return Language::kEnglish;
  return std::nullopt;
}

}  // namespace korvanel::study
