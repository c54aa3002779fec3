#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The peer of korvanel-study's Monte Carlo: the worked example's limit state
transcribed in NumPy, vectorised, in double precision, the way a user who
writes NumPy would compute it.

The worked example (examples/worked-example.txt) with Fi ~ normal(32, 2)
degrees and V ~ normal(550, 55) kN/m; with --five, also C ~ lognormal(5, 1)
kPa (mean and standard deviation), H ~ normal(50, 10) kN/m and
Zw ~ normal(2.5, 0.5) m, the water table above the base, within B below it
or deeper. Vesic's factors, the three limit pressures (ideal; eccentric and
inclined load; inclined ground) and the failure: bearing, Qese >= QlimMin (or
no base, no downward load, H >= V); sliding, H >= V tan Fi; both, either.
Prints the samples, the failures, the seconds and the samples per second.

  bench/numpy_peer.py [SAMPLES [SEED]] [--limit-state bearing|sliding|both] [--five]
"""
import math
import sys
import time

import numpy as np

GAM1, GAM2, GAMW, OMEGA, ECC, B, D = 18.5, 18.5, 10.0, 4.0, 0.1, 2.0, 1.5
BATCH = 1_000_000


def failures(fi_deg, v, h, c, zw, limit_state):
    phi = np.radians(fi_deg)
    t = np.tan(phi)
    failed = np.zeros(v.shape, dtype=bool)
    if limit_state != "sliding":
        h = np.abs(h)
        s = np.sin(phi)
        kp = (1 + s) / (1 - s)
        nq = np.exp(math.pi * t) * kp
        ng = 2 * (nq + 1) * t
        if c is None:  # the water table deep, no cohesion: the worked example
            q, gam, water, nc = GAM1 * D, GAM2, 0.0, 0.0
        else:
            nc = (nq - 1) / t
            above = zw < D
            deep = zw >= D + B
            dry = zw - D
            q = np.where(above, (D - (D - zw)) * GAM1 + (GAM1 - GAMW) * (D - zw), GAM1 * D)
            gam = np.where(above, GAM2 - GAMW, np.where(deep, GAM2, (dry * GAM2 + (GAM2 - GAMW) * (B - dry)) / B))
            water = np.where(above, (D - zw) * GAMW, 0.0)
        ideal = q * nq + 0.5 * B * gam * ng + water
        bred = B - 2 * ECC
        base = 1 - h / v
        iq = base * base  # m = 2 for a strip
        ig = iq * base
        omega = math.radians(OMEGA)
        bq = math.cos(omega) * (1 - math.tan(omega)) ** 2
        bg = bq / math.cos(omega)
        load_self = 0.5 * bred * gam * ng * ig
        load = q * nq * iq + load_self + water
        ground = q * nq * iq * bq + load_self * bg + water
        if c is not None:
            ic = iq - (1 - iq) / (t * nc)
            bc = bq - (1 - bq) / (t * nc)
            ideal = ideal + c * nc
            load = load + c * nc * ic
            ground = ground + c * nc * ic * bc
        lowest = np.minimum(np.minimum(ideal, load), ground)
        failed |= (v <= 0) | (h >= v) | (lowest <= 0) | (v / B >= lowest)
    if limit_state != "bearing":
        failed |= h >= v * t
    return int(np.count_nonzero(failed))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    limit_state = "bearing"
    if "--limit-state" in sys.argv:
        limit_state = sys.argv[sys.argv.index("--limit-state") + 1]
        args.remove(limit_state)
    five = "--five" in sys.argv
    samples = int(args[0]) if args else 10_000_000
    seed = int(args[1]) if len(args) > 1 else 1
    rng = np.random.default_rng(seed)
    # lognormal(5, 1) by its mean and standard deviation
    sigma = math.sqrt(math.log(1 + (1 / 5) ** 2))
    mu = math.log(5) - sigma * sigma / 2
    start = time.perf_counter()
    failed = 0
    left = samples
    while left > 0:
        n = min(BATCH, left)
        fi = 32 + 2 * rng.standard_normal(n)
        v = 550 + 55 * rng.standard_normal(n)
        if five:
            c = np.exp(mu + sigma * rng.standard_normal(n))
            h = 50 + 10 * rng.standard_normal(n)
            zw = 2.5 + 0.5 * rng.standard_normal(n)
        else:
            c, h, zw = None, np.full(n, 50.0), None
        failed += failures(fi, v, h, c, zw, limit_state)
        left -= n
    seconds = time.perf_counter() - start
    print(f"numpy: {samples} samples, {failed} failures, {seconds:.3f} s, {samples / seconds:.0f} samples/s")


if __name__ == "__main__":
    main()
