// SPDX-License-Identifier: Apache-2.0
// The settlement of a strip footing on a layered soil: the stresses under its
// centre and the methods engineers use to turn them into a settlement.
//
// Depths z are measured down from the foundation base; the layers lie from
// the base down, the water table at Zw below the ground surface (the base is
// at D).
//
// Stresses:
//   sigma'_v0(z): the effective overburden, Gam1 above the base (submerged
//     below the water table), then each layer's gamma above the water table
//     and gamma_sat - gamma_w below it.
//   Under the centre of a strip of width b = 2a with a uniform pressure q
//   (Boussinesq's solution in plane strain; Poulos and Davis, "Elastic
//   solutions for soil and rock mechanics", 1974, §3.1):
//     alpha = 2 atan(a / z),
//     dsigma_z = q / pi (alpha + sin alpha),  dsigma_x = q / pi (alpha - sin alpha);
//   and their integrals over depth, in closed form:
//     int dsigma_z dz = q / pi [2 z atan(a / z) + 2 a ln(z^2 + a^2)],
//     int dsigma_x dz = q / pi [2 z atan(a / z)].
// Methods:
//   oedometric, E_oed: s = int dsigma_z dz / E_oed over the layer;
//   oedometric, e-log sigma' (a fine-grained layer, in sub-layers):
//     s = H / (1 + e0) [Cr log(sigma'_p / sigma'_v0) + Cc log(sigma'_f / sigma'_p)]
//     with sigma'_f = sigma'_v0 + dsigma_z, the first term alone (to sigma'_f)
//     while sigma'_f <= sigma'_p, the second alone when sigma'_v0 >= sigma'_p;
//   elastic, plane strain: eps_z = (1 + nu) / E [(1 - nu) dsigma_z - nu dsigma_x],
//     integrated in closed form over each layer;
//   Schmertmann, Hartman and Brown (1978), strip: I_z from 0.2 at the base to
//     I_zp = 0.5 + 0.1 sqrt(dp / sigma'_vp) at z = B, then to 0 at z = 4B;
//     s = C1 C2 dp sum(I_z / E dz), C1 = 1 - 0.5 sigma'_v0(0) / dp >= 0.5,
//     C2 = 1 + 0.2 log10(t / 0.1 year); E = 3.5 q_c where q_c is given;
//   Terzaghi's one-dimensional consolidation: U(T_v) = 1 - sum over m of
//     2 / M^2 exp(-M^2 T_v), M = pi (2m + 1) / 2; t = T_v H_dr^2 / c_v.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanel::study {

enum class LayerMaterial { kCoarse, kFine };

struct Layer {
  std::string name;
  LayerMaterial material = LayerMaterial::kCoarse;
  double thickness = 0;  // m
  double gamma = 0, gammaSat = 0;  // kN/m3
  std::optional<double> E, nu;     // drained modulus (kPa) and Poisson's ratio
  std::optional<double> Eoed;      // oedometric modulus (kPa)
  std::optional<double> Cc, Cr, e0, sigmaP, OCR;  // fine-grained: compressibility, preconsolidation
  std::optional<double> cv;        // m2/year
  int drainageFaces = 2;           // 1 or 2: faces the water leaves the layer by
  std::optional<double> qc;        // kPa, CPT cone resistance
  std::optional<double> Eu;        // fine-grained: undrained modulus (kPa), the immediate settlement
  // The strength: the top layer's is the soil the bearing engine takes; a
  // layer below it that gives one is checked for bearing as a weaker layer.
  std::optional<double> Fi, C;     // drained, degrees and kPa
  std::optional<double> cu;        // fine-grained: undrained strength (kPa)
};

struct SoilColumn {
  double Gam1 = 0;    // above the base
  double GamW = 9.81;
  double D = 0;       // depth of the base below the ground surface
  double Zw = 0;      // depth of the water table below the ground surface
  std::vector<Layer> layers;  // from the base down
};

// The depth of the bottom of the layers below the base.
double columnDepth(const SoilColumn& soil);
// The layer holding depth z below the base (the last one at its bottom).
std::size_t layerAt(const SoilColumn& soil, double z);
// sigma'_v0 at depth z below the base, kPa.
double effectiveOverburden(const SoilColumn& soil, double z);

// sigma'_v0 at any depth of one soil column, the sums over the layers above
// each layer's top formed once: a depth then costs a search, not a walk down
// the layers (the settlement of 1000 layers cost 22 times that of 100). The
// same bits as effectiveOverburden: the same sums in the same order. The
// column must outlive it.
class OverburdenProfile {
 public:
  explicit OverburdenProfile(const SoilColumn& soil);
  double at(double z) const;

 private:
  const SoilColumn* soil_;
  std::vector<long double> tops_;   // each layer's top below the base
  std::vector<long double> above_;  // sigma'_v0 there: the base's and every full layer above
};

