// SPDX-License-Identifier: Apache-2.0
#include "study/core/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "console/console_error.h"
#include "console/console_input.h"
#include "runtime/checked.h"

namespace korvanel::study {
namespace {

// A plain decimal as an integer count of 10^-scale. Every step of the
// arithmetic below is checked: what does not fit is refused, never wrapped.
struct Decimal {
  __int128 units = 0;
  int scale = 0;
};

bool parseDecimal(std::string_view text, Decimal& out) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  bool digits = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    if (__builtin_mul_overflow(out.units, 10, &out.units) || __builtin_add_overflow(out.units, c - '0', &out.units)) {
      return false;
    }
    if (point) ++out.scale;
  }
  if (negative) out.units = -out.units;
  return digits;
}

// d in units of 10^-scale (scale >= d.scale); false when it does not fit.
bool rescale(const Decimal& d, int scale, __int128& units) {
  units = d.units;
  for (int s = d.scale; s < scale; ++s) {
    if (__builtin_mul_overflow(units, 10, &units)) return false;
  }
  return true;
}

std::string decimalText(__int128 units, int scale) {
  const bool negative = units < 0;
  // The magnitude of the most negative value does not fit its own type.
  unsigned __int128 magnitude = negative ? 0 - static_cast<unsigned __int128>(units) : static_cast<unsigned __int128>(units);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (scale > 0) {
    const auto width = static_cast<std::size_t>(scale) + 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
  }
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace

bool readValue(std::string_view text, double& value, std::string& error) {
  if (text.empty()) {
    error = "a value is missing";
    return false;
  }
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= ' ') {
      error = "'" + std::string(text) + "' is not one number";
      return false;
    }
  }
  if (text.size() > kTokenCapacity) {
    error = "'" + std::string(text.substr(0, 20)) + "...' is longer than a number may be (64 characters)";
    return false;
  }
  ConsoleInput in = ConsoleInput::fromMemory(text);
  pendingIoError = 0;
  resetFloatState();
  value = store(in.readNumber());
  if (pendingIoError != 0) {
    pendingIoError = 0;
    error = "malformed number '" + std::string(text) + "'";
    return false;
  }
  if (floatFailure().code != 0) {
    resetFloatState();
    error = "'" + std::string(text) + "' is too large for a double";
    return false;
  }
  return true;
}

bool readPositive(std::string_view text, double& value, std::string& error) {
  if (!readValue(text, value, error)) return false;
  if (!(value > 0)) {
    error = "'" + std::string(text) + "' must be greater than zero";
    return false;
  }
  return true;
}

bool expandRange(std::string_view range, std::size_t maxValues, ValueList& out, std::string& error) {
  const std::size_t first = range.find(':');
  const std::size_t second = first == std::string_view::npos ? first : range.find(':', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos ||
      range.find(':', second + 1) != std::string_view::npos) {
    error = "a range is FROM:TO:STEP";
    return false;
  }
  Decimal from, to, step;
  if (!parseDecimal(range.substr(0, first), from) || !parseDecimal(range.substr(first + 1, second - first - 1), to) ||
      !parseDecimal(range.substr(second + 1), step)) {
    error = "FROM, TO and STEP are plain decimals such as 0.25 or -3, of at most 38 digits";
    return false;
  }
  const int scale = std::max({from.scale, to.scale, step.scale});
  __int128 a = 0, b = 0, s = 0, span = 0;
  if (!rescale(from, scale, a) || !rescale(to, scale, b) || !rescale(step, scale, s) ||
      __builtin_sub_overflow(b, a, &span)) {
    error = "FROM, TO and STEP written with the same decimals need more than 38 digits";
    return false;
  }
  if (s == 0) {
    error = "the step must not be zero";
    return false;
  }
  if (span > 0 && s < 0) {
    error = "the step must be positive";
    return false;
  }
  if (span < 0 && s > 0) {
    error = "the step must be negative";
    return false;
  }
  // span and s have the same sign (or span is 0): the quotient is >= 0, and
  // every FROM + i * STEP below lies between FROM and TO, so nothing overflows.
  const __int128 steps = span / s;
  if (steps >= static_cast<__int128>(maxValues)) {
    error = "more than " + std::to_string(maxValues) + " values";
    return false;
  }
  for (__int128 i = 0; i <= steps; ++i) {
    const std::string text = decimalText(a + i * s, scale);
    double value = 0;
    if (!readValue(text, value, error)) return false;
    out.values.push_back(value);
    out.texts.push_back(text);
  }
  if (a + steps * s != b) out.stopsShortAt = out.texts.back();
  return true;
}

bool expandList(std::string_view list, std::size_t maxValues, ValueList& out, std::string& error) {
  std::size_t start = 0;
  for (;;) {
    if (out.values.size() == maxValues) {
      error = "more than " + std::to_string(maxValues) + " values";
      return false;
    }
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
    double value = 0;
    if (!readValue(item, value, error)) return false;
    out.values.push_back(value);
    out.texts.emplace_back(item);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

void appendNumber(std::string& out, double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

double decimalProduct(double a, double b) {
  Decimal x, y;
  __int128 units = 0;
  if (parseDecimal(shortestText(a), x) && parseDecimal(shortestText(b), y) &&
      !__builtin_mul_overflow(x.units, y.units, &units)) {
    double value = 0;
    std::string error;
    if (readValue(decimalText(units, x.scale + y.scale), value, error)) return value;
  }
  return static_cast<double>(static_cast<long double>(a) * b);
}

std::string shortestText(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

}  // namespace korvanel::study
