// Values given on the command line, read by the calculator's own number
// reader, and the decimal ranges of --vary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanel::study {

// A value as the calculator would store it when `text` is typed at a prompt.
// Returns false with `error` set when the text is not one number or the
// number does not fit a double.
bool readValue(std::string_view text, double& value, std::string& error);

// FROM:TO:STEP, inclusive: the texts FROM + i * STEP computed exactly in
// decimal (so 0.1:0.3:0.1 gives "0.1", "0.2", "0.3"), each then read with
// readValue. Returns false with `error` for a malformed bound or step, a zero
// step, a step whose sign does not lead from FROM to TO, or more than
// `maxValues` values.
bool expandRange(std::string_view range, std::vector<double>& values, std::vector<std::string>& texts,
                 std::string& error, std::size_t maxValues);

// V1,V2,...: each item read with readValue.
bool expandList(std::string_view list, std::vector<double>& values, std::vector<std::string>& texts,
                std::string& error);

}  // namespace korvanel::study
