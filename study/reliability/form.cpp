// SPDX-License-Identifier: Apache-2.0
// FORM: the design points of a limit state in the space of independent
// standard normals, from one start or from several.
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "study/reliability/reliability.h"
#include "study/reliability/standard_normal.h"

namespace korvanel::study {

namespace {

using Eigen::VectorXd;

// FORM by the improved HL-RF iteration (Zhang and Der Kiureghian, 1995) in the
// space of independent standard normals w: the limit state and its gradient
// by central differences, a step along the HL-RF direction shortened until
// a merit function falls, and the importance factors at the design point.
class FormSolver {
 public:
  FormSolver(const ReliabilityModel& model, const ReliabilityPoint& fixed, FormResult& result)
      : model_(model), fixed_(fixed), result_(result), n_(static_cast<Eigen::Index>(model.inputs.size())) {}

  // The margin at `w`; false, with the reason, when the engine fails there.
  bool limit(const VectorXd& w, double& value) {
    ++result_.evaluations;
    ReliabilityPoint point = fixed_;
    inputsOf(model_, w.data(), point);
    const SampleOutcome out = evaluateOutcome(model_, point);
    if (out.kind == SampleOutcome::kError) {
      result_.reason = "the computation fails (code " + std::to_string(out.code) + ") at an iterate";
      return false;
    }
    value = out.margin;
    return true;
  }

  // The gradient at `w` by central differences.
  bool gradient(const VectorXd& w, VectorXd& grad) {
    grad.setZero(n_);  // a gradient cut short by a failure is never read as numbers
    for (Eigen::Index j = 0; j < n_; ++j) {
      // The step grows tenfold, up to kMaxStep, until the inputs move.
      double step = kStep;
      VectorXd up = w, down = w;
      for (;;) {
        up[j] = w[j] + step;
        down[j] = w[j] - step;
        if (step >= kMaxStep || moved(up, down)) break;
        step *= 10;
      }
      double gUp = 0, gDown = 0;
      if (!limit(up, gUp) || !limit(down, gDown)) return false;
      if (!std::isfinite(gUp) || !std::isfinite(gDown)) {
        result_.reason = "the footing has no finite margin beside an iterate (no base under the resultant, or no "
                         "equilibrium)";
        return false;
      }
      grad[j] = (gUp - gDown) / (2 * step);
    }
    return true;
  }

  // A gradient of zero at `w`: failure out of reach of a bounded input held
  // at its bound, or a limit state that does not depend on the inputs at all.
  std::string flatReason(const VectorXd& w) const {
    ReliabilityPoint point = fixed_;
    inputsOf(model_, w.data(), point);
    for (const RandomInput& input : model_.inputs) {
      const Distribution& d = input.distribution;
      const bool bounded = d.kind == DistributionKind::kUniform || d.kind == DistributionKind::kTruncatedNormal;
      if (!bounded) continue;
      const double lo = d.kind == DistributionKind::kUniform ? d.parameters[0] : d.parameters[2];
      const double hi = d.kind == DistributionKind::kUniform ? d.parameters[1] : d.parameters[3];
      const double x = fieldValue(point, input.field);
      if (x <= lo || x >= hi) {
        return "failure cannot be reached within the bounds of the inputs: " +
               std::string(studyFieldName(input.field)) + " (" + d.text + ") reaches its bound and the limit state " +
               "is still safe";
      }
    }
    return "the limit state does not change with the random inputs";
  }

  // One iHLRF step from `w` (margin `g`, gradient `grad` of norm `norm`):
  // the HL-RF direction, then a step that lowers the merit function
  // m = |w|^2 / 2 + c |g|, with c > |w| / |grad g|. False when the engine
  // fails or the margin along the direction is not finite.
  bool step(VectorXd& w, double& g, const VectorXd& grad, double norm) {
    const VectorXd d = ((grad.dot(w) - g) / (norm * norm)) * grad - w;
    const double c = 2 * std::max(w.norm(), 1.0) / norm;
    const double merit = w.dot(w) / 2 + c * std::abs(g);
    const double slope = (w + c * (g > 0 ? 1.0 : g < 0 ? -1.0 : 0.0) * grad).dot(d);
    double length = 1;
    VectorXd next;
    double gNext = 0;
    for (int halving = 0;; ++halving) {
      next = w + length * d;
      if (!limit(next, gNext)) return false;
      // A step beyond the base (no reduced width) is too long.
      const bool accepted =
          std::isfinite(gNext) && next.dot(next) / 2 + c * std::abs(gNext) - merit <= 0.5 * length * slope;
      if (accepted || halving == kMaxHalvings) break;
      length /= 2;
    }
    if (!std::isfinite(gNext)) {
      result_.reason = "the footing has no finite margin along the search direction (no base under the resultant, "
                       "or no equilibrium)";
      return false;
    }
    w = next;
    g = gNext;
    return true;
  }

