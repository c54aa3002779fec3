// SPDX-License-Identifier: Apache-2.0
// The text of a project file and of its messages, before and after the TOML
// parser: the shapes it may be handed, the names it may print.
#pragma once

#include <string>

namespace korvanel::study {

// `text` with its control characters written as \uXXXX: a project's names
// reach a terminal through the messages, and a control sequence in a name
// must not act on it. C0, DEL and the C1 controls (U+0080 to U+009F, two
// bytes in UTF-8) are escaped; every other byte stays.
std::string printable(const std::string& text);

// The TOML parser descends once per part of a dotted key and per level of
// nested arrays and inline tables: bounded here first (64 parts or 1024
// bytes a key, 64 levels). Returns false with `message` ("LINE: ...") when
// `text` exceeds a bound; what it passes may still be malformed TOML, which
// the parser reports.
bool boundedShapes(const std::string& text, std::string& message);

// `text` with every byte that does not begin or continue a valid UTF-8
// sequence (overlong forms, surrogates and code points above U+10FFFF are
// not valid) replaced by U+FFFD: a TOML string must be UTF-8.
std::string validUtf8(const std::string& text);

}  // namespace korvanel::study