// Under the centre of a strip of width `width` loaded by `q`.
double stripStressZ(double q, double width, double z);
double stripStressX(double q, double width, double z);
// Their integrals from z1 to z2 (0 <= z1 <= z2).
double stripStressZIntegral(double q, double width, double z1, double z2);
double stripStressXIntegral(double q, double width, double z1, double z2);
// Under the centre of a rectangle `width` x `length` with a uniform pressure
// q: four times the vertical stress under the corner of a quarter a x b
// (a = width / 2, b = length / 2) of Newmark (1935) and Holl (1940),
//   dsigma_z = q / 2pi [atan(ab / (z R)) + abz / R (1 / (a^2 + z^2) + 1 / (b^2 + z^2))],
//   R = sqrt(a^2 + b^2 + z^2),
// and its integral over depth in closed form: the second term is
// atan u - d/dz [z atan u], u = ab / (z R), and int atan u dz comes by parts,
//   int dsigma_z dz = q / 2pi [z atan(ab / (z R)) + b ln((b^2 + z^2) / (R + a)^2)
//                              + a ln((a^2 + z^2) / (R + b)^2)]
// (ln((R - a) / (R + a)) written without the cancellation of R - a). As the
// length grows the stress tends to the strip's.
double rectangleStressZ(double q, double width, double length, double z);
double rectangleStressZIntegral(double q, double width, double length, double z1, double z2);
// The first invariant dsigma_x + dsigma_y + dsigma_z there: a point load's is
// (1 + nu) P z / (pi R^3) (Boussinesq), over the corner's quarter
// (1 + nu) q / pi atan(ab / (z R)); so the vertical strain of an elastic
// layer is eps_z = [(1 + nu) dsigma_z - nu theta] / E. Its integral over
// depth, by parts as above:
//   int atan(ab / (z R)) dz = z atan(ab / (z R)) + b / 2 ln((b^2 + z^2) / (R + a)^2)
//                             + a / 2 ln((a^2 + z^2) / (R + b)^2).
// At the base 2 (1 + nu) q (dsigma_x = dsigma_y = (1 + 2 nu) q / 2 there).
double rectangleStressInvariant(double q, double width, double length, double nu, double z);
double rectangleStressInvariantIntegral(double q, double width, double length, double nu, double z1, double z2);

// A footing's plan for its settlement: a strip of `width`, or a rectangle
// `width` x `length` (the stresses under its centre, Schmertmann's profile
// between the axisymmetric and the plane-strain ones).
struct FootingPlan {
  double width = 0;
  std::optional<double> length;
};

// The depth below the base where dsigma_z falls to `fraction` sigma'_v0, or
// the bottom of the layers when it does not within them; `bottom` tells which.
double influenceDepth(const SoilColumn& soil, double q, double width, double fraction, bool& bottom);
double influenceDepth(const SoilColumn& soil, double q, const FootingPlan& plan, double fraction, bool& bottom);

// The depth to which the fine-grained layers consolidate, from the
// influence depth `depth`: the 20 % rule bounds the coarse layers only, and
// does not apply to very soft soils (EN 1997-1 §6.6.2(6)). A fine layer
// whose top lies above `depth` consolidates over its whole thickness; a fine
// layer below it that is softer than every layer above it (a lower E_oed,
// or a higher Cc / (1 + e0), where both give one; fine under coarse where
// none can be compared) is taken in too, and `extended` says so.
double consolidationDepth(const SoilColumn& soil, double depth, bool& extended);

// Terzaghi's degree of consolidation at time factor Tv (the series to 1e-15).
double degreeOfConsolidation(double Tv);

// The settlement of one layer's part that a method counts, and the total.
struct LayerSettlement {
  std::size_t layer = 0;
  double top = 0, bottom = 0;  // below the base, m
  double s = 0;                // m
};
struct Settlement {
  double s = 0;  // m
  std::vector<LayerSettlement> parts;
  // The e-log sub-layers asked for exceeded 10,000 in a layer: the sum is
  // too coarse to stand for the integral, and the check fails.
  bool tooManySublayers = false;
};

// Oedometric, from the base to `depth`: E_oed where a layer gives it, else
// the e-log sigma' form of a fine-grained layer in sub-layers of at most
// `sublayer` m (stresses at their mid-depth), and at most 10,000 of them in a
// layer. A layer with neither is
// skipped: the reader refuses such a profile before.
// With `only`, the layers of that material alone (the others count 0).
Settlement oedometricSettlement(const SoilColumn& soil, double q, double width, double depth, double sublayer,
                                std::optional<LayerMaterial> only = std::nullopt);
Settlement oedometricSettlement(const SoilColumn& soil, double q, const FootingPlan& plan, double depth,
                                double sublayer, std::optional<LayerMaterial> only = std::nullopt);
// Elastic plane strain, from the base to `depth`, each layer with its E, nu.
Settlement elasticSettlement(const SoilColumn& soil, double q, double width, double depth,
                             std::optional<LayerMaterial> only = std::nullopt);