  // Iterates from `start` until converged or stopped; `w` and `grad` are
  // the last iterate and its gradient (empty when it could not be formed).
  void iterate(const VectorXd& start, VectorXd& w, VectorXd& grad) {
    w = start;
    double g = 0;
    if (!limit(w, g)) return;
    double scale = std::max(std::abs(g), std::numeric_limits<double>::min());
    // A start inside a failure region without a finite margin (a load
    // inclined at 45 degrees or more, no base under the resultant) is a
    // failure region found, not a lost start: its boundary lies on the way
    // from the mean, found by bisection, and the search goes on from there,
    // its tolerance on g that of the margin at the mean.
    if (!std::isfinite(g)) {
      double atMean = 0;
      if (!boundaryToward(start, w, g, grad, atMean)) return;
      if (result_.converged) return;
      scale = std::max(std::abs(atMean), std::numeric_limits<double>::min());
    }
    bool ok = gradient(w, grad);
    while (ok) {
      const double norm = grad.norm();
      if (!std::isfinite(norm)) {
        result_.reason = "the gradient of the limit state is not finite";
        return;
      }
      if (!(norm > 0)) {
        result_.reason = flatReason(w);
        return;
      }
      // Converged: g is zero to 1e-9 of its value at the mean, and the point
      // lies on the gradient's line through the origin to 1e-7.
      const VectorXd alpha = -grad / norm;
      if (std::abs(g) <= kLimitTolerance * scale &&
          (w - alpha.dot(w) * alpha).norm() <= kDirectionTolerance * std::max(1.0, w.norm())) {
        result_.converged = true;
        return;
      }
      if (result_.iterations == kMaxIterations) {
        result_.reason = "no convergence in " + std::to_string(kMaxIterations) + " iterations";
        return;
      }
      if (!step(w, g, grad, norm)) return;
      ++result_.iterations;
      ok = gradient(w, grad);
    }
  }

  // From the mean (safe) toward `start` (failed, no finite margin): the
  // first point of failure along the ray, to 1e-12 of its length, into `w`
  // and `g`. Where the margin is finite there, the iteration goes on from
  // it; where the failure region begins with a jump to no margin at all (H
  // reaching V), that point is the region's design point, taken as it is.
  // False, with the reason, where the mean itself fails or the engine does.
  bool boundaryToward(const VectorXd& start, VectorXd& w, double& g, VectorXd& grad, double& atMean) {
    const VectorXd origin = VectorXd::Zero(n_);
    if (!limit(origin, atMean)) return false;
    if (!(atMean > 0)) {
      result_.reason = "the footing has no finite margin at the start, and fails at the mean";
      return false;
    }
    double lo = 0, hi = 1;
    for (int i = 0; i < 60 && hi - lo > 1e-12; ++i) {
      const double mid = lo + (hi - lo) / 2;
      double gm = 0;
      if (!limit(mid * start, gm)) return false;
      (gm > 0 ? lo : hi) = mid;
    }
    w = hi * start;
    if (!limit(w, g)) return false;
    if (std::isfinite(g)) return true;
    grad.resize(0);
    result_.converged = true;
    return true;
  }

  // Beta, Pf, the importance factors and the design point of iterate `w`.
  void finish(const VectorXd& w, const VectorXd& grad) {
    if (grad.size() == n_ && grad.norm() > 0) {
      const VectorXd alpha = -grad / grad.norm();
      result_.beta = alpha.dot(w);
    } else {
      result_.beta = w.norm();
    }
    // The importance of each input: its share of the squared distance of the
    // design point in the space of the correlated standard normals z = L w.
    // Without correlation z = w = beta alpha, and these are the classic alpha
    // squared; with it they stay one per input whatever the order of the
    // inputs (OpenTURNS calls them the elliptical importance factors).
    VectorXd z(n_);
    for (Eigen::Index i = 0; i < n_; ++i) z[i] = correlated(model_, w.data(), static_cast<std::size_t>(i));
    const double squared = z.squaredNorm();
    for (Eigen::Index i = 0; i < n_; ++i) result_.importance.push_back(squared > 0 ? z[i] * z[i] / squared : 0.0);
    result_.pf = probabilityOfBeta(result_.beta);
    result_.standardPoint.assign(w.data(), w.data() + n_);
    ReliabilityPoint point = fixed_;
    inputsOf(model_, w.data(), point);
    for (const RandomInput& input : model_.inputs) result_.designPoint.push_back(fieldValue(point, input.field));
  }

