// SPDX-License-Identifier: Apache-2.0
// How a step of a run ended. Every step that can fail returns one, and it
// travels up unchanged to main, which alone prints its message and exits:
// a step never prints its own failure, and never ends the process.
#pragma once

#include <string>
#include <utility>

namespace korvanel::study {

struct [[nodiscard]] Status {
  // The exit status: 0 done, 1 a failure (an output that cannot be written,
  // an input that cannot be read, a verdict not met), 2 a usage error.
  int code = 0;
  // One line for standard error, without the program's name; empty when
  // nothing more is to be said.
  std::string message;
  // The reader of an output has gone (EPIPE): the program ends as a filter
  // does, quietly, by SIGPIPE.
  bool readerGone = false;

  static Status done() { return {}; }
  static Status failed(std::string message) { return {1, std::move(message), false}; }
  static Status usage(std::string message) { return {2, std::move(message), false}; }
  static Status brokenPipe() { return {1, "", true}; }
  // Whether the run goes on after this step.
  bool ok() const { return code == 0 && !readerGone; }
};

}  // namespace korvanel::study
