// SPDX-License-Identifier: Apache-2.0
// Values given on the command line, read by the calculator's own number
// reader, and the decimal ranges and lists of --vary and --width-range.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvanel::study {

// The shortest text of a double that reads back to it ("-0", "inf", "nan" as
// std::to_chars writes them).
void appendNumber(std::string& out, double value);
// The same text on its own: the shortest that reads back to the same double.
std::string shortestText(double value);

// The product of two table values as decimals: the double nearest to the
// exact product of their shortest texts (1.5 and 0.7 give 1.05, where the
// binary product would be 1.0499999999999998). Values whose texts are not
// plain decimals, or whose product has more than 38 digits, are multiplied
// in extended and rounded.
double decimalProduct(double a, double b);

// A value as the calculator would store it when `text` is typed at a prompt
// (digits, '.', sign and exponent only: no NaN, infinity or hexadecimal).
// Returns false with `error` set when the text is not one number or the
// number does not fit a double.
bool readValue(std::string_view text, double& value, std::string& error);

// The same, for a value that must be finite and greater than zero.
bool readPositive(std::string_view text, double& value, std::string& error);

// The values of a range or a list, with the text each was read from.
struct ValueList {
  std::vector<double> values;
  std::vector<std::string> texts;
  // A range whose steps do not land on TO: the last value it reaches (the
  // caller notes it); empty otherwise.
  std::string stopsShortAt;
};

// FROM:TO:STEP, inclusive: the texts FROM + i * STEP computed exactly in
// decimal (0.1:0.3:0.1 gives "0.1", "0.2", "0.3"), each then read with
// readValue. Returns false with `error` for a malformed bound or step, a zero
// step, a step whose sign does not lead from FROM to TO, bounds whose common
// decimal form does not fit 38 digits, or more than `maxValues` values.
bool expandRange(std::string_view range, std::size_t maxValues, ValueList& out, std::string& error);

// V1,V2,...: each item read with readValue; at most `maxValues` items.
bool expandList(std::string_view list, std::size_t maxValues, ValueList& out, std::string& error);

}  // namespace korvanel::study
