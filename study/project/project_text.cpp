// SPDX-License-Identifier: Apache-2.0
#include "study/project/project_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace korvanel::study {

std::string printable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    unsigned code = 0x100;
    if (byte < 0x20 || byte == 0x7f) {
      code = byte;
    } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      code = static_cast<unsigned char>(text[++i]);
    }
    if (code == 0x100) {
      out += text[i];
      continue;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", code);
    out += buffer;
  }
  return out;
}

namespace {

// The TOML parser descends once per part of a dotted key and per level of
// nested arrays and inline tables, on the thread's stack: a header of
// 150,000 parts overflows it. The shapes are bounded first, in a scan that
// knows strings, comments and brackets and nothing more; what it passes is
// parsed as before.
constexpr std::size_t kMaxKeyParts = 64;
constexpr std::size_t kMaxKeyBytes = 1024;
constexpr std::size_t kMaxNesting = 64;

// Skips the string that starts at `i` (a quote), counting its line breaks;
// returns the index after it, or the end.
std::size_t skipString(const std::string& s, std::size_t i, long& line) {
  const char quote = s[i];
  const bool multi = s.compare(i, 3, std::string(3, quote)) == 0;
  i += multi ? 3 : 1;
  while (i < s.size()) {
    if (s[i] == '\n') {
      ++line;
      if (!multi) return i;  // malformed: the parser says so
    }
    if (quote == '"' && s[i] == '\\') {
      i += 2;
      continue;
    }
    if (s[i] == quote) {
      if (!multi) return i + 1;
      if (s.compare(i, 3, std::string(3, quote)) == 0) {
        i += 3;
        while (i < s.size() && s[i] == quote) ++i;  // up to two quotes end the content
        return i;
      }
    }
    ++i;
  }
  return i;
}

}  // namespace

bool boundedShapes(const std::string& s, std::string& message) {
  long line = 1;
  std::vector<char> nest;
  bool atKey = true;
  std::size_t i = 0;
  const auto blank = [&](std::size_t at) { return at < s.size() && (s[at] == ' ' || s[at] == '\t'); };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      if (nest.empty()) atKey = true;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (atKey) {
      atKey = false;
      if (nest.empty() && c == '[') {
        ++i;
        if (i < s.size() && s[i] == '[') ++i;
      }
      const std::size_t start = i;
      std::size_t parts = 1;
      for (;;) {
        while (blank(i)) ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
          i = skipString(s, i, line);
        } else {
          const std::size_t bare = i;
          while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) != 0 || s[i] == '_' || s[i] == '-')) ++i;
          if (i == bare) break;
        }
        while (blank(i)) ++i;
        if (i >= s.size() || s[i] != '.') break;
        ++i;
        if (++parts > kMaxKeyParts || i - start > kMaxKeyBytes) break;
      }
      if (parts > kMaxKeyParts || i - start > kMaxKeyBytes) {
        message = std::to_string(line) + ": a key of more than " + std::to_string(kMaxKeyParts) + " parts or " +
                  std::to_string(kMaxKeyBytes) + " bytes";
        return false;
      }
    } else if (c == '"' || c == '\'') {
      i = skipString(s, i, line);
    } else if (c == '[' || c == '{') {
      nest.push_back(c);
      if (nest.size() > kMaxNesting) {
        message = std::to_string(line) + ": arrays or inline tables nested more than " + std::to_string(kMaxNesting) +
                  " deep";
        return false;
      }
      atKey = c == '{';
      ++i;
    } else if (c == ']' || c == '}') {
      if (!nest.empty()) nest.pop_back();
      ++i;
    } else if (c == ',') {
      atKey = !nest.empty() && nest.back() == '{';
      ++i;
    } else {
      ++i;
    }
  }
  return true;
}

std::string validUtf8(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t length = c < 0x80 ? 1 : (c >= 0xc2 && c <= 0xdf) ? 2 : (c >= 0xe0 && c <= 0xef) ? 3
                                                                      : (c >= 0xf0 && c <= 0xf4) ? 4 : 0;
    bool ok = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; ok && k < length; ++k) ok = (b(i + k) & 0xc0) == 0x80;
    if (ok && length == 3) {
      ok = !(c == 0xe0 && b(i + 1) < 0xa0) && !(c == 0xed && b(i + 1) >= 0xa0);
    } else if (ok && length == 4) {
      ok = !(c == 0xf0 && b(i + 1) < 0x90) && !(c == 0xf4 && b(i + 1) >= 0x90);
    }
    if (!ok) {
      out += "\xef\xbf\xbd";
      ++i;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
  return out;
}

}  // namespace korvanel::study