// A rectangle's: [(1 + nu) dsigma_z - nu theta] / E under its centre.
Settlement elasticSettlement(const SoilColumn& soil, double q, const FootingPlan& plan, double depth,
                             std::optional<LayerMaterial> only = std::nullopt);
// Schmertmann, Hartman and Brown (1978), strip, to 4B; E = 3.5 q_c where a
// layer gives q_c, else its E. `years` >= 0.1 for C2 (0.1: C2 = 1).
Settlement schmertmannSettlement(const SoilColumn& soil, double dp, double width, double years,
                                 std::optional<LayerMaterial> only = std::nullopt);
// A rectangle's to four times its profile's peak depth.
Settlement schmertmannSettlement(const SoilColumn& soil, double dp, const FootingPlan& plan, double years,
                                 std::optional<LayerMaterial> only = std::nullopt);
// The undrained (immediate) settlement of the fine-grained layers that give
// E_u, from the base to `depth`: elastic plane strain at constant volume,
// nu = 0.5, eps_z = 0.75 / E_u (dsigma_z - dsigma_x).
Settlement undrainedSettlement(const SoilColumn& soil, double q, double width, double depth);
Settlement undrainedSettlement(const SoilColumn& soil, double q, const FootingPlan& plan, double depth);
// The factor I_z of that method at depth z, for a strip of width B.
double schmertmannFactor(double z, double width, double peak);
// The same for a rectangle B x L (Schmertmann, Hartman and Brown 1978): the
// axisymmetric profile at L/B = 1 (0.1 at the base, the peak at B/2, 0 at
// 2B), the strip's from L/B = 10 (0.2, B, 4B), and between them the base
// value and the two depths interpolated linearly in L/B, as the authors
// advise; `peak` is I_zp at the peak's depth, schmertmannPeakDepth().
double schmertmannFactor(double z, double width, double length, double peak);
double schmertmannPeakDepth(double width, double length);

// The serviceability check of a strip (NTC 2018 §6.4.2.2, EN 1997-1 §6.6):
// the immediate settlement of the coarse-grained layers, by the method of
// the row, under a combination's net pressure; the consolidation of the
// fine-grained layers, always oedometric (E_oed or e-log sigma'), under the
// quasi-permanent combination's; s = s_i + s_c <= s_adm.
enum class SettlementMethod { kOedometric, kElastic, kSchmertmann };
std::string_view settlementMethodName(SettlementMethod method);  // "oedometric", "elastic", "schmertmann"
std::optional<SettlementMethod> settlementMethodNamed(std::string_view name);

struct SettlementOptions {
  std::vector<SettlementMethod> methods{SettlementMethod::kOedometric};
  double sAdm = 0;          // m, the structure's limit
  double fraction = 0.2;    // the influence depth: dsigma_z = fraction sigma'_v0
  double sublayer = 0.25;   // m, the e-log sub-layers
  bool rigidBase = false;   // elastic: down to the last layer, not the influence depth
  double creepYears = 0.1;  // Schmertmann's C2 (0.1: C2 = 1)
  std::vector<double> times;  // years, for the settlement in time
};

// A strip's load as the settlement takes it: net pressure V/B" - Gam1 D over
// the effective width B" (the whole width without eccentricity); an
// isolated footing's V/A' - Gam1 D over its effective footing B' x L'.
struct StripLoad {
  double qNet = 0, width = 0;
  std::optional<double> length;  // L', an isolated footing's
};

struct SettlementCheck {
  SettlementMethod method = SettlementMethod::kOedometric;
  StripLoad immediate, consolidation;
  double depth = 0;       // the influence depth of the immediate load (4B for Schmertmann)
  bool depthAtBottom = false;
  // The depth to which the fine layers consolidate, and whether a softer
  // fine layer below the influence depth was taken in.
  double consolidationDepth = 0;
  bool consolidationExtended = false;
  double sImmediate = 0, sConsolidation = 0, sTotal = 0, Us = 0;
  double sUndrained = 0;  // of it, the immediate settlement of the fine layers with E_u
  double sAdm = 0;
  bool passes = false;
  std::optional<double> t90;     // years: the slowest fine layer's 90 %, when every one gives c_v
  std::vector<double> atTimes;   // s at each of the options' times (with c_v)
  std::string failedAt;          // Bred<=0: no base under the resultant
  // U_s, infinite for a settlement that cannot be computed: the measure of
  // the check that governs.
  double utilisation() const;
};

// The load of a combination: V_d, e_d and the footing's B, D and Gam1.
StripLoad stripLoad(double V, double ecc, double B, double D, double Gam1);
// An isolated footing's: V_d over the effective footing `Bp` x `Lp`.
StripLoad rectangleLoad(double V, double Bp, double Lp, double D, double Gam1);

SettlementCheck checkSettlement(const SoilColumn& soil, const SettlementOptions& options, SettlementMethod method,
                                StripLoad immediate, StripLoad consolidation);

}  // namespace korvanel::study
