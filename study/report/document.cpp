// SPDX-License-Identifier: Apache-2.0
#include "study/report/document.h"

#include <array>
#include <string_view>

namespace korvanel::study::report {

namespace {

// The character an XML escape at `at` stands for, and its length; none for
// a lone '&'.
std::pair<char, std::size_t> escapeAt(std::string_view text, std::size_t at) {
  static constexpr std::array<std::pair<std::string_view, char>, 4> kEscapes{
      {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}}};
  for (const auto& [escape, ch] : kEscapes) {
    if (text.substr(at, escape.size()) == escape) return {ch, escape.size()};
  }
  return {'&', 1};
}

}  // namespace

std::string plainOf(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t end = text.find('>', i);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (text[i] == '&') {
      const auto [ch, length] = escapeAt(text, i);
      plain += ch;
      i += length;
    } else {
      plain += text[i++];
    }
  }
  return plain;
}

std::vector<TextRun> runsOf(const std::string& text) {
  std::vector<TextRun> runs;
  TextRun style;  // the style in force, its text empty
  // The elements open, innermost last: a closing tag ends the innermost.
  std::vector<std::string> open;
  const auto setStyle = [&] {
    style = TextRun{};
    for (const std::string& e : open) {
      if (e == "sub") style.sub = true;
      if (e == "sup") style.sup = true;
      if (e == "b") style.bold = true;
      if (e == "code") style.code = true;
      if (e == "pass") style.bold = true;
      if (e == "fail") style.bold = style.fails = true;
    }
  };
  const auto append = [&](char c) {
    const TextRun& last = runs.empty() ? style : runs.back();
    const bool same = !runs.empty() && last.sub == style.sub && last.sup == style.sup && last.bold == style.bold &&
                      last.code == style.code && last.fails == style.fails;
    if (!same) {
      runs.push_back(style);
      runs.back().text.clear();
    }
    runs.back().text += c;
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t end = text.find('>', i);
      const std::string tag = text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1);
      i = end == std::string::npos ? text.size() : end + 1;
      if (!tag.empty() && tag[0] == '/') {
        if (!open.empty()) open.pop_back();
      } else if (tag.rfind("span", 0) == 0) {
        open.push_back(tag.find("\"fail\"") != std::string::npos   ? "fail"
                       : tag.find("\"pass\"") != std::string::npos ? "pass"
                                                                   : "span");
      } else {
        open.push_back(tag);
      }
      setStyle();
    } else if (text[i] == '&') {
      const auto [ch, length] = escapeAt(text, i);
      append(ch);
      i += length;
    } else {
      append(text[i++]);
    }
  }
  return runs;
}

}  // namespace korvanel::study::report
