// SPDX-License-Identifier: Apache-2.0
// The standard normal the reliability methods share, in double: Phi and its
// complement each where it keeps its precision, and Phi^-1; and the
// correlated standard normals of a model.
#pragma once

#include <boost/math/policies/policy.hpp>
#include <cstddef>

#include "study/reliability/reliability.h"

namespace korvanel::study {

// Computed in double (Boost's default carries double arguments in long
// double): a few ulp are far below any sampling error, and each sample draws
// one quantile per input. An argument out of the domain gives NaN and one
// past the range an infinity, never an exception: the engine then fails the
// sample, as it fails any NaN or infinite input.
using DoublePolicy = boost::math::policies::policy<
    boost::math::policies::promote_double<false>,
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

// Phi(z) and 1 - Phi(z).
double lowerTail(double z);
double upperTail(double z);
// Phi^-1(p) for 0 < p < 1.
double normalQuantile(double p);

// z_i = sum over j <= i of L_ij w_j: the i-th correlated standard normal.
double correlated(const ReliabilityModel& model, const double* w, std::size_t i);

}  // namespace korvanel::study
