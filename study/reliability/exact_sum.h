// SPDX-License-Identifier: Apache-2.0
// A sum of doubles kept exactly, so that it does not depend on the order of
// its terms: the weights of importance sampling added over any split of the
// samples into chunks, threads and shards give the same bits. Held in a
// binary float of 2304 bits (Boost.Multiprecision), wide enough for every
// double from the smallest subnormal (2^-1074) to 2^64 times the largest
// (2^1088): each addition is exact.
#pragma once

#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace korvanel::study {

class ExactSum {
 public:
  void add(double x) {
    if (x != 0) sum_ += x;
  }
  void add(const ExactSum& other) { sum_ += other.sum_; }
  // The sum rounded to a double.
  double value() const { return static_cast<double>(sum_); }
  bool isZero() const { return sum_ == 0; }
  // Doubles, largest first, whose exact sum is this sum: how a partial file
  // carries it. At most 48 of them (2304 bits at 53 and more each).
  std::vector<double> terms() const {
    std::vector<double> out;
    Number rest = sum_;
    while (rest != 0 && out.size() < 48) {
      const double term = static_cast<double>(rest);
      out.push_back(term);
      rest -= term;
    }
    return out;
  }
  static ExactSum ofTerms(const std::vector<double>& terms) {
    ExactSum s;
    for (const double t : terms) s.add(t);
    return s;
  }
  bool operator==(const ExactSum& other) const { return sum_ == other.sum_; }

 private:
  using Number = boost::multiprecision::number<
      boost::multiprecision::backends::cpp_bin_float<2304, boost::multiprecision::backends::digit_base_2, void,
                                                     std::int32_t, -20000, 20000>,
      boost::multiprecision::et_off>;
  Number sum_ = 0;
};

}  // namespace korvanel::study