 private:
  // Central differences in standard normal space: a step of 1e-5 balances the
  // truncation error (h^2) against the engine's rounding (1e-16 / h).
  static constexpr double kStep = 1e-5;
  static constexpr double kMaxStep = 0.1;
  static constexpr double kResolvable = 1e-9;
  static constexpr int kMaxIterations = 100;
  static constexpr int kMaxHalvings = 40;
  static constexpr double kLimitTolerance = 1e-9;
  static constexpr double kDirectionTolerance = 1e-7;

  // Whether the physical inputs at `a` and `b` differ by more than the
  // engine's arithmetic can miss: an input whose standard deviation is tiny
  // beside its value moves by less than that over kStep.
  bool moved(const VectorXd& a, const VectorXd& b) const {
    ReliabilityPoint pa = fixed_, pb = fixed_;
    inputsOf(model_, a.data(), pa);
    inputsOf(model_, b.data(), pb);
    for (const RandomInput& input : model_.inputs) {
      const double xa = fieldValue(pa, input.field), xb = fieldValue(pb, input.field);
      if (std::abs(xa - xb) > kResolvable * std::max(std::abs(xa), std::abs(xb))) return true;
    }
    return false;
  }

  const ReliabilityModel& model_;
  const ReliabilityPoint& fixed_;
  FormResult& result_;
  Eigen::Index n_;
};

}  // namespace

FormResult runFormFrom(const ReliabilityModel& model, const ReliabilityPoint& fixed, const std::vector<double>& start) {
  FormResult result;
  FormSolver solver(model, fixed, result);
  VectorXd w, grad;
  VectorXd from = VectorXd::Zero(static_cast<Eigen::Index>(model.inputs.size()));
  for (std::size_t i = 0; i < start.size() && i < model.inputs.size(); ++i) from[static_cast<Eigen::Index>(i)] = start[i];
  solver.iterate(from, w, grad);
  solver.finish(w, grad);
  return result;
}

FormResult runForm(const ReliabilityModel& model, const ReliabilityPoint& fixed) {
  return runFormFrom(model, fixed, {});
}

FormSearch searchDesignPoints(const ReliabilityModel& model, const ReliabilityPoint& fixed) {
  const std::size_t n = model.inputs.size();
  FormSearch search;
  std::vector<FormResult> found;
  found.push_back(runForm(model, fixed));
  // The axes at the distance of the target (or of the first design point,
  // at least 3): a failure region the search from the mean does not lead to
  // lies in some direction, and a start beyond it on that side finds it.
  const double distance = model.targetBeta          ? *model.targetBeta
                          : found.front().converged ? std::max(3.0, std::abs(found.front().beta))
                                                    : 3.0;
  for (std::size_t i = 0; i < n; ++i) {
    for (const double sense : {1.0, -1.0}) {
      std::vector<double> start(n, 0.0);
      start[i] = sense * distance;
      found.push_back(runFormFrom(model, fixed, start));
    }
  }
  search.starts = static_cast<int>(found.size());
  int evaluations = 0;
  for (const FormResult& f : found) evaluations += f.evaluations;
  // One design point a direction: the nearer of two whose directions are
  // within about 8 degrees (cos 0.99).
  const auto norm = [](const std::vector<double>& u) {
    double sum = 0;
    for (const double x : u) sum += x * x;
    return std::sqrt(sum);
  };
  for (const FormResult& f : found) {
    if (!f.converged) continue;
    bool merged = false;
    for (FormResult& p : search.points) {
      const double a = norm(f.standardPoint), b = norm(p.standardPoint);
      double dot = 0;
      for (std::size_t i = 0; i < n; ++i) dot += f.standardPoint[i] * p.standardPoint[i];
      const bool same = (a < 1e-6 && b < 1e-6) || (a >= 1e-6 && b >= 1e-6 && dot >= 0.99 * a * b);
      if (!same) continue;
      // The same point found again: the earlier start's stands unless the
      // later is nearer by more than the iteration's own tolerance (its last
      // digits depend on the start, and on the C library's last bits).
      merged = true;
      if (f.beta < p.beta - 1e-9 * std::max(1.0, std::abs(p.beta))) p = f;
      break;
    }
    if (!merged) search.points.push_back(f);
  }
  std::stable_sort(search.points.begin(), search.points.end(),
                   [](const FormResult& x, const FormResult& y) { return x.beta < y.beta; });
  if (search.points.empty()) {
    // None converged: the search from the mean says why.
    search.form = found.front();
  } else {
    search.form = search.points.front();
    // First order, the regions as a series system: Pf <= sum of Phi(-beta_k).
    // One point keeps its own beta, not the round trip through Pf.
    if (search.points.size() > 1) {
      double pf = 0;
      for (const FormResult& p : search.points) pf += p.pf;
      search.form.pf = std::min(pf, 1.0);
      search.form.beta = betaOfProbability(search.form.pf);
    }
  }
  search.form.evaluations = evaluations;
  return search;
}

}  // namespace korvanel::study
